// Customer card: its lines, its totals per option and the loading rules.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest/QTest>

#include "accounts/anagrafica.h"
#include "accounts/rcliente.h"
#include "accounts/schedacliente.h"
#include "accounts/viscli.h"
#include "pianoprova.h"
#include "platform/controls/camporicco.h"
#include "platform/controls/campotesto.h"
#include "support/risponditore.h"

namespace {

// A run of n blanks, so that the expected fixed-width lines can be checked column by column: b(11)
// is the separating blank plus the ten of a payment date not yet there.
QString b(int n) { return QString(n, ' '); }

// Puts the customer last and defaults it to "00054", the customer the fixture fills, so that only
// the deadlines of other parties have to name one. Dates are written yyyymmdd; an empty `pagata`
// leaves the deadline open.
recscadenzacliente scadenza(const char* numero, const char* fattura, double importo, const char* data,
                            const char* pagata, const char* tipo, const QString& cliente = "00054") {
    return scadenzaprova<recscadenzacliente>(numero, fattura, cliente, importo, data, pagata, tipo);
}

// The viewer of the issued documents as the card calls it.
class VisoreProva : public QWidget {
    Q_OBJECT
public:
    // The calls in the order received, so that one comparison checks their number, their order and
    // the document asked for.
    QStringList chiamate;
public slots:
    void azzeravisdoc1() { chiamate << "azzera"; }
    // Notes the global as it stands during the call: the right key in the list shows that the card
    // had set it before calling.
    void visualvisdoc1() { chiamate << "visual " + documentodamostrare; }
};

// Customer "00054" with each field of the card filled, three deadlines and three documents, among
// records of other parties that must stay out of the card. The expected lines, totals and row
// counts of the tests below all derive from these records, so a change here moves them too.
class SchedaProva : public ContiProva {
public:
    void SetUp() override {
        ContiProva::SetUp();
        recconto r = *leggi("00054");
        r.descrizione2 = "di Mario Rossi";
        r.indirizzo = "Via Roma 1";
        r.citta = "Torino";
        r.provincia = "TO";
        r.cap = "10100";
        r.partitaiva = "01234567890";
        r.codicefiscale = "RSSMRA70A01L219X";
        r.telefono = "011 1";
        r.fax = "011 2";
        r.pagamento = "Rimessa diretta a vista";
        // The price list and the discounts show differently: 3 stays "3", a discount of 5 becomes
        // "+5", -3 keeps its sign, and the third one, not set here, is expected as "0".
        r.listino = 3;
        r.sconto1 = 5;
        r.sconto2 = -3;
        EXPECT_EQ(VmxPut(hpc, "00054", r, 2), 0);
        // A name that exists in the chart but is no customer: looking it up must fail just as an
        // unknown name does.
        voce("00060", "Fornitore uno", "f");

        // Keys and due dates run in different orders: by due date the second record (31 January)
        // comes before the first (28 February), and the card is expected to list them so. The
        // totals are 1234.5 + 0.1 + 0.2 = 1234.8 for all, 1234.7 for the open ones and 0.1 for the
        // paid one.
        scrivi("sd", "00000001", scadenza("00012", "20030115", 1234.5, "20030228", "", "rb"));
        scrivi("sd", "00000002", scadenza("00012", "20030115", 0.1, "20030131", "20030205", "rd"));
        // Without an invoice number and date: the line shows "0" and "//" in their place.
        scrivi("sd", "00000003", scadenza("", "", 0.2, "20030331", "", "rd"));
        // Other parties on both sides of the customer in the index.
        scrivi("sd", "00000004", scadenza("00001", "20030101", 50, "20030101", "", "rd", "00053"));
        // Also the only deadline of "00055", the customer loaded as "ROSSI" in the test in lire.
        scrivi("sd", "00000005", scadenza("00002", "20030101", 70, "20030101", "", "rd", "00055"));

        recdocumento d;
        d.intestatario = "00054";
        d.numero[1] = "00007";
        d.data[1] = "20030110";
        d.numero[6] = "00012";
        d.data[6] = "20030115";
        scrivi("xx", "00000003", d);
        // Kept off the card by stage 9 alone, since its stage 6 is one of those the card shows.
        recdocumento nc;
        nc.intestatario = "00054";
        nc.numero[6] = "00013";
        nc.data[6] = "20030116";
        nc.numero[9] = "00001";
        nc.data[9] = "20030120";
        scrivi("xx", "00000004", nc);
        recdocumento vuoto;  // none of the stages the card shows
        vuoto.intestatario = "00054";
        vuoto.numero[5] = "00009";
        scrivi("xx", "00000005", vuoto);
        // Another customer's document: absent from the card of "00054", it makes up the three rows
        // of the card of "00055".
        recdocumento altro;
        altro.intestatario = "00055";
        altro.numero[4] = "00001";
        scrivi("xx", "00000006", altro);
    }
};

// Stages 1 and 6 filled, the first and fourth of five columns. Numbers are six wide, with a gap of
// 7 and then gaps of 6, so the fourth starts at 6+7+6+6+6+6 = 37, which is 6 + 31.
const QString numeri = "     7" + b(31) + "    12" + b(12);
// Dates are ten wide with gaps of 2, so the fourth starts at 3 * 12 = 36, which is 10 + 26; the
// empty fifth column leaves 12 blanks at the end.
const QString date = "10/01/2003" + b(26) + "15/01/2003" + b(12);
const QString separatore(71, '-');

}  // namespace

TEST(Scheda, RigheScadenza) {
    const struct {
        recscadenzacliente s;
        // Picks the format of the amount: two decimals in euro, none in lire, where a zero is left
        // blank.
        bool ineuro;
        QString riga;
    } casi[] = {
        {scadenza("00012", "20030115", 1234.5, "20030228", "", "rb"), true,
         "12     15/01/2003       1.234,50 28/02/2003" + b(11) + "  rb"},
        {scadenza("00012", "20030115", 1234.5, "20030228", "20030310", "rd"), true,
         "12     15/01/2003       1.234,50 28/02/2003 10/03/2003  rd"},
        // Empty dates show as "//".
        {scadenza("", "", 1500000, "", "", "rd"), false, "0      //      1.500.000 //" + b(11) + "  rd"},
        {scadenza("123456", "20030115", 0, "20030228", "", "rd"), false,
         "123456 15/01/2003" + b(15) + " 28/02/2003" + b(11) + "  rd"},
        {scadenza("00001", "20030115", 0, "20030228", "", "rb"), true,
         "1      15/01/2003           0,00 28/02/2003" + b(11) + "  rb"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(rigascadenzascheda(c.s, c.ineuro), c.riga);
        // The 58 columns hold only with full dates. "//" is not padded to ten, so the line without
        // dates is 8 shorter for each of the two: 42.
        if (!c.s.datafattura.isEmpty()) {
            EXPECT_EQ(c.riga.size(), 58);
        }
    }
    EXPECT_EQ(importoscheda(0, false), "");
    EXPECT_EQ(importoscheda(0, true), "0,00");
}

// The widest amounts in euro and in lire, negatives too, and numbers wider
// than their columns: the line grows to hold them whole.
TEST(Scheda, NumeriPiuLarghiAllarganoLaRiga) {
    // The amount column is 14 wide: 999.999.999,99 fills it exactly and the line stays at 58,
    // while a minus sign makes 15 characters and pushes the rest one column to the right. Nothing
    // may be cut.
    const struct {
        recscadenzacliente s;
        bool ineuro;
        QString riga;
    } casi[] = {
        {scadenza("1", "20030115", 999999999.99, "20030228", "", "rb"), true,
         "1      15/01/2003 999.999.999,99 28/02/2003" + b(11) + "  rb"},
        {scadenza("1", "20030115", -999999999.99, "20030228", "", "rb"), true,
         "1      15/01/2003 -999.999.999,99 28/02/2003" + b(11) + "  rb"},
        {scadenza("1", "20030115", -99999999999, "20030228", "", "rb"), false,
         "1      15/01/2003 -99.999.999.999 28/02/2003" + b(11) + "  rb"},
        {scadenza("1234567", "20030115", 5, "20030228", "", "rb"), false,
         "1234567 15/01/2003              5 28/02/2003" + b(11) + "  rb"},
    };
    for (const auto& c : casi) EXPECT_EQ(rigascadenzascheda(c.s, c.ineuro), c.riga);

    recdocumento d;
    d.numero[1] = "1234567";
    d.numero[12] = "99999";
    // The seven-digit number takes one column more than its six and shifts all that follows: the
    // line is 56 long instead of 55.
    EXPECT_EQ(righedocumentoscheda(d)[0], "1234567" + b(7) + b(6) + b(6) + b(6) + b(6) + b(6) + b(6) + " 99999");
}

TEST(Scheda, RigheDocumento) {
    recdocumento d;
    d.numero[1] = "00007";
    d.data[1] = "20030110";
    d.numero[6] = "00012";
    d.data[6] = "20030115";
    EXPECT_EQ(righedocumentoscheda(d), QStringList({numeri, date, separatore}));
    EXPECT_EQ(numeri.size(), 55);
    EXPECT_EQ(date.size(), 58);

    recdocumento t;
    // The five stages the card shows, in the order of their columns.
    const int stadi[] = {1, 2, 4, 6, 12};
    for (int k : stadi) {
        // Five digits with leading zeros, as stored: stage 1 gives "01001", expected on the line
        // as "  1001", and stage 12 gives "12001".
        t.numero[k] = QString("%1").arg(k * 1000 + 1, 5, 10, QChar('0'));
        // Both places take the same two digits, so stage 4 gives "20030404", shown as 04/04/2003.
        // Each column thus tells which stage it came from.
        t.data[k] = QString("2003%1%1").arg(k, 2, 10, QChar('0'));
    }
    t.numero[3] = t.numero[5] = "00099";  // never shown
    const QStringList r = righedocumentoscheda(t);
    EXPECT_EQ(r[0], "  1001" + b(7) + "  2001" + b(6) + "  4001" + b(6) + "  6001" + b(6) + " 12001");
    EXPECT_EQ(r[1], "01/01/2003  02/02/2003  04/04/2003  06/06/2003  12/12/2003");
    EXPECT_EQ(righedocumentoscheda(recdocumento{})[0], b(55));

}

TEST_F(SchedaProva, DaNominativoConTutteLeSchede) {
    RisponditoreScriptato r;
    // Must be set before the window is built: the constructor loads the customer named here and
    // empties the variable, so that the next card does not open on it again.
    nominativo = "Rossi";
    VISCLI w;
    EXPECT_EQ(nominativo, "");
    EXPECT_EQ(w.windowTitle(), "Scheda cliente");
    EXPECT_EQ(w.text1->text(), "Rossi");
    const std::pair<QLabel*, const char*> valori[] = {
        {w.Label1, "Rossi"},        {w.Label2, "di Mario Rossi"},  {w.Label5, "Via Roma 1"},
        {w.Label8, "Torino"},       {w.Label9, "TO"},              {w.Label7, "10100"},
        {w.Label13, "01234567890"}, {w.Label17, "RSSMRA70A01L219X"}, {w.Label25, "011 1"},
        {w.Label27, "011 2"},       {w.Label29, "Rimessa diretta a vista"}, {w.Label21, "3"},
        {w.label33, "+5"},          {w.Label34, "-3"},             {w.Label35, "0"},
    };
    for (const auto& [l, t] : valori) EXPECT_EQ(l->text(), t) << l->objectName().toStdString();

    EXPECT_TRUE(w.Option1->isChecked());
    const QString pagata = "12     15/01/2003           0,10 31/01/2003 05/02/2003  rd";
    const QString apertaa = "12     15/01/2003       1.234,50 28/02/2003" + b(11) + "  rb";
    const QString apertab = "0      //           0,20 31/03/2003" + b(11) + "  rd";
    // Reads the rows afresh at each call, as each option fills the list again.
    auto lista = [&w] {
        QStringList l;
        for (int i = 0; i < w.List2->count(); ++i) l << w.List2->item(i)->text();
        return l;
    };
    EXPECT_EQ(lista(), QStringList({pagata, apertaa, apertab}));
    EXPECT_EQ(w.Label83->text(), "1.234,80");
    w.Option2->click();
    EXPECT_EQ(lista(), QStringList({apertaa, apertab}));
    EXPECT_EQ(w.Label83->text(), "1.234,70");
    w.Option3->click();
    EXPECT_EQ(lista(), QStringList({pagata}));
    EXPECT_EQ(w.Label83->text(), "0,10");

    // The credit note's record is left out; a record with none of the shown
    // stages is listed with blank lines. The keys are out of sight.
    QStringList documenti, chiavi;
    for (int i = 0; i < w.List1->count(); ++i) {
        documenti << w.List1->item(i)->text();
        // Both lines of a document carry its key, so either can open it; the separator carries an
        // empty one.
        chiavi << w.List1->item(i)->data(Qt::UserRole).toString();
    }
    EXPECT_EQ(documenti, QStringList({numeri, date, separatore, b(55), b(58), separatore}));
    EXPECT_EQ(chiavi, QStringList({"00000003", "00000003", "", "00000005", "00000005", ""}));
    EXPECT_EQ(r.beeps, 0);
}

TEST_F(SchedaProva, LireEVuota) {
    euro = 0;
    RisponditoreScriptato r;
    VISCLI w;
    EXPECT_EQ(w.text1->text(), "");
    EXPECT_EQ(w.List2->count(), 0);
    // Not the "Rossi" of the other tests: the two names differ only in case and belong to two
    // customers. The deadline of 70 shows that "00055" was loaded.
    w.text1->setText("ROSSI");
    QTest::keyClick(w.text1, Qt::Key_Return);
    EXPECT_EQ(w.List2->item(0)->text(), "2      01/01/2003             70 01/01/2003" + b(11) + "  rd");
    EXPECT_EQ(w.Label83->text(), "70");
    EXPECT_EQ(w.List1->count(), 3);
    EXPECT_EQ(r.beeps, 0);

    // A customer without deadlines: a lire zero is blank.
    recconto vuoto;
    vuoto.descrizione = "Verdi";
    vuoto.tipo = "c";
    ASSERT_EQ(VmxPut(hpc, "00061", vuoto, 1), 0);
    w.text1->setText("Verdi");
    QTest::keyClick(w.text1, Qt::Key_Return);
    EXPECT_EQ(w.List2->count(), 0);
    EXPECT_EQ(w.Label83->text(), "");
    EXPECT_EQ(w.List1->count(), 0);
    EXPECT_EQ(w.Label1->text(), "Verdi");
}

TEST_F(SchedaProva, NonClienteSvuotaSoloLeScadenze) {
    RisponditoreScriptato r;
    nominativo = "Rossi";
    VISCLI w;
    // A supplier, then a name in no entry. Each gives one beep and empties the deadlines with
    // their total, while the labels and the six document rows of "Rossi" stay.
    for (const char* nome : {"Fornitore uno", "Nessuno"}) {
        w.text1->setText(nome);
        QTest::keyClick(w.text1, Qt::Key_Return);
        EXPECT_EQ(w.List2->count(), 0);
        EXPECT_EQ(w.Label83->text(), "");
        EXPECT_EQ(w.Label1->text(), "Rossi");
        EXPECT_EQ(w.List1->count(), 6);
        EXPECT_EQ(w.text1->text(), nome);
    }
    EXPECT_EQ(r.beeps, 2);
    // An option clicked without a customer: a beep, the total kept.
    w.text1->setText("Rossi");
    QTest::keyClick(w.text1, Qt::Key_Return);
    // No Return after this name, so the total still belongs to "Rossi" when the option is clicked.
    // The click looks up the name in the field, not the customer loaded last.
    w.text1->setText("Fornitore uno");
    w.Option3->click();
    EXPECT_EQ(r.beeps, 3);
    EXPECT_EQ(w.List2->count(), 0);
    EXPECT_EQ(w.Label83->text(), "1.234,80");
}

TEST_F(SchedaProva, F5ScegliECarica) {
    RisponditoreScriptato r;
    VISCLI w;
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w.text1, &entra);
    EXPECT_EQ(testopannello(2), "F5 ricerca facilitata");
    w.text1->setText("Ro");
    // Prepared before F5 is pressed, because the pick list is modal and the key press does not
    // return until the list is closed.
    almodale([](QWidget* p) {
        auto* l = p->findChild<QListWidget*>("List1");
        ASSERT_EQ(p->objectName(), "ricerca2");
        // Customers only, from the typed text on: "ROSSI" sorts before "Ro".
        ASSERT_EQ(l->count(), 1);
        l->setCurrentRow(0);
        QTest::keyClick(l, Qt::Key_Return);
    });
    QTest::keyClick(w.text1, Qt::Key_F5);
    EXPECT_EQ(w.text1->text(), "Rossi");
    EXPECT_EQ(w.Label1->text(), "Rossi");
    EXPECT_EQ(w.List2->count(), 3);

    // Escape in the pick list: nothing loaded, the card keeps what it showed.
    almodale([](QWidget* p) { QTest::keyClick(p->findChild<QListWidget*>("List1"), Qt::Key_Escape); });
    QTest::keyClick(w.text1, Qt::Key_F5);
    // The typed name is lost on Escape, though the card still shows the customer.
    EXPECT_EQ(w.text1->text(), "");
    EXPECT_EQ(w.Label1->text(), "Rossi");
    EXPECT_EQ(w.List2->count(), 3);
    EXPECT_EQ(r.beeps, 0);
}

TEST_F(SchedaProva, DoppioClicSulDocumento) {
    RisponditoreScriptato r;
    nominativo = "Rossi";
    auto* w = new VISCLI;
    // No line shows a record key: no eight digits in a row.
    ASSERT_EQ(w->List1->count(), 6);
    for (int i = 0; i < w->List1->count(); ++i)
        EXPECT_FALSE(w->List1->item(i)->text().contains(QRegularExpression("\\d{8}")))
            << w->List1->item(i)->text().toStdString();
    // Without the viewer nothing happens.
    w->List1->setCurrentRow(0);
    // The signal is emitted directly, so no mouse position on the row is needed.
    w->List1->itemDoubleClicked(w->List1->currentItem());
    EXPECT_EQ(documentodamostrare, "");

    VisoreProva* visore = nullptr;
    // The factory also hands the viewer to the test, which can then read the calls it received.
    registrafinestra("VISDOC1", [&visore] { return visore = new VisoreProva; });
    // The dates line of the first document, its separator, and the numbers line of the second one.
    // The separator has no key and must call nothing: three double clicks, two pairs of calls.
    for (int riga : {1, 2, 3}) {
        w->List1->setCurrentRow(riga);
        w->List1->itemDoubleClicked(w->List1->currentItem());
    }
    ASSERT_NE(visore, nullptr);
    EXPECT_EQ(visore->chiamate, QStringList({"azzera", "visual 00000003", "azzera", "visual 00000005"}));
    delete w;
    delete finestracaricata("VISDOC1");
    // The key is global: left as it is, it would break the check for an empty one when this test
    // runs again in the same process.
    documentodamostrare.clear();
}

TEST_F(SchedaProva, NoteDellaRegistrazione) {
    RisponditoreScriptato r;
    reccondizionepagamento p;
    p.descrizione = "Rimessa diretta a vista";
    // No payment is chosen below, yet the card of the new customer ends up showing this one: the
    // registration takes it from this archive.
    scrivi("cpag", "1", p);
    RCLIENTE reg;
    reg.SSTab1->text1->setText("Bianchi spa");
    reg.SSTab1->RichTextBox1->setPlainText("Consegna al mattino");
    reg.SSTab1->RichTextBox1->selectAll();
    // Starts from the format of the selection and changes only the weight, so font and size stay
    // as they were.
    ui::Carattere grassetto = reg.SSTab1->RichTextBox1->caratteresel({});
    grassetto.grassetto = true;
    reg.SSTab1->RichTextBox1->impostacaratteresel(grassetto);
    // Taken before the click, so the comparison below is with the notes as typed, whatever the
    // window does with its fields once it has saved.
    const QString rtf = reg.SSTab1->RichTextBox1->testortf();
    QTest::mouseClick(reg.Command1, Qt::LeftButton);

    nominativo = "Bianchi spa";
    VISCLI w;
    EXPECT_EQ(w.RichTextBox1->testo(), "Consegna al mattino");
    // Plain text alone would match even with the bold lost; the RTF shows that the format went
    // through the archive unchanged.
    EXPECT_EQ(w.RichTextBox1->testortf(), rtf);
    EXPECT_TRUE(w.RichTextBox1->isReadOnly());
    EXPECT_EQ(w.Label29->text(), "Rimessa diretta a vista");
}

#include "test_viscli.moc"
