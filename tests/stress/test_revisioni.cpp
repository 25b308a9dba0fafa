// A revision killed after each of its archive writes in turn: the archives
// are all as before or, once it ran to the end, all as revised; never a mix.
// And a revision over a copy another workstation's revision has overtaken.
#include "document_maint/revisione.h"
#include "stress/figliprova.h"

using RevisioniProcessi = FigliProva;

namespace {

// Registers `e` over record `chiave`, loaded as `caricato`; with `guasto` its rewrite of the
// record fails with status 13. 0 when registered, 1 when it failed.
int registra(const Emissione& e, const QString& chiave, const recdocumento& caricato, bool guasto) {
    if (guasto) VmxArmaGuasto(nomearchivio("xx"), VmxChiamata::put, 1, 13);
    return registrarevisione(e, chiave, caricato, [] { return false; }).esito == EsitoRevisione::registrato ? 0 : 1;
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

    int stato = figlio(0, [&] { return registra(e, chiave, caricato(chiave), true); });
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 1);
    uguali(prima, archivi());

    int k = 1;
    for (; k < 100; ++k) {
        SCOPED_TRACE(k);
        stato = figlio(k, [&] { return registra(e, chiave, caricato(chiave), false); });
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

// Two workstations load accompanying invoice 1; the second sets line 1 to 3
// and registers; the first, on its earlier copy, sets line 3 to 5: refused
// with its box, nothing written, the second's change kept. Loaded again, it
// registers.
TEST_F(RevisioniProcessi, LaSecondaRevisioneSuUnaCopiaSuperataRifiutata) {
    emetti(9, "1");
    ASSERT_FALSE(HasFailure());
    Archivi dopo;
    aturno(
        [&](const std::function<void()>& turno) {
            QString chiave;
            Emissione e = caricata(9, 6, 1, &chiave);
            const recdocumento copia = caricato(chiave);
            turno();
            e.editor.righe[3].quantita = 5;
            e.editor.righe[3].importo = 25;
            Persona b;
            ui::installarisponditore(&b);
            const EsitoRevisione r = registrarevisione(e, chiave, copia, [] { return false; }).esito;
            if (r != EsitoRevisione::rifiutato) return 4;
            if (b.visti.size() != 1) return 5;
            const ui::Messaggio& m = b.visti[0];
            return m.testo == "Il documento è stato modificato da un'altra postazione: caricarlo di nuovo" &&
                           m.titolo == "Errore" && m.icona == ui::esclamazione && m.pulsanti == ui::ok
                       ? 0
                       : 6;
        },
        [&] {
            QString chiave;
            Emissione e = caricata(9, 6, 1, &chiave);
            e.editor.righe[1].quantita = 3;
            e.editor.righe[1].importo = 30;
            return registrarevisione(e, chiave, caricato(chiave), [] { return false; }).esito ==
                           EsitoRevisione::registrato
                       ? 0
                       : 1;
        },
        [&] { dopo = archivi(); });
    ASSERT_FALSE(HasFailure());
    uguali(dopo, archivi());
    QString chiave;
    caricata(9, 6, 1, &chiave);
    const recdocumento& d = dopo.xx.at(chiave);
    EXPECT_EQ(d.quantita[1], 3);
    EXPECT_EQ(d.quantita[3], 3);
    EXPECT_EQ(dopo.ma.at("A1").scarico, 3);
    EXPECT_EQ(dopo.ma.at("B2").scarico, 3);

    const int stato = figlio(0, [&] {
        Emissione e = caricata(9, 6, 1, &chiave);
        e.editor.righe[3].quantita = 5;
        e.editor.righe[3].importo = 25;
        return registrarevisione(e, chiave, caricato(chiave), [] { return false; }).esito ==
                       EsitoRevisione::registrato
                   ? 0
                   : 1;
    });
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    const Archivi infine = archivi();
    EXPECT_EQ(infine.xx.at(chiave).quantita[1], 3);
    EXPECT_EQ(infine.xx.at(chiave).quantita[3], 5);
    EXPECT_EQ(infine.ma.at("A1").scarico, 3);
    EXPECT_EQ(infine.ma.at("B2").scarico, 5);
}
