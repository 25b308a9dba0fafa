#include "platform/controls/campotesto.h"

#include <QDropEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

#include <algorithm>

#include "platform/controls/misure.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"

namespace controlli {

namespace {

class InizioVisibile : public QObject {
public:
    explicit InizioVisibile(QLineEdit* campo) : QObject(campo), campo_(campo) {
        campo->installEventFilter(this);
        connect(campo, &QLineEdit::cursorPositionChanged, this, &InizioVisibile::spostato);
    }

    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
            if (posizione_ > 0 && campo_->cursorPosition() == 0 && !campo_->hasSelectedText()) {
                rimetto_ = true;
                campo_->setCursorPosition(posizione_);
                rimetto_ = false;
            }
            posizione_ = 0;
            break;
        case QEvent::FocusOut: {
            // Left without a key typed into it (the program filled it while
            // it had the focus, or the user only passed through): its start
            // shows again, as after a load.
            const Qt::FocusReason perche = static_cast<QFocusEvent*>(e)->reason();
            const int fine = int(campo_->displayText().size());
            if (perche != Qt::ActiveWindowFocusReason && perche != Qt::PopupFocusReason && !campo_->isModified() &&
                campo_->inputMask().isEmpty() && fine > 0 && campo_->cursorPosition() == fine) {
                rimetto_ = true;
                campo_->setCursorPosition(0);
                rimetto_ = false;
                posizione_ = fine;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // Setting a text (even the same one again) puts the cursor after its
    // last character, and the field scrolls to show it. A cursor the program
    // or the user moved is theirs; a masked field is short and has rules of
    // its own for the cursor.
    void spostato(int, int nuova) {
        if (rimetto_) return;
        posizione_ = 0;
        if (campo_->hasFocus() || campo_->isModified() || campo_->hasSelectedText() ||
            !campo_->inputMask().isEmpty() || nuova == 0 || nuova != campo_->displayText().size())
            return;
        rimetto_ = true;
        campo_->setCursorPosition(0);
        rimetto_ = false;
        posizione_ = nuova;
    }

    QLineEdit* campo_;
    int posizione_ = 0;  // where the text left the cursor; 0 when not moved
    bool rimetto_ = false;
};

}  // namespace

void mostrainizio(QLineEdit* campo) { new InizioVisibile(campo); }

QString mascheraqt(const QString& maschera) {
    if (maschera.isEmpty()) return {};
    static const QString speciali = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};");
    QString out;
    for (QChar c : maschera) {
        if (c == '%') {
            out += '0';
        } else {
            if (speciali.contains(c)) out += '\\';
            out += c;
        }
    }
    return out + QStringLiteral(";_");
}

CampoTesto* campo(QWidget* padre, const QString& nome, int lunghezza) {
    auto* c = new CampoTesto(padre);
    c->setObjectName(nome);
    if (lunghezza > 0) c->setMaxLength(lunghezza);
    return c;
}

CampoTesto::CampoTesto(QWidget* parent) : QLineEdit(parent) {
    mostrainizio(this);
    connect(this, &QLineEdit::textChanged, this, &CampoTesto::cambiato);
}

void CampoTesto::impostamaschera(const QString& maschera) {
    maschera_ = maschera;
    setInputMask(mascheraqt(maschera));
}

QString CampoTesto::testo() const { return maschera_.isEmpty() ? text() : displayText(); }

void CampoTesto::impostatesto(const QString& t) {
    setText(t);
    // Setting a text puts the cursor after the mask's last place, where
    // every key is dropped.
    daprimoposto_ = true;
}

QSize CampoTesto::minimumSizeHint() const {
    const QSize base = QLineEdit::minimumSizeHint();
    return {larghezzapiena(this, base.width()), base.height()};
}

QSize CampoTesto::sizeHint() const {
    const QSize base = QLineEdit::sizeHint();
    return {std::max(base.width(), minimumSizeHint().width()), base.height()};
}

void CampoTesto::impostasolonumeri(bool solonumeri) {
    setValidator(solonumeri ? new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this)
                            : nullptr);
}

void CampoTesto::impostasolocifre() {
    connect(this, &CampoTesto::tastopremuto, this, [](int& c) {
        if (c == 8 || c == 27 || (c >= '0' && c <= '9')) return;
        c = 0;
        ui::beep();
    });
}

int CampoTesto::carattere(const QKeyEvent* e) const {
    const QString t = e->text();
    return t.size() == 1 ? t[0].unicode() : 0;
}

int CampoTesto::primoposto() const {
    const qsizetype vuoto = displayText().indexOf(QLatin1Char('_'));
    if (vuoto >= 0) return int(vuoto);
    return int(std::max<qsizetype>(maschera_.indexOf(QLatin1Char('%')), 0));
}

void CampoTesto::keyPressEvent(QKeyEvent* e) {
    // A modifier pressed alone (Shift before "/") is not yet a key typed.
    const bool modificatore = e->key() == Qt::Key_Shift || e->key() == Qt::Key_Control || e->key() == Qt::Key_Alt ||
                              e->key() == Qt::Key_AltGr || e->key() == Qt::Key_Meta;
    if (daprimoposto_ && !modificatore) {
        daprimoposto_ = false;
        const int c = carattere(e);
        const bool scrive = c >= 32 && c != 127 && !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
        if (scrive && !maschera_.isEmpty()) {
            deselect();
            setCursorPosition(primoposto());
        }
    }
    gestiscitasto(
        e, carattere(e), [this](int& c, int m) { emit tastogiu(c, m); }, [this](int& c) { emit tastopremuto(c); },
        [this](QKeyEvent* k) {
            const QString prima = displayText();
            const int posizione = cursorPosition();
            const bool selezione = hasSelectedText();
            QLineEdit::keyPressEvent(k);
            // A character the field cannot take (a full mask, a digit too
            // many, a comma where no decimals go) is refused aloud, never
            // dropped in silence. A slash typed where the mask already has
            // it only steps over it.
            const QString t = k->text();
            const bool scrive = t.size() == 1 && t[0].isPrint() &&
                                !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
            const bool letterale = !maschera_.isEmpty() && t != QLatin1String("%") && maschera_.contains(t);
            if (scrive && !letterale && !isReadOnly() && displayText() == prima && cursorPosition() == posizione &&
                hasSelectedText() == selezione)
                ui::beep();
        });
}

void CampoTesto::dropEvent(QDropEvent* e) {
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    // The window's own focus widget tells: a refusal's box may still hold
    // the activation.
    if (window()->focusWidget() != this) {
        e->ignore();
        return;
    }
    QLineEdit::dropEvent(e);
}

void CampoTesto::mousePressEvent(QMouseEvent* e) {
    emit mousegiu(codicepulsante(e->button()), statomaiuscole(e->modifiers()), e->position().toPoint());
    QLineEdit::mousePressEvent(e);
    if (maschera_.isEmpty() || e->button() != Qt::LeftButton) return;
    // Typing starts where the user clicked (or replaces what a drag or a
    // double-click selects, from its start), a day or a month corrected in
    // place. A click beyond the first empty place goes back to it, so that a
    // mask half typed goes on where it stopped, whatever a drag from there
    // selects.
    // A click at or after the last place of a mask filled whole, where
    // nothing more can be typed, starts again from the first place.
    const qsizetype vuoto = displayText().indexOf(QLatin1Char('_'));
    const bool libero = !(e->modifiers() & Qt::ShiftModifier);
    const bool oltre = libero && vuoto >= 0 && cursorPosition() > vuoto;
    const bool infondo = libero && vuoto < 0 && cursorPosition() >= maschera_.lastIndexOf(QLatin1Char('%'));
    if (oltre || infondo) setCursorPosition(primoposto());
    daprimoposto_ = oltre || infondo;
}

void CampoTesto::mouseDoubleClickEvent(QMouseEvent* e) {
    QLineEdit::mouseDoubleClickEvent(e);
    // What the double-click selected is replaced from its start.
    if (!maschera_.isEmpty() && e->button() == Qt::LeftButton) daprimoposto_ = false;
}

void CampoTesto::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    const bool ritorno = e->reason() == Qt::ActiveWindowFocusReason && finestralasciata_;
    finestralasciata_ = false;
    // However the focus came, the cursor shows where typing will start; the
    // focus back from the field's own pop-up menu, or with its window made
    // active again, finds the cursor and the selection as they were.
    if (maschera_.isEmpty() || e->reason() == Qt::PopupFocusReason || ritorno) return;
    if (!hasSelectedText()) setCursorPosition(primoposto());
    daprimoposto_ = true;
}

void CampoTesto::focusOutEvent(QFocusEvent* e) {
    // A check that refused the value took the focus back while it was
    // leaving: the field never lost it, and its cursor still shows.
    if (hasFocus() && e->reason() != Qt::PopupFocusReason) return;
    // Another window made active takes the focus only for a while.
    finestralasciata_ = e->reason() == Qt::ActiveWindowFocusReason;
    if (!finestralasciata_) daprimoposto_ = false;
    QLineEdit::focusOutEvent(e);
}

}  // namespace controlli
