#include "registrations/registra.h"

void registrafattureacquisto() {}
