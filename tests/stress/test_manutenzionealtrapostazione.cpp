// A repair at another workstation holds the movements archive longer than an
// open waits: the movement typed in "Registrazione movimenti di magazzino"
// is refused with words that say so, nothing is stored, the window keeps
// what was typed, and "&Registra" pressed again after the repair stores it
// once.
#include <unistd.h>

#include "stress/figli.h"
#include "support/risponditore.h"
#include "warehouse/movimentiprova.h"

class ManutenzioneAltraPostazione : public Figli<MovimentiProva> {};

TEST_F(ManutenzioneAltraPostazione, LaRegistrazioneCheAttendeUnaRiparazioneLoDiceETieneIlDigitato) {
    const QString mm = nomearchivio("mm");
    ASSERT_FALSE(VmxInUso(mm));
    const qint32 contatore = progressivo("mm");
    const double caricato = articolo("V1").carico;
    int pronta[2], via[2];
    ASSERT_EQ(pipe(pronta), 0);
    ASSERT_EQ(pipe(via), 0);
    // The workstation running the repair: the archive reserved as VTRepair
    // reserves it, and held until the test lets it go.
    chiudi();
    const pid_t riparazione = avvia(0, [&] {
        close(pronta[0]);
        close(via[1]);
        VmxRiservati riservati;
        char c = riservati.riserva(mm) == 0 ? 1 : 0;
        if (write(pronta[1], &c, 1) != 1 || !c) return 2;
        return read(via[0], &c, 1) == 1 ? 0 : 3;
    });
    riapri();
    close(pronta[1]);
    close(via[0]);
    char c = 0;
    ASSERT_EQ(read(pronta[0], &c, 1), 1);
    ASSERT_EQ(c, 1);
    close(pronta[0]);

    RisponditoreScriptato r;
    REGMOVM w;
    attiva(w);
    compila(w);
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             "L'archivio movim. magazzino è in manutenzione in un'altra postazione: riprovare tra poco");
    w.Command1->click();
    r.verifica();
    EXPECT_EQ(w.text4->text(), "V1");
    EXPECT_EQ(w.text5->valore(), 4);
    EXPECT_EQ(w.text3->valore(), 12);
    EXPECT_EQ(progressivo("mm"), contatore);
    EXPECT_EQ(articolo("V1").carico, caricato);

    // The repair ends: nothing was stored, and the same command stores the
    // movement once.
    ASSERT_EQ(write(via[1], &c, 1), 1);
    close(via[1]);
    const int stato = attendi(riparazione);
    ASSERT_TRUE(WIFEXITED(stato));
    ASSERT_EQ(WEXITSTATUS(stato), 0);
    EXPECT_TRUE(movimenti().empty());
    w.Command1->click();
    r.verifica();
    const auto m = movimenti();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].codicearticolo, "V1");
    EXPECT_EQ(m[0].quantita, 4);
    EXPECT_EQ(m[0].numerodocumento, "12");
    EXPECT_EQ(progressivo("mm"), contatore + 1);
    EXPECT_EQ(articolo("V1").carico, caricato + 4);
}
