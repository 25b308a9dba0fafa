#pragma once
// What a text field shows, as it is painted.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>

// Success when `campo` shows its text from the first character: its cursor
// stands before it, and painted as it is the field looks the same as a line
// edit of its size, font, colours and alignment painted with the same text
// and the cursor put before the first character.
inline ::testing::AssertionResult mostradallinizio(QLineEdit* campo) {
    if (campo->cursorPosition() != 0)
        return ::testing::AssertionFailure() << "cursore alla posizione " << campo->cursorPosition();
    const QImage visto = campo->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QLineEdit riferimento;
    riferimento.setFont(campo->font());
    riferimento.setPalette(campo->palette());
    riferimento.setAlignment(campo->alignment());
    riferimento.setFrame(campo->hasFrame());
    riferimento.setTextMargins(campo->textMargins());
    riferimento.setReadOnly(campo->isReadOnly());
    riferimento.setEnabled(campo->isEnabled());
    riferimento.resize(campo->size());
    riferimento.setText(campo->displayText());
    riferimento.setCursorPosition(0);
    if (riferimento.grab().toImage().convertToFormat(QImage::Format_RGB32) != visto)
        return ::testing::AssertionFailure() << "il campo non mostra l'inizio di \""
                                             << campo->displayText().toStdString() << "\"";
    return ::testing::AssertionSuccess();
}

// Success when `campo` shows its whole text, scrolled neither way: with the
// cursor after the last character (as after typing it) the first one still
// stands at the left edge, and with the cursor before the first the last
// one stands at the right edge. The cursor is put back where it was.
inline ::testing::AssertionResult mostraintero(QLineEdit* campo) {
    const int dove = campo->cursorPosition();
    const int n = int(campo->displayText().size());
    const int meta = campo->height() / 2;
    campo->setCursorPosition(n);
    campo->grab();  // the field scrolls as it paints
    const int primo = campo->cursorPositionAt(QPoint(1, meta));
    campo->setCursorPosition(0);
    campo->grab();
    const int ultimo = campo->cursorPositionAt(QPoint(campo->width() - 2, meta));
    campo->setCursorPosition(dove);
    campo->grab();
    if (primo != 0 || ultimo != n)
        return ::testing::AssertionFailure() << "\"" << campo->displayText().toStdString() << "\" in "
                                             << campo->width() << " pixel: si vede da " << primo << " a " << ultimo;
    return ::testing::AssertionSuccess();
}
