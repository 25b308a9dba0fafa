#include "warehouse/registra.h"

void registrastampearticoli() {}
