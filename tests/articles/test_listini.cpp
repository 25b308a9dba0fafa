// The price-list rules: selection, percentages, new price and rounding.
#include "articles/listini.h"

#include <gtest/gtest.h>

#include <cmath>

#include "archives/denaro.h"

namespace {

// A list update is checked here one step at a time, on values in memory and without an archive or
// a window. An article is first matched against three filters, then percentages are read from
// typed text, then a price is rounded by one of the rules, and last the whole calculation is run
// with percentages, lire conversion and rounding together. Most tests walk a table of inputs and
// expected results, so a new case is one more row.
struct CasoSelezione {
    const char* categoria;
    const char* libero1;
    const char* libero2;
    bool atteso;
};

TEST(Listini, SelezionaConfrontaIlTestoInteroSenzaMaiuscole) {
    recarticolo a;
    a.categoria = "ABC";
    a.campolibero1 = "Rosso";
    a.campolibero2 = "";
    // An empty filter accepts any text, and filters that are filled must all match. The comparison
    // covers the whole text, spaces included: "ABC " and "AB" both miss "ABC", while "abc" finds
    // it.
    const CasoSelezione casi[] = {
        {"", "", "", true},          {"abc", "", "", true},     {"ABC", "rosso", "", true},
        {"AB", "", "", false},       {"ABC ", "", "", false},   {" ABC", "", "", false},
        {"abcd", "", "", false},     {"", "ROSSO", "", true},   {"", "Ross", "", false},
        {"", "", "x", false},        {"abc", "rosso", "", true}, {"abc", "verde", "", false},
    };
    for (const auto& c : casi)
        EXPECT_EQ(selezionaarticolo(a, c.categoria, c.libero1, c.libero2), c.atteso)
            << c.categoria << "|" << c.libero1 << "|" << c.libero2;
    // The same rule from the other side: here the article's text is the longer one, so a
    // comparison stopping at the filter's length would wrongly accept it.
    a.categoria = "ABCD";
    EXPECT_FALSE(selezionaarticolo(a, "abc", "", ""));
    a.categoria = "ABC ";
    EXPECT_FALSE(selezionaarticolo(a, "abc", "", ""));
    a.categoria = "**********";
    EXPECT_TRUE(selezionaarticolo(a, "", "", ""));
}

TEST(Listini, LeggePercentualeConVirgolaOPuntoEIgnoraGliSpazi) {
    // Spaces are dropped first, so "1 0" is 10. Then the longest number at the start is taken,
    // with comma and point alike as the decimal mark: "1,2.3" stops at the second mark and gives
    // 1.2. Text that starts with no number, such as "--3", gives 0 rather than an error.
    const std::pair<const char*, double> casi[] = {
        {"", 0},        {"10", 10},      {"10,5", 10.5}, {"-2.5", -2.5}, {" - 2 . 5 ", -2.5},
        {"+3", 3},      {"abc", 0},      {"12abc", 12},  {"1.2.3", 1.2}, {".5", 0.5},
        {"-", 0},       {"1 0", 10},     {"5%", 5},      {"--3", 0},     {"3-", 3},
        {"1,2.3", 1.2}, {"1.2,3", 1.2},  {",5", 0.5},    {" - 2 , 5 ", -2.5},
    };
    for (const auto& [testo, atteso] : casi) EXPECT_DOUBLE_EQ(leggipercentuale(testo), atteso) << testo;
}

// A percentage typed the Italian way, with the decimal comma, changes a
// price as the same one with the point: to the exact cent.
TEST(Listini, PercentualeConLaVirgolaSulPrezzo) {
    const std::pair<const char*, double> casi[] = {
        {"10,5", 221}, {"10.5", 221}, {"-2,25", 195.5}, {" 7 ", 214}, {"0,5", 201},
    };
    for (const auto& [testo, atteso] : casi) {
        // The comparison has no tolerance, so 200 + 10,5 % must be 221 itself and not a
        // neighbouring double such as 221.00000000000003.
        EXPECT_EQ(calcolaprezzolistino(200, testo, "", "", false, arrotondanessuno), atteso) << testo;
        // The second percentage field must read the comma in the same way, and rounding to the
        // cent must leave these results alone.
        EXPECT_EQ(calcolaprezzolistino(200, "", testo, "", false, arrotondacentesimi), atteso) << testo;
    }
}

struct CasoArrotondamento {
    int regola;
    double prezzo;
    double atteso;
};

TEST(Listini, ArrotondaSuiDecimillesimiAgliEstremiDiOgniRegola) {
    // The cut points differ by rule. For 5 cents the last digit decides: 12.32 goes to 12.30,
    // 12.33 to 12.35 and 12.38 to 12.40. For 50 cents exactly 7.25 still goes down, and for 50
    // units 225.9 goes down while 226 goes up. Prices such as 0.58 have no exact binary form and
    // 0.58 * 100 falls just short of 58, so the digit must not be cut from the raw product.
    // Likewise 232.99999999999997 counts as 233.
    const CasoArrotondamento casi[] = {
        {arrotondanessuno, 5.16456, 5.16456},
        {arrotondanessuno, 0.58, 0.58},
        {arrotondacentesimi, 12.345, 12.35},
        {arrotondacentesimi, 12.344, 12.34},
        {arrotondacentesimi, 1.005, 1.01},
        {arrotonda5centesimi, 12.31, 12.30},
        {arrotonda5centesimi, 12.32, 12.30},
        {arrotonda5centesimi, 12.33, 12.35},
        {arrotonda5centesimi, 12.34, 12.35},
        {arrotonda5centesimi, 12.37, 12.35},
        {arrotonda5centesimi, 12.38, 12.40},
        {arrotonda5centesimi, 12.39, 12.40},
        {arrotonda5centesimi, 12.349, 12.35},
        {arrotonda5centesimi, 0.58, 0.60},
        {arrotonda5centesimi, 2.03, 2.05},
        {arrotonda5centesimi, 8.28, 8.30},
        {arrotonda10centesimi, 3.45, 3.5},
        {arrotonda10centesimi, 3.44, 3.4},
        {arrotonda50centesimi, 7.25, 7.00},
        {arrotonda50centesimi, 7.26, 7.50},
        {arrotonda50centesimi, 7.75, 7.50},
        {arrotonda50centesimi, 7.76, 8.00},
        {arrotondaunita, 4.5, 5},
        {arrotondaunita, 4.49, 4},
        {arrotonda5unita, 232.9, 230},
        {arrotonda5unita, 233, 235},
        {arrotonda5unita, 237.99, 235},
        {arrotonda5unita, 238, 240},
        {arrotonda5unita, 232.99999999999997, 235},
        {arrotonda10unita, 234, 230},
        {arrotonda10unita, 235, 240},
        {arrotonda50unita, 225.9, 200},
        {arrotonda50unita, 226, 250},
        {arrotonda50unita, 275, 250},
        {arrotonda50unita, 275.9, 250},
        {arrotonda50unita, 276, 300},
        {arrotonda100unita, 249, 200},
        {arrotonda100unita, 250, 300},
        {arrotonda500unita, 250, 0},
        {arrotonda500unita, 251, 500},
        {arrotonda500unita, 750, 500},
        {arrotonda500unita, 751, 1000},
        {arrotonda500unita, 1250.9, 1000},
        // Negative prices: Int goes down, the digit is that of the magnitude.
        {arrotonda5centesimi, -12.34, -12.35},
        {arrotonda5unita, -233, -235},
        {arrotondacentesimi, -1.005, -1.00},
        {arrotondaunita, -4.5, -4},
        {arrotonda50centesimi, -7.25, -7.50},
    };
    for (const auto& c : casi)
        EXPECT_DOUBLE_EQ(arrotondaprezzo(c.prezzo, c.regola), c.atteso) << "regola " << c.regola << " prezzo " << c.prezzo;
    // The loop relies on the rule values being consecutive from the first to the last named here;
    // a rule added after the last would not be covered.
    for (int regola = arrotondanessuno; regola <= arrotonda500unita; ++regola)
        EXPECT_EQ(arrotondaprezzo(0, regola), 0) << regola;
}

TEST(Listini, CalcolaPercentualiInFilaConversioneEArrotondamento) {
    // Percentages apply one after the other, each on the result of the one before: 100 becomes
    // 110, then 110 less 10 % is 99, not 100.
    EXPECT_DOUBLE_EQ(calcolaprezzolistino(100, "10", "-10", "", false, arrotondanessuno), 99);
    EXPECT_DOUBLE_EQ(calcolaprezzolistino(1000, "10", "10", "10", false, arrotondanessuno), 1331);
    EXPECT_DOUBLE_EQ(calcolaprezzolistino(100, "10,5", "", "", false, arrotondanessuno), 110.5);
    // The flag converts lire to euro at 1936.27 before rounding: 10000 becomes 5.1645..., which is
    // 5.16 to the cent and 5 to the unit.
    EXPECT_DOUBLE_EQ(calcolaprezzolistino(10000, "", "", "", true, arrotondacentesimi), 5.16);
    EXPECT_DOUBLE_EQ(calcolaprezzolistino(10000, "", "", "", true, arrotondaunita), 5);
    // Without a rounding rule the quotient must come back untouched, hence the exact comparison.
    EXPECT_EQ(calcolaprezzolistino(10000, "", "", "", true, arrotondanessuno), 10000 / 1936.27);
    EXPECT_DOUBLE_EQ(calcolaprezzolistino(10, "3", "", "", false, arrotonda5centesimi), 10.30);
    for (int regola = arrotondanessuno; regola <= arrotonda500unita; ++regola) {
        EXPECT_EQ(calcolaprezzolistino(0, "10", "-20", "7.5", false, regola), 0) << regola;
        EXPECT_EQ(calcolaprezzolistino(0, "10", "", "", true, regola), 0) << regola;
    }
}

}  // namespace
