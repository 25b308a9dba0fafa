#include "registrations/registra.h"

void registrarevisioniregistrazioni() {}
