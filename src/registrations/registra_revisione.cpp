#include "registrations/registra.h"

#include "registrations/mcfv2.h"
#include "shell/registro.h"

void registrarevisionefattura() {
    // Opened by the registration selector with the number in `chiavericerca`.
    registrafinestra(QStringLiteral("mcfv2"), [] { return new mcfv2; });
}
