#include "platform/controls/camporicco.h"

#include <QInputMethodEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextOption>
#include <QTextDocument>
#include <optional>

#include "platform/controls/rtf.h"
#include "platform/controls/tasti.h"

namespace controlli {

namespace {
// A run of letters longer than this, with no blank, is no word: the field
// breaks every line anywhere while its note holds one (see aacapo).
constexpr int parolalunga = 1000;

bool haparolalunga(QStringView testo) {
    int corsa = 0;
    for (QChar c : testo) {
        corsa = c.isSpace() ? 0 : corsa + 1;
        if (corsa > parolalunga) return true;
    }
    return false;
}
}  // namespace

CampoRicco::CampoRicco(QWidget* parent) : QTextEdit(parent) {
    // Every document of the field is its own, so that a load replacing it
    // never deletes the one whose change is still being told (a load made
    // in answer to a key).
    auto* d = new QTextDocument(this);
    d->setDefaultFont(document()->defaultFont());
    // Notes are written left to right. Left to find out, the direction of
    // every paragraph is sought in its letters, and a key typed at the start
    // of a long note has each paragraph after it searched again as it moves.
    QTextOption opzione = d->defaultTextOption();
    opzione.setTextDirection(Qt::LeftToRight);
    d->setDefaultTextOption(opzione);
    setDocument(d);
    connect(this, &QTextEdit::textChanged, this, &CampoRicco::cambiato);
    seguidocumento();
}

void CampoRicco::seguidocumento() {
    scrittore_.azzera();
    pianopronto_ = false;
    connect(document(), &QTextDocument::contentsChange, this, &CampoRicco::contenutocambiato);
}

// Lines broken at word boundaries look for a boundary to the end of the
// word before breaking a longer word anywhere, line after line: a word of
// 200.000 letters takes seconds to lay out, and each key typed in it a
// third of a second. Broken anywhere, the same text is laid out at once;
// normal words are broken anywhere too, but only in such a note.
void CampoRicco::aacapo(QTextOption::WrapMode modo) {
    if (modo == wordWrapMode()) return;
    setWordWrapMode(modo);
}

void CampoRicco::contenutocambiato(int da, int tolti, int aggiunti) {
    const QTextDocument* d = document();
    scrittore_.cambiato(*d, da, tolti, aggiunti);
    if (pianopronto_) seguitesto(da, tolti, aggiunti);
    // Told before the change is laid out: the mode is set in time for it.
    if (wordWrapMode() == QTextOption::WrapAnywhere) {
        if (d->isEmpty()) aacapo(QTextOption::WrapAtWordBoundaryOrAnywhere);
        return;
    }
    const QTextBlock fine = d->findBlock(da + aggiunti);
    for (QTextBlock b = d->findBlock(da); b.isValid(); b = b.next()) {
        if (b.length() > parolalunga && haparolalunga(b.text())) {
            aacapo(QTextOption::WrapAnywhere);
            return;
        }
        if (b == fine) break;
    }
}

QString CampoRicco::testortf() const { return scrittore_.rtf(*document()); }

QString CampoRicco::testo() const {
    if (!pianopronto_) {
        piano_ = toPlainText();
        pianopronto_ = true;
    }
    return piano_;
}

// The plain text mended where the document changed: what came in, its
// paragraph, line and frame marks as line breaks and its no-break spaces as
// blanks, as toPlainText writes them. A change that does not fit the text
// kept (a document emptied whole may be told with its closing mark) has it
// written anew.
void CampoRicco::seguitesto(int da, int tolti, int aggiunti) {
    const QTextDocument* d = document();
    const qsizetype lunghezza = d->characterCount() - 1;
    if (da < 0 || da > piano_.size()) {
        pianopronto_ = false;
        return;
    }
    QTextCursor c(const_cast<QTextDocument*>(d));
    c.setPosition(da);
    c.setPosition(int(std::min<qsizetype>(da + aggiunti, lunghezza)), QTextCursor::KeepAnchor);
    QString nuovo = c.selectedText();
    for (QChar& ch : nuovo) {
        const char16_t u = ch.unicode();
        if (u == QChar::ParagraphSeparator || u == QChar::LineSeparator || u == 0xfdd0 || u == 0xfdd1) ch = '\n';
        else if (u == QChar::Nbsp) ch = ' ';
    }
    piano_.replace(da, std::min<qsizetype>(tolti, piano_.size() - da), nuovo);
    if (piano_.size() != lunghezza) pianopronto_ = false;
}

void CampoRicco::impostatestortf(const QString& rtf) {
    mostra([&rtf](QTextDocument& d) { documentodartf(rtf, d); });
}

void CampoRicco::impostanota(const QString& rtf, const QString& testo) {
    mostra([&](QTextDocument& d) { documentodanota(rtf, testo, d); });
}

void CampoRicco::mostra(const std::function<void(QTextDocument&)>& leggi) {
    // Read into a document apart and shown in one step: built in the field,
    // a note of many paragraphs is laid out again after each of them. The
    // load is no edit of the user's: nothing of it is undone.
    auto* nuovo = new QTextDocument(this);
    QTextDocument* vecchio = document();
    nuovo->setDefaultFont(vecchio->defaultFont());
    nuovo->setDocumentMargin(vecchio->documentMargin());
    nuovo->setUndoRedoEnabled(false);
    leggi(*nuovo);
    nuovo->setUndoRedoEnabled(true);
    // One change for the whole load, as the windows expect of a load.
    {
        const QSignalBlocker blocco(this);
        const auto modo = haparolalunga(nuovo->toPlainText()) ? QTextOption::WrapAnywhere
                                                              : QTextOption::WrapAtWordBoundaryOrAnywhere;
        disconnect(vecchio, &QTextDocument::contentsChange, this, &CampoRicco::contenutocambiato);
        // A change of the mode lays the document out again: the old note,
        // going, is emptied first, and the new one is laid out once.
        if (modo != wordWrapMode()) {
            vecchio->clear();
            aacapo(modo);
        }
        nuovo->setDefaultTextOption(vecchio->defaultTextOption());
        setDocument(nuovo);
        seguidocumento();
    }
    vecchio->deleteLater();
    emit textChanged();
}

void CampoRicco::incolla(const QString& testo) {
    QTextCursor c = textCursor();
    c.insertText(testoammesso(testo));
    setTextCursor(c);
}

void CampoRicco::insertFromMimeData(const QMimeData* source) {
    if (source && source->hasText()) incolla(source->text());
}

namespace {
ui::Carattere caratteredi(const QTextCharFormat& cf, const QFont& predefinito) {
    const QFont f = cf.font().resolve(predefinito);
    ui::Carattere c;
    c.nome = f.family();
    c.dimensione = f.pointSizeF();
    c.grassetto = f.bold();
    c.corsivo = f.italic();
    c.barrato = f.strikeOut();
    c.sottolineato = f.underline();
    c.colore = cf.hasProperty(QTextFormat::ForegroundBrush) ? cf.foreground().color() : QColor(Qt::black);
    return c;
}

template <typename T>
void uniforme(std::optional<T>& valore, bool& misto, const T& v) {
    if (misto) return;
    if (!valore) valore = v;
    else if (*valore != v) misto = true;
}
}  // namespace

ui::Carattere CampoRicco::caratteresel(const ui::Carattere& precedente) const {
    const QTextCursor sel = textCursor();
    std::vector<ui::Carattere> formati;
    if (!sel.hasSelection()) {
        formati.push_back(caratteredi(sel.charFormat(), document()->defaultFont()));
    } else {
        // Every run that the selection touches.
        for (QTextBlock b = document()->findBlock(sel.selectionStart()); b.isValid() && b.position() < sel.selectionEnd();
             b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fr = it.fragment();
                if (fr.position() + fr.length() <= sel.selectionStart() || fr.position() >= sel.selectionEnd()) continue;
                formati.push_back(caratteredi(fr.charFormat(), document()->defaultFont()));
            }
        }
        if (formati.empty()) formati.push_back(caratteredi(sel.charFormat(), document()->defaultFont()));
    }
    ui::Carattere r = precedente;
    auto prendi = [&](auto membro) {
        using T = std::decay_t<decltype(r.*membro)>;
        std::optional<T> valore;
        bool misto = false;
        for (const auto& f : formati) uniforme(valore, misto, f.*membro);
        if (!misto && valore) r.*membro = *valore;
    };
    prendi(&ui::Carattere::nome);
    prendi(&ui::Carattere::dimensione);
    prendi(&ui::Carattere::grassetto);
    prendi(&ui::Carattere::corsivo);
    prendi(&ui::Carattere::barrato);
    prendi(&ui::Carattere::sottolineato);
    prendi(&ui::Carattere::colore);
    return r;
}

void CampoRicco::impostacaratteresel(const ui::Carattere& c) {
    QTextCharFormat f;
    if (!c.nome.isEmpty()) f.setFontFamilies({c.nome});
    if (c.dimensione > 0) f.setFontPointSize(c.dimensione);
    f.setFontWeight(c.grassetto ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.corsivo);
    f.setFontStrikeOut(c.barrato);
    f.setFontUnderline(c.sottolineato);
    f.setForeground(c.colore);
    mergeCurrentCharFormat(f);
}

void CampoRicco::impostaallineamento(Allineamento a) {
    setAlignment(a == centro ? Qt::AlignHCenter : a == destra ? Qt::AlignRight : Qt::AlignLeft);
}

void CampoRicco::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    gestiscitasto(
        e, t.size() == 1 ? t[0].unicode() : 0, [this](int& c, int m) { emit tastogiu(c, m); },
        [this](int& c) { emit tastopremuto(c); }, [this](QKeyEvent* k) { tasto(k); });
}

// The key once the window's handlers have let it through.
void CampoRicco::tasto(QKeyEvent* e) {
    if (!isReadOnly() && e->matches(QKeySequence::InsertParagraphSeparator)) {
        nuovoparagrafo();
        e->accept();
        return;
    }
    // A key whose text the field would type (it begins with a letter or a
    // tab: control keys such as Ctrl+C carry a control character alone).
    const QString t = e->text();
    if (t.isEmpty() || !(t[0].isPrint() || t[0] == QLatin1Char('\t')))
        return QTextEdit::keyPressEvent(e);
    const QString ammesso = testoammesso(t);
    if (ammesso == t) return QTextEdit::keyPressEvent(e);
    if (ammesso.isEmpty()) return e->accept();
    QKeyEvent sostituto(e->type(), e->key(), e->modifiers(), ammesso, e->isAutoRepeat(), e->count());
    QTextEdit::keyPressEvent(&sostituto);
    e->setAccepted(sostituto.isAccepted());
}

// The text box answers Enter on an empty paragraph that has a format of its
// own (an alignment read from the RTF or set by a button) by giving it the
// plain format and nothing else: a note would then lose its empty lines.
// Here every Enter is a paragraph, over the selection, which it replaces;
// the new paragraph keeps the alignment and the font of the one it leaves.
void CampoRicco::nuovoparagrafo() {
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.removeSelectedText();
    c.insertBlock(c.blockFormat(), c.charFormat());
    c.endEditBlock();
    setTextCursor(c);
    ensureCursorVisible();
}

void CampoRicco::inputMethodEvent(QInputMethodEvent* e) {
    const QString ammesso = testoammesso(e->commitString());
    if (ammesso == e->commitString()) return QTextEdit::inputMethodEvent(e);
    QInputMethodEvent sostituto(e->preeditString(), e->attributes());
    sostituto.setCommitString(ammesso, e->replacementStart(), e->replacementLength());
    QTextEdit::inputMethodEvent(&sostituto);
    e->setAccepted(sostituto.isAccepted());
}

void CampoRicco::mousePressEvent(QMouseEvent* e) {
    emit mousegiu(codicepulsante(e->button()), statomaiuscole(e->modifiers()), e->position().toPoint());
    QTextEdit::mousePressEvent(e);
}

}  // namespace controlli
