// The deadline print: its pages line by line, the range checks of its window.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "archives/date.h"
#include "platform/controls/campotesto.h"
#include "platform/isam/guasti.h"
#include "platform/print/superficie.h"
#include "scadenzeprova.h"
#include "support/comuni.h"
#include "vat_deadlines/stscad.h"

namespace {

// Each page header prints this rule twice, above the title and below the company name, and one
// more closes the rows of the page.
const QString riga = QString(92, QChar(0x00AF));
// The two headings differ only in the party word, padded so that the amount column starts at the
// same place in both.
const QString testaclienti =
    " N. e data fatt.   Cliente                              Importo  Scadenza   Data pag.   Tipo";
const QString testafornitori =
    " N. e data fatt.   Fornitore                            Importo  Scadenza   Data pag.   Tipo";
// The titles stop just before the page number, which testa() appends; customers and suppliers have
// different spacing, so each is spelled out.
const QString titoloclienti = "Data: 14/05/2003               SCADENZARIO CLIENTI                          Pag.  ";
const QString titolofornitori = "Data: 14/05/2003          SCADENZARIO FORNITORI                    Pag.  ";

// Fixture for the tests of the print window: documents are kept in memory instead of going to a
// printer, so that each page can be compared as a list of lines. It sets globals, fills the
// customer deadlines and opens one window, which a test may use for several prints in a row.
class Stampa : public ScadenzeProva {
public:
    void SetUp() override {
        ScadenzeProva::SetUp();
        fontstampa = "Courier New";
        dimensionefont = 10;
        // With seven lines a page the four customer deadlines of June 2003 break over two pages,
        // three on the first and one on the second.
        righepagina = 7;
        bufdatazr.ragionesociale = "Ditta Prova Srl";
        // The lambda holds a pointer to this fixture and copies each document, so it must be taken
        // out again before the fixture goes.
        stampa::installadestinazione([this](const stampa::Documento& d, stampa::Modo) { documenti.push_back(d); });
        // Four deadlines fall in June; "00005", "00006" and "00007" lie just after, just before
        // and far before it. Only "00002" is paid, and its party "00099" has no account, so its
        // name prints blank.
        scrivitutte<recscadenzacliente>(
            "sd", 1,
            {scadenza("00001", "00051", 1234.5, "20030601", "rd"),
             scadenza("00002", "00099", 200, "20030610", "rb", "20030520"),
             scadenza("00003", "00051", 300, "20030615", "rd"), scadenza("00004", "00051", 0.29, "20030620", "rd"),
             scadenza("00005", "00051", 999, "20030701", "rd"), scadenza("00006", "00051", 5, "20030530", "rd"),
             scadenza("00007", "00051", 1, "19850301", "rd")});
        w = std::make_unique<STSCAD>();
    }
    // The window goes first, then an empty destination replaces the lambda, and only then does the
    // base fixture undo what both relied on.
    void TearDown() override {
        w.reset();
        stampa::installadestinazione({});
        ScadenzeProva::TearDown();
    }
    // Fills the window and presses "OK"; each accepted window of dates adds one document to
    // documenti, a refused one adds none. The method shares its name with the namespace, but
    // stampa::Documento still resolves, because lookup before "::" ignores functions.
    void stampa(const QString& dalla, const QString& alla) {
        w->findChild<controlli::CampoTesto*>("text1")->impostatesto(dalla);
        w->findChild<controlli::CampoTesto*>("text2")->impostatesto(alla);
        w->findChild<QPushButton*>("Command1")->click();
    }
    // The five lines that open every page, so the first deadline of a page is at index 5.
    static QStringList testa(bool clienti, int pagina) {
        return {riga, (clienti ? titoloclienti : titolofornitori) + QString::number(pagina), "Ditta Prova Srl", riga,
                clienti ? testaclienti : testafornitori};
    }

    // One entry per print in the order printed; a test that prints in a loop clears it first to
    // look at index 0 each time.
    std::vector<stampa::Documento> documenti;
    std::unique_ptr<STSCAD> w;
};

}  // namespace

// The widest amounts of each pattern, in euro and in lire, negatives too: the
// printed line grows to hold the whole number, one blank after the name.
TEST(RigaStampaScadenza, UnNumeroPiuLargoAllargaLaRiga) {
    // In colonne the bar marks where the invoice date and the name go: the text before it is the
    // number column, the text after it the amount column with its leading blanks.
    struct Caso { qint16 euro; const char* numero; double importo; const char* colonne; };
    const Caso casi[] = {
        {1, "1", 99999999.99, "1      | 99.999.999,99"},
        {1, "1", 999999999.99, "1      | 999.999.999,99"},
        {1, "1", -99999999.99, "1      | -99.999.999,99"},
        {1, "1", -999999999.99, "1      | -999.999.999,99"},
        {1, "1", 1234567890.5, "1      | 1.234.567.890,50"},
        {0, "1", 9999999999, "1      | 9.999.999.999"},
        {0, "1", 99999999999, "1      | 99.999.999.999"},
        {0, "1", -9999999999, "1      | -9.999.999.999"},
        {0, "1", -99999999999, "1      | -99.999.999.999"},
        {0, "1234567", 5, "1234567 |             5"},
    };
    const QString nome = QString("Rossi Mario").leftJustified(30);
    // For "1      | 99.999.999,99" the expected line is "1      ", the date, the padded name, "
    // 99.999.999,99", then the due date. The 11 blanks stand for an empty payment date: a
    // separating blank and the ten characters of a date.
    for (const Caso& c : casi) {
        euro = c.euro;
        const QStringList parti = QString(c.colonne).split('|');
        EXPECT_EQ(rigastampascadenza(c.numero, "20030320", "Rossi Mario", c.importo, "20030601", "", "rd"),
                  parti[0] + "20/03/2003  " + nome + parti[1] + "  01/06/2003" + QString(11, ' ') + "   rd")
            << c.colonne;
    }
    // The currency is a global and this test has no fixture to restore it, so euro is put back for
    // the tests that follow.
    euro = 1;
}

// A 30-character name keeps a blank before its amount in both prints, in
// euro and in lire, however wide the amount; the total adds them up.
TEST_F(Stampa, UnNomeDiTrentaCaratteriStaccatoDalSuoImporto) {
    // All the rows of a case must fit on one page, since only page 0 is compared.
    righepagina = 60;
    const QString nome = "Grande Magazzino del Commercio";
    // The name has to fill its column exactly: a shorter one would bring blanks of its own and
    // hide a missing separator.
    ASSERT_EQ(nome.size(), 30);
    conto("00060", nome, "c");
    struct Importo {
        const char* numero;
        double importo;
        const char* scadenza;
        const char* stampato;
    };
    // Each case has a month to itself, so all rows can be written up front and the dates alone
    // select the rows of one currency. No deadline of SetUp falls in August or September.
    struct Caso {
        qint16 euro;
        const char *dalla, *alla;
        std::vector<Importo> importi;
        const char* totale;
    };
    const Caso casi[] = {
        {1, "01/08/2003", "31/08/2003",
         {{"21", 99999999.99, "20030801", "99.999.999,99"}, {"22", 999999999.99, "20030802", "999.999.999,99"}},
         "1.099.999.999,98"},
        {0, "01/09/2003", "30/09/2003",
         {{"23", 9999999999, "20030901", "9.999.999.999"},
          {"24", 10000000000, "20030902", "10.000.000.000"},
          {"25", 99999999999, "20030903", "99.999.999.999"}},
         "119.999.999.998"},
    };
    std::vector<recscadenzacliente> clienti;
    std::vector<recscadenzafornitore> fornitori;
    // Both archives get the same amounts for the same account, so one table of expected text
    // serves the customer and the supplier print.
    for (const Caso& c : casi)
        for (const Importo& i : c.importi) {
            clienti.push_back(scadenza(i.numero, "00060", i.importo, i.scadenza));
            fornitori.push_back(scadenza<recscadenzafornitore>(i.numero, "00060", i.importo, i.scadenza));
        }
    scrivitutte("sd", 100, clienti);
    scrivitutte("sf", 100, fornitori);
    for (const bool suifornitori : {false, true}) {
        w->findChild<QRadioButton*>(suifornitori ? "Option3" : "Option1")->click();
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::to_string(suifornitori) + " " + std::to_string(c.euro));
            // The currency changes while the window stays open: the format follows the global at
            // the moment of the print, not at the opening of the window.
            euro = c.euro;
            documenti.clear();
            stampa(c.dalla, c.alla);
            ASSERT_EQ(documenti.size(), 1u);
            ASSERT_EQ(documenti[0].pagine.size(), 1u);
            // testa() asks whether the print is for customers, hence the negation.
            QStringList attese = testa(!suifornitori, 1);
            for (const Importo& i : c.importi)
                attese << QString(i.numero).leftJustified(7) + "20/03/2003  " + nome + ' ' + i.stampato + "  " +
                              formattadata(chiaveadata(i.scadenza)) + QString(11, ' ') + "   rd";
            attese << riga << QString("Totale importo: ") + c.totale;
            EXPECT_EQ(documenti[0].pagine[0], attese);
        }
    }
}

// The first page closes with a rule and no total; the total comes on the last page and covers
// both: 1.234,50 + 200,00 + 300,00 + 0,29 = 1.734,79. A deadline whose party is not found keeps
// its line and still counts.
TEST_F(Stampa, DuePagineClienti) {
    stampa("01/06/2003", "30/06/2003");
    ASSERT_EQ(documenti.size(), 1u);
    const auto& pagine = documenti[0].pagine;
    ASSERT_EQ(pagine.size(), 2u);
    EXPECT_EQ(pagine[0], (testa(true, 1) + QStringList{
        "1      20/03/2003  Rossi Mario                         1.234,50  01/06/2003              rd",
        "2      20/03/2003                                        200,00  10/06/2003 20/05/2003   rb",
        "3      20/03/2003  Rossi Mario                           300,00  15/06/2003              rd", riga}));
    EXPECT_EQ(pagine[1], (testa(true, 2) + QStringList{
        "4      20/03/2003  Rossi Mario                             0,29  20/06/2003              rd", riga,
        "Totale importo: 1.734,79"}));
}

// "Option5" leaves only the paid deadline of June. "Option4" leaves it out, and as it is the only
// one due on 10/06/2003 nothing remains: a page is printed all the same, with a total of 0,00.
TEST_F(Stampa, FiltriPagateENonPagate) {
    w->findChild<QRadioButton*>("Option5")->click();
    stampa("01/06/2003", "30/06/2003");
    w->findChild<QRadioButton*>("Option4")->click();
    stampa("10/06/2003", "10/06/2003");
    ASSERT_EQ(documenti.size(), 2u);
    EXPECT_EQ(documenti[0].pagine[0], (testa(true, 1) + QStringList{
        "2      20/03/2003                                        200,00  10/06/2003 20/05/2003   rb", riga,
        "Totale importo: 200,00"}));
    EXPECT_EQ(documenti[1].pagine[0], (testa(true, 1) + QStringList{riga, "Totale importo: 0,00"}));
}

// In lire a zero prints as blanks, in the row as in the total, and so does the total of a print
// without rows; in euro the same empty total reads 0,00.
TEST_F(Stampa, FornitoriInLireConImportoZero) {
    euro = 0;
    scrivitutte<recscadenzafornitore>("sf", 1, {scadenza<recscadenzafornitore>("12", "00052", 0, "20030601")});
    w->findChild<QRadioButton*>("Option3")->click();
    stampa("01/06/2003", "30/06/2003");
    stampa("01/07/2003", "30/07/2003");
    ASSERT_EQ(documenti.size(), 2u);
    EXPECT_EQ(documenti[0].pagine[0], (testa(false, 1) + QStringList{
        "12     20/03/2003  Bianchi Srl                                   01/06/2003              rd", riga,
        "Totale importo: "}));
    EXPECT_EQ(documenti[1].pagine[0], (testa(false, 1) + QStringList{riga, "Totale importo: "}));
}

// A start date in 1985 is accepted, and the end date keeps out the deadlines of 2003.
TEST_F(Stampa, Dal1985) {
    stampa("01/01/1985", "31/12/1985");
    ASSERT_EQ(documenti.size(), 1u);
    EXPECT_EQ(documenti[0].pagine[0], (testa(true, 1) + QStringList{
        "7      20/03/2003  Rossi Mario                             1,00  01/03/1985              rd", riga,
        "Totale importo: 1,00"}));
}

TEST_F(Stampa, PagineCorte) {
    // With 5 lines a page every deadline gets a page of its own, except that
    // the one hit exactly on the start date shares the first page; no page
    // is started after the last read.
    righepagina = 5;
    // The only deadline in this window falls on its start date, so row and total stay on one page.
    stampa("01/07/2003", "31/07/2003");
    stampa("10/06/2003", "20/06/2003");
    ASSERT_EQ(documenti.size(), 2u);
    ASSERT_EQ(documenti[0].pagine.size(), 1u);
    EXPECT_EQ(documenti[0].pagine[0], (testa(true, 1) + QStringList{
        "5      20/03/2003  Rossi Mario                           999,00  01/07/2003              rd", riga,
        "Totale importo: 999,00"}));
    ASSERT_EQ(documenti[1].pagine.size(), 3u);
    // Five header lines, the deadlines of 10/06 and 15/06, and the closing rule.
    EXPECT_EQ(documenti[1].pagine[0].size(), 8);
    EXPECT_EQ(documenti[1].pagine[1], (testa(true, 2) + QStringList{
        "4      20/03/2003  Rossi Mario                             0,29  20/06/2003              rd", riga}));
    // The page begun after the deadline of 20/06 finds no further row in the window, so it carries
    // only the total: 200,00 + 300,00 + 0,29.
    EXPECT_EQ(documenti[1].pagine[2], (testa(true, 3) + QStringList{riga, "Totale importo: 500,29"}));
}

// Return in the end date prints without a click on "OK". Equal start and end dates are a valid
// window of one day.
TEST_F(Stampa, InvioPremeOK) {
    w->findChild<controlli::CampoTesto*>("text1")->impostatesto("01/06/2003");
    auto* alla = w->findChild<controlli::CampoTesto*>("text2");
    alla->impostatesto("01/06/2003");
    QTest::keyClick(alla, Qt::Key_Return);
    ASSERT_EQ(documenti.size(), 1u);
    EXPECT_EQ(documenti[0].pagine[0][5],
              "1      20/03/2003  Rossi Mario                         1.234,50  01/06/2003              rd");
}

TEST_F(Stampa, DateRifiutate) {
    struct Caso {
        const char* dalla;
        const char* alla;
        const char* messaggio;
        const char* fuoco;
    };
    // The first pair holds two real dates in the wrong order; the other two each hold a day that
    // does not exist, once at the end and once at the start. The focus must land on the field to
    // correct.
    const Caso casi[] = {
        {"10/06/2003", "09/06/2003", "La data finale è minore della data iniziale", "text2"},
        {"10/06/2003", "31/06/2003", "La data inserita non è valida", "text2"},
        {"31/02/2003", "30/06/2003", "La data inserita non è valida", "text1"},
    };
    for (const Caso& c : casi) {
        // The expected message is queued before the click, because it is shown and answered while
        // the click is being handled.
        risposte.atteso(ui::esclamazione, "Errore", QString::fromUtf8(c.messaggio));
        stampa(c.dalla, c.alla);
        risposte.verifica();
        // The window's own focusWidget() is asked, as it answers even when the window is not the
        // active one.
        EXPECT_EQ(w->focusWidget(), w->findChild<QWidget*>(c.fuoco)) << c.dalla << " " << c.alla;
    }
    EXPECT_TRUE(documenti.empty());
}

// Enter, by Return or by the keypad, leaves the start date as a click on
// "OK" does: its refusal comes at that field, and the end date, wrong as
// well, is not examined.
TEST_F(Stampa, InvioLasciaPrimaIlCampo) {
    // QApplication::focusWidget() below reports a field only in an active window.
    attiva(*w);
    auto* dalla = w->findChild<controlli::CampoTesto*>("text1");
    w->findChild<controlli::CampoTesto*>("text2")->impostatesto("31/06/2003");
    for (const Qt::Key tasto : {Qt::Key_Return, Qt::Key_Enter}) {
        dalla->setFocus();
        dalla->impostatesto("31/02/2003");
        risposte.atteso(ui::esclamazione, "Errore", "La data inserita non è valida");
        // The keypad's Enter arrives with its own modifier, as from a real keyboard.
        QTest::keyClick(dalla, tasto, tasto == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        risposte.verifica();
        EXPECT_EQ(QApplication::focusWidget(), dalla);
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_TRUE(documenti.empty());
}

// A party on many lines is read once in the print: a failure armed on the
// third read of "pc" is left for the read after the print (the first two are
// "00051" and "00099", which does not exist).
TEST_F(Stampa, UnaParteSuPiuRigheLettaUnaVolta) {
    VmxArmaGuasto(nomearchivio("pc"), VmxChiamata::get, 3, 13);
    stampa("01/06/2003", "30/06/2003");
    ASSERT_EQ(documenti.size(), 1u);
    EXPECT_EQ(documenti[0].pagine[0][5],
              "1      20/03/2003  Rossi Mario                         1.234,50  01/06/2003              rd");
    EXPECT_EQ(documenti[0].pagine[0][7],
              "3      20/03/2003  Rossi Mario                           300,00  15/06/2003              rd");
    EXPECT_EQ(documenti[0].pagine[1][5],
              "4      20/03/2003  Rossi Mario                             0,29  20/06/2003              rd");
    QString t, p;
    recconto c;
    // This is the third read, so it meets the armed failure. Had the print read the account again
    // for each row, the failure would have been spent there and this call would return 0.
    EXPECT_EQ(VmxGet(hpc, 0, 1, "00051", t, p, c), 13);
    VmxDisarmaGuasti();
}

// The walk ends at the first deadline due past the end date: a failure armed
// on the fourth read of "sd" (seek, 10/06, 15/06 being the three it needs) is
// left for the read after the print.
TEST_F(Stampa, LaLetturaSiFermaAllaDataFinale) {
    // The failure is tied to the archive's name and counts reads through any handle, so the handle
    // opened below can meet it.
    VmxArmaGuasto(nomearchivio("sd"), VmxChiamata::get, 4, 13);
    stampa("01/06/2003", "10/06/2003");
    ASSERT_EQ(documenti.size(), 1u);
    EXPECT_EQ(documenti[0].pagine[0], (testa(true, 1) + QStringList{
        "1      20/03/2003  Rossi Mario                         1.234,50  01/06/2003              rd",
        "2      20/03/2003                                        200,00  10/06/2003 20/05/2003   rb", riga,
        "Totale importo: 1.434,50"}));
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("sd"), 0, 3, h, VmxPassword), 0);
    QString t, p;
    recscadenzacliente s;
    // One read beyond 15/06 in the print would have used up the failure, and this call would not
    // return 13.
    EXPECT_EQ(VmxGet(h, 0, 1, "00000001", t, p, s), 13);
    VmxClose(h);
    VmxDisarmaGuasti();
}
