/*
 * Hands the shell one factory per document window, keyed by the window's name; each factory makes
 * a new window, passing no parent, every time it is called, and keeps no pointer to it.
 */
#include "document_maint/registra.h"

#include "document_maint/anndoc.h"
#include "document_maint/revdoc.h"
#include "document_maint/ristdoc.h"
#include "document_maint/visdoc.h"
#include "document_maint/visdoc1.h"
#include "shell/registro.h"

void registradocument_maint() {
    registrafinestra(QStringLiteral("ANNDOC"), [] { return new ANNDOC; });
    registrafinestra(QStringLiteral("VISDOC1"), [] { return new VISDOC1; });
    registrafinestra(QStringLiteral("VISDOC"), [] { return new VISDOC; });
    registrafinestra(QStringLiteral("RISTDOC"), [] { return new RISTDOC; });
    registrafinestra(QStringLiteral("REVDOC"), [] { return new REVDOC; });
}
