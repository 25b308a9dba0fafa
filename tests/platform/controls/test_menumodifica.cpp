// The shared edit menu on a right click, working through the clipboard seam.
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "platform/controls/camporicco.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/menumodifica.h"
#include "support/risponditore.h"

using namespace controlli;

namespace {
// Finds an item by its object name, whose case counts ("Poptaglia" but "popcopia"); an unknown
// name gives null, which the tests would dereference.
QAction* voce(const char* nome) { return controlli::menumodifica()->findChild<QAction*>(nome); }

// A shown window with a plain and a rich field, both served by the one shared menu once it is
// installed on their parent.
struct Finestra {
    QWidget w;
    CampoTesto* text1;
    CampoRicco* RichTextBox1;
    Finestra() {
        auto* l = new QVBoxLayout(&w);
        text1 = new CampoTesto(&w);
        text1->setObjectName("text1");
        RichTextBox1 = new CampoRicco(&w);
        RichTextBox1->setObjectName("RichTextBox1");
        l->addWidget(text1);
        l->addWidget(RichTextBox1);
        w.show();
        installamenumodifica(&w);
    }
    // The menu is not the window's own, so one opened by a right click would stay up into the next
    // test. It is hidden here while the fields still exist, since members go after this body.
    ~Finestra() { controlli::menumodifica()->hide(); }
};
}  // namespace

TEST(MenuModifica, VociInOrdine) {
    QStringList testi;
    for (QAction* a : controlli::menumodifica()->actions()) testi << (a->isSeparator() ? "-" : a->objectName() + ":" + a->text());
    EXPECT_EQ(testi.join(' ').toStdString(), "Poptaglia:Taglia popcopia:Copia popincolla:Incolla - popseleziona:Seleziona tutto");
    EXPECT_EQ(controlli::menumodifica()->objectName(), "pop1");
}

TEST(MenuModifica, TagliaECopiaSoloConUnaSelezione) {
    RisponditoreScriptato r;
    Finestra f;
    auto* campo = f.w.findChild<CampoTesto*>("text1");
    campo->setText("Rossi Mario");
    QSignalSpy mouse(campo, &CampoTesto::mousegiu);
    QTest::mouseClick(campo, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(controlli::menumodifica()->isVisible());
    EXPECT_EQ(mouse.count(), 1) << "the window still hears of the press";
    EXPECT_FALSE(voce("Poptaglia")->isEnabled());
    EXPECT_FALSE(voce("popcopia")->isEnabled());
    // Unlike cut and copy, paste is offered with nothing selected.
    EXPECT_TRUE(voce("popincolla")->isEnabled());
    EXPECT_TRUE(voce("popseleziona")->isEnabled());

    campo->setSelection(0, 5);
    // The items follow the selection as it is at the right click, so the menu is opened again; the
    // click itself must not drop the selection.
    QTest::mouseClick(campo, Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_TRUE(voce("popcopia")->isEnabled());
    voce("popcopia")->trigger();
    EXPECT_EQ(r.testoappunti, "Rossi");
    EXPECT_EQ(campo->text(), "Rossi Mario");
    // Copy left the selection in place, so cut takes the same five letters and the space after
    // them stays.
    voce("Poptaglia")->trigger();
    EXPECT_EQ(r.testoappunti, "Rossi");
    EXPECT_EQ(campo->text(), " Mario");
}

TEST(MenuModifica, IncollaESelezionaTutto) {
    RisponditoreScriptato r;
    Finestra f;
    auto* campo = f.text1;
    campo->setText("Via Roma");
    QTest::mouseClick(campo, Qt::RightButton, {}, QPoint(5, 5));
    // One right click serves all three triggers: the menu goes on acting on the field it was
    // opened on.
    voce("popseleziona")->trigger();
    EXPECT_EQ(campo->selectedText(), "Via Roma");
    // An empty clipboard takes the selection away and puts nothing.
    voce("popincolla")->trigger();
    EXPECT_EQ(campo->text(), "");
    r.testoappunti = "Corso Italia";
    voce("popincolla")->trigger();
    EXPECT_EQ(campo->text(), "Corso Italia");
}

TEST(MenuModifica, IncollaRispettaLaMaschera) {
    RisponditoreScriptato r;
    Finestra f;
    f.text1->impostamaschera("%%/%%/%%%%");
    f.text1->setCursorPosition(0);
    r.testoappunti = "ab";
    QTest::mouseClick(f.text1, Qt::RightButton, {}, QPoint(5, 5));
    voce("popincolla")->trigger();
    // The letters fill none of the mask's places, which stay underscores between the slashes.
    EXPECT_EQ(f.text1->testo(), "__/__/____");
}

TEST(MenuModifica, NelCampoRiccoPrendeIlFuocoEModifica) {
    RisponditoreScriptato r;
    Finestra f;
    f.text1->setFocus();
    f.RichTextBox1->setPlainText("Prima riga\nseconda");
    // Made after the text is set, so that only the cut is counted: one change, though it joins two
    // paragraphs.
    QSignalSpy cambi(f.RichTextBox1, &CampoRicco::cambiato);
    QTextCursor c = f.RichTextBox1->textCursor();
    c.setPosition(6);
    // Positions 6 to 15 hold "riga", the paragraph break at 10 and "seco"; what remains is "Prima
    // " and "nda", joined on one line.
    c.setPosition(15, QTextCursor::KeepAnchor);
    f.RichTextBox1->setTextCursor(c);
    QTest::mouseClick(f.RichTextBox1->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.w.focusWidget(), f.RichTextBox1);
    ASSERT_TRUE(voce("Poptaglia")->isEnabled());
    voce("Poptaglia")->trigger();
    // A QTextCursor gives a paragraph break in its selected text as U+2029; the clipboard must
    // hold a plain line feed.
    EXPECT_EQ(r.testoappunti.toStdString(), "riga\nseco");
    EXPECT_EQ(f.RichTextBox1->toPlainText().toStdString(), "Prima nda");
    EXPECT_EQ(cambi.count(), 1);
}

TEST(MenuModifica, CampoInSolaLetturaNonCambia) {
    RisponditoreScriptato r;
    Finestra f;
    f.text1->setText("fisso");
    f.text1->setReadOnly(true);
    // With the whole text selected, cut can be disabled only because the field is read-only; copy,
    // which changes nothing, stays enabled.
    f.text1->selectAll();
    QTest::mouseClick(f.text1, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(voce("popcopia")->isEnabled());
    EXPECT_FALSE(voce("Poptaglia")->isEnabled());
    EXPECT_FALSE(voce("popincolla")->isEnabled());
    voce("Poptaglia")->trigger();  // even when triggered regardless
    EXPECT_EQ(f.text1->text(), "fisso");
}
