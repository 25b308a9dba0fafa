// The document display: lines, totals and shipping values as shown, and the
// two windows that show it (the viewer and the view by kind and number).
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include "document_maint/registra.h"
#include "document_maint/visdoc.h"
#include "document_maint/visdoc1.h"
#include "document_maint/visualizzazione.h"
#include "documents/documentiprova.h"
#include "platform/controls/camponumerico.h"
#include "shell/mdiform1.h"
#include "support/comandi.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"

namespace {

// Every value goes to slot 1 of the record's arrays, the line the tests below read back; the other
// slots keep their defaults. A test wanting more lines, or numbers and dates, adds them to the
// record returned.
recdocumento conriga(const QString& codice, const QString& descrizione, double quantita, double prezzo,
                     qint16 s1, qint16 s2, qint16 s3, double importo) {
    recdocumento d;
    d.codice[1] = codice;
    d.descrizione[1] = descrizione;
    d.quantita[1] = quantita;
    d.prezzo[1] = prezzo;
    d.sconto1[1] = s1;
    d.sconto2[1] = s2;
    d.sconto3[1] = s3;
    d.importo[1] = importo;
    return d;
}

}  // namespace

// Pins the exact columns of one printed line, since the list shows plain text and its columns meet
// the heading's only by their widths: code 14, description 31, quantity 9, price 12, one space,
// three discounts of 3 each, amount 14, which makes 90.
TEST(Visualizzazione, RigheColonnaPerColonna) {
    // The first two fields alone, 14 + 31 = 45 characters; each case then spells out the other 45.
    // The cases also pin how the figures differ: a quantity of 0.5 loses its leading zero (",50")
    // while a price of 0.5 keeps it ("0,500"), a price shows two decimals even when 0 or 1 are
    // asked for, and zeros are left blank, as the "*" line shows.
    const QString testa = QString("A1").leftJustified(14) + QString("Riga A1").leftJustified(31);
    const struct {
        recdocumento d;
        qint16 decimali;
        QString riga;
    } casi[] = {
        {conriga("A1", "Riga A1", 0.5, 12.5, 10, -5, 0, 6.25), 4,
         testa + "      ,50" + "     12,5000" + " " + "+10 -5   " + "          6,25"},
        {conriga("A1", "Riga A1", 1234, 12.5, 0, 0, 0, 15425), 0,
         testa + "  1234,00" + "       12,50" + " " + "         " + "      15425,00"},
        {conriga("A1", "Riga A1", 2, 3.1, 100, 0, -20, 6.2), 1,
         testa + "     2,00" + "        3,10" + " " + "+10   -20" + "          6,20"},
        {conriga("A1", "Riga A1", 2, 0.5, 0, 0, 0, 1), 3,
         testa + "     2,00" + "       0,500" + " " + "         " + "          1,00"},
        {conriga("A1", "Riga A1", 1, 0.12345, 0, 0, 0, 0), 5,
         testa + "     1,00" + "     0,12345" + " " + "         " + "              "},
        {conriga("*", "Trasporto a vostro carico", 0, 0, 0, 0, 0, 0), 2,
         QString("*").leftJustified(14) + QString("Trasporto a vostro carico").leftJustified(31) + QString(45, ' ')},
    };
    for (const auto& c : casi) {
        const QString r = rigadocumento(c.d, 1, c.decimali);
        // The width is checked apart from the text, so a failure tells a shifted column from a
        // wrong figure.
        EXPECT_EQ(r.size(), 90);
        EXPECT_EQ(r, c.riga);
    }
    // The heading must stay as wide as the lines under it: changing a field's width means changing
    // both.
    EXPECT_EQ(intestazionerighe().size(), 90);
}

// What makes a line is its code: slot 3 has a code and nothing else and is listed, slot 4 has a
// description without a code and is not. The empty slot 2 is skipped and does not end the scan, so
// the result has two lines.
TEST(Visualizzazione, SoloLeRigheConCodice) {
    recdocumento d = conriga("A1", "Uno", 1, 1, 0, 0, 0, 1);
    d.codice[3] = "**";
    d.descrizione[4] = "senza codice";
    const QStringList r = righedocumento(d, 2);
    ASSERT_EQ(r.size(), 2);
    EXPECT_TRUE(r[1].startsWith("**  "));
    EXPECT_TRUE(righedocumento(recdocumento{}, 2).isEmpty());
}

// The cash discount is a percentage of the goods, rounded to whole units unless the document is in
// euro: 2% of 125 is 2.5 and gives 3,00, 3% of 12345 is 370.35 and gives 370,00, while in euro 7%
// of 10.05 is 0.7035 and gives 0,70.
TEST(Visualizzazione, Totali) {
    const struct {
        double merce;
        qint16 sconto;
        bool ineuro;
        QString merceattesa, scontoatteso;
    } casi[] = {
        {125, 2, false, "125,00", "3,00"},
        {12345, 3, false, "12.345,00", "370,00"},
        {10.05, 7, true, "10,05", "0,70"},
        {1234567.5, 0, true, "1.234.567,50", "0,00"},
    };
    for (const auto& c : casi) {
        recdocumento d;
        d.totalemerce = c.merce;
        d.scontocassa = c.sconto;
        const TotaliDocumento t = totalidocumento(d, c.ineuro);
        EXPECT_EQ(t.merce, c.merceattesa);
        EXPECT_EQ(t.scontocassa, c.scontoatteso);
        // The total is built from the VAT slots, which are still empty here, so goods alone leave
        // it at zero.
        EXPECT_EQ(t.totale, "0,00");
    }
    // A zero-VAT slot counts in the total alone.
    recdocumento d;
    // Slot 0 carries 50 that reach neither the taxable sum nor the tax. Taxable is 100 + 10 = 110,
    // tax 20 + 1 = 21, and the total 50 + 110 + 21 = 181. Slot 24 is filled to show that the sums
    // reach that far.
    d.ivaimponibile[0] = 50;
    d.ivaimponibile[1] = 100;
    d.ivaimposta[1] = 20;
    d.ivaimponibile[24] = 10;
    d.ivaimposta[24] = 1;
    const TotaliDocumento t = totalidocumento(d, true);
    EXPECT_EQ(t.imponibile, "110,00");
    EXPECT_EQ(t.imposta, "21,00");
    EXPECT_EQ(t.totale, "181,00");
}

// The eight strings come in a fixed order: carriage, who ships, carrier, packages, net weight,
// gross weight, date, time. Zeros and an unfilled time mask become empty strings, and a stored
// date such as 20030315 is turned into 15/03/2003.
TEST(Visualizzazione, DatiSpedizione) {
    recdocumento d;
    d.porto = 1;
    d.amezzo = 1;
    d.vettorenome = "Celere srl";
    d.colli = 0;
    d.datatrasporto = "";
    d.oratrasporto = "__.__";
    // The carrier's name is in the record, yet stays hidden because the sender ships; it appears
    // only once amezzo is 2.
    EXPECT_EQ(spedizionedocumento(d), (std::array<QString, 8>{"Franco", "Mittente", "", "", "", "", "", ""}));
    d.amezzo = 3;
    EXPECT_EQ(spedizionedocumento(d)[2], "");
    d.porto = 2;
    d.amezzo = 2;
    d.colli = 12;
    d.pesonetto = 1234.5;
    d.pesolordo = 0.25;
    d.datatrasporto = "20030315";
    d.oratrasporto = "10.30";
    EXPECT_EQ(spedizionedocumento(d),
              (std::array<QString, 8>{"Assegnato", "Vettore", "Celere srl", "12", "1234,5", "0,25", "15/03/2003",
                                      "10.30"}));
    // Codes outside the known ones give an empty text, not an error.
    d.porto = 7;
    d.amezzo = 0;
    EXPECT_EQ(spedizionedocumento(d)[0], "");
    EXPECT_EQ(spedizionedocumento(d)[1], "");
}

namespace {

// Three records serve both windows. One record can be several documents at once, the index in
// numero and data telling the kind: the first is confirmation 7 and delivery note 3, the second
// return note 4 of a supplier, the third number 9 of kind 6, whose party has no account.
class Finestre : public DocumentiProva {
protected:
    void SetUp() override {
        DocumentiProva::SetUp();
        bufparamr.decimaliprezzo = 2;
        recdocumento d = conriga("A1", "Articolo A1", 2, 10, 0, 0, 0, 20);
        d.codice[2] = "B2";
        d.descrizione[2] = "Articolo B2";
        d.numero[2] = "00007";
        d.data[2] = "20030110";
        d.numero[4] = "00003";
        d.data[4] = "20030120";
        d.intestatario = "00001";
        d.totalemerce = 20;
        d.porto = 1;
        d.amezzo = 2;
        d.vettorenome = "Celere srl";
        scrivi("xx", "00000001", d);
        recdocumento r = conriga("C3", "Articolo C3", 1, 5, 0, 0, 0, 5);
        r.numero[7] = "00004";
        r.data[7] = "20030201";
        r.intestatario = "00003";
        scrivi("xx", "00000002", r);
        recdocumento s = conriga("A1", "Articolo A1", 1, 5, 0, 0, 0, 5);
        s.numero[6] = "00009";
        s.data[6] = "20030301";
        s.intestatario = "00077";  // no account has it
        scrivi("xx", "00000003", s);
        registradocument_maint();
    }
    void TearDown() override {
        // The loop runs over a copy of the names and looks each window up again, so a window that
        // leaves the registry when destroyed does not upset it; a name no longer there gives a
        // null pointer, which delete accepts.
        for (const QString& n : finestrecaricate().keys()) delete finestrecaricate().value(n);
        azzeraregistro();
        // This global outlives the windows: left set, the next test would start with this one's
        // key.
        documentodamostrare.clear();
        DocumentiProva::TearDown();
    }
    // Key and focus events need an active window. ASSERT_TRUE requires a void function, and its
    // failure leaves this helper, not the test that called it.
    static void attiva(QWidget* w) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
};

}  // namespace

TEST_F(Finestre, IlVisoreDaiCallerSiRiempieAlPostoESiChiudeSenzaDocumento) {
    RisponditoreScriptato r;
    MDIForm1 f;
    f.show();
    mostradocumento("00000001");
    auto* v = qobject_cast<VISDOC1*>(finestracaricata("VISDOC1"));
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->windowTitle(), "Documento");
    EXPECT_EQ(v->pannello->List1->count(), 2);
    EXPECT_EQ(v->pannello->Label12->text(), "20,00");
    EXPECT_EQ(v->pannello->spedizione[2]->text(), "Celere srl");
    EXPECT_FALSE(v->pannello->spedizionevisibile());
    // Refilled in place, the frame kept as it was.
    v->pannello->commutaspedizione();
    mostradocumento("00000002");
    // The same window is used again, and its list holds the second record's single line: the
    // earlier two were emptied first.
    EXPECT_EQ(finestracaricata("VISDOC1"), v);
    ASSERT_EQ(v->pannello->List1->count(), 1);
    EXPECT_TRUE(v->pannello->List1->item(0)->text().startsWith("C3 "));
    EXPECT_EQ(v->pannello->spedizione[2]->text(), "");
    EXPECT_TRUE(v->pannello->spedizionevisibile());
    // Two fillings without emptying list every line twice.
    v->visualvisdoc1();
    // Filling appends to what is there, one line plus one, so whoever refills the window has to
    // empty it beforehand.
    EXPECT_EQ(v->pannello->List1->count(), 2);
    // A key no record has closes it, silently.
    mostradocumento("00000099");
    EXPECT_EQ(finestracaricata("VISDOC1"), nullptr);
    EXPECT_EQ(r.beeps, 0);
    // Opened for a missing key, it never shows.
    mostradocumento("00000098");
    EXPECT_EQ(finestracaricata("VISDOC1"), nullptr);
}

TEST_F(Finestre, IlVisoreCommutaIlRiquadroEConEscPrimaLoNasconde) {
    RisponditoreScriptato r;
    // The key has to be set before the filling, which takes no argument and finds the document
    // through this global.
    documentodamostrare = "00000001";
    auto* v = new VISDOC1;
    v->azzeravisdoc1();
    v->visualvisdoc1();
    v->show();
    attiva(v);
    // A list receives mouse events on its viewport, while keys go to the list itself, as further
    // down.
    QWidget* lista = v->pannello->List1->viewport();
    QTest::mouseClick(lista, Qt::RightButton);
    EXPECT_TRUE(v->pannello->spedizionevisibile());
    // On the frame's own background too.
    QTest::mouseClick(v->pannello->Frame1, Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_FALSE(v->pannello->spedizionevisibile());
    QTest::mouseClick(lista, Qt::LeftButton);
    EXPECT_FALSE(v->pannello->spedizionevisibile());
    QTest::mouseClick(v->pannello->Label12, Qt::RightButton);
    EXPECT_TRUE(v->pannello->spedizionevisibile());
    // With deletion on close, the guarded pointer turning null proves that the window was really
    // closed and not just hidden.
    QPointer<VISDOC1> vivo(v);
    v->setAttribute(Qt::WA_DeleteOnClose);
    QTest::keyClick(v->pannello->List1, Qt::Key_Escape);
    EXPECT_FALSE(v->pannello->spedizionevisibile());
    EXPECT_TRUE(v->isVisible());
    QTest::mouseClick(lista, Qt::RightButton);
    EXPECT_TRUE(v->pannello->spedizionevisibile());
    // The frame is showing again, so two presses are needed: the first hides it, the second closes
    // the window.
    QTest::keyClick(v->pannello->List1, Qt::Key_Escape);
    QTest::keyClick(v->pannello->List1, Qt::Key_Escape);
    // The deletion is deferred to the event loop, which does not run here; without delivering it
    // by hand the pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vivo.isNull());
}

TEST_F(Finestre, VistaPerTipoENumero) {
    RisponditoreScriptato r;
    MDIForm1 f;
    f.show();
    f.findChild<QAction*>("doc3")->trigger();
    auto* w = qobject_cast<VISDOC*>(finestracaricata("VISDOC"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Visualizzazione documento");
    EXPECT_TRUE(w->findChild<QRadioButton*>("Option8")->isChecked());
    EXPECT_FALSE(w->pannello->spedizionevisibile());
    // Plays a whole look-up by calling the focus handlers directly, so no real focus is needed.
    // The order matters: the kind is chosen first, entering the number empties the display, and
    // leaving it searches with the kind and number then in place.
    const auto cerca = [&](const char* opzione, const QString& numero) {
        w->findChild<QRadioButton*>(opzione)->click();
        w->text3_GotFocus();
        w->text3->setText(numero);
        w->text3_LostFocus();
    };
    // The confirmation and the delivery note of one record: same lines,
    // their own dates.
    cerca("Option2", "7");
    // The "7" typed matches the stored "00007", and the date is the one at the confirmation's
    // index, 2.
    EXPECT_EQ(w->Label3->text(), "10/01/2003");
    EXPECT_EQ(w->Label4->text(), "Cliente:");
    EXPECT_EQ(w->Label5->text(), "Rossi Mario");
    EXPECT_EQ(w->pannello->List1->count(), 2);
    cerca("Option4", "3");
    EXPECT_EQ(w->Label3->text(), "20/01/2003");
    EXPECT_EQ(w->pannello->List1->count(), 2);
    // A return note's number is not a delivery note's.
    cerca("Option4", "4");
    // Number 4 exists at index 7 only, so as a delivery note it fails: one beep and an empty
    // display, but the number stays for another try.
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(w->pannello->List1->count(), 0);
    EXPECT_EQ(w->Label3->text(), "");
    EXPECT_EQ(w->text3->text(), "4");
    w->findChild<QRadioButton*>("Option5")->click();
    EXPECT_EQ(w->Label4->text(), "Fornitore:");
    // No retyping: the 4 kept from the failed search is now found as a return note. The label had
    // already changed with the kind, before any search.
    w->text3_LostFocus();
    EXPECT_EQ(w->Label5->text(), "Fornitore Uno");
    EXPECT_EQ(w->Label4->text(), "Fornitore:");
    // Another kind empties the display and keeps the number.
    w->findChild<QRadioButton*>("Option1")->click();
    EXPECT_EQ(w->pannello->List1->count(), 0);
    EXPECT_EQ(w->Label5->text(), "");
    EXPECT_EQ(w->text3->text(), "4");
    // A party no account holds: the warning, no name, the document shown.
    r.atteso(ui::esclamazione, "Errore", "Non è stato trovato nel piano dei conti il nominativo corrispondente");
    cerca("Option8", "9");
    // The warning was queued before the search because it comes up during it; this checks that it
    // really did.
    r.verifica();
    EXPECT_EQ(w->Label5->text(), "");
    EXPECT_EQ(w->Label4->text(), "Cliente:");
    EXPECT_EQ(w->pannello->List1->count(), 1);
    // An empty number looks nothing up.
    w->text3_GotFocus();
    EXPECT_EQ(w->pannello->List1->count(), 0);
    w->text3->clear();
    w->text3_LostFocus();
    EXPECT_EQ(w->pannello->List1->count(), 0);
}

TEST_F(Finestre, VistaRiquadroEdEsc) {
    RisponditoreScriptato r;
    auto* w = new VISDOC;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<VISDOC> vivo(w);
    w->show();
    attiva(w);
    QWidget* lista = w->pannello->List1->viewport();
    QTest::mouseClick(lista, Qt::RightButton);
    EXPECT_TRUE(w->pannello->spedizionevisibile());
    // A right click on the frame itself does nothing here.
    QTest::mouseClick(w->pannello->Frame1, Qt::RightButton, {}, QPoint(2, 2));
    // Unlike the other window, where a right click on the frame's background toggles it.
    EXPECT_TRUE(w->pannello->spedizionevisibile());
    QTest::keyClick(w->text3, Qt::Key_Escape);
    EXPECT_FALSE(w->pannello->spedizionevisibile());
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(w->text3, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vivo.isNull());
}

// A number no invoice has beeps and keeps the focus in the number; a click
// on another kind then chooses it (the number's leave looks up once more,
// with the kind it had), and the next look-up is of the kind chosen.
TEST_F(Finestre, TipoSceltoDopoUnNumeroNonTrovato) {
    RisponditoreScriptato r;
    MDIForm1 f;
    f.show();
    // Here the focus moves for real, through Tab and clicks, so the main window must be active
    // before the view opens.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.findChild<QAction*>("doc3")->trigger();
    auto* w = qobject_cast<VISDOC*>(finestracaricata("VISDOC"));
    ASSERT_NE(w, nullptr);
    w->text3->setFocus();
    QTest::keyClicks(w->text3, "3");
    QTest::keyClick(w->text3, Qt::Key_Tab);
    // The kind at opening is Option8, whose one number is 9: 3 is not found, and the focus returns
    // to the field.
    EXPECT_EQ(r.beeps, 1);
    ASSERT_TRUE(w->text3->hasFocus());
    auto* bolla = w->findChild<QRadioButton*>("Option4");
    scegli(bolla);
    // The second beep is the old kind's search, run again as the click takes the focus away; the
    // choice still goes through.
    EXPECT_EQ(r.beeps, 2);
    EXPECT_TRUE(bolla->isChecked());
    EXPECT_TRUE(w->text3->hasFocus());
    EXPECT_EQ(w->text3->text(), "3");
    QTest::keyClick(w->text3, Qt::Key_Tab);
    // Still two beeps: this Tab searches 3 among the delivery notes and finds the first record,
    // with the date at index 4.
    EXPECT_EQ(r.beeps, 2);
    EXPECT_EQ(w->Label3->text(), "20/01/2003");
    EXPECT_EQ(w->Label5->text(), "Rossi Mario");
    EXPECT_EQ(w->pannello->List1->count(), 2);
}
