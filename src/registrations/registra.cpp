/*
 * Runs each group's registration in turn; a new group needs its call here.
 */
#include "registrations/registra.h"

void registraregistrations() {
    registrafatturevendita();
    registrafattureacquisto();
    registrarevisionefattura();
    registracorrispettivi();
    registraimportinonsoggetti();
    registrarevisioniregistrazioni();
    registraselettore();
}
