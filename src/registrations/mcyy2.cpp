/*
 * Wraps the registration screen in a modal dialog that loads an existing row and then replaces or
 * deletes it. The opener puts the search values in two globals, the dialog's constructor reads the
 * row through them, and the embedded body keeps the loaded copy. That copy feeds the warnings, the
 * replacement and the deletion. The body reports back to its dialog, which closes as accepted
 * after a rewrite and as rejected after the delete command.
 */
#include "registrations/mcyy2.h"

#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "archives/riporti.h"
#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/tasti.h"

using namespace nonsoggetti;

CorpoNonsoggetti::CorpoNonsoggetti(mcyy2* finestra) : mcyy(finestra, true), finestra_(finestra) {
    setObjectName(QStringLiteral("corpo"));
    Command4->setObjectName(QStringLiteral("Command2"));
    Command4->setText(QStringLiteral("&Elimina"));
}

void CorpoNonsoggetti::carica(const nonsoggetti::Caricata& c) {
    caricata_ = c;
    impostaregistro(c.registro);
    // With no row found only the register is set; the fields stay as the screen made them.
    if (!c.trovata) return;
    text1->impostatesto(c.valori.datareg);
    text20->setText(c.valori.causale);
    text6->impostavalore(c.valori.valore);
    text5->setText(c.valori.conto);
}

bool CorpoNonsoggetti::confermata(const nonsoggetti::Immissione& r) {
    // Without a loaded row there is no earlier month or amount to compare.
    if (!caricata_.trovata) return true;
    return registrazioni::confermaavvisi(registrazioni::avvisispostamento(
        postonelregistro(caricata_.registro, caricata_.valori.datareg), postonelregistro(r.registro, r.datareg),
        r.valore != caricata_.valori.valore));
}

void CorpoNonsoggetti::registrata() { finestra_->accept(); }

void CorpoNonsoggetti::Command4_Click() { finestra_->Command2_Click(); }

mcyy2::mcyy2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mcyy2"));
    setWindowTitle(QStringLiteral("Revisione importi non soggetti a registrazione iva"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    corpo = new CorpoNonsoggetti(this);
    Command1 = corpo->Command1;
    Command2 = corpo->Command4;
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(corpo);
    v->setSizeConstraint(QLayout::SetFixedSize);
    for (QPushButton* p : {Command1, Command2}) p->setAutoDefault(false);
    // Only its commands leave the window: Escape is no way out.
    controlli::escapesenzaannulla(this, false);

    // ---- Load ----
    corpo->carica(carica(registrodi(appoggio2), chiavericerca));
    corpo->text1->setFocus();
}

void mcyy2::showEvent(QShowEvent* e) {
    // Centred at the first show only; a spontaneous event comes from the window system, such as a
    // restore.
    if (!e->spontaneous() && !centrata_) {
        centrata_ = true;
        controlli::centra(this, 2);
    }
    QDialog::showEvent(e);
}

void mcyy2::Command2_Click() {
    // A failure is reported and leaves the registration whole. One of a
    // month printed finally or settled definitively is warned of first:
    // stopped, nothing is written and the window stays.
    const Caricata& c = corpo->caricata();
    if (c.trovata && !registrazioni::confermaavvisi(registrazioni::avvisispostamento(
                                                         postonelregistro(c.registro, c.valori.datareg), std::nullopt)
                                                     << avvisoannoaperto()))
        return;
    annulla(c);
    // reject() is overridden to do nothing, so done() is called directly to close the window.
    QDialog::done(QDialog::Rejected);
}

int aprirevisionenonsoggetti(const QString& numreg, const QString& registro) {
    // Both globals must be set before the dialog is built, since its constructor reads them.
    chiavericerca = numreg;
    appoggio2 = registro;
    mcyy2 w;
    return w.exec();
}
