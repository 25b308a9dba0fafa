/*
 * Calls the two group registrations, the statistics windows before the agenda.
 */
#include "statistics/registra.h"

void registrastatistics() {
    registrastatistiche();
    registraagenda();
}
