#include "registrations/registra.h"

#include "registrations/ann.h"
#include "registrations/mcfv2.h"
#include "registrations/selettore.h"
#include "registrations/varprot.h"
#include "shell/mdiform1.h"

void registraselettore() {
    registrafinestra(QStringLiteral("ANN"), [] { return new ANN; });
    registrafinestra(QStringLiteral("VARPROT"), [] { return new VARPROT; });
    // The selector opens each revision form by its name; the others are
    // registered beside their windows.
    selettore::registraformarevisione(QStringLiteral("mcfv2"), aprirevisionefattura);
}
