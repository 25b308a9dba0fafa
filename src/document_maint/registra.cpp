#include "document_maint/registra.h"

#include "shell/mdiform1.h"

void registradocument_maint() {
}
