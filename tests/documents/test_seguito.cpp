// The next stage of a chain: the look-up of the previous document, the
// checks, and the posting through the shared transaction.
#include <gtest/gtest.h>

#include "documents/documentiprova.h"
#include "documents/nonammessiprova.h"
#include "documents/seguito.h"
#include "support/comuni.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"

namespace {

// The same refusal text serves a previous document that cannot be found and a chain that has
// already moved past the stage asked for.
const QString nonemettibile = "Non è possibile emettere il documento selezionato";

// Fixture for posting a later stage onto an existing chain. A chain is one "xx" record: each stage
// fills its own slot of numero and data, so issuing a delivery note or an invoice rewrites that
// record and adds no other. Three numberings meet in these tests and must not be mixed: the option
// of the issue window, the kinds in Seguito, and the slots of the record. A supplier order is
// option 11, previous kind 6 and slot 10.
class Seguiti : public DocumentiProva {
protected:
    // A previous document registered through the issue window's posting:
    // option `opzione`, number `numero`, lines A1 (3 x 10) and B2 (quantity
    // 0) with a text line between, one VAT slot.
    recdocumento precedente(qint16 opzione, const QString& numero, const QString& parte) {
        RisponditoreScriptato r;
        Emissione e = emissione(opzione, numero, parte);
        riga(e, 1, "A1", 3, 10);
        e.editor.righe[2].codice = "*";
        e.editor.righe[2].descrizione = "Nota";
        riga(e, 3, "B2", 0, 0);
        slot(e, 1, 30, 6);
        e.editor.totalemerce = 30;
        e.editor.totalefattura = 36;
        EXPECT_EQ(registradocumento(e, maichiesto()).esito, EsitoRegistrazione::registrato);
        // The new document is taken as the last one listed, so call this before writing other
        // records with higher keys. ControlliInOrdineConTesto adds its 00000030 afterwards for
        // that reason.
        return tutti<recdocumento>("xx").back().record;
    }

    // Builds a request that passes the checks as it stands, so a test changes just the field it is
    // about. Here prec 1 is the offer, 2 the confirmation, 5 the delivery note and 6 the supplier
    // order; emissione 4 is the delivery note, 5 the deferred invoice, 6 the accompanying invoice
    // and 7 the goods-in note.
    static Seguito seguito(qint16 prec, const QString& numeroprec, qint16 emissione, const QString& numero) {
        Seguito s;
        s.precedente = prec;
        s.numeroprecedente = numeroprec;
        s.emissione = emissione;
        s.numero = numero;
        s.data = "20/03/2003";
        // tiposeguito is tested before it is dereferenced, so a kind without an entry leaves the
        // shipping frame off instead of reading through a null pointer.
        s.spedizioneattiva = tiposeguito(emissione) && tiposeguito(emissione)->spedizione;
        return s;
    }

    // A missing id marks the test as failed but does not stop it: the caller gets a default
    // record, and its own comparisons then fail too.
    recdocumento documento(const QString& id) {
        for (const auto& l : tutti<recdocumento>("xx"))
            if (l.chiave == id) return l.record;
        ADD_FAILURE() << id.toStdString();
        return {};
    }
};

// Follows one chain through three stages, confirmation, delivery note and deferred invoice, and
// checks after each posting both what changed and what had to stay.
TEST_F(Seguiti, ConfermaBollaPoiFatturaDifferita) {
    const recdocumento conferma = precedente(2, "3", "Rossi Mario");
    // The confirmation commits the 3 pieces of A1 without moving stock; the delivery note has to
    // release them again.
    EXPECT_EQ(articolo("A1").impegnato, 3);
    // One below the number about to be issued, so that 12 raises the counter and the later check
    // on "bv" means something.
    scriviprogressivo("bv", 11);

    RisponditoreScriptato r;
    Seguito s = seguito(2, "3", 4, "12");
    // Values as typed in the window: the weight has a decimal comma and the date is day first. The
    // record must hold 5.5 and 20030321.
    s.spedizione = {2, 2, "Trasporti Srl", "Via Po 1", "Scatole", "2", "5,5", "6", "Vendita", "21/03/2003", "09.30"};
    s.riganote = "Fragile";
    EXPECT_TRUE(controllaseguito(s).superato);
    // Counted around the posting so that the document, movements, article and counters are shown
    // to go through a single commit.
    const auto commit = VmxCommitCount();
    const Registrazione bolla = registraseguito(s, maichiesto());
    ASSERT_EQ(bolla.esito, EsitoRegistrazione::registrato);
    EXPECT_EQ(VmxCommitCount(), commit + 1);
    EXPECT_EQ(bolla.iddocumento, "00000001");
    EXPECT_EQ(iddocumento, "00000001");

    // The expected record starts as a copy of the confirmation, so the comparison also proves that
    // every field not set below came through the posting unchanged.
    recdocumento atteso = conferma;
    atteso.numero[4] = "00012";
    atteso.data[4] = "20030320";
    atteso.idmovimento[1] = "00000001";
    atteso.idmovimento[3] = "00000002";
    atteso.porto = 2;
    atteso.amezzo = 2;
    atteso.vettorenome = "Trasporti Srl";
    atteso.vettorevia = "Via Po 1";
    atteso.aspetto = "Scatole";
    atteso.colli = 2;
    atteso.pesonetto = 5.5;
    atteso.pesolordo = 6;
    atteso.causale = "Vendita";
    atteso.datatrasporto = "20030321";
    atteso.oratrasporto = "09.30";
    atteso.riganote = "Fragile";
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 1u);
    // Comparing with an empty list, instead of asking for equality, makes a failure print which
    // fields differ.
    EXPECT_EQ(campidiversi(xx[0].record, atteso), QStringList());

    const auto mm = tutti<recmovimento>("mm");
    ASSERT_EQ(mm.size(), 2u);
    recmovimento m;
    m.tipomovimento = "sc";
    m.datamovimento = "20030320";
    m.numerodocumento = "12";
    m.codicearticolo = "A1";
    m.quantita = 3;
    // 3 pieces at 10, the amount of the line.
    m.valore = 30;
    m.intestatario = "00001";
    m.provincia = "MI";
    m.categoria = "KA";
    EXPECT_EQ(mm[0].chiave, "00000001");
    EXPECT_EQ(campidiversi(mm[0].record, m), QStringList());
    // A line of quantity 0 still moves, by 0.
    EXPECT_EQ(mm[1].record.codicearticolo, "B2");
    EXPECT_EQ(mm[1].record.quantita, 0);
    const recarticolo a = articolo("A1");
    EXPECT_EQ(a.scarico, 3);
    EXPECT_EQ(a.valorescarico, 30);
    // Availability is stock less what is committed. The 3 pieces leave the stock, which ends at 7,
    // and their commitment drops to 0, so availability is 7 - 0 = 7. Had the commitment been kept,
    // the same goods would be deducted twice and it would read 4.
    EXPECT_EQ(a.impegnato, 0);
    EXPECT_EQ(a.esistenza, 7);
    EXPECT_EQ(a.disponibilita, 7);
    EXPECT_EQ(a.ultimadatavendita, "20030320");
    EXPECT_EQ(progressivo("bv"), 12);
    EXPECT_EQ(progressivo("mm"), 2);
    EXPECT_EQ(progressivo("xx"), 1);
    EXPECT_TRUE(xxlibero());

    // The deferred invoice of that delivery note: no movement, the rows,
    // the deadlines, the note's movements kept.
    const recarticolo primadifattura = articolo("A1");
    // The previous document is now the delivery note, kind 5 and number 12, held in slot 4 of the
    // same record. The deferred invoice goes into slot 6.
    Seguito f = seguito(5, "12", 5, "7");
    // A carrier is filled in although this kind has no shipping frame: the posting must ignore
    // "Altro" and store an empty name.
    f.spedizione = {0, 0, "Altro", "", "", "0", "0", "0", "", "", ""};
    EXPECT_TRUE(controllaseguito(f).superato);
    const Registrazione fattura = registraseguito(f, maichiesto());
    ASSERT_EQ(fattura.esito, EsitoRegistrazione::registrato);
    EXPECT_EQ(fattura.numreg, "00000001");
    EXPECT_EQ(tutti<recmovimento>("mm").size(), 2u);
    // The goods left with the delivery note, so the invoice must not touch the article; a second
    // unload would count the 3 pieces twice.
    EXPECT_TRUE(campidiversi(articolo("A1"), primadifattura).isEmpty());
    const recdocumento d = documento("00000001");
    EXPECT_EQ(d.numero[2], "00003");
    EXPECT_EQ(d.numero[4], "00012");
    EXPECT_EQ(d.numero[6], "00007");
    EXPECT_EQ(d.data[6], "20030320");
    EXPECT_EQ(d.numreg, "00000001");
    // Both invoice kinds use slot 6, and this flag tells them apart: 0 for the deferred one, 1 for
    // the accompanying one.
    EXPECT_EQ(d.fatturaaccomp, 0);
    EXPECT_EQ(d.idmovimento[1], "00000001");
    EXPECT_EQ(d.idmovimento[3], "00000002");
    EXPECT_EQ(d.amezzo, 2);  // nothing selected: the record keeps its own
    EXPECT_EQ(d.vettorenome, "");
    const auto iv = tutti<recivavendite>("iv");
    ASSERT_EQ(iv.size(), 1u);
    // The key is padded on the left with a space, which is part of it.
    EXPECT_EQ(iv[0].chiave, " 2");
    EXPECT_EQ(iv[0].record.numreg, "00000001");
    EXPECT_EQ(iv[0].record.numerodocumento, "00007");
    EXPECT_EQ(iv[0].record.imponibile, 30);
    EXPECT_EQ(iv[0].record.imposta, 6);
    EXPECT_EQ(iv[0].record.intestatario, "00001");
    const auto sd = tutti<recscadenzacliente>("sd");
    ASSERT_EQ(sd.size(), 2u);
    // Two deadlines share the invoice total, 30 of goods plus 6 of VAT. The sum is checked, not
    // the single parts, because the parts must add up to 36 however they are split.
    EXPECT_EQ(sd[0].record.importo + sd[1].record.importo, 36);
    EXPECT_EQ(sd[0].record.numerofattura, "00007");
    // Each carries the mark of the invoice's registration.
    EXPECT_EQ(sd[0].record.riservato9, "200300000001");
    // The mark is the year of the document, 2003, followed by the registration number 00000001.
    EXPECT_EQ(sd[1].record.riservato9, "200300000001");
    // Each series has its own counter: the invoice sets "fv1" to 7 and leaves the delivery notes
    // at 12.
    EXPECT_EQ(progressivo("fv1"), 7);
    EXPECT_EQ(progressivo("bv"), 12);

    // The print values: the frame disabled empties all eleven.
    spedcausale = "vecchio";
    // spedcausale outlives the call, so it is given an old value first; finding it empty
    // afterwards shows that it was cleared and not merely never set.
    valorispedizione(f.spedizione, f.spedizioneattiva);
    EXPECT_EQ(spedcausale, "");
}

TEST_F(Seguiti, ValoriNonAmmessiRifiutatiSenzaScrivereNulla) {
    precedente(2, "3", "Rossi Mario");
    // The callback goes straight to registraseguito without controllaseguito, so the posting must
    // refuse each value by itself and not count on the window having checked it. It returns true
    // when the value was refused.
    ognunorifiutato(*this, [&](const NonAmmesso& c) {
        Seguito s = seguito(2, "3", 4, "12");
        applica(c, s);
        return registraseguito(s, maichiesto()).esito == EsitoRegistrazione::fallito;
    });
}

// The supplier side of the chain: the order raises ordinato, and the goods-in note turns it into a
// load. Stock goes from 10 to 13 and, with nothing on order or committed any more, availability is
// 13 as well.
TEST_F(Seguiti, OrdineFornitoreBollaCarico) {
    precedente(11, "4", "Fornitore Uno");
    EXPECT_EQ(articolo("A1").ordinato, 3);
    // Higher than the 8 issued below, to show that a number under the counter does not pull it
    // back.
    scriviprogressivo("bc", 20);
    RisponditoreScriptato r;
    Seguito s = seguito(6, "4", 7, "8");
    const Registrazione esito = registraseguito(s, maichiesto());
    ASSERT_EQ(esito.esito, EsitoRegistrazione::registrato);
    const recarticolo a = articolo("A1");
    EXPECT_EQ(a.carico, 3);
    EXPECT_EQ(a.valorecarico, 30);
    EXPECT_EQ(a.ultimoprezzoacquisto, 10);
    EXPECT_EQ(a.ultimadataacquisto, "20030320");
    EXPECT_EQ(a.ordinato, 0);
    EXPECT_EQ(a.esistenza, 13);
    EXPECT_EQ(a.disponibilita, 13);
    // Quantity 0: no last price.
    EXPECT_EQ(articolo("B2").ultimoprezzoacquisto, 0);
    const auto mm = tutti<recmovimento>("mm");
    ASSERT_EQ(mm.size(), 2u);
    EXPECT_EQ(mm[0].record.tipomovimento, "ca");
    EXPECT_EQ(mm[0].record.intestatario, "00003");
    EXPECT_EQ(mm[0].record.provincia, "RM");
    const recdocumento d = tutti<recdocumento>("xx")[0].record;
    // Supplier stages have slots of their own: the order in 10, the goods-in note in 11.
    EXPECT_EQ(d.numero[10], "00004");
    EXPECT_EQ(d.numero[11], "00008");
    EXPECT_EQ(d.data[11], "20030320");
    EXPECT_EQ(d.idmovimento[1], "00000001");
    // Lower than the counter: the counter stays.
    EXPECT_EQ(progressivo("bc"), 20);
}

// An offer commits nothing, so an invoice issued from it has nothing to release. The 2 pieces
// committed here belong to other documents and must survive.
TEST_F(Seguiti, OffertaFatturaAccompagnatoriaNonRilasciaImpegnato) {
    recarticolo a = articolo("A1");
    a.impegnato = 2;
    a.disponibilita = 8;
    scrivi("ma", "A1", a);
    precedente(1, "5", "Rossi Mario");
    RisponditoreScriptato r;
    Seguito s = seguito(1, "5", 6, "9");
    const Registrazione esito = registraseguito(s, maichiesto());
    ASSERT_EQ(esito.esito, EsitoRegistrazione::registrato);
    a = articolo("A1");
    EXPECT_EQ(a.impegnato, 2);
    EXPECT_EQ(a.scarico, 3);
    // Stock falls from 10 to 7 while 2 stay committed, so 7 - 2 = 5. Releasing the commitment by
    // mistake would give 7.
    EXPECT_EQ(a.disponibilita, 5);
    const recdocumento d = tutti<recdocumento>("xx")[0].record;
    EXPECT_EQ(d.numero[1], "00005");
    EXPECT_EQ(d.numero[6], "00009");
    EXPECT_EQ(d.fatturaaccomp, 1);
    EXPECT_EQ(d.numreg, "00000001");
    // Unlike the deferred invoice, the accompanying one moves the goods itself, so the same
    // posting produces the movement, the VAT row and the deadlines.
    EXPECT_EQ(d.idmovimento[1], "00000001");
    EXPECT_EQ(d.causale, "");
    EXPECT_EQ(tutti<recivavendite>("iv").size(), 1u);
    EXPECT_EQ(tutti<recscadenzacliente>("sd").size(), 2u);
    EXPECT_EQ(tutti<recmovimento>("mm")[0].record.tipomovimento, "sc");
    EXPECT_EQ(progressivo("fv1"), 9);
}

TEST_F(Seguiti, RicercaDelPrecedente) {
    RisponditoreScriptato r;
    struct Caso {
        const char* nome;
        int tipo;                   // kind of the record's first stage
        std::vector<int> seguenti;  // later stages the record holds
        int cercato;                // kind looked up
        QString intestatario;
        EsitoPrecedente esito;
    };
    // A look-up fails as successivo when a later slot is filled; an earlier one does no harm,
    // which is why a confirmation that came from an offer is still found. With no number in the
    // slot looked up the answer is mancante, and with no account for the holder it is senzaconto.
    const std::vector<Caso> casi = {
        {"offerta libera", 1, {}, 1, "00001", EsitoPrecedente::trovato},
        {"offerta confermata", 1, {2}, 1, "00001", EsitoPrecedente::successivo},
        {"offerta consegnata", 1, {4}, 1, "00001", EsitoPrecedente::successivo},
        {"offerta fatturata", 1, {6}, 1, "00001", EsitoPrecedente::successivo},
        {"conferma con offerta", 1, {2}, 2, "00001", EsitoPrecedente::trovato},
        {"conferma consegnata", 2, {4}, 2, "00001", EsitoPrecedente::successivo},
        {"conferma fatturata", 2, {6}, 2, "00001", EsitoPrecedente::successivo},
        {"bolla", 4, {}, 4, "00001", EsitoPrecedente::trovato},
        {"bolla fatturata", 4, {6}, 4, "00001", EsitoPrecedente::successivo},
        {"ordine", 10, {}, 10, "00003", EsitoPrecedente::trovato},
        {"ordine caricato", 10, {11}, 10, "00003", EsitoPrecedente::successivo},
        {"bolla cercata come conferma", 4, {}, 2, "00001", EsitoPrecedente::mancante},
        {"cliente tolto", 2, {}, 2, "00077", EsitoPrecedente::senzaconto},
    };
    for (const Caso& c : casi) {
        // The archive is deleted and created again with its catalogue settings, so each case sees
        // one record and none left over from the case before.
        VmxKill(nomearchivio("xx"));
        const VoceCatalogo& v = *vocecatalogo("xx");
        ASSERT_EQ(VmxCreate(nomearchivio("xx"), v.lunghezzachiave, v.opzioni, 0, 0, v.specifica), 0);
        recdocumento d;
        d.numero[size_t(c.tipo)] = "00012";
        d.data[size_t(c.tipo)] = "20030301";
        for (int k : c.seguenti) d.numero[size_t(k)] = "00012";
        d.intestatario = c.intestatario;
        scrivi("xx", "00000040", d);
        // The number is passed as an integer and must match the zero-padded "00012" of the record.
        const Precedente p = cercaprecedente(qint16(c.cercato), 12);
        EXPECT_EQ(p.esito, c.esito) << c.nome;
        // The id is filled in for refused documents too, both when a later stage exists and when
        // the account is gone.
        if (c.esito != EsitoPrecedente::mancante) {
            EXPECT_EQ(p.id, "00000040") << c.nome;
        }
        if (c.esito == EsitoPrecedente::trovato && c.cercato == 1) {
            EXPECT_EQ(p.data, "01/03/2003") << c.nome;
        }
    }
    // Goes on from the last case of the loop, which left a confirmation held by 00077 in "xx".
    // Adding that account turns the outcome from senzaconto to trovato, so that case has to stay
    // last.
    recconto lungo;
    lungo.descrizione = "Ragione sociale molto lunga Srl";
    lungo.tipo = "c";
    scrivi("pc", "00077", lungo);
    const Precedente p = cercaprecedente(2, 12);
    EXPECT_EQ(p.esito, EsitoPrecedente::trovato);
    // The name is cut to 23 characters.
    EXPECT_EQ(p.nome, "Ragione sociale molto l");
    EXPECT_EQ(p.data, "01/03/2003");
    EXPECT_EQ(cercaprecedente(2, 13).esito, EsitoPrecedente::mancante);
    // Number 0 gives the same answer as a number that no document has.
    EXPECT_EQ(cercaprecedente(2, 0).esito, EsitoPrecedente::mancante);
}

// Each case spoils one thing in a request that is otherwise valid, so the message and the field
// that come back belong to that one check.
TEST_F(Seguiti, ControlliInOrdineConTesto) {
    precedente(2, "3", "Rossi Mario");
    recdocumento vuoto;
    vuoto.numero[4] = "00009";
    vuoto.intestatario = "00001";
    scrivi("xx", "00000030", vuoto);  // a delivery note of total 0
    struct Caso {
        const char* nome;
        std::function<void(Seguito&)> cambia;
        QString messaggio;
        CampoEmissione campo;
    };
    // An over-long number comes back with its field and no text. 100000 is the first value over
    // the five digits of the record, and 32768 the first over a signed 16-bit quantity for the
    // packages.
    const std::vector<Caso> casi = {
        {"numero oltre 99999", [](Seguito& s) { s.numero = "100000"; }, "", CampoEmissione::numero},
        {"nessun documento", [](Seguito& s) { s.emissione = 0; }, "Non è stato scelto il documento",
         CampoEmissione::nessuno},
        {"documento non offerto", [](Seguito& s) { s.emissione = 7; }, "Non è stato scelto il documento",
         CampoEmissione::nessuno},
        {"numero vuoto", [](Seguito& s) { s.numero = ""; }, "Non è stato inserito il numero del documento",
         CampoEmissione::nessuno},
        {"precedente 0", [](Seguito& s) { s.numeroprecedente = "0"; },
         "Non è stato inserito il numero del documento", CampoEmissione::nessuno},
        {"colli oltre 32767", [](Seguito& s) { s.spedizione.colli = "32768"; }, "Il numero inserito non è valido",
         CampoEmissione::colli},
        {"precedente tolto", [](Seguito& s) { s.numeroprecedente = "4"; }, nonemettibile, CampoEmissione::nessuno},
        {"fattura di totale zero",
         [](Seguito& s) {
             // The zero-total rule needs an invoice to be reached, so this case changes the whole
             // chain: delivery note 9, written above without a total, followed by a deferred
             // invoice.
             s.precedente = 5;
             s.numeroprecedente = "9";
             s.emissione = 5;
         },
         "Il documento precedente ha per importo totale zero", CampoEmissione::nessuno},
    };
    for (const Caso& c : casi) {
        RisponditoreScriptato r;
        Seguito s = seguito(2, "3", 4, "12");
        c.cambia(s);
        const EsitoControllo esito = controllaseguito(s);
        EXPECT_FALSE(esito.superato) << c.nome;
        EXPECT_EQ(esito.messaggio, c.messaggio) << c.nome;
        EXPECT_EQ(esito.campo, c.campo) << c.nome;
    }
    {
        RisponditoreScriptato r;
        // A wrong date is reported in a box during the check itself, so it is scripted here; the
        // cases above script none and hand their text back in messaggio.
        r.atteso(ui::esclamazione, "Errore", "La data inserita non è valida");
        Seguito s = seguito(2, "3", 4, "12");
        s.data = "";
        const EsitoControllo esito = controllaseguito(s);
        EXPECT_EQ(esito.campo, CampoEmissione::data);
        EXPECT_FALSE(esito.segnale);
    }
    // Issued once, the same stage again is refused.
    RisponditoreScriptato r;
    Seguito s = seguito(2, "3", 4, "12");
    ASSERT_EQ(registraseguito(s, maichiesto()).esito, EsitoRegistrazione::registrato);
    // A different number, so that the refusal can come from the stage already issued and not from
    // number 12 being taken.
    s.numero = "13";
    EXPECT_EQ(controllaseguito(s).messaggio, nonemettibile);
    // Nor may the chain go on past the stage issued: no accompanying invoice
    // after the delivery note.
    s.emissione = 6;
    EXPECT_EQ(controllaseguito(s).messaggio, nonemettibile);
}

// Another workstation issues the stage, or cancels the document, after the
// look-up and the checks: under the lock the chain is read again.
TEST_F(Seguiti, StadioEmessoNelFrattempoRifiutatoSottoIlBlocco) {
    const recdocumento bolla = precedente(4, "12", "Rossi Mario");
    // Pass 0 fills the invoice slot from outside, pass 1 deletes the record. Both must end in the
    // same refusal.
    for (int caso = 0; caso < 2; ++caso) {
        RisponditoreScriptato r;
        // Puts the delivery note back under its key, since the pass before may have left it
        // changed.
        scrivi("xx", "00000001", bolla);
        Seguito s = seguito(5, "12", 5, "7");
        // The checks must pass first: it shows that the later refusal comes from reading the chain
        // again in the posting, not from the request.
        ASSERT_TRUE(controllaseguito(s).superato);
        if (caso == 0) {
            recdocumento altra = bolla;
            altra.numero[6] = "00006";
            scrivi("xx", "00000001", altra);
        } else {
            qint32 h = 0;
            ASSERT_EQ(VmxOpen(nomearchivio("xx"), 0, 3, h, VmxPassword), 0);
            ASSERT_EQ(VmxDelete(h, "00000001"), 0);
            VmxClose(h);
        }
        // Taken after the outside change, so the comparison measures what the refused posting did
        // and nothing else.
        const auto prima = stato();
        r.atteso(ui::esclamazione, "Errore", nonemettibile);
        EXPECT_EQ(registraseguito(s, maichiesto()).esito, EsitoRegistrazione::fallito);
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(stato(), prima);
        EXPECT_TRUE(xxlibero());
    }
}

TEST_F(Seguiti, NumeroPresoNelFrattempo) {
    precedente(4, "12", "Rossi Mario");
    preso(9, "00007", 50);
    // Puts 00008 in the VAT register alone, where the series does not show it; the counter of "iv"
    // is set to match the row added.
    recivavendite riga8;
    riga8.numerodocumento = "00008";
    scrivi("iv", " 1", riga8);
    scriviprogressivo("iv", 1);
    {
        RisponditoreScriptato r;
        const auto prima = stato();
        Seguito s = seguito(5, "12", 5, "7");
        int volte = 0;
        // Asked with every lock released.
        const auto domanda = [&] {
            EXPECT_TRUE(nessunblocco());
            // The comma operator counts the question and then answers no, which must give
            // rinunciato with nothing written.
            return ++volte, false;
        };
        EXPECT_EQ(registraseguito(s, domanda).esito, EsitoRegistrazione::rinunciato);
        EXPECT_EQ(volte, 1);
        EXPECT_EQ(stato(), prima);
        EXPECT_TRUE(xxlibero());
    }
    RisponditoreScriptato r;
    Seguito s = seguito(5, "12", 5, "7");
    // With a yes the posting looks for the next free number: 7 is taken, 8 is in the VAT register,
    // so it settles on 9.
    ASSERT_EQ(registraseguito(s, [] { return true; }).esito, EsitoRegistrazione::registrato);
    // The series and the sales VAT register both skipped.
    EXPECT_EQ(s.numero, "9");
    EXPECT_EQ(documento("00000001").numero[6], "00009");
    EXPECT_EQ(progressivo("fv1"), 9);
}

TEST_F(Seguiti, ArticoloTolto) {
    {
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, errorearchivi, rapporto(1, "lettura dati", "magazzino", 1215));
        Emissione e = emissione(1, "5", "Rossi Mario");
        riga(e, 1, "A1", 1, 10);
        riga(e, 2, "ZZ", 1, 10);
        ASSERT_EQ(registradocumento(e, maichiesto()).esito, EsitoRegistrazione::registrato);
    }
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, errorearchivi, rapporto(1, "lettura dati", "magazzino", 1421));
    const auto prima = stato();
    Seguito s = seguito(1, "5", 4, "3");
    const Registrazione esito = registraseguito(s, maichiesto());
    EXPECT_EQ(esito.esito, EsitoRegistrazione::fallito);
    // The number of the line that stopped the posting is handed back to the caller.
    EXPECT_EQ(esito.riga, 2);
    EXPECT_EQ(stato(), prima);
    EXPECT_TRUE(xxlibero());
}

// A failure at each write of an accompanying invoice from a confirmation,
// and at its commit: every archive as it was, the report, "xx" free.
TEST_F(Seguiti, TuttoONiente) {
    struct Guasto {
        const char* archivio;
        VmxChiamata chiamata;
        int ennesima;
        QString rapporto;
    };
    // Each entry fails the n-th call of one kind on one archive, and the report must name the
    // archive and the place. Adding, removing or reordering a write in the posting shifts these
    // counts, above all for "pr", which is written many times.
    const std::vector<Guasto> guasti = {
        {"sd", VmxChiamata::put, 2, rapporto(13, "registrazione dati", "scad. clienti rd", 71)},
        {"pr", VmxChiamata::put, 1, rapporto(13, "registrazione dati", "progressivi", 245)},
        {"pr", VmxChiamata::put, 2, rapporto(13, "registrazione dati", "progressivi", 1461)},
        {"iv", VmxChiamata::put, 1, rapporto(13, "registrazione dati", "iva vendite", 1462)},
        {"mm", VmxChiamata::put, 2, rapporto(13, "registrazione dati", "movim. magazzino", 60)},
        {"ma", VmxChiamata::put, 2, rapporto(13, "registrazione dati", "magazzino", 1471)},
        {"xx", VmxChiamata::put, 1, rapporto(13, "registrazione dati", "documenti", 1411)},
        {"pr", VmxChiamata::put, 7, rapporto(13, "registrazione dati", "progressivi", 1473)},
        {"xx", VmxChiamata::commit, 1, rapporto(13, "registrazione dati", "documenti", 84)},
    };
    precedente(2, "3", "Rossi Mario");
    // Below the 7 issued in the loop, so the invoice has to raise this counter as well.
    scriviprogressivo("fv1", 3);
    for (const Guasto& g : guasti) {
        SCOPED_TRACE(std::string(g.archivio) + " " + std::to_string(int(g.chiamata)) + " " +
                     std::to_string(g.ennesima));
        RisponditoreScriptato r;
        r.atteso(ui::critico, "Errore", "ERRORE DOS");
        r.atteso(ui::esclamazione, errorearchivi, g.rapporto);
        const auto prima = stato();
        Seguito s = seguito(2, "3", 6, "7");
        // Armed after the snapshot and just before the posting, so the call count starts with the
        // posting itself. Status 13 is the one the expected reports carry.
        VmxArmaGuasto(nomearchivio(g.archivio), g.chiamata, g.ennesima, 13);
        const auto commit = VmxCommitCount();
        const Registrazione esito = registraseguito(s, maichiesto());
        EXPECT_EQ(VmxCommitCount(), commit);
        // Disarmed before the archives are read back, so a fault that is still armed cannot
        // disturb the checks.
        VmxDisarmaGuasti();
        EXPECT_EQ(esito.esito, EsitoRegistrazione::fallito);
        EXPECT_FALSE(VmxInTrans());
        r.verifica();
        EXPECT_EQ(stato(), prima);
        // A failed posting leaves the number in the request as the user typed it.
        EXPECT_EQ(s.numero, "7");
        EXPECT_TRUE(xxlibero());
    }
    // The very same request now goes through with one commit, which shows that the nine failures
    // left neither a lock nor a half-written chain behind.
    RisponditoreScriptato r;
    Seguito s = seguito(2, "3", 6, "7");
    const auto commit = VmxCommitCount();
    EXPECT_EQ(registraseguito(s, maichiesto()).esito, EsitoRegistrazione::registrato);
    EXPECT_EQ(VmxCommitCount(), commit + 1);
}

}  // namespace

// Without the revenue account no invoice, accompanying or deferred, is
// issued from its chain, and nothing is locked; the delivery note is issued
// as ever.
TEST_F(Seguiti, FatturaSoloConIlContoRicavi) {
    precedente(2, "3", "Rossi Mario");
    // 00077 is a code without an account, so a code that is set but leads nowhere is refused like
    // one that is not set.
    for (const QString conto : {"", "00077"}) {
        SCOPED_TRACE(conto.toStdString());
        senzaricavi(conto, [&] {
            Seguito s = seguito(2, "3", 6, "7");
            EXPECT_EQ(registraseguito(s, maichiesto()).esito, EsitoRegistrazione::fallito);
        });
    }
    // The account is still not set when the delivery note is issued: it needs none and must pass
    // without a beep.
    contoricavi.clear();
    {
        RisponditoreScriptato r;
        Seguito s = seguito(2, "3", 4, "12");
        ASSERT_EQ(registraseguito(s, maichiesto()).esito, EsitoRegistrazione::registrato);
        EXPECT_EQ(documento("00000001").numero[4], "00012");
        EXPECT_EQ(r.beeps, 0);
    }
    // Works on delivery note 12 issued just above, so the order of the two parts matters: without
    // it the deferred invoice would be refused for want of a previous document.
    for (const QString conto : {"", "00077"}) {
        SCOPED_TRACE(conto.toStdString());
        senzaricavi(conto, [&] {
            Seguito f = seguito(5, "12", 5, "7");
            EXPECT_EQ(registraseguito(f, maichiesto()).esito, EsitoRegistrazione::fallito);
        });
    }
}

// The next stage's movement carries the line's amount as the previous
// document shows it: 3 x 1,23456 at -10 % is 3,33, not 3,333312, through a
// confirmation and its delivery note and through a supplier order and its
// goods-in note.
TEST_F(Seguiti, MovimentoConLImportoDellaRiga) {
    struct Caso {
        qint16 opzione, precedente, emissione;
        const char* parte;
        const char* contatore;
        // A pointer to member lets one loop check the unloaded value for the customer and the
        // loaded value for the supplier.
        double recarticolo::*valore;
    };
    const Caso casi[] = {{2, 2, 4, "Rossi Mario", "bv", &recarticolo::valorescarico},
                         {11, 6, 7, "Fornitore Uno", "bc", &recarticolo::valorecarico}};
    bufparamr.decimaliprezzo = 5;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.parte);
        RisponditoreScriptato r;
        Emissione e = emissione(c.opzione, "5", c.parte);
        riga(e, 1, "C3", 3, 1.23456);
        // A discount is a negative percentage: 3 x 1,23456 = 3,70368, less 10 % is 3,333312,
        // rounded to 3,33 in the line.
        e.editor.righe[1].sconto1 = -10;
        ASSERT_TRUE(calcolariga(e.editor, 1, 0, false, true));
        ASSERT_EQ(e.editor.righe[1].importo, 3.33);
        ASSERT_EQ(registradocumento(e, maichiesto()).esito, EsitoRegistrazione::registrato);
        // The article's total is read before the posting and the increase is compared, so the
        // check does not depend on the value C3 starts with.
        const double prima = articolo("C3").*c.valore;
        scriviprogressivo(c.contatore, 0);
        Seguito s = seguito(c.precedente, "5", c.emissione, "9");
        ASSERT_EQ(registraseguito(s, maichiesto()).esito, EsitoRegistrazione::registrato);
        const auto mm = tutti<recmovimento>("mm");
        ASSERT_FALSE(mm.empty());
        // The second case finds the movement of the first already in the archive, so the last one
        // is the one to look at.
        EXPECT_EQ(mm.back().record.codicearticolo, "C3");
        EXPECT_EQ(mm.back().record.valore, 3.33);
        EXPECT_EQ(articolo("C3").*c.valore, prima + 3.33);
        r.verifica();
    }
    bufparamr.decimaliprezzo = 2;
}
