/*
 * Ties each window name to a small factory that builds a fresh window whenever it is called, so
 * registering creates no window by itself.
 */
#include "vat_registers/registra.h"

#include "shell/registro.h"
#include "vat_registers/riepcorr.h"
#include "vat_registers/stria.h"
#include "vat_registers/stric.h"
#include "vat_registers/striv.h"

void registravat_registers() {
    registrafinestra(QStringLiteral("STRIV"), [] { return new STRIV; });
    registrafinestra(QStringLiteral("STRIA"), [] { return new STRIA; });
    registrafinestra(QStringLiteral("STRIC"), [] { return new STRIC; });
    registrafinestra(QStringLiteral("RIEPCORR"), [] { return new RIEPCORR; });
}
