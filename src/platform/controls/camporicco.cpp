#include "platform/controls/camporicco.h"

#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <optional>

#include "platform/controls/rtf.h"
#include "platform/controls/tasti.h"

namespace controlli {

CampoRicco::CampoRicco(QWidget* parent) : QTextEdit(parent) {
    connect(this, &QTextEdit::textChanged, this, &CampoRicco::cambiato);
}

QString CampoRicco::testortf() const { return rtfdadocumento(*document()); }

void CampoRicco::impostatestortf(const QString& rtf) {
    // One change for the whole load, as the windows expect of a load.
    {
        const QSignalBlocker blocco(this);
        documentodartf(rtf, *document());
    }
    emit textChanged();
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
        [this](int& c) { emit tastopremuto(c); }, [this](QKeyEvent* k) { QTextEdit::keyPressEvent(k); });
}

void CampoRicco::mousePressEvent(QMouseEvent* e) {
    emit mousegiu(codicepulsante(e->button()), statomaiuscole(e->modifiers()), e->position().toPoint());
    QTextEdit::mousePressEvent(e);
}

}  // namespace controlli
