/*
 * Hands the shell a name and a factory for each print window.
 */
#include "printing/registraprinting.h"

#include "printing/anteprima.h"
#include "printing/registrazionemodulo.h"
#include "printing/sceltamoduli.h"
#include "printing/tracciato.h"
#include "shell/finestraprincipale.h"

void registraprinting() {
    // Each lambda returns a raw pointer and passes no parent to own the window.
    registrafinestra("ANTEP", [] { return new ANTEP; });
    registrafinestra("SCELTAMO", [] { return new SCELTAMO; });
    registrafinestra("REGMOD", [] { return new REGMOD; });
    registrafinestra("TRACMOD", [] { return new TRACMOD; });
}
