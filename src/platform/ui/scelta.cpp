// Boxes whose buttons name what they do: one that waits for its answer, and
// one that stays over a wait going on by itself while the caller serves the
// events through it.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

#include <utility>
#include <vector>

#include "platform/ui/ui.h"

namespace ui {
namespace {

// Asks a question whose answer is the 0-based index of a button. scelta runs the box to its end
// and returns the answer; SceltaInAttesa only shows it, and the caller must keep calling servi,
// which runs the events and hands over a press or -1. Both use the same Box, which notes the press
// in premuto_ and closes itself only while chiudiaclic_ is true. An installed responder replaces
// the box in both cases.
QStyle::StandardPixmap pixmap(Icona i) {
    switch (i) {
    case critico: return QStyle::SP_MessageBoxCritical;
    case domanda: return QStyle::SP_MessageBoxQuestion;
    case esclamazione: return QStyle::SP_MessageBoxWarning;
    default: return QStyle::SP_MessageBoxInformation;
    }
}

// The box: its icon and words over a row of the buttons named.
class Box : public QDialog {
public:
    Box(const QString& testo, const QStringList& pulsanti, Icona icona, const QString& titolo)
        : QDialog(QApplication::activeWindow()) {
        setObjectName(QStringLiteral("Scelta"));
        setWindowTitle(titolo.isEmpty() ? titoloapplicazione() : titolo);
        auto* v = new QVBoxLayout(this);
        auto* riga = new QHBoxLayout;
        if (icona != nessuna) {
            auto* figura = new QLabel(this);
            const int lato = style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
            figura->setPixmap(style()->standardIcon(pixmap(icona)).pixmap(lato, lato));
            figura->setAlignment(Qt::AlignTop);
            riga->addWidget(figura);
        }
        testo_ = new QLabel(this);
        testo_->setObjectName(QStringLiteral("Testo"));
        testo_->setWordWrap(true);
        // Wide enough for the window title as well, which the layout would not take into account
        // by itself.
        testo_->setMinimumWidth(std::max(320, larghezzatitolo(windowTitle())));
        testo_->setMaximumWidth(560);
        riga->addWidget(testo_, 1);
        v->addLayout(riga);
        auto* tasti = new QHBoxLayout;
        tasti->addStretch(1);
        for (int i = 0; i < pulsanti.size(); ++i) {
            auto* b = new QPushButton(pulsanti[i], this);
            b->setAutoDefault(true);
            connect(b, &QPushButton::clicked, this, [this, i] {
                // Recorded before done, which ends the dialog's loop: the callers read the answer
                // from here, not from the dialog's result.
                premuto_ = i;
                if (chiudiaclic_) done(i + 1);
            });
            tasti->addWidget(b);
            bottoni_.push_back(b);
        }
        v->addLayout(tasti);
        // The window follows its contents, so it resizes when imposta puts in a longer or shorter
        // text or a button is hidden.
        v->setSizeConstraint(QLayout::SetFixedSize);
        imposta(testo);
    }
    void imposta(const QString& testo) { testo_->setText(QString(testo).replace('\r', '\n')); }
    // Escape and the close box: the last button.
    void reject() override {
        // With no buttons this gives -1, the same as no answer.
        premuto_ = int(bottoni_.size()) - 1;
        // In a waiting box the press is only noted; the box stays until its SceltaInAttesa is
        // destroyed.
        if (chiudiaclic_) QDialog::reject();
    }

    std::vector<QPushButton*> bottoni_;
    // -1 means no answer yet.
    int premuto_ = -1;
    bool chiudiaclic_ = true;

private:
    QLabel* testo_;
};

}  // namespace

int scelta(const QString& testo, const QStringList& pulsanti, Icona icona, const QString& titolo, int predefinito) {
    domandaintransazione(QStringLiteral("scelta [%1] %2").arg(titolo, testo));
    // The message counts buttons from 1, so a predefinito of 0 goes in as 1.
    const Messaggio m{icona, titolo, testo, ok, predefinito + 1};
    if (Risponditore* r = risponditoreinstallato()) return r->scelta(m, pulsanti);
    // With nobody to ask, the answer is the last button, as for Escape; an empty list gives -1.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || pulsanti.isEmpty())
        return int(pulsanti.size()) - 1;
    Box box(testo, pulsanti, icona, titolo);
    if (predefinito >= 0 && predefinito < int(box.bottoni_.size())) box.bottoni_[predefinito]->setDefault(true);
    eseguidialogo(box);
    return box.premuto_ < 0 ? int(pulsanti.size()) - 1 : box.premuto_;
}

struct SceltaInAttesa::Stato {
    // The box is a child of the window active when it opened and can be destroyed with it; the
    // guarded pointer then turns null, and the uses below test for that.
    QPointer<Box> box;
    int daldialogo = -1;  // the responder's answer as the box showed
    QString testo;
};

SceltaInAttesa::SceltaInAttesa(const QString& testo, const QStringList& pulsanti, Icona icona, const QString& titolo)
    : d_(new Stato) {
    d_->testo = testo;
    if (Risponditore* r = risponditoreinstallato()) {
        // Kept until the first servi, because a constructor cannot return an answer.
        d_->daldialogo = r->sceltainattesa(Messaggio{icona, titolo, testo, ok, 1}, pulsanti);
        return;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    d_->box = new Box(testo, pulsanti, icona, titolo);
    d_->box->chiudiaclic_ = false;
    // The other windows wait while the box stands; the box answers.
    d_->box->setWindowModality(Qt::ApplicationModal);
    d_->box->show();
    d_->box->raise();
    d_->box->activateWindow();
}

SceltaInAttesa::~SceltaInAttesa() {
    delete d_->box.data();
    delete d_;
}

void SceltaInAttesa::aggiorna(const QString& testo) {
    // Callers may repeat the same text at every turn of their wait without the label being set
    // again.
    if (testo == d_->testo) return;
    d_->testo = testo;
    if (Risponditore* r = risponditoreinstallato()) return r->sceltaaggiornata(testo);
    if (d_->box) d_->box->imposta(testo);
}

// The other buttons keep their indexes. Escape still answers with the last button, even when that
// one is hidden.
void SceltaInAttesa::nascondi(int pulsante) {
    if (d_->box && pulsante >= 0 && pulsante < int(d_->box->bottoni_.size())) d_->box->bottoni_[pulsante]->hide();
}

// Serves the events for about the given time and returns the button pressed, or -1. At least one
// round is made, even for 0 milliseconds.
int SceltaInAttesa::servi(int millisecondi) {
    // Each answer is handed over once and then cleared, so the next call waits for a new one.
    if (d_->daldialogo >= 0) return std::exchange(d_->daldialogo, -1);
    if (Risponditore* r = risponditoreinstallato()) {
        // The test's own timers and the windows still run meanwhile.
        QElapsedTimer t;
        t.start();
        do {
            QCoreApplication::processEvents();
            if (const int s = r->sceltadurante(); s >= 0) return s;
            QThread::msleep(10);
        } while (t.elapsed() < millisecondi);
        return -1;
    }
    QElapsedTimer t;
    t.start();
    do {
        if (!QCoreApplication::instance()) break;
        QCoreApplication::processEvents();
        if (d_->box && d_->box->premuto_ >= 0) return std::exchange(d_->box->premuto_, -1);
        // Keeps the loop from using a whole processor, at the cost of noticing a press up to about
        // 10 ms late.
        QThread::msleep(10);
    } while (t.elapsed() < millisecondi);
    return -1;
}

}  // namespace ui
