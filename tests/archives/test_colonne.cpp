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
    EXPECT_EQ(r, "  1,00 -10.000.000.000 12  123456|");
}

// A number that fills or passes its columns keeps one blank from the cell
// before it, and the rest of the line moves right; one that leaves room, or
// follows a blank, stands where its column puts it.
TEST(Colonne, NumeroMaiAccostatoAllaCellaPrima) {
    const struct {
        const char* prima;  // what the line holds before the number
        const char* cifre;
        qsizetype larghezza;
        bool sinistra;
        const char* riga;  // the line, then "|" where the next cell begins
    } casi[] = {
        {"  20", "1999999,99", 10, false, "  20 1999999,99|"},
        {"  20", "-1999999,99", 10, false, "  20 -1999999,99|"},
        {"  20", "199999,99", 10, false, "  20 199999,99|"},
        {"  20", "19,99", 10, false, "  20     19,99|"},
        {"  20 ", "1999999,99", 10, false, "  20 1999999,99|"},
        {"Descrizione", "9.999,00", 8, false, "Descrizione 9.999,00|"},
        {"", "1999999,99", 10, false, "1999999,99|"},
        {"  20", "", 10, false, "  20          |"},
        {"20", " 4.5", 4, false, "20 4.5|"},
        {"1.000", "4.5", 3, true, "1.000 4.5|"},
        {"1.000", "4", 3, true, "1.000 4  |"},
        {"1.000  ", "4.5", 3, true, "1.000  4.5|"},
        {"", "12.75", 4, true, "12.75|"},
    };
    for (const auto& c : casi) {
        QString r = QString::fromUtf8(c.prima);
        if (c.sinistra)
            aggiunginumerosinistra(r, QString::fromUtf8(c.cifre), c.larghezza);
        else
            aggiunginumero(r, QString::fromUtf8(c.cifre), c.larghezza);
        EXPECT_EQ(r + u'|', QString::fromUtf8(c.riga)) << c.prima << " + " << c.cifre;
    }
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
