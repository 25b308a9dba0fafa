#pragma once
// A document written in a year kept in lire: its one line of article "A1"
// with the amount, the goods total and the VAT slot `slot` an issue in lire
// leaves for it (whole lire).
#include <cmath>

#include "archives/tracciati.h"

inline void rigainlire(recdocumento& d, double quantita, double prezzo, const QString& codiceiva, size_t slot,
                       double aliquota) {
    d.codice[1] = "A1";
    d.descrizione[1] = "Vite";
    d.quantita[1] = quantita;
    d.prezzo[1] = prezzo;
    d.importo[1] = quantita * prezzo;
    d.codiceiva[1] = codiceiva;
    d.totalemerce = quantita * prezzo;
    d.ivacodice[slot] = codiceiva;
    d.ivaaliquota[slot] = aliquota;
    d.ivaimponibile[slot] = quantita * prezzo;
    d.ivaimposta[slot] = std::round(quantita * prezzo * aliquota / 100);
}
