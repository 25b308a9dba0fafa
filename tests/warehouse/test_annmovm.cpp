// The cancellation window: the fill and its blocks, the cancellation of the
// selected movements, each taken off its article and deleted all or nothing.
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "elencomovimentiprova.h"
#include "support/risponditore.h"
#include "warehouse/annmovm.h"

namespace {

const char* const domanda = "Annullare i movimenti selezionati  ?";
const char* const titolorapporto = "Errore durante operazione sugli archivi";

class Annullamento : public ElencoMovimentiProva {
public:
    void SetUp() override {
        ElencoMovimentiProva::SetUp();
        euro = 1;
        // Built last: the window opens "mm" and keeps it open, so the company's archives and the
        // currency must be ready first.
        w = std::make_unique<ANNMOVM>();
    }
    void TearDown() override {
        // The window goes first, which closes its "mm" before the base class takes the company
        // down.
        w.reset();
        ElencoMovimentiProva::TearDown();
    }
    QListWidget* lista() { return figlio<QListWidget>(*w, "List1"); }
    // Leaving the date field is what starts the fill; setting the text alone would not go through
    // the field's exit.
    void riempi(const QString& d) { dalladata(figlio<controlli::CampoTesto>(*w, "text1"), d); }
    void clic(const char* nome) { figlio<QPushButton>(*w, nome)->click(); }
    // Selects the rows whose key is among `chiavi`.
    void seleziona(const QStringList& chiavi) {
        // A row's text ends with the eight characters of its movement's key. Rows already selected
        // stay selected, and a key that is not listed is skipped without a failure.
        for (int i = 0; i < lista()->count(); ++i)
            if (chiavi.contains(lista()->item(i)->text().right(8))) lista()->item(i)->setSelected(true);
    }
    QStringList chiavi() {
        QStringList k;
        for (const QString& r : righe(lista())) k << r.right(8);
        return k;
    }
    // Asks and answers Yes.
    void elimina(RisponditoreScriptato& r) {
        // The answer is queued before the click, because the question is asked while the click is
        // being handled. Tests that expect No or an error box queue their own answers instead.
        r.atteso(ui::domanda, "Vesko", domanda, ui::rsi);
        clic("Command1");
    }
    std::unique_ptr<ANNMOVM> w;
};

// An article with a different amount in each counter, so that taking a movement off the wrong pair
// shows up in the comparison.
recarticolo articoloprova() {
    recarticolo a;
    a.codice = "A1";
    a.esistenzainiziale = 100;
    a.carico = 50;
    a.valorecarico = 500;
    a.scarico = 20;
    a.valorescarico = 300;
    a.resoclienti = 5;
    a.valoreresoclienti = 60;
    a.resofornitori = 3;
    a.valoreresofornitori = 30;
    a.impegnato = 7;
    a.ordinato = 4;
    // Stock follows from the counters: 100 + 50 - 20 + 5 - 3 = 132. Availability is stock less
    // committed plus ordered: 132 - 7 + 4 = 129.
    a.esistenza = 132;
    a.disponibilita = 129;
    a.ultimoprezzoacquisto = 12.5;
    a.ultimadataacquisto = "20030310";
    a.ultimadatavendita = "20030311";
    return a;
}

}  // namespace

// Walks 1200 movements to the end of the archive. A fill by date lists one row more than a block:
// 1 to 501, then 502 to 1001, then the 199 left from 1002 to 1200, and one more click finds
// nothing and leaves the list empty.
TEST_F(Annullamento, PrimoRiempimento501PoiBlocchiDa500) {
    EXPECT_EQ(w->windowTitle(), "Annullamento movimenti di magazzino");
    EXPECT_EQ(lista()->selectionMode(), QAbstractItemView::MultiSelection);
    // "mm" open for the window's life.
    EXPECT_TRUE(VmxInUso(nomearchivio("mm")));
    movimenti(1, 1200, "ca", "20030313");
    // Before any fill "&>>" starts at the first movement.
    clic("Command3");
    QStringList k = chiavi();
    ASSERT_EQ(k.size(), 500);
    EXPECT_EQ(k.front(), "00000001");
    // No movement on the date itself: still 501 rows.
    riempi("12/03/2003");
    k = chiavi();
    ASSERT_EQ(k.size(), 501);
    EXPECT_EQ(k.front(), "00000001");
    EXPECT_EQ(k.back(), "00000501");
    clic("Command3");
    k = chiavi();
    ASSERT_EQ(k.size(), 500);
    EXPECT_EQ(k.front(), "00000502");
    clic("Command3");
    k = chiavi();
    ASSERT_EQ(k.size(), 199);
    EXPECT_EQ(k.back(), "00001200");
    clic("Command3");
    EXPECT_EQ(lista()->count(), 0);
    // An option click empties the list.
    riempi("13/03/2003");
    // The fill just before matters: the list was already empty, and without new rows the check
    // after this click would prove nothing.
    figlio<QRadioButton>(*w, "Option2")->click();
    EXPECT_EQ(lista()->count(), 0);

    w.reset();
    EXPECT_FALSE(VmxInUso(nomearchivio("mm")));
}

// The last listed movement, 501, is itself cancelled, so the next block has to continue from a key
// whose record no longer exists.
TEST_F(Annullamento, BloccoDopoUnAnnullamentoRiprendeDopoLUltimoElencato) {
    scrivi("ma", "A1", articoloprova());
    movimenti(1, 505, "ca", "20030313");
    movimenti(506, 5, "sc", "20030314");
    riempi("13/03/2003");
    ASSERT_EQ(lista()->count(), 501);
    RisponditoreScriptato r;
    seleziona({"00000003", "00000501"});
    elimina(r);
    r.verifica();
    QStringList k = chiavi();
    ASSERT_EQ(k.size(), 499);
    EXPECT_FALSE(k.contains("00000003"));
    EXPECT_EQ(k.back(), "00000500");
    EXPECT_FALSE(esistemovimento("00000003"));
    EXPECT_FALSE(esistemovimento("00000501"));
    clic("Command3");
    k = chiavi();
    // 510 movements less the 501 listed at first leave 502 to 510. The block runs on past the
    // typed date and into another kind: 506 to 510 are "sc" of the 14th.
    ASSERT_EQ(k.size(), 9);
    EXPECT_EQ(k.front(), "00000502");
    EXPECT_EQ(k.back(), "00000510");
}

// Each kind takes 2 pieces worth 25 off its own quantity and value. Stock moves opposite to the
// original posting: cancelling a "ca" or "rc" lowers 132 to 130, cancelling an "sc", "sg" or "rf"
// raises it to 134.
TEST_F(Annullamento, OgniTipoTogliePropriaCoppiaLasciaPrezzoEDate) {
    const struct {
        const char* tipo;
        // Pointers to members let one loop check every pair of counters; null means that the kind
        // has no pair, and the loop then expects both counters unchanged.
        double recarticolo::*quantita;
        double recarticolo::*valore;
        double esistenza;  // after taking off 2 (value 25)
    } casi[] = {
        {"ca", &recarticolo::carico, &recarticolo::valorecarico, 130},
        {"sc", &recarticolo::scarico, &recarticolo::valorescarico, 134},
        {"sg", &recarticolo::scarico, &recarticolo::valorescarico, 134},
        {"rc", &recarticolo::resoclienti, &recarticolo::valoreresoclienti, 130},
        {"rf", &recarticolo::resofornitori, &recarticolo::valoreresofornitori, 134},
        {"tc", nullptr, nullptr, 132},  // a kind the options do not offer: nothing taken off
    };
    for (const auto& c : casi) {
        // The same keys are written again on each round, so every kind starts from the full
        // article and not from what the previous round left.
        const recarticolo prima = articoloprova();
        scrivi("ma", "A1", prima);
        scrivi("mm", "00000001", movimento(c.tipo, "20030313", "A1", 2, 25));
        scrivi("mm", "00000002", movimento("ca", "20030313", "A1", 9, 90));
        riempi("13/03/2003");
        ASSERT_EQ(lista()->count(), 2) << c.tipo;
        RisponditoreScriptato r;
        seleziona({"00000001"});
        elimina(r);
        r.verifica();
        EXPECT_EQ(r.ricevuti.front().predefinito, 2);
        EXPECT_EQ(chiavi(), QStringList{"00000002"}) << c.tipo;
        EXPECT_FALSE(esistemovimento("00000001")) << c.tipo;
        EXPECT_TRUE(esistemovimento("00000002")) << c.tipo;
        recarticolo atteso = prima;
        if (c.quantita) {
            atteso.*c.quantita -= 2;
            atteso.*c.valore -= 25;
        }
        atteso.esistenza = c.esistenza;
        // Committed and ordered stay at 7 and 4, so availability only follows stock: for "ca" 130
        // - 7 + 4 = 127.
        atteso.disponibilita = c.esistenza - 7 + 4;
        const recarticolo dopo = leggiarticolo("A1");
        // Comparing the encoded records also catches a change in a field that the table does not
        // mention.
        EXPECT_EQ(codifica(dopo).dati, codifica(atteso).dati) << c.tipo;
        EXPECT_EQ(dopo.ultimoprezzoacquisto, 12.5);
        EXPECT_EQ(dopo.ultimadataacquisto, "20030310");
        EXPECT_EQ(dopo.ultimadatavendita, "20030311");
    }
}

TEST_F(Annullamento, NoNonCambiaNullaMovimentoSparitoTogliSoloLaRiga) {
    scrivi("ma", "A1", articoloprova());
    scrivi("mm", "00000001", movimento("ca", "20030313", "A1", 2, 25));
    scrivi("mm", "00000002", movimento("ca", "20030313", "A1", 3, 30));
    scrivi("mm", "00000003", movimento("sc", "20030313", "ZZ", 1, 5));  // its article is gone
    riempi("13/03/2003");
    seleziona({"00000001", "00000003"});
    {
        RisponditoreScriptato r;
        // After No, the rows and their selection must both survive: the second attempt below
        // selects nothing again and relies on it.
        r.atteso(ui::domanda, "Vesko", domanda, ui::rno);
        clic("Command1");
    }
    EXPECT_EQ(lista()->count(), 3);
    EXPECT_TRUE(esistemovimento("00000001"));
    // Cancelled meanwhile from another workstation.
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("mm"), 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxDelete(h, "00000001"), 0);
    VmxClose(h);
    RisponditoreScriptato r;
    elimina(r);
    r.verifica();
    // Both selected rows go, for different reasons: movement 1 had already been deleted by the
    // other handle, while movement 3 is deleted now although its article "ZZ" does not exist.
    EXPECT_EQ(chiavi(), QStringList{"00000002"});
    EXPECT_FALSE(esistemovimento("00000003"));
    // A1 keeps its full load of 50: a movement that is no longer in the archive must not be taken
    // off the article.
    EXPECT_EQ(codifica(leggiarticolo("A1")).dati, codifica(articoloprova()).dati);
}

TEST_F(Annullamento, RiscritturaFallitaLasciaMovimentoRigaEArticolo) {
    scrivi("ma", "A1", articoloprova());
    scrivi("ma", "B2", articoloprova());
    scrivi("mm", "00000001", movimento("ca", "20030313", "A1", 2, 25));
    scrivi("mm", "00000002", movimento("ca", "20030313", "B2", 2, 25));
    riempi("13/03/2003");
    seleziona({"00000001", "00000002"});
    const auto primaA1 = codifica(leggiarticolo("A1")).dati;
    // Armed only after the articles are written, since `scrivi` also puts records into "ma" and
    // could use up the fault meant for the window.
    VmxArmaGuasto(nomearchivio("ma"), VmxChiamata::put, 1, 11);
    RisponditoreScriptato r;
    r.atteso(ui::domanda, "Vesko", domanda, ui::rsi);
    r.atteso(ui::critico, "Errore", "DISCO PIENO");
    // Two movements are selected but only one pair of error boxes is expected: the second movement
    // must not be tried after the first one fails.
    r.atteso(ui::esclamazione, titolorapporto, rapporto(11, "registrazione dati", "magazzino", 1964));
    clic("Command1");
    r.verifica();
    // The failure stops the cancellation: both rows and movements stay.
    EXPECT_EQ(chiavi(), (QStringList{"00000001", "00000002"}));
    EXPECT_TRUE(esistemovimento("00000001"));
    EXPECT_TRUE(esistemovimento("00000002"));
    EXPECT_EQ(codifica(leggiarticolo("A1")).dati, primaA1);
    // The lock went with the transaction.
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword), 0);
    // A second handle can lock the article while the window is still open only if the window no
    // longer holds it.
    EXPECT_EQ(VmxLock(h, "A1"), 0);
    VmxClose(h);
}

TEST_F(Annullamento, CancellazioneFallitaLasciaArticoloComEra) {
    scrivi("ma", "A1", articoloprova());
    scrivi("mm", "00000001", movimento("rc", "20030313", "A1", 2, 25));
    riempi("13/03/2003");
    seleziona({"00000001"});
    // Here the fault is in the deletion from "mm", while writes to "ma" are left to work. This
    // covers the other half of the pair: an article updated for a movement that stays.
    VmxArmaGuasto(nomearchivio("mm"), VmxChiamata::del, 1, 13);
    RisponditoreScriptato r;
    r.atteso(ui::domanda, "Vesko", domanda, ui::rsi);
    r.atteso(ui::critico, "Errore", "ERRORE DOS");
    r.atteso(ui::esclamazione, titolorapporto, rapporto(13, "cancellazione dati", "movim. magazzino", 1965));
    clic("Command1");
    r.verifica();
    EXPECT_EQ(chiavi(), QStringList{"00000001"});
    EXPECT_TRUE(esistemovimento("00000001"));
    // Had the article's update survived, `resoclienti` would be 3 instead of 5, its value 35
    // instead of 60 and stock 130 instead of 132, and a retry would take the same return off
    // twice.
    EXPECT_EQ(codifica(leggiarticolo("A1")).dati, codifica(articoloprova()).dati);
}
