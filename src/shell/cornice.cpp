#include "shell/cornice.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>

namespace {

const char* const proprieta = "vesko_cornicefissa";

Qt::WindowFlags bandierefisse() {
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
                if (c->windowFlags() != bandierefisse()) c->setWindowFlags(bandierefisse());
        return false;
    }
};

}  // namespace

void fissacornice(QMdiSubWindow* cornice) {
    if (cornice->windowFlags() != bandierefisse()) cornice->setWindowFlags(bandierefisse());
    cornice->setFixedSize(cornice->size());
}

bool haicornicefissa(const QWidget* finestra) { return finestra->property(proprieta).toBool(); }

void cornicefissa(QWidget* finestra) {
    if (!haicornicefissa(finestra)) {
        finestra->setProperty(proprieta, true);
        finestra->installEventFilter(new Cornice(finestra));
    }
    if (auto* cornice = qobject_cast<QMdiSubWindow*>(finestra->parentWidget())) fissacornice(cornice);
}

void FinestraFissa::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    cornicefissa(this);
}

void FinestraFissa::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
