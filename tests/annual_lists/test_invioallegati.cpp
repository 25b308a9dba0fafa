// The annual list windows opened from the main window's menu, as the user
// opens them: Enter in a code box neither prints nor closes the window, and
// neither button is, or becomes, a default button.
#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "elenchiprova.h"
#include "support/risponditore.h"

namespace invioallegati {

// Adds nothing to ElenchiProva; it gives these tests a suite name of their own.
class InvioAllegati : public ElenchiProva {};

}  // namespace invioallegati

using namespace invioallegati;

TEST_F(InvioAllegati, InvioNelleCaselleLasciaLaFinestraAperta) {
    RisponditoreScriptato r;
    MDIForm1 f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (const auto& [voce, nome] : {std::pair{"me10", "ELF"}, std::pair{"me9", "elc"}}) {
        SCOPED_TRACE(nome);
        // Emptied for each window, so the checks below see only what this one produces.
        documenti.clear();
        f.findChild<QAction*>(voce)->trigger();
        // QPointer turns null when the widget is destroyed, so a closed and deleted window can be
        // recognised without touching freed memory.
        QPointer<QWidget> w = finestracaricata(nome);
        ASSERT_NE(w, nullptr);
        for (const char* pulsante : {"Command1", "Command2"}) {
            auto* b = w->findChild<QPushButton*>(pulsante);
            ASSERT_NE(b, nullptr);
            EXPECT_FALSE(b->isDefault()) << pulsante;
            EXPECT_FALSE(b->autoDefault()) << pulsante;
        }
        for (const auto& [casella, codice] : {std::pair{"Text1", "E1"}, std::pair{"Text2", "E2"}}) {
            auto* t = w->findChild<QLineEdit*>(casella);
            ASSERT_NE(t, nullptr);
            // A box without the focus must be one Tab away from the widget that has it, so from
            // Text1 the next stop has to be Text2.
            if (!t->hasFocus()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_TRUE(t->hasFocus()) << casella;
            QTest::keyClicks(t, codice);
            for (const Qt::Key tasto : {Qt::Key_Return, Qt::Key_Enter}) {
                QTest::keyClick(t, tasto, tasto == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
                // A deleteLater() takes effect only when its event is delivered; without this a
                // window already due for deletion would still look alive to the next check.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                ASSERT_FALSE(w.isNull()) << casella;
                EXPECT_TRUE(w->isVisible()) << casella;
                EXPECT_EQ(QApplication::focusWidget(), t) << casella;
                EXPECT_EQ(t->text(), codice) << casella;
                EXPECT_TRUE(documenti.empty()) << casella;
            }
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Escape may hide the window or delete it, and both count as closed; the null test comes
        // first because it guards the call.
        EXPECT_TRUE(w.isNull() || !w->isVisible());
        EXPECT_TRUE(documenti.empty());
    }
    r.verifica();
}
