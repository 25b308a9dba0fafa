#include "platform/controls/finestre.h"

#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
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

private:
    QPointer<QWidget> entrato;   // the focus widget that heard a FocusIn last
    QPointer<QWidget> inarrivo;  // where a move goes, before its FocusIn
};

Spostamenti* spostamenti = nullptr;

bool Spostamenti::eventFilter(QObject* o, QEvent* e) {
    if (!o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    // A key or a click in the window the focus was going to ends the move:
    // a check that opened another window and let the focus go on leaves no
    // move under way behind it.
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress) && inarrivo &&
        w->window() == inarrivo->window())
        inarrivo = nullptr;
    if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut) return false;
    const auto motivo = static_cast<QFocusEvent*>(e)->reason();
    // A window activated or a pop-up is no move: it leaves the move under
    // way as it was.
    const bool spostamento = motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
    if (e->type() == QEvent::FocusIn) {
        if (w == QApplication::focusWidget()) entrato = w;
        if (spostamento && w == inarrivo) inarrivo = nullptr;
        return false;
    }
    if (!spostamento) return false;
    nonuscita = nullptr;
    if (w == inarrivo) {
        nonuscita = e;
        inarrivo = nullptr;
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

CampoTesto* campo(QWidget* padre, const QString& nome, int lunghezza) {
    auto* c = new CampoTesto(padre);
    c->setObjectName(nome);
    if (lunghezza > 0) c->setMaxLength(lunghezza);
    return c;
}

CampoNumerico* numero(QWidget* padre, const QString& nome, int intere, int decimali, bool negativi) {
    auto* c = new CampoNumerico(padre);
    c->setObjectName(nome);
    cifre(c, intere, decimali, negativi);
    c->setAlignment(Qt::AlignRight);
    return c;
}

void cifre(CampoNumerico* c, int intere, int decimali, bool negativi) {
    c->impostacifre(intere, decimali);
    const double massimo = std::pow(10.0, intere) - std::pow(10.0, -decimali);
    c->impostalimiti(negativi ? -massimo : 0, massimo);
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
    const auto* numero = qobject_cast<const CampoNumerico*>(campo);
    return !(numero && numero->puntononletto());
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
    const auto motivo = static_cast<QFocusEvent*>(e)->reason();
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

void rifiuto(const QString& testo, const QString& titolo) {
    ui::beep();
    ui::messaggio(testo, ui::ok, ui::esclamazione, titolo);
}

}  // namespace controlli
