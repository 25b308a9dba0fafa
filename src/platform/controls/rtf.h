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

// The RTF of one document kept whole and mended paragraph by paragraph:
// told each change of the document (its contentsChange), it writes again
// only the paragraphs the change touched and puts them in place of the old
// ones, so that a key typed in a long note costs what the key changed, not
// a joining of every paragraph. The font and colour tables only grow while
// it follows one document: a font no longer used keeps its entry.
class ScrittoreRtf {
public:
    QString rtf(const QTextDocument& documento);
    void cambiato(const QTextDocument& documento, int da, int tolti, int aggiunti);
    // Another document, or one changed without being told: all written anew.
    void azzera();

private:
    QString paragrafo(const QTextBlock& b);
    QString intestazione() const;

    // A paragraph's place in `testo_`: how long it is there; not written
    // yet, what stands there in its place (the text of the paragraphs a
    // change replaced).
    struct Paragrafo {
        qsizetype lunghezza = 0;
        bool scritto = false;
    };

    bool pronto_ = false;
    QFont predefinito_;
    QList<QString> font_;
    QList<QString> colori_;  // "\\redR\\greenG\\blueB"
    std::vector<Paragrafo> paragrafi_;
    QString testo_;  // the tables, each paragraph with its mark, the closing brace
    qsizetype intestazione_ = 0;  // the tables' length
};
// Replaces the document's content. Unknown control words and destinations
// are skipped; malformed input gives what could be read, never a crash. A
// text that is not RTF at all is taken as plain text. Letters the note
// cannot hold (testoammesso) are left out, as they are at every other way in.
void documentodartf(const QString& rtf, QTextDocument& documento);

// A note kept as two texts, its RTF and its plain text, which an older
// release or a damaged file may have left telling different things: the
// document takes the RTF and, where it reads as less than the plain text,
// the plain text's missing part in its place, so that nothing of either is
// lost and the formatting stays where both agree. When each holds what the
// other lacks, the plain text follows the RTF as a paragraph of its own.
void documentodanota(const QString& rtf, const QString& testo, QTextDocument& documento);

// A text as a note can hold it, however it comes (typed, from an input
// method, pasted, dropped, read from a stored RTF): line breaks of every
// kind as the note keeps them (CR LF, CR, NEL and form feed end a paragraph,
// a vertical tab breaks the line), tabs kept, every other control character,
// byte-order mark, object mark and lone surrogate dropped. What a note holds
// then reads back from its RTF as the same text, and its plain text is that
// text too.
QString testoammesso(const QString& testo);

}  // namespace controlli
