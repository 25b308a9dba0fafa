// A repair at another workstation holds the movements archive longer than an
// open waits: the posting that needed it is told so in words, stores
// nothing, and goes through once when repeated after the repair.
#include <unistd.h>

#include "stress/figliprova.h"
#include "support/risponditore.h"
#include "warehouse/progressivi.h"

using ManutenzioneAltraPostazione = FigliProva;

TEST_F(ManutenzioneAltraPostazione, LaPostaCheAttendeUnaRiparazioneLoDiceENonScriveNulla) {
    const QString mm = nomearchivio("mm");
    ASSERT_FALSE(VmxInUso(mm));
    const Archivi prima = archivi();
    const qint32 contatore = progressivo("mm");
    int pronta[2], via[2];
    ASSERT_EQ(pipe(pronta), 0);
    ASSERT_EQ(pipe(via), 0);
    // The workstation running the repair: the archive reserved as VTRepair
    // reserves it, and held until the test lets it go.
    const pid_t riparazione = avvia(0, [&] {
        close(pronta[0]);
        close(via[1]);
        VmxRiservati riservati;
        char c = riservati.riserva(mm) == 0 ? 1 : 0;
        if (write(pronta[1], &c, 1) != 1 || !c) return 2;
        if (read(via[0], &c, 1) != 1) return 3;
        return 0;
    });
    close(pronta[1]);
    close(via[0]);
    char c = 0;
    ASSERT_EQ(read(pronta[0], &c, 1), 1);
    ASSERT_EQ(c, 1);
    close(pronta[0]);

    const auto registra = [] { return registramovimenti({{"ca", "20030320", "7", "A1", 2, 20, "", ""}}); };
    {
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                 "L'archivio movim. magazzino è in manutenzione in un'altra postazione: riprovare tra poco");
        EXPECT_FALSE(registra());
        r.verifica();
    }
    EXPECT_EQ(progressivo("mm"), contatore);

    // The repair ends: nothing was stored, and the same posting repeated
    // goes through, once.
    ASSERT_EQ(write(via[1], &c, 1), 1);
    close(via[1]);
    const int stato = attendi(riparazione);
    ASSERT_TRUE(WIFEXITED(stato));
    ASSERT_EQ(WEXITSTATUS(stato), 0);
    uguali(prima, archivi());
    EXPECT_TRUE(registra());
    const Archivi dopo = archivi();
    ASSERT_EQ(dopo.mm.size(), prima.mm.size() + 1);
    EXPECT_EQ(progressivo("mm"), contatore + 1);
    EXPECT_EQ(dopo.ma.at("A1").carico, prima.ma.at("A1").carico + 2);
    int settimi = 0;
    for (const auto& [k, m] : dopo.mm) settimi += m.numerodocumento.toInt() == 7 && m.codicearticolo == "A1";
    EXPECT_EQ(settimi, 1);
}
