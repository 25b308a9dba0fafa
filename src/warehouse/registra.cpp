/*
 * Registers the warehouse windows, one call for each group.
 */
#include "warehouse/registra.h"

void registrawarehouse() {
    registramovimentimagazzino();
    registraricostruzionemagazzino();
    registraelencomovimenti();
    registrastampemovimenti();
    registrastampearticoli();
}
