/*
 * Fills the window registry with a name and a factory for each window. Registering builds nothing:
 * a window is constructed, without a parent, only when its factory is called. The factory must
 * create the class whose name the menus ask for.
 */
#include "vat_deadlines/registra.h"

#include "shell/registro.h"
#include "vat_deadlines/regpag.h"
#include "vat_deadlines/regpf.h"
#include "vat_deadlines/regsca.h"
#include "vat_deadlines/stscad.h"
#include "vat_deadlines/varsca.h"
#include "vat_deadlines/vissca.h"
#include "vat_deadlines/vistiva.h"

void registravat_deadlines() {
    registrafinestra(QStringLiteral("vistiva"), [] { return new vistiva; });
    registrafinestra(QStringLiteral("rtiva"), [] { return new rtiva; });
    registrafinestra(QStringLiteral("REGPAG"), [] { return new REGPAG; });
    registrafinestra(QStringLiteral("REGSCA"), [] { return new REGSCA; });
    registrafinestra(QStringLiteral("VISSCA"), [] { return new VISSCA; });
    registrafinestra(QStringLiteral("VARSCA"), [] { return new VARSCA; });
    registrafinestra(QStringLiteral("REGPF"), [] { return new REGPF; });
    registrafinestra(QStringLiteral("STSCAD"), [] { return new STSCAD; });
}
