/*
 * Registers a factory for each of the two annual list windows by name.
 */
#include "annual_lists/registra.h"

#include "annual_lists/elc.h"
#include "annual_lists/elf.h"
#include "shell/registro.h"

void registraannual_lists() {
    registrafinestra(QStringLiteral("ELF"), [] { return new ELF; });
    registrafinestra(QStringLiteral("elc"), [] { return new elc; });
}
