/*
 * Turns a QTextDocument into RTF and RTF back into a document. On the way out, ScrittoreRtf keeps
 * the RTF of the whole document with the length of every paragraph's share, so rtf() writes again
 * just the paragraphs that cambiato() marked as new. On the way in, Lettore walks the characters
 * once, gathers text while the format stays the same and inserts it through testoammesso.
 * cambiato() has to hear of each edit between two calls of rtf(): an unreported edit that leaves
 * the default font and the paragraph count alone would give the old text.
 */
#include "platform/controls/rtf.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

namespace controlli {
namespace {

// Code page 1252 from 0x80 to 0x9f; the rest of the page is Latin-1. Holes
// keep their own value.
constexpr std::array<char16_t, 32> cp1252 = {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178};

// Byte 0x93 is looked up at place 0x13 and gives U+201C; a byte outside 0x80 to 0x9f is its own
// code point.
QChar dacp1252(int byte) { return byte >= 0x80 && byte < 0xa0 ? QChar(cp1252[byte - 0x80]) : QChar(byte); }

int incp1252(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xa0 && u <= 0xff)) return u;
    for (int i = 0; i < 32; ++i)
        if (cp1252[i] == u && !(u >= 0x80 && u < 0xa0)) return 0x80 + i;
    return -1;
}

// ---------------------------------------------------------------- writer

QString testortf(const QString& testo) {
    // The result is pure ASCII whatever the text holds. The tests go in order: tab and line feed
    // must be met before the branch that drops everything below 0x20.
    QString out;
    for (QChar c : testo) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += c;
        } else if (u == '\t') {
            // The closing space belongs to the control word: controllo swallows it, so it doesn't
            // come back as text.
            out += QStringLiteral("\\tab ");
        } else if (u == QChar::LineSeparator || u == '\n') {
            out += QStringLiteral("\\line ");
        } else if (u == QChar::Nbsp) {
            out += QStringLiteral("\\~");
        } else if (u == QChar::ObjectReplacementCharacter || u < 0x20) {
            // pictures and control characters are not kept
        } else if (u < 0x80) {
            out += c;
        } else if (int b = incp1252(c); b >= 0) {
            // Two hex digits, padded with a zero: U+00E9 becomes \'e9.
            out += QStringLiteral("\\'%1").arg(b, 2, 16, QChar('0'));
        } else {
            out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
        }
    }
    return out;
}

// New values go to the end and nothing is moved, so the numbers already written in older
// paragraphs stay right.
int indice(QList<QString>& elenco, const QString& v) {
    int i = elenco.indexOf(v);
    if (i < 0) {
        elenco.append(v);
        i = elenco.size() - 1;
    }
    return i;
}

// ---------------------------------------------------------------- reader

enum class Destinazione { testo, font, colori, salta };

// What a group inherits and what its end undoes: leggi pushes a copy at an opening brace and takes
// it back at the closing one.
struct Stato {
    Destinazione destinazione = Destinazione::testo;
    int font = -1;  // -1: the default font of \deff
    double dimensione = 0;  // 0: the document's own
    bool grassetto = false, corsivo = false, sottolineato = false, barrato = false;
    int colore = 0;  // 0: automatic
    Qt::Alignment allineamento = Qt::AlignLeft;
    int uc = 1;  // characters of fallback after each \uN

    // For \plain: the character format goes back to its start, while the alignment, the
    // destination and the fallback count stay.
    void semplice() {
        font = -1;
        dimensione = 0;
        grassetto = corsivo = sottolineato = barrato = false;
        colore = 0;
    }
};

// Words whose whole group holds no text of the note. The skipping ends by itself when the closing
// brace brings back the outer state.
bool saltata(const QString& parola) {
    static const QStringList parole = {
        "stylesheet", "info", "pict", "object", "header", "footer", "headerl", "headerr", "headerf", "footerl",
        "footerr", "footerf", "fldinst", "themedata", "colorschememapping", "latentstyles", "listtable",
        "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "datastore", "filetbl", "revtbl", "pgdsctbl",
        "footnote", "annotation", "nonshppict", "shp", "pntext", "pntxta", "pntxtb", "userprops", "docvar",
        "mmathPr", "author", "title", "subject", "operator", "comment", "keywords", "company", "bkmkstart",
        "bkmkend", "template", "listtext"};
    return parole.contains(parola);
}

// Reads one RTF text into one document: a reader is good for a single leggi(). It writes from the
// start of the document, which documentodartf has cleared first.
class Lettore {
public:
    Lettore(const QString& rtf, QTextDocument& doc) : rtf_(rtf), cursore_(&doc) {}

    void leggi() {
        const int n = rtf_.size();
        int i = 0;
        while (i < n) {
            const QChar c = rtf_[i];
            if (oltre_ > 0) {  // groups nested beyond reason are skipped whole
                // The character after a backslash is passed over too, so an escaped brace doesn't
                // upset the count. The opening brace that set oltre_ to 1 was never pushed, and
                // its own closing brace brings the count to 0 without popping, so the stack stays
                // in step.
                if (c == '\\') ++i;
                else if (c == '{') ++oltre_;
                else if (c == '}') --oltre_;
                ++i;
                continue;
            }
            if (c == '{') {
                scarica();
                if (pila_.size() >= 200) oltre_ = 1;
                else pila_.push_back(stato_);
                ++i;
            } else if (c == '}') {
                // The pending text and font name must go out before the state is popped, since
                // both are handled by the state of the group that is closing. The name is closed
                // here for a font entry without its semicolon.
                scarica();
                chiudinome();
                // The last paragraph takes its alignment while the document's state is still
                // there: the pop below brings back the starting one, aligned left.
                if (pila_.size() == 1) {  // the document ends here
                    allinea();
                    chiuso_ = true;
                }
                // A closing brace too many finds an empty stack and changes nothing.
                if (!pila_.empty()) {
                    stato_ = pila_.back();
                    pila_.pop_back();
                }
                ++i;
            } else if (c == '\\') {
                i = controllo(i + 1);
            } else if (c == '\r' || c == '\n') {
                // Bare line breaks only lay out the RTF source; a paragraph comes from \par or
                // from a backslash before the break.
                ++i;
            } else {
                carattere(c);
                ++i;
            }
        }
        scarica();
        // The last paragraph mark only ends the document: it opens no new line.
        if (ultimoparagrafo_ && cursore_.block().length() == 1 && cursore_.block().previous().isValid()) {
            // Takes away the empty block that the last \par opened. A note of "a" and an empty
            // line is written with two marks, which open three blocks here; with the last one
            // removed, the two come back.
            cursore_.deletePreviousChar();
        } else if (!chiuso_) {
            allinea();
        }
    }

private:
    // After "\\" at i: a control word, a control symbol or \'xx. Returns the
    // position after it.
    int controllo(int i) {
        const int n = rtf_.size();
        if (i >= n) return n;
        const QChar c = rtf_[i];
        if (c.isLetter() && c.unicode() < 128) {
            int j = i;
            while (j < n && j - i < 32 && rtf_[j].isLetter() && rtf_[j].unicode() < 128) ++j;
            const QString parola = rtf_.mid(i, j - i);
            bool conparametro = false;
            bool negativo = false;
            long long parametro = 0;
            // A minus counts as a sign only before a digit; otherwise it stays in the text.
            if (j < n && rtf_[j] == '-' && j + 1 < n && rtf_[j + 1].isDigit()) {
                negativo = true;
                ++j;
            }
            while (j < n && rtf_[j].isDigit() && rtf_[j].unicode() < 128) {
                // Digits stop counting once the value reaches 100000000, so it is at most
                // 999999999 and fits an int. The remaining digits are still consumed, and don't
                // end up in the text.
                if (parametro < 100000000) parametro = parametro * 10 + rtf_[j].digitValue();
                conparametro = true;
                ++j;
            }
            // One space ends the word and is part of it; a second one is text.
            if (j < n && rtf_[j] == ' ') ++j;
            parolacontrollo(parola, conparametro, int(negativo ? -parametro : parametro));
            return j;
        }
        if (c == '\'') {
            const QString esa = rtf_.mid(i + 1, 2);
            const bool valido = esa.size() == 2 && std::all_of(esa.begin(), esa.end(), [](QChar h) {
                return h.unicode() < 128 && isxdigit(h.unicode());
            });
            if (esa.size() < 2) return n;  // cut short: dropped
            // Without two hex digits only the quote is dropped, and what follows is read as usual.
            if (!valido) return i + 1;
            carattere(dacp1252(esa.toInt(nullptr, 16)));
            return i + 3;
        }
        switch (c.unicode()) {
        case '\\': case '{': case '}': carattere(c); break;
        case '~': carattere(QChar(QChar::Nbsp)); break;
        case '_': carattere(QChar('-')); break;
        // This marks a destination that a reader may ignore: the rest of the group is skipped,
        // even when its word is one handled below.
        case '*': scarica(); stato_.destinazione = Destinazione::salta; break;
        case '\r': case '\n': parolacontrollo(QStringLiteral("par"), false, 0); break;
        default: break;  // optional hyphen and unknown symbols
        }
        return i + 1;
    }

    void parolacontrollo(const QString& p, bool conparametro, int v) {
        // A switch without a number is on: \b and \b1 turn bold on, \b0 turns it off.
        const bool acceso = !conparametro || v != 0;
        Stato& s = stato_;
        if (s.destinazione == Destinazione::salta) return;
        if (s.destinazione == Destinazione::colori) {
            if (p == "red") rosso_ = std::clamp(v, 0, 255);
            else if (p == "green") verde_ = std::clamp(v, 0, 255);
            else if (p == "blue") blu_ = std::clamp(v, 0, 255);
            return;
        }
        // Inside the font table \f names the entry being defined, not the font of the text. The
        // family and charset words are passed over.
        if (s.destinazione == Destinazione::font) {
            if (p == "f") fontcorrente_ = v;
            return;
        }
        if (p == "u") {
            carattere(QChar(char16_t(v < 0 ? v + 65536 : v)));
            dasaltare_ = s.uc;
            return;
        }
        // Everything from here changes the format or the layout: text typed so
        // far belongs to the old one.
        scarica();
        // A word not in this chain has no effect, and the text after it is kept. \fs counts half
        // points, so \fs23 is 11.5 points; a value outside 1 to 3276 leaves the size as it was.
        if (p == "fonttbl") s.destinazione = Destinazione::font;
        else if (p == "colortbl") s.destinazione = Destinazione::colori;
        else if (saltata(p)) s.destinazione = Destinazione::salta;
        else if (p == "deff") fontpredefinito_ = v;
        else if (p == "par" || p == "page") nuovoparagrafo();
        else if (p == "line") carattere(QChar(QChar::LineSeparator));
        else if (p == "tab" || p == "cell") carattere(QChar('\t'));
        else if (p == "row") nuovoparagrafo();
        else if (p == "pard") s.allineamento = Qt::AlignLeft;
        else if (p == "ql") s.allineamento = Qt::AlignLeft;
        else if (p == "qc") s.allineamento = Qt::AlignHCenter;
        else if (p == "qr") s.allineamento = Qt::AlignRight;
        else if (p == "qj") s.allineamento = Qt::AlignJustify;
        else if (p == "plain") s.semplice();
        else if (p == "f") s.font = v;
        else if (p == "fs") { if (v > 0 && v <= 3276) s.dimensione = v / 2.0; }
        else if (p == "b") s.grassetto = acceso;
        else if (p == "i") s.corsivo = acceso;
        else if (p == "ul" || p == "uld" || p == "uldb" || p == "ulw" || p == "uldash" || p == "ulth") s.sottolineato = acceso;
        else if (p == "ulnone") s.sottolineato = false;
        else if (p == "strike" || p == "striked") s.barrato = acceso;
        else if (p == "cf") s.colore = v;
        else if (p == "uc") s.uc = std::clamp(v, 0, 10);
        else if (p == "emdash") carattere(QChar(0x2014));
        else if (p == "endash") carattere(QChar(0x2013));
        else if (p == "lquote") carattere(QChar(0x2018));
        else if (p == "rquote") carattere(QChar(0x2019));
        else if (p == "ldblquote") carattere(QChar(0x201c));
        else if (p == "rdblquote") carattere(QChar(0x201d));
        else if (p == "bullet") carattere(QChar(0x2022));
    }

    // Every character read, plain or escaped, passes here and goes where the current destination
    // sends it.
    void carattere(QChar c) {
        if (stato_.destinazione == Destinazione::testo) ultimoparagrafo_ = false;
        if (dasaltare_ > 0) {
            --dasaltare_;
            return;
        }
        switch (stato_.destinazione) {
        case Destinazione::testo: testo_ += c; break;
        case Destinazione::font:
            if (c == ';') chiudinome();
            else nomefont_ += c;
            break;
        case Destinazione::colori:
            // A semicolon ends an entry. One with no component given becomes an invalid colour,
            // which formato takes as automatic; it must still be stored, so that the later entries
            // keep their numbers.
            if (c == ';') {
                colori_.push_back(rosso_ < 0 && verde_ < 0 && blu_ < 0
                                      ? QColor()
                                      : QColor(std::max(rosso_, 0), std::max(verde_, 0), std::max(blu_, 0)));
                rosso_ = verde_ = blu_ = -1;
            }
            break;
        case Destinazione::salta: break;
        }
    }

    // Stores the gathered name under the number of the last \f. A number outside 0 to 9999 loses
    // its name, which bounds the size the table can be made to take.
    void chiudinome() {
        if (stato_.destinazione != Destinazione::font || nomefont_.trimmed().isEmpty()) return;
        if (fontcorrente_ >= 0 && fontcorrente_ < 10000) {
            if (int(font_.size()) <= fontcorrente_) font_.resize(fontcorrente_ + 1);
            font_[fontcorrente_] = nomefont_.trimmed();
        }
        nomefont_.clear();
    }

    QTextCharFormat formato() const {
        QTextCharFormat f;
        // A text without its own \f takes the font of \deff. If the table has no name for the
        // number, no family is set and the document's default font shows.
        const int numero = stato_.font >= 0 ? stato_.font : fontpredefinito_;
        if (numero >= 0 && numero < int(font_.size()) && !font_[numero].isEmpty())
            f.setFontFamilies({font_[numero]});
        if (stato_.dimensione > 0) f.setFontPointSize(stato_.dimensione);
        f.setFontWeight(stato_.grassetto ? QFont::Bold : QFont::Normal);
        f.setFontItalic(stato_.corsivo);
        f.setFontUnderline(stato_.sottolineato);
        f.setFontStrikeOut(stato_.barrato);
        if (stato_.colore > 0 && stato_.colore < int(colori_.size()) && colori_[stato_.colore].isValid())
            f.setForeground(colori_[stato_.colore]);
        return f;
    }

    // Changes only the alignment of the block the cursor is in. It runs at each flush and at each
    // paragraph mark, so the alignment in force at the mark is the one that stays.
    void allinea() {
        QTextBlockFormat b = cursore_.blockFormat();
        b.setAlignment(stato_.allineamento);
        cursore_.setBlockFormat(b);
    }

    // Inserts the gathered text in the format in force now, so it must be called before stato_
    // changes.
    void scarica() {
        if (testo_.isEmpty()) return;
        allinea();
        cursore_.insertText(testoammesso(testo_), formato());
        testo_.clear();
    }

    void nuovoparagrafo() {
        scarica();
        // Needed for a paragraph without text, where scarica returns before aligning.
        allinea();
        ultimoparagrafo_ = true;
        // The new paragraph's empty text keeps the format in force, so an empty
        // line keeps its size.
        cursore_.insertBlock(cursore_.blockFormat(), formato());
    }

    // A reference, not a copy: the caller's string must live until leggi() is done.
    const QString& rtf_;
    QTextCursor cursore_;
    Stato stato_;
    std::vector<Stato> pila_;
    int oltre_ = 0;
    int dasaltare_ = 0;
    bool ultimoparagrafo_ = false;
    bool chiuso_ = false;
    QString testo_;
    // Indexed by the font's RTF number; numbers never defined hold an empty name.
    std::vector<QString> font_;
    int fontpredefinito_ = 0;
    int fontcorrente_ = -1;
    QString nomefont_;
    std::vector<QColor> colori_;
    int rosso_ = -1, verde_ = -1, blu_ = -1;
};

}  // namespace

// One paragraph's text and formats, the alignment first; fonts and colours
// by their number in the tables, which take the new ones at their end.
QString ScrittoreRtf::paragrafo(const QTextBlock& b) {
    QString corpo;
    // The mask leaves out the vertical bits of the alignment.
    const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    corpo += QStringLiteral("\\pard");
    corpo += a & Qt::AlignHCenter ? QStringLiteral("\\qc")
             : a & Qt::AlignRight ? QStringLiteral("\\qr")
             : a & Qt::AlignJustify ? QStringLiteral("\\qj")
                                    : QStringLiteral("\\ql");
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        if (!fr.isValid()) continue;
        const QTextCharFormat cf = fr.charFormat();
        // What the fragment doesn't set comes from the document's default font, so the RTF names
        // family and size in full. This is why rtf() starts over when that font changes.
        const QFont f = cf.font().resolve(predefinito_);
        // Each fragment is a group of its own: its formats end with the brace, and no word is
        // needed to turn them off.
        corpo += QStringLiteral("{\\f%1").arg(indice(font_, f.family()));
        // Half points: 11.5 points give \fs23. A font sized in pixels has no point size and gets
        // no \fs.
        if (f.pointSizeF() > 0) corpo += QStringLiteral("\\fs%1").arg(qRound(f.pointSizeF() * 2));
        if (f.bold()) corpo += QStringLiteral("\\b");
        if (f.italic()) corpo += QStringLiteral("\\i");
        if (f.underline()) corpo += QStringLiteral("\\ul");
        if (f.strikeOut()) corpo += QStringLiteral("\\strike");
        if (cf.hasProperty(QTextFormat::ForegroundBrush) && cf.foreground().style() != Qt::NoBrush) {
            const QColor c = cf.foreground().color();
            // Number 0 is the automatic colour that opens the table, so the first colour in
            // colori_ is \cf1.
            corpo += QStringLiteral("\\cf%1").arg(
                1 + indice(colori_, QStringLiteral("\\red%1\\green%2\\blue%3").arg(c.red()).arg(c.green()).arg(c.blue())));
        }
        corpo += ' ' + testortf(fr.text()) + '}';
    }
    return corpo;
}

// Forgets all that was written. Until the next rtf() builds it again, cambiato() has nothing to
// update and returns at once.
void ScrittoreRtf::azzera() {
    pronto_ = false;
    font_.clear();
    colori_.clear();
    paragrafi_.clear();
    testo_.clear();
    intestazione_ = 0;
}

void ScrittoreRtf::cambiato(const QTextDocument& documento, int da, int /*tolti*/, int aggiunti) {
    if (!pronto_) return;
    // The paragraphs from the one holding `da` to the one holding the end of
    // what came in are new; those before are as they were, and so are those
    // after, moved by the paragraphs the change added or took away.
    const int quanti = documento.blockCount();
    const int primo = documento.findBlock(da).blockNumber();
    int ultimo = documento.findBlock(da + aggiunti).blockNumber();
    // A position past the end has no block and gives -1: the change reaches the last paragraph.
    if (ultimo < 0) ultimo = quanti - 1;
    // The same last paragraph in the numbering before the change. With 5 paragraphs and number 2
    // split in two, quanti is 6, primo 2, ultimo 3 and ultimoprima 2: one entry goes, two come in.
    // With 2 and 3 joined instead, quanti is 4, ultimo 2 and ultimoprima 3: two go, one comes in.
    const int ultimoprima = ultimo - (quanti - int(paragrafi_.size()));
    // Numbers that don't fit the entries held can't be mapped: the whole text is written anew at
    // the next call.
    if (primo < 0 || ultimo < primo || ultimoprima < primo || ultimoprima >= int(paragrafi_.size())) {
        azzera();
        return;
    }
    // The old paragraphs' text stays where it was until the new ones are
    // written in its place.
    qsizetype vecchi = 0;
    for (int i = primo; i <= ultimoprima; ++i) vecchi += paragrafi_[std::size_t(i)].lunghezza;
    paragrafi_.erase(paragrafi_.begin() + primo, paragrafi_.begin() + ultimoprima + 1);
    paragrafi_.insert(paragrafi_.begin() + primo, std::size_t(ultimo - primo + 1), Paragrafo{});
    // The first new entry carries the length of all the old text, so that rtf() replaces it in one
    // go and the paragraphs behind it are still found at the right place.
    paragrafi_[std::size_t(primo)].lunghezza = vecchi;
}

QString ScrittoreRtf::intestazione() const {
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl");
    // The names are escaped like the text, since a name may hold a brace or a letter outside
    // ASCII.
    for (int i = 0; i < font_.size(); ++i) out += QStringLiteral("{\\f%1\\fnil %2;}").arg(i).arg(testortf(font_[i]));
    // The lone semicolon is entry 0, the automatic colour.
    out += QStringLiteral("}\r\n{\\colortbl ;");
    for (const auto& c : colori_) out += c + ';';
    out += QStringLiteral("}\r\n");
    return out;
}

QString ScrittoreRtf::rtf(const QTextDocument& documento) {
    if (!pronto_ || predefinito_ != documento.defaultFont() || int(paragrafi_.size()) != documento.blockCount()) {
        azzera();
        predefinito_ = documento.defaultFont();
        paragrafi_.assign(std::size_t(documento.blockCount()), Paragrafo{});
        // Only the closing of the document, with a header of length 0: the paragraphs go in before
        // it, and the header last.
        testo_ = QStringLiteral("}\r\n");
        pronto_ = true;
    }
    // Each run of paragraphs not written yet, written and put at once in
    // place of what stands there. Every paragraph is closed by its mark, the
    // last one too, as word processors write it: the reader takes the last
    // mark as the end of the document, so that an empty last paragraph (a
    // note ending with a line break) comes back as it was.
    const int quanti = int(paragrafi_.size());
    // testo_ is the header, the paragraphs in order, then the closing brace. Only lengths are
    // kept, so the place of a paragraph is found by adding up those before it.
    qsizetype dove = intestazione_;
    for (int n = 0; n < quanti;) {
        if (paragrafi_[std::size_t(n)].scritto) {
            dove += paragrafi_[std::size_t(n)].lunghezza;
            ++n;
            continue;
        }
        QString nuovi;
        qsizetype vecchi = 0;
        for (QTextBlock b = documento.findBlockByNumber(n); n < quanti && !paragrafi_[std::size_t(n)].scritto;
             ++n, b = b.next()) {
            Paragrafo& p = paragrafi_[std::size_t(n)];
            vecchi += p.lunghezza;
            const qsizetype prima = nuovi.size();
            nuovi += paragrafo(b);
            nuovi += QStringLiteral("\\par\r\n");
            p = {nuovi.size() - prima, true};
        }
        testo_.replace(dove, vecchi, nuovi);
        dove += nuovi.size();
    }
    // The tables, which the paragraphs just written may have made longer.
    const QString tabelle = intestazione();
    // Done after the paragraphs, whose writing adds fonts and colours, and which were placed by
    // the old header's length. A longer header shifts them all, but their lengths still hold.
    if (QStringView(testo_).left(intestazione_) != tabelle) {
        testo_.replace(0, intestazione_, tabelle);
        intestazione_ = tabelle.size();
    }
    return testo_;
}

// The writer lives for this call alone, so the whole document is written each time.
QString rtfdadocumento(const QTextDocument& documento) { return ScrittoreRtf().rtf(documento); }

// Brings any text to what the document and its RTF can both hold. The reader and documentodanota
// both use it, so that the two texts compared there follow the same rules.
QString testoammesso(const QString& testo) {
    QString out;
    out.reserve(testo.size());
    const qsizetype n = testo.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = testo[i];
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < n && testo[i + 1].isLowSurrogate()) {
            out += c;
            out += testo[++i];
        } else if (c.isSurrogate()) {
            // half of a letter: no letter at all
        } else if (u == '\r') {
            // A carriage return and line feed together make one line break.
            if (i + 1 < n && testo[i + 1] == '\n') ++i;
            out += '\n';
        } else if (u == '\n' || u == '\f' || u == 0x85) {
            out += '\n';
        } else if (u == '\v') {
            out += QChar(QChar::LineSeparator);
        } else if (u == '\t' || u == QChar::LineSeparator || u == QChar::ParagraphSeparator) {
            // Tab must be let through here, as it is a control character and the next branch would
            // drop it.
            out += c;
        } else if (c.category() == QChar::Other_Control || u == 0xfeff || u == QChar::ObjectReplacementCharacter ||
                   u == 0xfdd0 || u == 0xfdd1) {
            // not kept by the note's RTF, or a mark of the document's own
        } else {
            out += c;
        }
    }
    return out;
}

void documentodartf(const QString& rtf, QTextDocument& documento) {
    documento.clear();
    if (!rtf.trimmed().startsWith(QStringLiteral("{\\rtf"))) {
        // Anything that doesn't begin as RTF, an empty text included, is taken as plain text.
        documento.setPlainText(testoammesso(rtf));
        return;
    }
    Lettore(rtf, documento).leggi();
}

// Loads the note from its RTF and then makes sure that nothing of its plain text is missing,
// whichever of the two is behind.
void documentodanota(const QString& rtf, const QString& testo, QTextDocument& documento) {
    documentodartf(rtf, documento);
    // Both as the document's plain text gives them: each position one
    // place of the document.
    const QString letto = documento.toPlainText();
    QString piano = testoammesso(testo);
    piano.replace(QChar(QChar::LineSeparator), QChar('\n')).replace(QChar(QChar::ParagraphSeparator), QChar('\n'));
    // toPlainText gives a no-break space as a plain one: left as it is, it would count as a
    // difference.
    piano.replace(QChar(QChar::Nbsp), QChar(' '));
    if (letto == piano) return;
    // What the two share at their start and at their end, and what each
    // holds between.
    const qsizetype corto = std::min(letto.size(), piano.size());
    qsizetype inizio = 0;
    while (inizio < corto && letto[inizio] == piano[inizio]) ++inizio;
    // The end is counted only over what the start has left, so no character is shared twice: "aa"
    // against "aaa" has a start of 2 and an end of 0, and one "a" is missing.
    qsizetype fine = 0;
    while (fine < corto - inizio && letto[letto.size() - 1 - fine] == piano[piano.size() - 1 - fine]) ++fine;
    const qsizetype soloinrtf = letto.size() - inizio - fine;
    const QString solonelpiano = piano.mid(inizio, piano.size() - inizio - fine);
    if (solonelpiano.isEmpty()) return;  // the RTF holds all of the plain text
    QTextCursor c(&documento);
    if (soloinrtf == 0) {
        // The RTF lacks a part: it comes in where it lacks, in the format there.
        c.setPosition(int(inizio));
        // With "uno tre" in the RTF and "uno due tre" in the plain text, the start is 4 and the
        // end 3: nothing is left in the RTF, and "due " goes in at position 4.
        c.insertText(solonelpiano);
        return;
    }
    // Each has something the other lacks, and nothing tells which is right: the RTF's text stays
    // and the whole plain text follows in a new paragraph.
    c.movePosition(QTextCursor::End);
    if (!letto.isEmpty()) c.insertBlock();
    c.insertText(piano);
}

}  // namespace controlli
