/*
 * Ties the names of the administration windows to the code that creates them, and hands three
 * functions to the same registry side. Everything happens in one plain sequence of calls, with no
 * state kept here.
 */
#include "safekeeping/registra.h"

#include "archives/concordanza.h"
#include "year_end/accordoanni.h"

#include "year_end/apanno.h"
#include "companies/apriaz.h"
#include "safekeeping/back1.h"
#include "companies/cancella.h"
#include "year_end/copiapc.h"
#include "companies/parges.h"
#include "companies/progres.h"
#include "companies/regdati.h"
#include "companies/registroaziende.h"
#include "safekeeping/ripristino.h"
#include "companies/scelta.h"
#include "year_end/trapa.h"
#include "safekeeping/vall.h"
#include "shell/registro.h"

void registraadmin() {
    // Each lambda captures nothing and returns a new object with no parent given, so ownership
    // passes to whoever calls it.
    registrafinestra(QStringLiteral("SCELTA"), [] { return new Scelta; });
    registrafinestra(QStringLiteral("REGDATI"), [] { return new Regdati; });
    registrafinestra(QStringLiteral("APRIAZ"), [] { return new Apriaz; });
    registrafinestra(QStringLiteral("cancella"), [] { return new Cancella; });
    registrafinestra(QStringLiteral("PROGRES"), [] { return new Progres; });
    registrafinestra(QStringLiteral("Parges"), [] { return new Parges; });
    // These three calls pass functions instead of window factories.
    registracercacontoricavi(cercacontoricavi);
    registracontrolloarchivi(archiviavvio);
    registradisaccordianni(disaccordianni);
    registrafinestra(QStringLiteral("APANNO"), [] { return new Apanno; });
    registrafinestra(QStringLiteral("TRAPA"), [] { return new Trapa; });
    registrafinestra(QStringLiteral("COPIAPC"), [] { return new Copiapc; });
    registrafinestra(QStringLiteral("BACK1"), [] { return new Back1; });
    registrafinestra(QStringLiteral("BACK2"), [] { return new Back2; });
    // Two names share the class Vall, and the Tipo given to the constructor tells verification
    // from rebuild; VALL3 has a class of its own.
    registrafinestra(QStringLiteral("VALL1"), [] { return new Vall(Vall::Tipo::verifica); });
    registrafinestra(QStringLiteral("VALL2"), [] { return new Vall(Vall::Tipo::ricostruzione); });
    registrafinestra(QStringLiteral("VALL3"), [] { return new Vall3; });
}
