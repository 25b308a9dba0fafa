// Cancelling the last stage of issued documents: every posting of the stage
// taken back, the stage blanked in its record or the record deleted.
#include "document_maint/annullamento.h"

#include <functional>

#include "document_maint/annullamentoprova.h"
#include "documents/tipi.h"
#include "support/risponditore.h"

namespace {

// Deletes record `chiave` of archive `codice`.
bool cancella(const QString& codice, const QString& chiave) {
    // The handle is closed whether or not the delete succeeds, so an archive opened here does not
    // stay open into the cancellation under test. False covers both a failed open and a failed
    // delete, and callers wrap the call in ASSERT_TRUE, because a record still in place would make
    // their test meaningless.
    qint32 h = 0;
    if (VmxOpen(nomearchivio(codice), 0, 3, h, VmxPassword) != 0) return false;
    const bool fatto = VmxDelete(h, chiave) == 0;
    VmxClose(h);
    return fatto;
}

const QString movimentomancante = QString::fromUtf8("Non è stato trovato il movimento di magazzino corrispondente");

// The record holding number `numero` of kind `tipo`, and its key.
std::pair<QString, recdocumento> documento(const AnnullamentoProva::Archivi& a, int tipo, const QString& numero) {
    // The number is looked up in slot `tipo` alone, since one record carries a number for each
    // stage of its chain. The first match in key order is returned.
    for (const auto& [k, d] : a.xx)
        if (d.numero[size_t(tipo)] == numero) return {k, d};
    // An empty key means no record matched; a caller that needs the record has to test the key
    // before using it.
    return {};
}

}  // namespace

using Annullamento = AnnullamentoProva;

// Each case takes three snapshots: before the stage, after it, and after its cancellation. The
// first and last must agree on articles, movements, VAT rows and deadlines, while the document
// record is judged against the one the stage left.
TEST_F(Annullamento, OgniTipoTornaAlloStatoPrimaDelloStadio) {
    using Passo = std::function<void(Annullamento&, const QString&)>;
    // `indice` and `tipo` number different things and must not be swapped: the option chosen in
    // the window against the slot of the record. They part for the goods return (option 5, slot 7)
    // and for both kinds of invoice (option 8, slot 6).
    const struct {
        const char* nome;
        Passo prima;        // the earlier stages of the chain
        Passo stadio;       // the stage cancelled
        qint16 indice;      // its option in the cancellation window
        int tipo;
        bool eliminato;     // no stage left: the record goes
        QStringList ignorati;  // article fields a reversal leaves as the stage set them
    } casi[] = {
        {"offerta", {}, [](Annullamento& t, const QString& n) { t.emetti(1, n); }, 1, 1, true, {}},
        {"conferma da offerta", {},
         [](Annullamento& t, const QString& n) {
             t.emetti(2, n);
             // The confirmation is issued directly and then given an offer number and date in slot
             // 1, so its record has an earlier stage to fall back on. Cancelling must then blank
             // slot 2 and keep the record, where a bare confirmation would be deleted.
             auto [k, d] = documento(t.archivi(), 2, numerocinque(n.toInt()));
             d.numero[1] = "00077";
             d.data[1] = "20030301";
             t.scrivi("xx", k, d);
         },
         2, 2, false, {}},
        {"bolla da conferma", [](Annullamento& t, const QString& n) { t.emetti(2, n); },
         [](Annullamento& t, const QString& n) { t.segui(2, n, 4, n); }, 4, 4, false, {"ultimadatavendita"}},
        {"bolla reso", {}, [](Annullamento& t, const QString& n) { t.emetti(5, n, "Fornitore Uno"); }, 5, 7, true, {}},
        {"fattura accompagnatoria", {}, [](Annullamento& t, const QString& n) { t.emetti(9, n); }, 8, 6, true,
         {"ultimadatavendita"}},
        {"fattura accompagnatoria da conferma", [](Annullamento& t, const QString& n) { t.emetti(2, n); },
         [](Annullamento& t, const QString& n) { t.segui(2, n, 6, n); }, 8, 6, false, {"ultimadatavendita"}},
        {"fattura differita", [](Annullamento& t, const QString& n) { t.emetti(4, n); },
         [](Annullamento& t, const QString& n) { t.segui(5, n, 5, n); }, 8, 6, false, {}},
        {"nota credito", {}, [](Annullamento& t, const QString& n) { t.emetti(10, n); }, 9, 9, true, {}},
        {"ordine fornitore", {}, [](Annullamento& t, const QString& n) { t.emetti(11, n, "Fornitore Uno"); }, 10, 10,
         true, {}},
        {"bolla carico da ordine", [](Annullamento& t, const QString& n) { t.emetti(11, n, "Fornitore Uno"); },
         [](Annullamento& t, const QString& n) { t.segui(6, n, 7, n); }, 11, 11, false,
         {"ultimadataacquisto", "ultimoprezzoacquisto"}},
        {"bolla carico senza ordine", {}, [](Annullamento& t, const QString& n) { t.emetti(12, n, "Fornitore Uno"); },
         11, 11, true, {"ultimadataacquisto", "ultimoprezzoacquisto"}},
        // The sales value is checked below, to the last rounding of the
        // net values added and taken back.
        {"corrispettivo", {}, [](Annullamento& t, const QString& n) { t.ricevuta(n); }, 12, 12, true,
         {"ultimadatavendita", "valorescarico"}},
    };
    int n = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Every case works under its own number, because the cases share the archives and those
        // with an earlier stage leave their record behind. The third case, for instance, leaves
        // confirmation 3, which the lookup of "00004" in the next one cannot hit.
        const QString numero = QString::number(++n);
        if (c.prima) c.prima(*this, numero);
        const Archivi prima = archivi();
        c.stadio(*this, numero);
        const Archivi dopo = archivi();
        // HasFailure also counts the failed EXPECTs of earlier cases, so the first case that goes
        // wrong ends the whole loop here instead of running the next ones on altered archives.
        ASSERT_FALSE(HasFailure());
        // An offer and a deferred invoice touch no article.
        if (c.tipo != 1 && QString(c.nome) != "fattura differita") {
            // Shows that the stage really moved the articles; without this, the comparison after
            // the cancellation would also pass for a stage that posted nothing.
            EXPECT_FALSE(differenze(prima.ma, dopo.ma).isEmpty());
        }
        const auto [chiave, emesso] = documento(dopo, c.tipo, numerocinque(n));
        ASSERT_FALSE(chiave.isEmpty());

        // No message is scripted: a regular cancellation has to finish with neither a warning nor
        // a beep.
        RisponditoreScriptato r;
        EXPECT_EQ(annulladocumento(c.indice, n), EsitoAnnullamento::annullato);
        r.verifica();
        EXPECT_EQ(r.beeps, 0);
        const Archivi fine = archivi();
        // Only the fields named by the case are left out. A last sale date, for example, is
        // overwritten by the stage, and the reversal does not bring the earlier one back.
        EXPECT_EQ(differenze(prima.ma, fine.ma, c.ignorati), QStringList());
        EXPECT_EQ(differenze(prima.mm, fine.mm), QStringList());
        EXPECT_EQ(differenze(prima.iv, fine.iv), QStringList());
        EXPECT_EQ(differenze(prima.sd, fine.sd), QStringList());
        if (c.eliminato) {
            EXPECT_EQ(fine.xx.count(chiave), 0u);
        } else {
            ASSERT_EQ(fine.xx.count(chiave), 1u);
            // The expected record starts from the issued one, not from the one before the stage:
            // the cancellation clears number and date of its own slot, and whatever else the stage
            // wrote stays. For slot 6 the accompanying invoice flag goes back to 0 as well.
            recdocumento atteso = emesso;
            atteso.numero[size_t(c.tipo)].clear();
            atteso.data[size_t(c.tipo)].clear();
            atteso.fatturaaccomp = c.tipo == 6 ? 0 : atteso.fatturaaccomp;
            EXPECT_EQ(campidiversi(atteso, fine.xx.at(chiave)), QStringList());
        }
        if (c.tipo == 12) {
            // The receipt: 1 and 2 pieces off the unloads, and the sales
            // value back to what it was, with none of the VAT left in it.
            EXPECT_EQ(fine.ma.at("A1").scarico, prima.ma.at("A1").scarico);
            // Adding and then subtracting the same amount in floating point may not give back the
            // exact starting value, hence the tolerance here, while the quantity above is compared
            // exactly.
            for (const char* codice : {"A1", "B2"}) {
                EXPECT_NEAR(fine.ma.at(codice).valorescarico, prima.ma.at(codice).valorescarico, 1e-9) << codice;
            }
        }
    }
}

// The two quantities move availability in different ways: 2 pieces of A1 confirmed bring it from
// 10 to 8, and 3 of B2 are put on order. Both documents are number 1, so the option alone tells
// the cancellation which one is meant.
TEST_F(Annullamento, ConfermaRidaImpegnatoEOrdineOrdinato) {
    emetti(2, "1");
    EXPECT_EQ(articolo("A1").impegnato, 2);
    EXPECT_EQ(articolo("A1").disponibilita, 8);
    emetti(11, "1", "Fornitore Uno");
    EXPECT_EQ(articolo("B2").ordinato, 3);
    RisponditoreScriptato r;
    EXPECT_EQ(annulladocumento(2, 1), EsitoAnnullamento::annullato);
    EXPECT_EQ(annulladocumento(10, 1), EsitoAnnullamento::annullato);
    EXPECT_EQ(articolo("A1").impegnato, 0);
    EXPECT_EQ(articolo("A1").disponibilita, 10);
    EXPECT_EQ(articolo("B2").ordinato, 0);
    EXPECT_EQ(articolo("B2").disponibilita, 10);
    EXPECT_TRUE(tutti<recdocumento>("xx").empty());
}

TEST_F(Annullamento, MovimentoMancanteUnAvvisoNotaCreditoMuta) {
    emetti(4, "1");
    emetti(10, "2");
    const Archivi prima = archivi();
    const auto [kb, bolla] = documento(prima, 4, "00001");
    const auto [kn, nota] = documento(prima, 9, "00002");
    // One movement is removed from each document behind the program's back. The delivery note must
    // report it once and the credit note must stay silent, yet both cancellations go through to
    // the end.
    ASSERT_TRUE(cancella("mm", bolla.idmovimento[1]));
    ASSERT_TRUE(cancella("mm", nota.idmovimento[3]));
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Errore", movimentomancante);
    EXPECT_EQ(annulladocumento(4, 1), EsitoAnnullamento::annullato);
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(annulladocumento(9, 2), EsitoAnnullamento::annullato);
    r.verifica();
    // The beep count runs on across both cancellations, so a value still at 1 means the credit
    // note added none.
    EXPECT_EQ(r.beeps, 1);
    EXPECT_TRUE(tutti<recmovimento>("mm").empty());
    // A1 keeps the unload of its missing movement; B2's is taken back.
    EXPECT_EQ(articolo("A1").scarico, 2);
    EXPECT_EQ(articolo("A1").esistenza, 8);
    EXPECT_EQ(articolo("B2").scarico, 0);
    EXPECT_TRUE(tutti<recdocumento>("xx").empty());
}

TEST_F(Annullamento, CatenaProseguitaRifiutataNienteCambia) {
    // Builds three chains: offer, delivery note and deferred invoice under 1; supplier order and
    // loading note under 2; confirmation and accompanying invoice under 3. Each pair tried below
    // names a stage that already has a later one.
    emetti(1, "1");
    segui(1, "1", 4, "1");
    segui(5, "1", 5, "1");
    emetti(11, "2", "Fornitore Uno");
    segui(6, "2", 7, "2");
    emetti(2, "3");
    segui(2, "3", 6, "3");
    const Archivi prima = archivi();
    RisponditoreScriptato r;
    for (const auto& [indice, numero] : {std::pair{1, 1}, {4, 1}, {10, 2}, {2, 3}}) {
        EXPECT_EQ(annulladocumento(qint16(indice), numero), EsitoAnnullamento::rifiutato) << indice;
    }
    // Number 9 was not issued, and that is reported as missing, an outcome distinct from the
    // refusal of a stage that has been carried on.
    EXPECT_EQ(annulladocumento(4, 9), EsitoAnnullamento::mancante);
    const Archivi fine = archivi();
    EXPECT_EQ(differenze(prima.xx, fine.xx), QStringList());
    EXPECT_EQ(differenze(prima.ma, fine.ma), QStringList());
    EXPECT_EQ(differenze(prima.mm, fine.mm), QStringList());
    // The invoice first, then its delivery note.
    EXPECT_EQ(annulladocumento(8, 1), EsitoAnnullamento::annullato);
    EXPECT_EQ(annulladocumento(4, 1), EsitoAnnullamento::annullato);
    EXPECT_EQ(annulladocumento(1, 1), EsitoAnnullamento::annullato);
}

TEST_F(Annullamento, ScadenzeSoloQuelleDellaFatturaAnnullata) {
    emetti(9, "5");
    emetti(10, "7");
    auto proprie = tutti<recscadenzacliente>("sd");
    // Must stop the test when it fails, since the first element is indexed right after. The two
    // deadlines come from the invoice.
    ASSERT_EQ(proprie.size(), 2u);
    // One of the invoice's own deadlines paid.
    proprie[0].record.datapagamento = "20030420";
    scrivi("sd", proprie[0].chiave, proprie[0].record);
    const struct {
        const char* nome;
        const char* numero;
        const char* data;
        const char* intestatario;
        bool resta;
    } casi[] = {
        {"stesso numero, altro cliente", "00005", "20030315", "00002", true},
        {"stesso numero, anno prima, non pagata", "00005", "20021120", "00001", true},
        {"numero della nota, vecchia fattura", "00007", "20021001", "00001", true},
        {"altra fattura del cliente", "00006", "20030315", "00001", true},
    };
    // Keys run from 901 to 904, apart from those of the invoice's own deadlines. The counter is
    // set back to 900 before the check so that the same keys are rebuilt in the same order.
    int k = 900;
    for (const auto& c : casi) {
        recscadenzacliente s;
        s.numerofattura = c.numero;
        s.datafattura = c.data;
        s.intestatario = c.intestatario;
        s.importo = 10;
        s.datascadenza = "20030430";
        s.tipo = "rd";
        scrivi("sd", chiaveotto(++k), s);
    }
    RisponditoreScriptato r;
    EXPECT_EQ(annulladocumento(8, 5), EsitoAnnullamento::annullato);
    EXPECT_EQ(annulladocumento(9, 7), EsitoAnnullamento::annullato);
    const auto fine = tutti<recscadenzacliente>("sd");
    std::map<QString, recscadenzacliente> rimaste;
    for (const auto& l : fine) rimaste[l.chiave] = l.record;
    for (const auto& p : proprie) EXPECT_EQ(rimaste.count(p.chiave), 0u) << p.chiave.toStdString();
    k = 900;
    for (const auto& c : casi) EXPECT_EQ(rimaste.count(chiaveotto(++k)), c.resta ? 1u : 0u) << c.nome;
    EXPECT_EQ(fine.size(), 4u);
    EXPECT_TRUE(tutti<recivavendite>("iv").empty());
}

TEST_F(Annullamento, ArticoloScomparsoSegnalatoLaRigaNonScriveArticoli) {
    emetti(4, "1");
    ASSERT_TRUE(cancella("ma", "A1"));
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapporto(1, "lettura dati", "magazzino", 1478));
    EXPECT_EQ(annulladocumento(4, 1), EsitoAnnullamento::annullato);
    r.verifica();
    const auto ma = tutti<recarticolo>("ma");
    // Two articles, not three: the reversal must not write A1 back as a new record. Its movement
    // is deleted all the same, as the empty "mm" below shows.
    ASSERT_EQ(ma.size(), 2u);
    EXPECT_EQ(ma[0].chiave, "B2");
    EXPECT_EQ(ma[0].record.scarico, 0);
    EXPECT_TRUE(tutti<recmovimento>("mm").empty());
    EXPECT_TRUE(tutti<recdocumento>("xx").empty());
}

TEST_F(Annullamento, UnaScritturaFallitaLasciaTuttoComePrima) {
    // An accompanying invoice is used because its cancellation touches all five archives compared
    // below, so a fault in one can be checked against changes already made in the others.
    emetti(9, "1");
    const Archivi prima = archivi();
    ASSERT_EQ(prima.sd.size(), 2u);
    ASSERT_EQ(prima.iv.size(), 1u);
    const struct {
        const char* archivio;
        VmxChiamata chiamata;
        int ennesima;
        const char* operazione;
        const char* nome;
        int posizione;
    } casi[] = {
        {"ma", VmxChiamata::put, 2, "registrazione dati", "magazzino", 1479},
        {"sd", VmxChiamata::del, 2, "cancellazione dati", "scad. clienti rd", 601},
        {"mm", VmxChiamata::del, 1, "cancellazione dati", "movim. magazzino", 601},
        {"xx", VmxChiamata::del, 1, "cancellazione dati", "documenti", 1476},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.archivio);
        // Makes the chosen call on this archive fail with code 13, the same code the report
        // expected below has to carry.
        VmxArmaGuasto(nomearchivio(c.archivio), c.chiamata, c.ennesima, 13);
        RisponditoreScriptato r;
        r.atteso(ui::critico, "Errore", "ERRORE DOS");
        r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                 rapporto(13, c.operazione, c.nome, c.posizione));
        EXPECT_EQ(annulladocumento(8, 1), EsitoAnnullamento::fallito);
        r.verifica();
        // Disarmed before the snapshot is read and before the next case, so that no leftover fault
        // can disturb either.
        VmxDisarmaGuasti();
        const Archivi dopo = archivi();
        EXPECT_EQ(differenze(prima.xx, dopo.xx), QStringList());
        EXPECT_EQ(differenze(prima.ma, dopo.ma), QStringList());
        EXPECT_EQ(differenze(prima.mm, dopo.mm), QStringList());
        EXPECT_EQ(differenze(prima.iv, dopo.iv), QStringList());
        EXPECT_EQ(differenze(prima.sd, dopo.sd), QStringList());
    }
    RisponditoreScriptato r;
    // After four failed attempts the same invoice can still be cancelled, which shows that none of
    // them left a lock or a half-done state in the way.
    EXPECT_EQ(annulladocumento(8, 1), EsitoAnnullamento::annullato);
    EXPECT_TRUE(tutti<recscadenzacliente>("sd").empty());
}

TEST_F(Annullamento, ArticoloBloccatoAltroveNienteCambia) {
    emetti(4, "1");
    const Archivi prima = archivi();
    attesablocco = 30;
    qint32 h = 0;
    // This second handle plays the part of another user holding B2. A1 can still be locked, so the
    // cancellation fails when it already holds some of its locks.
    ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxLock(h, "B2"), 0);
    // The report comes once the locks taken before it ("xx", "A1") are gone.
    struct Risponditore : RisponditoreScriptato {
        ui::Risposta messaggio(const ui::Messaggio& m) override {
            // The locks are probed at the moment the message is raised, before the scripted
            // answer. Checking after the call returns would not tell whether they were held while
            // the user was reading the message.
            liberi = xxlibero() && libero("ma", "A1");
            return RisponditoreScriptato::messaggio(m);
        }
        // Starts false so that the check below also fails if no message comes at all.
        bool liberi = false;
    } r;
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapportoattesa(3, "lettura dati", "magazzino"));
    EXPECT_EQ(annulladocumento(4, 1), EsitoAnnullamento::fallito);
    r.verifica();
    EXPECT_TRUE(r.liberi);
    // Closing the handle gives up the lock on B2, which lets the final cancellation succeed.
    VmxClose(h);
    const Archivi dopo = archivi();
    EXPECT_EQ(differenze(prima.xx, dopo.xx), QStringList());
    EXPECT_EQ(differenze(prima.ma, dopo.ma), QStringList());
    EXPECT_EQ(differenze(prima.mm, dopo.mm), QStringList());
    EXPECT_EQ(annulladocumento(4, 1), EsitoAnnullamento::annullato);
}
