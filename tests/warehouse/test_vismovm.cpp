// The movement list line, and the view: the fill from a date, its limits,
// the options, Escape.
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QListWidget>
#include <QRadioButton>

#include "elencomovimentiprova.h"
#include "support/comuni.h"
#include "support/risponditore.h"
#include "vat_deadlines/scadenzari.h"
#include "warehouse/elencomovimenti.h"
#include "warehouse/vismovm.h"

// With euro at 0 the value prints whole while the quantity keeps two decimals, and the document
// number 00042 loses its leading zeros. The line is made of fixed columns: kind and date 13,
// number 6, name 30, code through quantity 30, value 14, two single blanks, a gap of 6 and the key
// of 8, which add up to the 109 checked below.
TEST_F(ElencoMovimentiProva, RigaMovimentoColonnaPerColonna) {
    euro = 0;
    const QString riga =
        rigamovimento(movimento("ca", "20030312", "VITE10", 1234.5, 2500000, "00007", "00042"), "00000015",
                      "Rossi Mario");
    EXPECT_EQ(riga,
              "ca 12/03/2003    42 Rossi Mario                    VITE10                1.234,50     2.500.000      "
              "00000015");
    EXPECT_EQ(riga.size(), 109);
    // The key travels inside the text of the line, so the record can be found again from the line
    // alone.
    EXPECT_EQ(chiaveriga(riga), "00000015");

    // With euro at 1 the value gains two decimals. An empty name still fills its columns with
    // blanks, or what follows would shift.
    euro = 1;
    const QString vista = rigavista(rigamovimento(movimento("sg", "20030101", "A1", -3, 1250.5), "00000001", ""));
    EXPECT_EQ(vista,
              "sg 01/01/2003                                      A1                       -3,00      1.250,50");
    // The visible line is the full one without its last 14 characters, the gap of 6 and the key of
    // 8: 109 - 14 = 95.
    EXPECT_EQ(vista.size(), 95);
}

TEST_F(ElencoMovimentiProva, RigaNumeroPiuLargoDellaColonnaIntero) {
    euro = 0;
    // A number never loses digits: the line grows and the key stays last;
    // name, code and a text document number keep to their columns.
    const QString riga = rigamovimento(movimento("rc", "20030305", "ABCDEFGHIJKLMNOP", 1234567890.5, 123456789012.0,
                                                 "00007", "1234567"),
                                       "00000099", "Ditta Costruzioni Generali Adriatiche");
    EXPECT_EQ(riga,
              "rc 05/03/2003 1234567 Ditta Costruzioni Generali Adr ABCDEFGHIJKLM   1.234.567.890,50 123.456.789.012"
              "      00000099");
    // The key is still found although the line has grown, so it has to be taken from the end and
    // not from a fixed column.
    EXPECT_EQ(chiaveriga(riga), "00000099");
    EXPECT_EQ(rigavista(riga).right(15), "123.456.789.012");

    // A document number that isn't numeric is cut to its 6 columns, ABCDEFGH to ABCDEF, and may
    // touch the date. Only a numeric one widens the line.
    const QString testo = rigamovimento(movimento("rf", "20030305", "A1", 1, 0, "", "ABCDEFGH"), "00000100", "");
    EXPECT_EQ(testo,
              "rf 05/03/2003ABCDEF                                A1                        1,00                    "
              "00000100");
}

// The document number, quantity and value at their widest: each a word of
// its own, a blank apart from the date or the number before it.
TEST_F(ElencoMovimentiProva, NumeriPiuLarghiParoleASe) {
    // The value column is 14 wide and 999.999.999,99 fills it exactly, so a blank is added before
    // it and the line grows by one. A number of six digits gains a blank after the date in the
    // same way, while 12345 already has one from its padding. 000999999 is measured after its
    // zeros are dropped.
    const struct {
        qint16 euro;
        const char* numero;
        double quantita, valore;
        const char* riga;
        // The figures to be found as whole words. Where quantity and value print alike, the figure
        // is listed once, since the check doesn't count occurrences.
        QStringList numeri;
    } casi[] = {
        {1, "123456", 999999999.99, 999999999.99,
         "ca 12/03/2003 123456 Ditta Costruzioni Generali Adr ABCDEFGHIJKLM   999.999.999,99 999.999.999,99      "
         "00000015",
         {"123456", "999.999.999,99"}},
        {1, "000999999", -99999999.99, -99999999.99,
         "ca 12/03/2003 999999 Ditta Costruzioni Generali Adr ABCDEFGHIJKLM   -99.999.999,99 -99.999.999,99      "
         "00000015",
         {"999999", "-99.999.999,99"}},
        {0, "123456", 999999999.99, 99999999999.0,
         "ca 12/03/2003 123456 Ditta Costruzioni Generali Adr ABCDEFGHIJKLM   999.999.999,99 99.999.999.999      "
         "00000015",
         {"123456", "999.999.999,99", "99.999.999.999"}},
        {0, "12345", -99999999.99, -9999999999999.0,
         "ca 12/03/2003 12345 Ditta Costruzioni Generali Adr ABCDEFGHIJKLM   -99.999.999,99 -9.999.999.999.999      "
         "00000015",
         {"12345", "-99.999.999,99", "-9.999.999.999.999"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.riga);
        euro = c.euro;
        const QString riga = rigamovimento(movimento("ca", "20030312", "ABCDEFGHIJKLMNOP", c.quantita, c.valore,
                                                     "00007", c.numero),
                                           "00000015", "Ditta Costruzioni Generali Adriatiche");
        EXPECT_EQ(riga, c.riga);
        // Looking among the words, not in the whole text, is what catches two figures run
        // together.
        for (const QString& n : c.numeri) EXPECT_TRUE(parole(riga).contains(n)) << n.toStdString();
        EXPECT_EQ(chiaveriga(riga), "00000015");
        EXPECT_EQ(rigavista(riga), riga.chopped(14));
    }
}

namespace {

// Sets euro to 1 for the window tests, so the rows they compare carry values with two decimals.
// The helpers look the controls up in the window they are given, as each test builds its own.
class Vista : public ElencoMovimentiProva {
public:
    void SetUp() override {
        ElencoMovimentiProva::SetUp();
        euro = 1;
    }
    QListWidget* lista(VISMOVM& w) { return figlio<QListWidget>(w, "List1"); }
    controlli::CampoTesto* data(VISMOVM& w) { return figlio<controlli::CampoTesto>(w, "text1"); }
};

}  // namespace

TEST_F(Vista, FinestraEIntestazione) {
    VISMOVM w;
    EXPECT_EQ(w.windowTitle(), "Movimenti di magazzino");
    EXPECT_EQ(figlio<QLabel>(w, "Label3")->text(),
              QString::fromUtf8("    Data     N. doc. Cliente/fornitore              Articolo             Quantità"
                                "        Valore"));
    // The default choice admits every kind used here: the fill test below gets "sc" and "ca" rows
    // together under it.
    EXPECT_TRUE(figlio<QRadioButton>(w, "OptionT")->isChecked());
    EXPECT_EQ(figlio<QRadioButton>(w, "Option5")->text(), "Scarico generico");
    EXPECT_EQ(lista(w)->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(Vista, DataEsattaPoiCinquecento) {
    conto("00007", "Rossi Mario");
    scrivi("mm", "00000001", movimento("ca", "20030310", "A1", 1, 10));       // before the date
    scrivi("mm", "00000002", movimento("sc", "20030312", "B2", 2, 20.5, "00007", "15"));
    movimenti(3, 600, "ca", "20030313");
    VISMOVM w;
    RisponditoreScriptato r;
    dalladata(data(w), "12/03/2003");
    QStringList l = righe(lista(w));
    // The row dated exactly as asked comes on top of the limit of 500 later ones: 1 + 500 = 501.
    // The movement of 10/03 stays out.
    ASSERT_EQ(l.size(), 501);
    EXPECT_EQ(l[0],
              "sc 12/03/2003    15 Rossi Mario                    B2                        2,00         20,50");
    EXPECT_EQ(l[500].left(13), "ca 13/03/2003");
    // "mm" was open for the fill only.
    EXPECT_FALSE(VmxInUso(nomearchivio("mm")));

    // The movement of that date is of another kind: 500 rows.
    figlio<QRadioButton>(w, "Option1")->click();
    // Changing the kind empties the list and doesn't refill it; a date must be entered again.
    EXPECT_EQ(lista(w)->count(), 0);
    dalladata(data(w), "12/03/2003");
    EXPECT_EQ(lista(w)->count(), 500);
    // No movement on that date: 500 rows, from the next date on.
    figlio<QRadioButton>(w, "OptionT")->click();
    dalladata(data(w), "11/03/2003");
    l = righe(lista(w));
    // Starting from a day without movements, the row of 12/03 is an ordinary later one and counts
    // within the 500.
    ASSERT_EQ(l.size(), 500);
    EXPECT_EQ(l[0].left(13), "sc 12/03/2003");
}

TEST_F(Vista, DataVuotaDaOggiEDataRifiutata) {
    scrivi("mm", "00000001", movimento("ca", "20030314", "A1", 1, 10));
    scrivi("mm", "00000002", movimento("rc", "20030315", "A1", 1, 10));
    VISMOVM w;
    RisponditoreScriptato r;
    // An empty text, a mask holding only the year and a wholly blank mask all mean today. The
    // result depends on the fixture's today being 15/03/2003: the row of the 14th is left out and
    // that of the 15th is shown.
    for (const QString& vuota : {QString(), QString("__/__/2003"), QString("__/__/____")}) {
        dalladata(data(w), vuota);
        const QStringList l = righe(lista(w));
        ASSERT_EQ(l.size(), 1) << vuota.toStdString();
        EXPECT_EQ(l[0].left(13), "rc 15/03/2003");
    }
    r.atteso(ui::esclamazione, "Errore", QString("La data deve essere dell'anno 2003"));
    dalladata(data(w), "15/03/2002");
    r.verifica();
    // A refused date also clears the row left by the previous fill, and the field goes back to the
    // blank mask with the working year.
    EXPECT_EQ(lista(w)->count(), 0);
    EXPECT_EQ(data(w)->testo(), "__/__/2003");
}

TEST_F(Vista, LetturaFallitaUnSoloRapporto) {
    movimenti(1, 10, "ca", "20030313");
    VISMOVM w;
    RisponditoreScriptato r;
    // The third read of the scan fails: the list ends there, told once.
    VmxArmaGuasto(nomearchivio("mm"), VmxChiamata::get, 3, 15);
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapportoattesa(15, "lettura dati", "movim. magazzino"));
    dalladata(data(w), "13/03/2003");
    r.verifica();
    // The two rows read before the failure stay in the list.
    EXPECT_EQ(lista(w)->count(), 2);
}

TEST_F(Vista, EscChiudeDalCampoEDallaLista) {
    for (const char* controllo : {"text1", "List1"}) {
        auto* w = new VISMOVM;
        // The window may delete itself on closing, and this pointer turns null when it does, so
        // the checks below never touch a dead object.
        QPointer<VISMOVM> guardia = w;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QWidget* c = figlio(*w, controllo);
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Escape);
        QApplication::processEvents();
        // Deletion on close is deferred in Qt, so after the events are served the window may be
        // gone or merely hidden; either counts as closed.
        EXPECT_TRUE(guardia.isNull() || !guardia->isVisible()) << controllo;
        // Frees a window that is still alive; if it is already gone the pointer is null and the
        // delete does nothing.
        delete guardia.data();
    }
}
