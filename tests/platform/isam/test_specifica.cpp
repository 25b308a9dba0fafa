#include <gtest/gtest.h>

#include "platform/isam/isam.h"

// Every creation string the archives use must parse and compose back unchanged.
TEST(Specifica, OgniStringaDelCatalogoSiAnalizzaESiRicompone) {
    struct Caso { const char* spec; size_t campi; const char* sep; };
    const Caso casi[] = {
        {"$,$,$,$,$,$", 6, ","},
        {"x30$,$,$,$,$,$,x16$,$,$,$,x2$,$,x10$,$,$,$,%,%,%,%,%,A31$,A31$,A31$,$,$,$,#,#,#,#,#,#,$", 34, ","},
        {"&,$", 2, ","},
        {"$,x5$,$,x5$,#,$,$,#,$,#,x5$,$,x13$,x8$,#,#,$,$", 18, ","},
        {"$,x5$,$,$,x5$,#,$,$,#,$,#,x5$,$,x13$,x8$,#,#,$,$", 19, ","},
        {"$,x8$,$,#,$,$,#,#,x5$,x8$,#,#,$,$", 14, ","},
        {"x8$,$,$,$,$", 5, ","},
        {"#############", 13, ""},
        {"$,$,x5$,#,x8$,$,x13$,$,$,$,$,#,#", 13, ","},
        {"$,$,x5$,#,x8$,$,x13$,$,$,$", 10, ","},
        {"x13$,x13$,x13$,x30$,x10$,$,$,#,$,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,$,$,#,#,#,$,$,#,#,$,$,$,$,A51#,$,$,#,#", 42, ","},
        {"x2$,x8$,$,x13$,#,#,x5$,$,$,$,X10$,$,$,$,$,$", 16, ","},
        {"$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$", 26, ","},
        {"x6$,x6$,x6$,x6$,x6$,x7$,x6$,x6$,x7$,x6$,x6$,x6$,$,$,$,$,$,$,$,$,$,$,$,$,%,x5$,x5$,x6$,#,#,#,#,%,$,%,%,#,$,$,$,$,$,$,A101$,A101$,A101#,A101#,A101%,A101%,A101%,A101#,A101$,A101$,#,%,A25$,A25#,A25#,A25#,#,#,$,$,%,%,$,$,$,%,#,#,$,$,$,$,$,#,#,%,%", 80, ","},
        {"x40$,$,$,$,%,%,$", 7, ","},
        {"$,$", 2, ","},
    };
    for (const auto& c : casi) {
        auto campi = VmxAnalizzaSpecifica(c.spec);
        ASSERT_TRUE(campi) << c.spec;
        EXPECT_EQ(campi->size(), c.campi) << c.spec;
        EXPECT_EQ(VmxComponiSpecifica(*campi, c.sep).toStdString(), c.spec);
    }
    auto mm = *VmxAnalizzaSpecifica("x2$,x8$,$,x13$,#,#,x5$,$,$,$,X10$,$,$,$,$,$");
    EXPECT_EQ(mm[10].lunghezzachiave, 10);
    EXPECT_TRUE(mm[10].xmaiuscola);
    auto xx = *VmxAnalizzaSpecifica("x6$,A101#,A25$,&");
    EXPECT_EQ(xx[1].elementi, 101);
    EXPECT_EQ(xx[1].tipo, VmxTipo::doppio);
    EXPECT_EQ(xx[3].tipo, VmxTipo::intero32);
}

TEST(Specifica, StringheMalformateRifiutate) {
    for (const char* s : {"", ",", "$,", "x$", "x0$", "A$", "q", "$,,$", "x5#", "x5A3$", "A3x5$", "x5x5$"})
        EXPECT_FALSE(VmxAnalizzaSpecifica(s)) << s;
}

TEST(Record, CodificaEDecodificaRispettanoTipiEOrdine) {
    VmxScrittura w;
    w.testo("Società àèìòù");
    w.doppio(0.29);
    w.intero16(-7);
    w.intero32(123456789);
    w.testo("");
    const auto campi = *VmxAnalizzaSpecifica("$,#,%,&,$");
    auto d = VmxDecodifica(w.record(), campi);
    ASSERT_TRUE(d);
    EXPECT_EQ(std::get<QString>((*d)[0][0]), QString("Società àèìòù"));
    EXPECT_EQ(std::get<double>((*d)[1][0]), 0.29);
    EXPECT_EQ(std::get<qint16>((*d)[2][0]), -7);
    EXPECT_EQ(std::get<qint32>((*d)[3][0]), 123456789);
    // A record of another shape does not decode.
    EXPECT_FALSE(VmxDecodifica(w.record(), *VmxAnalizzaSpecifica("$,#,%,&")));
    EXPECT_FALSE(VmxDecodifica(w.record(), *VmxAnalizzaSpecifica("$,#,&,%,$")));
    VmxLettura l(w.record());
    double x = 5;
    EXPECT_FALSE(l.doppio(x));
    EXPECT_EQ(x, 5);
    EXPECT_FALSE(l.ok());
}

// The stored bytes of each kind of string, as the archives on disk hold
// them: a tag, the UTF-8 length in LEB128, the UTF-8 bytes; a writer emptied
// and used again writes the next record alone, and a copy taken before does
// not change.
TEST(Record, ByteDiOgniStringaComeSulDisco) {
    const QString lunga127(127, QLatin1Char('a')), lunga128(128, QLatin1Char('b'));
    const struct {
        QString testo;
        QByteArray byte;
    } casi[] = {
        {QString(), QByteArray("$\x00", 2)},
        {QStringLiteral("A1"), QByteArray("$\x02" "A1", 4)},
        {lunga127, QByteArray("$\x7f", 2) + lunga127.toUtf8()},
        {lunga128, QByteArray("$\x80\x01", 3) + lunga128.toUtf8()},
        {QStringLiteral("Però €"), QByteArray("$\x09", 2) + QStringLiteral("Però €").toUtf8()},
    };
    for (const auto& c : casi) {
        VmxScrittura w;
        w.testo(c.testo);
        EXPECT_EQ(w.record().dati, c.byte) << c.testo.toStdString();
        w.ricomincia();
        w.testo(c.testo);
        EXPECT_EQ(w.copia().dati, c.byte) << c.testo.toStdString();
    }
    VmxScrittura w;
    w.testo(lunga128);
    w.intero16(3);
    const VmxRecord primo = w.copia();
    w.ricomincia();
    w.intero32(-2);
    EXPECT_EQ(w.copia().dati, QByteArray("&\xfe\xff\xff\xff", 5));
    EXPECT_EQ(primo.dati, QByteArray("$\x80\x01", 3) + lunga128.toUtf8() + QByteArray("%\x03\x00", 3));
}

// A record is "as written" exactly when decoded and written again it gives
// its own bytes back: strings of plain ASCII, beyond it, of a long length;
// a length in more bytes than it needs; bytes that are no UTF-8 (a stray
// byte, an overlong form, a surrogate, a cut sequence); a record of another
// shape.
TEST(Record, ComeScrittoSoloSeRiscrittoUguale) {
    const auto campi = *VmxAnalizzaSpecifica("$,A2$,#,%");
    const QByteArray numeri = QByteArray("#", 1) + QByteArray(8, '\0') + QByteArray("%\x07\x00", 3);
    const QByteArray lunga(200, 'z');
    const struct {
        QByteArray stringhe;  // the three strings as stored
        bool comescritto;
    } casi[] = {
        {QByteArray("$\x02" "A1$\x00$\x00", 8), true},
        {QByteArray("$\x09" "Per\xc3\xb2 \xe2\x82\xac$\x00$\x01x", 16), true},
        {QByteArray("$\xc8\x01", 3) + lunga + QByteArray("$\x00$\x00", 4), true},
        {QByteArray("$\x82\x00" "A1$\x00$\x00", 9), false},
        {QByteArray("$\x01\xff$\x00$\x00", 7), false},
        {QByteArray("$\x02\xc0\xaf$\x00$\x00", 8), false},
        {QByteArray("$\x03\xed\xa0\x80$\x00$\x00", 9), false},
        {QByteArray("$\x00$\x01\xc3$\x00", 7), false},
    };
    const auto riscritto = [&campi](const QByteArray& dati) {
        const auto d = VmxDecodifica(VmxRecord{dati}, campi);
        if (!d) return QByteArray();
        VmxScrittura w;
        for (const auto& campo : *d)
            for (const VmxValore& v : campo) {
                if (const auto* s = std::get_if<QString>(&v)) w.testo(*s);
                if (const auto* x = std::get_if<double>(&v)) w.doppio(*x);
                if (const auto* i = std::get_if<qint16>(&v)) w.intero16(*i);
            }
        return w.record().dati;
    };
    for (const auto& c : casi) {
        const QByteArray dati = c.stringhe + numeri;
        EXPECT_EQ(VmxComeScritto(dati, campi), c.comescritto) << dati.toHex().toStdString();
        EXPECT_EQ(riscritto(dati) == dati, c.comescritto) << dati.toHex().toStdString();
    }
    // Another shape: a field missing, one too many.
    EXPECT_FALSE(VmxComeScritto(casi[0].stringhe + QByteArray("#", 1) + QByteArray(8, '\0'), campi));
    EXPECT_FALSE(VmxComeScritto(casi[0].stringhe + numeri + QByteArray("$\x00", 2), campi));
}
