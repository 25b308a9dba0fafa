// A revision killed after each of its archive writes in turn: the archives
// are all as before or, once it ran to the end, all as revised; never a mix.
#include "document_maint/revisione.h"
#include "stress/figliprova.h"

using RevisioniProcessi = FigliProva;

namespace {

// Registers `e` over record `chiave`; with `guasto` its rewrite of the
// record fails with status 13. 0 when registered, 1 when it failed.
int registra(const Emissione& e, const QString& chiave, bool guasto) {
    if (guasto) VmxArmaGuasto(nomearchivio("xx"), VmxChiamata::put, 1, 13);
    return registrarevisione(e, chiave, [] { return false; }).esito == EsitoRevisione::registrato ? 0 : 1;
}

}  // namespace

TEST_F(RevisioniProcessi, UccisoDopoOgniScritturaTuttoPrimaOTuttoDopo) {
    // An accompanying invoice from a confirmation, its first line 2 -> 3:
    // VAT row, deadlines, movements, articles and record all change.
    emetti(2, "1");
    segui(2, "1", 6, "1");
    ASSERT_FALSE(HasFailure());
    const Archivi prima = archivi();
    ASSERT_EQ(prima.iv.size(), 1u);
    ASSERT_EQ(prima.sd.size(), 2u);
    ASSERT_EQ(prima.mm.size(), 2u);
    QString chiave;
    Emissione e = caricata(9, 6, 1, &chiave);
    e.editor.righe[1].quantita = 3;
    e.editor.righe[1].importo = 30;

    int stato = figlio(0, [&] { return registra(e, chiave, true); });
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 1);
    uguali(prima, archivi());

    int k = 1;
    for (; k < 100; ++k) {
        SCOPED_TRACE(k);
        stato = figlio(k, [&] { return registra(e, chiave, false); });
        if (!WIFSIGNALED(stato)) break;
        uguali(prima, archivi());
        if (HasFailure()) return;
    }
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    EXPECT_GT(k, 15);
    const Archivi dopo = archivi();
    EXPECT_EQ(dopo.iv.size(), 1u);
    EXPECT_EQ(dopo.sd.size(), 2u);
    ASSERT_EQ(dopo.mm.size(), 2u);
    EXPECT_EQ(dopo.ma.at("A1").scarico, 3);
    EXPECT_EQ(dopo.ma.at("A1").impegnato, 0);
    ASSERT_EQ(dopo.xx.count(chiave), 1u);
    EXPECT_EQ(dopo.xx.at(chiave).quantita[1], 3);
    EXPECT_EQ(dopo.xx.at(chiave).numero[2], "00001");
}
