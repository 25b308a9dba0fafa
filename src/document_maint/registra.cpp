#include "document_maint/registra.h"

#include "document_maint/anndoc.h"

#include "shell/mdiform1.h"

void registradocument_maint() {
    registrafinestra(QStringLiteral("ANNDOC"), [] { return new ANNDOC; });
}
