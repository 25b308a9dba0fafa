/*
 * Opens the shared registration screen for a customer credit note.
 */
#include "registrations/mccv.h"

mccv::mccv(QWidget* parent) : FinestraRegistrazione(registrazioni::Genere::notacreditocliente, parent) {}
