/*
 * Ties each window name of the VAT settlement to a function that builds it; registering constructs
 * no window, only calling the function does.
 */
#include "vat_settlement/registra.h"

#include "shell/registro.h"
#include "vat_settlement/liqiva.h"
#include "vat_settlement/liqiva1.h"
#include "vat_settlement/regcred.h"
#include "vat_settlement/viva.h"

void registravat_settlement() {
    registrafinestra(QStringLiteral("LIQIVA"), [] { return new LIQIVA; });
    registrafinestra(QStringLiteral("VIVA"), [] { return new VIVA; });
    registrafinestra(QStringLiteral("REGCRED"), [] { return new REGCRED; });
    registrafinestra(QStringLiteral("LIQIVA1"), [] { return new LIQIVA1; });
}
