/*
 * Waits for a window to be given a new parent and, when that parent is an MDI frame, replaces the
 * frame's window flags.
 */
#include "printing/cornice.h"

#include <QEvent>
#include <QMdiSubWindow>

namespace {

class Cornice : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::ParentChange)
            if (auto* c = qobject_cast<QMdiSubWindow*>(static_cast<QWidget*>(o)->parentWidget()))
                c->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        // Not consumed: the window still receives the event itself.
        return false;
    }
};

}  // namespace

void senzaridimensiona(QWidget* finestra) { finestra->installEventFilter(new Cornice(finestra)); }
