#include "documents/conversione.h"

#include <map>
#include <vector>

#include "archives/archivi.h"
#include "archives/denaro.h"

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

    // The goods total is the sum of the lines as they show. Each slot's
    // taxable amount is its own lire figure converted to the cent, whatever
    // cash discount or charge made it: 9.800 lire (10.000 less 2 %) are
    // 5,06, though the converted 5,16 less 2 % would be cut to 5,05. Its VAT
    // is the VAT on it, as the invoice made from the order charges it: 15.000
    // lire at 10 % are 7,75, and 10 % of 7,75 is 0,78, though the 1.500 lire
    // of VAT alone would be 0,77. The revision keeps a taxable amount so
    // stored while its lines and discount stay (ricordaimponibili).
    Importo merce;
    for (size_t i = 1; i <= 100; ++i) merce = merce + Importo::dadouble(d.importo[i]);
    d.totalemerce = merce.adouble();
    for (size_t j = 0; j < 25; ++j) {
        lireineuro(d.ivaimponibile[j]);
        // Orders and confirmations, the documents carried, have prices
        // without VAT.
        d.ivaimposta[j] = d.ivaimponibile[j] == 0 ? 0 : ivasuimponibile(d.ivaimponibile[j], d.ivaaliquota[j], true);
    }
    // The cash discount is a percentage and stays; the additional amounts
    // are each their own lire figure converted.
    for (double* a : {&d.importoaggiuntivo1, &d.importoaggiuntivo2, &d.importoaggiuntivo3, &d.importoaggiuntivo4})
        lireineuro(*a);
}
