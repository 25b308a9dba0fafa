#include "warehouse/registra.h"

void registrastampemovimenti() {}
