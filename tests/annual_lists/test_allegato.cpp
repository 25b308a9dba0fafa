// The windows of the annual lists: their controls, keys and focus, opening
// from the menu, and OK printing the list of the installation's currency
// straight to the printer before the window closes.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include <functional>

#include "annual_lists/elc.h"
#include "annual_lists/elf.h"
#include "elenchiprova.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"

namespace {

// Looks the child up by object name and type at any depth. A missing one is recorded as a failure
// under its name, but the null pointer still goes back to the caller, since ASSERT cannot be used
// in a function that returns a value.
template <class T = QWidget>
T* c(QWidget* w, const char* nome) {
    T* x = w->findChild<T*>(nome);
    EXPECT_NE(x, nullptr) << nome;
    return x;
}

// Seeds one party that is both supplier and customer, so the same data serves either window.
class Finestre : public ElenchiProva {
public:
    void SetUp() override {
        ElenchiProva::SetUp();
        conto("00001", "Rossi Spa", "01234567890");
        // These three rows share supplier, number and date, so acquisto gives them one
        // registration and the list counts one document. The odd 400 and 80 tell the currencies
        // apart: lire prints 1.000.000 and 200.000, euro keeps 1.000.400,00 and 200.080,00.
        acquisto("00001", "000001", "10/01/2003", 1000400, "20", " 20", 200080);
        acquisto("00001", "000001", "10/01/2003", 2000, "E1", " 0", 0);
        acquisto("00001", "000001", "10/01/2003", 3000, "N8", " 0", 0);
        vendita("00001", "10/01/2003", 1000400, "20", " 20", 200080);
        vendita("00001", "10/01/2003", 2000, "E1", " 0", 0);
        registra();
    }

    // The window in a frame of an area, shown and active.
    QWidget* mostra(QWidget* w) {
        // The area takes the window into a frame and owns it from here on, so a test must not
        // delete it.
        cornice = area.addSubWindow(w);
        area.show();
        area.activateWindow();
        // The tests send keys to QApplication::focusWidget(), which is null while the program has
        // no active window, so this wait comes before any typing.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&area));
        cornice->show();
        area.setActiveSubWindow(cornice);
        return w;
    }

    QMdiArea area;
    QMdiSubWindow* cornice = nullptr;
};

}  // namespace

TEST_F(Finestre, FornitoriControlliTastiEFuoco) {
    // QPointer turns null when the window is deleted, so the closing check holds whether Escape
    // hides the window or destroys it.
    QPointer<QWidget> w = mostra(new ELF);
    EXPECT_EQ(w->objectName(), "ELF");
    EXPECT_EQ(w->windowTitle(), "Stampa allegato fornitori");
    EXPECT_EQ(c<QLabel>(w, "label1")->text(), "Codici della tabella iva relativi agli acquisti senza");
    EXPECT_EQ(c<QLabel>(w, "Label2")->text(), "applicazione imposta da riportare nella colonna 'C'");
    EXPECT_EQ(c<QLabel>(w, "Label3")->text(), "Codice della tabella iva relativo agli acquisti");
    EXPECT_EQ(c<QLabel>(w, "Label4")->text(), "da riportare nella colonna 'D'");
    EXPECT_EQ(c<QPushButton>(w, "Command1")->text(), "OK");
    EXPECT_EQ(c<QPushButton>(w, "Command2")->text(), "&Annulla");
    EXPECT_NE(c<QWidget>(w, "Line2"), nullptr);
    EXPECT_NE(c<QWidget>(w, "Line7"), nullptr);
    for (const char* nome : {"Text1", "Text2", "Text3", "Text4"}) {
        auto* t = c<QLineEdit>(w, nome);
        EXPECT_EQ(t->text(), "") << nome;
        EXPECT_EQ(t->maxLength(), 2) << nome;
        EXPECT_TRUE(t->isVisible()) << nome;
    }
    EXPECT_EQ(QApplication::focusWidget(), c(w, "Text1"));
    // The focus starts in Text1, so the names begin at the next stop and the last Tab must come
    // round to Text1 again.
    for (const char* nome : {"Text2", "Text3", "Text4", "Command1", "Command2", "Text1"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), c(w, nome)) << nome;
    }
    // Escape closes the window; nothing is printed.
    QTest::keyClick(c(w, "Text1"), Qt::Key_Escape);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_TRUE(documenti.empty());
}

TEST_F(Finestre, ClientiControlliTastiEFuoco) {
    QPointer<QWidget> w = mostra(new elc);
    EXPECT_EQ(w->objectName(), "elc");
    EXPECT_EQ(w->windowTitle(), "Stampa allegato clienti");
    EXPECT_EQ(c<QLabel>(w, "label1")->text(), "Codici della tabella iva relativi alle vendite senza");
    EXPECT_EQ(c<QLabel>(w, "Label2")->text(), "applicazione imposta da riportare nella colonna 'C'");
    EXPECT_EQ(w->findChild<QLabel*>("Label3"), nullptr);
    EXPECT_NE(c<QWidget>(w, "Line2"), nullptr);
    EXPECT_NE(c<QWidget>(w, "Line3"), nullptr);
    // Text4 exists here too but stays hidden, so the Tab round below goes from Text3 straight to
    // Command1.
    EXPECT_FALSE(c(w, "Text4")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), c(w, "Text1"));
    for (const char* nome : {"Text2", "Text3", "Command1", "Command2", "Text1"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), c(w, nome)) << nome;
    }
    // The boxes take any two characters, unchecked.
    QTest::keyClicks(c(w, "Text1"), "e1x");
    // The third character is dropped and the e stays lower case, which matters because colonnariga
    // does not take e1 for E1.
    EXPECT_EQ(c<QLineEdit>(w, "Text1")->text(), "e1");
    QTest::keyClick(c(w, "Text1"), Qt::Key_Escape);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_TRUE(documenti.empty());
}

// Every label's text whole, inside the window, in the font the program
// draws: the window widens as little as it needs, boxes and buttons kept
// apart and inside it.
TEST_F(Finestre, EtichetteIntereNellaFinestra) {
    // Each window with its width as designed, in pixels.
    const std::pair<QWidget*, int> finestre[] = {{new elc, 4845 / 15}, {new ELF, 4830 / 15}};
    // Both windows are built before the loop starts, and each gets its frame in its own turn. The
    // widths come to 323 pixels for elc and 322 for ELF.
    for (const auto& [nuova, disegno] : finestre) {
        QPointer<QWidget> w = mostra(nuova);
        SCOPED_TRACE(w->objectName().toStdString());
        int etichette = 0;
        int manca = 0;
        for (QLabel* l : w->findChildren<QLabel*>()) {
            ++etichette;
            // sizeHint is the room the text asks for in the current font; a narrower label would
            // cut it.
            EXPECT_LE(l->sizeHint().width(), l->width()) << l->objectName().toStdString();
            EXPECT_TRUE(w->rect().contains(l->geometry())) << l->objectName().toStdString();
            manca = std::max(manca, l->sizeHint().width() - l->width());
        }
        // Without a minimum, a window where no label is found would pass the loop with nothing
        // checked.
        EXPECT_GE(etichette, 2);
        // As designed, or no wider than the widest label needs: that one
        // then fills its place.
        EXPECT_TRUE(w->width() == disegno || manca == 0) << w->width() << " " << manca;
        // Text4 is not among the names because elc keeps it hidden.
        for (const char* nome : {"Text1", "Text2", "Text3", "Command1", "Command2"})
            EXPECT_TRUE(w->rect().contains(c(w, nome)->geometry())) << nome;
        EXPECT_FALSE(c(w, "Command1")->geometry().intersects(c(w, "Command2")->geometry()));
        QTest::keyClick(c(w, "Text1"), Qt::Key_Escape);
        EXPECT_TRUE(w.isNull() || !w->isVisible());
    }
}

TEST_F(Finestre, OkStampaLaValutaDellInstallazioneSenzaAnteprimaEChiude) {
    // With E1 in column C and N8 in column D the total is 1.000.400 + 200.080 + 2.000 + 3.000 =
    // 1.205.480.
    const QString riga_euro =
        "   1 01234567890   1" + d("1.000.400,00") + d("200.080,00") + d("2.000,00") + d("3.000,00") + d("1.205.480,00");
    // In lire the columns are rounded to thousands and the total adds the rounded amounts:
    // 1.000.000 + 200.000 + 2.000 + 3.000 = 1.205.000.
    const QString riga_lire =
        "   1 01234567890   1" + d("1.000.000") + d("200.000") + d("2.000") + d("3.000") + d("1.205.000");
    // The currency comes from the global euro, set before the window is built: 1 prints euro, 0
    // prints lire.
    for (int valuta : {1, 0}) {
        SCOPED_TRACE(valuta);
        // The fixture's destination appends to these vectors, so the first round must be cleared
        // or the count of one below would fail.
        documenti.clear();
        modi.clear();
        euro = valuta;
        QPointer<QWidget> w = mostra(new ELF);
        QTest::keyClicks(c(w, "Text1"), "E1");
        QTest::keyClicks(c(w, "Text4"), "N8");
        RisponditoreScriptato r;
        QTest::mouseClick(c<QPushButton>(w, "Command1"), Qt::LeftButton);
        ASSERT_EQ(documenti.size(), 1u);
        EXPECT_EQ(modi, std::vector<stampa::Modo>{stampa::Modo::predefinita});
        ASSERT_EQ(documenti[0].size(), 1u);
        EXPECT_EQ(documenti[0][0][13], valuta == 1 ? riga_euro : riga_lire);
        EXPECT_TRUE(w.isNull() || !w->isVisible());
        EXPECT_EQ(r.puntatori.front(), ui::clessidra);
        EXPECT_EQ(r.puntatori.back(), ui::normale);
    }

    documenti.clear();
    euro = 1;
    QPointer<QWidget> w = mostra(new elc);
    // E1 goes in the second box this time, since a code for column C may stand in any of the first
    // three.
    QTest::keyClicks(c(w, "Text2"), "E1");
    QTest::mouseClick(c<QPushButton>(w, "Command1"), Qt::LeftButton);
    ASSERT_EQ(documenti.size(), 1u);
    // The customer line has no document count, and its columns after the first amount are 20 wide.
    // 1.000.400 + 200.080 + 2.000 = 1.202.480.
    EXPECT_EQ(documenti[0][0][13], "   1 01234567890    " + d("1.000.400,00") + d("200.080,00", 20) +
                                       d("2.000,00", 20) + d("1.202.480,00", 20));
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

// Enter in a box, either key, prints nothing and leaves the window as it
// is, the code typed in its box; then OK prints with every box as filled.
TEST_F(Finestre, InvioNelleCaselleNonStampa) {
    const struct {
        const char* nome;
        // A function rather than a ready window, so that each is created in its own turn.
        std::function<QWidget*()> crea;
        std::vector<const char*> caselle;
        QString riga;  // the supplier's line as printed
    } finestre[] = {
        {"ELF", [] { return new ELF; }, {"Text1", "Text2", "Text3", "Text4"},
         "   1 01234567890   1" + d("1.000.400,00") + d("200.080,00") + d("2.000,00") + d("3.000,00") +
             d("1.205.480,00")},
        {"elc", [] { return new elc; }, {"Text1", "Text2", "Text3"},
         "   1 01234567890    " + d("1.000.400,00") + d("200.080,00", 20) + d("2.000,00", 20) +
             d("1.202.480,00", 20)},
    };
    euro = 1;
    for (const auto& f : finestre) {
        SCOPED_TRACE(f.nome);
        documenti.clear();
        QPointer<QWidget> w = mostra(f.crea());
        RisponditoreScriptato r;
        for (const char* nome : f.caselle) {
            auto* casella = c<QLineEdit>(w, nome);
            casella->setFocus();
            // Text2 and Text3 get an empty code, so Enter is tried in blank boxes too.
            const QString codice = QString(nome) == "Text1" ? "E1" : QString(nome) == "Text4" ? "N8" : "";
            QTest::keyClicks(casella, codice);
            // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so a handler
            // for one can miss the other.
            for (const Qt::Key tasto : {Qt::Key_Return, Qt::Key_Enter}) {
                QTest::keyClick(casella, tasto);
                EXPECT_TRUE(documenti.empty()) << nome;
                // Stops here if the window is gone, since casella would then point to a deleted
                // box.
                ASSERT_FALSE(w.isNull()) << nome;
                EXPECT_TRUE(w->isVisible()) << nome;
                EXPECT_EQ(QApplication::focusWidget(), casella) << nome;
                EXPECT_EQ(casella->text(), codice) << nome;
            }
        }
        EXPECT_TRUE(r.ricevuti.empty());
        QTest::mouseClick(c<QPushButton>(w, "Command1"), Qt::LeftButton);
        // One document after eight Enter keys in ELF, or six in elc, and a single click.
        ASSERT_EQ(documenti.size(), 1u);
        EXPECT_EQ(documenti[0][0][13], f.riga);
        EXPECT_TRUE(w.isNull() || !w->isVisible());
    }
}

TEST_F(Finestre, DalMenuIva) {
    RisponditoreScriptato r;
    MDIForm1 f;
    for (const auto& [voce, nome] : {std::pair{"me10", "ELF"}, std::pair{"me9", "elc"}}) {
        auto* azione = f.findChild<QAction*>(voce);
        ASSERT_NE(azione, nullptr) << voce;
        EXPECT_TRUE(azione->isEnabled()) << voce;
        azione->trigger();
        QWidget* w = finestracaricata(nome);
        ASSERT_NE(w, nullptr) << nome;
        auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(frame, nullptr);
        // The mask joins both flags, so the check fails if either button is present.
        EXPECT_FALSE(frame->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    }
}
