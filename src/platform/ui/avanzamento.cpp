// The progress of a long run: a bar that moves while the run goes on in the
// click that started it, the events served now and then so that the windows
// are repainted, and every click, key and close held off meanwhile, so that
// nothing of the window acts twice or goes away under the run.
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "platform/isam/postazioni.h"
#include "platform/ui/ui.h"

namespace ui {

namespace {

// How often at most the events are served while a run reports.
qint64 intervalloeventi = 100;

std::pair<qint64, qint64> raggiunto{0, 0};

bool ingresso(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close: return true;
    default: return false;
    }
}

// Holds off the user's input to every window for as long as it lives, except
// to a box the run itself opens (an error report that waits for its OK).
class Blocco : public QObject {
public:
    Blocco() : primadellavvio_(QApplication::activeModalWidget()) { qApp->installEventFilter(this); }
    ~Blocco() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (!ingresso(e->type())) return false;
        QWidget* modale = QApplication::activeModalWidget();
        const bool boxdellavoro = modale && modale != primadellavvio_;
        if (!o->isWidgetType()) return !boxdellavoro;
        auto* w = static_cast<QWidget*>(o);
        if (e->type() == QEvent::Close && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w)) return false;
        return !(boxdellavoro && w->window() == modale);
    }

private:
    QPointer<QWidget> primadellavvio_;
};

// The box over a window that has no bar of its own.
class Riquadro : public QDialog {
public:
    Riquadro(QWidget* finestra, const QString& testo)
        : QDialog(finestra, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowDoesNotAcceptFocus) {
        setObjectName(QStringLiteral("Avanzamento"));
        // The keyboard stays where it was: the window gets it back whole.
        setAttribute(Qt::WA_ShowWithoutActivating);
        if (finestra) {
            setWindowTitle(finestra->window()->windowTitle());
            setFont(finestra->font());
        }
        auto* v = new QVBoxLayout(this);
        auto* l = new QLabel(testo, this);
        l->setObjectName(QStringLiteral("Testo"));
        l->setAlignment(Qt::AlignCenter);
        v->addWidget(l);
        barra = new QProgressBar(this);
        barra->setObjectName(QStringLiteral("ProgressBar1"));
        barra->setRange(0, 0);
        barra->setMinimumWidth(300);
        barra->setTextVisible(false);
        v->addWidget(barra);
        conteggio = new QLabel(this);
        conteggio->setObjectName(QStringLiteral("Conteggio"));
        conteggio->setAlignment(Qt::AlignCenter);
        v->addWidget(conteggio);
        v->setSizeConstraint(QLayout::SetFixedSize);
    }
    QProgressBar* barra;
    QLabel* conteggio;

protected:
    // Not closed from outside while the run lasts, nor by Escape.
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
    void reject() override {}
};

}  // namespace

// The title of the window a run belongs to: its own, or its frame's.
static QString titolodi(const QWidget* finestra) {
    for (const QWidget* w = finestra; w; w = w->parentWidget())
        if (!w->windowTitle().trimmed().isEmpty()) return w->windowTitle().trimmed();
    return QString();
}

struct Progresso::Stato {
    explicit Stato(QWidget* finestra) : lavoro(titolodi(finestra)) {}
    // Named in this workstation's record while it runs: one that waits for
    // an archive this run holds tells its user what holds it.
    VmxLavoroInCorso lavoro;
    Blocco blocco;
    QPointer<QProgressBar> barra;
    QPointer<Riquadro> riquadro;
    QElapsedTimer tempo;
    qint64 fatti = -1, totale = 0;  // the last figures reported
    QPointer<QWidget> attiva = QApplication::activeWindow();

    // The figures on the bar and in the count.
    void mostra() {
        if (fatti < 0) return;
        if (QProgressBar* b = barra) {
            const qint64 massimo = std::max<qint64>(totale, 0);
            // Figures beyond an int go to the bar divided.
            const qint64 scala = massimo / std::numeric_limits<int>::max() + 1;
            if (b->minimum() != 0 || b->maximum() != int(massimo / scala)) b->setRange(0, int(massimo / scala));
            b->setValue(int(std::clamp<qint64>(fatti, 0, massimo) / scala));
        }
        if (riquadro) {
            const QLocale l;
            riquadro->conteggio->setText(
                totale > 0 ? QStringLiteral("%1 di %2").arg(l.toString(fatti), l.toString(totale)) : QString());
        }
    }
};

namespace {
// The box shown over the middle of `finestra`.
void mostrasopra(Riquadro* riquadro, QWidget* finestra) {
    riquadro->adjustSize();
    if (finestra) {
        const QRect r = finestra->window()->frameGeometry();
        riquadro->move(r.center() - QPoint(riquadro->width() / 2, riquadro->height() / 2));
    }
    riquadro->show();
}
}  // namespace

Progresso::Progresso(QWidget* finestra, const QString& testo, QProgressBar* barra) : d_(new Stato(finestra)) {
    raggiunto = {0, 0};
    d_->barra = barra;
    if (!barra) {
        d_->riquadro = new Riquadro(finestra, testo);
        d_->barra = d_->riquadro->barra;
        mostrasopra(d_->riquadro, finestra);
    }
    QCoreApplication::processEvents();
    d_->tempo.start();
}

Progresso::~Progresso() {
    // A window's own bar keeps where the run got to.
    d_->mostra();
    delete d_->riquadro.data();
    // Activated again where a window system gave the box the activation.
    if (d_->attiva && d_->attiva->isVisible() && QApplication::activeWindow() != d_->attiva) {
        d_->attiva->activateWindow();
        // The activation arrives with the events; input still held off.
        QCoreApplication::processEvents();
    }
    delete d_;
}

Avanzamento Progresso::avanzamento() {
    return [this](qint64 fatti, qint64 totale) { avanza(fatti, totale); };
}

void Progresso::avanza(qint64 fatti, qint64 totale) {
    raggiunto = {fatti, totale};
    d_->fatti = fatti;
    d_->totale = totale;
    if (d_->tempo.elapsed() < intervalloeventi) return;
    d_->tempo.restart();
    d_->mostra();
    QCoreApplication::processEvents();
}

std::pair<qint64, qint64> Progresso::ultimo() { return raggiunto; }

void Progresso::impostaintervallo(qint64 millisecondi) { intervalloeventi = millisecondi; }

qint64 Progresso::intervallo() { return intervalloeventi; }

// ---- a wait for another workstation ---------------------------------------

namespace {

QString parole;  // the words shown
QPointer<Riquadro> riquadroattesa;

// How long the words stay once the waits stop serving the events: a wait
// serves them every twentieth of a second.
constexpr int kDopoAttesa = 300;

QTimer& finedellattesa() {
    static QTimer* t = [] {
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, [] { mostraattesa(QString()); });
        return timer;
    }();
    return *t;
}

bool inthreadfinestre() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The box of the words over the active window, made or brought up to date.
void mostrariquadro(const QString& testo) {
    if (riquadroattesa) {
        riquadroattesa->findChild<QLabel*>(QStringLiteral("Testo"))->setText(testo);
        riquadroattesa->adjustSize();
        return;
    }
    QWidget* finestra = QApplication::activeWindow();
    riquadroattesa = new Riquadro(finestra, testo);
    riquadroattesa->setObjectName(QStringLiteral("Attesa"));
    auto* etichetta = riquadroattesa->findChild<QLabel*>(QStringLiteral("Testo"));
    etichetta->setWordWrap(true);
    etichetta->setMaximumWidth(480);
    mostrasopra(riquadroattesa, finestra);
}

}  // namespace

void serviattesa() {
    if (!inthreadfinestre()) return;
    if (!parole.isEmpty()) finedellattesa().start(kDopoAttesa);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    // A close is no input for the event loop: held off here.
    Blocco blocco;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void mostraattesa(const QString& testo) {
    // Another thread's wait (a read of its own) serves nobody's window.
    if (QCoreApplication::instance() && !inthreadfinestre()) return;
    if (testo == parole) return;
    parole = testo;
    if (QCoreApplication::instance()) {
        if (testo.isEmpty()) {
            finedellattesa().stop();
            delete riquadroattesa.data();
        } else {
            finedellattesa().start(kDopoAttesa);
            if (qobject_cast<QApplication*>(QCoreApplication::instance())) mostrariquadro(testo);
        }
    }
    // Told once the box stands as the person sees it.
    if (Risponditore* r = risponditoreinstallato()) r->attesa(testo);
}

QString attesamostrata() { return parole; }

}  // namespace ui
