#include "registrations/registra.h"

#include "registrations/mcco.h"
#include "shell/registro.h"

void registracorrispettivi() {
    registrafinestra(QStringLiteral("mcco"), [] { return new mcco; });
    // Opened by the registration selector with the number in `chiavericerca`.
    registrafinestra(QStringLiteral("mcco2"), [] { return new mcco2; });
}
