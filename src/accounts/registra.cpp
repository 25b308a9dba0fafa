/*
 * Ties the names of the accounts windows to functions that build them, so that other code can open
 * a window knowing only its name. ricercafacilitata does so for the search pop-ups.
 */
#include "accounts/registra.h"

#include "accounts/anpc.h"
#include "accounts/listapc.h"
#include "accounts/rcliente.h"
#include "accounts/regforn.h"
#include "accounts/ricerca.h"
#include "accounts/riep1.h"
#include "accounts/rpc.h"
#include "accounts/sps.h"
#include "accounts/stpc.h"
#include "accounts/varcli.h"
#include "accounts/varforn.h"
#include "accounts/varpc.h"
#include "accounts/viscli.h"
#include "accounts/visforn.h"
#include "shell/registro.h"

// The names must match the strings used to open the windows, upper and lower case included, as
// they follow no single style.
void registraaccounts() {
    registrafinestra(QStringLiteral("RPC"), [] { return new RPC; });
    registrafinestra(QStringLiteral("VARPC"), [] { return new VARPC; });
    registrafinestra(QStringLiteral("anpc"), [] { return new anpc; });
    registrafinestra(QStringLiteral("anpc1"), [] { return new anpc1; });
    registrafinestra(QStringLiteral("RCLIENTE"), [] { return new RCLIENTE; });
    registrafinestra(QStringLiteral("STPC"), [] { return new STPC; });
    registrafinestra(QStringLiteral("VISCLI"), [] { return new VISCLI; });
    // One class serves these five names; tiporicerca turns the name into the kinds listed.
    for (const char* nome : {"ricerca1", "ricerca2", "ricerca3", "ricerca5", "ricerca7"}) {
        const QString n = QString::fromLatin1(nome);
        // `n` is captured by value: it ends with this turn of the loop, while the function may be
        // called later.
        registrafinestra(n, [n] { return new Ricerca(n, tiporicerca(n)); });
    }
    // One class under two names: the string given to the constructor tells it which window to be.
    registrafinestra(QStringLiteral("sps"), [] { return new sps(QStringLiteral("sps")); });
    registrafinestra(QStringLiteral("spsforn"), [] { return new sps(QStringLiteral("spsforn")); });
    registrafinestra(QStringLiteral("LISTAPC"), [] { return new LISTAPC; });
    registrafinestra(QStringLiteral("RIEP1"), [] { return new RIEP1; });
    registrafinestra(QStringLiteral("regforn"), [] { return new regforn; });
    registrafinestra(QStringLiteral("varforn"), [] { return new varforn; });
    registrafinestra(QStringLiteral("VARCLI"), [] { return new VARCLI; });
    registrafinestra(QStringLiteral("visforn"), [] { return new visforn; });
    registrafinestra(QStringLiteral("riep2"), [] { return new riep2; });
}
