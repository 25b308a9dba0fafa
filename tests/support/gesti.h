#pragma once
// The focus taken from a field and given back to it without the user
// entering it again: the field's edit menu opened by the right button and
// left with Escape, or another window brought to the front and then this
// one again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

#include <string>

#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"

// The main window's area, shown and active, into which a window opens as
// the program opens one from its menu (its first field is then entered).
// The area owns the windows opened.
class AreaAperta {
public:
    AreaAperta() {
        area_.resize(1280, 1000);
        area_.show();
        area_.activateWindow();
        attiva_ = QTest::qWaitForWindowActive(&area_);
    }
    bool attiva() const { return attiva_; }
    template <class W>
    W* apri(W* finestra) {
        area_.addSubWindow(finestra)->show();
        return finestra;
    }

private:
    QMdiArea area_;
    bool attiva_ = false;
};

enum class Ritorno { menu, finestra, figlia };

inline std::string nomeritorno(Ritorno r) {
    return r == Ritorno::menu ? "menu modifica" : r == Ritorno::finestra ? "altra finestra" : "altra finestra figlia";
}

// `campo` has the focus in an active window; afterwards it has it again.
inline void ritornanelcampo(QLineEdit* campo, Ritorno r) {
    ASSERT_TRUE(campo->hasFocus());
    QWidget* finestra = campo->window();
    if (r == Ritorno::menu) {
        QTest::mouseClick(campo, Qt::RightButton, {}, QPoint(5, campo->height() / 2));
        QMenu* menu = controlli::menumodifica();
        ASSERT_TRUE(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Escape);
        ASSERT_FALSE(menu->isVisible());
    } else if (r == Ritorno::figlia) {
        // Another child window of the area takes the focus by a click in its
        // field; a click on this window's title bar brings it back.
        QMdiSubWindow* cornice = controlli::cornicedi(campo);
        ASSERT_NE(cornice, nullptr);
        auto* altra = new QWidget;
        auto* suo = new QLineEdit(altra);
        QMdiArea* area = cornice->mdiArea();
        QMdiSubWindow* sua = area->addSubWindow(altra);
        // Clear of this window's title bar.
        sua->setGeometry(area->viewport()->width() - 210, area->viewport()->height() - 110, 200, 100);
        sua->show();
        QTest::mouseClick(suo, Qt::LeftButton);
        ASSERT_TRUE(suo->hasFocus());
        QTest::mouseClick(cornice, Qt::LeftButton, {}, QPoint(cornice->width() / 2, 8));
        delete sua;
    } else {
        QWidget altra;
        altra.resize(200, 100);
        altra.show();
        altra.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&altra));
        finestra->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(finestra));
    }
    EXPECT_EQ(QApplication::focusWidget(), campo);
}
