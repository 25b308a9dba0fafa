#include "documents/conversione.h"

#include <map>
#include <vector>

#include "archives/archivi.h"
#include "archives/denaro.h"
#include "documents/editor.h"
#include "documents/posta.h"

void documentoineuro(recdocumento& d) {
    // What was agreed in lire is what the euro copy is worth: every amount
    // comes from its lire figure converted to the cent, never a converted
    // price multiplied again (6,38 x 12 is not the 148.140 lire of 12 x 12.345).
    // The price keeps the decimals prices have in the new year, shown as it
    // is even where it no longer multiplies out to the line's amount.
    for (size_t i = 1; i <= 100; ++i) d.prezzo[i] = prezzolireineuro(d.prezzo[i], bufparamr.decimaliprezzo);

    // The lines of one VAT code are a split of the amount their slot
    // gathers: converted one by one they could miss it by a cent or two, and
    // a printed total is the sum of its lines as printed. So each code's
    // lines add up to their lire sum converted, each within a cent of its
    // own conversion.
    std::map<QString, std::vector<size_t>> percodice;
    for (size_t i = 1; i <= 100; ++i) percodice[d.codiceiva[i]].push_back(i);
    for (const auto& [codice, righe] : percodice) {
        std::vector<double> lire;
        for (size_t i : righe) lire.push_back(d.importo[i]);
        const std::vector<double> euro = lireineuroinparti(lire);
        for (size_t k = 0; k < righe.size(); ++k) d.importo[righe[k]] = euro[k];
    }

    // The goods total, each slot's taxable amount and its VAT are what the
    // program makes of the converted lines, by the very computation a
    // revision makes when it loads the document: so a revision in the new
    // year with nothing changed stores what it loaded, and the confirmation
    // and the invoice it becomes show one figure. Without a cash discount
    // the taxable amount is the slot's lire amount converted (its lines add
    // up to it). The VAT on it may stand a cent from the lire VAT converted:
    // 15.000 lire at 10 % are 7,75 with 1.500 lire of VAT, 0,77, while 10 %
    // of 7,75 is 0,775, 0,78. The lire figure is what the old year computed
    // on lire; a euro document charges VAT on the taxable amount it shows,
    // and keeping 0,77 would have the revision, or the invoice's own
    // computation, turn it into 0,78 with nothing changed. So would a
    // taxable amount net of a cash discount (9.800 lire, 5,06, are 5,16 less
    // 2 %, which euro cuts to 5,05). Orders and confirmations, the documents
    // carried, have prices without VAT.
    EditorDocumento e;
    e.righe = posta::righedocumento(d);
    e.iva = posta::slotdocumento(d);
    totalidallerighe(e, d.scontocassa, false, true);
    d.totalemerce = e.totalemerce;
    for (size_t j = 0; j < 25; ++j) {
        d.ivaimponibile[j] = e.iva[j].imponibile.adouble();
        d.ivaimposta[j] = e.iva[j].imposta.adouble();
    }
    for (double* a : {&d.importoaggiuntivo1, &d.importoaggiuntivo2, &d.importoaggiuntivo3, &d.importoaggiuntivo4})
        lireineuro(*a);
}
