#include "registrations/registra.h"

void registracorrispettivi() {}
