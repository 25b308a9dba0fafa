#include "documents/registra.h"

#include "documents/emdoc.h"
#include "shell/mdiform1.h"

void registradocuments() { registrafinestra(QStringLiteral("EMDOC"), [] { return new EMDOC; }); }
