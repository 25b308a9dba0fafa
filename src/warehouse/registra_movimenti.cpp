/*
 * Registers REGMOVM and REGVEL by name, each with a function that creates a new window.
 */
#include "shell/registro.h"
#include "warehouse/registra.h"
#include "warehouse/regmovm.h"
#include "warehouse/regvel.h"

void registramovimentimagazzino() {
    registrafinestra(QStringLiteral("REGMOVM"), [] { return new REGMOVM; });
    registrafinestra(QStringLiteral("REGVEL"), [] { return new REGVEL; });
}
