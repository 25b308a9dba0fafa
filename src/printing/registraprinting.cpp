#include "printing/registraprinting.h"

#include "printing/anteprima.h"
#include "printing/sceltamoduli.h"
#include "shell/finestraprincipale.h"

void registraprinting() {
    registrafinestra("ANTEP", [] { return new ANTEP; });
    registrafinestra("SCELTAMO", [] { return new SCELTAMO; });
}
