/*
 * Sets what tells the three revision windows apart, handed to FinestraRevisione: the kind of
 * registration, the object name, the title and a flag that is true for the customer credit note
 * alone. Each opener passes the registration number to aprirevisione with its own window class.
 */
#include "registrations/revisioni.h"

using registrazioni::Genere;

MCFA2::MCFA2(QWidget* parent)
    : FinestraRevisione(Genere::fatturaacquisto, QStringLiteral("MCFA2"), QStringLiteral("Revisione fattura acquisto"),
                        false, parent) {}

MCCA2::MCCA2(QWidget* parent)
    : FinestraRevisione(Genere::notacreditofornitore, QStringLiteral("MCCA2"),
                        QStringLiteral("Revisione nota di credito fornitore"), false, parent) {}

mccv2::mccv2(QWidget* parent)
    : FinestraRevisione(Genere::notacreditocliente, QStringLiteral("mccv2"),
                        QStringLiteral("Revisione nota credito cliente"), true, parent) {}

int aprirevisioneacquisto(const QString& numreg) { return aprirevisione<MCFA2>(numreg); }
int aprirevisionenotacreditofornitore(const QString& numreg) { return aprirevisione<MCCA2>(numreg); }
int aprirevisionenotacreditocliente(const QString& numreg) { return aprirevisione<mccv2>(numreg); }
