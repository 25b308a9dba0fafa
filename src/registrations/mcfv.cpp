/*
 * Opens the shared registration screen for a sales invoice.
 */
#include "registrations/mcfv.h"

mcfv::mcfv(QWidget* parent) : FinestraRegistrazione(registrazioni::Genere::fatturavendita, parent) {}
