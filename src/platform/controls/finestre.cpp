#include "platform/controls/finestre.h"

#include <cmath>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QMouseEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include "platform/controls/didascalie.h"
#include "platform/ui/ui.h"

namespace controlli {

namespace {

// A move of the focus goes in one order: the focus widget changes, the
// control left hears its FocusOut, then the control reached hears its
// FocusIn. A field that refuses its value takes the focus back inside its
// FocusOut, before the control the focus was going to was ever entered; that
// control then hears a FocusOut of its own, which is no leave: its check
// would run on a value nobody typed, and a refusal of it would take the focus
// back again, from field to field without end. Watching every focus event of
// the program tells that FocusOut from a leave.
class Spostamenti : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override;
    // The FocusOut being delivered to a control that was never entered.
    const QEvent* nonuscita = nullptr;
    // The FocusIn of a field that took the focus back, refusing its text on
    // its way to a command: it never left, so it is not entered again either.
    const QEvent* nonentrata = nullptr;
    // A field refusing its own figure as it is left, taking the focus back
    // (riprendifocus).
    QPointer<QWidget> rientro;
    // A command (a button, a page) is taking the focus.
    bool comando = false;
    // Why the focus is leaving the control being left: Tab onto a button
    // only moves to it, it presses nothing.
    Qt::FocusReason motivouscita = Qt::OtherFocusReason;
    // How many moves a field has refused so far.
    int rifiuti = 0;
    // A control the focus only passes through: its next FocusOut is no leave.
    QPointer<QWidget> sosta;
    // The control a click on a part of its child window that takes no focus
    // left for the window's frame, which hands the focus straight back.
    QPointer<QWidget> andata, ritorno;
    // Per child window's frame, the control the focus left it from for
    // another child window (the frame is only a key, never reached).
    QHash<const QMdiSubWindow*, QPointer<QWidget>> ritorni;
    // A refusal met by a move that was no click.
    void dimentica() { respinto = nullptr; }

private:
    QPointer<QWidget> entrato;   // the focus widget that heard a FocusIn last
    QPointer<QWidget> inarrivo;  // where a move goes, before its FocusIn
    QPointer<QWidget> lasciato;  // the control the move under way leaves
    // The control a field's refusal kept the focus from, and the field.
    QPointer<QWidget> respinto, ripreso;
};

Spostamenti* spostamenti = nullptr;

std::function<void(const QString&)>& suggeritore() {
    static std::function<void(const QString&)> f;
    return f;
}
const char* const suggerimento = "vesko_suggerimento";

// What leaves the window without storing anything, its cancel button or its
// frame (the close box), is never held back.
bool annulla(const QWidget* w) {
    return w->property("annulla").toBool() || qobject_cast<const QMdiSubWindow*>(w);
}

// The tab widget whose current page holds the focus widget `campo`, when
// `schede` is its tab bar and its tab `indice` would hide that page.
QTabWidget* paginalasciata(QTabBar* schede, int indice, QWidget* campo) {
    auto* t = qobject_cast<QTabWidget*>(schede->parentWidget());
    if (!t || t->tabBar() != schede || indice < 0 || indice == schede->currentIndex() ||
        !schede->isTabEnabled(indice) || !campo || !t->currentWidget() || !t->currentWidget()->isAncestorOf(campo))
        return nullptr;
    return t;
}

bool Spostamenti::eventFilter(QObject* o, QEvent* e) {
    if (!o->isWidgetType()) return false;
    // The first widget's first event: the application is whole.
    nominaelenchi();
    auto* w = static_cast<QWidget*>(o);
    // A click whose focus move the field being left refused does nothing
    // more: the refusal is the only answer, no command runs. A choice (an
    // option, a box) is no command: the field keeps the focus and the text
    // it refused, and the click chooses all the same, at once, since a
    // refusal's box may have taken the button's release.
    if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) && respinto &&
        (w == respinto || respinto->isAncestorOf(w)) && !annulla(respinto)) {
        auto* scelta = qobject_cast<QAbstractButton*>(respinto.data());
        if (scelta && !pulsantedicomando(scelta) && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            respinto = nullptr;
            if (scelta->isEnabled()) scelta->click();
        }
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) respinto = nullptr;
    // A tab whose click would hide the field with the focus first leaves
    // that field; the tab bar takes no focus of its own from a click.
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (auto* schede = qobject_cast<QTabBar*>(w)) {
            const int i = schede->tabAt(static_cast<QMouseEvent*>(e)->position().toPoint());
            if (paginalasciata(schede, i, QApplication::focusWidget())) {
                mostrapagina(schede, i);
                return true;
            }
        }
    }
    // A key or a click in the window the focus was going to ends the move:
    // a check that opened another window and let the focus go on leaves no
    // move under way behind it.
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress) && inarrivo &&
        w->window() == inarrivo->window())
        inarrivo = nullptr;
    // A window shown, or a page of its tabs: a screen reader finds each of
    // its controls named by the caption the user reads beside it.
    if (e->type() == QEvent::Show &&
        (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()) ||
         qobject_cast<QStackedWidget*>(w->parentWidget())))
        nominacontrolli(w);
    if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut) return false;
    // The control reached is named as it stands now (a row scrolled since).
    if (e->type() == QEvent::FocusIn && w == QApplication::focusWidget() && !w->isWindow()) nominacontrolli(w);
    const auto motivo = static_cast<QFocusEvent*>(e)->reason();
    // A window activated or a pop-up is no move: it leaves the move under
    // way as it was.
    const bool spostamento = motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
    if (e->type() == QEvent::FocusIn) {
        nonentrata = spostamento && w == ripreso ? e : nullptr;
        if (nonentrata) ripreso = nullptr;
        if (w == rientro) nonentrata = e;
        if (w == ritorno) {
            nonentrata = e;
            ritorno = nullptr;
        }
        // The focus a child window's frame gives back, as the window is
        // activated again, to the control it had when another child window
        // took it: the user did not enter it.
        if (QMdiSubWindow* propria = spostamento ? cornicedi(w) : nullptr) {
            if (motivo == Qt::OtherFocusReason && ritorni.value(propria) == w) nonentrata = e;
            ritorni.remove(propria);
        }
        if (w == QApplication::focusWidget()) entrato = w;
        if (spostamento && w == inarrivo) inarrivo = nullptr;
        // Back without being entered: no handler of the window shows its
        // hint, which a leave for another window took away.
        const QVariant suo = w->property(suggerimento);
        if ((!spostamento || e == nonentrata) && w == QApplication::focusWidget() && suo.isValid() && suggeritore())
            suggeritore()(suo.toString());
        return false;
    }
    if (!spostamento) return false;
    motivouscita = motivo;
    nonuscita = nullptr;
    // A control left for another child window is where its frame puts the
    // focus back when its window is activated again.
    if (QMdiSubWindow* propria = cornicedi(w)) {
        QWidget* dove = QApplication::focusWidget();
        if (dove != propria && (!dove || cornicedi(dove) != propria)) ritorni.insert(propria, w);
    }
    // A click on a part of a child window that takes no focus (a label, a
    // frame, a tab) gives the focus to the window's frame, which hands it
    // straight back: the control never left, nor is it entered again.
    auto* cornice = qobject_cast<QMdiSubWindow*>(QApplication::focusWidget());
    if (cornice && cornice != w && cornice == cornicedi(w)) {
        nonuscita = e;
        andata = w;
        return false;
    }
    if (andata && w == cornicedi(andata)) {
        if (QApplication::focusWidget() == andata) ritorno = andata;
        andata = nullptr;
        return false;
    }
    if (w == sosta) {
        nonuscita = e;
        sosta = nullptr;
    }
    if (w == inarrivo) {
        nonuscita = e;
        inarrivo = nullptr;
        // The focus went back to the control being left: it refused.
        if (lasciato && QApplication::focusWidget() == lasciato) {
            ++rifiuti;
            respinto = w;
            if (comando || qobject_cast<QAbstractButton*>(w)) ripreso = lasciato;
        }
    } else {
        lasciato = w;
        respinto = nullptr;
        ripreso = nullptr;
    }
    QWidget* destinazione = QApplication::focusWidget();
    if (destinazione && destinazione != w && destinazione != entrato) inarrivo = destinazione;
    return false;
}

// Watches from the moment the application exists.
void installaspostamenti() {
    spostamenti = new Spostamenti(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(spostamenti);
}
Q_COREAPP_STARTUP_FUNCTION(installaspostamenti)

}  // namespace

void mostrasuggerimenti(std::function<void(const QString&)> mostra) { suggeritore() = std::move(mostra); }

void suggerimentomostrato(const QString& testo) {
    if (QWidget* w = QApplication::focusWidget()) w->setProperty(suggerimento, testo);
}

QMdiSubWindow* cornicedi(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* c = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return c;
    return nullptr;
}

QPushButton* pulsante(QWidget* padre, const QString& nome, const QString& testo) {
    auto* p = new QPushButton(testo, padre);
    p->setObjectName(nome);
    // Enter on a button with the focus presses it, in every window as in a
    // dialog.
    p->setAutoDefault(true);
    return p;
}

QLabel* etichetta(QWidget* padre, const QString& nome, const QString& testo) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    return l;
}

QLabel* valore(QWidget* padre, const QString& nome, int larghezza) {
    QLabel* l = etichetta(padre, nome);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(twip(0, 0, larghezza, 0).width());
    return l;
}

void elencoscrivibile(QComboBox* c) {
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    // The default completer fills a typed prefix up to a listed entry.
    c->setCompleter(nullptr);
}

QRadioButton* opzione(QWidget* padre, const QString& nome, const QString& testo) {
    auto* o = new QRadioButton(testo, padre);
    o->setObjectName(nome);
    return o;
}

QString nomeriga(const char* controllo, int n) { return QStringLiteral("%1(%2)").arg(QLatin1String(controllo)).arg(n); }

QHBoxLayout* rigapulsanti(QPushButton* ok, QPushButton* annulla) {
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(ok);
    h->addWidget(annulla);
    return h;
}

void centra(QWidget* w, int frazione) {
    w->adjustSize();
    if (const QScreen* s = w->screen()) {
        const QRect r = s->availableGeometry();
        w->move(r.x() + (r.width() - w->width()) / 2, r.y() + (r.height() - w->height()) / frazione);
    }
}

void bordofisso(QWidget* w, Qt::WindowType tipo) {
    w->setWindowFlags(tipo | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                      Qt::MSWindowsFixedSizeDialogHint);
}

bool uscitadalcampo(QEvent* e, const QObject* campo) {
    if (!focuslasciato(e, campo)) return false;
    const auto* rifiutabile = dynamic_cast<const UscitaRifiutabile*>(campo);
    return !(rifiutabile && rifiutabile->rifiutauscita());
}

bool focuslasciato(QEvent* e, const QObject* campo) {
    if (e->type() != QEvent::FocusOut) return false;
    const auto motivo = static_cast<QFocusEvent*>(e)->reason();
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) return false;
    if (spostamenti && e == spostamenti->nonuscita) return false;
    // The field's window, or its frame in the main window's area, hidden
    // while closing: the focus goes away with it. A tab page hidden when
    // another tab is chosen is a leave like any other.
    for (auto* w = qobject_cast<const QWidget*>(campo); w; w = w->parentWidget()) {
        const bool finestra = w->isWindow() || qobject_cast<const QMdiSubWindow*>(w) ||
                              qobject_cast<const QMdiSubWindow*>(w->parentWidget());
        if (finestra && w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden()) return false;
    }
    return true;
}

bool entratanelcampo(QEvent* e) {
    if (e->type() != QEvent::FocusIn) return false;
    if (spostamenti && e == spostamenti->nonentrata) return false;
    const auto motivo = static_cast<QFocusEvent*>(e)->reason();
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

bool pulsantedicomando(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QRadioButton*>(w) &&
           !qobject_cast<const QCheckBox*>(w);
}

bool versocomando() {
    const QWidget* w = QApplication::focusWidget();
    if (spostamenti && !spostamenti->comando &&
        (spostamenti->motivouscita == Qt::TabFocusReason || spostamenti->motivouscita == Qt::BacktabFocusReason))
        return false;
    return pulsantedicomando(w) && !annulla(w);
}

void riprendifocus(QWidget* campo) {
    if (spostamenti) spostamenti->rientro = campo;
    campo->setFocus(Qt::OtherFocusReason);
    if (spostamenti) spostamenti->rientro = nullptr;
}

bool lasciacampo(QWidget* verso, Qt::FocusReason motivo) {
    if (!spostamenti) {
        verso->setFocus(motivo);
        return true;
    }
    QWidget* campo = QApplication::focusWidget();
    const int prima = spostamenti->rifiuti;
    spostamenti->comando = true;
    verso->setFocus(motivo);
    spostamenti->comando = false;
    spostamenti->dimentica();
    // A refusal's box takes the activation away under a window system, and
    // gives it back only after the field took the focus back: that move
    // sends no focus event, and shows only as the window's focus widget.
    const bool ripreso = campo && campo != verso && verso->window()->focusWidget() == campo;
    return (spostamenti->rifiuti == prima && !ripreso) || annulla(verso);
}

void mostrapagina(QTabBar* schede, int indice) {
    QWidget* campo = QApplication::focusWidget();
    QTabWidget* t = paginalasciata(schede, indice, campo);
    if (!t) return schede->setCurrentIndex(indice);
    if (!lasciacampo(schede, Qt::MouseFocusReason)) return;
    const bool sosta = QApplication::focusWidget() == schede;
    schede->setCurrentIndex(indice);
    if (!sosta || QApplication::focusWidget() != schede) return;
    // The focus goes on into the page shown, as it goes from a page hidden:
    // to the control last focused there, else to the first one in the tab
    // order, else to the page. The tab bar was only on its way.
    QWidget* pagina = t->currentWidget();
    QWidget* dove = pagina->focusWidget();
    for (QWidget* i = campo->nextInFocusChain(); !dove && i != campo; i = i->nextInFocusChain())
        if ((i->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !i->focusProxy() && i->isVisibleTo(pagina) &&
            i->isEnabled() && pagina->isAncestorOf(i))
            dove = i;
    if (spostamenti) spostamenti->sosta = schede;
    (dove ? dove : pagina)->setFocus(Qt::OtherFocusReason);
    if (spostamenti) spostamenti->sosta = nullptr;
}

void rifiuto(const QString& testo, const QString& titolo) {
    ui::beep();
    ui::messaggio(testo, ui::ok, ui::esclamazione, titolo);
}

}  // namespace controlli
