/*
 * Checks how the field references of a layout, such as "[011]", turn into printed text. A test
 * fills the global document, account and total variables, then composes a one-line template with
 * componi and compares the whole line. The field takes its value from those globals, formats it to
 * its own width and overwrites that many columns, so most templates end with a "|" or other text
 * that must stay in place. Line fields read the entry chosen by indiceriga, and the currency and
 * price decimals are globals too, so their values must be set before composing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "archives/archivi.h"
#include "archivistampa.h"
#include "archives/variabili.h"
#include "printing/campi.h"
#include "printing/stampamodulo.h"
#include "printing/valoristampa.h"

namespace {

// Needs no archives: the fields are composed from the buffers in memory.
class Campi : public ::testing::Test {
protected:
    // The globals outlive a test, so the ones shared by many are reset here. Others, such as the
    // shipping weights and the price decimals, are not, and the tests that change those put them
    // back themselves.
    void SetUp() override {
        bufxxr = recdocumento{};
        bufpcr = recconto{};
        bufmar = recarticolo{};
        for (auto& v : riepilogoiva) v = VoceRiepilogoIva{};
        euro = 1;
        cambiolire = 1936.27;
        // Line fields read entry 1 of the document arrays, which is why the tests fill index 1.
        indiceriga = 1;
        pagina = 1;
        totaledocumento = 0;
        speddata.clear();
        spedora.clear();
    }
};

}  // namespace

TEST(CatalogoCampi, OffersTheFieldsWithCaptionCodeAndWidthInPlace) {
    // The two lists differ in length: 174 codes are known to codicicampi, while elencocampi holds
    // 134 entries.
    EXPECT_EQ(codicicampi().size(), 174u);
    const auto elenco = elencocampi();
    ASSERT_EQ(elenco.size(), 134u);
    EXPECT_EQ(elenco.front().codice, 1);
    EXPECT_EQ(elenco.back().codice, 192);
    // The position in the list is not the code: index 5 holds code 7. That is why code 54 is
    // searched for below.
    EXPECT_EQ(testovoce(elenco[5]), "Data documento                                [007] (10)");
    const auto libero = std::find_if(elenco.begin(), elenco.end(), [](const VoceCampo& v) { return v.codice == 54; });
    ASSERT_NE(libero, elenco.end());
    EXPECT_EQ(testovoce(*libero), "Campo libero 1° art. magazzino (rigo mov.)    [054] (10)");
    for (const auto& v : elenco) {
        const QString t = testovoce(v);
        // An entry has fixed columns: 46 for the caption, 5 for the bracketed code from position
        // 46, then a blank and the width in brackets, with its two digits at 53. Together they
        // make 56, and a caption of another length would shift the code.
        ASSERT_EQ(t.size(), 56) << v.codice;
        EXPECT_EQ(t.mid(46, 5), QString("[%1]").arg(v.codice, 3, 10, QChar('0')));
        EXPECT_EQ(t.mid(53, 2).toInt(), v.larghezza);
    }
}

TEST_F(Campi, EachCodeWritesItsValueOverItsWidth) {
    bufpcr.descrizione = "Rossi";
    bufxxr.codice[1] = "ART1";
    bufxxr.descrizione[1] = "Viti";
    bufxxr.quantita[1] = 12.5;
    bufxxr.sconto1[1] = 10;
    bufxxr.sconto2[1] = -5;
    bufxxr.scontocassa = 5;
    bufxxr.numero[4] = "00012";
    // Stored as year, month and day; field 163 must print it as 05/03/2003.
    bufxxr.data[4] = "20030305";
    riepilogoiva[1].aliquota = 20;
    datastampa = "05/03/2003";
    pagina = 12;
    struct Caso { QString modello; QString atteso; };
    // A reference that is no known three-digit code loses only its opening bracket: "A[999]B"
    // becomes "A999]B". Fields 164 and 165 write the quantity with a letter for each digit, so
    // 12,50 is A, E, M, Z, and only 165 shows the decimals. Field 162 drops the leading zeros of
    // "00012". Field 112 is blank because only the first VAT entry has a rate.
    const Caso casi[] = {
        {riferimento("011", 30) + "X", "Rossi" + QString(25, ' ') + "X"},
        {riferimento("007", 10) + "Pag.", "05/03/2003Pag."},
        {"A[999]B", "A999]B"},
        {"A[01]B", "A01]B"},
        {riferimento("059", 9), "    12,50"},
        {riferimento("164", 6), "AE    "},
        {riferimento("165", 9), "AE,MZ    "},
        {riferimento("069", 9), "+10 -5   "},
        {riferimento("068", 6), "+10 -5"},
        {riferimento("101", 5), " 5   "},
        {riferimento("111", 5), "   20"},
        {riferimento("112", 5), "     "},
        {riferimento("010", 5), " 12  "},
        {riferimento("162", 5), "12   "},
        {riferimento("163", 10), "05/03/2003"},
        {riferimento("020", 30), QString(30, ' ')},
        {riferimento("024", 30) + "|", QString(30, ' ') + "|"},
        {riferimento("158", 10) + "|", QString(10, ' ') + "|"},
        {riferimento("045", 13) + "|", "ART1         |"},
    };
    for (const Caso& c : casi) EXPECT_EQ(componi(c.modello), c.atteso) << c.modello.toStdString();
}

TEST_F(Campi, TextLinesAndEmptyValuesPrintBlanks) {
    // An article code of "*" makes the row a text line: its description prints, while its code,
    // quantity and discounts stay blank.
    bufxxr.codice[1] = "*";
    bufxxr.descrizione[1] = "Consegna al piano";
    // The time mask with nothing typed in it counts as empty, so field 159 prints blanks.
    spedora = "__.__";
    struct Caso { QString modello; QString atteso; };
    // Empty values do not all print alike: an empty number in field 162 gives "0", an empty date
    // in field 163 gives blanks.
    const Caso casi[] = {
        {riferimento("045", 13) + "|", QString(13, ' ') + "|"},
        {riferimento("048", 30) + "|", QString("Consegna al piano").leftJustified(30) + "|"},
        {riferimento("057", 6) + "|", QString(6, ' ') + "|"},
        {riferimento("068", 6) + "|", QString(6, ' ') + "|"},
        {riferimento("164", 6) + "|", QString(6, ' ') + "|"},
        {riferimento("159", 5) + "|", QString(5, ' ') + "|"},
        {riferimento("162", 5) + "|", "0    |"},
        {riferimento("163", 10) + "|", QString(10, ' ') + "|"},
    };
    for (const Caso& c : casi) EXPECT_EQ(componi(c.modello), c.atteso) << c.modello.toStdString();
}

TEST_F(Campi, PatternsMarkLongNumbersAndConvertLireToEuro) {
    bufxxr.codice[1] = "A";
    bufxxr.quantita[1] = 1234567;
    EXPECT_EQ(componi(riferimento("057", 6)), "******");
    // 1936270 lire divided by 1936.27 make 1000 euro, right-aligned in 13 columns.
    totaledocumento = 1936270;
    EXPECT_EQ(componi(riferimento("188", 13)), "     1.000,00");
    // The conversion works on the printed value only; the total itself stays in lire for whoever
    // reads it next.
    EXPECT_EQ(totaledocumento, 1936270);
}

// Every number pattern of the layouts at its widest, in lire (whole) and in
// euro (with cents), negatives too: a number that fits is whole and
// right-aligned, one that does not fills the field with "*", never some of
// its digits.
TEST_F(Campi, ANumberWiderThanItsFieldFillsItWithStars) {
    bufxxr.codice[1] = "A";
    struct Caso { const char* codice; int larghezza; double valore; const char* atteso; };
    // The sign and the thousands points count towards the width: -999999 in field 058 would be
    // "-999.999", 8 characters in 7. The width is judged after rounding: 999999.995 in field 059
    // becomes 1000000,00, 10 characters in 9, and is marked. Field 111 shows the rate with its own
    // decimals and a dot, so 12.345 takes 6 characters in 5. In field 188, 19362700000 lire give
    // 10.000.000,00, exactly 13, and the minus sign no longer fits.
    const Caso casi[] = {
        {"057", 6, 999999, "999999"}, {"057", 6, -99999, "-99999"}, {"057", 6, -999999, "******"},
        {"057", 6, 1000000, "******"},
        {"058", 7, 999999, "999.999"}, {"058", 7, -99999, "-99.999"}, {"058", 7, -999999, "*******"},
        {"059", 9, 999999.99, "999999,99"}, {"059", 9, -99999.99, "-99999,99"}, {"059", 9, 999999.995, "*********"},
        {"060", 7, 9999.99, "9999,99"}, {"060", 7, -999.99, "-999,99"}, {"060", 7, -1000, "*******"},
        {"061", 9, 999999999, "999999999"}, {"061", 9, 1e9, "*********"},
        {"062", 11, 999999999, "999.999.999"}, {"062", 11, -99999999, "-99.999.999"},
        {"062", 11, -999999999, "***********"},
        {"063", 7, 9999999, "9999999"}, {"063", 7, 10000000, "*******"},
        {"064", 9, 9999999, "9.999.999"}, {"064", 9, -999999, " -999.999"},
        {"064", 9, -9999999, "*********"},
        {"065", 12, 999999999.99, "999999999,99"}, {"065", 12, -99999999.99, "-99999999,99"},
        {"065", 12, 1e9, "************"},
        {"066", 8, 99999.99, "99999,99"}, {"066", 8, 100000, "********"},
        {"067", 10, 999999.99, "999.999,99"}, {"067", 10, -99999.99, "-99.999,99"}, {"067", 10, 1234567, "**********"},
        {"070", 11, 99999999999, "99999999999"}, {"070", 11, -9999999999, "-9999999999"},
        {"070", 11, 1e11, "***********"},
        {"071", 9, 999999999, "999999999"}, {"071", 9, -999999999, "*********"},
        {"072", 11, 999999999, "999.999.999"}, {"072", 11, 1e9, "***********"},
        {"073", 12, 999999999.99, "999999999,99"}, {"073", 12, -999999999.99, "************"},
        {"074", 10, 9999999.99, "9999999,99"}, {"074", 10, 1e7, "**********"},
        {"075", 12, 9999999.99, "9.999.999,99"}, {"075", 12, -999999.99, " -999.999,99"},
        {"075", 12, -9999999.99, "************"},
        {"077", 8, 99999999, "99999999"}, {"077", 8, -9999999, "-9999999"}, {"077", 8, 1e8, "********"},
        {"078", 10, 99999999, "99.999.999"}, {"078", 10, -99999999, "**********"},
        {"079", 11, 99999999.99, "99999999,99"}, {"079", 11, 1e8, "***********"},
        {"080", 13, 99999999.99, "99.999.999,99"}, {"080", 13, -9999999.99, "-9.999.999,99"},
        {"080", 13, 1e8, "*************"},
        {"093", 14, 99999999999, "99.999.999.999"}, {"093", 14, -9999999999, "-9.999.999.999"},
        {"093", 14, -99999999999, "**************"}, {"093", 14, 1e11, "**************"},
        {"094", 14, 999999999.99, "999.999.999,99"}, {"094", 14, -99999999.99, "-99.999.999,99"},
        {"094", 14, 1e9, "**************"},
        {"172", 6, 999999, "999999"}, {"172", 6, 1000000, "******"},
        {"190", 10, 999999.999, "999999,999"}, {"190", 10, -99999.999, "-99999,999"}, {"190", 10, 1e6, "**********"},
        {"192", 12, 999999.99999, "999999,99999"}, {"192", 12, -1e6, "************"},
        // The percentage of VAT: the blank of the sign gives way to a fifth digit.
        {"111", 5, 99999, "99999"}, {"111", 5, 22.75, "22.75"}, {"111", 5, -1234, "-1234"},
        {"111", 5, 123456, "*****"}, {"111", 5, 12.345, "*****"},
        // The invoice total in lire printed in euro.
        {"188", 13, 19362700000, "10.000.000,00"}, {"188", 13, -1936270000, "-1.000.000,00"},
        {"188", 13, -19362700000, "*************"},
    };
    for (const Caso& c : casi) {
        // The same number goes into the sources of the tested codes, so that one table serves the
        // line, total and rate fields alike.
        bufxxr.quantita[1] = bufxxr.prezzo[1] = bufxxr.importo[1] = c.valore;
        bufxxr.importoaggiuntivo1 = bufxxr.totalemerce = totalequantita = totaledocumento = c.valore;
        riepilogoiva[1].aliquota = c.valore;
        // The closing "|" shows that the field wrote exactly its width, neither more nor less.
        const QString riga = componi(riferimento(c.codice, c.larghezza) + "|");
        EXPECT_EQ(riga, QString(c.atteso) + "|") << c.codice << " " << std::fixed << c.valore;
    }
}

// Numbers the layout takes as text: the document and delivery note numbers,
// the page, the discounts and the quantity in letters.
TEST_F(Campi, NumbersWrittenAsTextAreMarkedToo) {
    bufxxr.codice[1] = "A";
    struct Caso { const char* codice; int larghezza; const char* atteso; };
    numerostampa = "123456";
    bufxxr.numero[4] = "1234567";
    // Five digits fill field 010 whole. The blank that precedes a shorter page number, as in " 12
    // ", gives way.
    pagina = 12345;
    // Each discount has three of the six columns of field 068. "+100" needs four, so only its half
    // is marked and " -5" still prints.
    bufxxr.sconto1[1] = 100;
    bufxxr.sconto2[1] = -5;
    bufxxr.quantita[1] = 1234567;
    const Caso casi[] = {
        {"006", 5, "*****"}, {"162", 5, "*****"}, {"010", 5, "12345"}, {"068", 6, "*** -5"},
        {"164", 6, "******"}, {"165", 9, "*********"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(componi(riferimento(c.codice, c.larghezza) + "|"), QString(c.atteso) + "|") << c.codice;
    // The widest values that fit: the same fields must now print in full. The quantity 123456
    // takes all six columns of field 164, and with its two decimals all nine of field 165.
    numerostampa = "99999";
    bufxxr.numero[4] = "99999";
    bufxxr.quantita[1] = 123456;
    const Caso larghi[] = {
        {"006", 5, "99999"}, {"162", 5, "99999"}, {"164", 6, "AEGHMP"}, {"165", 9, "AEGHMP,ZZ"},
    };
    for (const Caso& c : larghi)
        EXPECT_EQ(componi(riferimento(c.codice, c.larghezza) + "|"), QString(c.atteso) + "|") << c.codice;
}

// The shipping numbers come as the document window took them: a weight or a
// parcel count too wide for its field is marked, never cut to another
// figure; the ready layouts' weight fields hold the widest the window takes.
TEST_F(Campi, ShippingNumbersAreWholeOrMarked) {
    struct Caso { const char* peso; const char* in7; const char* in14; };
    // The weights are text and stay as typed, left-aligned. "1234,56" is exactly 7 characters and
    // fits fields 155 and 156; "123456,78" has 9 and is marked there, but prints whole in the 14
    // columns of 193 and 194.
    const Caso casi[] = {
        {"12,5", "12,5   ", "12,5          "},
        {"1234,56", "1234,56", "1234,56       "},
        {"123456,78", "*******", "123456,78     "},
        {"999.999.999,99", "*******", "999.999.999,99"},
    };
    for (const Caso& c : casi) {
        spedpesonetto = c.peso;
        spedpesolordo = c.peso;
        EXPECT_EQ(componi(riferimento("155", 7) + "|" + riferimento("156", 7) + "|"),
                  QString(c.in7) + "|" + c.in7 + "|") << c.peso;
        EXPECT_EQ(componi(riferimento("193", 14) + "|" + riferimento("194", 14) + "|"),
                  QString(c.in14) + "|" + c.in14 + "|") << c.peso;
    }
    // The point counts as a character: "12.345" takes 6 columns in a field of 5 and is marked,
    // while "99999" fits.
    spedcolli = "12.345";
    EXPECT_EQ(componi(riferimento("154", 5) + "|"), "*****|");
    spedcolli = "99999";
    EXPECT_EQ(componi(riferimento("154", 5) + "|"), "99999|");
    // SetUp does not reset these three, so they are emptied here for the tests that follow.
    spedpesonetto.clear();
    spedpesolordo.clear();
    spedcolli.clear();
}

// The amounts of the ready layouts follow the currency of the run when they
// are printed: in lire whole, in euro with cents, and as wide as the largest
// amount a document holds (11 digits and the sign) in lire.
TEST_F(Campi, TheReadyLayoutsAmountsFollowTheCurrency) {
    bufxxr.codice[1] = "A";
    struct Caso { qint16 euro; double valore; const char* riga; const char* totale; const char* valuta; };
    // In lire 99999999999 takes 11 of the 12 columns of field 197, leaving one for the sign. In
    // euro the cents bring -99999999999,99 to 15 characters, so the line field is marked, while
    // the total fields hold it with its points in exactly 18.
    const Caso casi[] = {
        {0, 150001, "      150001", "           150.001", "LIRE "},
        {0, 99999999999, " 99999999999", "    99.999.999.999", "LIRE "},
        {0, -99999999999, "-99999999999", "   -99.999.999.999", "LIRE "},
        {1, 150001, "   150001,00", "        150.001,00", "EUR  "},
        {1, 12.5, "       12,50", "             12,50", "EUR  "},
        {1, -99999999999.99, "************", "-99.999.999.999,99", "EUR  "},
    };
    for (const Caso& c : casi) {
        euro = c.euro;
        bufxxr.prezzo[1] = bufxxr.importo[1] = bufxxr.totalemerce = c.valore;
        // Five single amounts here and five pairs in the VAT summary below make fifteen values, as
        // many as the codes from 198 to 212.
        importoscontocassa = totaleimponibile = totaleiva = totaledocumento = c.valore;
        for (int n = 1; n <= 5; ++n) riepilogoiva[n].imponibile = riepilogoiva[n].imposta = c.valore;
        EXPECT_EQ(componi(riferimento("197", 12) + "|"), QString(c.riga) + "|") << c.euro << " " << std::fixed << c.valore;
        for (int codice = 198; codice <= 212; ++codice)
            EXPECT_EQ(componi(riferimento(QByteArray::number(codice).constData(), 18) + "|"), QString(c.totale) + "|")
                << codice << " " << c.euro << " " << std::fixed << c.valore;
        EXPECT_EQ(componi(riferimento("195", 5) + "|"), QString(c.valuta) + "|");
    }
    // Line fields print blanks past the last line.
    indiceriga = 101;
    // The entry at index 1 still holds amounts, so these blanks come from the line index and not
    // from empty data.
    EXPECT_EQ(componi(riferimento("196", 12) + "|"), QString(12, ' ') + "|");
    EXPECT_EQ(componi(riferimento("197", 12) + "|"), QString(12, ' ') + "|");
}

// The ready layouts' unit price has the installation's price decimals in
// both currencies, as the windows show it; a user's layout keeps the
// pattern of the field it names.
TEST_F(Campi, TheReadyLayoutsPriceHasThePriceDecimals) {
    bufxxr.codice[1] = "A";
    struct Caso { qint16 euro; qint16 decimali; double prezzo; const char* pronto; const char* utente; };
    // Field 196 follows decimaliprezzo, in lire too, while field 066 keeps two decimals: 0.005
    // prints as 0,005 in one and rounds to 0,01 in the other. A setting of 0 still prints two
    // decimals. With five, 999999,99999 fills the 12 columns and 1000000,00000 needs 13, so it is
    // marked.
    const Caso casi[] = {
        {1, 2, 1.23456, "        1,23", "    1,23"},
        {1, 0, 1.23456, "        1,23", "    1,23"},
        {1, 3, 0.005, "       0,005", "    0,01"},
        {1, 4, 1.23456, "      1,2346", "    1,23"},
        {1, 5, 0.00333, "     0,00333", "    0,00"},
        {1, 5, 999999.99999, "999999,99999", "********"},
        {1, 5, 1e6, "************", "********"},
        {0, 2, 150001, "   150001,00", "********"},
        {0, 2, 7.5, "        7,50", "    7,50"},
        {0, 3, 12.5, "      12,500", "   12,50"},
        {0, 5, 1.23456, "     1,23456", "    1,23"},
    };
    for (const Caso& c : casi) {
        euro = c.euro;
        bufparamr.decimaliprezzo = c.decimali;
        bufxxr.prezzo[1] = c.prezzo;
        EXPECT_EQ(componi(riferimento("196", 12) + "|"), QString(c.pronto) + "|")
            << c.euro << " " << c.decimali << " " << std::fixed << c.prezzo;
        EXPECT_EQ(componi(riferimento("066", 8) + "|"), QString(c.utente) + "|")
            << c.euro << " " << c.decimali << " " << std::fixed << c.prezzo;
    }
    // SetUp does not reset the price decimals, so a later test would otherwise inherit the 5 of
    // the last case.
    bufparamr.decimaliprezzo = 2;
    euro = 1;
}

// A field that runs past the layout's last column keeps only what fits: a
// number is marked over that part, never printed as its first digits.
TEST_F(Campi, ANumberFieldCutByTheLastColumnIsMarked) {
    bufxxr.codice[1] = "A";
    bufxxr.importo[1] = 1234.5;
    // The field is 12 wide, but only 5 columns remain after the "xxxxx" in a layout of 10.
    // "1.234,50" needs 8, so those 5 are starred.
    EXPECT_EQ(componi("xxxxx" + riferimento("075", 12), 10), "xxxxx*****");
    // Here 8 columns remain and the number needs just 8. It is aligned to the space left, not to
    // the full 12, whose leading blanks would have pushed its last digits out.
    EXPECT_EQ(componi("xx" + riferimento("075", 12), 10), "xx1.234,50");
    bufpcr.descrizione = "Rossi Mario";
    // Text is simply cut at the last column, since a shortened name cannot be misread as another
    // amount.
    EXPECT_EQ(componi("xxxxx" + riferimento("011", 30), 10), "xxxxxRossi");
}

TEST_F(Campi, TheLineIsCutToTheLayoutColumns) {
    bufpcr.descrizione = "Rossi";
    // The "X" stands at column 31, past the 8 of the layout, so it is dropped with the rest of the
    // field's blanks.
    EXPECT_EQ(componi(riferimento("011", 30) + "X", 8), "Rossi   ");
    // The column count is an upper limit only: a shorter line is not padded up to it.
    EXPECT_EQ(componi("abc", 8), "abc");
    // Line fields in a footer, past the last line, print blanks.
    indiceriga = 101;
    EXPECT_EQ(componi(riferimento("048", 30) + "|"), QString(30, ' ') + "|");
}
