/*
 * Registers RICMAG and TRADOCS by name, each with a function that creates a new window.
 */
#include "warehouse/registra.h"

#include "shell/registro.h"
#include "warehouse/ricmag.h"
#include "warehouse/tradocs.h"

void registraricostruzionemagazzino() {
    registrafinestra(QStringLiteral("RICMAG"), [] { return new RICMAG; });
    registrafinestra(QStringLiteral("TRADOCS"), [] { return new TRADOCS; });
}
