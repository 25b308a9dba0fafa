/*
 * Hands the shell, for each window name, a small function that builds that window without a
 * parent. Nothing is constructed here: a window is built when its function is called, and other
 * code asks for it by the same name, as apriregmag does with "REGMAG".
 */
#include "articles/registra.h"

#include "articles/agglist.h"
#include "articles/annmag.h"
#include "articles/calclist.h"
#include "articles/copialis.h"
#include "articles/reges.h"
#include "articles/regmag.h"
#include "articles/regsm.h"
#include "articles/ricercam.h"
#include "articles/stalist.h"
#include "articles/varmag.h"
#include "articles/varlist.h"
#include "articles/vismag.h"
#include "shell/registro.h"

void registraarticles() {
    // The search pop-ups go in through their own function, because one class serves both and a
    // flag tells them apart.
    registraricercam();
    registrafinestra(QStringLiteral("ANNMAG"), [] { return new ANNMAG; });
    registrafinestra(QStringLiteral("CALCLIST"), [] { return new CALCLIST; });
    registrafinestra(QStringLiteral("REGES"), [] { return new REGES; });
    registrafinestra(QStringLiteral("REGSM"), [] { return new REGSM; });
    registrafinestra(QStringLiteral("STALIST"), [] { return new STALIST; });
    registrafinestra(QStringLiteral("REGMAG"), [] { return new REGMAG; });
    registrafinestra(QStringLiteral("VARMAG"), [] { return new VARMAG; });
    registrafinestra(QStringLiteral("VISMAG"), [] { return new VISMAG; });
    registrafinestra(QStringLiteral("VARLIST"), [] { return new VARLIST; });
    registrafinestra(QStringLiteral("COPIALIS"), [] { return new COPIALIS; });
    registrafinestra(QStringLiteral("AGGLIST"), [] { return new AGGLIST; });
}
