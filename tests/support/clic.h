#pragma once
// A mouse click in a text field at a chosen place, the way a user puts the
// cursor there.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

// The point of `campo` whose click puts the cursor before character
// `posizione` of what it shows; -1: its right edge, past the text.
inline QPoint puntonelcampo(QLineEdit* campo, int posizione) {
    const int y = campo->height() / 2;
    if (posizione < 0) return {campo->width() - 3, y};
    for (int x = 0; x < campo->width(); ++x)
        if (campo->cursorPositionAt(QPoint(x, y)) == posizione) return {x, y};
    ADD_FAILURE() << "nessun punto per la posizione " << posizione;
    return {0, y};
}

// A click at `posizione` (as puntonelcampo); `trascina`: the hand moves a
// little while the button is down, as a real mouse does.
inline void clicnelcampo(QLineEdit* campo, int posizione, bool trascina = false) {
    const QPoint p = puntonelcampo(campo, posizione);
    if (!trascina) return QTest::mouseClick(campo, Qt::LeftButton, {}, p);
    QTest::mousePress(campo, Qt::LeftButton, {}, p);
    QTest::mouseMove(campo, p + QPoint(2, 0));
    QTest::mouseRelease(campo, Qt::LeftButton, {}, p + QPoint(2, 0));
}
