// A cancellation killed after each of its archive writes in turn: the five
// archives it writes are all as before or, once it ran to the end, all as
// after; never a mix.
#include "document_maint/annullamento.h"
#include "stress/figliprova.h"

using AnnullamentiProcessi = FigliProva;

namespace {

// Cancels the invoice; with `guasto` its first rewrite of the record fails
// with status 13. 0 when cancelled, 1 when it failed.
int annulla(bool guasto) {
    if (guasto) VmxArmaGuasto(nomearchivio("xx"), VmxChiamata::put, 1, 13);
    return annulladocumento(8, 1) == EsitoAnnullamento::annullato ? 0 : 1;
}

}  // namespace

TEST_F(AnnullamentiProcessi, UccisoDopoOgniScritturaTuttoPrimaOTuttoDopo) {
    // An accompanying invoice from a confirmation: its record is rewritten,
    // its VAT row, deadlines, movements and articles all change.
    emetti(2, "1");
    segui(2, "1", 6, "1");
    ASSERT_FALSE(HasFailure());
    const Archivi prima = archivi();
    ASSERT_EQ(prima.iv.size(), 1u);
    ASSERT_EQ(prima.sd.size(), 2u);
    ASSERT_EQ(prima.mm.size(), 2u);

    // A failed rewrite of the record rolls everything back.
    int stato = figlio(0, [] { return annulla(true); });
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 1);
    uguali(prima, archivi());

    int k = 1;
    for (; k < 100; ++k) {
        SCOPED_TRACE(k);
        stato = figlio(k, [] { return annulla(false); });
        if (!WIFSIGNALED(stato)) break;
        uguali(prima, archivi());
        if (HasFailure()) return;
    }
    // The run that wrote fewer than k times went to the end.
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    // VAT row, two deadlines, two movements, two articles, the record.
    EXPECT_EQ(k, 9);
    const Archivi dopo = archivi();
    EXPECT_TRUE(dopo.iv.empty());
    EXPECT_TRUE(dopo.sd.empty());
    EXPECT_TRUE(dopo.mm.empty());
    EXPECT_FALSE(differenze(prima.ma, dopo.ma).isEmpty());
    ASSERT_EQ(dopo.xx.size(), 1u);
    EXPECT_TRUE(dopo.xx.begin()->second.numero[6].isEmpty());
    EXPECT_EQ(dopo.xx.begin()->second.numero[2], "00001");
}
