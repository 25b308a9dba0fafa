// A document written in lire turned to euro: prices to the price decimals,
// the lines of each VAT code adding up to their lire sum converted to the
// cent (each within a cent of its own conversion), the slots and the goods
// total from them, never a converted price multiplied again.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "archives/denaro.h"
#include "archives/variabili.h"
#include "documents/conversione.h"

namespace documentoineurocasi {

struct Riga {
    const char* codice;
    double quantita, prezzo;
    qint16 sconto1;
    double importo;
    const char* codiceiva;
};

// A record as an issue in lire leaves it: each line's amount from its
// figures, the slots and the goods total from the lines.
recdocumento inlire(const std::vector<Riga>& righe, qint16 scontocassa = 0) {
    recdocumento d;
    d.numero[2] = "00005";
    d.intestatario = "00100";
    d.scontocassa = scontocassa;
    d.ivacodice[1] = "10";
    d.ivaaliquota[1] = 10;
    d.ivacodice[2] = "20";
    d.ivaaliquota[2] = 20;
    size_t i = 0;
    for (const Riga& r : righe) {
        ++i;
        d.codice[i] = r.codice;
        d.descrizione[i] = QString("Riga %1").arg(i);
        d.quantita[i] = r.quantita;
        d.prezzo[i] = r.prezzo;
        d.sconto1[i] = r.sconto1;
        d.importo[i] = r.importo;
        d.codiceiva[i] = r.codiceiva;
        d.totalemerce += r.importo;
        const size_t j = QString(r.codiceiva) == "10" ? 1 : 2;
        d.ivaimponibile[j] += r.importo;
    }
    d.ivaimposta[1] = std::round(d.ivaimponibile[1] * 0.10);
    d.ivaimposta[2] = std::round(d.ivaimponibile[2] * 0.20);
    return d;
}

}  // namespace documentoineurocasi

using namespace documentoineurocasi;

// The confirmation of 2 × 15.000 lire at 10 %: 7,75 a piece; the line and
// the goods 30.000 lire, 15,49 (not 2 × 7,75); VAT 3.000 lire, 1,55. The
// supplier order of 4 × 2.500 lire at 20 %: 1,29 a piece, 10.000 lire 5,16,
// VAT 2.000 lire 1,03.
TEST(DocumentoInEuro, PrezziConvertitiEImportiDaiLoroImportiInLire) {
    recdocumento conferma = inlire({{"A1", 2, 15000, 0, 30000, "10"}});
    documentoineuro(conferma);
    EXPECT_EQ(conferma.prezzo[1], 7.75);
    EXPECT_EQ(conferma.quantita[1], 2);
    EXPECT_EQ(conferma.importo[1], 15.49);
    EXPECT_EQ(conferma.totalemerce, 15.49);
    EXPECT_EQ(conferma.ivaimponibile[1], 15.49);
    EXPECT_EQ(conferma.ivaimposta[1], 1.55);
    EXPECT_EQ(conferma.ivacodice[1], "10");
    EXPECT_EQ(conferma.ivaaliquota[1], 10);
    EXPECT_EQ(conferma.ivaimponibile[2], 0);
    EXPECT_EQ(conferma.ivaimposta[2], 0);
    EXPECT_EQ(conferma.numero[2], "00005");
    EXPECT_EQ(conferma.codice[1], "A1");
    EXPECT_EQ(conferma.codice[2], "");

    recdocumento ordine = inlire({{"A1", 4, 2500, 0, 10000, "20"}});
    documentoineuro(ordine);
    EXPECT_EQ(ordine.prezzo[1], 1.29);
    EXPECT_EQ(ordine.importo[1], 5.16);
    EXPECT_EQ(ordine.ivaimponibile[2], 5.16);
    EXPECT_EQ(ordine.ivaimposta[2], 1.03);
    EXPECT_EQ(ordine.totalemerce, 5.16);
}

// What the customer agreed keeps its value. At two price decimals A01
// 12 × 12.345 = 148.140 lire at 20 %, VAT 29.628, total 177.768: 6,38 a
// piece (6,38 × 12 would be 76,56), the line and the goods 76,51, VAT
// 15,30, total 91,81. At five, 4 × 12.259 = 49.036 lire at 20 %, VAT 9.807:
// 6,33125 a piece (× 4 = 25,325, which would be 25,33), the line 25,32, VAT
// 5,06, total 30,38.
TEST(DocumentoInEuro, OgniImportoEIlSuoImportoInLireConvertito) {
    struct Caso {
        qint16 decimali;
        double quantita, prezzolire, importolire, ivalire;
        double prezzo, importo, iva, totale;
    };
    const Caso casi[] = {
        {2, 12, 12345, 148140, 29628, 6.38, 76.51, 15.30, 91.81},
        {5, 4, 12259, 49036, 9807, 6.33125, 25.32, 5.06, 30.38},
    };
    const qint16 decimaliprima = bufparamr.decimaliprezzo;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.decimali);
        bufparamr.decimaliprezzo = c.decimali;
        recdocumento d = inlire({{"A01", c.quantita, c.prezzolire, 0, c.importolire, "20"}});
        d.ivaimposta[2] = c.ivalire;
        documentoineuro(d);
        EXPECT_EQ(d.quantita[1], c.quantita);
        EXPECT_EQ(d.prezzo[1], c.prezzo);
        EXPECT_EQ(d.importo[1], c.importo);
        EXPECT_EQ(d.totalemerce, c.importo);
        EXPECT_EQ(d.ivaimponibile[2], c.importo);
        EXPECT_EQ(d.ivaimposta[2], c.iva);
        EXPECT_EQ(d.ivaimponibile[1], 0);
        EXPECT_EQ(d.ivaimposta[1], 0);
        double totale = 0;
        for (size_t j = 0; j < 25; ++j) totale += d.ivaimponibile[j] + d.ivaimposta[j];
        EXPECT_DOUBLE_EQ(totale, c.totale);
    }
    bufparamr.decimaliprezzo = decimaliprima;
}

// Percentages and the cash discount stay as they are; so does a text line;
// an amount typed without quantity or price and the additional amounts are
// each their lire figure converted; so is each slot's taxable amount net of
// the cash discount, its VAT the VAT on it.
TEST(DocumentoInEuro, ScontiTestoEImportoDigitato) {
    recdocumento d = inlire({{"B2", 3, 1000, -10, 2700, "20"},
                             {"*", 0, 0, 0, 0, ""},
                             {"C3", 0, 0, 0, 10000, "10"}},
                            2);
    // Each slot less the 2 % cash discount, in lire: 10.000 → 9.800 at 10 %,
    // VAT 980; 2.700 → 2.646 at 20 %, VAT 529.
    d.ivaimponibile[1] = 9800;
    d.ivaimposta[1] = 980;
    d.ivaimponibile[2] = 2646;
    d.ivaimposta[2] = 529;
    d.importoaggiuntivo2 = 100000;
    documentoineuro(d);
    // 1.000 lire are 0,52; the line's 2.700 lire (3 × 1.000 − 10 %) 1,39.
    EXPECT_EQ(d.prezzo[1], 0.52);
    EXPECT_EQ(d.sconto1[1], -10);
    EXPECT_EQ(d.quantita[1], 3);
    EXPECT_EQ(d.importo[1], 1.39);
    EXPECT_EQ(d.codice[2], "*");
    EXPECT_EQ(d.importo[2], 0);
    // 10.000 lire = 5,16 €.
    EXPECT_EQ(d.importo[3], 5.16);
    EXPECT_EQ(d.prezzo[3], 0);
    // The sum of the lines as they show (12.700 lire alone would be 6,56).
    EXPECT_EQ(d.totalemerce, 6.55);
    EXPECT_EQ(d.scontocassa, 2);
    // Each slot's taxable amount its lire figure converted: 9.800 lire are
    // 5,06 (5,16 less 2 % would be cut to 5,05), VAT 10 % 0,506, 0,51;
    // 2.646 lire are 1,37 (1,39 less 2 % would be 1,36), VAT 20 % 0,274,
    // 0,27.
    EXPECT_EQ(d.ivaimponibile[1], 5.06);
    EXPECT_EQ(d.ivaimposta[1], 0.51);
    EXPECT_EQ(d.ivaimponibile[2], 1.37);
    EXPECT_EQ(d.ivaimposta[2], 0.27);
    EXPECT_EQ(d.importoaggiuntivo2, 51.65);
    EXPECT_EQ(d.importoaggiuntivo1, 0);
}

// The lines of a VAT code are a split of their slot's converted amount, the
// goods total the sum of the slots. Five lines of 2 × 15.000 lire at 20 %,
// 30.000 lire each (15,4937): one by one 15,49, 77,45 in all against the
// 77,47 of the 150.000 lire gathered; the first two get a cent each. VAT on
// 77,47 is 15,49, as the 30.000 lire of VAT converted. Two codes: at 10 %
// 10.000, 12.000 and 13.000 lire (5,16, 6,20, 6,71: 18,07) are a split of
// the 35.000 lire of their slot, 18,08, the cent on the first, which its
// conversion left most behind (5,1646); VAT 1,808, 1,81 (3.500 lire are
// 1,81). At 20 % a text line and two lines of 1.000 lire (0,52 each) of the
// 2.000 lire of their slot, 1,03: the first gives the cent back; VAT 0,206,
// 0,21 (400 lire 0,21). Goods 19,11.
TEST(DocumentoInEuro, LeRigheDiUnCodiceSommanoIlSuoImponibile) {
    struct Caso {
        const char* nome;
        std::vector<Riga> righe;
        std::vector<double> importi;
        double imponibile10, iva10, imponibile20, iva20, merce;
    };
    const Caso casi[] = {
        {"cinque righe",
         {{"A1", 2, 15000, 0, 30000, "20"},
          {"B2", 2, 15000, 0, 30000, "20"},
          {"C3", 2, 15000, 0, 30000, "20"},
          {"A1", 2, 15000, 0, 30000, "20"},
          {"B2", 2, 15000, 0, 30000, "20"}},
         {15.50, 15.50, 15.49, 15.49, 15.49},
         0, 0, 77.47, 15.49, 77.47},
        {"due codici",
         {{"A1", 1, 10000, 0, 10000, "10"},
          {"B2", 1, 1000, 0, 1000, "20"},
          {"*", 0, 0, 0, 0, ""},
          {"C3", 1, 12000, 0, 12000, "10"},
          {"D4", 1, 1000, 0, 1000, "20"},
          {"E5", 1, 13000, 0, 13000, "10"}},
         {5.17, 0.51, 0, 6.20, 0.52, 6.71},
         18.08, 1.81, 1.03, 0.21, 19.11},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        recdocumento d = inlire(c.righe);
        const recdocumento lire = d;
        documentoineuro(d);
        Importo merce, perslot[3];
        for (size_t i = 1; i <= c.importi.size(); ++i) {
            EXPECT_EQ(d.importo[i], c.importi[i - 1]) << i;
            EXPECT_EQ(d.quantita[i], lire.quantita[i]) << i;
            // Within a cent of the line's own conversion.
            double proprio = lire.importo[i];
            lireineuro(proprio);
            EXPECT_LE(std::abs(d.importo[i] - proprio), 0.0100001) << i;
            merce = merce + Importo::dadouble(d.importo[i]);
            if (d.codiceiva[i] == "10") perslot[1] = perslot[1] + Importo::dadouble(d.importo[i]);
            if (d.codiceiva[i] == "20") perslot[2] = perslot[2] + Importo::dadouble(d.importo[i]);
        }
        EXPECT_EQ(d.ivaimponibile[1], c.imponibile10);
        EXPECT_EQ(d.ivaimposta[1], c.iva10);
        EXPECT_EQ(d.ivaimponibile[2], c.imponibile20);
        EXPECT_EQ(d.ivaimposta[2], c.iva20);
        EXPECT_EQ(d.totalemerce, c.merce);
        // A printed total is the sum of its lines as printed.
        EXPECT_EQ(perslot[1].adouble(), d.ivaimponibile[1]);
        EXPECT_EQ(perslot[2].adouble(), d.ivaimponibile[2]);
        EXPECT_EQ(merce.adouble(), d.totalemerce);
    }
}

// VAT is what euro charges on the converted taxable amount, as a revision
// computes it again: 15.000 lire at 10 % are 7,75; 10 % of 7,75 is 0,775,
// 0,78, though the 1.500 lire of VAT alone would be 0,77. The total 8,53.
TEST(DocumentoInEuro, LIvaEQuellaDellImponibileInEuro) {
    recdocumento d = inlire({{"A1", 1, 15000, 0, 15000, "10"}});
    ASSERT_EQ(d.ivaimposta[1], 1500);
    documentoineuro(d);
    EXPECT_EQ(d.importo[1], 7.75);
    EXPECT_EQ(d.ivaimponibile[1], 7.75);
    EXPECT_EQ(d.ivaimposta[1], 0.78);
    EXPECT_EQ(d.totalemerce, 7.75);
}
