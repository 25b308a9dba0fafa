// The registration core: rows, VAT, balance, checks and the posting of a
// sales invoice and a credit note, all or nothing.
#include "registrations/registrazioni.h"

#include <tuple>

#include "archives/progressivi.h"
#include "archives/scadenze.h"
#include "registrations/revisione.h"
#include "registrations/righe.h"
#include "registrazioniprova.h"
#include "support/comuni.h"

using namespace registrazioni;

namespace {

const Tipo& notacliente = tipo(Genere::notacreditocliente);

template <class R>
std::vector<Letto<R>> conchiave(const std::vector<Letto<R>>& tutti, const QString& numreg) {
    // Copies the matching rows in the order they come, so a list in key order stays in key order.
    // It works for a record type that has a `numreg` field.
    std::vector<Letto<R>> scelti;
    for (const auto& l : tutti)
        if (l.record.numreg == numreg) scelti.push_back(l);
    return scelti;
}

// Accompanying invoice `numero` of 31/01/2025 to "CARTOLERIA NERI" issued
// under registration `numreg` (its register rows no longer there), under
// its registration number as its key.
void scriviemessa(const QString& numero, const QString& numreg, double imponibile, double imposta) {
    // Date, party and array slot are fixed. The result therefore clashes with an invoice from
    // fattura() whenever `numero` is the same, because both are dated 31/01/2025 for customer
    // 00061; number, registration and amounts are what a caller can vary.
    recdocumento emessa;
    emessa.numero[6] = numero;
    emessa.data[6] = "20250131";
    emessa.intestatario = "00061";
    emessa.fatturaaccomp = 1;
    emessa.numreg = numreg;
    emessa.ivaimponibile[1] = imponibile;
    emessa.ivaimposta[1] = imposta;
    AziendaProva::scrivi("xx", numreg, emessa);
}

// Pays the first deadline (`R`) of archive `codice` on `data`.
template <class R>
void pagaprima(const QString& codice, const QString& data) {
    // The list is in key order, so s[0] is the deadline with the lowest key. A failed ASSERT
    // leaves just this helper and the calling test goes on, so later checks may fail as well.
    auto s = tutti<R>(nomearchivio(codice));
    ASSERT_FALSE(s.empty());
    s[0].record.datapagamento = data;
    AziendaProva::scrivi(codice, s[0].chiave, s[0].record);
}

}  // namespace

// The rows are built from a header in memory, without the fixture. The two registers pad and key
// differently: sales number 7 becomes 00007 and gives the key 20250203 + 00007, purchases use
// protocol 41 for 20250203 + 00041, while the supplier's 315 is padded to six digits, 000315. The
// date in the key is the registration date, not the document's.
TEST(RigheRegistrazione, VenditaAcquistoERigaCosiComeScritta) {
    Testata t{"03/02/2025", "7", "41", "31/01/2025", "00061", "00000058"};
    const recivavendite v = rigavendite(t, {10, "45", 4.5, 0, "00070"}, true);
    EXPECT_EQ(v.mese, "02");
    EXPECT_EQ(v.numerodocumento, "00007");
    EXPECT_EQ(v.chiavedata, "2025020300007");
    EXPECT_EQ(v.aliquota, " 4.5");
    // The last argument turns the amounts negative, as a credit note needs. An equality check
    // cannot tell -0 from +0, which is why the zero VAT is tested by its sign bit.
    EXPECT_EQ(v.imponibile, -10);
    // A zero VAT stays +0 in a credit note's row.
    EXPECT_FALSE(std::signbit(v.imposta));
    EXPECT_EQ(v.origine, 0);
    // An empty supplier's number stays empty instead of turning into zeros. The key does not
    // suffer, since it is built from the protocol.
    t.numero.clear();
    const recivaacquisti a = rigaacquisti(t, {100, "N8", 0, 0, "00071"}, false);
    EXPECT_EQ(a.protocollo, "00041");
    EXPECT_EQ(a.numerodocumento, "");
    EXPECT_EQ(a.chiavedata, "2025020300041");
    EXPECT_EQ(a.aliquota, " 0");
    t.numero = "315";
    EXPECT_EQ(rigaacquisti(t, {}, false).numerodocumento, "000315");
    // Row keys are a space and the plain number without padding. Read as text, " 10" sorts before
    // " 9", which the tests on "tt" have to allow for.
    EXPECT_EQ(chiaveriga(59), " 59");
}

TEST_F(RegistrazioniProva, IvaSulCodiceInUnaTabella) {
    struct Caso {
        const Tipo* t;
        bool ineuro;
        const char* codice;
        double imponibile;
        bool accettato;
        QStringList informazioni;
        const char* testo;   // the VAT field afterwards; nullptr: left as it was
    };
    // The code picks the rate: 10 under "45" gives 0.45. In euro the VAT is rounded to the cent,
    // so 0.10 under "4" comes to nothing and shows as an empty field, yet the code is accepted. In
    // lire it is rounded to the unit, and not evenly for both signs: 1004 under "20" gives 201,
    // -1004 gives -200. "IN" is accepted for purchases and refused for sales, and "2" is not taken
    // as the start of "22". An empty code passes and leaves the field alone.
    const Caso casi[] = {
        {&tipovendita, true, "45", 10, true, {}, "0,45"},
        {&tipoacquisto, true, "IN", 2.85, true, {"Iva indetraibile"}, "0,29"},
        {&tipovendita, true, "4", 0.10, true, {}, ""},
        {&tipovendita, true, "22", -50, true, {}, "-11,00"},
        {&tipovendita, false, "20", 1004, true, {}, "201"},
        {&tipovendita, false, "20", -1004, true, {}, "-200"},
        {&tipovendita, false, "45", 999, true, {}, "45"},
        {&tipovendita, true, "N8", 100, true, {"NON IMPONIBILE ART.8"}, ""},
        {&tipovendita, true, "IN", 100, false, {}, nullptr},
        {&tipovendita, true, "XX", 100, false, {}, nullptr},
        {&tipovendita, true, "2", 100, false, {}, nullptr},
        {&tipovendita, true, "", 100, true, {}, nullptr},
    };
    for (const Caso& c : casi) {
        // `euro` is a global switch that decides both the rounding of the VAT and the way
        // testoiva() shows it, so it must be set before each calculation.
        euro = c.ineuro ? 1 : 0;
        const CalcoloIva r = calcolaiva(*c.t, c.codice, c.imponibile);
        SCOPED_TRACE(std::string(c.codice) + " " + std::to_string(c.imponibile));
        EXPECT_EQ(r.accettato, c.accettato);
        EXPECT_EQ(r.informazioni, c.informazioni);
        // Two outcomes look alike but differ: an empty string in the table means that the VAT
        // field is cleared, a null one that it keeps what it holds. `cambia` is what tells them
        // apart.
        EXPECT_EQ(r.cambia, c.testo != nullptr);
        if (c.testo) {
            EXPECT_EQ(testoiva(r.iva), c.testo);
        }
    }
}

TEST_F(RegistrazioniProva, SbilancioAlCentesimoInEuroEsattoInLire) {
    struct Caso {
        bool ineuro;
        double totale, imponibile, iva;
        const char* testo;
    };
    // The result is the size of the difference without its sign: 100 against 122 shows "22,00". In
    // euro a gap below half a cent counts as balanced, so 122.004 against 122 gives "", while
    // 122.01 gives "0,01". In lire a gap of 1 is enough.
    const Caso casi[] = {
        // As the program shows amounts: thousands dots in both currencies.
        {true, 122.01, 100, 22, "0,01"},   {true, 1100, 0, 0, "1.100,00"},
        {true, 122.004, 100, 22, ""},      {true, 100, 122, 0, "22,00"},
        {false, 1221, 1000, 220, "1"},     {false, 1000000, 0, 0, "1.000.000"},
        {false, 1220, 1000, 220, ""},
    };
    for (const Caso& c : casi) {
        euro = c.ineuro ? 1 : 0;
        Immissione r;
        r.valoretotale = c.totale;
        // The fourth row is filled and the three before it stay blank, so a sum that stopped at
        // the first blank row would be caught.
        r.righe[3].valoreimponibile = c.imponibile;
        r.righe[3].valoreiva = c.iva;
        EXPECT_EQ(sbilancio(r), c.testo) << c.totale;
    }
}

TEST_F(RegistrazioniProva, ControlliNellOrdineConMessaggioTitoloEFuoco) {
    struct Caso {
        const char* nome;
        std::function<void(Immissione&)> cambia;
        QString messaggio;
        QString titolo;
        Fuoco campo;
        int riga;
    };
    // Builds a change that fills row `i` and raises the total by the same amount. Without the
    // second step the invoice could stop on its balance rather than on the row under test. The
    // amounts are given as numbers with their texts left empty, so these checks are seen to work
    // on the numbers.
    const auto riga = [](int i, double imponibile, double iva, const char* conto, const char* codice) {
        // Captures by value because the function outlives this call: it is stored in the table and
        // run later.
        return [=](Immissione& r) {
            r.righe[size_t(i)] = {conto, "", codice, "", imponibile, iva};
            r.valoretotale += imponibile + iva;
        };
    };
    // Where a row lacks two things, the case shows which one is reported: VAT of -5 with an
    // account but no code gives the missing taxable amount, VAT of 5 with neither account nor code
    // gives the missing account. The last five cases return an empty message and title, just the
    // field. A row of -1 means that the field is not in a row.
    const Caso casi[] = {
        {"cliente", [](Immissione& r) { r.intestatario.clear(); }, "NON E' STATO INSERITO IL CLIENTE", errore,
         Fuoco::intestatario, -1},
        {"numero", [](Immissione& r) { r.numero = "000"; }, "NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO", errore,
         Fuoco::numero, -1},
        {"totale", [](Immissione& r) { r.totale.clear(); }, "NON E' STATO INSERITO L'IMPORTO DELLA FATTURA", errore,
         Fuoco::totale, -1},
        {"sbilancio", [](Immissione& r) { r.valoretotale = 1230.46; }, "0,01", "SBILANCIO", Fuoco::nessuno, -1},
        {"conto senza imponibile", riga(2, 0, 0, "RICAVI VENDITE", "22"),
         "E' STATO INSERITO IL CONTO MA NON L'IMPONIBILE", errore, Fuoco::imponibile, 2},
        {"imponibile senza conto", riga(3, 100, 0, "", "22"), "E' STATO INSERITO L'IMPONIBILE MA NON IL CONTO ",
         errore, Fuoco::conto, 3},
        {"imponibile negativo senza conto", riga(3, -100, 0, "", "22"),
         "E' STATO INSERITO L'IMPONIBILE MA NON IL CONTO ", errore, Fuoco::conto, 3},
        {"imponibile senza codice", riga(4, -100, 0, "RICAVI VENDITE", ""),
         "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", errore, Fuoco::codiceiva, 4},
        {"iva senza conto", riga(5, 0, -5, "", "22"), "E' STATO INSERITO UN IMPORTO IVA MA NON IL CONTO", errore,
         Fuoco::conto, 5},
        {"iva senza codice", riga(6, 100, 5, "RICAVI VENDITE", ""),
         "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", errore, Fuoco::codiceiva, 6},
        {"iva negativa senza codice", riga(6, 0, -5, "RICAVI VENDITE", ""),
         "E' STATO INSERITO IL CONTO MA NON L'IMPONIBILE", errore, Fuoco::imponibile, 6},
        {"iva sola senza codice", riga(6, 0, 5, "", ""), "E' STATO INSERITO UN IMPORTO IVA MA NON IL CONTO", errore,
         Fuoco::conto, 6},
        // The field checks again (an account renamed, retyped or removed).
        {"cliente rinominato", [](Immissione& r) { r.intestatario = "CARTOLERIA NER"; }, "", "", Fuoco::intestatario,
         -1},
        {"cliente di altro tipo", [](Immissione& r) { r.intestatario = "AGENTE BLU"; }, "", "", Fuoco::intestatario,
         -1},
        {"conto di altro tipo", [](Immissione& r) { r.righe[1].conto = "CLIENTE SENZA"; }, "", "", Fuoco::conto, 1},
        {"codice non in tabella", [](Immissione& r) { r.righe[1].codiceiva = "99"; }, "", "", Fuoco::codiceiva, 1},
        {"codice indetraibile", [](Immissione& r) { r.righe[1].codiceiva = "IN"; }, "", "", Fuoco::codiceiva, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // controlla() may rewrite the entry it is given, as the document date below shows, so each
        // case starts from a fresh invoice.
        Immissione r = fattura();
        c.cambia(r);
        const Esito e = controlla(tipovendita, r);
        EXPECT_FALSE(e.superato);
        EXPECT_EQ(e.messaggio, c.messaggio);
        EXPECT_EQ(e.titolo, c.titolo);
        EXPECT_EQ(e.campo, c.campo);
        EXPECT_EQ(e.riga, c.riga);
        EXPECT_TRUE(e.segnale);
    }
    Immissione r = fattura();
    // A document date that still holds the blanks of the input mask and just the year is taken as
    // not typed: the check passes and puts the registration date, 03/02/2025, in its place.
    r.datadocumento = "__/__/2025";
    EXPECT_TRUE(controlla(tipovendita, r).superato);
    EXPECT_EQ(r.datadocumento, "03/02/2025");
}

TEST_F(RegistrazioniProva, UnaDataImpossibileFermaLaRegistrazioneConIlSuoMessaggio) {
    risposte.atteso(ui::esclamazione, errore, "La data inserita non è valida");
    Immissione r = fattura();
    r.datareg = "31/02/2025";
    const Esito e = controlla(tipovendita, r);
    EXPECT_FALSE(e.superato);
    EXPECT_EQ(e.campo, Fuoco::datareg);
    // The box has been shown inside the check, so the result carries no message and `segnale` is
    // off, while it is on for the refusals in the table of the previous test.
    EXPECT_FALSE(e.segnale);
    EXPECT_EQ(e.messaggio, "");
    risposte.verifica();
    risposte.atteso(ui::esclamazione, errore, "La data inserita non è valida");
    r = fattura();
    r.datadocumento = "31/02/2025";
    EXPECT_EQ(controlla(tipovendita, r).campo, Fuoco::datadocumento);
}

TEST_F(RegistrazioniProva, ValoriCheIlRegistroNonContieneRifiutatiSenzaScrivereNulla) {
    const QString data = "La data inserita non è valida", numero = "Il numero inserito non è valido";
    const Tipo& notafornitore = tipo(Genere::notacreditofornitore);
    const Tipo& corrispettivo = tipo(Genere::corrispettivo);
    // Takes the entry by value and turns the sales invoice into a purchase: supplier, protocol 41,
    // supplier's number 315 and a cost account on both rows. Without these a purchase case could
    // be refused for another reason than the one it tests.
    const auto perfornitore = [](Immissione r) {
        r.intestatario = "FORNITURE GIALLI";
        r.protocollo = "41";
        r.numero = "315";
        for (int i : {0, 1}) r.righe[size_t(i)].conto = "COSTI ACQUISTI";
        return r;
    };
    // registra() is called here without controlla() before it, so these limits hold for a caller
    // that skips the check. A sales number must be there and has at most five digits, 100000 being
    // refused; a protocol follows the same rule; a supplier's number has at most six digits,
    // 1000000 being refused. Dates must exist: 29/02/2025 is refused because 2025 is not a leap
    // year.
    const struct {
        const char* nome;
        const Tipo& t;
        std::function<void(Immissione&)> cambia;
        QString messaggio;
        Fuoco campo;
    } casi[] = {
        {"data di registrazione inesistente", tipovendita, [](Immissione& r) { r.datareg = "31/02/2025"; }, data,
         Fuoco::datareg},
        {"data di registrazione come chiave", tipoacquisto, [](Immissione& r) { r.datareg = "20250231"; }, data,
         Fuoco::datareg},
        {"data del corrispettivo", corrispettivo, [](Immissione& r) { r.datareg = "29/02/2025"; }, data,
         Fuoco::datareg},
        {"data del documento inesistente", notacliente, [](Immissione& r) { r.datadocumento = "30/02/2025"; },
         data, Fuoco::datadocumento},
        {"data del documento vuota", notafornitore, [](Immissione& r) { r.datadocumento = ""; }, data,
         Fuoco::datadocumento},
        {"numero negativo", tipovendita, [](Immissione& r) { r.numero = "-3"; }, numero, Fuoco::numero},
        {"numero di sei cifre", notacliente, [](Immissione& r) { r.numero = "100000"; }, numero, Fuoco::numero},
        {"numero di vendita di dodici cifre", tipovendita, [](Immissione& r) { r.numero = "123456789012"; }, numero,
         Fuoco::numero},
        {"numero di vendita vuoto", tipovendita, [](Immissione& r) { r.numero = ""; }, numero, Fuoco::numero},
        {"numero del fornitore di sette cifre", tipoacquisto, [](Immissione& r) { r.numero = "1000000"; }, numero,
         Fuoco::numero},
        {"numero del fornitore con lettere", notafornitore, [](Immissione& r) { r.numero = "31a"; }, numero,
         Fuoco::numero},
        {"protocollo negativo", tipoacquisto, [](Immissione& r) { r.protocollo = "-3"; }, numero, Fuoco::protocollo},
        {"protocollo di sei cifre", notafornitore, [](Immissione& r) { r.protocollo = "100000"; }, numero,
         Fuoco::protocollo},
        {"protocollo vuoto", tipoacquisto, [](Immissione& r) { r.protocollo = ""; }, numero, Fuoco::protocollo},
    };
    const auto prima = stato();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Immissione r = c.t.acquisti ? perfornitore(fattura()) : fattura();
        c.cambia(r);
        const Registrazione esito = registra(c.t, r);
        EXPECT_FALSE(esito.registrata);
        // The refusal comes back in the result and no box is shown, which the count of received
        // boxes confirms after the loop.
        EXPECT_FALSE(esito.rifiuto.superato);
        EXPECT_EQ(esito.rifiuto.messaggio, c.messaggio);
        EXPECT_EQ(esito.rifiuto.titolo, errore);
        EXPECT_EQ(esito.rifiuto.campo, c.campo);
        EXPECT_EQ(stato(), prima);
    }
    EXPECT_EQ(risposte.ricevuti.size(), 0u);
    // A supplier's number may be missing, or 0; five digits with their zeros
    // are a sales number.
    Immissione r = perfornitore(fattura());
    r.numero = "";
    EXPECT_TRUE(registra(tipoacquisto, r).registrata);
    r.numero = "0";
    // Protocol 41 is taken by the registration just made, so the second one needs a protocol of
    // its own.
    r.protocollo = "42";
    EXPECT_TRUE(registra(tipoacquisto, r).registrata);
    r = fattura();
    r.numero = "00007";
    EXPECT_TRUE(registra(tipovendita, r).registrata);
    EXPECT_EQ(tutti<recivavendite>("iv")[0].record.numerodocumento, "00007");
}

TEST_F(RegistrazioniProva, FatturaDiVenditaCampoPerCampo) {
    // The commit count is read before the registration and compared after it: one commit covers
    // register rows, detail rows, deadlines and counters.
    const std::uint64_t commit = VmxCommitCount();
    Immissione r = fattura();
    ASSERT_TRUE(controlla(tipovendita, r).superato);
    const Registrazione esito = registra(tipovendita, r);
    ASSERT_TRUE(esito.registrata);
    EXPECT_EQ(esito.numreg, "00000058");
    EXPECT_EQ(VmxCommitCount() - commit, 1u);

    const auto iv = tutti<recivavendite>("iv");
    ASSERT_EQ(iv.size(), 2u);
    // The registration number and the row keys come from the same counter: 58 goes to the
    // registration, 59 and 60 to its two rows. The next registration therefore gets 61, not 59.
    EXPECT_EQ(iv[0].chiave, " 59");
    EXPECT_EQ(iv[1].chiave, " 60");
    // Whole encoded records are compared rather than chosen fields, so a field that is not set
    // here must be at its default in the stored row too.
    recivavendite atteso;
    atteso.mese = "02";
    atteso.numerodocumento = "00007";
    atteso.datadocumento = "31/01/2025";
    atteso.intestatario = "00061";
    atteso.imponibile = 1000;
    atteso.codiceiva = "22";
    atteso.aliquota = " 22";
    atteso.imposta = 220;
    atteso.datareg = "03/02/2025";
    atteso.contropartita = "00070";
    atteso.chiavedata = "2025020300007";
    atteso.numreg = "00000058";
    EXPECT_EQ(codifica(iv[0].record).dati, codifica(atteso).dati);
    atteso.imponibile = 10;
    atteso.codiceiva = "45";
    atteso.aliquota = " 4.5";
    atteso.imposta = 0.45;
    EXPECT_EQ(codifica(iv[1].record).dati, codifica(atteso).dati);

    const auto tt = tutti<recrigaregistrazione>("tt");
    ASSERT_EQ(tt.size(), 2u);
    // Keys compare as text and " 10" comes before " 9", so tt[1] is the first row of the invoice
    // and tt[0] the second.
    EXPECT_EQ(tt[0].chiave, " 10");
    EXPECT_EQ(tt[1].chiave, " 9");
    const recrigaregistrazione prima{"00000058", "RICAVI VENDITE", "1.000,00", "22", "220,00"};
    const recrigaregistrazione seconda{"00000058", "RICAVI VENDITE", "10,00", "45", "0,45"};
    EXPECT_EQ(codifica(tt[1].record).dati, codifica(prima).dati);
    EXPECT_EQ(codifica(tt[0].record).dati, codifica(seconda).dati);
    EXPECT_EQ(progressivo("iv"), 60);
    EXPECT_EQ(progressivo("dati"), 10);

    const auto sd = tutti<recscadenzacliente>("sd");
    ASSERT_EQ(sd.size(), 2u);
    // 1230.45 does not halve to the cent: it is split into 615.23 and 615.22. Adding the two up
    // shows that no cent is lost, and the sum of doubles is compared with a small tolerance.
    double somma = 0;
    for (const auto& s : sd) {
        EXPECT_EQ(s.record.numerofattura, "00007");
        EXPECT_EQ(s.record.datafattura, "20250131");
        EXPECT_EQ(s.record.intestatario, "00061");
        EXPECT_EQ(s.record.datapagamento, "");
        somma += s.record.importo;
    }
    EXPECT_DOUBLE_EQ(somma, 1230.45);
    EXPECT_EQ(progressivo("scaclird"), 2);

    // The number is taken now, also by the credit notes.
    r = fattura();
    const Esito e = controlla(notacliente, r);
    EXPECT_EQ(e.messaggio, "Fattura già registrata");
    EXPECT_EQ(e.campo, Fuoco::numero);
}

TEST_F(RegistrazioniProva, NotaDiCreditoNegataSenzaScadenze) {
    Immissione r = fattura();
    r.numero = "8";
    ASSERT_TRUE(controlla(notacliente, r).superato);
    const Registrazione esito = registra(notacliente, r);
    ASSERT_TRUE(esito.registrata);
    const auto iv = tutti<recivavendite>("iv");
    ASSERT_EQ(iv.size(), 2u);
    // The register holds the amounts with the sign turned, while the detail rows keep the text
    // without a minus: -1000 here, "1.000,00" there.
    EXPECT_EQ(iv[0].record.imponibile, -1000);
    EXPECT_EQ(iv[0].record.imposta, -220);
    EXPECT_EQ(iv[1].record.imponibile, -10);
    EXPECT_EQ(iv[1].record.imposta, -0.45);
    EXPECT_EQ(iv[0].record.numerodocumento, "00008");
    const auto tt = tutti<recrigaregistrazione>("tt");
    ASSERT_EQ(tt.size(), 2u);
    EXPECT_EQ(tt[1].record.imponibile, "1.000,00");
    EXPECT_EQ(tt[1].record.importoiva, "220,00");
    EXPECT_TRUE(tutti<recscadenzacliente>("sd").empty());
    EXPECT_EQ(progressivo("scaclird"), 0);

    // A number a document issue wrote is taken too.
    recivavendite documento;
    // This row has a registration and an origin of its own, and the clash is still found through
    // its number: "12" as typed matches the stored 00012.
    documento.numerodocumento = "00012";
    documento.numreg = "00000001";
    documento.origine = 2;
    scrivi("iv", " 1", documento);
    r = fattura();
    r.numero = "12";
    EXPECT_EQ(controlla(notacliente, r).messaggio, "Fattura già registrata");
}

TEST_F(RegistrazioniProva, UnGuastoAOgniScritturaNonLasciaNulla) {
    struct Guasto {
        const char* archivio;
        VmxChiamata chiamata;
        int ennesima;
        qint16 stato;
        const char* operazione;
        const char* nomearchivio;
        int posizione;
    };
    // `ennesima` picks the call that fails: the second write to "iv" fails when one register row
    // is already in place, the second to "sd" when one deadline is. The counters are written
    // several times in one registration, and the first and the fourth write report different
    // positions, 245 and 248. A failed commit reports position 246, the register row's.
    const Guasto guasti[] = {
        {"pr", VmxChiamata::put, 1, 13, "registrazione dati", "progressivi", 245},
        {"iv", VmxChiamata::put, 1, 7, "registrazione dati", "iva vendite", 246},
        {"iv", VmxChiamata::put, 2, 11, "registrazione dati", "iva vendite", 246},
        {"pr", VmxChiamata::put, 4, 7, "registrazione dati", "progressivi", 248},
        {"tt", VmxChiamata::put, 2, 13, "registrazione dati", "tt", 250},
        {"sd", VmxChiamata::put, 2, 7, "registrazione dati", "scad. clienti rd", 71},
        {"iv", VmxChiamata::commit, 1, 13, "registrazione dati", "iva vendite", 246},
    };
    const auto prima = stato();
    for (const Guasto& g : guasti) {
        SCOPED_TRACE(std::string(g.archivio) + " " + std::to_string(g.ennesima));
        VmxArmaGuasto(nomearchivio(g.archivio), g.chiamata, g.ennesima, g.stato);
        atteso(g.stato, g.operazione, g.nomearchivio, g.posizione);
        Immissione r = fattura();
        EXPECT_FALSE(registra(tipovendita, r).registrata);
        // A path that forgot to roll back would leave the transaction open and show up here,
        // before the state is compared.
        EXPECT_FALSE(VmxInTrans());
        risposte.verifica();
        VmxDisarmaGuasti();
        // The state includes the counters, so the numbers drawn before the failure must be back as
        // well as the rows.
        EXPECT_EQ(stato(), prima);
    }
    // And then it registers whole.
    Immissione r = fattura();
    EXPECT_TRUE(registra(tipovendita, r).registrata);
}

TEST_F(RegistrazioniProva, LaRevisioneSostituisceRigheEScadenzeDellaSolaFattura) {
    Immissione r = fattura();
    const Registrazione prima = registra(tipovendita, r);
    ASSERT_TRUE(prima.registrata);
    // One of its two deadlines paid; another year's and another invoice's
    // of the same customer, another customer's under the same number.
    auto sd = tutti<recscadenzacliente>("sd");
    ASSERT_EQ(sd.size(), 2u);
    sd[0].record.datapagamento = "20250210";
    scrivi("sd", sd[0].chiave, sd[0].record);
    scrivi("sd", "00000090", scadenzaprova<recscadenzacliente>("00007", "20240315", "00061", 50, "20240415", "", "rd"));
    scrivi("sd", "00000091", scadenzaprova<recscadenzacliente>("00009", "20250131", "00061", 60, "20250228", "", "rd"));
    scrivi("sd", "00000092", scadenzaprova<recscadenzacliente>("00007", "20250131", "00064", 70, "20250228", "", "rd"));

    // Describes the registration to be replaced by its number, party, document number and date.
    // Its `impronta` is taken now, while the registration is still the one being revised.
    Sostituita s{"00000058", "00061", "00007", "31/01/2025", true, 1290, impronta(tipovendita, "00000058")};
    r = fattura();
    r.righe[1] = {};
    r.totale = "1.220,00";
    r.valoretotale = 1220;
    // The number of the registration being replaced is passed along. Without it the check would
    // find invoice 7 in the register and answer that it is already registered.
    ASSERT_TRUE(controlla(tipovendita, r, s.numreg).superato);
    const Registrazione nuova = registra(tipovendita, r, &s);
    ASSERT_TRUE(nuova.registrata);
    // The first registration left the counter at 60 after its two rows, so the revision becomes
    // 61. The two detail rows of 58 are not removed from "tt", as the next checks show.
    EXPECT_EQ(nuova.numreg, "00000061");
    const auto iv = tutti<recivavendite>("iv");
    ASSERT_EQ(iv.size(), 1u);
    EXPECT_EQ(iv[0].record.numreg, "00000061");
    EXPECT_EQ(conchiave(tutti<recrigaregistrazione>("tt"), "00000058").size(), 2u);
    sd = tutti<recscadenzacliente>("sd");
    // Two deadlines of the invoice and three that must not be touched. Open deadline 2 was deleted
    // and written again as 3 with what is owed, 1220 - 615.23 = 604.77.
    ASSERT_EQ(sd.size(), 5u);
    QStringList rimaste;
    for (const auto& l : sd)
        rimaste << l.chiave + ":" + l.record.intestatario + "/" + l.record.numerofattura + "/" +
                       l.record.datafattura + "/" + l.record.datapagamento;
    // The paid deadline stays as it was; the new one is what is still owed.
    EXPECT_EQ(rimaste, QStringList({"00000001:00061/00007/20250131/20250210", "00000003:00061/00007/20250131/",
                                    "00000090:00061/00007/20240315/", "00000091:00061/00009/20250131/",
                                    "00000092:00064/00007/20250131/"}));

    // The same registration revised again from a window that loaded it
    // before: gone, refused as a stale copy, nothing written.
    const auto dopo = stato();
    // `s` still names 58, which the revision replaced. The refusal comes back in the result and
    // not in a box, and the state stays as it was.
    const Registrazione vecchia = registra(tipovendita, r, &s);
    EXPECT_FALSE(vecchia.registrata);
    EXPECT_EQ(vecchia.rifiuto.messaggio,
              "Il documento è stato modificato da un'altra postazione: caricarlo di nuovo");
    EXPECT_EQ(vecchia.rifiuto.titolo, "Errore");
    risposte.verifica();
    EXPECT_EQ(stato(), dopo);
    // And annulling it then has nothing to do.
    EXPECT_TRUE(annulla(tipovendita, s));
    EXPECT_EQ(stato(), dopo);

    s.numreg = "00000061";
    // One of its deadlines held by a payment at another workstation: the
    // annulment waits for it, and beyond the wait gives up, nothing written.
    {
        // The wait is a global: it is shortened here so that the test does not sit through the
        // full one, and put back at the end of the block.
        const int attesa = attesablocco;
        attesablocco = 30;
        qint32 altra = 0;
        // A second handle plays the other workstation. It locks deadline 3, the open one, so the
        // annulment cannot get hold of all the records it has to delete.
        ASSERT_EQ(VmxOpen(nomearchivio("sd"), 0, 3, altra, VmxPassword), 0);
        ASSERT_EQ(VmxLock(altra, "00000003"), 0);
        const auto bloccata = stato();
        risposte.atteso(ui::esclamazione, errorearchivi,
                        rapportoattesa(3, "lettura dati", "scad. clienti rd"));
        EXPECT_FALSE(annulla(tipovendita, s));
        risposte.verifica();
        EXPECT_EQ(stato(), bloccata);
        VmxUnlock(altra, "00000003");
        VmxClose(altra);
        attesablocco = attesa;
    }
    EXPECT_TRUE(annulla(tipovendita, s));
    EXPECT_TRUE(tutti<recivavendite>("iv").empty());
    EXPECT_EQ(tutti<recscadenzacliente>("sd").size(), 3u);
}

TEST_F(RegistrazioniProva, LaRevisioneRiportaIPagamentiDelleScadenze) {
    // The arguments are the name, the number of instalments and the month of the first: two from
    // the second month give, for an invoice of 31/01/2025, 31 March and 30 April.
    scrivi("cpag", "02", condizioneprova("60-90 gg", 2, 2));
    Immissione acquistatacambiata = fatturaacquisto();
    acquistatacambiata.totale = "244,00";
    acquistatacambiata.valoretotale = 244;
    acquistatacambiata.righe[0] = {"COSTI ACQUISTI", "200,00", "22", "44,00", 200, 44};
    Immissione vendutacambiata = fattura();
    vendutacambiata.righe[1] = {};
    vendutacambiata.totale = "1.220,00";
    vendutacambiata.valoretotale = 1220;

    // The revisions in turn: the same invoice, another total, another
    // condition of the party, the first condition again.
    const struct {
        const char* nome;
        const char* pagamento;
        bool cambiata;
    } passi[] = {{"stessa fattura", "30-60 gg", false},
                 {"altro totale", "30-60 gg", true},
                 {"altra condizione", "60-90 gg", true},
                 {"condizione di prima", "30-60 gg", true}};
    // The sale's 1230.45 splits into 615.23, paid, and 615.22. With the total at 1220 the rest is
    // 604.77. Under 60-90 the paid one counts as the first instalment although its day is not
    // among the condition's, so the rest falls on the second, 30 April. The purchase's 110 gives
    // two of 55, and with 244 the rest is 189. The key of the open deadline rises at each step
    // because it is written anew.
    const struct {
        Genere genere;
        QString codice, nome, tipoconto;
        Immissione fattura, cambiata;
        const char* pagata;  // the payment date of its first deadline
        QStringList registrata;
        std::array<QStringList, 4> attese;  // after each revision
    } casi[] = {
        // The paid deadline stays as it was (key, due date, amount,
        // payment); what is still owed goes on the instalments left; under
        // a condition with no instalment on its day it stands for the first.
        {Genere::fatturavendita, "00061", "CARTOLERIA NERI", "c", fattura(), vendutacambiata, "20250210",
         {"00000001 00007 20250131 00061 615.23 20250228 20250210 rd",
          "00000002 00007 20250131 00061 615.22 20250331  rd"},
         {QStringList{"00000001 00007 20250131 00061 615.23 20250228 20250210 rd",
                      "00000003 00007 20250131 00061 615.22 20250331  rd"},
          {"00000001 00007 20250131 00061 615.23 20250228 20250210 rd",
           "00000004 00007 20250131 00061 604.77 20250331  rd"},
          {"00000001 00007 20250131 00061 615.23 20250228 20250210 rd",
           "00000005 00007 20250131 00061 604.77 20250430  rd"},
          {"00000001 00007 20250131 00061 615.23 20250228 20250210 rd",
           "00000006 00007 20250131 00061 604.77 20250331  rd"}}},
        {Genere::fatturaacquisto, "00062", "FORNITURE GIALLI", "f", fatturaacquisto(), acquistatacambiata, "20250301",
         {"00000001 000315 20250205 00062 55 20250305 20250301 rd", "00000002 000315 20250205 00062 55 20250405  rd"},
         {QStringList{"00000001 000315 20250205 00062 55 20250305 20250301 rd",
                      "00000003 000315 20250205 00062 55 20250405  rd"},
          {"00000001 000315 20250205 00062 55 20250305 20250301 rd",
           "00000004 000315 20250205 00062 189 20250405  rd"},
          {"00000001 000315 20250205 00062 55 20250305 20250301 rd",
           "00000005 000315 20250205 00062 189 20250505  rd"},
          {"00000001 000315 20250205 00062 55 20250305 20250301 rd",
           "00000006 000315 20250205 00062 189 20250405  rd"}}},
    };
    for (const auto& k : casi) {
        const Tipo& t = tipo(k.genere);
        SCOPED_TRACE(t.finestra.toStdString());
        const auto scadenze = [&] {
            return t.acquisti ? righescadenze<recscadenzafornitore>(nomearchivio("sf"))
                              : righescadenze<recscadenzacliente>(nomearchivio("sd"));
        };
        Immissione r = k.fattura;
        const Registrazione prima = registra(t, r);
        ASSERT_TRUE(prima.registrata);
        if (t.acquisti)
            pagaprima<recscadenzafornitore>("sf", k.pagata);
        else
            pagaprima<recscadenzacliente>("sd", k.pagata);
        ASSERT_EQ(scadenze(), k.registrata);
        QString numreg = prima.numreg;
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(passi[i].nome);
            // Rewrites the party with the condition of this step before the registration is
            // loaded, since the revision works from the condition the party has now.
            conto(k.codice, k.nome, k.tipoconto, passi[i].pagamento);
            r = passi[i].cambiata ? k.cambiata : k.fattura;
            const Sostituita s = sostituita(caricarevisione(k.genere, numreg));
            ASSERT_TRUE(controlla(t, r, s.numreg).superato);
            const auto commit = VmxCommitCount();
            const Registrazione nuova = registra(t, r, &s);
            ASSERT_TRUE(nuova.registrata);
            EXPECT_EQ(VmxCommitCount(), commit + 1);
            // The revision has a new number; the next step must load that one, the old being gone.
            numreg = nuova.numreg;
            EXPECT_EQ(scadenze(), k.attese[i]);
        }
        // Annulled, it takes its deadlines with it, the paid one too.
        EXPECT_TRUE(annulla(t, sostituita(caricarevisione(k.genere, numreg))));
        EXPECT_EQ(scadenze(), QStringList());
    }
    risposte.verifica();
}

TEST_F(RegistrazioniProva, IlProtocolloSaleSoltantoEUnoPresoEdRifiutato) {
    const Tipo& a = tipoacquisto;
    Immissione r = fattura();
    r.intestatario = "FORNITURE GIALLI";
    r.righe[0].conto = r.righe[1].conto = "COSTI ACQUISTI";
    // With the counter at 40 the proposal is 41, and 40 is left in `ultimoprotocollo`. The counter
    // is seen at 41 after the invoice has been registered.
    r.protocollo = QString::number(propostaprotocollo());
    EXPECT_EQ(r.protocollo, "41");
    EXPECT_EQ(ultimoprotocollo, 40);
    r.numero = "315";
    ASSERT_TRUE(controlla(a, r).superato);
    ASSERT_TRUE(registra(a, r).registrata);
    EXPECT_EQ(progressivo("prot1"), 41);
    const auto ia = tutti<recivaacquisti>("ia");
    ASSERT_EQ(ia.size(), 2u);
    EXPECT_EQ(ia[0].record.protocollo, "00041");
    EXPECT_EQ(ia[0].record.numerodocumento, "000315");
    EXPECT_EQ(tutti<recscadenzafornitore>("sf").size(), 2u);
    EXPECT_EQ(tutti<recscadenzafornitore>("sf")[0].record.numerofattura, "000315");

    // A protocol below the counter is accepted if free and does not pull the counter back. 45
    // pushes it forward, and the numbers skipped between are not proposed: the next is 46.
    r.protocollo = "33";
    ASSERT_TRUE(registra(a, r).registrata);
    EXPECT_EQ(progressivo("prot1"), 41);
    r.protocollo = "45";
    ASSERT_TRUE(registra(a, r).registrata);
    EXPECT_EQ(progressivo("prot1"), 45);
    EXPECT_EQ(propostaprotocollo(), 46);
    // Registered meanwhile: refused under the lock, nothing written.
    const auto dopo = stato();
    // The supplier's number 315 went through three times; what may not repeat is the protocol.
    r.protocollo = "41";
    const Registrazione e = registra(a, r);
    EXPECT_FALSE(e.registrata);
    EXPECT_EQ(e.rifiuto.messaggio, "Protocollo già registrato");
    EXPECT_EQ(e.rifiuto.campo, Fuoco::protocollo);
    EXPECT_EQ(stato(), dopo);
}

namespace {

// Every box with whether a transaction was open when it came.
class Sorvegliante : public ui::Risponditore {
public:
    // Answers a box with OK and notes its text, prefixed by whether a transaction was open at that
    // moment. A box inside a transaction would keep the archives held until the user answers.
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        boxes << (VmxInTrans() ? "dentro: " : "dopo: ") + m.testo;
        return ui::rok;
    }
    void beep() override {}
    QStringList boxes;
};

}  // namespace

TEST_F(RegistrazioniProva, NessunBoxATransazioneAperta) {
    Sorvegliante s;
    ui::installarisponditore(&s);
    // The second detail row fails after earlier writes have gone through, so there is a
    // transaction to roll back before the report is shown.
    VmxArmaGuasto(nomearchivio("tt"), VmxChiamata::put, 2, 7);
    Immissione r = fattura();
    EXPECT_FALSE(registra(tipovendita, r).registrata);
    // A condition no longer registered: told after, registered without
    // deadlines.
    conto("00061", "CARTOLERIA NERI", "c", "60 gg");
    EXPECT_TRUE(registra(tipovendita, r).registrata);
    // `s` is a local whose address was installed, so the fixture's responder goes back in before
    // it is destroyed.
    ui::installarisponditore(&risposte);
    EXPECT_EQ(s.boxes, QStringList({"dopo: " + rapporto(7, "registrazione dati", "tt", 250),
                                    "dopo: La condizione di pagamento 60 gg non risulta più registrata"}));
    EXPECT_EQ(tutti<recivavendite>("iv").size(), 2u);
    EXPECT_TRUE(tutti<recscadenzacliente>("sd").empty());
}

TEST_F(RegistrazioniProva, UnBloccoNonConcessoLasciaGliAltriPrimaDelRapporto) {
    qint32 altra = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, altra, VmxPassword), 0);
    // The other handle holds the counter record "dati" and leaves "iv" free, so the registration
    // has to wait for the first and give up while it may already hold the second.
    ASSERT_EQ(VmxLock(altra, "dati"), 0);
    attesablocco = 50;
    // When the report comes, "iv" is free for another workstation.
    class Controllo : public ui::Risponditore {
    public:
        explicit Controllo(qint32 h) : h_(h) {}
        ui::Risposta messaggio(const ui::Messaggio& m) override {
            // Tries the lock from the other workstation at the very moment of the report: 0 means
            // that the registration has already let go of "iv". The trial lock is dropped at once.
            testi << m.testo + (VmxLock(h_, "iv") == 0 ? " (iv libero)" : " (iv preso)");
            VmxUnlock(h_, "iv");
            return ui::rok;
        }
        void beep() override {}
        QStringList testi;

    private:
        qint32 h_;
    } controllo(altra);
    ui::installarisponditore(&controllo);
    const auto prima = stato();
    Immissione r = fattura();
    EXPECT_FALSE(registra(tipovendita, r).registrata);
    ui::installarisponditore(&risposte);
    VmxClose(altra);
    EXPECT_EQ(controllo.testi, QStringList({rapportoattesa(3, "lettura dati", "progressivi") + " (iv libero)"}));
    EXPECT_EQ(stato(), prima);
}

namespace {

// The first `quante` deadlines of invoice `numero` paid on `data`.
template <class R>
void pagaprime(const QString& codice, const QString& numero, int quante, const QString& data) {
    // The countdown stands after the number test, so it moves just for deadlines of this invoice;
    // with `quante` at 0 nothing is paid.
    for (auto& l : tutti<R>(nomearchivio(codice)))
        if (l.record.numerofattura == numero && quante-- > 0) {
            l.record.datapagamento = data;
            AziendaProva::scrivi(codice, l.chiave, l.record);
        }
}

// The deadlines of a sales (or, `fornitori`, purchase) invoice `numero`
// without their keys, in key order.
QStringList scadenzedi(bool fornitori, const QString& numero) {
    // A line starts with the eight-digit key and a space: mid(9) cuts them off, and the second
    // word is the invoice number. Without keys the lists can be compared whichever numbers the
    // counter gave.
    QStringList l;
    for (const QString& r : fornitori ? righescadenze<recscadenzafornitore>(nomearchivio("sf"))
                                      : righescadenze<recscadenzacliente>(nomearchivio("sd")))
        if (r.section(' ', 1, 1) == numero) l << r.mid(9);
    return l;
}

}  // namespace

// A sales or purchase invoice revised through its registration: its paid
// instalments stay as they were, what is still owed goes on the others by
// the condition's rule, a difference with none left (or paid beyond the
// total) one deadline on the last due date; they add up to the total.
TEST_F(RegistrazioniProva, LaRevisioneTieneLeRatePagateERipartisceIlResto) {
    scrivi("cpag", "03", condizioneprova("30-60-90 gg", 3, 1));
    // 244 in three gives 81.34, 81.33 and 81.33, the odd cent on the first. Raised to 268.40 with
    // the first paid, 187.06 is left, two of 93.53; lowered to 122, 40.66 is left, two of 20.33.
    // With two instalments of 122 and the first paid, a total of 61 leaves -61 on the second. With
    // all three paid the extra 24.40 becomes a fourth deadline on the last date.
    const struct {
        const char* nome;
        const char* pagamento;
        int pagate;
        double imponibile, iva;
        // Amount, due day and month, paid: after "<number> <date> <party> ".
        std::vector<std::tuple<const char*, const char*, bool>> rate;
    } casi[] = {
        {"tre rate, prima pagata, totale alzato", "30-60-90 gg", 1, 220, 48.40,
         {{"81.34", "1", true}, {"93.53", "2", false}, {"93.53", "3", false}}},
        {"tre rate, prima pagata, totale abbassato", "30-60-90 gg", 1, 100, 22,
         {{"81.34", "1", true}, {"20.33", "2", false}, {"20.33", "3", false}}},
        {"due rate, prima pagata, totale alzato", "30-60 gg", 1, 220, 48.40, {{"122", "1", true}, {"146.4", "2", false}}},
        {"due rate, prima pagata, sotto il pagato", "30-60 gg", 1, 50, 11, {{"122", "1", true}, {"-61", "2", false}}},
        {"tutte pagate, totale alzato", "30-60-90 gg", 3, 220, 48.40,
         {{"81.34", "1", true}, {"81.33", "2", true}, {"81.33", "3", true}, {"24.4", "3", false}}},
    };
    const struct {
        Genere genere;
        QString codice, nome, tipoconto, conto, datafattura;
        QStringList scadenze;  // the three due dates
    } generi[] = {
        {Genere::fatturavendita, "00061", "CARTOLERIA NERI", "c", "RICAVI VENDITE", "20250131",
         {"20250228", "20250331", "20250430"}},
        {Genere::fatturaacquisto, "00062", "FORNITURE GIALLI", "f", "COSTI ACQUISTI", "20250205",
         {"20250305", "20250405", "20250505"}},
    };
    // Runs on across sales and purchases: each case gets a number and a protocol of its own, 21
    // and 51 for the first, so that none is refused as already registered.
    int n = 0;
    for (const auto& g : generi) {
        const Tipo& t = tipo(g.genere);
        SCOPED_TRACE(t.finestra.toStdString());
        for (const auto& c : casi) {
            SCOPED_TRACE(c.nome);
            ++n;
            conto(g.codice, g.nome, g.tipoconto, c.pagamento);
            Immissione r = t.acquisti ? fatturaacquisto() : fattura();
            r.numero = QString::number(20 + n);
            r.protocollo = QString::number(50 + n);
            r.totale = "244,00";
            r.valoretotale = 244;
            r.righe[1] = {};
            r.righe[0] = {g.conto, "200,00", "22", "44,00", 200, 44};
            const Registrazione prima = registra(t, r);
            ASSERT_TRUE(prima.registrata);
            const QString numero = t.acquisti ? numeroacquisti(r.numero) : numerovendite(r.numero);
            if (t.acquisti)
                pagaprime<recscadenzafornitore>("sf", numero, c.pagate, "20250225");
            else
                pagaprime<recscadenzacliente>("sd", numero, c.pagate, "20250225");
            r.valoretotale = c.imponibile + c.iva;
            r.totale = QString::number(r.valoretotale);
            r.righe[0].valoreimponibile = c.imponibile;
            r.righe[0].valoreiva = c.iva;
            const Sostituita s = sostituita(caricarevisione(g.genere, prima.numreg));
            ASSERT_TRUE(registra(t, r, &s).registrata);
            QStringList attese;
            // The middle value is the ordinal of the due date, "1" for the first of `scadenze`. An
            // unpaid deadline joins an empty payment date, which shows as two spaces in a row.
            for (const auto& [importo, rata, pagata] : c.rate)
                attese << QStringList{numero, g.datafattura, g.codice, importo,
                                      g.scadenze[QString(rata).toInt() - 1], pagata ? "20250225" : "", "rd"}
                              .join(' ');
            EXPECT_EQ(scadenzedi(t.acquisti, numero), attese);
        }
    }
    risposte.verifica();
}

// Invoice 7 of the customer issued with deadlines of its own (its rows no
// longer in the register) beside the registration of invoice 7 for the same
// customer and day: revising the registration takes back and rewrites only
// the registration's deadlines and carries only its own payment.
TEST_F(RegistrazioniProva, LaRevisioneLasciaLeScadenzeDellaFatturaEmessaConLoStessoNumero) {
    scriviemessa("00007", "00000001", 100, 22);
    scrivi("sd", "00000081",
           scadenzaprova<recscadenzacliente>("00007", "20250131", "00061", 61, "20250228", "20250205", "rd"));
    scrivi("sd", "00000082",
           scadenzaprova<recscadenzacliente>("00007", "20250131", "00061", 61, "20250331", "", "rd"));
    const QStringList dellemessa = righescadenze<recscadenzacliente>(nomearchivio("sd"));
    ASSERT_EQ(dellemessa.size(), 2);
    // Two rounds on the same number: this works because the annulment at the end of each frees
    // invoice 7 again.
    for (const bool pagata : {false, true}) {
        SCOPED_TRACE(pagata);
        const Registrazione prima = registra(tipovendita, fattura());
        ASSERT_TRUE(prima.registrata);
        // The registration's first deadline paid (the issued invoice's
        // carry keys 81 and 82).
        for (auto& l : tutti<recscadenzacliente>("sd"))
            if (pagata && l.chiave < "00000081" && l.record.datascadenza == "20250228") {
                // The keys are eight digits long, so comparing them as text orders them as
                // numbers; those below 81 belong to the registration.
                l.record.datapagamento = "20250210";
                scrivi("sd", l.chiave, l.record);
            }
        Immissione r = fattura();
        r.righe[1] = {};
        r.totale = "1.220,00";
        r.valoretotale = 1220;
        const Sostituita s = sostituita(caricarevisione(Genere::fatturavendita, prima.numreg));
        const Registrazione nuova = registra(tipovendita, r, &s);
        ASSERT_TRUE(nuova.registrata);
        QStringList emesse, registrate;
        // The lines are divided by key into the issued invoice's and the registration's, and the
        // key is dropped, since the registration's change with each revision.
        for (const QString& l : righescadenze<recscadenzacliente>(nomearchivio("sd")))
            (l.startsWith("00000081") || l.startsWith("00000082") ? emesse : registrate) << l.mid(9);
        EXPECT_EQ(emesse, QStringList({dellemessa[0].mid(9), dellemessa[1].mid(9)}));
        // Paid: 615.23 stays and 1220 - 615.23 = 604.77 is owed. Unpaid: there is no payment to
        // keep, so 1220 is split afresh into two of 610.
        EXPECT_EQ(registrate, pagata ? QStringList({"00007 20250131 00061 615.23 20250228 20250210 rd",
                                                    "00007 20250131 00061 604.77 20250331  rd"})
                                     : QStringList({"00007 20250131 00061 610 20250228  rd",
                                                    "00007 20250131 00061 610 20250331  rd"}));
        // Annulled, it takes its own only.
        ASSERT_TRUE(annulla(tipovendita, sostituita(caricarevisione(Genere::fatturavendita, nuova.numreg))));
        EXPECT_EQ(righescadenze<recscadenzacliente>(nomearchivio("sd")), dellemessa);
    }
}

namespace {

// The deadlines of sales (or, `fornitori`, purchase) invoices as stored,
// each followed by " |" and the mark of the registration that wrote it.
QStringList segnate(bool fornitori) {
    QStringList l;
    // Pairs the text line and the record at the same index, so both lists must come from the same
    // archive in the same order, with no write in between.
    const auto aggiungi = [&](const auto& righe, const auto& letti) {
        for (std::size_t i = 0; i < letti.size(); ++i) l << righe[qsizetype(i)] + " |" + letti[i].record.riservato9;
    };
    if (fornitori)
        aggiungi(righescadenze<recscadenzafornitore>(nomearchivio("sf")), tutti<recscadenzafornitore>(nomearchivio("sf")));
    else
        aggiungi(righescadenze<recscadenzacliente>(nomearchivio("sd")), tutti<recscadenzacliente>(nomearchivio("sd")));
    return l;
}

// Those of `tutte` that carry the mark of registration `numreg` (with
// `altre`, those that do not).
QStringList di(const QStringList& tutte, const QString& numreg, bool altre = false) {
    // A mark is 2025 followed by the registration number. Comparing with `altre` flips the choice;
    // a deadline without a mark ends in " |" and so falls among the others.
    QStringList l;
    for (const QString& r : tutte)
        if (r.endsWith(" |2025" + numreg) != altre) l << r;
    return l;
}

// The party of the fixture's sales (or purchase) invoices: code, name, kind
// of account; and the invoice number typed as `battuto`, as stored.
struct Parte {
    QString codice, nome, tipoconto, numero;
};
// The kind of document decides the whole set: purchases use supplier 00062 and six-digit numbers,
// sales customer 00061 and five-digit ones.
Parte parte(const Tipo& t, const QString& battuto) {
    return t.acquisti ? Parte{"00062", "FORNITURE GIALLI", "f", numeroacquisti(battuto)}
                      : Parte{"00061", "CARTOLERIA NERI", "c", numerovendite(battuto)};
}

// The revision of registration `numreg` with `r`, as its window registers it.
Registrazione rivedi(const Tipo& t, const Immissione& r, Genere g, const QString& numreg) {
    // Loads and registers in one go, so the copy is not stale. Callers must carry on with the
    // number in the result, because a success replaces `numreg`.
    const Sostituita s = sostituita(caricarevisione(g, numreg));
    return registra(t, r, &s);
}

// Pays on `data` the deadline of registration `numreg` due on `scadenza`
// (the first of the registration when "").
template <class R>
void pagadi(const QString& codice, const QString& numreg, const QString& scadenza, const QString& data) {
    // Stops at the first match, so one call pays one deadline. If none matches, the failure is
    // recorded but the calling test goes on.
    for (auto& l : tutti<R>(nomearchivio(codice)))
        if (l.record.riservato9 == "2025" + numreg && (scadenza.isEmpty() || l.record.datascadenza == scadenza)) {
            l.record.datapagamento = data;
            AziendaProva::scrivi(codice, l.chiave, l.record);
            return;
        }
    ADD_FAILURE() << "nessuna scadenza di " << numreg.toStdString();
}

}  // namespace

// Invoice 7 of the customer issued (its rows no longer in the register), or
// purchase invoice 315 registered under protocol 45, beside the registration
// of the same number, party and day; the other's first deadline paid, the
// party's condition then changed. The registration revised as loaded, then
// with its own first deadline paid and another total, and annulled, takes
// back only what it wrote: the other's deadlines and payment stay as they
// were; a purchase registration revised and annulled in turn the same.
TEST_F(RegistrazioniProva, RevisioneEAnnullamentoPrendonoSoloLeScadenzeDellaRegistrazione) {
    scrivi("cpag", "05", condizioneprova("60-90 gg", 2, 2));
    // The equal totals matter: with number, date, party and amount all alike, the mark is what
    // separates the two sets. After the change to 60-90 the sale's halves move to 31 March and 30
    // April; its total lowered to 1220 leaves 604.77 beside the paid 615.23, and the purchase's
    // raised to 244 leaves 189 beside the paid 55.
    const struct {
        const char* nome;
        Genere genere;
        QString numero;        // as typed
        double altro;          // the other document's total
        QStringList nostre;    // the registration's after the first revision, after "<number> <date> <party> "
        QStringList rivista;   // after the second
    } casi[] = {
        {"vendita, totale uguale", Genere::fatturavendita, "7", 1230.45,
         {"615.23 20250331  rd", "615.22 20250430  rd"}, {"615.23 20250331 20250320 rd", "604.77 20250430  rd"}},
        {"vendita, metà", Genere::fatturavendita, "8", 600,
         {"615.23 20250331  rd", "615.22 20250430  rd"}, {"615.23 20250331 20250320 rd", "604.77 20250430  rd"}},
        {"acquisto, totale uguale", Genere::fatturaacquisto, "315", 110,
         {"55 20250405  rd", "55 20250505  rd"}, {"55 20250405 20250320 rd", "189 20250505  rd"}},
        {"acquisto, metà", Genere::fatturaacquisto, "316", 55,
         {"55 20250405  rd", "55 20250505  rd"}, {"55 20250405 20250320 rd", "189 20250505  rd"}},
    };
    int protocollo = 60;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const Tipo& t = tipo(c.genere);
        const auto [codice, nome, tipoconto, numero] = parte(t, c.numero);
        // The dates are those of the two fixture invoices, 05/02/2025 and 31/01/2025. With number
        // and party they form the part of a line common to both documents.
        const QString testa = numero + (t.acquisti ? " 20250205 " : " 20250131 ") + codice + " ";
        const auto senzachiave = [](const QStringList& righe) {
            QStringList l;
            for (const QString& r : righe) l << r.mid(9).section(" |", 0, 0);
            return l;
        };
        const auto con = [&](const QStringList& code) {
            QStringList l;
            for (const QString& r : code) l << testa + r;
            return l;
        };
        conto(codice, nome, tipoconto, "30-60 gg");
        // The other document.
        Immissione altra = fatturaacquisto();
        altra.numero = c.numero;
        altra.protocollo = QString::number(++protocollo);
        altra.valoretotale = c.altro;
        altra.totale = QString::number(c.altro);
        // Taxable and VAT add up to `c.altro`, which keeps the entry in balance: 110 is 100 + 10.
        // The entry is registered for purchases; the other sale is written straight into its
        // archive.
        altra.righe[0] = {"COSTI ACQUISTI", "", "22", "", c.altro - 10, 10};
        QString altro;
        if (t.acquisti) {
            const Registrazione r = registra(t, altra);
            ASSERT_TRUE(r.registrata);
            altro = r.numreg;
        } else {
            // One digit after seven zeros makes an eight-digit registration number, 00000007. That
            // holds for the one-digit sales numbers 7 and 8 used here, and stays clear of the
            // numbers from 58 on that registra() gives.
            altro = QStringLiteral("0000000%1").arg(c.numero);
            scriviemessa(numero, altro, c.altro - 100, 100);
            ASSERT_TRUE(generascadenze(nome, c.altro, numero, "20250131", altro));
        }
        Immissione nostra = t.acquisti ? fatturaacquisto() : fattura();
        nostra.numero = c.numero;
        nostra.protocollo = QString::number(++protocollo);
        Registrazione r = registra(t, nostra);
        ASSERT_TRUE(r.registrata);
        if (t.acquisti)
            pagadi<recscadenzafornitore>("sf", altro, "", "20250225");
        else
            pagadi<recscadenzacliente>("sd", altro, "", "20250225");
        // The reference for the rest of the case: keys, payment and marks of the other document,
        // to be found unchanged after each step on ours.
        const QStringList dellaltro = di(segnate(t.acquisti), altro);
        ASSERT_EQ(dellaltro.size(), 2);
        ASSERT_TRUE(dellaltro[0].contains(" 20250225 rd |"));
        ASSERT_EQ(di(segnate(t.acquisti), r.numreg).size(), 2);
        conto(codice, nome, tipoconto, "60-90 gg");

        r = rivedi(t, nostra, c.genere, r.numreg);
        ASSERT_TRUE(r.registrata);
        EXPECT_EQ(di(segnate(t.acquisti), altro), dellaltro);
        EXPECT_EQ(senzachiave(di(segnate(t.acquisti), r.numreg)), con(c.nostre));

        if (t.acquisti)
            pagadi<recscadenzafornitore>("sf", r.numreg, "20250405", "20250320");
        else
            pagadi<recscadenzacliente>("sd", r.numreg, "20250331", "20250320");
        Immissione cambiata = nostra;
        if (t.acquisti) {
            cambiata.totale = "244,00";
            cambiata.valoretotale = 244;
            cambiata.righe[0] = {"COSTI ACQUISTI", "200,00", "22", "44,00", 200, 44};
        } else {
            cambiata.righe[1] = {};
            cambiata.totale = "1.220,00";
            cambiata.valoretotale = 1220;
        }
        r = rivedi(t, cambiata, c.genere, r.numreg);
        ASSERT_TRUE(r.registrata);
        EXPECT_EQ(di(segnate(t.acquisti), altro), dellaltro);
        EXPECT_EQ(senzachiave(di(segnate(t.acquisti), r.numreg)), con(c.rivista));
        const QStringList nostre = di(segnate(t.acquisti), r.numreg);

        if (t.acquisti) {
            // The other registration revised as loaded: its payment stays,
            // the rest on the new condition; the registration's untouched.
            const Registrazione ra = rivedi(t, altra, c.genere, altro);
            ASSERT_TRUE(ra.registrata);
            EXPECT_EQ(di(segnate(true), r.numreg), nostre);
            const QStringList rivistaltra = di(segnate(true), ra.numreg);
            ASSERT_EQ(rivistaltra.size(), 2);
            // The paid deadline keeps its key, dates and amount but takes the mark of the new
            // registration, since it is found under ra.numreg; the marks are cut off before
            // comparing. The open half is written again on 5 May: 55, or 27.5 when the total is
            // 55.
            EXPECT_EQ(rivistaltra[0].section(" |", 0, 0), dellaltro[0].section(" |", 0, 0));
            EXPECT_EQ(senzachiave({rivistaltra[1]}), con({QString::number(c.altro / 2) + " 20250505  rd"}));
            EXPECT_TRUE(annulla(t, sostituita(caricarevisione(c.genere, ra.numreg))));
            EXPECT_EQ(di(segnate(true), ra.numreg) + di(segnate(true), altro), QStringList());
            EXPECT_EQ(di(segnate(true), r.numreg), nostre);
        }
        EXPECT_TRUE(annulla(t, sostituita(caricarevisione(c.genere, r.numreg))));
        EXPECT_EQ(di(segnate(t.acquisti), r.numreg), QStringList());
        // For purchases the other registration has been annulled above, so there is nothing left
        // to compare.
        if (!t.acquisti) {
            EXPECT_EQ(di(segnate(false), altro), dellaltro);
        }
    }
    risposte.verifica();
}

// Deadlines written before they carried their registration's mark, under
// the key of another document that may have written them: the revision and
// the cancellation say so and write nothing.
TEST_F(RegistrazioniProva, ScadenzeSenzaSegnoDiUnAltroDocumentoFermanoTutto) {
    for (const Genere g : {Genere::fatturavendita, Genere::fatturaacquisto}) {
        const Tipo& t = tipo(g);
        SCOPED_TRACE(t.finestra.toStdString());
        if (t.acquisti) {
            Immissione a = fatturaacquisto();
            a.protocollo = "45";
            ASSERT_TRUE(registra(t, a).registrata);
        } else {
            scriviemessa("00007", "00000001", 80, 20);
            ASSERT_TRUE(generascadenze("CARTOLERIA NERI", 100, "00007", "20250131", "00000001"));
        }
        const Registrazione r = registra(t, t.acquisti ? fatturaacquisto() : fattura());
        ASSERT_TRUE(r.registrata);
        // The marks are cleared once both documents have their deadlines. These then share number,
        // date and party, and nothing in them names the document that wrote them.
        for (auto& l : tutti<recscadenzacliente>("sd")) {
            l.record.riservato9.clear();
            scrivi("sd", l.chiave, l.record);
        }
        for (auto& l : tutti<recscadenzafornitore>("sf")) {
            l.record.riservato9.clear();
            scrivi("sf", l.chiave, l.record);
        }
        const auto prima = stato();
        // The message quotes the number without its zeros and the date with slashes, unlike the
        // archive, where they are 00007 and 20250131.
        const QString testo = t.acquisti ? "Non è possibile distinguere le scadenze della fattura n. 315 del 05/02/2025"
                                         : "Non è possibile distinguere le scadenze della fattura n. 7 del 31/01/2025";
        const QString coda = " da quelle di un altro documento con lo stesso numero, la stessa data e lo stesso "
                             "intestatario: l'operazione non è stata eseguita";
        risposte.atteso(ui::esclamazione, "Errore", testo + coda);
        EXPECT_FALSE(rivedi(t, t.acquisti ? fatturaacquisto() : fattura(), g, r.numreg).registrata);
        risposte.atteso(ui::esclamazione, "Errore", testo + coda);
        EXPECT_FALSE(annulla(t, sostituita(caricarevisione(g, r.numreg))));
        risposte.verifica();
        EXPECT_EQ(stato(), prima);
    }
}

// The party's condition cleared after the registration: its revision keeps
// the payments and owes the rest, the revised total less what was paid, on
// the latest due date the invoice had; an invoice that had no deadline gets
// none.
TEST_F(RegistrazioniProva, CondizioneToltaIlRestoSullUltimaScadenza) {
    // The sale starts as 615.23 and 615.22. Revised to 1500 with the first paid it owes 884.77, to
    // 360 it owes -255.23; with none paid the whole 360 becomes one deadline, not two. The
    // purchase starts as 55 and 55: a total of 360 leaves 305, and 110 with both paid leaves 0,
    // for which no deadline is written.
    const struct {
        const char* nome;
        Genere genere;
        QString numero;  // as typed
        QString pagamento;
        int pagate;
        double imponibile, iva;
        QStringList attese;  // after "<number> <date> <party> "
    } casi[] = {
        {"vendita, prima pagata", Genere::fatturavendita, "21", "30-60 gg", 1, 1250, 250,
         {"615.23 20250228 20250210 rd", "884.77 20250331  rd"}},
        {"vendita, sotto il pagato", Genere::fatturavendita, "22", "30-60 gg", 1, 300, 60,
         {"615.23 20250228 20250210 rd", "-255.23 20250331  rd"}},
        {"vendita, nessuna pagata", Genere::fatturavendita, "23", "30-60 gg", 0, 300, 60, {"360 20250331  rd"}},
        {"vendita, mai avute", Genere::fatturavendita, "24", "", 0, 300, 60, {}},
        {"acquisto, prima pagata", Genere::fatturaacquisto, "321", "30-60 gg", 1, 300, 60,
         {"55 20250305 20250210 rd", "305 20250405  rd"}},
        {"acquisto, tutte pagate", Genere::fatturaacquisto, "322", "30-60 gg", 2, 100, 10,
         {"55 20250305 20250210 rd", "55 20250405 20250210 rd"}},
    };
    int protocollo = 70;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const Tipo& t = tipo(c.genere);
        const auto [codice, nome, tipoconto, numero] = parte(t, c.numero);
        conto(codice, nome, tipoconto, c.pagamento);
        Immissione r = t.acquisti ? fatturaacquisto() : fattura();
        r.numero = c.numero;
        r.protocollo = QString::number(++protocollo);
        const Registrazione prima = registra(t, r);
        ASSERT_TRUE(prima.registrata);
        if (t.acquisti)
            pagaprime<recscadenzafornitore>("sf", numero, c.pagate, "20250210");
        else
            pagaprime<recscadenzacliente>("sd", numero, c.pagate, "20250210");
        conto(codice, nome, tipoconto, "");
        r.righe[1] = {};
        r.righe[0] = {t.acquisti ? "COSTI ACQUISTI" : "RICAVI VENDITE", "", "22", "", c.imponibile, c.iva};
        r.valoretotale = c.imponibile + c.iva;
        r.totale = QString::number(r.valoretotale);
        const Registrazione nuova = rivedi(t, r, c.genere, prima.numreg);
        ASSERT_TRUE(nuova.registrata);
        QStringList attese;
        for (const QString& a : c.attese)
            attese << numero + (t.acquisti ? " 20250205 " : " 20250131 ") + codice + " " + a;
        EXPECT_EQ(scadenzedi(t.acquisti, numero), attese);
        // With `altre` set, this lists the deadlines that lack the new mark. None may belong to
        // this invoice: a paid one kept from before must have been marked again as well.
        for (const QString& l : di(segnate(t.acquisti), nuova.numreg, true))
            EXPECT_NE(l.section(' ', 1, 1), numero) << l.toStdString();
    }
    risposte.verifica();
}

// The revision gives the invoice to another party: the old party's open
// deadlines go; the new party's own condition gives what is still owed, as
// a registration to it would, and a new party without a condition gets
// none. Never the old party's due dates or kind.
TEST_F(RegistrazioniProva, PartitaCambiataLaCondizioneDellaNuova) {
    // Three instalments from the first month, of kind "rb" where the old party's are "rd", so the
    // last word of a line shows whose condition made the deadline.
    reccondizionepagamento rb = condizioneprova("RB 30-60-90", 3, 1);
    rb.tipo = "rb";
    scrivi("cpag", "03", rb);
    conto("00065", "CLIENTE RB", "c", "RB 30-60-90");
    conto("00066", "FORNITORE SENZA", "f", "");
    conto("00067", "FORNITORE RB", "f", "RB 30-60-90");
    // 360 in three gives 120 each. With the first half, 180, already paid under the old party,
    // that deadline moves to 00065 and keeps its date and its kind "rd"; it counts as the first of
    // three, and the other 180 is shared by two of 90.
    const struct {
        const char* nome;
        Genere genere;
        QString numero;  // as typed
        QString nuova;   // the new party
        QString codice;  // its code
        int pagate;
        QStringList attese;  // after "<number> <date> "
    } casi[] = {
        {"vendita, cliente senza condizione", Genere::fatturavendita, "31", "CLIENTE SENZA", "00064", 0, {}},
        {"vendita, cliente con condizione", Genere::fatturavendita, "32", "CLIENTE RB", "00065", 0,
         {"00065 120 20250228  rb", "00065 120 20250331  rb", "00065 120 20250430  rb"}},
        {"vendita, prima pagata, cliente con condizione", Genere::fatturavendita, "33", "CLIENTE RB", "00065", 1,
         {"00065 180 20250228 20250210 rd", "00065 90 20250331  rb", "00065 90 20250430  rb"}},
        {"acquisto, fornitore senza condizione", Genere::fatturaacquisto, "331", "FORNITORE SENZA", "00066", 0, {}},
        {"acquisto, fornitore con condizione", Genere::fatturaacquisto, "332", "FORNITORE RB", "00067", 0,
         {"00067 120 20250305  rb", "00067 120 20250405  rb", "00067 120 20250505  rb"}},
    };
    int protocollo = 80;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const Tipo& t = tipo(c.genere);
        const auto [codice, nome, tipoconto, numero] = parte(t, c.numero);
        Immissione r = t.acquisti ? fatturaacquisto() : fattura();
        r.numero = c.numero;
        r.protocollo = QString::number(++protocollo);
        r.righe[1] = {};
        r.righe[0] = {t.acquisti ? "COSTI ACQUISTI" : "RICAVI VENDITE", "", "22", "", 300, 60};
        r.valoretotale = 360;
        r.totale = QString::number(r.valoretotale);
        const Registrazione prima = registra(t, r);
        ASSERT_TRUE(prima.registrata);
        // The old party's condition must have produced two deadlines; otherwise an empty list
        // after the revision would prove nothing.
        ASSERT_EQ(scadenzedi(t.acquisti, numero).size(), 2);
        if (t.acquisti)
            pagaprime<recscadenzafornitore>("sf", numero, c.pagate, "20250210");
        else
            pagaprime<recscadenzacliente>("sd", numero, c.pagate, "20250210");
        // Number and document date stay and the party changes, so the deadlines are found again by
        // number under the new code.
        r.intestatario = c.nuova;
        const Registrazione nuova = rivedi(t, r, c.genere, prima.numreg);
        ASSERT_TRUE(nuova.registrata);
        QStringList attese;
        for (const QString& a : c.attese) attese << numero + (t.acquisti ? " 20250205 " : " 20250131 ") + a;
        EXPECT_EQ(scadenzedi(t.acquisti, numero), attese);
    }
    risposte.verifica();
}
