#include "registrations/registra.h"

void registraselettore() {}
