#include "registrations/mcfa.h"

#include <QCloseEvent>

#include "archives/avvisi.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "shell/mdiform1.h"

using namespace registrazioni;

MCFA::MCFA(QWidget* parent) : MCFA(Genere::fatturaacquisto, parent) {}

MCFA::MCFA(Genere genere, QWidget* parent) : FinestraRegistrazione(genere, parent) {
    // Neither purchase window opens the credit note's while one is open.
    abilitanotacreditofornitore(false);
}

void MCFA::closeEvent(QCloseEvent* e) {
    abilitanotacreditofornitore(true);
    FinestraRegistrazione::closeEvent(e);
}

void MCFA::text1_LostFocus() {
    QString data = text1->testo();
    const bool valida = escedatareg(data);
    text1->impostatesto(data);
    if (!valida) {
        text1->setFocus();
        return;
    }
    avvisogiornale(data);
}

void MCFA::text7_GotFocus() {
    // The proposal replaces whatever the field held, a refused protocol too.
    text7->setText(QString::number(propostaprotocollo()));
}

void MCFA::text7_LostFocus() {
    if (protocolloregistrato(text7->text())) {
        controlli::rifiuto(QStringLiteral("Protocollo già registrato"));
        text7->setFocus();
        return;
    }
    QString data = text1->testo();
    avvisoregistroacquisti(data);
}
