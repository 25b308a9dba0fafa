// The supplier card and the customer-or-supplier pick list.
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest/QTest>

#include <sqlite3.h>

#include "accounts/listericerca.h"
#include "accounts/ricerca.h"
#include "accounts/visforn.h"
#include "archives/variabili.h"
#include "pianoprova.h"
#include "platform/controls/camporicco.h"
#include "platform/controls/campotesto.h"
#include "shell/mdiform1.h"
#include "support/risponditore.h"

namespace {

// Two suppliers ("f") and one customer ("c"), each there for a reason: 00052 owns the rows that
// the tests count, 00053 proves that another supplier's rows stay out, and 00054 is a name that
// exists but is no supplier.
class SchedaFornitoreProva : public PianoProva {
public:
    void SetUp() override {
        PianoProva::SetUp();
        registraaccounts();
        recconto f = voce("00052", "Fornitore Uno", "f");
        f.indirizzo = "Via Uno 1";
        f.cap = "20100";
        f.pagamento = "Bonifico 30 gg";
        f.fax = "02 99";
        // Writes 00052 again under the same key, now with the address, payment and fax fields that
        // the card's labels are checked against.
        ASSERT_EQ(VmxPut(hpc, "00052", f, 0), 0);
        voce("00053", "Fornitore Due", "f");
        voce("00054", "Rossi", "c");
        // Only the first two belong to 00052: 1234.5 unpaid and 100.25 paid, so 1334.75 in all.
        // Changing an amount or a date here also changes the row texts and totals expected below.
        scadenza("00000001", "00052", "000012", "20030115", 1234.5, "20030228", "", "rd");
        scadenza("00000002", "00052", "7", "20030120", 100.25, "20030131", "20030205", "rb");
        scadenza("00000003", "00053", "9", "20030120", 5, "20030101", "", "rd");
        // Key 00000011 belongs to 00053 and lies between the two documents of 00052, so a list
        // that stopped at the first foreign record would lose 00000012.
        documento("00000010", "00052", "00005", "20030110", "", "");
        documento("00000011", "00053", "00001", "20030110", "", "");
        documento("00000012", "00052", "", "", "00017", "20030301");
    }
    void TearDown() override {
        azzeraregistro();
        PianoProva::TearDown();
    }

    void scadenza(const QString& chiave, const QString& codice, const QString& numero, const QString& data,
                  double importo, const QString& scade, const QString& pagata, const QString& tipo) {
        // The argument order changes here: this helper takes the account code before number and
        // date, scadenzaprova takes it after them. All are strings, so a swap would still compile.
        scrivi("sf", chiave, scadenzaprova<recscadenzafornitore>(numero, data, codice, importo, scade, pagata, tipo));
    }
    void documento(const QString& chiave, const QString& codice, const QString& ordine, const QString& dataordine,
                   const QString& bolla, const QString& databolla) {
        // Slot 10 holds the order's number and date, slot 11 the delivery note's; a document may
        // fill just one of the two.
        recdocumento d;
        d.intestatario = codice;
        d.numero[10] = ordine;
        d.data[10] = dataordine;
        d.numero[11] = bolla;
        d.data[11] = databolla;
        scrivi("xx", chiave, d);
    }
};

// Stands in for the document viewer: records the calls by name.
class VisoreFornitori : public QWidget {
    Q_OBJECT
public:
    QStringList chiamate;
public slots:
    void azzeravisdoc1() { chiamate << "azzera"; }
    // Reads the global documentodamostrare at the moment of the call, so the recorded text shows
    // which key was set before the viewer was asked to display it.
    void visualvisdoc1() { chiamate << "visual " + documentodamostrare; }
};

// The paid deadline, with 05/02/2003 in the payment column: it is the row expected from
// FiltroScadenze::pagate. The number starts the line and the amount is right-aligned.
const QString non = "7      20/01/2003         100,25 31/01/2003 05/02/2003    rb";
// The unpaid deadline, expected from FiltroScadenze::nonpagate. Its payment column stays blank but
// keeps its width, so the type still lines up; number 000012 loses its leading zeros.
const QString pag = "12     15/01/2003       1.234,50 28/02/2003               rd";

}  // namespace

TEST_F(SchedaFornitoreProva, RigheETotaliDelleScadenze) {
    // Formats a record built in memory, so a wrong layout shows up here apart from any error in
    // reading the archive.
    EXPECT_EQ(rigascadenzafornitore([] {
        recscadenzafornitore s;
        s.numerofattura = "000012";
        s.datafattura = "20030115";
        s.importo = 1234.5;
        s.datascadenza = "20030228";
        s.tipo = "rd";
        return s;
    }(), true), pag);
    // The row due 31/01/2003 comes before the one due 28/02/2003 although its key is the later
    // one, so the expected order is not that of the keys. With ineuro false the total has no
    // decimals: 1334.75 gives 1.335.
    const struct {
        FiltroScadenze filtro;
        bool ineuro;
        QStringList righe;
        const char* totale;
    } casi[] = {
        {FiltroScadenze::tutte, true, {non, pag}, "1.334,75"},
        {FiltroScadenze::nonpagate, true, {pag}, "1.234,50"},
        {FiltroScadenze::pagate, true, {non}, "100,25"},
        {FiltroScadenze::tutte, false, {}, "1.335"},
    };
    for (const auto& c : casi) {
        const ScadenzeScheda s = scadenzefornitore("00052", c.filtro, c.ineuro);
        // The case with ineuro false checks the total alone; its empty list is not an expected
        // result.
        if (c.ineuro) {
            EXPECT_EQ(s.righe, c.righe);
        }
        EXPECT_EQ(importoscheda(s.totale, c.ineuro), c.totale);
    }
    // Unpaid and paid add up to all.
    const auto tutte = scadenzefornitore("00052", FiltroScadenze::tutte, true).totale;
    // 1234.5 and 100.25 are exact in binary, so the sum can be compared without a tolerance.
    // Amounts such as 0.10 could break this equality.
    EXPECT_EQ(scadenzefornitore("00052", FiltroScadenze::nonpagate, true).totale +
                  scadenzefornitore("00052", FiltroScadenze::pagate, true).totale,
              tutte);
    EXPECT_EQ(scadenzefornitore("00099", FiltroScadenze::tutte, true).righe, QStringList());
}

TEST_F(SchedaFornitoreProva, DocumentiDelFornitore) {
    // Each document gives three rows: numbers, dates and this separator, which has no key. The
    // order fills the left column and the delivery note the right, and a missing one leaves
    // blanks: 00005 becomes a 5 padded to six places, with nothing beside it.
    const QString trattini(37, '-');
    // The key is kept beside each line, out of its text.
    EXPECT_EQ(documentifornitore("00052"),
              (QList<RigaDocumentoScheda>{{"     5" + QString(7, ' ') + "      ", "00000010"},
                                          {"10/01/2003" + QString(2, ' ') + QString(10, ' '), "00000010"},
                                          {trattini, ""},
                                          {"      " + QString(7, ' ') + "    17", "00000012"},
                                          {QString(10, ' ') + QString(2, ' ') + "01/03/2003", "00000012"},
                                          {trattini, ""}}));
}

// A read that fails, not only the end of the archive, ends a list.
TEST_F(SchedaFornitoreProva, LetturaFallitaChiudeLElenco) {
    // A document that does not decode between the supplier's own: status 7.
    documento("00000011", "00052", "00002", "", "", "");
    sqlite3* db = nullptr;
    // The archive is an SQLite file, so the damage is done directly in its table, which the
    // archive functions would not allow with a typed record.
    ASSERT_EQ(sqlite3_open((nomearchivio("xx") + ".isd").toUtf8().constData(), &db), SQLITE_OK);
    // Only the data are replaced; the key stays, so the reading still arrives at this record in
    // its turn.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE r SET dati = x'00' WHERE pk = '00000011'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // Three rows are document 00000010 alone. Document 00000012 is intact but comes after the
    // damaged record, so it is not reached.
    EXPECT_EQ(documentifornitore("00052").size(), 3);
    EXPECT_EQ(statoisam, 0);  // the close

    // "sf" missing: the open reports status 13, and every read fails.
    ASSERT_TRUE(QFile::remove(nomearchivio("sf") + ".isd"));
    RisponditoreScriptato r;
    r.atteso(ui::critico, "Errore", "ERRORE DOS");
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             "Errore:  13\rOperazione: apertura file\rArchivio: scad. fornitori\rPosizione:  33");
    // The close reports an error too, since the open before it failed. The failed reads between
    // them show no box.
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             "Errore:  4\rOperazione: chiusura file\rArchivio: scad. fornitori\rPosizione:  51");
    EXPECT_EQ(scadenzefornitore("00052", FiltroScadenze::tutte, true).righe, QStringList());
    r.verifica();
}

TEST_F(SchedaFornitoreProva, SchedaDalNominativo) {
    RisponditoreScriptato r;
    // The card takes its supplier from this global, so it must be set before the window is built;
    // the constructor then empties it.
    nominativo = "Fornitore Uno";
    visforn w;
    EXPECT_EQ(nominativo, "");
    EXPECT_EQ(w.windowTitle(), "Scheda fornitore");
    EXPECT_EQ(w.text1->text(), "Fornitore Uno");
    EXPECT_EQ(w.Label1->text(), "Fornitore Uno");
    EXPECT_EQ(w.Label5->text(), "Via Uno 1");
    EXPECT_EQ(w.Label7->text(), "20100");
    EXPECT_EQ(w.Label27->text(), "02 99");
    EXPECT_EQ(w.Label29->text(), "Bonifico 30 gg");
    EXPECT_TRUE(w.Option1->isChecked());
    EXPECT_EQ(righe(w.List2), (QStringList{non, pag}));
    EXPECT_EQ(w.Label83->text(), "1.334,75");
    // Two documents of 00052 at three rows each.
    EXPECT_EQ(w.List1->count(), 6);
    EXPECT_EQ(w.primodocumento, "00000010");
    EXPECT_EQ(w.codice, "00052");
    QStringList schede;
    for (int i = 0; i < w.SSTab1->count(); ++i) schede << w.SSTab1->tabText(i);
    EXPECT_EQ(schede, (QStringList{"Anagrafica", "Scadenze", "Documenti", "Note"}));

    // The click lands near the left edge, on the button's indicator, because a radio button
    // ignores clicks outside its indicator and label.
    QTest::mouseClick(w.Option3, Qt::LeftButton, {}, QPoint(6, w.Option3->height() / 2));
    EXPECT_EQ(righe(w.List2), QStringList{non});
    EXPECT_EQ(w.Label83->text(), "100,25");

    // A customer's name: a beep, the deadlines gone, the rest kept.
    w.text1->setText("Rossi");
    QTest::keyClick(w.text1, Qt::Key_Return);
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(w.List2->count(), 0);
    EXPECT_EQ(w.Label83->text(), "");
    EXPECT_EQ(w.Label1->text(), "Fornitore Uno");
    EXPECT_EQ(w.List1->count(), 6);

    // An option with the name field empty: a beep.
    w.text1->clear();
    // The beep count is cumulative: one from the customer's name, one from this click.
    QTest::mouseClick(w.Option2, Qt::LeftButton, {}, QPoint(6, w.Option2->height() / 2));
    EXPECT_EQ(r.beeps, 2);

    w.text1->setText("Fornitore Due");
    // Leaving the field looks the name up just as Return does, without a key press.
    esci(w.text1);
    EXPECT_EQ(w.Label1->text(), "Fornitore Due");
    EXPECT_EQ(w.List1->count(), 3);
    EXPECT_EQ(w.List2->count(), 1);
    // Option3 and Option2 were clicked above, yet the new supplier is shown with the filter back
    // on all deadlines.
    EXPECT_TRUE(w.Option1->isChecked());
    r.verifica();
}

// A double click on a document line hands its key to the viewer; lines
// without one (separators) do nothing.
TEST_F(SchedaFornitoreProva, DoppioClicSulDocumento) {
    RisponditoreScriptato r;
    nominativo = "Fornitore Uno";
    visforn w;
    VisoreFornitori* visore = nullptr;
    // The factory runs when the window is first loaded, not here, so visore stays null until a
    // line with a key is double-clicked.
    registrafinestra("VISDOC1", [&visore] { return visore = new VisoreFornitori; });
    QStringList attese;
    for (int riga = 0; riga < w.List1->count(); ++riga) {
        // Keys have eight digits, while dates are broken up by slashes, so a run of eight digits
        // in the text would be a key showing through.
        EXPECT_FALSE(w.List1->item(riga)->text().contains(QRegularExpression("\\d{8}")));
        const QString chiave = w.List1->item(riga)->data(Qt::UserRole).toString();
        if (!chiave.isEmpty()) attese << "azzera" << "visual " + chiave;
        // The signal is emitted by hand, without a mouse, so the current row has to be set first
        // as a real click would do.
        w.List1->setCurrentRow(riga);
        w.List1->itemDoubleClicked(w.List1->currentItem());
    }
    ASSERT_NE(visore, nullptr);
    // Four of the six rows carry a key, so eight calls are expected in this one object; a new
    // viewer for each double click would hold only the last two.
    EXPECT_EQ(visore->chiamate, attese);
    EXPECT_TRUE(attese.contains("visual 00000012"));
    delete finestracaricata("VISDOC1");
    documentodamostrare.clear();
}

// ---- customer-or-supplier pick list ----------------------------------------

namespace {

// Only types "c" and "f" belong in the list. Beta, Carlo and Eco have other types and sit between
// the valid names, so each must be skipped.
class Ricerca7Prova : public PianoProva {
public:
    void SetUp() override {
        PianoProva::SetUp();
        registraaccounts();
        voce("00051", "Alfa", "c");
        voce("00052", "Beta", "m");
        voce("00053", "Bravo", "f");
        voce("00054", "Carlo", "cc", "00052");
        voce("00055", "Delta", "c");
        voce("00056", "Eco", "ag");
        voce("00057", "Fox", "f");
        voce("00058", "Golf", "c");
    }
    void TearDown() override {
        azzeraregistro();
        PianoProva::TearDown();
    }
};

}  // namespace

TEST_F(Ricerca7Prova, ListaClientiEFornitori) {
    // An exact match comes on top of the three rows asked for: "Bravo" gives itself and three
    // more. With precedenti, up to three earlier names go in front, conteggio counts them, and the
    // selection falls on the first name not before the text: "Eco" gives index 3, Fox. "Zulu" has
    // none, hence -1.
    const struct {
        const char* testo;
        bool precedenti;
        QStringList righe;
        int selezionata;
        int conteggio;
    } casi[] = {
        {"Bravo", false, {"Bravo", "Delta", "Fox", "Golf"}, 0, 0},
        {"Bravo", true, {"Alfa", "Bravo", "Delta", "Fox", "Golf"}, 1, 1},
        {"Cx", false, {"Delta", "Fox", "Golf"}, 0, 0},
        {"Eco", true, {"Alfa", "Bravo", "Delta", "Fox", "Golf"}, 3, 3},
        {"", false, {"Alfa", "Bravo", "Delta"}, 0, 0},
        {"Zulu", true, {"Delta", "Fox", "Golf"}, -1, 3},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        const ListaRicerca l = listaricerca(tiporicerca("ricerca7"), c.testo, 3, c.precedenti);
        EXPECT_EQ(l.righe, c.righe);
        EXPECT_EQ(l.selezionata, c.selezionata);
        EXPECT_EQ(conteggio, c.conteggio);
    }
}

TEST_F(Ricerca7Prova, SceltaConInvioEdEsc) {
    const struct { int tasto; const char* scelta; } casi[] = {{Qt::Key_Return, "Delta"}, {Qt::Key_Escape, ""}};
    for (const auto& c : casi) {
        chiavericerca = "Cx";
        // An old choice is left in place so that the test shows both keys replacing it.
        sceltaricerca = "vecchia";
        auto* w = qobject_cast<QDialog*>(caricafinestra("ricerca7"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "");
        auto* l = w->findChild<QListWidget*>("List1");
        EXPECT_EQ(l->font().family(), "Courier New");
        EXPECT_EQ(l->font().pointSizeF(), 9.75);
        EXPECT_EQ(righe(l), (QStringList{"Delta", "Fox", "Golf"}));
        // Handed over before exec, which blocks until the dialog closes; the key press has to
        // happen while it is running.
        almodale([&](QWidget* m) { QTest::keyClick(m->findChild<QListWidget*>("List1"), Qt::Key(c.tasto)); });
        w->exec();
        EXPECT_EQ(sceltaricerca, c.scelta);
    }
}

#include "test_visforn.moc"
