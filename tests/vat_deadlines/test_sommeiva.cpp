// The sums of register rows by VAT code that the registers and the
// settlement share.
#include <gtest/gtest.h>

#include "support/stampaqstring.h"
#include "vat_deadlines/sommeiva.h"

namespace {

VociIva tabella() {
    TabellaIva t{};
    t[1].codice = "A1";
    t[1].aliquota = 20;
    t[3].codice = "N1";
    t[3].aliquota = 20;
    t[3].indetraibile = 100;
    t[7].codice = "a1";  // the same code twice: a row adds to both
    t[7].aliquota = 20;
    return vociiva(t);
}

struct Atteso {
    QString codice;
    double aliquota;
    double imponibile, imposta;
};

// Rows into slots, rows of codes no slot holds into one entry per code
// (whatever its case) and stored rate after the slots, in the order first
// met; a row without a code nowhere; sums exact.
TEST(SommeIva, SlotPoiCodiciFuoriTabella) {
    VociIva v = tabella();
    SommeIva s(v);
    const struct {
        const char* codice;
        const char* aliquota;
        double imponibile, imposta;
    } righe[] = {{"a1", " 20", 100, 20},   {"N1", " 20", 0.10, 0.02}, {"N1", " 20", 0.20, 0.04},
                 {"4", " 4", 300, 12},     {"X", " 0", 50, 0},        {"4", " 4", -100, -4},
                 {"x", " 0", 10, 1},       {"4", " 10", 10, 1},       {"", " 20", 999, 99},
                 {"N1 ", " 20", 7, 1.40}};
    for (const auto& r : righe) s.aggiungi(r.codice, r.aliquota, r.imponibile, r.imposta);

    EXPECT_EQ(v[1].imponibile, Importo::dadouble(100));
    EXPECT_EQ(v[7].imposta, Importo::dadouble(20));
    EXPECT_EQ(v[3].imponibile, Importo::dadouble(0.30));
    EXPECT_EQ(v[3].imposta, Importo::dadouble(0.06));
    for (int n : {0, 2, 4}) EXPECT_FALSE(consomme(v[std::size_t(n)])) << n;
    const Atteso fuori[] = {{"4", 4, 200, 8}, {"X", 0, 60, 1}, {"4", 10, 10, 1}, {"N1 ", 20, 7, 1.40}};
    ASSERT_EQ(v.size(), std::size_t(slotiva) + std::size(fuori));
    for (std::size_t k = 0; k < std::size(fuori); ++k) {
        const VoceIva& e = v[std::size_t(slotiva) + k];
        EXPECT_EQ(e.slot.codice, fuori[k].codice) << k;
        EXPECT_EQ(e.slot.descrizione, fuori[k].codice) << k;
        EXPECT_EQ(e.slot.aliquota, fuori[k].aliquota) << k;
        EXPECT_EQ(e.slot.indetraibile, 0) << k;
        EXPECT_EQ(e.imponibile, Importo::dadouble(fuori[k].imponibile)) << k;
        EXPECT_EQ(e.imposta, Importo::dadouble(fuori[k].imposta)) << k;
    }
    EXPECT_EQ(s.slot("A1"), (1u << 1) | (1u << 7));
    EXPECT_EQ(s.slot("4"), 0u);
}

}  // namespace
