// A data folder whose archives another user account made under a mask that
// leaves the others nothing to write (rw-r--r--, the administrator's here),
// worked on by a plain account: every whole-archive work is refused in words
// naming the files before anything is written. A company deletion and a
// whole-folder restore that fail part-way are completed by their rerun.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>

#include "companies/altroutente.h"
#include "year_end/apanno.h"
#include "companies/apriaz.h"
#include "safekeeping/back1.h"
#include "companies/cancellazioneprova.h"
#include "companies/lavoriarchivi.h"
#include "safekeeping/manutenzione.h"
#include "companies/manutenzioneprova.h"
#include "companies/registroaziende.h"
#include "safekeeping/ripristino.h"
#include "safekeeping/vall.h"
#include "archives/permessi.h"
#include "platform/isam/guasti.h"
#include "support/risponditore.h"

namespace permessiarchivi {

constexpr uid_t nessuno = 65534;

// Every file of `cartella` with its bytes, the lock files aside (empty, made
// by any look at an archive, and by the works).
QMap<QString, QByteArray> contenuto(const QString& cartella) {
    QMap<QString, QByteArray> m;
    QDirIterator i(cartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (i.hasNext()) {
        const QString f = i.next();
        if (f.endsWith(".lck")) continue;
        QFile file(f);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << f.toStdString();
        m[QDir(cartella).relativeFilePath(f)] = file.readAll();
    }
    return m;
}

// The folder as another account left it: shared, every archive its own and
// closed to the others, lock files and journals open to all.
void archividialtri(const QString& cartella) {
    condividi(cartella);
    for (const QString& f : QDir(cartella).entryList({"*.isd"}, QDir::Files))
        ASSERT_EQ(chmod(QFile::encodeName(QDir(cartella).filePath(f)).constData(), 0644), 0);
}

// What differs between two states of a folder, named.
std::string diverso(const QMap<QString, QByteArray>& a, const QMap<QString, QByteArray>& b) {
    QStringList d;
    for (auto i = a.begin(); i != a.end(); ++i)
        if (!b.contains(i.key()) || b[i.key()] != i.value()) d << i.key();
    for (auto i = b.begin(); i != b.end(); ++i)
        if (!a.contains(i.key())) d << i.key();
    return d.join(' ').toStdString();
}

QStringList conanno(const char* anno, const char* azienda, const QStringList& codici) {
    QStringList f;
    for (const QString& c : codici) f << QString::fromLatin1(anno) + azienda + c + ".isd";
    return f;
}

void scrivicampo(QWidget& w, const char* campo, const QString& testo) { w.findChild<QLineEdit*>(campo)->setText(testo); }

class PermessiArchivi : public ManutenzioneProva {
public:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "lavorare come altri utenti richiede l'amministratore";
        ManutenzioneProva::SetUp();
        ASSERT_EQ(salvaarchivi(anno, vocibackup(mascherebackup("2003", "AB", false)), {},
                               commentobackup("2003", "AB", false)),
                  codicezip::fatto);
        ASSERT_EQ(salvaarchivi(tutti, vocibackup(mascherebackup({}, {}, true)), {}, commentobackup({}, {}, true)),
                  codicezip::fatto);
    }
    QString anno = dir.filePath("ab.zip");
    QString tutti = dir.filePath("tutti.zip");
};

}  // namespace permessiarchivi

using permessiarchivi::PermessiArchivi;

// The text itself: only what this account may not write is named, the
// folder when nothing may be made or replaced in it.
TEST_F(PermessiArchivi, IlRifiutoNominaFileProprietarioEPermessi) {
    using namespace permessiarchivi;
    const QStringList file{dirdati + "dataz.isd", dirdati + "gg.isd", dirdati + "nonesiste.isd"};
    EXPECT_EQ(rifiutoscrittura(file, dirdati), QString());
    archividialtri(dir.path());
    ASSERT_EQ(chmod(QFile::encodeName(dirdati + "gg.isd").constData(), 0666), 0);
    EXPECT_EQ(altrove([&] { ui::messaggio(rifiutoscrittura(file, dirdati), ui::ok, ui::esclamazione, "Vesko"); },
                      nessuno),
              rifiutoatteso(dirdati, {"dataz.isd"}));
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    EXPECT_EQ(altrove([&] { ui::messaggio(rifiutoscrittura(file, dirdati), ui::ok, ui::esclamazione, "Vesko"); },
                      nessuno),
              rifiutoatteso(dirdati, {"dataz.isd"}, 0, true));
    EXPECT_EQ(altrove([&] { EXPECT_EQ(rifiutoscrittura({dirdati + "gg.isd"}), QString()); }, nessuno), "");
}

// Each whole-archive work, from its window, says in words what it cannot
// write before it writes anything: the folder is as it was, byte for byte.
TEST_F(PermessiArchivi, OgniLavoroSugliArchiviRifiutatoPrimaDiScrivere) {
    using namespace permessiarchivi;
    const QStringList anno2003 = conanno("2003", "AB", {"ct", "ia", "ic", "iv", "ma", "mm", "pc", "pr", "sd", "sf"});
    const struct {
        const char* nome;
        std::function<void()> esegui;
        QString atteso;
    } casi[] = {
        {"ripristino dell'anno",
         [this] {
             Back2 w;
             scrivicampo(w, "text1", anno);
             clic(w, "Command2");
         },
         rifiutoatteso(dirdati, anno2003, 4) + "\nIl ripristino non è stato effettuato"},
        {"ripristino di tutta la cartella",
         [this] {
             Back2 w;
             scrivicampo(w, "text1", tutti);
             clic(w, "Command2");
         },
         rifiutoatteso(dirdati, anno2003, 10) + "\nIl ripristino non è stato effettuato"},
        // The verification writes nothing and is not refused: it reads every
        // archive it can open (VerificaLeggeAncheUnArchivioImmutabile).
        {"ricostruzione degli indici",
         [] {
             Vall w(Vall::Tipo::ricostruzione);
             clic(w, "Command1");
         },
         rifiutoatteso(dirdati, conanno("2003", "AB", {"ct", "pc", "iv", "ia", "ic", "tt", "si", "sd", "sf"}) << "param.isd",
                 4)},
        {"riparazione",
         [] {
             Vall3 w;
             scrivicampo(w, "text1", dirdati + "2003ABmm.isd");
             auto* l = w.findChild<QListWidget*>("List1");
             l->addItem("Indici non allineati: 1 Grp=1");
             l->setCurrentRow(0);
             clic(w, "Command2");
         },
         rifiutoatteso(dirdati, {"2003ABmm.isd"})},
        {"nuovo anno",
         [] {
             Apanno w;
             clic(w, "Command1");
         },
         rifiutoatteso(dirdati, anno2003, 3)},
        {"nuova azienda",
         [] {
             Apriaz w;
             scrivicampo(w, "text1", "Nuova");
             scrivicampo(w, "text5", "2003");
             clic(w, "Command1");
         },
         rifiutoatteso(dirdati, {"dataz.isd"})},
    };
    archividialtri(dir.path());
    const auto prima = contenuto(dir.path());
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(altrove(c.esegui, nessuno).toStdString(), c.atteso.toStdString());
        EXPECT_EQ(diverso(contenuto(dir.path()), prima), "");
    }
    cinqueaperti();
}

// A whole-folder restore whose merge of the VAT codes fails after it
// replaced archives does not say it did nothing: it says it stopped, and
// run again it ends whole.
TEST_F(PermessiArchivi, UnRipristinoFermatoAMetaLoDiceESiCompletaEseguitoDiNuovo) {
    using namespace permessiarchivi;
    // Another company in the folder, which the backup does not bring: the
    // installation archives are merged record by record.
    ASSERT_EQ(creaarchiviazienda(dirdati, "2003", "ZZ"), 0);
    scrivislot("ZZ", "Altra", 1, 1);
    RisponditoreScriptato r;
    VmxArmaGuasto(dirdati + "civa", VmxChiamata::commit, 1, 13);
    {
        Back2 w;
        scrivicampo(w, "text1", tutti);
        // The archive layer's report of the failed write, then the outcome.
        r.atteso(ui::critico, "Errore", "ERRORE DOS");
        r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                 "Errore:  13\rOperazione: registrazione dati\rArchivio: azienda\rPosizione:  3725");
        r.atteso(ui::critico, "Ripristino archivi", "Il ripristino degli archivi è stato interrotto: eseguirlo di nuovo");
        clic(w, "Command2");
        r.verifica();
    }
    EXPECT_TRUE(ripristinointerrotto(dirdati));
    VmxDisarmaGuasti();
    {
        Back2 w;
        scrivicampo(w, "text1", tutti);
        r.atteso(ui::informazione, "Vesko", "Ripristino effettuato\nAziende mantenute nel registro: Altra");
        clic(w, "Command2");
        r.verifica();
    }
    EXPECT_FALSE(ripristinointerrotto(dirdati));
    cinqueaperti();
}

namespace permessiarchivi {

class CancellazioneArchivi : public CancellazioneProva {
public:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "lavorare come altri utenti richiede l'amministratore";
        CancellazioneProva::SetUp();
        risposta = "si";
    }
    static void cancella(const QString& anno) {
        Cancella w;
        scegli(w, "Azienda AAAAAAAAA", anno);
        QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    }
};

}  // namespace permessiarchivi

using permessiarchivi::CancellazioneArchivi;

// The deletion of a year, and of the company's last one, by an account
// that may not write them: refused in words before the confirmation is
// asked (answered "no" here, it would end the work without a word),
// nothing removed.
TEST_F(CancellazioneArchivi, RifiutataPrimaDiRimuovere) {
    using namespace permessiarchivi;
    risposta = "no";
    ASSERT_EQ(VmxKill(dirdati + "2002ACmm"), 0);
    archividialtri(dir.path());
    const auto prima = contenuto(dir.path());
    EXPECT_EQ(altrove([] { cancella("2002"); }, nessuno).toStdString(),
              rifiutoatteso(dirdati, conanno("2002", "AC", {"pc", "pr", "tt", "ia", "iv", "ic", "si", "sd", "sf", "ma"}), 2).toStdString());
    EXPECT_EQ(diverso(contenuto(dir.path()), prima), "");
    // The last year: the register that frees the company's slot too.
    ASSERT_TRUE(QFile::remove(dirdati + "2002ACct.isd"));
    const auto ultimo = contenuto(dir.path());
    EXPECT_EQ(altrove([] { cancella("2003"); }, nessuno).toStdString(),
              rifiutoatteso(dirdati, conanno("2003", "AC", {"pc", "pr", "tt", "ia", "iv", "ic", "si", "sd", "sf", "ma"}), 5).toStdString());
    EXPECT_EQ(diverso(contenuto(dir.path()), ultimo), "");
}

// The register's write failing after the company's last year went: the
// company stays listed, and the deletion run again on it ends the work.
TEST_F(CancellazioneArchivi, IlRegistroNonScrittoSiCompletaRieseguendo) {
    using namespace permessiarchivi;
    RisponditoreScriptato r;
    cancella("2002");
    VmxArmaGuasto(dirdati + "dataz", VmxChiamata::put, 1, 13);
    r.atteso(ui::critico, "Errore", "ERRORE DOS");
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             "Errore:  13\rOperazione: registrazione dati\rArchivio: azienda\rPosizione:  443");
    cancella("2003");
    r.verifica();
    EXPECT_TRUE(elencoaziende().contains("Azienda AAAAAAAAA"));
    EXPECT_TRUE(annidisponibili("AC").isEmpty());
    {
        Cancella w;
        scegli(w, "Azienda AAAAAAAAA", QString());
        QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_FALSE(elencoaziende().contains("Azienda AAAAAAAAA"));
    EXPECT_TRUE(QDir(dirdati).entryList({"*AC*"}).isEmpty());
}

// A restore of the whole folder by one account, killed while it replaces
// the archives, leaves its temporaries and their lock files (its account's,
// rw-r--r--): the restore another account runs again to complete it takes
// them away with the rest.
TEST_F(PermessiArchivi, IlRipristinoCheCompletaUnoUccisoToglieITemporanei) {
    using namespace permessiarchivi;
    const auto avanzi = [this] { return QDir(dir.path()).entryList({"*.ripristino-*"}, QDir::Files | QDir::Dirs); };
    {
        CinqueChiusi chiusi(posizionibackup);
        const pid_t pid = fork();
        if (pid == 0) {
            umask(022);
            static MutaAltraPostazione muto;
            ui::installarisponditore(&muto);
            EventiZip e;
            e.sostituzione = [](int) {
                if (QFile::exists(segnoripristino(dirdati))) kill(getpid(), SIGKILL);
            };
            ripristinaarchivi(tutti, dirdati, e);
            _exit(0);
        }
        int stato = 0;
        ASSERT_EQ(waitpid(pid, &stato, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(stato));
        ASSERT_TRUE(ripristinointerrotto(dirdati));
        ASSERT_FALSE(avanzi().isEmpty());
        // The folder shared as it should be, all but the temporaries.
        ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files))
            if (!f.contains(".ripristino-")) chmod(QFile::encodeName(dir.filePath(f)).constData(), 0666);
        EXPECT_EQ(altrove(
                      [this] {
                          Back2 w;
                          scrivicampo(w, "text1", tutti);
                          clic(w, "Command2");
                      },
                      nessuno)
                      .toStdString(),
                  "Ripristino effettuato");
        EXPECT_FALSE(ripristinointerrotto(dirdati));
        EXPECT_EQ(avanzi().join(' ').toStdString(), "");
    }
    cinqueaperti();
}

// The folder "sticky" (each file removed or replaced by its owner only),
// which no look at the modes of the files foresees: a whole-folder restore
// by another account fails at its first replacement. It says it stopped,
// and run again once the folder is put right, it ends whole.
TEST_F(PermessiArchivi, UnRipristinoFermatoDaiPermessiSiCompletaEseguitoDiNuovo) {
    using namespace permessiarchivi;
    const QByteArray cartella = QFile::encodeName(dir.path());
    CinqueChiusi chiusi(posizionibackup);
    condividi(dir.path());
    ASSERT_EQ(chmod(cartella.constData(), 01777), 0);
    const auto ripristino = [this] {
        Back2 w;
        scrivicampo(w, "text1", tutti);
        clic(w, "Command2");
    };
    EXPECT_EQ(altrove(ripristino, nessuno).toStdString(),
              "Il ripristino degli archivi è stato interrotto: eseguirlo di nuovo");
    EXPECT_TRUE(ripristinointerrotto(dirdati));
    ASSERT_EQ(chmod(cartella.constData(), 0777), 0);
    EXPECT_EQ(altrove(ripristino, nessuno).toStdString(), "Ripristino effettuato");
    EXPECT_FALSE(ripristinointerrotto(dirdati));
}

// The same folder and a deletion: it stops at the first archive it cannot
// remove, the year still listed by its "ct", and run again once the folder
// is put right, it ends.
TEST_F(CancellazioneArchivi, FermataDaiPermessiSiCompletaRieseguendo) {
    using namespace permessiarchivi;
    const QByteArray cartella = QFile::encodeName(dir.path());
    condividi(dir.path());
    ASSERT_EQ(chmod(cartella.constData(), 01777), 0);
    // The year's "ct", which goes last, is the account's own: it could go.
    for (const QString& f : QDir(dirdati).entryList({"2002ACct.*"}))
        ASSERT_EQ(chown(QFile::encodeName(dirdati + f).constData(), nessuno, nessuno), 0);
    // The archive layer's report of the removal refused.
    EXPECT_EQ(altrove([] { cancella("2002"); }, nessuno).toStdString(),
              "ERRORE DOS\nErrore:  13\rOperazione: cancellazione archivi\rArchivio: piano conti\rPosizione:  423");
    EXPECT_EQ(annidisponibili("AC"), QStringList({"2002", "2003"}));
    ASSERT_EQ(chmod(cartella.constData(), 0777), 0);
    EXPECT_EQ(altrove([] { cancella("2002"); }, nessuno).toStdString(), "");
    EXPECT_EQ(annidisponibili("AC"), QStringList({"2003"}));
    EXPECT_TRUE(QDir(dirdati).entryList({"2002AC*"}).isEmpty());
}
