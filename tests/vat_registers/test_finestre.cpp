// The register windows: defaults, the final-print mark, failed reads; the
// receipts summary by rate.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/isam/guasti.h"
#include "registriprova.h"
#include "support/comuni.h"
#include "support/trova.h"
#include "vat_registers/riepcorr.h"
#include "vat_registers/stria.h"
#include "vat_registers/stric.h"
#include "vat_registers/striv.h"

namespace {

// Drives the sales, purchases and receipts register windows as a user would, finding their widgets
// by object name, and checks what they show, print and store. A window reads its counter (`regiv1`
// for sales, `regia1` for purchases) while it is built, so a test that wants to see what a final
// print left builds a second window afterwards. Rows and counters go into the archives before
// that, and faults and expected message boxes are set before the action that meets them. `riga`
// here fixes the base template to sales rows, so a purchase row has to name `RegistriProva::riga`
// in full.
class Finestre : public RegistriProva {
public:
    static recivavendite riga(const char* numero, const char* data) {
        return RegistriProva::riga<recivavendite>(numero, data);
    }
};

}  // namespace

// With no mark stored the month label is blank and the first number is 1, while a month button is
// preselected all the same: the selected month does not need a mark.
TEST_F(Finestre, ValoriIniziali) {
    STRIV v;
    EXPECT_EQ(v.windowTitle(), "Stampa registro iva vendite");
    EXPECT_EQ(trova<QLabel>(&v, "Label1")->text(), "Ultimo mese stampato:");
    EXPECT_EQ(trova<QLabel>(&v, "Label2")->text(), "");
    EXPECT_EQ(trova<controlli::CampoNumerico>(&v, "text2")->valore(), 1);
    EXPECT_TRUE(trova<QRadioButton>(&v, "mese5")->isChecked());
    EXPECT_EQ(trova<QRadioButton>(&v, "mese12")->text(), "Dicembre");
    EXPECT_FALSE(trova<QCheckBox>(&v, "Check1")->isChecked());
    EXPECT_EQ(trova<QCheckBox>(&v, "Check1")->text(), "Stampa definitiva");
    EXPECT_TRUE(trova<QCheckBox>(&v, "Check3")->isChecked());
    EXPECT_FALSE(trova<QCheckBox>(&v, "Check2")->isChecked());
    // `Check1` is another option here: the company heading, ticked by default, where in the sales
    // window it is the final print, unticked. Code that clicks it by name must know which window
    // it has.
    STRIC c;
    EXPECT_EQ(c.windowTitle(), "Stampa registro iva corrispettivi");
    EXPECT_EQ(trova<QCheckBox>(&c, "Check1")->text(), "Intestazione azienda");
    EXPECT_TRUE(trova<QCheckBox>(&c, "Check1")->isChecked());
    // `findChild` gives null when the child does not exist: receipts entries carry no progressive
    // number, so there is no first number to ask for.
    EXPECT_EQ(c.findChild<controlli::CampoNumerico*>("text2"), nullptr);
}

TEST_F(Finestre, StampaDefinitivaDiMarzo) {
    std::vector<recivavendite> r;
    // The numbers come out as 00010, 00011 and 00012. The pointer from `qPrintable` is valid only
    // to the end of the full expression, so the row is built in the same statement.
    for (int i = 0; i < 3; ++i) r.push_back(riga(qPrintable(QString("%1").arg(10 + i, 5, 10, QChar('0'))), "05/03/2003"));
    righe("iv", r);
    {
        STRIV v;
        v.show();
        // Three documents from 55 take 55, 56 and 57, so the next window proposes 58.
        trova<controlli::CampoNumerico>(&v, "text2")->impostavalore(55);
        trova<QRadioButton>(&v, "mese3")->click();
        trova<QCheckBox>(&v, "Check1")->click();
        QTest::keyClick(&v, Qt::Key_Return);
        EXPECT_FALSE(v.isVisible());
    }
    ASSERT_EQ(documenti.size(), 1u);
    STRIV v;
    EXPECT_EQ(trova<QLabel>(&v, "Label2")->text(), "Marzo");
    EXPECT_EQ(trova<controlli::CampoNumerico>(&v, "text2")->valore(), 58);
    // The purchases go by a counter of their own, which the sales print leaves untouched.
    STRIA a;
    EXPECT_EQ(trova<QLabel>(&a, "Label2")->text(), "");
    EXPECT_EQ(trova<controlli::CampoNumerico>(&a, "text2")->valore(), 1);
}

TEST_F(Finestre, NessunaMarcaSenzaStampaDefinitivaEscChiude) {
    scriviprogressivo("regiv1", 40, "02");
    {
        STRIV v;
        v.show();
        // `Check1` stays unticked, so this print leaves the stored 40 and February alone, and the
        // next window proposes 41.
        trova<QPushButton>(&v, "Command1")->click();
    }
    STRIV v;
    v.show();
    EXPECT_EQ(trova<QLabel>(&v, "Label2")->text(), "Febbraio");
    EXPECT_EQ(trova<controlli::CampoNumerico>(&v, "text2")->valore(), 41);
    QTest::keyClick(&v, Qt::Key_Escape);
    EXPECT_FALSE(v.isVisible());
}

// A final print whose preview closes without printing prints nothing: the
// register is not marked, and proposes the same again.
TEST_F(Finestre, NessunaMarcaDopoAnteprimaAnnullata) {
    STRIA a;
    a.show();
    trova<controlli::CampoNumerico>(&a, "text2")->impostavalore(9);
    trova<QRadioButton>(&a, "mese4")->click();
    trova<QCheckBox>(&a, "Check1")->click();
    trova<QCheckBox>(&a, "Check2")->click();
    // The preview closes without printing.
    bool mostrata = false;
    // The click below does not return while the preview is open, so the closing is queued first
    // and runs inside the preview's event loop. A failed `ASSERT_NE` leaves only the lambda;
    // `mostrata` then stays false and the check after the click fails as well.
    QTimer::singleShot(0, [&mostrata] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        mostrata = w->objectName() == "ANTEP";
        w->close();
    });
    trova<QPushButton>(&a, "Command1")->click();
    EXPECT_TRUE(mostrata);
    EXPECT_TRUE(documenti.empty());
    EXPECT_EQ(progressivo("regia1"), 0);
    STRIA b;
    EXPECT_EQ(trova<QLabel>(&b, "Label2")->text(), "");
    EXPECT_EQ(trova<controlli::CampoNumerico>(&b, "text2")->valore(), 1);
}

// A read failing in the middle of the scan is reported once, the register
// is finished with what was read, and no mark is written.
TEST_F(Finestre, LetturaFallitaNessunaMarca) {
    righe<recivavendite>("iv", {riga("00010", "05/03/2003"), riga("00011", "06/03/2003"), riga("00012", "07/03/2003")});
    // The third read of the sales rows fails with code 13, so documents 10 and 11 are printed and
    // 12 is not.
    VmxArmaGuasto(nomearchivio("iv"), VmxChiamata::get, 3, 13);
    STRIV v;
    v.show();
    trova<QRadioButton>(&v, "mese3")->click();
    trova<QCheckBox>(&v, "Check1")->click();
    risposte.atteso(ui::critico, "Errore", "ERRORE DOS");
    risposte.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                    rapporto(13, "lettura dati", "iva vendite", 806));
    trova<QPushButton>(&v, "Command1")->click();
    VmxDisarmaGuasti();
    risposte.verifica();
    ASSERT_EQ(documenti.size(), 1u);
    // After nine heading lines each document takes a dashed rule, its own line and an amounts
    // line. Indexes 10 and 13 are therefore the document lines, and 15 is the closing rule, where
    // the third document would have begun.
    EXPECT_EQ(documenti[0].pagine[0][10], "00001 05/03/2003     10 05/03/2003");
    EXPECT_EQ(documenti[0].pagine[0][13], "00002 06/03/2003     11 06/03/2003");
    EXPECT_EQ(documenti[0].pagine[0][15], QString(97, QChar(0x00AF)));
    EXPECT_EQ(progressivo("regiv1"), 0);
}

// A mark holding a date instead of a month, or a value whose next number
// passes eight digits: no month name, and 1 proposed.
TEST_F(Finestre, MarcaGuastaProponeUno) {
    // 99999999 + 1 has nine digits, and "20030305" is not a month number, so neither half of the
    // mark can be used.
    scriviprogressivo("regiv1", 99999999, "20030305");
    STRIV v;
    EXPECT_EQ(trova<QLabel>(&v, "Label2")->text(), "");
    EXPECT_EQ(trova<controlli::CampoNumerico>(&v, "text2")->valore(), 1);
    // Digits beyond the field's eight stay as typed, never cut to a number
    // not typed: the field refuses the whole value when it is left.
    auto* text2 = trova<controlli::CampoNumerico>(&v, "text2");
    // The typed digits follow the proposed 1 already in the field, which makes eleven digits.
    QTest::keyClicks(text2, "1234567890");
    EXPECT_EQ(text2->text(), "11234567890");
    EXPECT_TRUE(text2->oltremisura());
    EXPECT_EQ(text2->testomassimo(), "99.999.999");
}

TEST_F(Finestre, MarcaIllegibile) {
    scriviprogressivo("regia1", 7, "03");
    // Armed before the window is built, since its constructor reads the mark. Read normally, 7 and
    // "03" would have given 8 and Marzo.
    VmxArmaGuasto(nomearchivio("pr"), VmxChiamata::get, 1, 13);
    risposte.atteso(ui::critico, "Errore", "ERRORE DOS");
    risposte.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                    rapporto(13, "lettura dati", "progressivi", 835));
    STRIA a;
    VmxDisarmaGuasti();
    EXPECT_EQ(trova<QLabel>(&a, "Label2")->text(), "");
    EXPECT_EQ(trova<controlli::CampoNumerico>(&a, "text2")->valore(), 1);
}

// Enter, by Return or by the keypad, leaves "Numero progressivo:" as a click
// on "OK" does: a number the field refuses is not printed from, and the mark
// stays as it was.
TEST_F(Finestre, InvioConNumeroRifiutatoNonStampa) {
    righe<recivavendite>("iv", {riga("00010", "05/03/2003"), riga("00011", "06/03/2003"), riga("00012", "07/03/2003")});
    righe<recivaacquisti>("ia", {RegistriProva::riga<recivaacquisti>("00010", "05/03/2003"),
                                 RegistriProva::riga<recivaacquisti>("00011", "06/03/2003"),
                                 RegistriProva::riga<recivaacquisti>("00012", "07/03/2003")});
    scriviprogressivo("regiv1", 40, "02");
    scriviprogressivo("regia1", 40, "02");
    for (const char* marca : {"regiv1", "regia1"}) {
        // One value has a decimal part, the other a point that does not group three digits. Typing
        // takes both; the refusal comes when the field is left.
        for (const char* numero : {"12,5", "1.00"}) {
            for (const Qt::Key tasto : {Qt::Key_Return, Qt::Key_Enter}) {
                SCOPED_TRACE(std::string(marca) + " " + numero + (tasto == Qt::Key_Enter ? " tastierino" : ""));
                std::unique_ptr<FinestraRegistro> v;
                if (QString(marca) == "regiv1") v = std::make_unique<STRIV>();
                else v = std::make_unique<STRIA>();
                // Focus is checked below, and Qt reports it only for a widget of the active
                // window.
                attiva(*v);
                trova<QRadioButton>(v.get(), "mese3")->click();
                trova<QCheckBox>(v.get(), "Check1")->click();
                auto* t = trova<controlli::CampoNumerico>(v.get(), "text2");
                t->setFocus();
                t->selectAll();
                QTest::keyClicks(t, numero);
                ASSERT_EQ(t->text(), numero);
                // Cleared just before the key, so that the one beep counted belongs to the
                // refusal.
                risposte.beeps = 0;
                QTest::keyClick(t, tasto, tasto == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
                EXPECT_EQ(risposte.beeps, 1);
                EXPECT_TRUE(documenti.empty());
                EXPECT_TRUE(v->isVisible());
                EXPECT_TRUE(t->hasFocus());
                EXPECT_EQ(t->text(), numero);
                EXPECT_EQ(progressivo(marca), 40);
            }
        }
    }
    // A number the field takes prints by Enter.
    STRIV v;
    attiva(v);
    trova<QRadioButton>(&v, "mese3")->click();
    trova<QCheckBox>(&v, "Check1")->click();
    auto* t = trova<controlli::CampoNumerico>(&v, "text2");
    t->setFocus();
    t->selectAll();
    QTest::keyClicks(t, "12");
    QTest::keyClick(t, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(documenti.size(), 1u);
    EXPECT_FALSE(v.isVisible());
    // 12, 13 and 14 were used. The stored number drops from 40 to 14 because March follows
    // February: the month decides whether the mark moves, not the size of the number.
    EXPECT_EQ(progressivo("regiv1"), 14);
}
