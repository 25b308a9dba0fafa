#pragma once
// The three ways a user gives a window's command: a click on its button, its
// access key (Alt+R for "&Registra") in the window as the main window's area
// holds it, and Enter in the field, where the window has a default button.
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <string>

#include "platform/controls/tasti.h"

enum class Comando { clic, tasto, invio };

inline std::string nomecomando(Comando c) {
    switch (c) {
    case Comando::clic: return "clic";
    case Comando::tasto: return "tasto Alt";
    case Comando::invio: return "Invio";
    }
    return {};
}

// The command of button `b` given while the focus is in `campo`.
inline void comanda(Comando c, QAbstractButton* b, QWidget* campo) {
    switch (c) {
    case Comando::clic: return QTest::mouseClick(b, Qt::LeftButton);
    case Comando::tasto:
        return QTest::keyClick(campo, QKeySequence::mnemonic(b->text())[0].key(), Qt::AltModifier);
    case Comando::invio: return QTest::keyClick(campo, Qt::Key_Return);
    }
}

// A click on an option or a check box, on its text as a user clicks it: the
// rest of its row, where a layout stretches it, is no part of it.
inline void scegli(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }

// A window in a child frame of an area, as the main window holds it, the
// area shown and active: the window's access keys answer. The frame owns
// the window.
class NellArea {
public:
    explicit NellArea(QWidget* finestra) {
        controlli::tastidiaccesso();
        area_.resize(1280, 1000);
        area_.addSubWindow(finestra)->showMaximized();
        area_.show();
        area_.activateWindow();
        attiva_ = QTest::qWaitForWindowActive(&area_);
    }
    bool attiva() const { return attiva_; }

private:
    QMdiArea area_;
    bool attiva_ = false;
};
