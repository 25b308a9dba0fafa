#include "warehouse/registra.h"

void registraelencomovimenti() {}
