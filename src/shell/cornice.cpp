/*
 * Gives MDI child windows a border that cannot be resized, with the choices stored as dynamic
 * properties on the child itself. A window already inside a QMdiSubWindow has its frame changed at
 * once; otherwise an event filter waits for it to be given one. Both paths take their flags from
 * the same function, so the no-close mark must be set before either runs.
 */
#include "shell/cornice.h"

#include <QEvent>
#include <QMdiSubWindow>

#include "platform/controls/tasti.h"

namespace {

const char* const proprieta = "vesko_cornicefissa";
const char* const senzachiusura = "vesko_senzachiusura";

// A null `finestra`, as from a frame holding no widget, gets the flags with the close box.
Qt::WindowFlags bandierefisse(const QWidget* finestra) {
    if (finestra && finestra->property(senzachiusura).toBool())
        return Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    return Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
}

// The frame a window enters takes the fixed border at once.
class Cornice : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::ParentChange)
            if (auto* c = qobject_cast<QMdiSubWindow*>(static_cast<QWidget*>(o)->parentWidget()))
                if (c->windowFlags() != bandierefisse(c->widget())) c->setWindowFlags(bandierefisse(c->widget()));
        return false;
    }
};

}  // namespace

void fissacornice(QMdiSubWindow* cornice) {
    const Qt::WindowFlags bandiere = bandierefisse(cornice->widget());
    if (cornice->windowFlags() != bandiere) cornice->setWindowFlags(bandiere);
    // The current size becomes both minimum and maximum, so any adjustSize() must come first.
    cornice->setFixedSize(cornice->size());
}

bool haicornicefissa(const QWidget* finestra) { return finestra->property(proprieta).toBool(); }

void cornicefissa(QWidget* finestra) {
    // The property doubles as a guard: repeated calls add no second filter. The filter is a child
    // of `finestra` and dies with it.
    if (!haicornicefissa(finestra)) {
        finestra->setProperty(proprieta, true);
        finestra->installEventFilter(new Cornice(finestra));
    }
    if (auto* cornice = qobject_cast<QMdiSubWindow*>(finestra->parentWidget())) fissacornice(cornice);
}

void cornicesenzachiusura(QWidget* finestra) {
    finestra->setProperty(senzachiusura, true);
    // On its own (no main window around it) the window has a title only.
    if (finestra->isWindow())
        finestra->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::MSWindowsFixedSizeDialogHint);
    cornicefissa(finestra);
}

// Runs at each show, fixing the frame again at its size of that moment.
void FinestraFissa::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    cornicefissa(this);
}

FinestraFissa::FinestraFissa(QWidget* parent, Qt::WindowFlags f) : QWidget(parent, f) {
    controlli::escapesenzaannulla(this, true);
}
