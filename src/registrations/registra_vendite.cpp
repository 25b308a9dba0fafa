/*
 * Registers two windows by name, each with a factory that returns a new instance per call.
 */
#include "registrations/mccv.h"
#include "registrations/mcfv.h"
#include "registrations/registra.h"
#include "shell/registro.h"

void registrafatturevendita() {
    registrafinestra(QStringLiteral("mcfv"), [] { return new mcfv; });
    registrafinestra(QStringLiteral("mccv"), [] { return new mccv; });
}
