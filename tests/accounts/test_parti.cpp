// The insert of a new party, called directly: the code taken from counter
// "conto", codes already used passed over, failures reported.
#include "accounts/parti.h"
#include "pianoprova.h"
#include "support/risponditore.h"

namespace {

// Calls inseriscinuovaparte() with no window in between. The caller fills the shared buffer bufpcw
// with the new party, and the function picks the code, completes the record, writes it and returns
// the code, empty on failure. The cases then compare the record, the counter "conto" and the box
// shown.
class PartiProva : public PianoProva {};

}  // namespace

TEST_F(PartiProva, CodiceDalContatoreSaltandoQuelliUsati) {
    struct Caso {
        // The last code given out, so 50 leads to 00051.
        qint32 contatore;
        std::vector<const char*> occupati;  // codes already in "pc"
        QString tipo;
        const char* codice;                 // "" when nothing is written
        const char* ordinamento;
        qint32 contatoredopo;
    };
    // With the counter at 60 and 00061 and 00062 in use, the code is 00063 and the counter ends at
    // 63, past the skipped codes. The sort key is the mastro of the type followed by the code:
    // 00001 and 00063 give 0000100063. At 99999 no code is left and the counter stays put.
    const Caso casi[] = {
        {50, {}, tipoconto::cliente, "00051", "0000100051", 51},
        {50, {}, tipoconto::fornitore, "00051", "0000200051", 51},
        {60, {"00061", "00062"}, tipoconto::cliente, "00063", "0000100063", 63},
        {70, {"00071"}, tipoconto::fornitore, "00072", "0000200072", 72},
        {99999, {}, tipoconto::cliente, "", "", 99999},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.contatore);
        // The cases share one archive, so it is emptied first. Otherwise codes from an earlier
        // case would count as used and spoil the record count.
        for (const auto& l : tutti<recconto>("pc")) ASSERT_EQ(VmxDelete(hpc, l.chiave), 0);
        scriviprogressivo("conto", c.contatore);
        for (const char* o : c.occupati) voce(o, "Occupato", "c");
        RisponditoreScriptato r;
        if (QString(c.codice).isEmpty())
            r.atteso(ui::esclamazione, "Errore", "Raggiunto il numero massimo di codici del piano dei conti");
        // Cleared in each round, so no field of the previous party is carried into this one.
        bufpcw = recconto{};
        bufpcw.descrizione = "Neri";
        bufpcw.tipo = c.tipo;
        EXPECT_EQ(inseriscinuovaparte(c.tipo).codice, c.codice);
        r.verifica();
        EXPECT_EQ(progressivo("conto"), c.contatoredopo);
        if (QString(c.codice).isEmpty()) {
            // Only the records placed beforehand are there, none from the failed insert.
            EXPECT_EQ(quante(), int(c.occupati.size()));
            continue;
        }
        const auto scritto = leggi(c.codice);
        ASSERT_TRUE(scritto.has_value());
        EXPECT_EQ(scritto->descrizione, "Neri");
        EXPECT_EQ(scritto->ordinamento, c.ordinamento);
        // A skipped code must still hold its own record and not the new party.
        for (const char* o : c.occupati) EXPECT_EQ(leggi(o)->descrizione, "Occupato");
    }
}

TEST_F(PartiProva, UnArchivioChiusoNonScriveNullaEDiceDove) {
    // With the archive closed the insert fails with status 4, which the box has to report.
    VmxClose(hpc);
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapporto(4, "registrazione dati", "piano conti", 1152));
    bufpcw = recconto{};
    EXPECT_EQ(inseriscinuovaparte(tipoconto::cliente).codice, "");
    r.verifica();
    // Opened again into the same handle before the records are counted.
    ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword), 0);
    EXPECT_EQ(quante(), 0);
}
