/*
 * Opens the revision of a sales invoice, with Escape enabled to close it.
 */
#include "registrations/mcfv2.h"

mcfv2::mcfv2(QWidget* parent)
    : FinestraRevisione(registrazioni::Genere::fatturavendita, QStringLiteral("mcfv2"),
                        QStringLiteral("Revisione fattura vendita"), true, parent) {}

int aprirevisionefattura(const QString& numreg) { return aprirevisione<mcfv2>(numreg); }
