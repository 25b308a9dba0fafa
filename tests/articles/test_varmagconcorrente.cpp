// Two workstations on one article: the change window saves only over the
// article as it loaded it. Another workstation's change to what the window
// shows is refused, never written over; stock moved meanwhile is no change.
#include <QPushButton>

#include <functional>

#include "articles/articoli.h"
#include "articles/regmag.h"
#include "articles/varmag.h"
#include "platform/controls/campotesto.h"
#include "schedeprova.h"
#include "stress/figli.h"

namespace varmagconcorrente {

using VariazioneArticoloDuePostazioni = Figli<SchedeProva>;

// "Codice:" typed and left: the article loaded.
void carica(VARMAG& w, const QString& codice) {
    w.text11->setText(codice);
    esci(w.text11);
}

}  // namespace varmagconcorrente

using namespace varmagconcorrente;

TEST_F(VariazioneArticoloDuePostazioni, VariazioneArticoloSuUnaCopiaSuperata) {
    struct Caso {
        const char* nome;
        std::function<void(recarticolo&)> altrove;  // what the other workstation stores
        bool rifiutata;
    };
    const Caso casi[] = {
        {"descrizione", [](recarticolo& a) { a.descrizione = "Vite zincata"; }, true},
        {"listino", [](recarticolo& a) { a.listino[3] = 9; }, true},
        {"carico", [](recarticolo& a) { postamovimento(a, "ca", 2, 7, "20030301"); }, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        recarticolo a = articolo("A1");
        a.listino[3] = 4.5;
        scrivi("ma", "A1", a);
        RisponditoreScriptato r;
        VARMAG w;
        attiva(w);
        carica(w, "A1");
        ASSERT_TRUE(w.SSTab1->isEnabled());

        // The second workstation, which loaded it too, stores its change.
        const int stato = figlio(0, [&] { return cambiaarticolo("A1", c.altrove, 900) == 0 ? 0 : 1; });
        ASSERT_TRUE(WIFEXITED(stato));
        ASSERT_EQ(WEXITSTATUS(stato), 0);
        const recarticolo altrove = *leggi("A1");

        digita(w.SSTab1->text12, "ferro");
        if (c.rifiutata)
            r.atteso(ui::esclamazione, "Errore",
                     "L'articolo è stato modificato da un'altra postazione: caricarlo di nuovo");
        w.Command1->click();
        r.verifica();
        if (!c.rifiutata) {
            // Stock moved meanwhile: the change stands, the stock with it.
            EXPECT_EQ(r.beeps, 0);
            const recarticolo dopo = *leggi("A1");
            EXPECT_EQ(dopo.categoria, "ferro");
            EXPECT_EQ(dopo.carico, 2);
            EXPECT_EQ(dopo.valorecarico, 7);
            EXPECT_EQ(dopo.esistenza, 2);
            EXPECT_FALSE(w.SSTab1->isEnabled());
            continue;
        }
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(codifica(*leggi("A1")).dati, codifica(altrove).dati);
        // The window keeps what was typed.
        EXPECT_TRUE(w.SSTab1->isEnabled());
        EXPECT_EQ(w.SSTab1->text12->text(), "ferro");
        EXPECT_EQ(w.SSTab1->text4->text(), "Articolo A1");

        // Loaded again, the change goes over the other one and keeps it.
        carica(w, "A1");
        EXPECT_EQ(w.SSTab1->text12->text(), "");
        digita(w.SSTab1->text12, "ferro");
        w.Command1->click();
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        recarticolo atteso = altrove;
        atteso.categoria = "ferro";
        EXPECT_EQ(codifica(*leggi("A1")).dati, codifica(atteso).dati);
        EXPECT_FALSE(w.SSTab1->isEnabled());
    }
}

// The fields the change window shows and writes tell a change apart; what
// postings write does not.
TEST(StessaAnagraficaArticolo, SoloICampiDellaVariazione) {
    const struct {
        const char* campo;
        std::function<void(recarticolo&)> cambia;
        bool stessa;
    } casi[] = {
        {"codicefornitore", [](recarticolo& a) { a.codicefornitore = "F9"; }, false},
        {"codicebarre", [](recarticolo& a) { a.codicebarre = "800"; }, false},
        {"descrizione", [](recarticolo& a) { a.descrizione = "Altra"; }, false},
        {"categoria", [](recarticolo& a) { a.categoria = "ferro"; }, false},
        {"codiceiva", [](recarticolo& a) { a.codiceiva = "10"; }, false},
        {"unitamisura", [](recarticolo& a) { a.unitamisura = "KG"; }, false},
        {"figura", [](recarticolo& a) { a.figura = "a.bmp"; }, false},
        {"descrizionealternativa", [](recarticolo& a) { a.descrizionealternativa = "Alt"; }, false},
        {"campolibero1", [](recarticolo& a) { a.campolibero1 = "x"; }, false},
        {"campolibero2", [](recarticolo& a) { a.campolibero2 = "y"; }, false},
        {"listino 50", [](recarticolo& a) { a.listino[50] = 1.5; }, false},
        {"carico", [](recarticolo& a) { postamovimento(a, "ca", 2, 7, "20030301"); }, true},
        {"scarico", [](recarticolo& a) { postamovimento(a, "sc", 1, 3, "20030301"); }, true},
        {"impegnato", [](recarticolo& a) { variaimpegnato(a, 4); }, true},
        {"scortaminima", [](recarticolo& a) { a.scortaminima = 3; }, true},
        {"statistiche", [](recarticolo& a) { a.statquantita = 5; }, true},
    };
    recarticolo a;
    a.codice = "A1";
    a.descrizione = "Vite";
    a.codiceiva = "22";
    a.listino[3] = 4.5;
    for (const auto& c : casi) {
        recarticolo b = a;
        c.cambia(b);
        EXPECT_EQ(stessaanagraficaarticolo(a, b), c.stessa) << c.campo;
        EXPECT_EQ(stessaanagraficaarticolo(b, a), c.stessa) << c.campo;
    }
}
