#include "vat_registers/registra.h"

void registravat_registers() {}
