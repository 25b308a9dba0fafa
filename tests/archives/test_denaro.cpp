#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <compare>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "archives/denaro.h"
#include "archives/variabili.h"

namespace {

TEST(Denaro, DaDoubleAlDecimoDiMillesimo) {
    struct Caso { double valore; qint64 decimillesimi; };
    const Caso casi[] = {
        {0.29, 2900},   {-0.29, -2900}, {2.675, 26750}, {1.005, 10050}, {0.1 + 0.2, 3000},
        {0.00005, 0},   {0.00015, 2},   {3.00004, 30000}, {1936.27, 19362700},
        {99999999999.9999, 999'999'999'999'999}, {-100000000000.0, -1'000'000'000'000'000},
    };
    for (const auto& c : casi) EXPECT_EQ(c.decimillesimi, Importo::dadouble(c.valore).decimillesimi) << c.valore;
    EXPECT_TRUE(Importo::dadouble(1e20).decimillesimi == Decimillesimi(1'000'000'000'000) * 1'000'000'000'000);
    // What stands for no amount is never 0 nor a bound.
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1e300}) {
        EXPECT_EQ(Importo::dadouble(v), Importo::indefinito) << v;
        EXPECT_FALSE(Importo::dadouble(v).valido()) << v;
        EXPECT_TRUE(std::isnan(Importo::dadouble(v).adouble())) << v;
        EXPECT_EQ(Importo::dadouble(v) + Importo{1}, Importo::indefinito) << v;
    }
    EXPECT_EQ(0.29, Importo{2900}.adouble());
    EXPECT_EQ(Importo{3000}, Importo::dadouble(0.1) + Importo::dadouble(0.2));
}

TEST(Denaro, ProdottiDiImporti) {
    struct Caso { qint64 a; qint64 b; qint64 prodotto; };
    const Caso casi[] = {
        {30000, 12350, 37050},   // 3 x 1.235
        {10000, 10050, 10050},   // 1 x 1.005
        {15, 5000, 8},           // 0.00075: the half goes to the even 8
        {25, 5000, 12},          // 0.00125: to the even 12, not 13
        {-25, 5000, -12},
        {33345, 1, 3},           // 0.00033345
        {37050, -1000, -3705},   // 3.705 x -0.1
    };
    for (const auto& c : casi)
        EXPECT_EQ(c.prodotto, (Importo{c.a} * Importo{c.b}).decimillesimi) << c.a << " x " << c.b;
    EXPECT_EQ(-370500, (Importo{37050} * qint16(-10)).decimillesimi);
    EXPECT_EQ(32767 * 10050LL, (Importo{10050} * qint16(32767)).decimillesimi);
    // Beyond what money holds the result is exact, never cut to the bound.
    const Importo massimo{Importo::massimo};
    const Decimillesimi quadrato = Decimillesimi(99'999'999'999'999'800) * 1'000'000'000;  // 10^26 - 2 x 10^11
    EXPECT_TRUE((massimo * massimo).decimillesimi == quadrato);
    EXPECT_TRUE((massimo * qint16(-32768)).decimillesimi == -32768 * Importo::massimo);
    EXPECT_FALSE((massimo * qint16(2)).valido());
    EXPECT_EQ((massimo + Importo{1}).adouble(), 100000000000.0);
    EXPECT_EQ((Importo{} - massimo - Importo{1}).adouble(), -100000000000.0);
}

// Money holds +-99,999,999,999.9999 and nothing beyond: every amount just
// inside stays as it is, every one just outside is told, none is cut.
TEST(Denaro, NessunImportoTagliatoAlLimite) {
    struct Caso { double valore; bool valido; };
    const Caso casi[] = {
        {99999999999.9999, true},   {-99999999999.9999, true},   {99999999999.99, true}, {-99999999999.99, true},
        {99999999999.0, true},      {100000000000.0, false},     {-100000000000.0, false},
        {100000000000.0001, false}, {-100000000000.0001, false}, {120000000000.0, false}, {1e20, false},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(importovalido(c.valore), c.valido) << c.valore;
        EXPECT_EQ(Importo::dadouble(c.valore).adouble(), c.valore) << c.valore;
    }
    // The cent and the lira above the largest amount are beyond it.
    EXPECT_FALSE(arrotondamezzosu(Importo{Importo::massimo}, true).valido());
    EXPECT_FALSE(arrotondamezzosu(Importo{-Importo::massimo}, false).valido());
    EXPECT_TRUE(arrotondamezzosu(Importo{Importo::massimo - 9999}, false).valido());
    // The double functions beyond the range: exact, not cut.
    EXPECT_EQ(ivasuimponibile(200000000000, 20, true), 40000000000);
    EXPECT_EQ(scontocassa(200000000000, 10, true).netto, 180000000000);
    EXPECT_EQ(quoterate(200000000000.01, 2, true), (std::vector<double>{100000000000.01, 100000000000}));
    EXPECT_EQ(troncaacentesimi(-150000000000.005), -150000000000.01);
    const Scorporo s = scorporoiva(240000000000, 20, false);
    EXPECT_EQ(s.imponibile, 200000000000);
    EXPECT_EQ(s.iva, 40000000000);
    cambiolire = 1936.27;
    double lire = 200000000000;
    EXPECT_EQ(lireineuro(lire), 103291379.82);  // 103291379.817...
    lire = -200000000000;
    EXPECT_EQ(lireineuro(lire), -103291379.82);
    lire = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(lireineuro(lire)));
    EXPECT_TRUE(std::isnan(ivasuimponibile(std::numeric_limits<double>::quiet_NaN(), 20, true)));
}

TEST(Denaro, ArrotondamentoMezzoVersoLAlto) {
    struct Caso { qint64 da; bool ineuro; qint64 a; };
    const Caso casi[] = {
        {10050, true, 10100},      // 1.005: no double loses the half cent
        {1250, true, 1300},        // 0.125
        {-1250, true, -1200},      // -0.125: halves toward plus infinity
        {33345, true, 33300},      // 3.3345
        {-49, true, 0},
        {-51, true, -100},
        {3591000, false, 3590000}, // 359.1 lire
        {25000, false, 30000},
        {-25000, false, -20000},
        {4999, false, 0},
    };
    for (const auto& c : casi)
        EXPECT_EQ(c.a, arrotondamezzosu(Importo{c.da}, c.ineuro).decimillesimi) << c.da << " " << c.ineuro;
}

TEST(Denaro, TagliEArrotondamenti) {
    struct Caso { double (*f)(double); double da; double a; };
    const Caso casi[] = {
        {troncaacentesimi, 0.29, 0.29},  // Int(0.29 * 100) in double gives 28
        {troncaacentesimi, 1.005, 1.00},
        {troncaacentesimi, 97.0097, 97.00},
        {troncaacentesimi, -0.001, -0.01},
        {arrotondaacentesimi, 1.005, 1.01},
        {arrotondaacentesimi, 2.675, 2.68},
        {arrotondaacentesimi, -2.675, -2.68},
        {arrotondaacentesimi, 0.125, 0.13},
        {arrotondaacentesimi, -0.125, -0.13},
        {arrotondaacentesimi, 1.0049, 1.00},
        {troncaalire, 1999.9, 1999},
        {troncaalire, -0.5, -1},
        {arrotondaalire, 359.1, 359},
        {arrotondaalire, 2.5, 3},
        {arrotondaalire, -2.5, -3},
        {arrotondaalire, 0.4999, 0},
    };
    for (const auto& c : casi) EXPECT_EQ(c.a, c.f(c.da)) << c.da;
}

// Progressives at their precision: each addend to its decimals (halves away
// from zero, on the decimal the double stands for), then an exact sum.
TEST(Denaro, SommeEConfrontiAiDecimali) {
    const struct {
        std::initializer_list<double> addendi;
        int decimali;
        double atteso;
    } somme[] = {
        {{0.1, 0.2}, 2, 0.3},                      // 0.30000000000000004 in binary
        {{0.1, 0.2, -0.1, -0.2}, 2, 0},            // 2.8e-17 in binary
        {{0.7, 30.85, -30.85}, 2, 0.7},            // 0.6999999999999993 in binary
        {{0.7, -0.4}, 2, 0.3},                     // 0.29999999999999993 in binary
        {{2.8e-17, -2.2e-16}, 2, 0},               // residues of old count as nothing
        {{1.005, -1.005}, 2, 0},                   // a half off again gives back the same
        {{11.090909090909092}, 2, 11.09},
        {{0.125}, 2, 0.13},
        {{-0.125}, 2, -0.13},
        {{11090.90909090909, 0.5}, 0, 11092},      // lire: each addend to the lira
        {{-2.5}, 0, -3},
        {{99999999999.9999}, 2, 100000000000.0},   // wider than money: counted all the same
        {{1e15, 0.01}, 2, 1000000000000000.0},     // beyond 15 digits: the nearest double
    };
    for (const auto& c : somme) {
        const double s = sommaadecimali(c.addendi, c.decimali);
        EXPECT_EQ(std::memcmp(&s, &c.atteso, sizeof s), 0) << *c.addendi.begin() << " -> " << s;
    }
    EXPECT_TRUE(std::isnan(sommaadecimali({1, std::numeric_limits<double>::quiet_NaN()}, 2)));
    // The order of the changes does not matter.
    EXPECT_EQ(sommaadecimali({sommaadecimali({0.1, 0.2}, 2), 0.3}, 2), sommaadecimali({0.3, 0.2, 0.1}, 2));

    EXPECT_EQ(confrontaadecimali(0.29999999999999993, 0.3, 2), std::strong_ordering::equal);
    EXPECT_EQ(confrontaadecimali(2.8e-17, 0, 2), std::strong_ordering::equal);
    EXPECT_EQ(confrontaadecimali(-2.2e-16, 0, 2), std::strong_ordering::equal);
    EXPECT_EQ(confrontaadecimali(0.29, 0.3, 2), std::strong_ordering::less);
    EXPECT_EQ(confrontaadecimali(0.005, 0, 2), std::strong_ordering::greater);
    EXPECT_EQ(confrontaadecimali(0.0049, 0, 2), std::strong_ordering::equal);
    EXPECT_EQ(confrontaadecimali(-0.4, 0, 0), std::strong_ordering::equal);
}

TEST(Denaro, ArrotondamentoDeiFormati) {
    struct Caso { double valore; int decimali; double atteso; };
    const Caso casi[] = {
        {1.005, 2, 1.01},       {2.675, 2, 2.68},         {-2.675, 2, -2.68},   {1000.5, 0, 1001},
        {-1000.5, 0, -1001},    {1.234565, 5, 1.23457},   {0.125, 2, 0.13},     {999.995, 2, 1000},
        {1.00049, 3, 1.000},    {1e20, 2, 1e20},          {12.5, -1, 13},
    };
    for (const auto& c : casi) EXPECT_EQ(c.atteso, arrotondaadecimali(c.valore, c.decimali)) << c.valore;
    EXPECT_FALSE(std::signbit(arrotondaadecimali(-0.004, 2)));  // no "-0,00" on a print
}

TEST(Denaro, IvaSuImponibile) {
    struct Caso { double imponibile; double aliquota; bool ineuro; double iva; };
    const Caso casi[] = {
        {33.33, 22, true, 7.33},   // 7.3326
        {10.05, 10, true, 1.01},   // 1.005: in double the half cent is lost
        {4.11, 4.5, true, 0.18},   // 0.18495: no rounding to the ten-thousandth before the cut
        {0.11, 4.5, true, 0.00},   // 0.00495
        {0.25, 10, true, 0.03},
        {-0.25, 10, true, -0.02},  // halves go toward plus infinity
        {100.00, 22, true, 22.00},
        {0, 22, true, 0},
        {359, 20, false, 72},      // 71.8
        {1000, 20, false, 200},
        {14381, 5, false, 719},    // 719.05
        {-359, 20, false, -71},
    };
    for (const auto& c : casi)
        EXPECT_EQ(c.iva, ivasuimponibile(c.imponibile, c.aliquota, c.ineuro)) << c.imponibile << " " << c.aliquota;
}

TEST(Denaro, ScorporoIva) {
    struct Caso { double lordo; double aliquota; bool ineuro; double imponibile; double iva; };
    const Caso casi[] = {
        {122.00, 22, true, 100.00, 22.00},
        {10.00, 22, true, 8.20, 1.80},   // 8.1967
        {1.17, 4, true, 1.13, 0.04},     // 1.125: in double it falls to 1.12
        {1200, 20, false, 1000, 200},
        {1000, 20, false, 833, 167},     // 833.33
        {10.00, 0, true, 10.00, 0},
        {10.00, -100, true, 10.00, 0},   // no division by zero
    };
    for (const auto& c : casi) {
        const Scorporo s = scorporoiva(c.lordo, c.aliquota, c.ineuro);
        EXPECT_EQ(c.imponibile, s.imponibile) << c.lordo << " " << c.aliquota;
        EXPECT_EQ(c.iva, s.iva) << c.lordo << " " << c.aliquota;
    }
}

TEST(Denaro, NettoDiIvaAlDecimillesimo) {
    struct Caso { double lordo; double aliquota; double netto; };
    const Caso casi[] = {
        {5.99, 22, 4.9098},        // 4.909836...
        {5999, 22, 4917.2131},     // lire: 4917.213114...
        {122, 22, 100},
        {0.0013, 4, 0.0012},       // 0.00125: a half, to the even
        {0.0039, 4, 0.0038},       // 0.00375
        {-5.99, 22, -4.9098},
        {10, 0, 10},
        {10, -100, 10},            // no division by zero
    };
    for (const auto& c : casi) EXPECT_EQ(nettodaivato(c.lordo, c.aliquota).adouble(), c.netto) << c.lordo;
}

TEST(Denaro, ScontoCassa) {
    struct Caso { double totale; int percentuale; bool ineuro; double sconto; double netto; };
    const Caso casi[] = {
        {1000001, 5, false, 50000, 950001},  // 50000.05
        {1000010, 5, false, 50001, 950009},  // 50000.5
        {100.01, 3, true, 3.0003, 97.00},    // 97.0097 cut to the cent
        {0.29, 0, true, 0, 0.29},
    };
    for (const auto& c : casi) {
        const ScontoCassa s = scontocassa(c.totale, c.percentuale, c.ineuro);
        EXPECT_EQ(c.sconto, s.sconto) << c.totale;
        EXPECT_EQ(c.netto, s.netto) << c.totale;
    }
}

TEST(Denaro, QuoteRate) {
    struct Caso { double totale; int rate; bool ineuro; std::vector<double> quote; };
    const Caso casi[] = {
        {100.00, 3, true, {33.34, 33.33, 33.33}},
        {0.58, 2, true, {0.29, 0.29}},  // not 0.30 + 0.28
        {0.05, 4, true, {0.02, 0.01, 0.01, 0.01}},
        {100000, 3, false, {33334, 33333, 33333}},
        {0, 2, true, {0, 0}},
        {-100.00, 3, true, {-33.34, -33.33, -33.33}},
        {150.50, 0, true, {150.50}},
        {150.50, -1, false, {150.50}},
    };
    for (const auto& c : casi) EXPECT_EQ(c.quote, quoterate(c.totale, c.rate, c.ineuro)) << c.totale << " " << c.rate;
}

TEST(Denaro, LireInEuro) {
    cambiolire = 1936.27;
    struct Caso { double lire; double euro; };
    const Caso casi[] = {
        {10, 0.01},  {9, 0},          {1, 0},         {0, 0},         {1000, 0.52},
        {10000, 5.16}, {9681, 5.00}, {1936270, 1000.00}, {-1000, -0.52}, {-10, -0.01},
    };
    for (const auto& c : casi) {
        double importo = c.lire;
        EXPECT_EQ(c.euro, lireineuro(importo)) << c.lire;
        EXPECT_EQ(c.euro, importo) << c.lire;  // the argument holds the result
    }
}

// A price keeps the company's price decimals: cut at the next digit and
// settled by it, halves away from zero, as the cent of an amount.
TEST(Denaro, PrezzoInLireAiDecimaliDelPrezzo) {
    cambiolire = 1936.27;
    struct Caso { double lire; int decimali; double euro; };
    const Caso casi[] = {
        {10, 5, 0.00516},    {10, 2, 0.01},      {15000, 5, 7.74685}, {15000, 2, 7.75},
        {15000, 3, 7.747},   {15000, 4, 7.7469}, {1235, 5, 0.63782},  {1235, 2, 0.64},
        {1, 5, 0.00052},     {-15000, 5, -7.74685}, {0, 5, 0},
        {15000, 0, 7.75},    {15000, 9, 7.74685},  // outside 2 to 5: the nearest of the two
        {9681, 5, 4.99982},  {1936270, 5, 1000},
    };
    for (const auto& c : casi) EXPECT_EQ(c.euro, prezzolireineuro(c.lire, c.decimali)) << c.lire << " " << c.decimali;
    EXPECT_TRUE(std::isnan(prezzolireineuro(std::numeric_limits<double>::infinity(), 5)));
}

// Parts of a whole each to euro, adding up to the whole converted: 10.000,
// 12.000 and 13.000 lire are 5,16 (5,1646), 6,20 (6,1975) and 6,71 (6,7139),
// 18,07 against the 18,08 of 35.000 lire: the cent goes to 10.000 lire,
// whose conversion left most behind. Five times 30.000 lire are five times
// 15,49 (15,4937), 77,45 against the 77,47 of 150.000: the first two among
// equals get a cent each. Two times 1.000 lire, 0,52 (0,5165) each, against
// the 1,03 of 2.000: the first gives a cent back.
TEST(Denaro, LireInEuroInParti) {
    cambiolire = 1936.27;
    struct Caso { std::vector<double> lire, euro; };
    const Caso casi[] = {
        {{10000, 12000, 13000}, {5.17, 6.20, 6.71}},
        {{30000, 30000, 30000, 30000, 30000}, {15.50, 15.50, 15.49, 15.49, 15.49}},
        {{1000, 1000}, {0.51, 0.52}},
        {{-30000, -30000, -30000, -30000, -30000}, {-15.50, -15.50, -15.49, -15.49, -15.49}},
        {{30000, 0, 30000}, {15.50, 0, 15.49}},  // a part of nothing stays nothing
        {{30000, -10000}, {15.49, -5.16}},
        {{148140}, {76.51}},  // one part is its own conversion
        {{49036}, {25.32}},
        {{}, {}},
    };
    for (const auto& c : casi) {
        const std::vector<double> euro = lireineuroinparti(c.lire);
        EXPECT_EQ(c.euro, euro) << ::testing::PrintToString(c.lire);
        // Each within a cent of its own conversion.
        for (size_t i = 0; i < c.lire.size(); ++i) {
            double proprio = c.lire[i];
            const auto scarto =
                qint64(Importo::dadouble(lireineuro(proprio)).decimillesimi - Importo::dadouble(euro[i]).decimillesimi);
            EXPECT_LE(std::llabs(scarto), 100) << c.lire[i];
        }
    }
    const std::vector<double> nessuno = lireineuroinparti({30000, std::numeric_limits<double>::infinity()});
    ASSERT_EQ(nessuno.size(), 2u);
    EXPECT_TRUE(std::isnan(nessuno[0]));
    EXPECT_TRUE(std::isnan(nessuno[1]));
}

TEST(Denaro, LireInEuroSenzaCambio) {
    for (double cambio : {0.0, -5.0, 0.00001}) {
        cambiolire = cambio;
        double importo = 1000;
        EXPECT_EQ(0.52, lireineuro(importo)) << cambio;
        EXPECT_EQ(1936.27, cambiolire);
    }
}

TEST(Denaro, ModelliNumericiAllItaliana) {
    struct Caso { double v; const char* modello; const char* atteso; };
    for (const Caso c : {Caso{1000.5, "###,###,##0.00", "1.000,50"}, Caso{12.5, "#####0.00", "12,50"},
                         Caso{1234567, "##,###,###,###", "1.234.567"}, Caso{2.675, "###0.00", "2,68"},
                         Caso{-1234.5, "#,###,##0.00", "-1.234,50"}, Caso{0.29, "####0.00", "0,29"},
                         Caso{1.5, "######", "2"}, Caso{-2.5, "######", "-3"}, Caso{-0.005, "##0.00", "-0,01"}, Caso{0.4, "######", ""}, Caso{3.14159, "#####0.000", "3,142"}})
        EXPECT_EQ(formattanumero(c.v, c.modello), c.atteso) << c.v << " " << c.modello;
}

// Amounts near a half and near the edge of whole-number arithmetic round
// as the decimal the double stands for.
TEST(Denaro, MezziEDecimaliComeIlTesto) {
    struct Caso { double v; const char* modello; const char* atteso; };
    const Caso casi[] = {
        {1.005, "##0.00", "1,01"},           {1.015, "##0.00", "1,02"},
        {-1.005, "##0.00", "-1,01"},         {0.125, "##0.00", "0,13"},
        {2147483647.995, "###,###,###,##0.00", "2.147.483.648,00"},
        {2147483648.125, "###,###,###,##0.00", "2.147.483.648,13"},
        {1e15 + 0.5, "0", "1000000000000001"},
        {123456789012345678.0, "0", "123456789012345680"},
        {0.00005, "0.0000", "0,0001"},        {-0.00049, "0.000", "0,000"},
    };
    for (const Caso& c : casi) EXPECT_EQ(formattanumero(c.v, c.modello), c.atteso) << c.v << " " << c.modello;
    EXPECT_EQ(Importo::dadouble(1.00005).decimillesimi, 10000);
    EXPECT_EQ(Importo::dadouble(1.00015).decimillesimi, 10002);
    EXPECT_EQ(Importo::dadouble(-2.67549).decimillesimi, -26755);
    EXPECT_EQ(Importo::dadouble(2147483647.99995).decimillesimi, 21474836480000);
}

// The whole number, however much wider than its pattern.
TEST(Denaro, ModelliNumericiNonTaglianoMai) {
    struct Caso { double v; const char* modello; const char* atteso; };
    const Caso casi[] = {
        {1234567, "###,##0.00", "1.234.567,00"},
        {-123456789012, "##,###,###,###", "-123.456.789.012"},
        {99999999999.99, "###,###,##0.00", "99.999.999.999,99"},
        {1234567, "######", "1234567"},
    };
    for (const Caso& c : casi) EXPECT_EQ(formattanumero(c.v, c.modello), c.atteso) << c.modello;
}

TEST(Denaro, NumeroInCampo) {
    struct Caso { const char* numero; int larghezza; bool adestra; const char* atteso; };
    const Caso casi[] = {
        {"1.234,50", 10, true, "  1.234,50"},  {"1.234,50", 10, false, "1.234,50  "},
        {"1.234.567,00", 10, true, "**********"}, {"-99.999", 7, true, "-99.999"},
        {"-999.999", 7, false, "*******"},     {" 12345", 5, false, "12345"},
        {" 12", 5, false, " 12  "},            {"", 4, true, "    "},
    };
    for (const Caso& c : casi) EXPECT_EQ(numeroincampo(c.numero, c.larghezza, c.adestra), c.atteso) << c.numero;
}

}  // namespace
