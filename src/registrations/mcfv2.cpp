#include "registrations/mcfv2.h"

#include <QKeyEvent>
#include <QShowEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"

using namespace registrazioni;

CorpoRevisione::CorpoRevisione(mcfv2* finestra)
    : FinestraRegistrazione(Genere::fatturavendita, finestra, true), finestra_(finestra) {
    setObjectName(QStringLiteral("corpo"));
    Command4->setText(QStringLiteral("&Elimina"));
}

void CorpoRevisione::carica(const FatturaRevisione& f) {
    caricata_ = f;
    sostituita_ = ::sostituita(f);
    if (f.trovata) {
        text1->impostatesto(f.datareg);
        text3->impostatesto(f.datadocumento);
        text2->setText(f.numero);
        text5->setText(f.cliente);
    }
    // As stored, no field exit, no VAT: an unchanged registration balances.
    for (size_t n = 0; n < 9; ++n) {
        const RigaRevisione& r = f.righe[n];
        controp[n]->setText(r.conto);
        imponibile[n]->setText(r.imponibile);
        codiva[n]->setText(r.codiceiva);
        importoiva[n]->setText(r.importoiva);
    }
    text6->impostavalore(f.totale);
}

void CorpoRevisione::text3_GotFocus() {
    const QString data = text3->testo();
    text3->impostamaschera(QStringLiteral("%%/%%/%%%%"));
    text3->impostatesto(data);
}

void CorpoRevisione::registrata(const Registrazione&) { finestra_->accept(); }

void CorpoRevisione::Command4_Click() { finestra_->Command4_Click(); }

mcfv2::mcfv2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mcfv2"));
    setWindowTitle(QStringLiteral("Revisione fattura vendita"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    corpo = new CorpoRevisione(this);
    text1 = corpo->text1;
    text2 = corpo->text2;
    text3 = corpo->text3;
    text5 = corpo->text5;
    text6 = corpo->text6;
    Command1 = corpo->Command1;
    Command4 = corpo->Command4;
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(corpo);
    v->setSizeConstraint(QLayout::SetFixedSize);
    // As in the sales window, Enter presses nothing.
    for (QPushButton* p : {Command1, Command4}) p->setAutoDefault(false);

    // ---- Load ----
    corpo->carica(caricarevisionefattura(chiavericerca));
    text1->setFocus();
}

void mcfv2::showEvent(QShowEvent* e) {
    // Placed at the size it shows with.
    if (!e->spontaneous() && !centrata_) {
        centrata_ = true;
        controlli::centra(this, 2);
    }
    QDialog::showEvent(e);
}

void mcfv2::Command4_Click() {
    // A registration gone meanwhile, or never found: nothing to annul. A
    // failure is reported and leaves it whole.
    const FatturaRevisione& f = corpo->caricata();
    if (f.trovata) annulla(tipo(Genere::fatturavendita), sostituita(f));
    QDialog::done(QDialog::Rejected);
}

void mcfv2::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        Command4->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

int aprirevisionefattura(const QString& numreg) {
    chiavericerca = numreg;
    mcfv2 w;
    return w.exec();
}
