/*
 * Opens the purchase invoice screen as a supplier credit note.
 */
#include "registrations/mcca.h"

MCCA::MCCA(QWidget* parent) : MCFA(registrazioni::Genere::notacreditofornitore, parent) {}
