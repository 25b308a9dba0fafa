/*
 * Checks the values a document prints: totals, VAT summary, cash discount, number and date. The
 * tests fill the global buffer bufxxr, run the calculation, then read the results both from
 * globals and as text through riferimento and componi. The calculation must run again after a
 * change to bufxxr or euro, since the globals hold the last run's results.
 */
#include <gtest/gtest.h>

#include "archivistampa.h"
#include "printing/campi.h"
#include "printing/stampamodulo.h"
#include "printing/valoristampa.h"
#include "support/risponditore.h"

namespace {

class ValoriStampa : public ArchiviStampa {
protected:
    void SetUp() override {
        ArchiviStampa::SetUp();
        bufxxr = recdocumento{};
        const char* codici[] = {"20", "10", "4", "E1", "22", "XX"};
        const char* descrizioni[] = {"Ordinaria 20%", "Ridotta 10%", "Minima 4%", "Esente art.10", "Ordinaria 22%", ""};
        // Stores five of the six codes; XX stays out so that its lookup fails later.
        for (int s = 0; s < 5; ++s) {
            reccodiceiva c;
            c.codice = codici[s];
            c.descrizione = descrizioni[s];
            qint32 h = hciva;
            ASSERT_EQ(VmxPut(h, QString::number(s), c, 0), 0);
        }
        const double imponibili[] = {100, 50, 0, 30, 10, 5, 7};
        const double imposte[] = {20, 5, 1, 0, 2.2, 1, 1.4};
        for (int s = 0; s < 7; ++s) {
            bufxxr.ivacodice[s] = s < 6 ? codici[s] : "99";
            bufxxr.ivaimponibile[s] = imponibili[s];
            bufxxr.ivaimposta[s] = imposte[s];
            // The floor of 1 avoids dividing by zero in slot 2, whose rate becomes 1 * 100 / 1 =
            // 100; slot 0 gets 20 * 100 / 100 = 20.
            bufxxr.ivaaliquota[s] = s == 3 ? 0 : imposte[s] * 100 / std::max(1.0, imponibili[s]);
        }
    }
};

}  // namespace

TEST_F(ValoriStampa, TotalsAndTheFirstFiveSlotsWithATaxableAmount) {
    RisponditoreScriptato risposte;
    // Slot 5 names a code the table does not hold.
    risposte.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                    "Errore:  1\rOperazione: lettura dati\rArchivio: codici iva\rPosizione:  1503");
    euro = 1;
    calcolatotali();
    costruisciriepilogoiva();
    // Slot 3, with rate 0, counts as exempt and stays out of the taxable 172.
    EXPECT_DOUBLE_EQ(totaleimponibile, 100 + 50 + 0 + 10 + 5 + 7);
    EXPECT_DOUBLE_EQ(totaleesente, 30);
    EXPECT_DOUBLE_EQ(totaleiva, 20 + 5 + 1 + 2.2 + 1 + 1.4);
    EXPECT_DOUBLE_EQ(totaledocumento, 172 + 30 + 30.6);

    // The slot with VAT but no taxable amount is not listed; the sixth is left out.
    const char* codici[] = {"", "20", "10", "E1", "22", "XX"};
    const char* descrizioni[] = {"", "Ordinaria 20%", "Ridotta 10%", "Esente art.10", "Ordinaria 22%", ""};
    // Rows count from 1: slots 0, 1, 3, 4 and 5 fill them, and the code not found keeps its row
    // without a description.
    for (int e = 1; e <= 5; ++e) {
        EXPECT_EQ(riepilogoiva[e].codice, codici[e]) << e;
        EXPECT_EQ(riepilogoiva[e].descrizione, descrizioni[e]) << e;
    }
    EXPECT_EQ(riepilogoiva[3].imposta, 0);
    // Text is padded on the right, amounts on the left; the closing bar makes trailing blanks
    // count.
    EXPECT_EQ(componi(riferimento("106", 5) + riferimento("116", 15) + riferimento("123", 14) +
                      riferimento("138", 14) + "|"),
              "20   Ordinaria 20%          100,00         20,00|");
    EXPECT_EQ(componi(riferimento("113", 5) + riferimento("141", 14) + riferimento("131", 11) + "|"),
              QString(5, ' ') + QString("5,00").rightJustified(14) + QString("10").rightJustified(11) + "|");
}

TEST_F(ValoriStampa, CashDiscountInLireAndEuro) {
    struct Caso { int euro; double merce; int sconto; double importo; double netto; const char* codice; int larghezza; const char* stampato; };
    // In lire the discount is whole: 5% of 1000001 is 50000.05, kept as 50000. In euro it keeps
    // its fractions but the net is cut to cents: 100.01 - 3.0003 = 97.0097 gives 97.00. The 0.29
    // rows guard that cut, as 0.29 * 100 falls just below 29 in a double.
    const Caso casi[] = {
        {0, 1000001, 5, 50000, 950001, "104", 14, "       950.001"},
        {0, 1000001, 5, 50000, 950001, "102", 11, "     50.000"},
        {1, 100.01, 3, 3.0003, 97.00, "103", 14, "          3,00"},
        {1, 100.01, 3, 3.0003, 97.00, "105", 14, "         97,00"},
        {1, 0.29, 0, 0, 0.29, "105", 14, "          0,29"},
        {1, 0.29, 0, 0, 0.29, "103", 14, "              "},
    };
    for (const Caso& c : casi) {
        euro = c.euro;
        bufxxr.totalemerce = c.merce;
        bufxxr.scontocassa = c.sconto;
        calcolatotali();
        EXPECT_DOUBLE_EQ(importoscontocassa, c.importo) << c.merce;
        EXPECT_DOUBLE_EQ(mercenetta, c.netto) << c.merce;
        EXPECT_EQ(componi(riferimento(c.codice, c.larghezza)), c.stampato) << c.codice << " " << c.merce;
    }
}

TEST_F(ValoriStampa, NumberAndDateOfThePrintCode) {
    bufxxr.numero[6] = "2003/00123";
    bufxxr.data[6] = "20030305";
    bufxxr.numero[4] = "00012";
    bufxxr.data[4] = "20030301";
    struct Caso { const char* codice; const char* numero; const char* data; };
    // Codes fa and fv read entry 6, bv entry 4. The number loses its year prefix, and an empty
    // date leaves just the slashes.
    for (const Caso c : {Caso{"fa", "00123", "05/03/2003"}, Caso{"fv", "00123", "05/03/2003"},
                         Caso{"bv", "00012", "01/03/2003"}, Caso{"of", "", "//"}, Caso{"zz", "0", "//"}}) {
        numeroedatastampa(c.codice);
        EXPECT_EQ(numerostampa, c.numero) << c.codice;
        EXPECT_EQ(datastampa, c.data) << c.codice;
    }
    // The loop ended on zz, so fa is chosen again; in print the number also drops its leading
    // zeros.
    numeroedatastampa("fa");
    EXPECT_EQ(componi(riferimento("006", 5) + "|"), "123  |");
}
