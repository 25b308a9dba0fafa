#include "registrations/registra.h"

#include "registrations/revisioni.h"
#include "shell/registro.h"

void registrarevisioniregistrazioni() {
    // Opened by the registration selector with the number in `chiavericerca`.
    registrafinestra(QStringLiteral("MCFA2"), [] { return new MCFA2; });
    registrafinestra(QStringLiteral("MCCA2"), [] { return new MCCA2; });
    registrafinestra(QStringLiteral("mccv2"), [] { return new mccv2; });
}
