#include "warehouse/registra.h"

#include "shell/mdiform1.h"
#include "warehouse/ricmag.h"

void registraricostruzionemagazzino() {
    registrafinestra(QStringLiteral("RICMAG"), [] { return new RICMAG; });
}
