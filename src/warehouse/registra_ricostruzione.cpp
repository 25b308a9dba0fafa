#include "warehouse/registra.h"

#include "shell/mdiform1.h"
#include "warehouse/ricmag.h"
#include "warehouse/tradocs.h"

void registraricostruzionemagazzino() {
    registrafinestra(QStringLiteral("RICMAG"), [] { return new RICMAG; });
    registrafinestra(QStringLiteral("TRADOCS"), [] { return new TRADOCS; });
}
