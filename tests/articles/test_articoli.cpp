// The stock postings and the change rule of an existing article.
#include "articles/articoli.h"

#include "articoliprova.h"
#include "support/risponditore.h"

namespace {

// Stock movements are applied to an article in memory, and then through the archive, to check both
// the arithmetic and the locking around it. The table test builds one starting article, posts or
// reverses a movement on it and compares the totals, last price, dates and derived quantities. The
// later tests hand a change to cambiaarticolo as a callback and read the record back, so the same
// posting is seen surviving a rewrite. They also cover a missing article, a failed write and a
// record locked elsewhere, where the stored data must stay as it was. Archive tests use a second
// handle to try the lock or to hold it.
struct Caso {
    const char* nome;
    const char* tipo;
    double quantita;
    // Value of the whole movement, not of one unit: a load of 5 worth 60 gives a last purchase
    // price of 12.
    double valore;
    // Left empty in the reversal rows, because annullamovimento takes no date.
    const char* data;          // of the movement
    const char* datastoricata; // last date stored before
    bool annulla;
    // expected
    double carico, valorecarico, scarico, valorescarico, resoclienti, valoreresoclienti, resofornitori,
        valoreresofornitori;
    double prezzo;
    const char* dataacquisto;
    const char* datavendita;
    double esistenza, disponibilita;
};

// Every article starts from: opening 10, load 4 (value 40), unload 2 (value
// 30), committed 1, on order 3, last price 10 on 20030510, last sale 20030601.
recarticolo iniziale(const char* datastoricata) {
    recarticolo a;
    a.esistenzainiziale = 10;
    a.carico = 4;
    a.valorecarico = 40;
    a.scarico = 2;
    a.valorescarico = 30;
    a.impegnato = 1;
    a.ordinato = 3;
    a.ultimoprezzoacquisto = 10;
    // Both dates start from the same string, so a row shows which one a movement moves: a load
    // touches the purchase date, a sale the other. An empty string stands for an article with no
    // date yet, and then even 20030101 is accepted.
    a.ultimadataacquisto = QString::fromLatin1(datastoricata);
    a.ultimadatavendita = QString::fromLatin1(datastoricata);
    // Stock and availability are derived, so they must be computed after the fields above are set:
    // 10 + 4 - 2 = 12 in stock, and 12 - 1 committed + 3 on order = 14 available.
    ricalcolaquantita(a);
    return a;
}

}  // namespace

TEST(PostingArticolo, TabellaDeiMovimenti) {
    // Dates move forward and never back in these rows: a load of 20030101 on a stored 20030510
    // still changes quantity and price but keeps the later date. A load of quantity 0 adds its
    // value and moves the date, yet leaves the price at 10, since there is nothing to divide by.
    // Unloading 20 from 12 gives -8, with no floor at zero.
    const Caso casi[] = {
        {"carico", "ca", 5, 60, "20030701", "20030510", false, 9, 100, 2, 30, 0, 0, 0, 0, 12, "20030701", "20030510", 17, 19},
        {"carico con data precedente", "ca", 5, 60, "20030101", "20030510", false, 9, 100, 2, 30, 0, 0, 0, 0, 12, "20030510", "20030510", 17, 19},
        {"carico su data vuota", "ca", 2, 5, "20030101", "", false, 6, 45, 2, 30, 0, 0, 0, 0, 2.5, "20030101", "", 14, 16},
        {"carico a quantita zero", "ca", 0, 7, "20030901", "20030510", false, 4, 47, 2, 30, 0, 0, 0, 0, 10, "20030901", "20030510", 12, 14},
        {"carico negativo", "ca", -2, -20, "20030901", "20030510", false, 2, 20, 2, 30, 0, 0, 0, 0, 10, "20030901", "20030510", 10, 12},
        {"scarico", "sc", 3, 45, "20030801", "20030510", false, 4, 40, 5, 75, 0, 0, 0, 0, 10, "20030510", "20030801", 9, 11},
        {"scarico oltre la giacenza", "sc", 20, 1, "20030101", "20030510", false, 4, 40, 22, 31, 0, 0, 0, 0, 10, "20030510", "20030510", -8, -6},
        {"scarico generico", "sg", 3, 45, "20031201", "20030510", false, 4, 40, 5, 75, 0, 0, 0, 0, 10, "20030510", "20030510", 9, 11},
        {"reso cliente", "rc", 1, 15, "20031201", "20030510", false, 4, 40, 2, 30, 1, 15, 0, 0, 10, "20030510", "20030510", 13, 15},
        {"reso fornitore", "rf", 2, 20, "20031201", "20030510", false, 4, 40, 2, 30, 0, 0, 2, 20, 10, "20030510", "20030510", 10, 12},
        {"annullo carico", "ca", 4, 40, "", "20030510", true, 0, 0, 2, 30, 0, 0, 0, 0, 10, "20030510", "20030510", 8, 10},
        {"annullo scarico", "sc", 2, 30, "", "20030510", true, 4, 40, 0, 0, 0, 0, 0, 0, 10, "20030510", "20030510", 14, 16},
        {"annullo reso cliente", "rc", 1, 15, "", "20030510", true, 4, 40, 2, 30, -1, -15, 0, 0, 10, "20030510", "20030510", 11, 13},
        {"annullo reso fornitore", "rf", 1, 9, "", "20030510", true, 4, 40, 2, 30, 0, 0, -1, -9, 10, "20030510", "20030510", 13, 15},
    };
    for (const auto& c : casi) {
        recarticolo a = iniziale(c.datastoricata);
        // A reversal subtracts from the same totals a posting adds to, so undoing a customer
        // return never posted leaves -1 and -15. It restores neither the last price nor the dates.
        const bool fatto = c.annulla ? annullamovimento(a, c.tipo, c.quantita, c.valore)
                                     : postamovimento(a, c.tipo, c.quantita, c.valore, c.data);
        EXPECT_TRUE(fatto) << c.nome;
        EXPECT_EQ(a.carico, c.carico) << c.nome;
        EXPECT_EQ(a.valorecarico, c.valorecarico) << c.nome;
        EXPECT_EQ(a.scarico, c.scarico) << c.nome;
        EXPECT_EQ(a.valorescarico, c.valorescarico) << c.nome;
        EXPECT_EQ(a.resoclienti, c.resoclienti) << c.nome;
        EXPECT_EQ(a.valoreresoclienti, c.valoreresoclienti) << c.nome;
        EXPECT_EQ(a.resofornitori, c.resofornitori) << c.nome;
        EXPECT_EQ(a.valoreresofornitori, c.valoreresofornitori) << c.nome;
        EXPECT_EQ(a.ultimoprezzoacquisto, c.prezzo) << c.nome;
        EXPECT_EQ(a.ultimadataacquisto, c.dataacquisto) << c.nome;
        EXPECT_EQ(a.ultimadatavendita, c.datavendita) << c.nome;
        EXPECT_EQ(a.esistenza, c.esistenza) << c.nome;
        EXPECT_EQ(a.disponibilita, c.disponibilita) << c.nome;
        // The opening stock, committed and on-order quantities belong to other operations, and no
        // row may move them.
        EXPECT_EQ(a.esistenzainiziale, 10) << c.nome;
        EXPECT_EQ(a.impegnato, 1) << c.nome;
        EXPECT_EQ(a.ordinato, 3) << c.nome;
    }
}

// An unknown type must be refused before anything is touched, in both directions. The whole record
// is compared, so a partial change would show even where the result is false.
TEST(PostingArticolo, TipoSconosciutoNonCambiaNulla) {
    recarticolo a = iniziale("20030510");
    const recarticolo prima = a;
    EXPECT_FALSE(postamovimento(a, "cp", 1, 1, "20031231"));
    EXPECT_FALSE(annullamovimento(a, "xx", 1, 1));
    EXPECT_TRUE(stessoarticolo(a, prima));
}

TEST(PostingArticolo, ImpegnatoEOrdinato) {
    recarticolo a = iniziale("");
    // The argument is a difference added to the stored quantity, not a new total: 1 + 5 = 6.
    // Availability is refreshed in the same call, with no separate ricalcolaquantita.
    variaimpegnato(a, 5);
    EXPECT_EQ(a.impegnato, 6);
    EXPECT_EQ(a.disponibilita, 12 - 6 + 3);
    variaordinato(a, 4);
    EXPECT_EQ(a.disponibilita, 12 - 6 + 7);
    // Released beyond what was committed: negative, not clamped.
    variaimpegnato(a, -8);
    EXPECT_EQ(a.impegnato, -2);
    EXPECT_EQ(a.disponibilita, 12 + 2 + 7);
    EXPECT_EQ(a.esistenza, 12);
}

TEST_F(ArticoliProva, CambiaArticoloScriveSoloICampiDelChiamante) {
    RisponditoreScriptato r;
    recarticolo a = articolo("A1", "Vite");
    a.listino[3] = 2.5;
    a.scortaminima = 7;
    scriviarticolo(a);
    // A buffer left full by an earlier user carries nothing into the record.
    bufmaw = recarticolo{};
    bufmaw.riservato41 = 99;
    bufmaw.codice = "ALTRO";
    EXPECT_EQ(cambiaarticolo("A1", [](recarticolo& x) { postamovimento(x, "ca", 2, 7, "20030301"); }, 900), 0);
    // The expected record is the one saved earlier with the same posting applied in memory. List
    // price 2.5 and minimum stock 7 must therefore come through the rewrite, and nothing from the
    // filled buffer may.
    recarticolo atteso = a;
    postamovimento(atteso, "ca", 2, 7, "20030301");
    EXPECT_TRUE(stessoarticolo(*leggiarticolo("A1"), atteso));
    EXPECT_EQ(statoisam, 0);
}

TEST_F(ArticoliProva, CambiaArticoloSenzaArticoloNonScriveNulla) {
    RisponditoreScriptato r;
    articolo("A1", "Vite");
    // The read buffer is given the code of a real article, so a failed search for ZZ that went on
    // with the buffer's old content would be noticed.
    bufmar = recarticolo{};
    bufmar.codice = "A1";
    bool chiamata = false;
    // The result 1 tells the caller that no article was found; the callback must not run, because
    // there is no record for it to change.
    EXPECT_EQ(cambiaarticolo("ZZ", [&](recarticolo&) { chiamata = true; }, 900), 1);
    EXPECT_FALSE(chiamata);
    EXPECT_EQ(quanti(), 1);
    EXPECT_FALSE(leggiarticolo("ZZ"));
    // The lock was released: another handle takes it at once.
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword), 0);
    EXPECT_EQ(VmxLock(h, "ZZ"), 0);
    VmxClose(h);
}

TEST_F(ArticoliProva, CambiaArticoloRiscritturaFallitaRiferitaESbloccata) {
    RisponditoreScriptato r;
    const recarticolo a = articolo("A1", "Vite");
    // The first write to the archive fails with 15. It is armed after the article is created, or
    // the setup would use it up.
    VmxArmaGuasto(nomearchivio("ma"), VmxChiamata::put, 1, 15);
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapportoattesa(15, "registrazione dati", "magazzino"));
    // The callback has already changed the copy in memory when the write fails, so the error must
    // come back as the result and the stored record must keep its old minimum stock.
    EXPECT_EQ(cambiaarticolo("A1", [](recarticolo& x) { x.scortaminima = 4; }, 777), 15);
    r.verifica();
    EXPECT_TRUE(stessoarticolo(*leggiarticolo("A1"), a));
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword), 0);
    EXPECT_EQ(VmxLock(h, "A1"), 0);
    VmxClose(h);
}

TEST_F(ArticoliProva, CambiaArticoloBloccatoAltroveRinuncia) {
    RisponditoreScriptato r;
    const recarticolo a = articolo("A1", "Vite");
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxLock(h, "A1"), 0);
    // The lock held by the other handle is not given up during the call, so the wait has to run
    // out. It is set here to keep the test short.
    attesablocco = 30;
    // Failing to get the lock is reported as a read error with status 3, and the callback's change
    // never reaches the archive.
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi", rapportoattesa(3, "lettura dati", "magazzino"));
    EXPECT_EQ(cambiaarticolo("A1", [](recarticolo& x) { x.scortaminima = 4; }, 778), 3);
    r.verifica();
    // Reading works while the other handle still holds the lock, so the check can come before the
    // close.
    EXPECT_TRUE(stessoarticolo(*leggiarticolo("A1"), a));
    VmxClose(h);
}
