#include "platform/controls/finestre.h"

#include <cmath>

#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/ui/ui.h"

namespace controlli {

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
    if (e->type() != QEvent::FocusOut) return false;
    const auto motivo = static_cast<QFocusEvent*>(e)->reason();
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) return false;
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
