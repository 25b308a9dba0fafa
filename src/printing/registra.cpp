/*
 * Pairs the name of each print window with a factory function that allocates a new window every
 * time it is called.
 */
#include "printing/registra.h"

#include "printing/antep.h"
#include "printing/regmod.h"
#include "printing/sceltamo.h"
#include "printing/tracmod.h"
#include "shell/registro.h"

void registraprinting() {
    registrafinestra("ANTEP", [] { return new ANTEP; });
    registrafinestra("SCELTAMO", [] { return new SCELTAMO; });
    registrafinestra("REGMOD", [] { return new REGMOD; });
    registrafinestra("TRACMOD", [] { return new TRACMOD; });
}
