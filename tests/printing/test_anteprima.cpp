/*
 * Drives the print preview window and checks what reaches the printer. A test writes lines and
 * pages between iniziadocumento and chiudidocumento, both given the same preview flag, while a
 * Raccolta records the documents sent to print. With the flag true, chiudidocumento returns once
 * the modal window is closed, so the steps on the window are queued with allapertura beforehand
 * and run inside that call. The printed pages are read from the Raccolta afterwards, and
 * finestracaricata tells whether the window is still loaded.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/print/raccolta.h"
#include "platform/print/superficie.h"
#include "printing/antep.h"
#include "printing/documento.h"
#include "shell/mdiform1.h"

namespace {

// Runs `azione` on the preview window once it is up and modal.
template <class F>
void allapertura(F azione) {
    // A zero timer fires only when events are processed, here by the modal loop of the preview. It
    // must therefore be queued before chiudidocumento or mostraanteprima, and whatever `azione`
    // captures by reference must live until that call returns.
    QTimer::singleShot(0, [azione] {
        auto* a = qobject_cast<ANTEP*>(finestracaricata("ANTEP"));
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isVisible());
        azione(a);
        // An action that leaves the window open would keep the modal loop, and with it the test,
        // waiting.
        if (a->isVisible()) a->close();
    });
}

template <class W>
W* figlio(QWidget* w, const char* nome) {
    W* c = w->findChild<W*>(nome);
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

// Leaves the document open on its third page: the caller ends it with chiudidocumento and the same
// flag, or with finiscidocumento to hold the pages unshown.
void treprovepagine(bool anteprima) {
    iniziadocumento(anteprima);
    stampariga("Pagina uno");
    nuovapagina();
    stampariga("Pagina due");
    nuovapagina();
    stampariga("Pagina tre");
}

class Anteprima : public ::testing::Test {
protected:
    // These are globals read by the printing code. The tests count on them: the font is compared
    // in the printed document, and the zoom steps start from 80.
    void SetUp() override {
        fontstampa = "Courier New";
        dimensionefont = 10;
        bufparamr.zoom = "80";
    }
    Raccolta r;
};

}  // namespace

TEST_F(Anteprima, TwoPrintsWithoutPreviewGoToThePrinterAndLoadTheWindowOnce) {
    iniziadocumento(false);
    stampariga("Primo");
    chiudidocumento(false);
    QWidget* prima = finestracaricata("ANTEP");
    ASSERT_NE(prima, nullptr);
    EXPECT_FALSE(prima->isVisible());

    treprovepagine(false);
    chiudidocumento(false);
    // The same pointer means the second print reused the hidden window that the first one loaded.
    EXPECT_EQ(finestracaricata("ANTEP"), prima);
    ASSERT_EQ(r.documenti.size(), 2u);
    EXPECT_EQ(r.documenti[0].pagine, std::vector<QStringList>{{"Primo"}});
    EXPECT_EQ(r.documenti[1].pagine,
              (std::vector<QStringList>{{"Pagina uno"}, {"Pagina due"}, {"Pagina tre"}}));
    EXPECT_EQ(r.documenti[1].carattere, "Courier New");
    EXPECT_EQ(r.documenti[1].dimensione, 10);
}

// The checks in the action run while chiudidocumento(true) is waiting. `proseguito` shows that
// control came back to the caller after the cancel.
TEST_F(Anteprima, PagesAndZoomFollowTheSpinsAndAnnullaPrintsNothing) {
    bool proseguito = false;
    allapertura([](ANTEP* a) {
        EXPECT_EQ(a->windowTitle(), "Anteprima di stampa");
        auto* pagina = figlio<QLabel>(a, "Label1");
        auto* zoom = figlio<QLabel>(a, "Label3");
        auto* spin = figlio<QSpinBox>(a, "Spin");
        auto* spinzoom = figlio<QSpinBox>(a, "Spin2");
        EXPECT_EQ(pagina->text(), "1");
        EXPECT_EQ(zoom->text(), "80");

        // The page spin stops at the page count.
        for (const char* atteso : {"2", "3", "3"}) {
            // From page 1 of 3, three presses give 2, 3 and again 3.
            QTest::keyClick(spin, Qt::Key_Up);
            EXPECT_EQ(pagina->text(), atteso);
        }
        EXPECT_EQ(a->vsPrinter->paginamostrata(), 3);
        QTest::keyClick(spin, Qt::Key_Down);
        EXPECT_EQ(a->vsPrinter->paginamostrata(), 2);

        // Each press moves the control's zoom by 5, from what it holds.
        QTest::keyClick(spinzoom, Qt::Key_Up);
        EXPECT_EQ(zoom->text(), "85");
        // Sets the zoom on the control, not through the spin, so the spin has not seen 120. The
        // two presses below must give 120 - 5 - 5 = 110, and not 75 from the 85 reached before.
        a->vsPrinter->impostazoom(120);
        EXPECT_EQ(zoom->text(), "120");
        QTest::keyClick(spinzoom, Qt::Key_Down);
        QTest::keyClick(spinzoom, Qt::Key_Down);
        EXPECT_EQ(zoom->text(), "110");
        EXPECT_EQ(a->vsPrinter->zoom(), 110);

        QTest::mouseClick(figlio<QPushButton>(a, "Command3"), Qt::LeftButton);
    });
    treprovepagine(true);
    chiudidocumento(true);
    proseguito = true;

    EXPECT_TRUE(proseguito);
    EXPECT_TRUE(r.documenti.empty());
    // A preview closed by the user is also unloaded, unlike the hidden window of a print without
    // preview.
    EXPECT_EQ(finestracaricata("ANTEP"), nullptr);
}

// Enter in a spin applies the number typed there and stays in the preview:
// it never presses "Stampa".
TEST_F(Anteprima, EnterInTheZoomAppliesItAndPrintsNothing) {
    allapertura([](ANTEP* a) {
        auto* spinzoom = figlio<QSpinBox>(a, "Spin2");
        spinzoom->setFocus();
        // Selecting all makes the typed digits replace the zoom of 80 instead of joining it.
        spinzoom->selectAll();
        QTest::keyClicks(spinzoom, "150");
        QTest::keyClick(spinzoom, Qt::Key_Return);
        EXPECT_TRUE(a->isVisible());
        EXPECT_EQ(a->vsPrinter->zoom(), 150);
        EXPECT_EQ(figlio<QLabel>(a, "Label3")->text(), "150");
        // The arrows still move it by 5.
        QTest::keyClick(spinzoom, Qt::Key_Up);
        EXPECT_EQ(a->vsPrinter->zoom(), 155);
        // The keypad Enter is a key of its own in Qt, so it is tried besides Return. Had it closed
        // the window, the visibility check below would fail.
        QTest::keyClick(spinzoom, Qt::Key_Enter, Qt::KeypadModifier);
        auto* spin = figlio<QSpinBox>(a, "Spin");
        spin->selectAll();
        QTest::keyClicks(spin, "2");
        QTest::keyClick(spin, Qt::Key_Return);
        EXPECT_TRUE(a->isVisible());
        EXPECT_EQ(a->vsPrinter->paginamostrata(), 2);
    });
    treprovepagine(true);
    chiudidocumento(true);
    EXPECT_TRUE(r.documenti.empty());
}

// At 100 % a whole line of the A4 sheet shows, with no sideways scrolling.
TEST_F(Anteprima, OpensWideEnoughForAWholeSheetAtFullSize) {
    bufparamr.zoom = "100";
    allapertura([](ANTEP* a) {
        EXPECT_EQ(a->vsPrinter->zoom(), 100);
        // A point is 1/72 of an inch: an A4 width of 595 points at 96 dots per inch gives 793
        // whole pixels.
        const double sheet = stampa::impaginazione().fullRect(QPageLayout::Point).width() * a->logicalDpiX() / 72.0;
        EXPECT_GE(a->vsPrinter->viewport()->width(), int(sheet));
        EXPECT_EQ(a->vsPrinter->horizontalScrollBar()->maximum(), 0);
        EXPECT_GE(a->height(), 6690 / 15);
    });
    treprovepagine(true);
    chiudidocumento(true);
}

TEST_F(Anteprima, StampaAndStampantePrintTheHeldDocument) {
    struct Caso { const char* bottone; stampa::Modo modo; };
    for (const Caso c : {Caso{"Command1", stampa::Modo::predefinita}, Caso{"Command2", stampa::Modo::dialogo}}) {
        // A new collector each round, so that the count of one document below covers only the
        // button being tried.
        Raccolta raccolta;
        // Capturing `c` by reference holds because the action runs inside chiudidocumento, within
        // the same round.
        allapertura([&c](ANTEP* a) {
            EXPECT_EQ(figlio<QPushButton>(a, c.bottone)->text(), c.bottone == std::string("Command1") ? "&Stampa"
                                                                                                         : "S&tampante");
            QTest::mouseClick(figlio<QPushButton>(a, c.bottone), Qt::LeftButton);
        });
        treprovepagine(true);
        chiudidocumento(true);
        ASSERT_EQ(raccolta.documenti.size(), 1u) << c.bottone;
        EXPECT_EQ(raccolta.modi[0], c.modo);
        EXPECT_EQ(raccolta.documenti[0].pagine.size(), 3u);
        EXPECT_EQ(finestracaricata("ANTEP"), nullptr);
    }
}

TEST_F(Anteprima, EscapeClosesWithoutPrintingAndTheNextReportGoesStraightToThePrinter) {
    allapertura([](ANTEP* a) { QTest::keyClick(a, Qt::Key_Escape); });
    treprovepagine(true);
    chiudidocumento(true);
    EXPECT_TRUE(r.documenti.empty());

    // The cancelled pages must not leak into the next document, which holds "Subito" alone.
    iniziadocumento(false);
    stampariga("Subito");
    chiudidocumento(false);
    ASSERT_EQ(r.documenti.size(), 1u);
    EXPECT_EQ(r.documenti[0].pagine, std::vector<QStringList>{{"Subito"}});
}

TEST_F(Anteprima, TheZoomOfTheParametersShowsAsTheLabelFormatsIt) {
    struct Caso { const char* parametro; const char* etichetta; int zoom; };
    // Both "0" and an empty parameter give a zoom of 0, which the label shows as blank text.
    for (const Caso c : {Caso{"80", "80", 80}, Caso{"150", "150", 150}, Caso{"0", "", 0}, Caso{"", "", 0}}) {
        bufparamr.zoom = c.parametro;
        allapertura([&c](ANTEP* a) {
            EXPECT_EQ(figlio<QLabel>(a, "Label3")->text(), c.etichetta) << c.parametro;
            EXPECT_EQ(a->vsPrinter->zoom(), c.zoom);
        });
        // No line is written: an empty document still opens the preview.
        iniziadocumento(true);
        chiudidocumento(true);
    }
}

TEST_F(Anteprima, EndingWithoutShowingKeepsThePagesAndShowsNoPreview) {
    // Were the preview shown, this closes it and tells.
    bool mostrata = false;
    // allapertura would not do here, since it fails when the window is not visible. This probe
    // accepts either outcome and only records it.
    QTimer::singleShot(0, [&mostrata] {
        if (QWidget* a = finestracaricata("ANTEP"); a && a->isVisible()) {
            mostrata = true;
            a->close();
        }
    });
    treprovepagine(true);
    finiscidocumento();
    // Gives the probe its chance to run. Without it `mostrata` would stay false whatever
    // finiscidocumento did.
    QCoreApplication::processEvents();
    EXPECT_FALSE(mostrata);
    auto* a = qobject_cast<ANTEP*>(finestracaricata("ANTEP"));
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->isVisible());
    const std::vector<QStringList> pagine = {{"Pagina uno"}, {"Pagina due"}, {"Pagina tre"}};
    // The hidden window itself holds the pages, which is what lets mostraanteprima show and print
    // them later.
    EXPECT_EQ(a->vsPrinter->documento().pagine, pagine);
    EXPECT_TRUE(r.documenti.empty());

    // Shown afterwards, it prints what was held.
    allapertura([](ANTEP* a) {
        EXPECT_EQ(figlio<QLabel>(a, "Label1")->text(), "1");
        QTest::mouseClick(figlio<QPushButton>(a, "Command1"), Qt::LeftButton);
    });
    mostraanteprima();
    ASSERT_EQ(r.documenti.size(), 1u);
    EXPECT_EQ(r.documenti[0].pagine, pagine);
    EXPECT_EQ(finestracaricata("ANTEP"), nullptr);
}
