#include "registrations/registra.h"

#include "registrations/ann.h"
#include "archives/variabili.h"
#include "registrations/mcco.h"
#include "registrations/mcfv2.h"
#include "registrations/mcyy2.h"
#include "registrations/revisioni.h"
#include "registrations/selettore.h"
#include "registrations/varprot.h"
#include "shell/registro.h"

void registraselettore() {
    registrafinestra(QStringLiteral("ANN"), [] { return new ANN; });
    registrafinestra(QStringLiteral("VARPROT"), [] { return new VARPROT; });
    // The selector opens each revision form by its name.
    selettore::registraformarevisione(QStringLiteral("mcfv2"), aprirevisionefattura);
    selettore::registraformarevisione(QStringLiteral("mccv2"), aprirevisionenotacreditocliente);
    selettore::registraformarevisione(QStringLiteral("MCFA2"), aprirevisioneacquisto);
    selettore::registraformarevisione(QStringLiteral("MCCA2"), aprirevisionenotacreditofornitore);
    selettore::registraformarevisione(QStringLiteral("mcco2"), aprirevisionecorrispettivo);
    // The register of an out-of-VAT amount comes with it, as the selector
    // sets it before opening.
    selettore::registraformarevisione(QStringLiteral("mcyy2"),
                                      [](const QString& numreg) { return aprirevisionenonsoggetti(numreg, appoggio2); });
}
