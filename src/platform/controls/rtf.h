#pragma once
// A small RTF reader and writer for what the notes fields keep: font, size,
// bold, italic, underline, strike-through, colour, paragraph alignment,
// paragraphs, line breaks, tabs and any letter (\'xx in code page 1252, \uN
// beyond it). Qt reads and writes no RTF of its own.
#include <QFont>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

class QTextBlock;
class QTextDocument;

namespace controlli {

QString rtfdadocumento(const QTextDocument& documento);

// The RTF of one document kept paragraph by paragraph: told each change of
// the document (its contentsChange), it writes again only the paragraphs
// the change touched, so that a key typed in a long note costs what the key
// changed. The font and colour tables only grow while it follows one
// document: a font no longer used keeps its entry.
class ScrittoreRtf {
public:
    QString rtf(const QTextDocument& documento);
    void cambiato(const QTextDocument& documento, int da, int tolti, int aggiunti);
    // Another document, or one changed without being told: all written anew.
    void azzera();

private:
    QString paragrafo(const QTextBlock& b);

    bool pronto_ = false;
    QFont predefinito_;
    QList<QString> font_;
    QList<QString> colori_;  // "\\redR\\greenG\\blueB"
    std::vector<std::optional<QString>> paragrafi_;  // none: to write
};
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
