/*
 * Pins the tables that describe document kinds: which kinds number from one counter, and what each
 * issue option carries. The expected values are literals, so a changed table entry must be changed
 * here too.
 */
#include <gtest/gtest.h>

#include "documents/tipi.h"

TEST(TipiDocumento, SerieEContatori) {
    // Kinds that share a counter form one series, the asked kind included: 4, 7 and 8 count on
    // "bv", 6 and 9 on "fv1". The vector comparison also fixes ascending order.
    EXPECT_EQ(seriedocumento(7), (std::vector<qint16>{4, 7, 8}));
    EXPECT_EQ(seriedocumento(9), (std::vector<qint16>{6, 9}));
    EXPECT_EQ(seriedocumento(12), (std::vector<qint16>{12}));
    EXPECT_EQ(tipidocumento()[6].contatore, "fv1");
    EXPECT_EQ(tipidocumento()[8].contatore, "bv");
    EXPECT_EQ(numerocinque(12), "00012");
}

TEST(TipiDocumento, OpzioniDellaFinestra) {
    // index, kind, counter, print code, shipping page, cash discount
    struct Atteso {
        qint16 indice, tipo;
        const char *contatore, *stampa;
        bool spedizione, sconto;
    };
    // Index and kind differ: index 5 is kind 7, which counts on "bv" like kind 4 but prints as
    // "br".
    const Atteso attesi[] = {{1, 1, "of", "of", true, true},     {2, 2, "co", "co", true, true},
                             {4, 4, "bv", "bv", true, true},     {5, 7, "bv", "br", true, true},
                             {9, 6, "fv1", "fa", true, true},    {10, 9, "fv1", "nc", false, true},
                             {11, 10, "or", "or", true, true},   {12, 11, "bc", "bc", false, true},
                             {13, 12, "co1", "rr", false, false}};
    // With the lookups below, the size rules out options beyond these nine.
    ASSERT_EQ(opzioniemissione().size(), 9u);
    for (const auto& a : attesi) {
        const OpzioneEmissione* o = opzioneemissione(a.indice);
        // Must stop the test here, since o is dereferenced next.
        ASSERT_NE(o, nullptr) << a.indice;
        EXPECT_EQ(o->tipodocumento, a.tipo) << a.indice;
        EXPECT_EQ(o->contatore, a.contatore) << a.indice;
        EXPECT_EQ(o->codicestampa, a.stampa) << a.indice;
        EXPECT_EQ(o->spedizione, a.spedizione) << a.indice;
        EXPECT_EQ(o->scontocassa, a.sconto) << a.indice;
    }
    // Indices have gaps, and a gap yields null.
    EXPECT_EQ(opzioneemissione(3), nullptr);
    EXPECT_TRUE(intestatarioaccettato(TipoIntestatario::fornitore, "ag"));
    EXPECT_FALSE(intestatarioaccettato(TipoIntestatario::cliente, "f"));
    EXPECT_TRUE(intestatarioaccettato(TipoIntestatario::qualsiasi, "m"));
}
