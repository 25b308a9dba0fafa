#include "articles/registra.h"

#include "articles/annmag.h"
#include "articles/reges.h"
#include "articles/regsm.h"
#include "articles/ricercam.h"
#include "shell/mdiform1.h"

void registraarticles() {
    registraricercam();
    registrafinestra(QStringLiteral("ANNMAG"), [] { return new ANNMAG; });
    registrafinestra(QStringLiteral("REGES"), [] { return new REGES; });
    registrafinestra(QStringLiteral("REGSM"), [] { return new REGSM; });
}
