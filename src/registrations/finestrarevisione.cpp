/*
 * Shows a stored registration in the ordinary registration screen, placed inside a modal dialog,
 * so that it can be changed or annulled. The dialog loads the registration named by
 * `chiavericerca`, which the caller must set before constructing it, and hands it to the body. The
 * body keeps it as the reference for later checks and overrides the field handlers that would
 * replace loaded values with proposals. A successful posting accepts the dialog; an annulment
 * closes it as rejected.
 */
#include "registrations/finestrarevisione.h"

#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "archives/avvisi.h"
#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"

using namespace registrazioni;

CorpoRevisione::CorpoRevisione(Genere genere, FinestraRevisione* finestra)
    : FinestraRegistrazione(genere, finestra, true), finestra_(finestra) {
    setObjectName(QStringLiteral("corpo"));
    Command4->setText(QStringLiteral("&Elimina"));
}

void CorpoRevisione::carica(const FatturaRevisione& f) {
    caricata_ = f;
    // The `::` is needed: a plain call would find the member function of the same name, which
    // takes no argument.
    sostituita_ = ::sostituita(f);
    // The loaded document date is no proposal of the number's leave.
    propostadata_.clear();
    if (f.trovata) {
        text1->impostatesto(f.datareg);
        if (text7) text7->setText(f.protocollo);
        text3->impostatesto(f.datadocumento);
        text2->setText(f.numero);
        text5->setText(f.cliente);
        // The code is kept only along with a name, so an empty party field never carries one.
        codiceintestatario_ = f.cliente.isEmpty() ? QString() : f.intestatario;
    }
    // As stored: an unchanged registration balances.
    caricarighe(f.righe);
    text6->impostavalore(f.totale);
}

// Runs after the checks and before the posting, comparing against the registration as loaded;
// false leaves everything unwritten.
bool CorpoRevisione::confermata(const Immissione& r) { return confermarevisione(tipo_, caricata_, r); }

void CorpoRevisione::text1_LostFocus() {
    if (!tipo_.acquisti) {
        FinestraRegistrazione::text1_LostFocus();
        return;
    }
    // The purchase revisions warn of the journal whether the date passed
    // or not.
    QString data = text1->testo();
    // The base handler is not called here because it returns neither the verdict nor the checked
    // date, and the journal warning needs that date.
    const bool valida = escedatareg(data);
    text1->impostatesto(data);
    if (!valida) text1->setFocus();
    avvisogiornale(data);
}

void CorpoRevisione::text2_LostFocus() {
    // For purchases, leaving the number neither proposes a document date nor looks for a
    // duplicate.
    if (!tipo_.acquisti) FinestraRegistrazione::text2_LostFocus();
}

void CorpoRevisione::text3_GotFocus() {
    // Read before the mask is set and put back after it, so that entering the field keeps the
    // loaded date; the base handler would blank it.
    const QString data = text3->testo();
    text3->impostamaschera(QStringLiteral("%%/%%/%%%%"));
    text3->impostatesto(data);
}

void CorpoRevisione::text7_GotFocus() {
    // A loaded protocol stays; only an empty field gets the proposal.
    if (text7->text().isEmpty()) FinestraRegistrazione::text7_GotFocus();
}

// The base version empties the screen for the next registration; a revision is finished, so the
// dialog closes.
void CorpoRevisione::registrata(const Registrazione&) { finestra_->accept(); }

void CorpoRevisione::Command4_Click() { finestra_->Command4_Click(); }

FinestraRevisione::FinestraRevisione(Genere g, const QString& nome, const QString& titolo, bool escape,
                                     QWidget* parent)
    : QDialog(parent), genere(g), escape_(escape) {
    setObjectName(nome);
    setWindowTitle(titolo);
    // With CustomizeWindowHint only the hints listed are shown, so the title bar has no close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    corpo = new CorpoRevisione(genere, this);
    // These are the body's own widgets under a second name, not copies; `text7` is null unless the
    // kind is a purchase.
    text1 = corpo->text1;
    text2 = corpo->text2;
    text3 = corpo->text3;
    text5 = corpo->text5;
    text6 = corpo->text6;
    text7 = corpo->text7;
    Command1 = corpo->Command1;
    Command4 = corpo->Command4;
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(corpo);
    v->setSizeConstraint(QLayout::SetFixedSize);
    // As in the registration windows, Enter presses nothing.
    for (QPushButton* p : {Command1, Command4}) p->setAutoDefault(false);

    // ---- Load ----
    corpo->carica(caricarevisione(genere, chiavericerca));
    text1->setFocus();
}

void FinestraRevisione::showEvent(QShowEvent* e) {
    // Placed at the size it shows with.
    if (!e->spontaneous() && !centrata_) {
        centrata_ = true;
        controlli::centra(this, 2);
    }
    QDialog::showEvent(e);
}

// Closes through done(), not reject(), because reject() does nothing when `escape_` is false.
void FinestraRevisione::Command4_Click() {
    // A registration gone meanwhile: nothing to annul. Stopped at a warning,
    // the window stays.
    if (annullarevisione(tipo(genere), corpo->caricata())) QDialog::done(QDialog::Rejected);
}

// QDialog calls this for Escape, so with `escape_` false the key leaves the window open.
void FinestraRevisione::reject() {
    if (escape_) QDialog::done(QDialog::Rejected);
}
