// The cells of a printed line and the leading number of a text.
#include <gtest/gtest.h>

#include "archives/colonne.h"
#include "support/stampaqstring.h"

TEST(Colonne, TestiTagliatiNumeriMaiTagliati) {
    QString r;
    aggiungitesto(r, u"ABCDEFG", 4);
    aggiungitesto(r, u"AB", 4);
    aggiungitestodestra(r, u"XY", 4);
    aggiungitestodestra(r, u"VWXYZ", 3);
    EXPECT_EQ(r, "ABCDAB    XYVWX");
    r.clear();
    aggiunginumero(r, u"1,00", 6);
    aggiunginumero(r, u"-10.000.000.000", 14);
    aggiunginumerosinistra(r, u"12", 4);
    aggiunginumerosinistra(r, u"123456", 4);
    r += u'|';
    EXPECT_EQ(r, "  1,00-10.000.000.00012  123456|");
}

TEST(Colonne, NumeroInizialeDelTesto) {
    const struct {
        const char* testo;
        double valore;
    } casi[] = {{" 20", 20}, {"00012", 12}, {"", 0},    {"abc", 0},  {"4.5", 4.5}, {"12a", 12},
                {"-3", -3},  {" +7.25x", 7.25}, {".5", 0.5}, {"-", 0}, {"1,5", 1}, {"+7", 7},
                {"999999999999999", 999999999999999.0}, {"-0000000000000000012", -12}};
    for (const auto& c : casi) EXPECT_EQ(valnumero(QString::fromUtf8(c.testo)), c.valore) << c.testo;
}
