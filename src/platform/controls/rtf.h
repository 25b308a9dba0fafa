#pragma once
// A small RTF reader and writer for what the notes fields keep: font, size,
// bold, italic, underline, strike-through, colour, paragraph alignment,
// paragraphs, line breaks, tabs and any letter (\'xx in code page 1252, \uN
// beyond it). Qt reads and writes no RTF of its own.
#include <QString>

class QTextDocument;

namespace controlli {

QString rtfdadocumento(const QTextDocument& documento);
// Replaces the document's content. Unknown control words and destinations
// are skipped; malformed input gives what could be read, never a crash. A
// text that is not RTF at all is taken as plain text.
void documentodartf(const QString& rtf, QTextDocument& documento);

// A text to paste in a note, as the note can hold it: line breaks of every
// kind as the note keeps them (CR LF, CR, NEL and form feed end a paragraph,
// a vertical tab breaks the line), tabs kept, every other control character,
// byte-order mark, object mark and lone surrogate dropped. What a note holds
// then reads back from its RTF as the same text.
QString testoincollabile(const QString& testo);

}  // namespace controlli
