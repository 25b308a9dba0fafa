#include "platform/controls/finestre.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>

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

void rifiuto(const QString& testo, const QString& titolo) {
    ui::beep();
    ui::messaggio(testo, ui::ok, ui::esclamazione, titolo);
}

}  // namespace controlli
