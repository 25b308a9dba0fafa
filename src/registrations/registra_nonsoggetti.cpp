#include "registrations/registra.h"

void registraimportinonsoggetti() {}
