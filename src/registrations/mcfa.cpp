/*
 * Keeps the supplier credit note command off while a purchase window is open, and gives the
 * registration date its own exit step.
 */
#include "registrations/mcfa.h"

#include <QCloseEvent>

#include "archives/avvisi.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "shell/registro.h"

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
    // Unlike in the takings screen, a refused date returns before avvisogiornale is reached.
    if (!valida) {
        text1->setFocus();
        return;
    }
    avvisogiornale(data);
}
