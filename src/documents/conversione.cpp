#include "documents/conversione.h"

#include "archives/archivi.h"
#include "archives/denaro.h"

void documentoineuro(recdocumento& d) {
    // What was agreed in lire is what the euro copy is worth: every amount
    // is its own lire figure converted to the cent, never a converted price
    // multiplied again (6,38 x 12 is not the 148.140 lire of 12 x 12.345).
    // The price keeps the decimals prices have in the new year, shown as it
    // is even where it no longer multiplies out to the line's amount.
    for (size_t i = 1; i <= 100; ++i) {
        d.prezzo[i] = prezzolireineuro(d.prezzo[i], bufparamr.decimaliprezzo);
        lireineuro(d.importo[i]);
    }
    for (size_t j = 0; j < 25; ++j) {
        lireineuro(d.ivaimponibile[j]);
        lireineuro(d.ivaimposta[j]);
    }
    lireineuro(d.totalemerce);
    for (double* a : {&d.importoaggiuntivo1, &d.importoaggiuntivo2, &d.importoaggiuntivo3, &d.importoaggiuntivo4})
        lireineuro(*a);
}
