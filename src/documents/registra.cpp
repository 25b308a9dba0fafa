/*
 * Gives the shell a factory for each window under the window's name; nothing is built here, and
 * each call of a factory returns a new window.
 */
#include "documents/registra.h"

#include "documents/docdoc.h"
#include "documents/docsosp.h"
#include "documents/emdoc.h"
#include "documents/predoc.h"
#include "shell/registro.h"

void registradocuments() {
    registrafinestra(QStringLiteral("EMDOC"), [] { return new EMDOC; });
    registrafinestra(QStringLiteral("PREDOC"), [] { return new PREDOC; });
    registrafinestra(QStringLiteral("DOCDOC"), [] { return new DOCDOC; });
    registrafinestra(QStringLiteral("DOCSOSP"), [] { return new DOCSOSP; });
}
