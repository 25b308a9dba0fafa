// Exact decimals beyond the ten-thousandth: prices of five decimals times
// quantities, the values of stock, their quotients and the rounding rules
// of prices, each on the cases where doubles go wrong.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "archives/denaro.h"

namespace decimaliesatti {

using A = Arrotondamento;

TEST(DecimaliEsatti, DecimaleDelDouble) {
    struct Caso { double valore; qint64 conto; int scala; };
    const Caso casi[] = {
        {0.1 + 0.2, 3, 1},                   // 0.30000000000000004
        {232.99999999999997, 233, 0},        // the noise of binary sums
        {1.23456, 123456, 5},
        {0.004995, 4995, 6},
        {-1.005, -1005, 3},
        {3, 3, 0},
        {0, 0, 0},
    };
    for (const Caso& c : casi) {
        const Decimale d = Decimale::dadouble(c.valore);
        EXPECT_TRUE(d.conto == c.conto) << c.valore << " " << qint64(d.conto);
        EXPECT_EQ(d.scala, c.scala) << c.valore;
        EXPECT_TRUE(d.definito());
    }
    const Decimale grande = Decimale::dadouble(1.5e20);
    EXPECT_TRUE(grande.conto == Decimillesimi(150'000'000'000'000'000) * 1000);
    EXPECT_EQ(grande.scala, 0);
    EXPECT_TRUE(Decimale::dadouble(1e-40).conto == 0);
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
        EXPECT_FALSE(Decimale::dadouble(v).definito()) << v;
        EXPECT_TRUE(std::isnan(Decimale::dadouble(v).adouble())) << v;
    }
    EXPECT_EQ((Decimale{370368, 5}.adouble()), 3.70368);
    EXPECT_TRUE((Decimale{-1, 0}.ascala(2, A::giu).conto == -100));
    EXPECT_TRUE((Decimale{-1, 60}.ascala(0, A::giu).conto == -1));
    EXPECT_TRUE((Decimale{-1, 60}.ascala(0, A::mezzodazero).conto == 0));
}

// Int(p x 100 + 0.5), Int(p), Int(p / 10 + 0.5) on the decimal the price
// stands for, rounded once: never through four decimals first.
TEST(DecimaliEsatti, InteroADecimaliArrotondaUnaVolta) {
    struct Caso { double valore; int decimali; A regola; qint64 atteso; };
    const Caso casi[] = {
        {4.49999, 0, A::mezzosu, 4},   // through 4.5000 it would be 5
        {4.5, 0, A::mezzosu, 5},
        {0.004995, 2, A::mezzosu, 0},  // through 0.0050 it would be 1 cent
        {0.005, 2, A::mezzosu, 1},
        {1.005, 2, A::mezzosu, 101},   // the double is 1.00499999...
        {-1.005, 2, A::mezzosu, -100},
        {-1.005, 2, A::mezzodazero, -101},
        {2.34999, 1, A::mezzosu, 23},
        {2.35, 1, A::mezzosu, 24},
        {0.58, 2, A::giu, 58},         // the double is 0.57999...
        {232.99999999999997, 0, A::giu, 233},
        {-12.341, 2, A::giu, -1235},
        {234.99999, -1, A::mezzosu, 23},
        {235, -1, A::mezzosu, 24},
        {0.00125, 4, A::pari, 12},
        {0.00135, 4, A::pari, 14},
        {-7.5, 0, A::versozero, -7},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(qint64(interoadecimali(c.valore, c.decimali, c.regola)), c.atteso)
            << c.valore << " a " << c.decimali;
}

TEST(DecimaliEsatti, ProdottoEsattoPoiDenaro) {
    struct Caso { double quantita; double prezzo; qint64 decimillesimi; };
    const Caso casi[] = {
        {1000, 0.00333, 33300},   // 3.33; at four decimals first 3.30
        {250, 0.12345, 308625},   // 30.8625; at four decimals first 30.85
        {3, 1.23456, 37037},      // 3.70368
        {7, 0.00777, 544},        // 0.05439
        {0.05, 0.001, 0},         // 0.00005: the half to the even 0
        {0.15, 0.001, 2},         // 0.00015: to the even 2
        {-3, 1.23456, -37037},
        {2, 10, 200000},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(qint64(prodottoesatto(c.quantita, c.prezzo).decimillesimi), c.decimillesimi)
            << c.quantita << " x " << c.prezzo;
    EXPECT_FALSE(prodottoesatto(std::numeric_limits<double>::quiet_NaN(), 1).valido());
}

TEST(DecimaliEsatti, ValoreEsattoConLePercentuali) {
    struct Caso { double quantita; double prezzo; std::initializer_list<qint16> percentuali; int decimali; double atteso; };
    const Caso casi[] = {
        {3, 1.23456, {}, 7, 3.70368},             // 3.7036800000000003 in double
        {3, 1.23456, {-10}, 7, 3.333312},
        {2, 100, {-10, 5, 0}, 7, 189},
        {250, 0.12345, {5, -3}, 7, 31.4334563},   // 31.43345625, the half away from zero
        {-250, 0.12345, {5, -3}, 7, -31.4334563},
        {100, 1.23456, {}, 2, 123.46},            // 123.45600000000002 in double
        {3, 1.005, {}, 2, 3.02},                  // 3.0149999999999997 in double
        {0.33, 1234.56, {}, 4, 407.4048},
        {7, 0.00333, {}, 7, 0.02331},
        {1, 0.005, {}, 7, 0.005},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(valoreesatto(c.quantita, c.prezzo, c.percentuali, c.decimali), c.atteso)
            << c.quantita << " x " << c.prezzo;
}

// Loads that all had price p average p, and the last price is the price
// paid: the quotient of the exact decimals, not of the doubles.
TEST(DecimaliEsatti, QuozienteEsatto) {
    const int v = decimalivalori(true), q = decimaliquantita;
    EXPECT_EQ(quozienteesatto(3.70368, v, 3, q), 1.23456);  // 1.2345599999999999 in double
    EXPECT_EQ(quozienteesatto(7.40736, v, 6, q), 1.23456);
    EXPECT_EQ(quozienteesatto(-3.70368, v, 3, q), -1.23456);
    EXPECT_EQ(quozienteesatto(0.2331, v, 70, q), 0.00333);
    EXPECT_EQ(quozienteesatto(0.005, v, 1, q), 0.005);
    EXPECT_EQ(quozienteesatto(1, v, 3, q), 1.0 / 3);
    EXPECT_EQ(quozienteesatto(2, v, 3, q), 2.0 / 3);
    // A residue of old binary sums is no quantity.
    EXPECT_EQ(quozienteesatto(2.1, v, 2.7755575615628914e-17, q), 0);
    EXPECT_EQ(quozienteesatto(-2.220446049250313e-16, v, 0.3, q), 0);
    EXPECT_TRUE(std::isnan(quozienteesatto(std::numeric_limits<double>::quiet_NaN(), v, 1, q)));
}

// Values of seven decimals (euro) and four (lire) add and come off again to
// the bit, in any order.
TEST(DecimaliEsatti, SommeASetteDecimali) {
    EXPECT_EQ(decimalivalori(true), 7);
    EXPECT_EQ(decimalivalori(false), 4);
    const double due = sommaadecimali({3.70368, 3.70368}, 7);
    EXPECT_EQ(due, 7.40736);
    EXPECT_EQ(std::bit_cast<quint64>(sommaadecimali({due, -3.70368}, 7)), std::bit_cast<quint64>(3.70368));
    EXPECT_EQ(std::bit_cast<quint64>(sommaadecimali({due, -3.70368, -3.70368}, 7)), 0u);
    double s = 0;
    for (int i = 0; i < 10; ++i) s = sommaadecimali({s, 0.02331}, 7);
    EXPECT_EQ(s, 0.2331);
    for (int i = 0; i < 10; ++i) s = sommaadecimali({s, -0.02331}, 7);
    EXPECT_EQ(std::bit_cast<quint64>(s), 0u);
    EXPECT_EQ(sommaadecimali({407.4048, 0.00005}, 4), 407.4049);
    EXPECT_EQ(confrontaadecimali(0.00000004, 0, 7), std::strong_ordering::equal);
    EXPECT_EQ(confrontaadecimali(0.00000005, 0, 7), std::strong_ordering::greater);
}

}  // namespace decimaliesatti
