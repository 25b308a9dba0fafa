// A document written in lire turned to euro: prices to the price decimals,
// every amount (lines, VAT slots, goods total) its own lire figure
// converted to the cent, never a converted price multiplied again.
#include <gtest/gtest.h>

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
recdocumento inlire(std::initializer_list<Riga> righe, qint16 scontocassa = 0) {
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
// an amount typed without quantity or price, the slots net of the cash
// discount and the additional amounts are each their lire figure converted.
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
    // 12.700 lire.
    EXPECT_EQ(d.totalemerce, 6.56);
    EXPECT_EQ(d.scontocassa, 2);
    EXPECT_EQ(d.ivaimponibile[1], 5.06);
    EXPECT_EQ(d.ivaimposta[1], 0.51);
    EXPECT_EQ(d.ivaimponibile[2], 1.37);
    EXPECT_EQ(d.ivaimposta[2], 0.27);
    EXPECT_EQ(d.importoaggiuntivo2, 51.65);
    EXPECT_EQ(d.importoaggiuntivo1, 0);
}
