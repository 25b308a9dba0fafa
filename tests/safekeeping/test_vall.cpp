// Verification, index rebuild and repair of the archives.
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QtTest/QTest>

#include <memory>

#include <sqlite3.h>

#include "safekeeping/conservati.h"
#include "safekeeping/manutenzione.h"
#include "safekeeping/vall.h"
#include "companies/altrapostazione.h"
#include "companies/manutenzioneprova.h"
#include "support/osservatore.h"

namespace {

QStringList righe(QWidget& w) {
    QStringList r;
    auto* l = w.findChild<QListWidget*>("List1");
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
}

// One index value of "pc" out of step behind the archive layer's back.
void disallinea(const QString& archivio, const QString& chiave) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((archivio + ".isd").toUtf8().constData(), &db), SQLITE_OK);
    const QByteArray sql = "UPDATE r SET k1 = 'ZZZZZ' WHERE pk = '" + chiave.toUtf8() + "'";
    ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

}  // namespace

TEST(Verifica, RigheDiEsito) {
    const struct {
        qint16 stato;
        const char* riga;
    } casi[] = {
        {0, "OK archivio /d/2003ABct"},
        {7, "ERRORE  7  su archivio /d/2003ABct"},
        {-7, "ERRORE -7  su archivio /d/2003ABct"},
        {14, "ERRORE  14  su archivio /d/2003ABct"},
        {15, "IN USO archivio /d/2003ABct"},
    };
    for (const auto& c : casi) EXPECT_EQ(rigaverifica(c.stato, "/d/2003ABct"), c.riga) << c.stato;
}

TEST(Verifica, ElencoDeiProblemiEGruppi) {
    const struct {
        const char* messaggio;
        QStringList righe;
    } elenchi[] = {
        {"", {}},
        {"senza virgole", {}},
        {"uno,due,", {"uno", "due"}},
        {"uno,due,coda", {"uno", "due"}},
        {",", {""}},
    };
    for (const auto& e : elenchi) EXPECT_EQ(elencoproblemi(e.messaggio), e.righe) << e.messaggio;
    const struct {
        const char* riga;
        qint32 gruppo;
    } gruppi[] = {
        {"Indici non allineati: 1 Grp=1", 1}, {"File danneggiato grp=2", 2}, {"x GRP=  3  ", 3},
        {"x Grp=12345678", 12345},             {"x Grp=2.6", 3},               {"x Grp=abc", 0},
        {"nessun gruppo", 0},
    };
    for (const auto& g : gruppi) EXPECT_EQ(gruppoproblema(g.riga), g.gruppo) << g.riga;
}

TEST_F(ManutenzioneProva, VerificaDeiQuattordiciArchivi) {
    const QStringList nomi = archiviverifica();
    ASSERT_EQ(nomi.size(), 14);
    EXPECT_EQ(nomi.first(), dirdati + "2003ABct");
    EXPECT_EQ(nomi.last(), dirdati + "dataz");
    for (const char* fuori : {"pr", "ma", "mm", "xx"}) EXPECT_FALSE(nomi.contains(dirdati + "2003AB" + fuori));

    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Vesko", "Gli archivi sono corretti");
    Vall w(Vall::Tipo::verifica);
    EXPECT_EQ(w.objectName(), "VALL1");
    EXPECT_EQ(w.windowTitle(), "Verifica archivi");
    clic(w, "Command1");
    r.verifica();
    QStringList attese;
    for (const QString& n : nomi) attese << "OK archivio " + n;
    EXPECT_EQ(righe(w), attese);
    EXPECT_EQ(r.beeps, 0);
    cinqueaperti();

    r.atteso(ui::informazione, "Vesko", "La ricostruzione degli indici è stata effettuata");
    Vall w2(Vall::Tipo::ricostruzione);
    EXPECT_EQ(w2.windowTitle(), "Ricostruzione indici archivi");
    clic(w2, "Command1");
    r.verifica();
    EXPECT_EQ(righe(w2), attese);
    cinqueaperti();
}

// Archives sound one by one that disagree with each other (the VAT row of
// an issued invoice whose document is not there, the counters behind it, as
// a folder copied while another workstation posted leaves them): listed
// with how to mend them, never said correct.
TEST_F(ManutenzioneProva, VerificaElencaGliArchiviNonConcordi) {
    euro = 1;
    recivavendite riga;
    riga.numerodocumento = "00014";
    riga.datadocumento = "15/03/2003";
    riga.imponibile = 10;
    riga.imposta = 2.2;
    riga.numreg = "00000003";
    riga.origine = 2;
    metti(dirdati + "2003ABiv", " 4", riga);
    for (const auto& [nome, valore] : {std::pair<const char*, qint32>{"fv1", 13}, {"iv", 2}}) {
        recprogressivo p;
        p.valore = valore;
        metti(dirdati + "2003ABpr", nome, p);
    }
    const QStringList disaccordi{
        "Fattura 14 del 15/03/2003: il documento non c'è, ma nel registro IVA vendite c'è la sua registrazione (1 "
        "riga, imponibile 10,00, IVA 2,20)",
        "Il numeratore delle fatture e note di credito è fermo a 13, ma il numero 14 è già usato",
        "Il numeratore del registro IVA vendite è fermo a 2, ma il numero 4 è già usato",
    };
    RisponditoreScriptato r;
    r.atteso(ui::critico, "Vesko",
             "Gli archivi dell'anno 2003 dell'azienda AB non sono concordi:\n- " + disaccordi.join(";\n- ") +
                 ".\n\nNulla viene scritto sopra ciò che non è concorde: una registrazione che lo incontrerebbe è "
                 "rifiutata, con parole che lo dicono. Per rimettere in ordine gli archivi ripristinare l'ultimo "
                 "backup fatto con tutte le postazioni chiuse (Varie → Ripristino archivi), oppure copiare di nuovo la "
                 "cartella dei dati dal computer di prima con il programma chiuso in tutte le postazioni. \"Verifica "
                 "archivi\" (Varie) controlla di nuovo gli archivi ed elenca ciò che non è concorde.");
    Vall v(Vall::Tipo::verifica);
    clic(v, "Command1");
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    const QStringList esito = righe(v);
    ASSERT_EQ(esito.size(), 17);
    EXPECT_EQ(esito[2], "OK archivio " + dirdati + "2003ABiv");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(esito[14 + i], "NON CONCORDE " + disaccordi[i]);
    cinqueaperti();
}

namespace {

// "&Ripara" on the selected line of "pc" made out of step: the line goes,
// and "pc" is sound with its two accounts.
void riparazionefatta(Vall3& w) {
    clic(w, "Command2");
    EXPECT_TRUE(righe(w).isEmpty());
    ManutenzioneProva::cinqueaperti();
    QString messaggio;
    qint32 ris = 0;
    EXPECT_EQ(VTVal(nomearchivio("pc"), messaggio, 0, ris), 0);
    EXPECT_EQ(ManutenzioneProva::nomiconti(), QStringList({"00051 Cassa", "00052 Banca"}));
}

}  // namespace

TEST_F(ManutenzioneProva, UnArchivioDanneggiatoDallaVerificaAllaRiparazione) {
    scriviconto("00051", "Cassa");
    scriviconto("00052", "Banca");
    disallinea(nomearchivio("pc"), "00052");

    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Errore", "Ci sono errori negli archivi");
    Vall v(Vall::Tipo::verifica);
    clic(v, "Command1");
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    const QStringList esito = righe(v);
    ASSERT_EQ(esito.size(), 14);
    EXPECT_EQ(esito[1], "ERRORE  14  su archivio " + dirdati + "2003ABpc");
    EXPECT_EQ(esito[2], "OK archivio " + dirdati + "2003ABiv");
    cinqueaperti();

    Vall3 w;
    EXPECT_EQ(w.windowTitle(), "Riparazione archivi danneggiati");
    // A cancelled choice: the empty name is checked, the five come back.
    r.rispostafile(std::nullopt);
    clic(w, "Command1");
    EXPECT_EQ(w.findChild<QLineEdit*>("text1")->text(), "");
    EXPECT_EQ(righe(w), QStringList({"Archivio non trovato"}));
    cinqueaperti();

    r.rispostafile(nomearchivio("pc") + ".isd");
    clic(w, "Command1");
    EXPECT_EQ(r.filericevuti.back().filtro, "Archivio(*.isd)|*.isd");
    EXPECT_EQ(r.filericevuti.back().cartellainiziale, dirdati);
    EXPECT_EQ(righe(w), QStringList({"Indici non allineati: 1 Grp=1"}));
    cinqueaperti();

    // Nothing selected: nothing repaired.
    clic(w, "Command2");
    EXPECT_EQ(righe(w).size(), 1);
    cinqueaperti();

    auto* l = w.findChild<QListWidget*>("List1");
    l->setCurrentRow(0);
    riparazionefatta(w);
}

// "sd" made without the first index its catalogue entry defines: the
// verification names it, the rebuild makes it again, and the verification
// then finds the archives sound; the deadlines are found through it.
TEST_F(ManutenzioneProva, IndicePersoSegnalatoERicostruito) {
    const VoceCatalogo* sd = vocecatalogo("sd");
    auto campi = VmxAnalizzaSpecifica(sd->specifica);
    ASSERT_TRUE(campi);
    int perso = 0;
    for (size_t i = 0; i < campi->size() && !perso; ++i)
        if ((*campi)[i].lunghezzachiave) {
            (*campi)[i].lunghezzachiave = 0;
            perso = int(i) + 1;
        }
    ASSERT_GT(perso, 0);
    ASSERT_EQ(VmxKill(nomearchivio("sd")), 0);
    ASSERT_EQ(VmxCreate(nomearchivio("sd"), sd->lunghezzachiave, sd->opzioni, 0, 0, VmxComponiSpecifica(*campi)), 0);
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("sd"), 0, 3, h, VmxPassword), 0);
        recscadenzacliente s;
        s.numerofattura = "7";
        s.intestatario = "00051";
        s.datascadenza = "20030601";
        s.chiaveconto = "0005120030601";
        ASSERT_EQ(VmxPut(h, "00000001", s, 1), 0);
        VmxClose(h);
    }

    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Errore", "Ci sono errori negli archivi");
    Vall v(Vall::Tipo::verifica);
    clic(v, "Command1");
    r.verifica();
    const QStringList esito = righe(v);
    ASSERT_EQ(esito.size(), 14);
    EXPECT_EQ(esito[7], "ERRORE  14  su archivio " + dirdati + "2003ABsd");
    EXPECT_EQ(esito.filter("ERRORE").size(), 1);
    QString messaggio;
    qint32 ris = 0;
    VTVal(nomearchivio("sd"), messaggio, 0, ris, sd->specifica);
    EXPECT_EQ(messaggio, QString("Indice mancante: campo %1 Grp=1,").arg(perso));
    cinqueaperti();

    r.atteso(ui::informazione, "Vesko", "La ricostruzione degli indici è stata effettuata");
    Vall w(Vall::Tipo::ricostruzione);
    clic(w, "Command1");
    r.verifica();
    cinqueaperti();

    r.atteso(ui::informazione, "Vesko", "Gli archivi sono corretti");
    Vall v2(Vall::Tipo::verifica);
    clic(v2, "Command1");
    r.verifica();
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("sd"), 0, 3, h, VmxPassword), 0);
    QString trovata, primaria;
    recscadenzacliente s;
    VmxBOF(h, qint16(perso));
    EXPECT_EQ(VmxGet(h, qint16(perso), 2, QString(), trovata, primaria, s), 0);
    EXPECT_EQ(primaria, "00000001");
    EXPECT_EQ(s.numerofattura, "7");
    VmxClose(h);
}

// A file of junk from its first byte: the repair cannot be done and says
// so; the line stays and the file is left as it was, for its backup.
TEST_F(ManutenzioneProva, RiparazioneImpossibileDiceIlPerche) {
    const QString file = nomearchivio("sd") + ".isd";
    QByteArray spazzatura(4096 * 8, '\0');
    quint32 x = 777;
    for (auto& c : spazzatura) c = char((x = x * 1103515245 + 12345) >> 16);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(spazzatura);
    f.close();

    RisponditoreScriptato r;
    Vall3 w;
    r.rispostafile(file);
    clic(w, "Command1");
    EXPECT_EQ(righe(w), QStringList({"File danneggiato Grp=2"}));
    cinqueaperti();

    w.findChild<QListWidget*>("List1")->setCurrentRow(0);
    r.atteso(ui::esclamazione, "Errore", "Intestazione dell'archivio danneggiata: ripristinare l'archivio dal backup");
    clic(w, "Command2");
    r.verifica();
    EXPECT_EQ(righe(w), QStringList({"File danneggiato Grp=2"}));
    cinqueaperti();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), spazzatura);
}

// No default button: Enter after typing the archive name does not open the
// file dialog (nor repair), and the five archives stay open.
TEST_F(ManutenzioneProva, InvioNelNomeDellArchivioNonSfoglia) {
    RisponditoreScriptato r;
    Vall3 w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* t = w.findChild<QLineEdit*>("text1");
    t->setFocus();
    QTest::keyClicks(t, nomearchivio("pc") + ".isd");
    QTest::keyClick(t, Qt::Key_Return);
    r.verifica();
    EXPECT_TRUE(r.filericevuti.empty());
    EXPECT_EQ(t->text(), nomearchivio("pc") + ".isd");
    EXPECT_TRUE(w.isVisible());
    cinqueaperti();
}

namespace {

// Another workstation holding the company open: its five archives open.
class AziendaAperta : public AltraPostazione {
public:
    AziendaAperta()
        : AltraPostazione(
              [] {
                  apricinque(posizioniverifica);
                  return hdataz && hciva && hct && hpc && hpr;
              },
              [] { return 0; }) {}
};

}  // namespace

// The rebuild beside a workstation that has the company open: the archives
// it holds are named as in use, with nothing of errors, and the others are
// rebuilt; once it has left, the rebuild goes through.
TEST_F(ManutenzioneProva, RicostruzioneConArchiviInUsoAltrove) {
    RisponditoreScriptato r;
    Vall w(Vall::Tipo::ricostruzione);
    {
        // This workstation's own five are closed around the fork, so that
        // only the other one holds them.
        chiudicinque(posizioniverifica);
        AziendaAperta altra;
        apricinque(posizioniverifica);
        ASSERT_TRUE(altra.pronta());
        const QStringList inuso{dirdati + "2003ABct", dirdati + "2003ABpc", dirdati + "civa", dirdati + "dataz"};
        r.atteso(ui::esclamazione, "Vesko",
                 "Archivi in uso in un'altra postazione, non elaborati:\r" + inuso.join('\r'));
        clic(w, "Command1");
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        QStringList attese;
        for (const QString& n : archiviverifica())
            attese << (inuso.contains(n) ? "IN USO archivio " : "OK archivio ") + n;
        EXPECT_EQ(righe(w), attese);
        cinqueaperti();
        chiudicinque(posizioniverifica);
        EXPECT_EQ(altra.termina(), 0);
        apricinque(posizioniverifica);
    }
    r.atteso(ui::informazione, "Vesko", "La ricostruzione degli indici è stata effettuata");
    clic(w, "Command1");
    r.verifica();
    EXPECT_EQ(righe(w).filter("OK archivio").size(), 14);
    cinqueaperti();
}

// The repair of an archive the other workstation holds open is refused,
// naming it, with nothing of damage; the archive is left as it was and the
// line stays, to be repaired once the other has left.
TEST_F(ManutenzioneProva, RiparazioneDiUnArchivioInUsoAltrove) {
    scriviconto("00051", "Cassa");
    scriviconto("00052", "Banca");
    disallinea(nomearchivio("pc"), "00052");
    RisponditoreScriptato r;
    Vall3 w;
    r.rispostafile(nomearchivio("pc") + ".isd");
    clic(w, "Command1");
    ASSERT_EQ(righe(w), QStringList({"Indici non allineati: 1 Grp=1"}));
    w.findChild<QListWidget*>("List1")->setCurrentRow(0);
    {
        chiudicinque(posizioniverifica);
        AziendaAperta altra;
        apricinque(posizioniverifica);
        ASSERT_TRUE(altra.pronta());
        r.atteso(ui::esclamazione, "Vesko",
                 "L'archivio " + nomearchivio("pc") +
                     ".isd è in uso in un'altra postazione: la riparazione non è stata fatta");
        clic(w, "Command2");
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(righe(w), QStringList({"Indici non allineati: 1 Grp=1"}));
        QString messaggio;
        qint32 ris = 0;
        EXPECT_EQ(VTVal(nomearchivio("pc"), messaggio, 0, ris), 14);
        cinqueaperti();
        chiudicinque(posizioniverifica);
        EXPECT_EQ(altra.termina(), 0);
        apricinque(posizioniverifica);
    }
    riparazionefatta(w);
}

// The verification and the rebuild count the archives done over the window
// while they run and serve the events, also in the middle of one archive's
// check; a second "OK", Escape and a close do nothing meanwhile; the lines
// and boxes are those of a run that shows nothing.
TEST_F(ManutenzioneProva, VerificaERicostruzioneMostranoLAvanzamento) {
    const OgniPasso ognipasso;
    QStringList attese;
    for (const QString& n : archiviverifica()) attese << "OK archivio " + n;
    for (const auto tipo : {Vall::Tipo::verifica, Vall::Tipo::ricostruzione}) {
        RisponditoreScriptato r;
        r.atteso(ui::informazione, "Vesko",
                 tipo == Vall::Tipo::verifica ? "Gli archivi sono corretti"
                                              : "La ricostruzione degli indici è stata effettuata");
        Vall w(tipo);
        w.show();
        Osservatore o(&w, "Command1",
                      QDir::tempPath() + (tipo == Vall::Tipo::verifica ? "/vesko-vall1" : "/vesko-vall2"));
        clic(w, "Command1");
        r.verifica();
        EXPECT_GT(o.inmezzo, 0);
        EXPECT_TRUE(o.provato);
        EXPECT_TRUE(o.conteggio.endsWith(" di 14")) << o.conteggio.toStdString();
        EXPECT_EQ(ui::Progresso::ultimo(), std::make_pair(qint64(14), qint64(14)));
        EXPECT_EQ(o.chiusure, 0);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(righe(w), attese);
        cinqueaperti();
    }
}

// The archive layer calls back while it checks a large archive.
TEST_F(ManutenzioneProva, LaVerificaDiUnArchivioGrandeRichiamaIntanto) {
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxBeginTrans({h}), 0);
    for (int i = 0; i < 3000; ++i) {
        recconto c;
        c.descrizione = QStringLiteral("Conto %1").arg(i);
        ASSERT_EQ(VmxPut(h, QStringLiteral("%1").arg(10000 + i, 5, 10, QLatin1Char('0')), c, 0), 0);
    }
    ASSERT_EQ(VmxCommitTrans(), 0);
    VmxClose(h);
    // The rebuild wants the archive closed everywhere.
    CinqueChiusi chiusi(posizioniverifica);
    int chiamate = 0;
    VmxDuranteManutenzione([&] { ++chiamate; });
    QString messaggio;
    qint32 ris = 0;
    EXPECT_EQ(VTVal(nomearchivio("pc"), messaggio, 0, ris), 0);
    const int verifica = chiamate;
    qint32 r2 = 0;
    EXPECT_EQ(VTRebuild(nomearchivio("pc"), messaggio, 0, ris, r2), 0);
    VmxDuranteManutenzione({});
    EXPECT_GT(verifica, 0);
    EXPECT_GT(chiamate, verifica);
    // Gone once reset.
    chiamate = 0;
    EXPECT_EQ(VTVal(nomearchivio("pc"), messaggio, 0, ris), 0);
    EXPECT_EQ(chiamate, 0);
}

namespace {

// The leaf page of the records of `file` in the middle of their tree, torn
// after its first kilobyte: the records it held.
int strappaunafoglia(const QString& file) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT pageno, ncell FROM dbstat WHERE name = 'r' AND pagetype = 'leaf'", -1,
                                 &st, nullptr),
              SQLITE_OK);
    std::vector<std::pair<qint64, int>> foglie;
    while (sqlite3_step(st) == SQLITE_ROW) foglie.emplace_back(sqlite3_column_int64(st, 0), sqlite3_column_int(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_GT(foglie.size(), 4u);
    if (foglie.empty()) return 0;
    const auto [pagina, celle] = foglie[foglie.size() / 2];
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek((pagina - 1) * 4096 + 1024);
    f.write(QByteArray(4096 - 1024, '\0'));
    return celle;
}

// `quante` deadlines of one customer written to the archive `sd` at once.
void scadenze(const QString& sd, int quante) {
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(sd, 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxBeginTrans({h}), 0);
    for (int i = 1; i <= quante; ++i) {
        recscadenzacliente s;
        s.numerofattura = QString::number(i);
        s.intestatario = "00051";
        s.datascadenza = "20030601";
        s.chiaveconto = "00051200306" + QString::number(i % 100);
        ASSERT_EQ(VmxPut(h, QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), s, 1), 0);
    }
    ASSERT_EQ(VmxCommitTrans(), 0);
    VmxClose(h);
}

}  // namespace

// A page of the deadlines torn: the repair says what it can keep and what
// it cannot read, and asks (No preselected); No leaves the file and its
// line as they were; Yes repairs, tells what it did, and then the line goes,
// the damaged file kept beside the repaired one.
TEST_F(ManutenzioneProva, RiparazioneCheNonRecuperaTuttoChiedePrima) {
    constexpr int quante = 3000;
    const QString sd = nomearchivio("sd");
    ASSERT_NO_FATAL_FAILURE(scadenze(sd, quante));
    const int persi = strappaunafoglia(sd + ".isd");
    ASSERT_GT(persi, 0);
    QFile f(sd + ".isd");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray danneggiato = f.readAll();
    f.close();

    QString messaggio;
    qint32 ris = 0;
    EXPECT_EQ(VTVal(sd, messaggio, 0, ris, vocecatalogo("sd")->specifica), 14);
    const QStringList linee = elencoproblemi(messaggio);
    const int danno = int(linee.indexOf("File danneggiato Grp=2"));
    ASSERT_GE(danno, 0) << messaggio.toStdString();
    QStringList restano = linee;
    restano.removeAt(danno);

    RisponditoreScriptato r;
    Vall3 w;
    r.rispostafile(sd + ".isd");
    clic(w, "Command1");
    EXPECT_EQ(righe(w), linee);
    w.findChild<QListWidget*>("List1")->setCurrentRow(danno);
    const QString recuperati = QString::number(quante - persi), illeggibili = QString::number(persi);
    const QString domanda = "Dall'archivio danneggiato si possono recuperare " + recuperati + " record.\r" +
                            illeggibili + " record che l'archivio conteneva non si possono leggere.\r"
                            "L'archivio danneggiato sarà conservato come " + sd + ".danneggiato.\r"
                            "Sostituire l'archivio con quello riparato?";
    r.atteso(ui::domanda, "Vesko", domanda, ui::rno);
    clic(w, "Command2");
    r.verifica();
    EXPECT_EQ(r.ricevuti.back().pulsanti, ui::sino);
    EXPECT_EQ(r.ricevuti.back().predefinito, 2);
    EXPECT_EQ(righe(w), linee);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == danneggiato);
    f.close();
    EXPECT_FALSE(QFile::exists(sd + ".danneggiato"));
    cinqueaperti();

    w.findChild<QListWidget*>("List1")->setCurrentRow(danno);
    r.atteso(ui::domanda, "Vesko", domanda, ui::rsi);
    r.atteso(ui::informazione, "Vesko",
             "Riparazione effettuata: recuperati " + recuperati + " record.\r" + illeggibili +
                 " record che l'archivio conteneva non si sono potuti leggere.\r"
                 "L'archivio danneggiato è conservato come " + sd + ".danneggiato\r"
                 "Nella cartella dei dati è conservato 1 archivio danneggiato, che occupa " +
                 testobyte(danneggiato.size()) + ": \"Archivi conservati\" lo elenca e permette di eliminarlo.");
    clic(w, "Command2");
    r.verifica();
    EXPECT_EQ(righe(w), restano);
    cinqueaperti();
    EXPECT_EQ(int(tutti<recscadenzacliente>(sd).size()), quante - persi);
    QFile conservato(sd + ".danneggiato");
    ASSERT_TRUE(conservato.open(QIODevice::ReadOnly));
    EXPECT_TRUE(conservato.readAll() == danneggiato);
    EXPECT_EQ(VTVal(sd, messaggio, 0, ris, vocecatalogo("sd")->specifica), 0) << messaggio.toStdString();
}

// An archive SQLite will not open for what its header says (the write-ahead
// versions, a schema format out of range), a "-wal" of bytes at random
// beside it: the window lists the log set aside and the damage with its
// group, and the repair keeps every record.
TEST_F(ManutenzioneProva, ArchivioNonApribileElencatoERiparato) {
    constexpr int quante = 200;
    const QString sd = nomearchivio("sd");
    ASSERT_NO_FATAL_FAILURE(scadenze(sd, quante));
    struct Caso {
        int da;
        QByteArray byte;
    };
    for (const Caso& c : {Caso{18, QByteArray("\x02\x02", 2)}, Caso{44, QByteArray("\0\0\0\x09", 4)}}) {
        SCOPED_TRACE(c.da);
        QFile f(sd + ".isd");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(c.da);
        f.write(c.byte);
        f.close();
        QFile wal(sd + ".isd-wal");
        ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
        wal.write(QByteArray(40000, '\x33'));
        wal.close();
        RisponditoreScriptato r;
        Vall3 w;
        r.rispostafile(sd + ".isd");
        clic(w, "Command1");
        EXPECT_EQ(righe(w), QStringList({"Giornale WAL messo da parte senza applicarlo: " + sd + ".giornale-wal",
                                         "File danneggiato Grp=2"}));
        EXPECT_FALSE(QFile::exists(sd + ".isd-wal"));
        w.findChild<QListWidget*>("List1")->setCurrentRow(1);
        const qint64 dimensione = QFileInfo(sd + ".isd").size();
        r.atteso(ui::informazione, "Vesko",
                 "Riparazione effettuata: recuperati " + QString::number(quante) +
                     " record.\rL'archivio danneggiato è conservato come " + sd +
                     ".danneggiato\rNella cartella dei dati è conservato 1 archivio danneggiato, che occupa " +
                     testobyte(dimensione) + ": \"Archivi conservati\" lo elenca e permette di eliminarlo.");
        clic(w, "Command2");
        r.verifica();
        cinqueaperti();
        EXPECT_EQ(int(tutti<recscadenzacliente>(sd).size()), quante);
        QString messaggio;
        qint32 ris = 0;
        EXPECT_EQ(VTVal(sd, messaggio, 0, ris, vocecatalogo("sd")->specifica), 0) << messaggio.toStdString();
        QFile::remove(sd + ".danneggiato");
        QFile::remove(sd + ".giornale-wal");
    }
}

// A "-wal" and "-shm" found by the repair itself are named in its answer.
TEST(Riparazione, TestiDeiFileWal) {
    VmxRiparazione e;
    e.recuperati = 360;
    e.conservato = "/d/2003ABiv.danneggiato";
    e.wal = QStringList{"/d/2003ABiv.giornale-wal", "/d/2003ABiv.indice-wal"};
    EXPECT_EQ(testoriparazione(e).toStdString(),
              "Riparazione effettuata: recuperati 360 record.\r"
              "Il giornale WAL trovato accanto all'archivio non è stato applicato ed è conservato come "
              "/d/2003ABiv.giornale-wal.\r"
              "L'indice di un giornale WAL trovato accanto all'archivio è conservato come /d/2003ABiv.indice-wal.\r"
              "L'archivio danneggiato è conservato come /d/2003ABiv.danneggiato");
}

// The words for a file cut short, and for damaged pages no index tells the
// records of.
TEST(Riparazione, TestiDellePerdite) {
    VmxRiparazione e;
    e.recuperati = 5400;
    e.illeggibili = 12;
    e.paginemancanti = 40;
    e.conservato = "/d/2003ABmm.danneggiato";
    EXPECT_EQ(domandariparazione(e).toStdString(),
              "Dall'archivio danneggiato si possono recuperare 5400 record.\r"
              "12 record che l'archivio conteneva non si possono leggere.\r"
              "Al file mancano 40 pagine: i record che contenevano non si possono leggere.\r"
              "L'archivio danneggiato sarà conservato come /d/2003ABmm.danneggiato.\r"
              "Sostituire l'archivio con quello riparato?");
    EXPECT_EQ(testoriparazione(e).toStdString(),
              "Riparazione effettuata: recuperati 5400 record.\r"
              "12 record che l'archivio conteneva non si sono potuti leggere.\r"
              "Al file mancavano 40 pagine: i record che contenevano non si sono potuti leggere.\r"
              "L'archivio danneggiato è conservato come /d/2003ABmm.danneggiato");
    e.illeggibili = e.paginemancanti = 0;
    e.paginedanneggiate = 2;
    EXPECT_EQ(testoriparazione(e).toStdString(),
              "Riparazione effettuata: recuperati 5400 record.\r"
              "Alcune pagine dei record erano danneggiate: i record che contenevano non si sono potuti leggere.\r"
              "L'archivio danneggiato è conservato come /d/2003ABmm.danneggiato");
    e.paginedanneggiate = 0;
    EXPECT_EQ(testoriparazione(e).toStdString(),
              "Riparazione effettuata: recuperati 5400 record.\r"
              "L'archivio danneggiato è conservato come /d/2003ABmm.danneggiato");
}

namespace {

// One repair of "sd" made unopenable, through the window: its box, told
// with the damaged archives now kept and the room they take.
void unariparazione(const QString& sd, int quante, const QString& conservato, const QString& nota) {
    QFile f(sd + ".isd");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(18);
    f.write(QByteArray("\x02\x02", 2));
    f.close();
    RisponditoreScriptato r;
    Vall3 w;
    r.rispostafile(sd + ".isd");
    clic(w, "Command1");
    ASSERT_EQ(righe(w), QStringList({"File danneggiato Grp=2"}));
    w.findChild<QListWidget*>("List1")->setCurrentRow(0);
    r.atteso(ui::informazione, "Vesko",
             "Riparazione effettuata: recuperati " + QString::number(quante) +
                 " record.\rL'archivio danneggiato è conservato come " + conservato + nota);
    clic(w, "Command2");
    r.verifica();
    ManutenzioneProva::cinqueaperti();
}

void datadi(const QString& f, const QDateTime& d) {
    QFile q(f);
    ASSERT_TRUE(q.open(QIODevice::ReadWrite));
    ASSERT_TRUE(q.setFileTime(d, QFileDevice::FileModificationTime));
}

QStringList righeconservati(QWidget& w) { return righe(w); }

}  // namespace

TEST(Conservati, TestiDelleDimensioniEDelleRighe) {
    EXPECT_EQ(testobyte(0), "0 byte");
    EXPECT_EQ(testobyte(655360), "655.360 byte");
    EXPECT_EQ(testobyte(1234567890123), "1.234.567.890.123 byte");
    VmxConservato c;
    c.file = "/d/2003ABmm.danneggiato";
    c.data = QDateTime(QDate(2026, 3, 14), QTime(9, 30));
    c.dimensione = 327680;
    EXPECT_EQ(rigaconservato(c, 21), "2003ABmm.danneggiato   14/03/2026 09:30       327.680 byte");
    EXPECT_EQ(totaleconservati({}), "Nessun archivio danneggiato conservato nella cartella dei dati");
    EXPECT_EQ(notaconservati({}), "");
    EXPECT_EQ(notaconservati({c}), "\rNella cartella dei dati è conservato 1 archivio danneggiato, che occupa 327.680 "
                                   "byte: \"Archivi conservati\" lo elenca e permette di eliminarlo.");
    EXPECT_EQ(notaconservati({c, c}), "\rNella cartella dei dati sono conservati 2 archivi danneggiati, che occupano "
                                      "655.360 byte: \"Archivi conservati\" li elenca e permette di eliminarli.");
    EXPECT_EQ(domandaeliminazione({c}), "Eliminare l'archivio danneggiato conservato 2003ABmm.danneggiato (327.680 "
                                        "byte)?\rI record che contiene non si potranno più recuperare.");
    EXPECT_EQ(totaleconservati({c, c}), "Archivi danneggiati conservati: 2, che occupano 655.360 byte");
}

// A year of repairs: each keeps the damaged file, and each tells how many
// are kept and the room they take. "Archivi conservati" (from the repair and
// from the verification) lists them with their dates and sizes, a journal
// kept beside one counted with it, a link of such a name never listed;
// Enter, Escape and a question answered No remove nothing; Yes removes the
// ones chosen, their journal with them, and the next repair counts again.
TEST_F(ManutenzioneProva, UnAnnoDiRiparazioniNonAccumulaNullaSenzaSaperlo) {
    constexpr int quante = 200;
    const QString sd = nomearchivio("sd");
    ASSERT_NO_FATAL_FAILURE(scadenze(sd, quante));
    qint64 spazio = 0;
    std::vector<qint64> dimensioni;
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const qint64 d = QFileInfo(sd + ".isd").size();
        dimensioni.push_back(d);
        spazio += d;
        const QString nota = n == 1 ? "\rNella cartella dei dati è conservato 1 archivio danneggiato, che occupa " +
                                          testobyte(spazio) + ": \"Archivi conservati\" lo elenca e permette di "
                                                              "eliminarlo."
                                    : "\rNella cartella dei dati sono conservati " + QString::number(n) +
                                          " archivi danneggiati, che occupano " + testobyte(spazio) +
                                          ": \"Archivi conservati\" li elenca e permette di eliminarli.";
        ASSERT_NO_FATAL_FAILURE(unariparazione(sd, quante, VmxNomeConservato(sd, n), nota));
    }
    EXPECT_EQ(int(tutti<recscadenzacliente>(sd).size()), quante);
    // A journal the second repair moved beside its kept file; a link that
    // only bears such a name.
    {
        QFile g(VmxNomeConservato(sd, 2) + "-journal");
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(QByteArray(512, 'g'));
    }
    QTemporaryDir esterno;
    {
        QFile s(esterno.filePath("altro"));
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write("non mio");
    }
    ASSERT_TRUE(QFile::link(esterno.filePath("altro"), sd + ".danneggiato9"));
    for (int n = 1; n <= 4; ++n)
        ASSERT_NO_FATAL_FAILURE(datadi(VmxNomeConservato(sd, n), QDateTime(QDate(2026, n, 10 + n), QTime(8, n))));

    const QString nome = QFileInfo(sd).fileName();
    const auto riga = [&](int n, const QString& data, qint64 byte) {
        return (QFileInfo(VmxNomeConservato(sd, n)).fileName()).leftJustified(nome.size() + 13) + "  " + data + "  " +
               testobyte(byte).rightJustified(17);
    };
    const QStringList elencate{riga(1, "11/01/2026 08:01", dimensioni[0]),
                               riga(2, "12/02/2026 08:02", dimensioni[1] + 512),
                               riga(3, "13/03/2026 08:03", dimensioni[2]), riga(4, "14/04/2026 08:04", dimensioni[3])};
    RisponditoreScriptato r;
    // Reached from both windows by its button. (Never drawn here: a window
    // drawn leaves the painter's threads behind, which the tests that run
    // work in a forked process cannot have.)
    for (QDialog* finestra : std::initializer_list<QDialog*>{new Vall(Vall::Tipo::verifica), new Vall3}) {
        std::unique_ptr<QDialog> f(finestra);
        auto* b = f->findChild<QPushButton*>("conservati");
        ASSERT_NE(b, nullptr) << f->objectName().toStdString();
        EXPECT_EQ(b->text(), "Archivi &conservati");
        static QWidget* chiesta;
        chiesta = nullptr;
        auto* prima = mostraconservati;
        mostraconservati = [](QWidget* padre) { chiesta = padre; };
        QTest::mouseClick(b, Qt::LeftButton);
        mostraconservati = prima;
        EXPECT_EQ(chiesta, f.get());
    }

    Conservati w;
    EXPECT_EQ(w.objectName() + " " + w.windowTitle(), "CONSERVATI Archivi danneggiati conservati");
    auto* l = w.findChild<QListWidget*>("List1");
    auto* totale = w.findChild<QLabel*>("Label2");
    EXPECT_EQ(l->accessibleName(), "Archivi danneggiati conservati dalle riparazioni");
    EXPECT_EQ(righeconservati(w), elencate);
    EXPECT_EQ(totale->text(),
              "Archivi danneggiati conservati: 4, che occupano " + testobyte(spazio + 512));
    // Nothing chosen: a beep.
    clic(w, "Command1");
    EXPECT_EQ(r.beeps, 1);
    l->item(1)->setSelected(true);
    l->item(2)->setSelected(true);
    // Enter in the list removes nothing and asks nothing.
    QTest::keyClick(l, Qt::Key_Return);
    const QString domanda = "Eliminare i 2 archivi danneggiati conservati scelti (" +
                            testobyte(dimensioni[1] + 512 + dimensioni[2]) +
                            " in tutto)?\rI record che contengono non si potranno più recuperare.";
    r.atteso(ui::domanda, "Vesko", domanda, ui::rno);
    clic(w, "Command1");
    r.verifica();
    EXPECT_EQ(r.ricevuti.back().predefinito, 2);
    EXPECT_EQ(righeconservati(w), elencate);
    r.atteso(ui::domanda, "Vesko", domanda, ui::rsi);
    clic(w, "Command1");
    r.verifica();
    EXPECT_EQ(righeconservati(w), QStringList({elencate[0], elencate[3]}));
    EXPECT_EQ(totale->text(),
              "Archivi danneggiati conservati: 2, che occupano " + testobyte(dimensioni[0] + dimensioni[3]));
    for (const QString& via :
         {VmxNomeConservato(sd, 2), VmxNomeConservato(sd, 2) + "-journal", VmxNomeConservato(sd, 3)})
        EXPECT_FALSE(QFileInfo::exists(via)) << via.toStdString();
    EXPECT_TRUE(QFileInfo(sd + ".danneggiato9").isSymLink());
    QFile altro(esterno.filePath("altro"));
    ASSERT_TRUE(altro.open(QIODevice::ReadOnly));
    EXPECT_EQ(altro.readAll(), "non mio");
    // Escape closes it, nothing more removed.
    w.setResult(-1);
    QTest::keyClick(l, Qt::Key_Escape);
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(VmxConservati(dirdati).size(), 2u);
    cinqueaperti();

    // The next repair takes the first free name and counts three.
    const qint64 d = QFileInfo(sd + ".isd").size();
    ASSERT_NO_FATAL_FAILURE(unariparazione(
        sd, quante, VmxNomeConservato(sd, 2),
        "\rNella cartella dei dati sono conservati 3 archivi danneggiati, che occupano " +
            testobyte(dimensioni[0] + dimensioni[3] + d) +
            ": \"Archivi conservati\" li elenca e permette di eliminarli."));
}
