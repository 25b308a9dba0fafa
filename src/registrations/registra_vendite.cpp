#include "registrations/registra.h"

void registrafatturevendita() {}
