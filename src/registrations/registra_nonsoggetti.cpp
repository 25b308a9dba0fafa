#include "registrations/registra.h"

#include "registrations/mcyy.h"
#include "shell/registro.h"

void registraimportinonsoggetti() {
    // mcyy2 is opened by the registration selector (aprirevisionenonsoggetti).
    registrafinestra(QStringLiteral("mcyy"), [] { return new mcyy; });
}
