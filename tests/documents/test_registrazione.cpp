/*
 * Drives the checks and the posting of an issued document, from offers to receipts, against test
 * archives. The tests fill an Emissione by hand, with rows, VAT slots and totals that nothing
 * recomputes, then pass it to controllaemissione or registradocumento and read the archives back.
 * Boxes expected from a call are scripted on a RisponditoreScriptato before that call. A refusal
 * is proved by comparing stato() before and after and by finding "xx" free; a success by the
 * stored records, the article figures and the counters. Posting also writes into the Emissione it
 * is given: the number finally taken and the movement ids of the rows.
 */
#include <gtest/gtest.h>

#include "documents/documentiprova.h"
#include "documents/nonammessiprova.h"
#include "support/comuni.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"

namespace {

// A question the test answers, counting how often it came.
struct Domanda {
    // Has to stay the first field: Domanda d{false} below sets it by position to answer no.
    bool risposta = true;
    // Lets a test prove that the question came once, however many numbers were passed over.
    int volte = 0;
    bool bloccato = false;  // a lock of the posting held while it asked
    // The function returned keeps a pointer to this object, so the Domanda must outlive the
    // posting it is handed to. That is also why the counts can be read from the object afterwards.
    std::function<bool()> f() {
        return [this] {
            ++volte;
            bloccato = bloccato || !DocumentiProva::nessunblocco();
            return risposta;
        };
    }
};

}  // namespace

using Controlli = DocumentiProva;

// Starts from an invoice that should pass, breaks one thing per case and compares the whole
// outcome: text, field to go to, row and signal. The date case stands apart because it shows its
// own box.
TEST_F(Controlli, InOrdineConTestoECampo) {
    struct Caso {
        const char* nome;
        std::function<void(Emissione&)> cambia;
        // Empty where the refusal carries no text, as for an unknown customer or an invoice of
        // total 0.
        QString messaggio;
        CampoEmissione campo;
        // The row as numbered in the editor, or 0 when the refusal is not about a row.
        int riga;
        // True in every case of the table; the date check further down is the one that leaves it
        // false.
        bool segnale;
    };
    const std::vector<Caso> casi = {
        {"cliente sconosciuto", [](Emissione& e) { e.intestatario = "Nessuno"; }, "", CampoEmissione::intestatario, 0,
         true},
        {"cliente vuoto", [](Emissione& e) { e.intestatario = ""; }, "", CampoEmissione::intestatario, 0, true},
        {"riga senza codice", [](Emissione& e) { e.editor.righe[12].descrizione = "x"; },
         "Non è stato inserito il codice", CampoEmissione::codice, 12, true},
        {"testo con quantità", [](Emissione& e) {
             // Row 100 also proves that the checks reach far down the editor and not just the
             // first rows.
             e.editor.righe[100].codice = "**";
             e.editor.righe[100].quantita = 1;
         },
         "Non è possibile inserire quantità, prezzo,sconti con il codice * o **", CampoEmissione::codice, 100, true},
        {"prezzo senza quantità", [](Emissione& e) { DocumentiProva::riga(e, 10, "B2", 0, 10); },
         "Non è stato inserita la quantità", CampoEmissione::quantita, 10, true},
        {"percentuale senza prezzo",
         [](Emissione& e) {
             // Quantity 5 at price 0 is accepted by itself, as row 2 of the base document shows.
             // It is the discount of -10 that makes the missing price an error.
             DocumentiProva::riga(e, 11, "B2", 5, 0);
             e.editor.righe[11].sconto2 = -10;
         },
         "Non è stato inserito il prezzo", CampoEmissione::prezzo, 11, true},
        {"numero zero", [](Emissione& e) { e.numero = "0"; }, "Non è stato inserito il numero del documento",
         CampoEmissione::numero, 0, true},
        {"nessun codice", [](Emissione& e) { e.editor.righe[1] = e.editor.righe[2] = e.editor.righe[3] = {}; }, "Non è stato inserito nessun codice",
         CampoEmissione::nessuno, 0, true},
        {"fattura di totale 0", [](Emissione& e) { e.editor.totalefattura = 0; }, "", CampoEmissione::nessuno, 0,
         true},
        {"colli oltre 32767", [](Emissione& e) { e.spedizione.colli = "32768"; }, "Il numero inserito non è valido",
         CampoEmissione::colli, 0, true},
    };
    for (const Caso& c : casi) {
        RisponditoreScriptato r;
        // Built anew for each case, so a change made by one cannot leak into the next.
        Emissione e = emissione(9, "1", "Rossi Mario");
        riga(e, 1, "A1", 2, 10);
        riga(e, 2, "B2", 5, 0);  // price 0, quantity 5: passes
        // A text row counts as a code: an offer holding nothing else passes at the end of this
        // test. The case without codes therefore has to clear this row along with the first two.
        e.editor.righe[3].codice = "*";
        // An invoice of total 0 is refused, so the base needs a total for the other cases to fail
        // for their own reason.
        e.editor.totalefattura = 24;
        // Applied last, so that it overrides what the base document has just set.
        c.cambia(e);
        const EsitoControllo esito = controllaemissione(e);
        EXPECT_FALSE(esito.superato) << c.nome;
        EXPECT_EQ(esito.messaggio, c.messaggio) << c.nome;
        EXPECT_EQ(esito.campo, c.campo) << c.nome;
        EXPECT_EQ(esito.riga, c.riga) << c.nome;
        EXPECT_EQ(esito.segnale, c.segnale) << c.nome;
    }
    {
        RisponditoreScriptato r;
        // The date check puts up this box itself. The outcome then comes back with an empty
        // message and no signal, which keeps the caller from telling the user twice, but it still
        // names the date field.
        r.atteso(ui::esclamazione, "Errore", "La data deve essere dell'anno 2003");
        Emissione e = emissione(1, "1", "Rossi Mario");
        e.data = "15/03/2004";
        const EsitoControllo esito = controllaemissione(e);
        EXPECT_FALSE(esito.superato);
        EXPECT_EQ(esito.campo, CampoEmissione::data);
        EXPECT_TRUE(esito.messaggio.isEmpty());
        EXPECT_FALSE(esito.segnale);
    }
    // A receipt takes no party; an offer of total 0 passes.
    RisponditoreScriptato r;
    // Kind 13 with an empty party passes, while the same empty name on kind 9 was refused in the
    // table above.
    Emissione e = emissione(13, "1", "");
    riga(e, 1, "A1", 1, 12);
    EXPECT_TRUE(controllaemissione(e).superato);
    e = emissione(1, "1", "Rossi Mario");
    e.editor.righe[1].codice = "*";
    EXPECT_TRUE(controllaemissione(e).superato);
    // Checking alone stores no document and leaves no lock on "xx".
    EXPECT_TRUE(tutti<recdocumento>("xx").empty());
    EXPECT_TRUE(xxlibero());
}

using Registrazioni = DocumentiProva;

// An offer reads its articles but moves no stock, so a missing article is reported once and the
// registration still goes through. The delivery note in a later test treats the same gap as a
// failure.
TEST_F(Registrazioni, OffertaLeggeGliArticoliENonPostaNulla) {
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, errorearchivi, rapporto(1, "lettura dati", "magazzino", 1215));
    const recarticolo prima = articolo("A1");
    Emissione e = emissione(1, "5", "Rossi Mario");
    riga(e, 1, "A1", 2, 10);
    // Row 2 is left empty on purpose: the record closes the gap, so ZZ from row 3 is stored in
    // place 2.
    riga(e, 3, "ZZ", 1, 1);  // missing: reported, the offer registers
    const Registrazione esito = registradocumento(e, maichiesto());
    EXPECT_EQ(esito.esito, EsitoRegistrazione::registrato);
    EXPECT_EQ(esito.iddocumento, "00000001");
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 1u);
    EXPECT_EQ(xx[0].record.numero[1], "00005");
    EXPECT_EQ(xx[0].record.codice[2], "ZZ");
    EXPECT_TRUE(tutti<recmovimento>("mm").empty());
    EXPECT_TRUE(campidiversi(articolo("A1"), prima).isEmpty());
    // The counter of the kind takes the number typed, 5, while the counter of "xx" gives the
    // document its own id, 1.
    EXPECT_EQ(progressivo("of"), 5);
    EXPECT_EQ(progressivo("xx"), 1);
    EXPECT_TRUE(xxlibero());
}

TEST_F(Registrazioni, ValoriNonAmmessiRifiutatiSenzaScrivereNulla) {
    // The lambda answers true when the posting fails. The value under test is applied after the
    // valid rows, slot and total, so that it is the one thing that can cause the refusal.
    ognunorifiutato(*this, [&](const NonAmmesso& c) {
        Emissione e = emissione(9, "1", "Rossi Mario");
        riga(e, 1, "A1", 2, 10);
        slot(e, 1, 20, 4);
        e.editor.totalefattura = 24;
        applica(c, e);
        return registradocumento(e, maichiesto()).esito == EsitoRegistrazione::fallito;
    });
    // Leading zeros within five digits are the number itself.
    RisponditoreScriptato r;
    // A number already padded to five digits is stored as it is, and the transport date typed as
    // 20/03/2003 is turned round to 20030320.
    Emissione e = emissione(9, "00007", "Rossi Mario");
    riga(e, 1, "A1", 2, 10);
    slot(e, 1, 20, 4);
    e.editor.totalefattura = 24;
    e.spedizione.datatrasporto = "20/03/2003";
    ASSERT_EQ(registradocumento(e, maichiesto()).esito, EsitoRegistrazione::registrato);
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 1u);
    EXPECT_EQ(xx[0].record.numero[6], "00007");
    EXPECT_EQ(xx[0].record.datatrasporto, "20030320");
    EXPECT_EQ(r.beeps, 0);
}

// One missing article stops the whole delivery note, even though row 1 is good: no movement, no
// counter and no document is written.
TEST_F(Registrazioni, ArticoloMancanteFermaTuttoPrimaDelBlocco) {
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, errorearchivi, rapporto(1, "lettura dati", "magazzino", 1215));
    const auto prima = stato();
    Emissione e = emissione(4, "5", "Rossi Mario");
    riga(e, 1, "A1", 2, 10);
    riga(e, 14, "ZZ", 1, 1);
    const Registrazione esito = registradocumento(e, maichiesto());
    EXPECT_EQ(esito.esito, EsitoRegistrazione::fallito);
    // The row reported is the editor's own, 14, not place 2 that the row would have in the
    // compacted record.
    EXPECT_EQ(esito.riga, 14);
    EXPECT_EQ(stato(), prima);
    EXPECT_TRUE(xxlibero());
}

// A confirmation raises the committed quantity and a supplier order the ordered one. Neither
// touches the stock in hand nor writes a movement, so their rows carry no movement id.
TEST_F(Registrazioni, ConfermaEOrdineImpegnanoEOrdinanoSenzaMovimenti) {
    RisponditoreScriptato r;
    Emissione e = emissione(2, "3", "Rossi Mario");
    riga(e, 1, "A1", 3, 10);
    ASSERT_EQ(registradocumento(e, maichiesto()).esito, EsitoRegistrazione::registrato);
    Emissione o = emissione(11, "4", "Fornitore Uno");
    riga(o, 1, "A1", 5, 8);
    riga(o, 2, "B2", 1, 8);
    ASSERT_EQ(registradocumento(o, maichiesto()).esito, EsitoRegistrazione::registrato);
    const recarticolo a = articolo("A1");
    EXPECT_EQ(a.impegnato, 3);
    EXPECT_EQ(a.ordinato, 5);
    EXPECT_EQ(a.esistenza, 10);
    // Stock 10, less 3 committed, plus 5 ordered, gives 12 available.
    EXPECT_EQ(a.disponibilita, 12);
    EXPECT_EQ(articolo("B2").ordinato, 1);
    EXPECT_TRUE(tutti<recmovimento>("mm").empty());
    EXPECT_EQ(progressivo("co"), 3);
    EXPECT_EQ(progressivo("or"), 4);
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 2u);
    // From kind 9 on, the kind and the place of its number part ways: a supplier order is kind 11
    // but keeps its number in place 10.
    EXPECT_EQ(xx[1].record.numero[10], "00004");
    EXPECT_EQ(xx[1].record.intestatario, "00003");
    EXPECT_TRUE(xx[1].record.idmovimento[1].isEmpty());
}

// A sale note and a return to the supplier both take goods out of stock, but through different
// movement types and different article totals, while sharing one number series.
TEST_F(Registrazioni, BollaVenditaEBollaResoMovimentanoIlMagazzino) {
    RisponditoreScriptato r;
    scriviprogressivo("bv", 9, "20030101");
    Emissione e = emissione(4, "12", "Rossi Mario");
    riga(e, 1, "A1", 2, 10);
    e.editor.righe[2].codice = "*";
    riga(e, 4, "B2", 1, 5.5);
    const Registrazione esito = registradocumento(e, maichiesto());
    ASSERT_EQ(esito.esito, EsitoRegistrazione::registrato);
    // The posting writes the ids back into the editor's rows. The text row 2 gets no movement, so
    // row 4 takes the second id.
    EXPECT_EQ(e.editor.righe[1].idmovimento, "00000001");
    EXPECT_EQ(e.editor.righe[4].idmovimento, "00000002");
    const auto mm = tutti<recmovimento>("mm");
    ASSERT_EQ(mm.size(), 2u);
    // Fields not set here keep their defaults, so the comparison also catches a field that the
    // posting should have left alone.
    recmovimento m;
    m.tipomovimento = "sc";
    m.datamovimento = "20030315";
    // The movement keeps the number without padding, unlike the document record, which holds it on
    // five digits.
    m.numerodocumento = "12";
    m.codicearticolo = "B2";
    m.quantita = 1;
    m.valore = 5.5;
    m.intestatario = "00001";
    m.provincia = "MI";
    m.categoria = "KB";
    EXPECT_EQ(mm[1].chiave, "00000002");
    EXPECT_EQ(campidiversi(mm[1].record, m), QStringList());
    const recarticolo a = articolo("A1");
    // Two pieces at 10 make an unloaded value of 20 and bring the stock from 10 to 8.
    EXPECT_EQ(a.scarico, 2);
    EXPECT_EQ(a.valorescarico, 20);
    EXPECT_EQ(a.ultimadatavendita, "20030315");
    EXPECT_EQ(a.esistenza, 8);
    EXPECT_EQ(a.disponibilita, 8);
    EXPECT_EQ(progressivo("bv"), 12);
    EXPECT_EQ(progressivo("mm"), 2);
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 1u);
    // The text row keeps its place in the record while the empty row 3 does not, so editor row 4
    // lands in place 3.
    EXPECT_EQ(xx[0].record.idmovimento[3], "00000002");
    // A delivery note writes no VAT rows and so has no registration number.
    EXPECT_TRUE(xx[0].record.numreg.isEmpty());

    // A return note shares the series and counter: a lower number leaves
    // the counter as it is.
    Emissione b = emissione(5, "3", "Fornitore Uno");
    riga(b, 1, "C3", 4, 2);
    ASSERT_EQ(registradocumento(b, maichiesto()).esito, EsitoRegistrazione::registrato);
    const recarticolo c = articolo("C3");
    EXPECT_EQ(c.resofornitori, 4);
    EXPECT_EQ(c.valoreresofornitori, 8);
    EXPECT_EQ(c.esistenza, 6);
    EXPECT_EQ(tutti<recmovimento>("mm")[2].record.tipomovimento, "rf");
    EXPECT_EQ(progressivo("bv"), 12);
}

// The widest case: one invoice writes the document, two movements, two VAT rows, two deadlines and
// the counters, and each is compared with values worked out by hand.
TEST_F(Registrazioni, FatturaAccompagnatoriaConCondizione) {
    RisponditoreScriptato r;
    Emissione e = emissione(9, "7", "Rossi Mario");
    // Row 2 is filled before row 1 to show that places and movement ids follow the row numbers,
    // not the order of filling.
    riga(e, 2, "B2", 3, 10, "10");
    riga(e, 1, "A1", 1, 100, "20");
    // A discount of -10 takes 100 down to 90. The rest is entered to agree with it: goods 90 + 30
    // = 120, VAT 18 + 3 = 21, invoice 141.
    e.editor.righe[1].sconto1 = -10;
    e.editor.righe[1].importo = 90;
    slot(e, 1, 90, 18);
    slot(e, 2, 30, 3);
    e.editor.totalemerce = 120;
    e.editor.totalefattura = 141;
    e.scontocassa = 0;
    e.destinazione = 2;
    e.riganote = "Consegna al mattino";
    e.spedizione = {1, 1, "Trasporti Srl", "Via Po 1", "Scatole", "3", "12,5", "13", "Vendita", "16/03/2003",
                    "10:30"};
    const Registrazione esito = registradocumento(e, maichiesto());
    ASSERT_EQ(esito.esito, EsitoRegistrazione::registrato);
    EXPECT_EQ(esito.numreg, "00000001");
    EXPECT_EQ(esito.iddocumento, "00000001");
    // The id is also left in the global iddocumento, not just in the result returned.
    EXPECT_EQ(iddocumento, "00000001");

    recdocumento d;
    // An accompanying invoice is kind 9 but its number and date go in place 6; fatturaaccomp is
    // what marks it as accompanying.
    d.numero[6] = "00007";
    d.data[6] = "20030315";
    d.fatturaaccomp = 1;
    d.intestatario = "00001";
    // Six blanks, not an empty string: the comparison would report the difference.
    d.riservato28 = "      ";
    d.numreg = "00000001";
    d.codice[1] = "A1";
    d.descrizione[1] = "Riga A1";
    d.quantita[1] = 1;
    d.prezzo[1] = 100;
    d.sconto1[1] = -10;
    d.importo[1] = 90;
    d.codiceiva[1] = "20";
    d.idmovimento[1] = "00000001";
    d.codice[2] = "B2";
    d.descrizione[2] = "Riga B2";
    d.quantita[2] = 3;
    d.prezzo[2] = 10;
    d.importo[2] = 30;
    d.codiceiva[2] = "10";
    d.idmovimento[2] = "00000002";
    d.totalemerce = 120;
    d.destinazione = 2;
    d.ivacodice[1] = "20";
    d.ivaaliquota[1] = 20;
    d.ivaimponibile[1] = 90;
    d.ivaimposta[1] = 18;
    d.ivacodice[2] = "10";
    d.ivaaliquota[2] = 10;
    d.ivaimponibile[2] = 30;
    d.ivaimposta[2] = 3;
    d.riganote = "Consegna al mattino";
    d.porto = 1;
    d.amezzo = 1;  // "Mittente": the carrier is not stored
    d.aspetto = "Scatole";
    // The shipping data are typed as text and stored as numbers; "12,5", with a decimal comma,
    // becomes 12.5.
    d.colli = 3;
    d.pesonetto = 12.5;
    d.pesolordo = 13;
    d.causale = "Vendita";
    d.datatrasporto = "20030316";
    d.oratrasporto = "10:30";
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 1u);
    EXPECT_EQ(xx[0].chiave, "00000001");
    EXPECT_EQ(campidiversi(xx[0].record, d), QStringList());

    // One VAT row is written for each slot in use, here 20 and 10 per cent.
    const auto iv = tutti<recivavendite>("iv");
    ASSERT_EQ(iv.size(), 2u);
    recivavendite v;
    v.mese = "03";
    v.numerodocumento = "00007";
    // The VAT register keeps its dates as day/month/year, while the document and the movements
    // hold them as year, month and day run together.
    v.datadocumento = "15/03/2003";
    v.intestatario = "00001";
    v.imponibile = 90;
    v.codiceiva = "20";
    // The rate is text, padded on the left to three characters.
    v.aliquota = " 20";
    v.imposta = 18;
    v.datareg = "15/03/2003";
    v.contropartita = "00099";
    // The date turned round, 20030315, followed by the number on five digits, 00007.
    v.chiavedata = "2003031500007";
    v.numreg = "00000001";
    v.origine = 2;
    // The registration number and the row keys come from the same counter: the invoice takes 1 as
    // its numreg, so its rows get 2 and 3. The key has a leading blank.
    EXPECT_EQ(iv[0].chiave, " 2");
    EXPECT_EQ(campidiversi(iv[0].record, v), QStringList());
    EXPECT_EQ(iv[1].chiave, " 3");
    EXPECT_EQ(iv[1].record.aliquota, " 10");
    EXPECT_EQ(iv[1].record.imponibile, 30);

    const auto sd = tutti<recscadenzacliente>("sd");
    ASSERT_EQ(sd.size(), 2u);
    EXPECT_EQ(sd[0].record.numerofattura, "00007");
    EXPECT_EQ(sd[0].record.intestatario, "00001");
    // Just the sum is fixed: whatever the split between the two instalments, nothing of the 141
    // may be lost.
    EXPECT_EQ(sd[0].record.importo + sd[1].record.importo, 141);
    EXPECT_EQ(sd[0].record.datascadenza, "20030415");
    EXPECT_EQ(sd[1].record.datascadenza, "20030515");
    // Each carries the mark of the invoice's registration.
    EXPECT_EQ(sd[0].record.riservato9, "200300000001");
    EXPECT_EQ(sd[1].record.riservato9, "200300000001");

    EXPECT_EQ(progressivo("fv1"), 7);
    EXPECT_EQ(progressivo("iv"), 3);
    EXPECT_EQ(progressivo("mm"), 2);
    EXPECT_EQ(progressivo("xx"), 1);
    EXPECT_EQ(progressivo("scaclird"), 2);
    // The article is charged with the discounted amount, 90, not with the price of 100.
    EXPECT_EQ(articolo("A1").valorescarico, 90);
    EXPECT_TRUE(xxlibero());
}

// This customer has no payment condition, so the invoice reaches the VAT register but creates no
// deadline and leaves their counter at 0.
TEST_F(Registrazioni, FatturaSenzaCondizioneNessunaScadenza) {
    RisponditoreScriptato r;
    Emissione e = emissione(9, "2", "Bianchi Luca");
    riga(e, 1, "A1", 1, 50);
    slot(e, 1, 50, 10);
    e.editor.totalefattura = 60;
    ASSERT_EQ(registradocumento(e, maichiesto()).esito, EsitoRegistrazione::registrato);
    EXPECT_EQ(tutti<recivavendite>("iv").size(), 1u);
    EXPECT_TRUE(tutti<recscadenzacliente>("sd").empty());
    EXPECT_EQ(progressivo("scaclird"), 0);
    EXPECT_EQ(tutti<recdocumento>("xx")[0].record.intestatario, "00002");
}

// A credit note is entered with positive amounts and turned negative only in the VAT register. It
// brings the goods back into stock and creates no deadline, although this customer's invoices do.
TEST_F(Registrazioni, NotaCreditoRigheNegativeConUnNumreg) {
    RisponditoreScriptato r;
    // From 40, the numreg takes 41 and the two rows take 42 and 43, all under the one numreg.
    scriviprogressivo("iv", 40);
    Emissione e = emissione(10, "3", "Rossi Mario");
    riga(e, 1, "A1", 2, 10, "20");
    riga(e, 2, "C3", 1, 10, "10");
    slot(e, 1, 20, 4);
    slot(e, 2, 10, 1);
    e.editor.totalefattura = 35;
    const Registrazione esito = registradocumento(e, maichiesto());
    ASSERT_EQ(esito.esito, EsitoRegistrazione::registrato);
    EXPECT_EQ(esito.numreg, "00000041");
    const auto iv = tutti<recivavendite>("iv");
    ASSERT_EQ(iv.size(), 2u);
    EXPECT_EQ(iv[0].chiave, " 42");
    EXPECT_EQ(iv[1].chiave, " 43");
    for (const auto& l : iv) EXPECT_EQ(l.record.numreg, "00000041");
    EXPECT_EQ(iv[0].record.imponibile, -20);
    EXPECT_EQ(iv[0].record.imposta, -4);
    EXPECT_EQ(iv[1].record.imponibile, -10);
    EXPECT_EQ(iv[1].record.imposta, -1);
    EXPECT_TRUE(tutti<recscadenzacliente>("sd").empty());
    EXPECT_EQ(tutti<recdocumento>("xx")[0].record.numreg, "00000041");
    // The number goes in place 9, yet the counter it advances, "fv1", is the one invoices use.
    EXPECT_EQ(tutti<recdocumento>("xx")[0].record.numero[9], "00003");
    EXPECT_EQ(tutti<recmovimento>("mm")[0].record.tipomovimento, "rc");
    EXPECT_EQ(articolo("A1").resoclienti, 2);
    // Two pieces returned on a stock of 10 make 12.
    EXPECT_EQ(articolo("A1").esistenza, 12);
    EXPECT_EQ(progressivo("fv1"), 3);
}

TEST_F(Registrazioni, BollaCaricoECorrispettivo) {
    RisponditoreScriptato r;
    Emissione c = emissione(12, "8", "Fornitore Uno");
    riga(c, 1, "A1", 4, 2.5);
    ASSERT_EQ(registradocumento(c, maichiesto()).esito, EsitoRegistrazione::registrato);
    recarticolo a = articolo("A1");
    EXPECT_EQ(a.carico, 4);
    // Four pieces at 2.5: the load is valued at 10 and the last purchase price becomes 2.5.
    EXPECT_EQ(a.valorecarico, 10);
    EXPECT_EQ(a.ultimoprezzoacquisto, 2.5);
    EXPECT_EQ(a.ultimadataacquisto, "20030315");
    EXPECT_EQ(a.esistenza, 14);
    EXPECT_EQ(progressivo("bc"), 8);

    // Receipt without a party: VAT-inclusive lines valued net. A code the
    // table does not hold would leave its line out of the VAT: refused,
    // nothing written.
    Emissione e = emissione(13, "1", "");
    riga(e, 1, "B2", 1, 120, "20");
    riga(e, 2, "C3", 1, 7, "ZZ");
    // Taken after the load note has been registered, so that the comparison covers the refused
    // receipt alone.
    const auto prima = stato();
    r.atteso(ui::esclamazione, "Errore", "Il codice iva ZZ della riga 2 non è presente nella tabella iva");
    const Registrazione rifiutata = registradocumento(e, maichiesto());
    r.verifica();
    EXPECT_EQ(rifiutata.esito, EsitoRegistrazione::fallito);
    EXPECT_EQ(rifiutata.riga, 2);
    EXPECT_EQ(stato(), prima);
    // The same Emissione is posted again once its code is corrected: the refusal has left it fit
    // for another try.
    e.editor.righe[2].codiceiva = "10";
    ASSERT_EQ(registradocumento(e, maichiesto()).esito, EsitoRegistrazione::registrato);
    const auto mm = tutti<recmovimento>("mm");
    // The first movement belongs to the load note; the receipt's two follow it.
    ASSERT_EQ(mm.size(), 3u);
    EXPECT_EQ(mm[1].record.tipomovimento, "sc");
    // A receipt price includes VAT, so 120 at 20 per cent is valued at 120 / 1.2 = 100.
    EXPECT_DOUBLE_EQ(mm[1].record.valore, 100);
    EXPECT_EQ(mm[1].record.intestatario, "");
    EXPECT_EQ(mm[1].record.provincia, "");
    // 7 / 1,1 to the ten-thousandth.
    EXPECT_EQ(mm[2].record.valore, 6.3636);
    EXPECT_DOUBLE_EQ(articolo("B2").valorescarico, 100);
    EXPECT_EQ(articolo("C3").valorescarico, 6.3636);
    EXPECT_EQ(tutti<recdocumento>("xx")[1].record.intestatario, "");
    EXPECT_EQ(progressivo("co1"), 1);
}

// Number 5 is taken by a document and 6 only by a row of the VAT register. The search has to look
// at both, so the first free number is 7.
TEST_F(Registrazioni, NumeroOccupatoSiPrendeIlPrimoLiberoDellaSerieEDelRegistro) {
    RisponditoreScriptato r;
    preso(9, "00005", 50);
    recivavendite riga6;
    riga6.numerodocumento = "00006";
    scrivi("iv", " 1", riga6);
    // Puts the counter on the row just written, so that the posting adds its own rows after it.
    scriviprogressivo("iv", 1);
    Emissione e = emissione(9, "5", "Bianchi Luca");
    riga(e, 1, "A1", 1, 50);
    slot(e, 1, 50, 10);
    e.editor.totalefattura = 60;
    Domanda d;
    const Registrazione esito = registradocumento(e, d.f());
    // One yes covers the whole search, even though two numbers are passed over.
    EXPECT_EQ(d.volte, 1);
    // No lock may be held while the question is open, or other stations would wait for as long as
    // the user thinks.
    EXPECT_FALSE(d.bloccato);
    ASSERT_EQ(esito.esito, EsitoRegistrazione::registrato);
    // The new number is written back into the Emissione, unpadded, so that the caller shows and
    // prints the one really used.
    EXPECT_EQ(e.numero, "7");
    EXPECT_EQ(esito.iddocumento, "00000051");
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 2u);
    EXPECT_EQ(xx[1].record.numero[6], "00007");
    EXPECT_EQ(tutti<recivavendite>("iv")[1].record.numerodocumento, "00007");
    EXPECT_EQ(progressivo("fv1"), 7);
}

TEST_F(Registrazioni, NumeroOccupatoNoNonScriveNullaELiberaXx) {
    RisponditoreScriptato r;
    preso(7, "00005", 1);
    const auto prima = stato();
    Emissione e = emissione(4, "5", "Rossi Mario");
    riga(e, 1, "A1", 1, 10);
    // Answering no gives rinunciato, distinct from fallito: the user chose to stop, so the number
    // typed stays in place and nothing is written.
    Domanda d{false};
    EXPECT_EQ(registradocumento(e, d.f()).esito, EsitoRegistrazione::rinunciato);
    EXPECT_EQ(d.volte, 1);
    EXPECT_FALSE(d.bloccato);
    EXPECT_EQ(e.numero, "5");
    EXPECT_EQ(stato(), prima);
    EXPECT_TRUE(xxlibero());
}

TEST_F(Registrazioni, NessunNumeroLiberoFinoA99999) {
    RisponditoreScriptato r;
    preso(1, "99999", 1);
    const auto prima = stato();
    Emissione e = emissione(1, "99999", "Rossi Mario");
    riga(e, 1, "A1", 1, 10);
    // It would answer yes, so the failure comes from the series ending at 99999 and not from a
    // refusal by the user.
    Domanda d;
    EXPECT_EQ(registradocumento(e, d.f()).esito, EsitoRegistrazione::fallito);
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(stato(), prima);
    EXPECT_TRUE(xxlibero());
}

// The real question, which the other tests replace with a function: a scripted no must come back
// as false, with a single beep.
TEST_F(Registrazioni, LaDomandaChiedeConIlSuoTesto) {
    RisponditoreScriptato r;
    r.atteso(ui::domanda, ui::titoloapplicazione(),
             "Un'altra registrazione è stata nel frattempo effettuata con il numero di documento inserito. Si vuole "
             "effettuare la registrazione con il primo numero successivo disponibile ?",
             ui::rno);
    EXPECT_FALSE(domandanumerosuccessivo());
    EXPECT_EQ(r.beeps, 1);
}

// A failure at each write of an invoice, and at its commit: every archive
// stays as it was, the report comes, "xx" is free, nothing was committed.
TEST_F(Registrazioni, TuttoONiente) {
    struct Guasto {
        const char* archivio;
        VmxChiamata chiamata;
        // Which call of that kind fails. With 2, the first write to the archive has already gone
        // through and has to be undone.
        int ennesima;
        QString rapporto;
    };
    const std::vector<Guasto> guasti = {
        {"mm", VmxChiamata::put, 2, rapporto(13, "registrazione dati", "movim. magazzino", 60)},
        {"ma", VmxChiamata::put, 2, rapporto(13, "registrazione dati", "magazzino", 1217)},
        {"iv", VmxChiamata::put, 2, rapporto(13, "registrazione dati", "iva vendite", 1253)},
        {"sd", VmxChiamata::put, 2, rapporto(13, "registrazione dati", "scad. clienti rd", 71)},
        {"xx", VmxChiamata::put, 1, rapporto(13, "registrazione dati", "documenti", 84)},
        {"pr", VmxChiamata::put, 9, rapporto(13, "registrazione dati", "progressivi", 1262)},
        {"pr", VmxChiamata::put, 3, rapporto(13, "registrazione dati", "progressivi", 245)},
        {"xx", VmxChiamata::commit, 1, rapporto(13, "registrazione dati", "documenti", 84)},
    };
    scriviprogressivo("fv1", 3);
    for (const Guasto& g : guasti) {
        SCOPED_TRACE(std::string(g.archivio) + " " + std::to_string(int(g.chiamata)) + " " +
                     std::to_string(g.ennesima));
        RisponditoreScriptato r;
        // A failure shows two boxes in this order: the general error, then the report naming the
        // operation and the archive.
        r.atteso(ui::critico, "Errore", "ERRORE DOS");
        r.atteso(ui::esclamazione, errorearchivi, g.rapporto);
        const auto prima = stato();
        Emissione e = emissione(9, "7", "Rossi Mario");
        // Two articles, two VAT slots and a customer with two instalments, so that every second
        // write in the table does take place.
        riga(e, 1, "A1", 1, 100, "20");
        riga(e, 2, "B2", 3, 10, "10");
        slot(e, 1, 100, 20);
        slot(e, 2, 30, 3);
        e.editor.totalefattura = 153;
        // Armed last, so that neither the snapshot nor the building of the document can trip it.
        VmxArmaGuasto(nomearchivio(g.archivio), g.chiamata, g.ennesima, 13);
        const auto commit = VmxCommitCount();
        const Registrazione esito = registradocumento(e, maichiesto());
        EXPECT_EQ(VmxCommitCount(), commit);
        // Disarmed before the archives are read again, so that a fault that never fired cannot
        // disturb the checks or the next case.
        VmxDisarmaGuasti();
        EXPECT_EQ(esito.esito, EsitoRegistrazione::fallito);
        EXPECT_TRUE(esito.iddocumento.isEmpty());
        // Ids given to rows during the attempt are taken back, otherwise the rows would point to
        // movements that were rolled back.
        EXPECT_TRUE(e.editor.righe[1].idmovimento.isEmpty());
        EXPECT_FALSE(VmxInTrans());
        r.verifica();
        EXPECT_EQ(stato(), prima);
        EXPECT_TRUE(xxlibero());
    }
    // And whole when nothing fails: one commit.
    RisponditoreScriptato r;
    Emissione e = emissione(9, "7", "Rossi Mario");
    riga(e, 1, "A1", 1, 100, "20");
    slot(e, 1, 100, 20);
    e.editor.totalefattura = 120;
    const auto commit = VmxCommitCount();
    EXPECT_EQ(registradocumento(e, maichiesto()).esito, EsitoRegistrazione::registrato);
    // A single commit covers movements, articles, VAT rows, deadlines, document and counters: it
    // is what makes them stand or fall together.
    EXPECT_EQ(VmxCommitCount(), commit + 1);
}

// Builds the record directly, with no posting. Row 3 has a description but no code and is dropped,
// so row 5 moves up to place 2 and brings its movement id along.
TEST_F(Registrazioni, RecordCompattatoEVettore) {
    Emissione e = emissione(4, "12", "Rossi Mario");
    riga(e, 1, "A1", 1, 1);
    e.editor.righe[3].descrizione = "senza codice";
    riga(e, 5, "B2", 2, 1);
    e.editor.righe[5].idmovimento = "00000009";
    // With 2 the carrier's name and address are stored; with 1, as in the invoice test above, they
    // are left out.
    e.spedizione.amezzo = 2;
    e.spedizione.vettorenome = "Trasporti Srl";
    e.spedizione.vettorevia = "Via Po 1";
    const recdocumento d = recorddocumento(e, "00001", "");
    EXPECT_EQ(d.codice[2], "B2");
    EXPECT_EQ(d.idmovimento[2], "00000009");
    EXPECT_TRUE(d.codice[3].isEmpty());
    EXPECT_TRUE(d.descrizione[3].isEmpty());
    EXPECT_TRUE(d.codice[0].isEmpty());
    EXPECT_EQ(d.numero[4], "00012");
    EXPECT_EQ(d.data[4], "20030315");
    EXPECT_EQ(d.fatturaaccomp, 0);
    EXPECT_EQ(d.vettorenome, "Trasporti Srl");
    EXPECT_EQ(d.vettorevia, "Via Po 1");
    // No slot is filled in this test, yet the code of slot 2 still reaches the record.
    EXPECT_EQ(d.ivacodice[2], "10");
    EXPECT_EQ(d.riservato28, "      ");
}

// Copies the shipping data into the globals used for printing, turning the numbered choices into
// words and trimming the figures.
TEST_F(Registrazioni, ValoriSpedizione) {
    spedporto = "vecchio";
    Emissione e = emissione(4, "1", "Rossi Mario");
    e.spedizione = {0, 3, "Trasporti", "Via", "Sfuso", "  4", " 1,5", "2", "Reso", "16/03/2003", "9"};
    valorispedizione(e);
    // Porto 0 means nothing chosen and leaves the global as it was, so an earlier value survives.
    EXPECT_EQ(spedporto, "vecchio");
    EXPECT_EQ(spedamezzo, "Destinatario");
    // The carrier is passed on only when amezzo is 2; with 3 its name is blanked although it was
    // typed.
    EXPECT_EQ(spedvettore, "");
    EXPECT_EQ(spedcolli, "4");
    EXPECT_EQ(spedpesonetto, "1,5");
    EXPECT_EQ(spedcausale, "Reso");
    EXPECT_EQ(speddata, "16/03/2003");
    e.spedizione.porto = 2;
    e.spedizione.amezzo = 2;
    valorispedizione(e);
    EXPECT_EQ(spedporto, "Porto assegnato");
    EXPECT_EQ(spedvettore, "Trasporti");
    e.opzione = 10;  // credit note: no shipping page
    valorispedizione(e);
    // All eleven globals are emptied, spedporto included, so a credit note cannot print the
    // shipping data of the document before it.
    for (const QString* v : {&spedporto, &spedamezzo, &spedaspetto, &spedcolli, &spedpesonetto, &spedpesolordo,
                             &spedcausale, &speddata, &spedora, &spedvettore, &spedvettorevia})
        EXPECT_TRUE(v->isEmpty());
}

// Without the revenue account an invoice or a credit note, whose VAT rows
// would have no counterpart, is refused before anything is locked; other
// documents are issued as ever.
TEST_F(Registrazioni, FatturaENotaCreditoSoloConIlContoRicavi) {
    // An empty account and the code 00077 must both be refused, each for an invoice and for a
    // credit note.
    for (const QString conto : {"", "00077"}) {
        for (qint16 opzione : {9, 10}) {
            SCOPED_TRACE(conto.toStdString() + " opzione " + std::to_string(opzione));
            Emissione e = emissione(opzione, "5", "Rossi Mario");
            riga(e, 1, "A1", 2, 10);
            slot(e, 1, 20, 4);
            // Totals that agree with the row and the slot, so that the account is the only ground
            // for refusal.
            e.editor.totalemerce = 20;
            e.editor.totalefattura = 24;
            senzaricavi(conto, [&] {
                const Registrazione esito = registradocumento(e, maichiesto());
                EXPECT_EQ(esito.esito, EsitoRegistrazione::fallito);
                EXPECT_EQ(esito.iddocumento, "");
            });
        }
    }
    contoricavi.clear();
    RisponditoreScriptato r;
    // A delivery note writes no VAT rows, so it is registered without the account and without a
    // beep.
    Emissione e = emissione(4, "5", "Rossi Mario");
    riga(e, 1, "A1", 2, 10);
    EXPECT_EQ(registradocumento(e, maichiesto()).esito, EsitoRegistrazione::registrato);
    EXPECT_EQ(tutti<recdocumento>("xx").size(), 1u);
    EXPECT_EQ(r.beeps, 0);
}
