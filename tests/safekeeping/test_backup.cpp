// Backup and restore of the archives, through the two windows and the pieces
// they are built from.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>

#include <sqlite3.h>
#include <sys/mount.h>
#include <zip.h>

#include "companies/apriaz.h"
#include "safekeeping/back1.h"
#include "companies/cancella.h"
#include "companies/lavoriarchivi.h"
#include "safekeeping/manutenzione.h"
#include "safekeeping/ripristino.h"
#include "companies/manutenzioneprova.h"
#include "support/osservatore.h"

namespace {

void scrivi(QWidget& w, const char* campo, const QString& testo) { w.findChild<QLineEdit*>(campo)->setText(testo); }

QString testo(QWidget& w, const char* campo) { return w.findChild<QLineEdit*>(campo)->text(); }

void tocca(const QString& f) {
    QFile q(f);
    ASSERT_TRUE(q.open(QIODevice::WriteOnly));
}

QByteArray contenutodi(const QString& f) {
    QFile q(f);
    return q.open(QIODevice::ReadOnly) ? q.readAll() : QByteArray("<assente>");
}

// Puts entries into an existing zip, replacing those of the same name.
void aggiungivoci(const QString& file, const std::vector<std::pair<QString, QByteArray>>& voci) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), 0, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [nome, dati] : voci) {
        void* copia = malloc(size_t(dati.size()) + 1);
        memcpy(copia, dati.constData(), size_t(dati.size()));
        zip_source_t* s = zip_source_buffer(z, copia, zip_uint64_t(dati.size()), 1);
        ASSERT_GE(zip_file_add(z, nome.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// A sound SQLite database that is no archive: it has no description.
QByteArray databasesenzadescrizione(const QString& dove) {
    sqlite3* db = nullptr;
    sqlite3_open(dove.toUtf8().constData(), &db);
    sqlite3_exec(db, "CREATE TABLE r(pk TEXT PRIMARY KEY, dati BLOB)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return contenutodi(dove);
}

// Acts once in the middle of a run of `finestra`: when the run serves the
// events with the window's bar between its ends.
class InMezzo : public QObject {
public:
    InMezzo(QWidget* finestra, std::function<void()> azione) : finestra_(finestra), azione_(std::move(azione)) {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* b = finestra_->findChild<QProgressBar*>("ProgressBar1");
            if (fatto || b->value() <= b->minimum() || b->value() >= b->maximum()) return;
            fatto = true;
            azione_();
        });
        timer_.start(0);
    }
    bool fatto = false;

private:
    QWidget* finestra_;
    std::function<void()> azione_;
    QTimer timer_;
};

// Which of the named controls of `w` can be used, as "name name ...".
std::string abilitati(QWidget& w, std::initializer_list<const char*> nomi) {
    QStringList a;
    for (const char* n : nomi) {
        auto* c = w.findChild<QWidget*>(n);
        if (!c) a << QString("<%1 assente>").arg(n);
        else if (c->isEnabled()) a << n;
    }
    return a.join(' ').toStdString();
}

// A click where a check box or an option has its box, as the mouse gives it.
void clicmouse(QWidget& w, const char* nome) {
    auto* c = w.findChild<QWidget*>(nome);
    ASSERT_NE(c, nullptr) << nome;
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
}

// The closing message of a company's restore into a folder that has the
// installation archives: they serve every company and stay as they are.
const QString ripristinoconcomuni =
    "Ripristino effettuato\nArchivi comuni a tutte le aziende lasciati come sono: registro delle aziende, codici "
    "iva, condizioni di pagamento, parametri, agenda";

void mostraattiva(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

}  // namespace

TEST(Backup, InsiemeSalvatoDaOgniMaschera) {
    QTemporaryDir dir;
    dirdati = dir.path() + "/";
    for (const char* f : {"2003ABct.isd", "2003ABpc.isd", "2003ABct.lck", "2003ABct.isd-journal", "2002ABct.isd",
                          "2003ACct.isd", "ABssmod.isd", "ABxy.isd", "modulo.isd", "dataz.isd", "dataz.lck",
                          "civa.isd", "cpag.isd", "param.isd", "gg.isd", "note.txt"})
        tocca(dirdati + f);
    auto nomi = [&](const std::vector<VoceZip>& voci) {
        QStringList n;
        for (const auto& v : voci) {
            EXPECT_EQ(v.nome, nomevoce(v.file));
            EXPECT_FALSE(v.nome.startsWith('/'));
            n << QFileInfo(v.file).fileName();
        }
        return n.join(' ');
    };
    const struct {
        const char* anno;
        const char* codice;
        bool tutti;
        const char* salvati;
    } casi[] = {
        {"2003", "AB", false, "2003ABct.isd 2003ABpc.isd ABxy.isd gg.isd civa.isd cpag.isd param.isd dataz.isd"},
        {"2002", "AB", false, "2002ABct.isd ABxy.isd gg.isd civa.isd cpag.isd param.isd dataz.isd"},
        {"2003", "AC", false, "2003ACct.isd gg.isd civa.isd cpag.isd param.isd dataz.isd"},
        {"2003", "AB", true,
         "2002ABct.isd 2003ABct.isd 2003ABpc.isd 2003ACct.isd ABssmod.isd ABxy.isd civa.isd cpag.isd dataz.isd "
         "gg.isd modulo.isd param.isd"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(nomi(vocibackup(mascherebackup(c.anno, c.codice, c.tutti))), c.salvati) << c.anno << c.codice;
    EXPECT_EQ(nomevoce(dirdati + "dataz.isd"), dir.path().mid(1) + "/dataz.isd");
}

TEST(Backup, NomiDelFileDiBackup) {
    const struct {
        const char* nome;
        bool valido;
    } casi[] = {
        {"/home/u/backup archivi Rossi 2003", true},
        {"/home/u.bak/backup archivi", true},  // a dot in a folder is no extension
        {"/home/u/backup: 1\\2", true},
        {"/home/u/backup.zip", true},  // its own extension, typed
        {"/home/u/backup.ZIP", true},
        {"/home/u/backup.old.zip", false},
        {"/home/u/.zip", false},
        {"/home/u/backup.1", false},
        {"backup\"1", false},
        {"/tmp/back*", false},
        {"back?", false},
        {"/tmp/a<b", false},
        {"a>b", false},
        {"a|b", false},
    };
    for (const auto& c : casi) EXPECT_EQ(nomebackupvalido(c.nome), c.valido) << c.nome;
    EXPECT_EQ(filebackup("/tmp/backup 1"), "/tmp/backup 1.zip");
    EXPECT_EQ(filebackup("/tmp/backup 1.zip"), "/tmp/backup 1.zip");
    // The refusal lists exactly what is refused: "/", in every name the
    // window proposes, parts the folders.
    const QString testo = testonomebackupvietato();
    const QString prefisso = "Nel nome del file di backup non è possibile utilizzare i seguenti caratteri:  ";
    ASSERT_TRUE(testo.startsWith(prefisso)) << testo.toStdString();
    const QStringList elencati = testo.mid(prefisso.size()).split(' ');
    EXPECT_EQ(elencati, QStringList({".", "*", "?", "<", ">", "|", "\""}));
    for (const QString& c : elencati) EXPECT_FALSE(nomebackupvalido("/home/u/backup " + c + " 1")) << c.toStdString();
    EXPECT_TRUE(nomebackupvalido("/home/u/backup/archivi/2003"));
    EXPECT_EQ(filebackup("/tmp/backup 1.ZIP"), "/tmp/backup 1.ZIP");
}

TEST(Backup, TestiDeiMessaggi) {
    EXPECT_EQ(testomessaggiobackup(0, -1), "Inserire il disco numero 1");
    EXPECT_EQ(testomessaggiobackup(0, 3), "Inserire il disco numero 3");
    EXPECT_EQ(testomessaggiobackup(2, 0), "Non è possibile aprire il file");
    EXPECT_EQ(testomessaggiobackup(3, 0), "Non è possibile leggere il file");
    EXPECT_EQ(testomessaggiobackup(4, 0), "Non è possibile scrivere il file");
    EXPECT_EQ(testomessaggiobackup(11, 0), "Il backup è stato annullato");
    EXPECT_EQ(testomessaggiobackup(13, 0), "Errore non identificato");
    EXPECT_EQ(testomessaggiobackup(7, 0), "");
    EXPECT_EQ(testomessaggioripristino(11, 0), "Il ripristino è stato annullato");
    EXPECT_EQ(testomessaggioripristino(13, 5), "Disco non leggibile");
    EXPECT_EQ(testomessaggioripristino(13, 63), "L'operazione è stata annullata");
    EXPECT_EQ(testomessaggioripristino(13, 0), "");
    EXPECT_EQ(testomessaggioripristino(4, 0), "");
    EXPECT_EQ(testomessaggioripristino(4, codicezip::discopieno), "Spazio insufficiente sul disco di destinazione");
}

TEST_F(ManutenzioneProva, BackupProposteAllApertura) {
    RisponditoreScriptato r;
    Back1 w;
    EXPECT_EQ(w.windowTitle(), "Backup archivi");
    EXPECT_EQ(w.findChild<QComboBox*>("Combo1")->currentText(), "Azienda di prova");
    EXPECT_EQ(w.findChild<QComboBox*>("Combo2")->currentText(), "2003");
    EXPECT_EQ(testo(w, "text1"), QDir::homePath() + "/backup archivi Azienda di prova 2003");
    EXPECT_FALSE(w.findChild<QCheckBox*>("Check1")->isEnabled());
    clic(w, "Check3");
    EXPECT_EQ(testo(w, "text1"), QDir::homePath() + "/backup archivi directory Vesko");
    clic(w, "Check3");
    EXPECT_EQ(testo(w, "text1"), QDir::homePath() + "/backup Azienda di prova 2003");
}

TEST_F(ManutenzioneProva, BackupRifiutaINomiVietati) {
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Errore",
             "Nel nome del file di backup non è possibile utilizzare i seguenti caratteri:  . * ? < > | \"");
    Back1 w;
    scrivi(w, "text1", dir.filePath("backup.1"));
    clic(w, "Command1");
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    scrivi(w, "text1", "");
    clic(w, "Command1");
    EXPECT_EQ(r.beeps, 2);
    EXPECT_FALSE(QFile::exists(dir.filePath("backup.1.zip")));
}

TEST_F(ManutenzioneProva, BackupConIlNomeGiaZipLoScriveComE) {
    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Vesko", "Operazione effettuata");
    Back1 w;
    scrivi(w, "text1", dir.filePath("copia.zip"));
    clic(w, "Command1");
    r.verifica();
    EXPECT_TRUE(QFile::exists(dir.filePath("copia.zip")));
    EXPECT_FALSE(QFile::exists(dir.filePath("copia.zip.zip")));
    cinqueaperti();
}

TEST_F(ManutenzioneProva, BackupDiUnAziendaNonPiuNelRegistroNonChiudeNulla) {
    RisponditoreScriptato r;
    Back1 w;
    scrivi(w, "text1", dir.filePath("bk"));
    // The company is renamed by another workstation after the list was filled.
    scrivislot("AB", "Rinominata", 1, 1);
    clic(w, "Command1");
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("bk.zip")));
    for (qint32 h : {hdataz, hciva, hct, hpc, hpr}) EXPECT_EQ(VmxBOF(h, 0), 0);
}

TEST_F(ManutenzioneProva, BackupERipristinoNellaPosizioneOriginale) {
    scriviconto("00051", "Cassa");
    const QString zip = dir.filePath("copie/backup archivi 2003");
    QDir().mkpath(dir.filePath("copie"));
    {
        RisponditoreScriptato r;
        r.atteso(ui::informazione, "Vesko", "Operazione effettuata");
        Back1 w;
        scrivi(w, "text1", zip);
        clic(w, "Command1");
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        cinqueaperti();
    }
    QStringList voci = vocizip(zip + ".zip");
    voci.sort();
    const QString cartella = nomevoce(dirdati) + "/";
    QStringList attese;
    for (const char* f : {"2003ABct", "2003ABia", "2003ABic", "2003ABiv", "2003ABma", "2003ABmm", "2003ABpc",
                          "2003ABpr", "2003ABsd", "2003ABsf", "2003ABsi", "2003ABtt", "2003ABxx", "civa", "cpag",
                          "dataz", "gg", "param"})
        attese << cartella + f + ".isd";
    EXPECT_EQ(voci, attese);

    scriviconto("00052", "Banca");
    scriviconto("00051", "Cassa cambiata");
    // A journal left behind by a writer that crashed, beside an archive
    // that the restore replaces.
    {
        QFile j(nomearchivio("pc") + ".isd-journal");
        ASSERT_TRUE(j.open(QIODevice::WriteOnly));
        j.write(QByteArray(4096, '\x11'));
    }
    {
        RisponditoreScriptato r;
        r.atteso(ui::informazione, "Vesko", ripristinoconcomuni);
        Back2 w;
        r.rispostafile(zip + ".zip");
        clic(w, "Command1");
        EXPECT_EQ(r.filericevuti.at(0).filtro, "Backup(*.zip)|*.zip");
        EXPECT_EQ(r.filericevuti.at(0).cartellainiziale, QDir::homePath());
        clic(w, "Command2");
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    cinqueaperti();
    EXPECT_FALSE(QFile::exists(nomearchivio("pc") + ".isd-journal"));
    EXPECT_EQ(nomiconti(), QStringList({"00051 Cassa"}));
    // Nothing but the archives is left in the data directory.
    for (const QString& f : QDir(dirdati).entryList(QDir::Files))
        EXPECT_TRUE(f.endsWith(".isd") || f.endsWith(".lck")) << f.toStdString();
}

TEST_F(ManutenzioneProva, RipristinoInUnaDirectoryAlternativa) {
    scriviconto("00051", "Cassa");
    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Vesko", "Operazione effettuata");
    {
        Back1 w;
        scrivi(w, "text1", dir.filePath("bk"));
        clic(w, "Command1");
    }
    const QString altrove = dir.filePath("altrove");
    {
        // Refusals first: no directory, a directory that does not exist.
        Back2 w;
        scrivi(w, "text1", dir.filePath("bk.zip"));
        clic(w, "Option2");
        EXPECT_TRUE(w.findChild<QLineEdit*>("text2")->isEnabled());
        clic(w, "Command2");
        scrivi(w, "text2", altrove);
        clic(w, "Command2");
        EXPECT_EQ(r.beeps, 3);
        EXPECT_NE(w.result(), QDialog::Accepted);
        cinqueaperti();
    }
    QDir().mkpath(altrove);
    r.atteso(ui::informazione, "Vesko", "Ripristino effettuato");
    Back2 w;
    scrivi(w, "text1", dir.filePath("bk.zip"));
    clic(w, "Option2");
    scrivi(w, "text2", altrove);
    clic(w, "Command2");
    r.verifica();
    QStringList flat = QDir(altrove).entryList(QDir::Files);
    EXPECT_EQ(flat.size(), 18);
    EXPECT_TRUE(flat.contains("2003ABpc.isd"));
    // A folder without them takes the installation archives from the backup.
    for (const char* f : {"dataz.isd", "civa.isd", "cpag.isd", "param.isd", "gg.isd"})
        EXPECT_TRUE(flat.contains(f)) << f;
    dirdati = altrove + "/";
    EXPECT_EQ(tutti<recconto>(nomearchivio("pc")).size(), 1u);
}

TEST_F(ManutenzioneProva, UnArchivioInUsoNonESostituitoENessunAltro) {
    scriviconto("00051", "Cassa");
    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Vesko", "Operazione effettuata");
    {
        Back1 w;
        scrivi(w, "text1", dir.filePath("bk"));
        clic(w, "Command1");
    }
    scriviconto("00051", "Cassa cambiata");
    // Another workstation works on the deadlines meanwhile.
    qint32 altro = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("sd"), 0, 3, altro, VmxPassword), 0);
    r.atteso(ui::esclamazione, "Vesko", "Archivi in uso, non sostituiti:\n" + dirdati + "2003ABsd.isd");
    r.atteso(ui::esclamazione, "Vesko", "Il ripristino non è stato effettuato");
    Back2 w;
    scrivi(w, "text1", dir.filePath("bk.zip"));
    clic(w, "Command2");
    r.verifica();
    VmxClose(altro);
    EXPECT_EQ(nomiconti(), QStringList({"00051 Cassa cambiata"}));
    cinqueaperti();
}

TEST_F(ManutenzioneProva, UnBackupIlleggibileLasciaGliArchiviERiapreICinque) {
    scriviconto("00051", "Cassa");
    QFile f(dir.filePath("rotto.zip"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK non proprio");
    f.close();
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Vesko", "Disco non leggibile");
    r.atteso(ui::esclamazione, "Vesko", "Il ripristino non è stato effettuato");
    Back2 w;
    scrivi(w, "text1", f.fileName());
    clic(w, "Command2");
    r.verifica();
    EXPECT_EQ(w.result(), QDialog::Accepted);  // closes after any outcome
    EXPECT_EQ(nomiconti(), QStringList({"00051 Cassa"}));
    cinqueaperti();
}

TEST_F(ManutenzioneProva, ChiusoRileggeLAziendaCorrente) {
    RisponditoreScriptato r;
    Back1 w;
    auto* c = w.findChild<QComboBox*>("Combo1");
    c->setCurrentIndex(c->findText("Azienda AAAAAAAAA"));
    emit c->activated(c->currentIndex());
    EXPECT_EQ(bufdatazr.ragionesociale, "Azienda AAAAAAAAA");
    EXPECT_EQ(w.findChild<QComboBox*>("Combo2")->count(), 0);  // no year: OK only beeps
    clic(w, "Command1");
    EXPECT_EQ(r.beeps, 1);
    clic(w, "Command2");
    EXPECT_EQ(bufdatazr.ragionesociale, "Azienda di prova");
}

// The restore has no default button: Enter after typing the file name
// neither opens the file dialog nor starts the restore.
TEST_F(ManutenzioneProva, InvioNelNomeDelRipristinoNonFaNulla) {
    scriviconto("00051", "Cassa");
    RisponditoreScriptato r;
    Back2 w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* t = w.findChild<QLineEdit*>("text1");
    t->setFocus();
    QTest::keyClicks(t, dir.filePath("niente.zip"));
    QTest::keyClick(t, Qt::Key_Return);
    r.verifica();
    EXPECT_TRUE(r.filericevuti.empty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(t->text(), dir.filePath("niente.zip"));
    cinqueaperti();
}

// A zip may hold more than the archives: a journal, a lock file, a script,
// a file below a folder, a name with a further dot. Only the archives are
// restored; the rest is listed.
TEST_F(ManutenzioneProva, SoloGliArchiviSonoRipristinati) {
    scriviconto("00051", "Cassa");
    const QString zip = dir.filePath("bk.zip");
    ASSERT_EQ(salvaarchivi(zip, vocibackup(mascherebackup("2003", "AB", false))), codicezip::fatto);
    const QString c = nomevoce(dirdati) + "/";
    aggiungivoci(zip, {{c + "2003ABpc.isd-journal", QByteArray(4096, '\x11')},
                       {c + "2003ABpc.lck", "rubato"},
                       {c + "ripristina.sh", "#!/bin/sh\n"},
                       {c + "sotto/2003ABmm.isd", "altro"},
                       {c + "2003AB.pc.isd", "altro"}});
    const QByteArray lck = contenutodi(nomearchivio("pc") + ".lck");
    scriviconto("00051", "Cassa cambiata");

    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Vesko",
             "Voci del backup non ripristinate (non archivi della directory dei dati, fuori dalla directory di "
             "destinazione o non file regolari):\n" +
                 c + "2003ABpc.isd-journal\n" + c + "2003ABpc.lck\n" + c + "ripristina.sh\n" + c +
                 "sotto/2003ABmm.isd\n" + c + "2003AB.pc.isd");
    r.atteso(ui::informazione, "Vesko", ripristinoconcomuni);
    Back2 w;
    scrivi(w, "text1", zip);
    clic(w, "Command2");
    r.verifica();
    cinqueaperti();
    EXPECT_EQ(nomiconti(), QStringList({"00051 Cassa"}));
    EXPECT_FALSE(QFile::exists(nomearchivio("pc") + ".isd-journal"));
    EXPECT_EQ(contenutodi(nomearchivio("pc") + ".lck"), lck);
    for (const char* f : {"ripristina.sh", "sotto", "2003AB.pc.isd"}) EXPECT_FALSE(QFile::exists(dirdati + f)) << f;
}

// An entry that is no sound archive stops the restore before anything is
// replaced, and the message names it.
TEST_F(ManutenzioneProva, UnArchivioDanneggiatoNelBackupFermaIlRipristino) {
    scriviconto("00051", "Cassa");
    const QString zip = dir.filePath("bk.zip");
    ASSERT_EQ(salvaarchivi(zip, vocibackup(mascherebackup("2003", "AB", false))), codicezip::fatto);
    const QByteArray sqlite = databasesenzadescrizione(dir.filePath("nonarchivio.db"));
    scriviconto("00051", "Cassa cambiata");
    const struct {
        const char* archivio;
        QByteArray dati;
    } casi[] = {{"2003ABpc", QByteArray(8192, 'x')}, {"2003ABsd", sqlite}, {"civa", QByteArray()}};
    for (const auto& caso : casi) {
        const QString copia = dir.filePath(QString("bk-%1.zip").arg(caso.archivio));
        QFile::remove(copia);
        ASSERT_TRUE(QFile::copy(zip, copia));
        aggiungivoci(copia, {{nomevoce(dirdati) + "/" + caso.archivio + ".isd", caso.dati}});
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Vesko",
                 QString("L'archivio %1 del backup è danneggiato: nessun archivio è stato ripristinato")
                     .arg(caso.archivio));
        r.atteso(ui::esclamazione, "Vesko", "Il ripristino non è stato effettuato");
        Back2 w;
        scrivi(w, "text1", copia);
        // The installation archives asked for too: each is checked before
        // anything is replaced.
        clic(w, "Check1");
        clic(w, "Command2");
        r.verifica();
        cinqueaperti();
        EXPECT_EQ(nomiconti(), QStringList({"00051 Cassa cambiata"})) << caso.archivio;
        EXPECT_TRUE(QDir(dirdati).entryList({"*.ripristino-*"}).isEmpty()) << caso.archivio;
    }
}

// A restore that runs out of room says so, and replaces nothing.
TEST_F(ManutenzioneProva, UnRipristinoSenzaSpazioLoDice) {
    const QString zip = dir.filePath("bk.zip");
    ASSERT_EQ(salvaarchivi(zip, vocibackup(mascherebackup("2003", "AB", false))), codicezip::fatto);
    const QString piccolo = dir.filePath("piccolo");
    QDir().mkpath(piccolo);
    if (mount("tmpfs", piccolo.toUtf8().constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small file system can be mounted here";
    struct Smonta {
        QString dove;
        ~Smonta() { umount(dove.toUtf8().constData()); }
    } smonta{piccolo};
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Vesko", "Spazio insufficiente sul disco di destinazione");
    r.atteso(ui::esclamazione, "Vesko", "Il ripristino non è stato effettuato");
    Back2 w;
    scrivi(w, "text1", zip);
    clic(w, "Option2");
    scrivi(w, "text2", piccolo);
    clic(w, "Command2");
    r.verifica();
    cinqueaperti();
    EXPECT_TRUE(QDir(piccolo).isEmpty());
}

// While the zip is written only the cancel acts: a second OK, the option, the
// company list and the name field do nothing, "&Annulla" still stops the
// backup; afterwards every control is as before.
TEST_F(ManutenzioneProva, DuranteIlBackupAgisceSoloAnnulla) {
    scriviconto("00051", "Cassa");
    OgniPasso ognipasso;
    const QString attesa = dir.filePath("atteso.zip");
    ASSERT_EQ(salvaarchivi(attesa, vocibackup(mascherebackup("2003", "AB", false))), codicezip::fatto);
    for (const bool annulla : {false, true}) {
        SCOPED_TRACE(annulla ? "annullato" : "completo");
        const QString zip = dir.filePath(annulla ? "annullato" : "completo");
        RisponditoreScriptato r;
        if (annulla) {
            r.atteso(ui::esclamazione, "Vesko", "Il backup è stato annullato");
            r.atteso(ui::esclamazione, "Vesko", "Il backup non è stato effettuato");
        } else {
            r.atteso(ui::informazione, "Vesko", "Operazione effettuata");
        }
        Back1 w;
        mostraattiva(w);
        auto* nome = w.findChild<QLineEdit*>("text1");
        nome->setText(zip);
        nome->setFocus();
        std::string durante;
        QWidget* fuocodurante = nullptr;
        InMezzo m(&w, [&] {
            durante = abilitati(w, {"Combo1", "Combo2", "text1", "Check1", "Check3", "Command1", "Command2"});
            fuocodurante = w.focusWidget();
            clic(w, "Command1");
            QTest::keyClick(&w, Qt::Key_Return);
            clicmouse(w, "Check3");
            QTest::keyClick(w.findChild<QComboBox*>("Combo1"), Qt::Key_Down);
            QTest::keyClicks(nome, "x");
            if (annulla) clic(w, "Command2");
        });
        // Started by Enter in the name: the keyboard stays there afterwards.
        QTest::keyClick(nome, Qt::Key_Return);
        ASSERT_TRUE(m.fatto);
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(durante, "Command2");
        // Meanwhile the keyboard is on the window, not on "&Annulla": Enter
        // does not cancel.
        EXPECT_EQ(fuocodurante, &w);
        EXPECT_EQ(abilitati(w, {"Combo1", "Combo2", "text1", "Check1", "Check3", "Command1", "Command2"}),
                  "Combo1 Combo2 text1 Check3 Command1 Command2");
        EXPECT_EQ(w.focusWidget(), nome);
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.findChild<QCheckBox*>("Check3")->isChecked());
        EXPECT_EQ(w.findChild<QComboBox*>("Combo1")->currentText(), "Azienda di prova");
        EXPECT_EQ(w.findChild<QComboBox*>("Combo2")->currentText(), "2003");
        EXPECT_EQ(nome->text(), zip);
        if (annulla)
            EXPECT_FALSE(QFile::exists(zip + ".zip"));
        else
            EXPECT_EQ(vocizip(zip + ".zip"), vocizip(attesa));
        cinqueaperti();
    }
}

// The same for the restore: browsing, the options, OK again do nothing while
// the zip is read, "&Annulla" still stops it before any archive is replaced.
TEST_F(ManutenzioneProva, DuranteIlRipristinoAgisceSoloAnnulla) {
    scriviconto("00051", "Cassa");
    OgniPasso ognipasso;
    const QString zip = dir.filePath("bk.zip");
    ASSERT_EQ(salvaarchivi(zip, vocibackup(mascherebackup("2003", "AB", false))), codicezip::fatto);
    for (const bool annulla : {false, true}) {
        SCOPED_TRACE(annulla ? "annullato" : "completo");
        scriviconto("00051", "Cassa cambiata");
        RisponditoreScriptato r;
        if (annulla) {
            r.atteso(ui::esclamazione, "Vesko", "Il ripristino è stato annullato");
            r.atteso(ui::esclamazione, "Vesko", "Il ripristino non è stato effettuato");
        } else {
            r.atteso(ui::informazione, "Vesko", ripristinoconcomuni);
        }
        Back2 w;
        mostraattiva(w);
        auto* nome = w.findChild<QLineEdit*>("text1");
        nome->setText(zip);
        std::string durante;
        InMezzo m(&w, [&] {
            durante = abilitati(w, {"text1", "Command1", "Option1", "Option2", "text2", "Check1", "Command2", "Command3"});
            clic(w, "Command2");
            clic(w, "Command1");
            clicmouse(w, "Option2");
            QTest::keyClicks(nome, "x");
            if (annulla) clic(w, "Command3");
        });
        clic(w, "Command2");
        ASSERT_TRUE(m.fatto);
        r.verifica();
        EXPECT_TRUE(r.filericevuti.empty());
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(durante, "Command3");
        EXPECT_EQ(abilitati(w, {"text1", "Command1", "Option1", "Option2", "text2", "Check1", "Command2", "Command3"}),
                  "text1 Command1 Option1 Option2 Check1 Command2 Command3");
        EXPECT_TRUE(w.findChild<QRadioButton*>("Option1")->isChecked());
        EXPECT_EQ(nome->text(), zip);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        cinqueaperti();
        EXPECT_EQ(nomiconti(), QStringList({annulla ? "00051 Cassa cambiata" : "00051 Cassa"}));
    }
}

// The restore ends by bringing the year to agree with the years beside it:
// meanwhile the window says so under its bar, pair by pair, and is served
// as it goes; once over, the words go.
TEST_F(ManutenzioneProva, LAccordoDegliAnniSiLeggeNellaFinestraDelRipristino) {
    scriviconto("00051", "Cassa");
    OgniPasso ognipasso;
    ASSERT_EQ(creaarchiviazienda(dirdati, "2002", "AB"), 0);
    ASSERT_EQ(creaarchiviazienda(dirdati, "2004", "AB"), 0);
    const QString zip = dir.filePath("bk.zip");
    ASSERT_EQ(salvaarchivi(zip, vocibackup(mascherebackup("2003", "AB", false)), {},
                           commentobackup("2003", "AB", false)),
              codicezip::fatto);
    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Vesko", ripristinoconcomuni);
    Back2 w;
    mostraattiva(w);
    w.findChild<QLineEdit*>("text1")->setText(zip);
    auto* parole = w.findChild<QLabel*>("Label3");
    ASSERT_NE(parole, nullptr);
    EXPECT_EQ(parole->text(), "");
    // What the words under the bar said each time the run served the
    // events, once each in their order.
    QStringList dette;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (dette.isEmpty() || dette.back() != parole->text()) dette << parole->text();
    });
    t.start(0);
    clic(w, "Command2");
    t.stop();
    r.verifica();
    EXPECT_EQ(dette, QStringList({"", QString::fromUtf8("Accordo degli anni 2002 e 2003 in corso…"),
                                  QString::fromUtf8("Accordo degli anni 2003 e 2004 in corso…")}));
    EXPECT_EQ(parole->text(), "");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    cinqueaperti();
}

namespace {

// Two companies, AB and AC, each with a year; AB's backup; then a third
// company, "Terza Srl" in AD, with a customer; a VAT code in slot 11 that an
// article of AC names and one nobody names; a payment condition AC's
// customer names and one nobody names; AB's chart and register record
// changed.
class RipristinoDiUnAzienda : public ManutenzioneProva {
public:
    void SetUp() override {
        ManutenzioneProva::SetUp();
        ASSERT_EQ(creaarchiviazienda(dirdati, "2003", "AC"), 0);
        scriviconto("00051", "Cassa");
        {
            RisponditoreScriptato r;
            r.atteso(ui::informazione, "Vesko", "Operazione effettuata");
            Back1 w;
            scrivi(w, "text1", zip);
            clic(w, "Command1");
            r.verifica();
        }
        EXPECT_EQ(contenutobackup(zip + ".zip").azienda, "AB");
        EXPECT_FALSE(contenutobackup(zip + ".zip").tutti);
        nuovaazienda("Terza Srl");
        ASSERT_EQ(slotdi("AD").ragionesociale, "Terza Srl");
        recconto terza;
        terza.descrizione = "Cliente Terza";
        terza.tipo = "c";
        metti(dirdati + "2003ADpc", "00051", terza);
        codiceivadiarticolo("11", "QN", "AC");
        reccodiceiva zz;
        zz.codice = "ZZ";
        ASSERT_EQ(VmxPut(hciva, "12", zz, 0), 0);
        metti(dirdati + "cpag", "0002", reccondizionepagamento{"Solo AC 30 gg", "rd", 1, 1, 0, 0, 0});
        metti(dirdati + "cpag", "0003", reccondizionepagamento{"Nessuno 90 gg", "rd", 1, 3, 0, 0, 0});
        recconto cliente;
        cliente.descrizione = "Cliente AC";
        cliente.tipo = "c";
        cliente.pagamento = "Solo AC 30 gg";
        metti(dirdati + "2003ACpc", "00061", cliente);
        scriviconto("00051", "Cassa cambiata");
        recazienda ab = slotdi("AB");
        ab.indirizzo = "Via Nuova 1";
        ASSERT_EQ(VmxPut(hdataz, "AB", ab, 0), 0);
    }

    static recazienda slotdi(const QString& codice) {
        recazienda r;
        QString t, k;
        EXPECT_EQ(VmxGet(hdataz, 0, 1, codice, t, k, r), 0);
        return r;
    }
    static void nuovaazienda(const QString& nome) {
        RisponditoreScriptato r;
        Apriaz w;
        scrivi(w, "text1", nome);
        clic(w, "Command1");
        r.verifica();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    void ripristina(bool comuni, const QString& chiusura) {
        RisponditoreScriptato r;
        r.atteso(ui::informazione, "Vesko", chiusura);
        Back2 w;
        EXPECT_FALSE(w.findChild<QCheckBox*>("Check1")->isChecked());
        EXPECT_EQ(w.findChild<QCheckBox*>("Check1")->text(), "Ripristina anche gli archivi comuni a tutte le aziende");
        scrivi(w, "text1", zip + ".zip");
        if (comuni) clic(w, "Check1");
        clic(w, "Command2");
        r.verifica();
        cinqueaperti();
    }
    static QStringList codiciiva() {
        QStringList c;
        for (const auto& l : tutti<reccodiceiva>(dirdati + "civa"))
            if (!l.record.codice.isEmpty()) c << l.chiave + " " + l.record.codice;
        return c;
    }
    static QStringList condizioni() {
        QStringList c;
        for (const auto& l : tutti<reccondizionepagamento>(dirdati + "cpag")) c << l.chiave + " " + l.record.descrizione;
        return c;
    }
    // What no restore of AB may touch: Terza Srl listed with its chart
    // whole, QN in the table, the condition AC's customer names; then the
    // next new company in archives of its own.
    void altreintatte() {
        EXPECT_EQ(nomiconti(), QStringList({"00051 Cassa"}));
        EXPECT_EQ(elencoaziende(), QStringList({"Azienda AAAAAAAAA", "Azienda di prova", "Terza Srl"}));
        EXPECT_EQ(tutti<recconto>(dirdati + "2003ADpc").size(), 1u);
        EXPECT_EQ(annidisponibili("AD"), QStringList({"2003"}));
        EXPECT_TRUE(codiciiva().contains("11 QN"));
        EXPECT_TRUE(condizioni().contains("0002 Solo AC 30 gg"));
        nuovaazienda("Quinta Srl");
        EXPECT_EQ(slotdi("AE").ragionesociale, "Quinta Srl");
        EXPECT_EQ(slotdi("AD").ragionesociale, "Terza Srl");
        EXPECT_TRUE(tutti<recconto>(dirdati + "2003AEpc").empty());
        EXPECT_EQ(tutti<recconto>(dirdati + "2003ADpc").at(0).record.descrizione, "Cliente Terza");
    }

    // The backup of AC, then AC deleted with its only year.
    void cancellaac() {
        ASSERT_EQ(salvaarchivi(zipac, vocibackup(mascherebackup("2003", "AC", false)), {},
                               commentobackup("2003", "AC", false)),
                  codicezip::fatto);
        ASSERT_TRUE(cancellaanno("Azienda AAAAAAAAA", "AC", "2003", true));
    }

    // AC's backup restored with the installation archives left, the
    // answers scripted in `r`: no mark left behind.
    void ripristinaac(RisponditoreScriptato& r) {
        Back2 w;
        scrivi(w, "text1", zipac);
        clic(w, "Command2");
        r.verifica();
        cinqueaperti();
        EXPECT_FALSE(ripristinointerrotto(dirdati));
    }

    QString zip = dir.filePath("backup archivi AB 2003");
    QString zipac = dir.filePath("backup archivi AC 2003.zip");
};

}  // namespace

// The restore of AB's backup puts back AB's archives only: the installation
// archives the folder has serve every company and are left as they are.
TEST_F(RipristinoDiUnAzienda, LasciaGliArchiviComuni) {
    ripristina(false, ripristinoconcomuni);
    altreintatte();
    EXPECT_EQ(codiciiva(), QStringList({"11 QN", "12 ZZ"}));
    EXPECT_EQ(condizioni(), QStringList({"0002 Solo AC 30 gg", "0003 Nessuno 90 gg"}));
    EXPECT_EQ(slotdi("AB").indirizzo, "Via Nuova 1");
}

// Asked for, the installation archives come back from the backup, but the
// register keeps every company whose archives are on the disk, and the VAT
// table and the payment conditions what any company uses; the closing
// message says what was kept.
TEST_F(RipristinoDiUnAzienda, GliArchiviComuniChiestiTengonoCioCheLeAltreUsano) {
    ripristina(true,
               "Ripristino effettuato\nAziende mantenute nel registro: Terza Srl\nCodici iva mantenuti nella "
               "tabella: QN\nCondizioni di pagamento mantenute: Solo AC 30 gg");
    EXPECT_EQ(codiciiva(), QStringList({"11 QN"}));
    EXPECT_EQ(condizioni(), QStringList({"0002 Solo AC 30 gg"}));
    EXPECT_EQ(slotdi("AB").indirizzo, "");
    EXPECT_TRUE(QDir(dirdati).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_FALSE(ripristinointerrotto(dirdati));
    altreintatte();
}

// The contents step of a restore reads what the restore will do, before
// anything is written: a company's backup leaves the installation archives
// the folder has (the register read aside for the company's slot), or,
// asked, merges the register, the VAT table and the payment conditions;
// the year it brings back is agreed with its neighbours.
TEST_F(RipristinoDiUnAzienda, IlContenutoDelRipristinoSiLeggePrimaDiScrivere) {
    const QStringList prima = QDir(dirdati).entryList(QDir::Files, QDir::Name);
    const auto ordinata = [](QStringList l) {
        l.sort();
        return l;
    };
    for (const bool comuni : {false, true}) {
        SCOPED_TRACE(comuni);
        const PianoRipristino p = contenutoripristino(zip + ".zip", dirdati, comuni);
        EXPECT_FALSE(p.contenuto.tutti);
        EXPECT_EQ(p.contenuto.azienda, "AB");
        EXPECT_EQ(p.delbackup, QStringList({"AB"}));
        EXPECT_EQ(p.cartella, QDir(dirdati).absolutePath() + "/");
        EXPECT_EQ(p.unire, comuni);
        EXPECT_EQ(ordinata(p.lasciati),
                  comuni ? QStringList() : QStringList({"civa", "cpag", "dataz", "gg", "param"}));
        EXPECT_EQ(ordinata(p.uniti), comuni ? QStringList({"civa", "cpag", "dataz"}) : QStringList());
        EXPECT_EQ(p.archivio(p.registro), comuni ? QString() : QString("dataz.isd"));
        // The company's archives, and with the installation archives asked
        // those not merged.
        QStringList propri, altri;
        for (const QString& a : p.restituiti) (a.startsWith("2003AB") ? propri : altri) << a;
        EXPECT_TRUE(propri.contains("2003ABpc.isd"));
        EXPECT_EQ(ordinata(altri), comuni ? QStringList({"gg.isd", "param.isd"}) : QStringList());
        EXPECT_EQ(p.anni, (std::vector<EsercizioAzienda>{{"AB", "2003"}}));
        EXPECT_TRUE(p.vicini.empty());
    }
    EXPECT_EQ(QDir(dirdati).entryList(QDir::Files, QDir::Name), prima);
}

namespace {

// Every slot of the folder's register as its bytes are stored.
std::map<QString, QByteArray> registrogrezzo() {
    std::map<QString, QByteArray> m;
    qint32 h = 0;
    EXPECT_EQ(VmxOpen(dirdati + "dataz", 0, 3, h, VmxPassword), 0);
    EXPECT_EQ(VmxScorri(h,
                        [&m](QByteArrayView primaria, QByteArrayView dati) {
                            m[QString::fromUtf8(primaria)] = dati.toByteArray();
                            return true;
                        }),
              0);
    VmxClose(h);
    return m;
}

}  // namespace

// A company deleted since its backup: restored with the installation
// archives left as they are, it is listed again in its own slot, taken from
// the backup, and no other slot changes.
TEST_F(RipristinoDiUnAzienda, LAziendaCancellataTornaNelRegistro) {
    const auto registro = registrogrezzo();
    const auto piano = tutti<recconto>(dirdati + "2003ACpc");
    ASSERT_EQ(piano.size(), 1u);
    cancellaac();
    ASSERT_EQ(slotdi("AC").ragionesociale, "");
    ASSERT_FALSE(QFile::exists(dirdati + "2003ACpc.isd"));
    const auto cancellata = registrogrezzo();

    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Vesko", ripristinoconcomuni + "\nAzienda riportata nel registro: Azienda AAAAAAAAA");
    ripristinaac(r);
    EXPECT_EQ(elencoaziende(), QStringList({"Azienda AAAAAAAAA", "Azienda di prova", "Terza Srl"}));
    QString codice;
    ASSERT_TRUE(cercaazienda("Azienda AAAAAAAAA", codice));
    EXPECT_EQ(codice, "AC");
    EXPECT_EQ(annidisponibili("AC"), QStringList({"2003"}));
    const auto ripristinato = tutti<recconto>(dirdati + "2003ACpc");
    ASSERT_EQ(ripristinato.size(), 1u);
    EXPECT_EQ(ripristinato.at(0).chiave, piano.at(0).chiave);
    EXPECT_EQ(ripristinato.at(0).record.descrizione, "Cliente AC");
    EXPECT_EQ(ripristinato.at(0).record.pagamento, "Solo AC 30 gg");
    // AC's slot as the backup has it, every other as it was before.
    auto atteso = cancellata;
    atteso["AC"] = registro.at("AC");
    EXPECT_TRUE(registrogrezzo() == atteso);
}

// The slot of the deleted company, or its name, given since to another
// company: refused before anything is replaced, naming it.
TEST_F(RipristinoDiUnAzienda, IlPostoDataAUnAltraAziendaFermaIlRipristino) {
    cancellaac();
    const struct {
        const char* slot;
        const char* nome;
        const char* rifiuto;
    } casi[] = {
        {"AC", "Quinta Srl",
         "Il posto AC del registro delle aziende è ora dell'azienda Quinta Srl: nessun archivio è stato ripristinato"},
        {"AE", "Azienda AAAAAAAAA",
         "L'azienda Azienda AAAAAAAAA è ora nel registro delle aziende con il codice AE: nessun archivio è stato "
         "ripristinato"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.slot);
        recazienda altra = slotdi(c.slot);
        altra.ragionesociale = c.nome;
        ASSERT_EQ(VmxPut(hdataz, c.slot, altra, 0), 0);
        const auto registro = registrogrezzo();
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Vesko", c.rifiuto);
        r.atteso(ui::esclamazione, "Vesko", "Il ripristino non è stato effettuato");
        ripristinaac(r);
        EXPECT_FALSE(QFile::exists(dirdati + "2003ACpc.isd"));
        EXPECT_TRUE(registrogrezzo() == registro);
        altra.ragionesociale.clear();
        ASSERT_EQ(VmxPut(hdataz, c.slot, altra, 0), 0);
    }
}

// A backup of every archive of the folder restores the folder as it was.
TEST_F(RipristinoDiUnAzienda, IlBackupDiTuttiGliArchiviRipristinaLaCartella) {
    const QString tutta = dir.filePath("backup archivi directory Vesko");
    const QStringList registro = elencoaziende();
    const QStringList iva = codiciiva();
    const QStringList pagamenti = condizioni();
    {
        RisponditoreScriptato r;
        r.atteso(ui::informazione, "Vesko", "Operazione effettuata");
        Back1 w;
        clic(w, "Check3");
        scrivi(w, "text1", tutta);
        clic(w, "Command1");
        r.verifica();
    }
    EXPECT_TRUE(contenutobackup(tutta + ".zip").tutti);
    scriviconto("00052", "Banca");
    reccodiceiva iva2;
    iva2.codice = "QX";
    ASSERT_EQ(VmxPut(hciva, "13", iva2, 0), 0);
    ASSERT_EQ(VmxDelete(hciva, "11"), 0);
    metti(dirdati + "cpag", "0004", reccondizionepagamento{"Dopo", "rd", 1, 1, 0, 0, 0});
    recazienda terza = slotdi("AD");
    terza.ragionesociale = "Terza Srl rinominata";
    ASSERT_EQ(VmxPut(hdataz, "AD", terza, 0), 0);
    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Vesko", "Ripristino effettuato");
    Back2 w;
    scrivi(w, "text1", tutta + ".zip");
    clic(w, "Command2");
    r.verifica();
    cinqueaperti();
    EXPECT_EQ(nomiconti(), QStringList({"00051 Cassa cambiata"}));
    EXPECT_EQ(elencoaziende(), registro);
    EXPECT_EQ(codiciiva(), iva);
    EXPECT_EQ(condizioni(), pagamenti);
}

// The backup's VAT table has no free slot for a code another company uses:
// the table stays as it was, and the closing message says so.
TEST_F(ManutenzioneProva, SenzaPostoNellaTabellaDelBackupLaTabellaIvaRestaComEra) {
    ASSERT_EQ(creaarchiviazienda(dirdati, "2003", "AC"), 0);
    for (int n = 0; n < slotiva; ++n) {
        reccodiceiva iva;
        iva.codice = QString("C%1").arg(n);
        ASSERT_EQ(VmxPut(hciva, chiaveslotiva(n), iva, 0), 0);
    }
    const QString zip = dir.filePath("bk.zip");
    ASSERT_EQ(salvaarchivi(zip, vocibackup(mascherebackup("2003", "AB", false)), {}, commentobackup("2003", "AB", false)),
              codicezip::fatto);
    codiceivadiarticolo("11", "QN", "AC");
    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Vesko",
             "Ripristino effettuato\nTabella iva mantenuta com'era: nella tabella del backup non c'è posto per i "
             "codici in uso QN");
    Back2 w;
    scrivi(w, "text1", zip);
    clic(w, "Check1");
    clic(w, "Command2");
    r.verifica();
    cinqueaperti();
    QStringList codici;
    for (const auto& l : tutti<reccodiceiva>(dirdati + "civa")) codici << l.record.codice;
    EXPECT_EQ(codici.size(), slotiva);
    EXPECT_EQ(codici.at(11), "QN");
}

namespace {

// A backup of company AB made in another data folder (another computer, or
// another user): the archives of this folder copied there, account 00051
// named `nome` there, and the backup written from it. Gives the other
// folder, as "rr" would name it.
QString backupdialtracartella(const QString& altra, const QString& zip, const QString& nome) {
    QDir().mkpath(altra);
    for (const QString& f : QDir(dirdati).entryList({"*.isd"}, QDir::Files)) QFile::copy(dirdati + f, altra + "/" + f);
    const QString qui = dirdati;
    dirdati = altra + "/";
    qint32 h = 0;
    recconto c;
    c.descrizione = nome;
    c.tipo = "cc";
    EXPECT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, h, VmxPassword), 0);
    EXPECT_EQ(VmxPut(h, "00051", c, 0), 0);
    VmxClose(h);
    EXPECT_EQ(salvaarchivi(zip, vocibackup(mascherebackup("2003", "AB", false)), {}, commentobackup("2003", "AB", false)),
              codicezip::fatto);
    dirdati = qui;
    EXPECT_EQ(prefissobackup(zip), nomevoce(altra) + "/");
    return altra + "/";
}

}  // namespace

// A backup of another data folder over the folder in use: the question names
// both folders; Annulla leaves everything and the window open, OK restores
// the backup's archives into the folder in use.
TEST_F(ManutenzioneProva, UnBackupDiUnAltraCartellaChiedePrimaDiSostituire) {
    scriviconto("00051", "Cassa di qui");
    const QString zip = dir.filePath("altrove.zip");
    const QString altra = backupdialtracartella(dir.path() + "-altro-computer", zip, "Cassa dell'altro computer");
    const QString domanda = "Il backup viene dalla cartella dei dati " + altra +
                            ": ripristinarlo nella cartella in uso " + dirdati + "?";
    RisponditoreScriptato r;
    Back2 w;
    scrivi(w, "text1", zip);
    r.atteso(ui::domanda, "Ripristino archivi", domanda, ui::rannulla);
    clic(w, "Command2");
    r.verifica();
    EXPECT_EQ(r.beeps, 0);
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(nomiconti(), QStringList({"00051 Cassa di qui"}));
    EXPECT_FALSE(ripristinointerrotto(dirdati));

    r.atteso(ui::domanda, "Ripristino archivi", domanda, ui::rok);
    r.atteso(ui::informazione, "Vesko", ripristinoconcomuni);
    clic(w, "Command2");
    r.verifica();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    cinqueaperti();
    EXPECT_EQ(nomiconti(), QStringList({"00051 Cassa dell'altro computer"}));
    QDir(altra).removeRecursively();
}

// The same backup into an alternative directory: no question, its archives
// straight into the directory.
TEST_F(ManutenzioneProva, UnBackupDiUnAltraCartellaInUnaDirectoryAlternativa) {
    const QString zip = dir.filePath("altrove.zip");
    const QString altra = backupdialtracartella(dir.path() + "-altro-utente", zip, "Cassa dell'altro utente");
    const QString nuova = dir.filePath("nuova");
    QDir().mkpath(nuova);
    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Vesko", "Ripristino effettuato");
    Back2 w;
    scrivi(w, "text1", zip);
    clic(w, "Option2");
    scrivi(w, "text2", nuova);
    clic(w, "Command2");
    r.verifica();
    cinqueaperti();
    EXPECT_EQ(QDir(nuova).entryList(QDir::Files).size(), 18);
    dirdati = nuova + "/";
    EXPECT_EQ(nomiconti(), QStringList({"00051 Cassa dell'altro utente"}));
    dirdati = dir.path() + "/";
    QDir(altra).removeRecursively();
}

// The data folder reached through a link is the folder the backup came
// from: restored there without a question, and the other way round.
TEST_F(ManutenzioneProva, LaCartellaRaggiuntaDaUnCollegamentoELaPosizioneOriginale) {
    const QString reale = dirdati;
    const QString collegamento = dir.path() + "-collegamento";
    ASSERT_TRUE(QFile::link(dir.path(), collegamento));
    for (const bool dalcollegamento : {false, true}) {
        SCOPED_TRACE(dalcollegamento);
        dirdati = dalcollegamento ? collegamento + "/" : reale;
        scriviconto("00051", "Salvata");
        const QString zip = dir.filePath(dalcollegamento ? "dalcollegamento.zip" : "dallareale.zip");
        ASSERT_EQ(salvaarchivi(zip, vocibackup(mascherebackup("2003", "AB", false)), {},
                               commentobackup("2003", "AB", false)),
                  codicezip::fatto);
        scriviconto("00051", "Cambiata");
        // The other workstation, which reaches the folder the other way.
        dirdati = dalcollegamento ? reale : collegamento + "/";
        RisponditoreScriptato r;
        r.atteso(ui::informazione, "Vesko", ripristinoconcomuni);
        Back2 w;
        scrivi(w, "text1", zip);
        clic(w, "Command2");
        r.verifica();
        cinqueaperti();
        EXPECT_EQ(nomiconti(), QStringList({"00051 Salvata"}));
    }
    dirdati = reale;
    cinqueaperti();
    QFile::remove(collegamento);
}

// Entries that are no archives are listed, and only they: the archives of
// the backup's folder come back under any path.
TEST(Backup, LaCartellaDelBackupEQuellaDelRegistro) {
    QTemporaryDir d;
    const QString zip = d.filePath("b.zip");
    std::vector<VoceZip> voci;
    QFile f(d.filePath("x"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    for (const char* n : {"casa/a/dati/2003ABpc.isd", "casa/a/dati/dataz.isd", "casa/a/dati/sotto/dataz.isd"})
        voci.push_back({f.fileName(), n});
    ASSERT_EQ(scrivizip(zip, voci), codicezip::fatto);
    EXPECT_EQ(prefissobackup(zip), "casa/a/dati/");
    EXPECT_EQ(cartellabackup(zip), "/casa/a/dati/");
    ASSERT_EQ(scrivizip(zip, {{f.fileName(), "dati/2003ABpc.isd"}, {f.fileName(), "note.txt"}}), codicezip::fatto);
    EXPECT_EQ(cartellabackup(zip), "/dati/");
    ASSERT_EQ(scrivizip(zip, {{f.fileName(), "note.txt"}}), codicezip::fatto);
    EXPECT_EQ(cartellabackup(zip), "");
    ASSERT_EQ(scrivizip(zip, {{f.fileName(), "dataz.isd"}}), codicezip::fatto);
    EXPECT_EQ(cartellabackup(zip), "/");
}

// A backup that cannot read an archive names the file and the cause, and
// writes no zip.
TEST_F(ManutenzioneProva, UnArchivioIlleggibileFermaIlBackupENominaIlFile) {
    QFile gg(dirdati + "gg.isd");
    ASSERT_TRUE(gg.open(QIODevice::WriteOnly | QIODevice::Truncate));
    gg.write(QByteArray(8192, '\x11'));
    gg.close();
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Vesko",
             "Non è possibile leggere il file " + dirdati +
                 "gg.isd: l'archivio è danneggiato: verificarlo con la verifica degli archivi. Il backup non è stato "
                 "scritto");
    r.atteso(ui::esclamazione, "Vesko", "Il backup non è stato effettuato");
    Back1 w;
    scrivi(w, "text1", dir.filePath("bk"));
    clic(w, "Command1");
    r.verifica();
    EXPECT_FALSE(QFile::exists(dir.filePath("bk.zip")));
    cinqueaperti();
}

namespace {

void scrivibyte(const QString& f, const QByteArray& b) {
    QFile q(f);
    ASSERT_TRUE(q.open(QIODevice::WriteOnly));
    q.write(b);
}

// The kept damaged files of `cartella`, each name with its bytes.
QStringList conservatiin(const QString& cartella) {
    QStringList r;
    for (const QString& f : QDir(cartella).entryList({"*.danneggiato*"}, QDir::AllEntries | QDir::System, QDir::Name))
        r << f + "=" + QString::fromLatin1(contenutodi(cartella + "/" + f));
    return r;
}

}  // namespace

// The damaged files the repairs kept travel with their archives: the year's
// backup carries those of the year's archives and of the installation
// archives it holds, the whole folder's backup every one, each with the
// journal kept beside it; a link of such a name is never carried. A restore
// on another computer puts them back beside their archives and says so; one
// into the folder they came from keeps a later kept file of the same name and
// puts the backup's under a free name, and run again keeps nothing twice.
TEST_F(ManutenzioneProva, IDanneggiatiConservatiViaggianoColBackup) {
    scriviconto("00051", "Cassa");
    scrivibyte(dirdati + "2003ABsd.danneggiato", "sd-uno");
    scrivibyte(dirdati + "2003ABsd.danneggiato2", "sd-due");
    scrivibyte(dirdati + "2003ABsd.danneggiato2-journal", "giornale-due");
    scrivibyte(dirdati + "civa.danneggiato", "civa");
    scrivibyte(dirdati + "modulo.danneggiato", "modulo");
    // The date the list shows comes back with the file.
    const QDateTime scritto(QDate(2025, 11, 3), QTime(17, 42, 10));
    {
        QFile q(dirdati + "2003ABsd.danneggiato2");
        ASSERT_TRUE(q.open(QIODevice::ReadWrite));
        ASSERT_TRUE(q.setFileTime(scritto, QFileDevice::FileModificationTime));
    }
    QTemporaryDir esterno;
    scrivibyte(esterno.filePath("segreto"), "segreto");
    ASSERT_TRUE(QFile::link(esterno.filePath("segreto"), dirdati + "2003ABpc.danneggiato"));
    const QString cartella = nomevoce(dirdati) + "/";
    const QString anno = dir.filePath("anno");
    {
        RisponditoreScriptato r;
        r.atteso(ui::informazione, "Vesko", "Operazione effettuata");
        Back1 w;
        scrivi(w, "text1", anno);
        clic(w, "Command1");
        r.verifica();
        cinqueaperti();
    }
    QStringList voci = vocizip(anno + ".zip").filter(".danneggiato");
    EXPECT_EQ(voci, QStringList({cartella + "2003ABsd.danneggiato", cartella + "2003ABsd.danneggiato2",
                                 cartella + "2003ABsd.danneggiato2-journal", cartella + "civa.danneggiato"}));
    const QString tutti = dir.filePath("tutti.zip");
    ASSERT_EQ(salvaarchivi(tutti, vocibackup(mascherebackup({}, {}, true)), {}, commentobackup({}, {}, true)),
              codicezip::fatto);
    voci = vocizip(tutti).filter(".danneggiato");
    voci.sort();
    EXPECT_EQ(voci, QStringList({cartella + "2003ABsd.danneggiato", cartella + "2003ABsd.danneggiato2",
                                 cartella + "2003ABsd.danneggiato2-journal", cartella + "civa.danneggiato",
                                 cartella + "modulo.danneggiato"}));

    // Another computer: the whole folder's backup in an empty folder.
    QTemporaryDir nuovo;
    const EsitoRipristino e = ripristinaarchivi(tutti, nuovo.path() + "/");
    EXPECT_EQ(e.codice, codicezip::fatto);
    EXPECT_TRUE(e.scartate.isEmpty()) << e.scartate.join(' ').toStdString();
    EXPECT_EQ(e.mantenuti.filter("danneggiati"),
              QStringList({"Archivi danneggiati conservati rimessi accanto ai loro archivi: 2003ABsd.danneggiato, "
                           "2003ABsd.danneggiato2, civa.danneggiato, modulo.danneggiato"}));
    EXPECT_EQ(conservatiin(nuovo.path()),
              QStringList({"2003ABsd.danneggiato=sd-uno", "2003ABsd.danneggiato2=sd-due",
                           "2003ABsd.danneggiato2-journal=giornale-due", "civa.danneggiato=civa",
                           "modulo.danneggiato=modulo"}));
    EXPECT_TRUE(QDir(nuovo.path()).entryList({"*ripristino*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    EXPECT_EQ(QFileInfo(nuovo.filePath("2003ABsd.danneggiato2")).lastModified(), scritto);

    // The folder they came from, where a later repair kept another file
    // under the first name and the second one was removed.
    scrivibyte(dirdati + "2003ABsd.danneggiato", "sd-dopo");
    ASSERT_TRUE(QFile::remove(dirdati + "2003ABsd.danneggiato2"));
    ASSERT_TRUE(QFile::remove(dirdati + "2003ABsd.danneggiato2-journal"));
    const QStringList attesi{"2003ABpc.danneggiato=segreto",  // the link, left as it is
                             "2003ABsd.danneggiato=sd-dopo", "2003ABsd.danneggiato2=sd-uno",
                             "2003ABsd.danneggiato3=sd-due", "2003ABsd.danneggiato3-journal=giornale-due",
                             "civa.danneggiato=civa", "modulo.danneggiato=modulo"};
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        RisponditoreScriptato r;
        r.atteso(ui::informazione, "Vesko",
                 ripristinoconcomuni +
                     "\nArchivi danneggiati conservati rimessi accanto ai loro archivi: 2003ABsd.danneggiato2, "
                     "2003ABsd.danneggiato3, civa.danneggiato");
        Back2 w;
        scrivi(w, "text1", anno + ".zip");
        clic(w, "Command2");
        r.verifica();
        cinqueaperti();
        EXPECT_EQ(conservatiin(dirdati), attesi);
    }
    EXPECT_TRUE(QFileInfo(dirdati + "2003ABpc.danneggiato").isSymLink());
    EXPECT_EQ(contenutodi(esterno.filePath("segreto")), "segreto");
}
