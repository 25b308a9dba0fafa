#include "vat_settlement/registra.h"

#include "shell/mdiform1.h"

void registravat_settlement() {}
