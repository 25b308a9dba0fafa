#include "warehouse/registra.h"

void registraricostruzionemagazzino() {}
