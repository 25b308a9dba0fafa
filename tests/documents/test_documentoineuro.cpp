// A document written in lire turned to euro: prices converted to the cent,
// then the lines, the VAT slots and the goods total computed again in euro.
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

// The confirmation of 2 × 15.000 lire at 10 %: 7,75 a piece, 15,50 of
// goods (what the customer reads: 2 × 7,75), 1,55 of VAT. The supplier
// order of 4 × 2.500 lire at 20 %: 1,29 a piece, 5,16, VAT 1,03.
TEST(DocumentoInEuro, PrezziConvertitiPoiImportiIvaETotaliRicalcolati) {
    recdocumento conferma = inlire({{"A1", 2, 15000, 0, 30000, "10"}});
    documentoineuro(conferma);
    EXPECT_EQ(conferma.prezzo[1], 7.75);
    EXPECT_EQ(conferma.quantita[1], 2);
    EXPECT_EQ(conferma.importo[1], 15.5);
    EXPECT_EQ(conferma.totalemerce, 15.5);
    EXPECT_EQ(conferma.ivaimponibile[1], 15.5);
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

// Percentages and the cash discount act on the euro figures; a text line
// stays; an amount typed without quantity or price is converted itself;
// the additional amounts too.
TEST(DocumentoInEuro, ScontiTestoEImportoDigitato) {
    recdocumento d = inlire({{"B2", 3, 1000, -10, 2700, "20"},
                             {"*", 0, 0, 0, 0, ""},
                             {"C3", 0, 0, 0, 10000, "10"}},
                            2);
    d.importoaggiuntivo2 = 100000;
    documentoineuro(d);
    // 3 × 0,52 = 1,56; −10 % → 1,404 → 1,40.
    EXPECT_EQ(d.prezzo[1], 0.52);
    EXPECT_EQ(d.sconto1[1], -10);
    EXPECT_EQ(d.importo[1], 1.4);
    EXPECT_EQ(d.codice[2], "*");
    EXPECT_EQ(d.importo[2], 0);
    // 10.000 lire = 5,16 €.
    EXPECT_EQ(d.importo[3], 5.16);
    EXPECT_EQ(d.prezzo[3], 0);
    EXPECT_EQ(d.totalemerce, 6.56);
    // Each slot less the 2 % cash discount, cut to the cent: 5,16 → 5,05 at
    // 10 %, VAT 0,51; 1,40 → 1,37 at 20 %, VAT 0,27.
    EXPECT_EQ(d.ivaimponibile[1], 5.05);
    EXPECT_EQ(d.ivaimposta[1], 0.51);
    EXPECT_EQ(d.ivaimponibile[2], 1.37);
    EXPECT_EQ(d.ivaimposta[2], 0.27);
    EXPECT_EQ(d.importoaggiuntivo2, 51.65);
    EXPECT_EQ(d.importoaggiuntivo1, 0);
}
