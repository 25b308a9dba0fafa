#include "platform/controls/tasti.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QPointer>
#include <QPushButton>

#include "platform/controls/finestre.h"

namespace controlli {

namespace {

// Sees the keys that the focused control passed on to its window.
class TastiPredefiniti : public QObject {
public:
    TastiPredefiniti(QWidget* finestra, QPushButton* ok, QPushButton* annulla)
        : QObject(finestra), ok_(ok), annulla_(annulla) {
        finestra->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() & ~Qt::KeypadModifier) return false;
        QPushButton* b = nullptr;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) b = ok_;
        else if (k->key() == Qt::Key_Escape) b = annulla_;
        if (!b || !b->isEnabled()) return false;
        // Enter leaves the field as a click on the button would; a field
        // that refuses its text holds the command back.
        if (b == ok_ && !lasciacampo(b)) return true;
        b->click();
        return true;
    }

private:
    QPointer<QPushButton> ok_, annulla_;
};

// Escape in a window without a cancel button.
class EscapeSenzaAnnulla : public QObject {
public:
    EscapeSenzaAnnulla(QWidget* finestra, bool chiude) : QObject(finestra), finestra_(finestra), chiude_(chiude) {
        finestra->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Escape || (k->modifiers() & ~Qt::KeypadModifier)) return false;
        if (chiude_) finestra_->close();
        return true;
    }

private:
    QWidget* finestra_;
    bool chiude_;
};

// Answers the shortcut question of an Escape meant for an open pop-up: the
// key is not a shortcut, and goes on to the pop-up.
class EscapeAiPopup : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride || !QApplication::activePopupWidget()) return false;
        if (!static_cast<QKeyEvent*>(e)->matches(QKeySequence::Cancel)) return false;
        e->accept();
        return true;
    }
};

// The control of the window holding `campo` that answers Alt+key: in a
// child window of the main window's area, a control of that child; in any
// other window (a dialog, a window of its own), one of that window outside
// the children of an area it may hold.
bool tastodiaccesso(QWidget* campo, const QKeyEvent& k, bool esegui) {
    if (k.modifiers() != Qt::AltModifier) return false;
    const int tasto = k.key();
    if (!((tasto >= Qt::Key_A && tasto <= Qt::Key_Z) || (tasto >= Qt::Key_0 && tasto <= Qt::Key_9))) return false;
    QMdiSubWindow* cornice = cornicedi(campo);
    QWidget* finestra = cornice ? cornice->widget() : campo->window();
    if (!finestra) return false;
    // Its own controls only: not those of a dialog it owns, nor of a child
    // window of its area.
    const auto propria = [&](const QWidget* c) { return c->window() == campo->window() && cornicedi(c) == cornice; };
    const QKeySequence cercato(QKeyCombination(Qt::AltModifier, Qt::Key(tasto)));
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || !propria(b) || QKeySequence::mnemonic(b->text()) != cercato) continue;
        // The field is left first, as by a click; a command it refuses is
        // held back, a choice never is.
        if (esegui && (lasciacampo(b, Qt::ShortcutFocusReason) || !pulsantedicomando(b))) b->click();
        return true;
    }
    for (QTabBar* t : finestra->findChildren<QTabBar*>()) {
        if (!t->isVisible() || !propria(t)) continue;
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabEnabled(i) || QKeySequence::mnemonic(t->tabText(i)) != cercato) continue;
            if (esegui) mostrapagina(t, i);
            return true;
        }
    }
    return false;
}

// The page Ctrl+Tab, Ctrl+PgDn (the next one) or Ctrl+Shift+Tab, Ctrl+PgUp
// (the one before) would show on the tab widget `t`: the next enabled one
// in that direction, round the end; -1 for a key that turns no page.
int paginadeltasto(const QTabWidget* t, const QKeyEvent& k) {
    if (!(k.modifiers() & Qt::ControlModifier) || (k.modifiers() & ~(Qt::ControlModifier | Qt::ShiftModifier)) ||
        t->count() < 2)
        return -1;
    int passo = 0;
    if (k.key() == Qt::Key_Tab) passo = k.modifiers() & Qt::ShiftModifier ? -1 : 1;
    else if (k.key() == Qt::Key_Backtab) passo = -1;
    else if (k.key() == Qt::Key_PageDown && !(k.modifiers() & Qt::ShiftModifier)) passo = 1;
    else if (k.key() == Qt::Key_PageUp && !(k.modifiers() & Qt::ShiftModifier)) passo = -1;
    if (passo == 0) return -1;
    for (int i = t->currentIndex(), n = 1; n < t->count(); ++n) {
        i = (i + passo + t->count()) % t->count();
        if (t->isTabEnabled(i)) return i;
    }
    return -1;
}

// Each step of an event's way up to the window passes here: an access key
// acts once, on the focused control; a page key on the tab widget it
// reaches, when no control on its way used it.
class TastiDiAccesso : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override {
        if ((e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) || !o->isWidgetType())
            return false;
        const auto& k = *static_cast<QKeyEvent*>(e);
        if (auto* t = qobject_cast<QTabWidget*>(o); t && e->type() == QEvent::KeyPress) {
            // A page turned by a key is left as by a click on its tab: a
            // field refusing its text keeps the page.
            const int pagina = paginadeltasto(t, k);
            if (pagina < 0) return false;
            mostrapagina(t->tabBar(), pagina);
            e->accept();
            return true;
        }
        if (o != QApplication::focusWidget() ||
            !tastodiaccesso(static_cast<QWidget*>(o), k, e->type() == QEvent::KeyPress))
            return false;
        e->accept();
        return true;
    }
};

// Every window answers its access keys from the start.
void installatastidiaccesso() { tastidiaccesso(); }
Q_COREAPP_STARTUP_FUNCTION(installatastidiaccesso)

}  // namespace

void tastidiaccesso() {
    static TastiDiAccesso* filtro = nullptr;
    if (filtro || !QCoreApplication::instance()) return;
    filtro = new TastiDiAccesso(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filtro);
}

void escapeaipopup() {
    static EscapeAiPopup* filtro = nullptr;
    if (filtro || !QCoreApplication::instance()) return;
    filtro = new EscapeAiPopup(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filtro);
}

void tastipredefiniti(QWidget* finestra, QPushButton* ok, QPushButton* annulla) {
    // A field refusing its text never holds back the cancel button.
    if (annulla) annulla->setProperty("annulla", true);
    new TastiPredefiniti(finestra, ok, annulla);
}

void escapesenzaannulla(QWidget* finestra, bool chiude) { new EscapeSenzaAnnulla(finestra, chiude); }

int codicetasto(int tastoqt, Qt::KeyboardModifiers modificatori) {
    const bool tastierino = modificatori & Qt::KeypadModifier;
    if (tastoqt >= Qt::Key_0 && tastoqt <= Qt::Key_9) return (tastierino ? 96 : 48) + (tastoqt - Qt::Key_0);
    if (tastierino && (tastoqt == Qt::Key_Period || tastoqt == Qt::Key_Comma)) return 110;
    if (tastoqt >= Qt::Key_A && tastoqt <= Qt::Key_Z) return 65 + (tastoqt - Qt::Key_A);
    if (tastoqt >= Qt::Key_F1 && tastoqt <= Qt::Key_F24) return 112 + (tastoqt - Qt::Key_F1);
    switch (tastoqt) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Asterisk: return tastierino ? 106 : 0;
    case Qt::Key_Plus: return tastierino ? 107 : 0;
    case Qt::Key_Minus: return tastierino ? 109 : 0;
    case Qt::Key_Slash: return tastierino ? 111 : 0;
    default: return 0;
    }
}

int statomaiuscole(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

int codicepulsante(Qt::MouseButton p) {
    switch (p) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

void gestiscitasto(QKeyEvent* e, int carattere, const std::function<void(int&, int)>& tastogiu,
                   const std::function<void(int&)>& tastopremuto, const std::function<void(QKeyEvent*)>& base) {
    int codice = codicetasto(e->key(), e->modifiers());
    if (codice != 0) {
        tastogiu(codice, statomaiuscole(e->modifiers()));
        if (codice == 0) return e->accept();
    }
    // Delete types nothing: it has no key-press, as with the classic controls.
    if (carattere <= 0 || carattere == 127) return base(e);
    int dopo = carattere;
    tastopremuto(dopo);
    if (dopo == 0) return e->accept();
    if (dopo == carattere && e->text() == QString(QChar(carattere))) return base(e);
    QKeyEvent sostituto(e->type(), e->key(), e->modifiers() & ~Qt::KeypadModifier, QString(QChar(dopo)),
                        e->isAutoRepeat(), e->count());
    base(&sostituto);
    e->setAccepted(sostituto.isAccepted());
}

}  // namespace controlli
