#include "registrations/registra.h"

void registrarevisionefattura() {}
