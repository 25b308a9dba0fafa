/*
 * Registers STAMOVM and STAINV by name, each with a function that creates a new window.
 */
#include "shell/registro.h"
#include "warehouse/registra.h"
#include "warehouse/stainv.h"
#include "warehouse/stamovm.h"

void registrastampemovimenti() {
    registrafinestra(QStringLiteral("STAMOVM"), [] { return new STAMOVM; });
    registrafinestra(QStringLiteral("STAINV"), [] { return new STAINV; });
}
