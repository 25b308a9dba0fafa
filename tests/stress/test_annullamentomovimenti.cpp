// A warehouse movement's cancellation killed after each of its archive
// writes in turn: the article and the movement are both as before or, once
// it ran to the end, the article less the movement and the movement gone.
#include "archives/archivi.h"
#include "stress/figliprova.h"
#include "warehouse/elencomovimenti.h"

using AnnullamentiMovimentiProcessi = FigliProva;

namespace {

// Cancels movement "00000001": 0 when cancelled, 1 otherwise.
int storna() {
    aprimm();
    const bool fatto = stornamovimento(hmm, QStringLiteral("00000001")) == EsitoStornoMovimento::stornato;
    chiudimm();
    return fatto ? 0 : 1;
}

}  // namespace

TEST_F(AnnullamentiMovimentiProcessi, UccisoDopoOgniScritturaTuttoPrimaOTuttoDopo) {
    recarticolo a;
    a.codice = "A1";
    a.carico = 10;
    a.valorecarico = 100;
    a.esistenza = 10;
    a.disponibilita = 10;
    scrivi("ma", "A1", a);
    recmovimento m;
    m.tipomovimento = "ca";
    m.datamovimento = "20030313";
    m.codicearticolo = "A1";
    m.quantita = 4;
    m.valore = 40;
    scrivi("mm", "00000001", m);
    const Archivi prima = archivi();

    int k = 1;
    int stato = 0;
    for (; k < 10; ++k) {
        SCOPED_TRACE(k);
        stato = figlio(k, storna);
        if (!WIFSIGNALED(stato)) break;
        uguali(prima, archivi());
        if (HasFailure()) return;
    }
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    // The article's rewrite and the movement's delete.
    EXPECT_EQ(k, 3);
    const Archivi dopo = archivi();
    EXPECT_TRUE(dopo.mm.empty());
    ASSERT_EQ(dopo.ma.count("A1"), 1u);
    EXPECT_EQ(dopo.ma.at("A1").carico, 6);
    EXPECT_EQ(dopo.ma.at("A1").valorecarico, 60);
    EXPECT_EQ(dopo.ma.at("A1").esistenza, 6);
}
