/*
 * Registers VISMOVM and ANNMOVM by name, each with a function that creates a new window.
 */
#include "warehouse/annmovm.h"
#include "warehouse/registra.h"
#include "warehouse/vismovm.h"
#include "shell/registro.h"

void registraelencomovimenti() {
    registrafinestra(QStringLiteral("VISMOVM"), [] { return new VISMOVM; });
    registrafinestra(QStringLiteral("ANNMOVM"), [] { return new ANNMOVM; });
}
