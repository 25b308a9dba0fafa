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
