#include "statistics/registra.h"

void registrastatistiche() {}
