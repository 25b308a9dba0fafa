/*
 * Registers STASCOR and STAPARM by name, each with a function that creates a new window.
 */
#include "shell/registro.h"
#include "warehouse/registra.h"
#include "warehouse/staparm.h"
#include "warehouse/stascor.h"

void registrastampearticoli() {
    registrafinestra(QStringLiteral("STASCOR"), [] { return new STASCOR; });
    registrafinestra(QStringLiteral("STAPARM"), [] { return new STAPARM; });
}
