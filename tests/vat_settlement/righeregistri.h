/*
 * Builds register rows in memory for the settlement tests, which store them themselves. One
 * template fills the fields, and thin wrappers fix the record type for purchases, sales and
 * takings.
 */
#pragma once
// Register rows with what the settlement reads of them.
#include "archives/tracciati.h"

// R needs all five fields assigned here. The sales and takings wrappers pass no `altri`, so their
// other amounts are 0.
template <class R>
R riga(const char* mese, const char* codice, double imponibile, double imposta, double altri = 0) {
    R r;
    r.mese = mese;
    r.codiceiva = codice;
    r.imponibile = imponibile;
    r.imposta = imposta;
    r.altriimporti = altri;
    return r;
}
inline recivaacquisti acquisto(const char* mese, const char* codice, double imponibile, double imposta,
                               double altri = 0) {
    return riga<recivaacquisti>(mese, codice, imponibile, imposta, altri);
}
inline recivavendite vendita(const char* mese, const char* codice, double imponibile, double imposta) {
    return riga<recivavendite>(mese, codice, imponibile, imposta);
}
inline recivacorrispettivi corrispettivo(const char* mese, const char* codice, double imponibile, double imposta) {
    return riga<recivacorrispettivi>(mese, codice, imponibile, imposta);
}
