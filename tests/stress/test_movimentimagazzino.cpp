// Warehouse movements registered by a process killed after each of its
// archive writes in turn: the movements, their articles and counter "mm"
// are all as before or, once the run went to the end, all as after.
#include "stress/figliprova.h"
#include "warehouse/progressivi.h"

using MovimentiProcessi = FigliProva;

TEST_F(MovimentiProcessi, UccisoDopoOgniScritturaTuttoPrimaOTuttoDopo) {
    const Archivi prima = archivi();
    const qint32 contatore = progressivo("mm");
    const auto registra = [] {
        return registramovimenti({{"sc", "20030305", "0", "A1", 1, 10, "", ""},
                                  {"ca", "20030306", "5", "B2", 3, 30, "00003", "RM"}})
                   ? 0
                   : 1;
    };
    int stato = 0;
    int k = 1;
    for (; k < 50; ++k) {
        SCOPED_TRACE(k);
        stato = figlio(k, registra);
        if (!WIFSIGNALED(stato)) break;
        uguali(prima, archivi());
        EXPECT_EQ(progressivo("mm"), contatore);
        if (HasFailure()) return;
    }
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    // Per movement its article, the counter and the movement.
    EXPECT_EQ(k, 7);
    const Archivi dopo = archivi();
    ASSERT_EQ(dopo.mm.size(), 2u);
    EXPECT_EQ(progressivo("mm"), contatore + 2);
    EXPECT_EQ(dopo.ma.at("A1").scarico, prima.ma.at("A1").scarico + 1);
    EXPECT_EQ(dopo.ma.at("B2").carico, prima.ma.at("B2").carico + 3);
}
