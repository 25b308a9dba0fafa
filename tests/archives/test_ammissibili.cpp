// What a posting's keys and fields can hold: dates the calendar has, in the
// form the windows type them, and whole numbers within their digits.
#include <gtest/gtest.h>

#include <limits>

#include "archives/ammissibili.h"
#include "archives/date.h"
#include "support/stampaqstring.h"

// Both the calendar and the exact shape count: 29/02 passes in 2004 and fails in 2003, while a
// one-digit day, a two-digit year, another separator or a trailing blank is enough to refuse a
// real date.
TEST(Ammissibili, DateDelCalendarioNellaFormaDelleFinestre) {
    const struct {
        QString data;
        bool ammessa;
    } casi[] = {
        {"15/03/2003", true}, {"29/02/2004", true},  {"31/12/2003", true},
        {"29/02/2003", false}, {"31/02/2003", false}, {"31/04/2003", false}, {"00/03/2003", false},
        {"15/13/2003", false}, {"15/00/2003", false}, {"20030231", false},   {"20030315", false},
        {"5/3/2003", false},   {" 5/03/2003", false}, {"15-03-2003", false}, {"15/03/03", false},
        {"__/__/2003", false}, {"", false},           {"15/03/2003 ", false}, {"1a/03/2003", false},
    };
    for (const auto& c : casi) EXPECT_EQ(dataammessa(c.data), c.ammessa) << c.data.toStdString();
}

// The limit is on the digits of the value, not on the length of the text: with 5 digits
// "0000099999" passes because leading zeros do not count, and "100000" fails. Blanks around the
// number are accepted, blanks inside it and signs are not. The longest case exceeds 64 bits and
// must be refused, not wrapped.
TEST(Ammissibili, NumeriInteriEntroLeLoroCifre) {
    const struct {
        QString testo;
        int cifre;
        qint64 minimo;
        bool ammesso;
    } casi[] = {
        {"7", 5, 1, true},       {"00007", 5, 1, true},  {"99999", 5, 1, true},    {" 12 ", 5, 1, true},
        {"0000099999", 5, 1, true}, {"100000", 5, 1, false}, {"123456789012", 5, 1, false},
        {"-3", 5, 1, false},     {"+3", 5, 1, false},    {"0", 5, 1, false},       {"0", 6, 0, true},
        {"", 6, 0, false},       {"1.5", 5, 1, false},   {"1,5", 5, 1, false},     {"12a", 5, 1, false},
        {"1 2", 5, 1, false},    {"999999", 6, 0, true}, {"1000000", 6, 0, false},
        {"99999999999999999999999", 5, 1, false},
    };
    for (const auto& c : casi) EXPECT_EQ(numeroammesso(c.testo, c.cifre, c.minimo), c.ammesso) << c.testo.toStdString();

    // Without a third argument 1 is accepted and 0 is not; 0 passes once it is given as the
    // minimum.
    EXPECT_TRUE(interoammesso(1, 5));
    EXPECT_TRUE(interoammesso(99999, 5));
    EXPECT_FALSE(interoammesso(100000, 5));
    EXPECT_FALSE(interoammesso(0, 5));
    EXPECT_TRUE(interoammesso(0, 5, 0));
    EXPECT_FALSE(interoammesso(-3, 5));
    EXPECT_FALSE(interoammesso(1.5, 5));
    // NaN compares false with every number, so a check made only of "too small" and "too large"
    // would let it through.
    EXPECT_FALSE(interoammesso(std::numeric_limits<double>::quiet_NaN(), 5));
    EXPECT_FALSE(interoammesso(std::numeric_limits<double>::infinity(), 5));

    EXPECT_EQ(testodatanonvalida(), "La data inserita non è valida");
    EXPECT_EQ(testonumerononvalido(), "Il numero inserito non è valido");
}
