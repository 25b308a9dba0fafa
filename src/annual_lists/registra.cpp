#include "annual_lists/registra.h"

void registraannual_lists() {}
