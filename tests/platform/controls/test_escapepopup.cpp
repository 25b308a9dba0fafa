// Escape while a pop-up is open: the pop-up's, never the shortcut's of the
// window under it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/controls/tasti.h"

namespace {

// The key goes where a keyboard sends it: to the pop-up's control that has it.
void escape() {
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    // When no child of the pop-up has the focus, the key goes to the pop-up itself. With no pop-up
    // open, the assertion above ends only this helper and the test runs on to its own checks.
    QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
}

TEST(EscapeAiPopup, ChiudeLaListaOIlMenuENonLaFinestra) {
    // Called twice, and the counts below must hold all the same: one Escape closes one pop-up, and
    // the last one reaches the shortcut once.
    controlli::escapeaipopup();
    controlli::escapeaipopup();
    QWidget finestra;
    auto* v = new QVBoxLayout(&finestra);
    auto* campo = new QLineEdit(&finestra);
    auto* lista = new QComboBox(&finestra);
    lista->addItems({"0", "1", "2"});
    v->addWidget(campo);
    v->addWidget(lista);
    for (auto contesto : {Qt::WindowShortcut, Qt::WidgetWithChildrenShortcut}) {
        auto* esc = new QShortcut(Qt::Key_Escape, &finestra);
        esc->setContext(contesto);
        // The spy is new in each round and counts through it: 0 after the list, still 0 after the
        // menu, 1 after the last key.
        QSignalSpy premuto(esc, &QShortcut::activated);
        finestra.show();
        finestra.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
        campo->setFocus();
        QTest::keyClicks(campo, "Rossi");

        lista->showPopup();
        ASSERT_TRUE(lista->view()->isVisible());
        escape();
        EXPECT_FALSE(lista->view()->isVisible());
        EXPECT_EQ(premuto.count(), 0) << contesto;

        QMenu menu;
        menu.addAction("Copia");
        menu.popup(campo->mapToGlobal(QPoint(0, 0)));
        ASSERT_EQ(QApplication::activePopupWidget(), &menu);
        escape();
        EXPECT_FALSE(menu.isVisible());
        EXPECT_EQ(premuto.count(), 0) << contesto;
        EXPECT_EQ(campo->text(), "Rossi");

        // Nothing open: the window's Escape.
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_Escape);
        EXPECT_EQ(premuto.count(), 1) << contesto;
        // Left alive, it would share Escape with the next round's shortcut; Qt then finds the key
        // ambiguous and does not emit activated.
        delete esc;
        // Otherwise the next round would type after the old text and find "RossiRossi".
        campo->clear();
    }
}

}  // namespace
