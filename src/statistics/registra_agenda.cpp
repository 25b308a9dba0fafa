/*
 * Registers a factory under "AGENDA" that makes a new window without a parent at each call.
 */
#include "shell/registro.h"
#include "statistics/agenda.h"
#include "statistics/registra.h"

void registraagenda() {
    registrafinestra(QStringLiteral("AGENDA"), [] { return new AGENDA; });
}
