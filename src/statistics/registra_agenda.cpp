#include "statistics/registra.h"

void registraagenda() {}
