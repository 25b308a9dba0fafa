#include "documents/conversione.h"

#include "archives/archivi.h"
#include "archives/denaro.h"
#include "documents/editor.h"
#include "documents/posta.h"

void documentoineuro(recdocumento& d) {
    EditorDocumento e;
    e.righe = posta::righedocumento(d);
    e.iva = posta::slotdocumento(d);
    // A price keeps the decimals prices have in the new year; an amount
    // typed without quantity, price or percentages is not computed again: it
    // stays as converted here, to the cent.
    for (size_t i = 1; i <= 100; ++i) {
        e.righe[i].prezzo = prezzolireineuro(e.righe[i].prezzo, bufparamr.decimaliprezzo);
        lireineuro(e.righe[i].importo);
    }
    // Amounts in euro are smaller than the lire they come from: money holds
    // every one of them.
    for (int n = 1; n <= 100; ++n)
        if (!e.righe[size_t(n)].codice.isEmpty()) calcolariga(e, n, d.scontocassa, false, true);
    calcola1(e, d.scontocassa, true);
    for (size_t i = 1; i <= 100; ++i) {
        d.prezzo[i] = e.righe[i].prezzo;
        d.importo[i] = e.righe[i].importo;
    }
    for (size_t j = 0; j < 25; ++j) {
        d.ivaimponibile[j] = e.iva[j].imponibile.adouble();
        d.ivaimposta[j] = e.iva[j].imposta.adouble();
    }
    d.totalemerce = e.totalemerce;
    for (double* a : {&d.importoaggiuntivo1, &d.importoaggiuntivo2, &d.importoaggiuntivo3, &d.importoaggiuntivo4})
        lireineuro(*a);
}
