/*
 * Pairs each purchase window's name with a function that builds a new instance per call.
 */
#include "registrations/mcca.h"
#include "registrations/mcfa.h"
#include "registrations/registra.h"
#include "shell/registro.h"

void registrafattureacquisto() {
    registrafinestra(QStringLiteral("MCFA"), [] { return new MCFA; });
    registrafinestra(QStringLiteral("MCCA"), [] { return new MCCA; });
}
