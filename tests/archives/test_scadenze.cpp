// The payment-deadline generator: the records it stores for each rule of a
// payment condition, and what it does when it cannot go on.
#include "archives/scadenze.h"

#include "aziendaprova.h"
#include "support/risponditore.h"

namespace {

// The generator is given the account's description, so conto() must store this same text. The key
// under which the account is stored, and which the deadlines carry, is codiceconto.
const QString nome = "Rossi Mario";
const QString codiceconto = "00051";
// Ties the account to its condition: conto() writes it in the account and condizione() as the
// description of the condition. One expected error message also quotes it in full, so changing it
// here means changing that text too.
const QString pagamento = "Pagamento di prova";

// As the cases below show, agosto 1 moves an August due date to 31 August, while 2 moves it to 15
// September and a December one to 15 January. A saltaagosto of 1 moves an August date into
// September. Both default to 0, which leaves August alone.
reccondizionepagamento condizione(const char* tipo, qint16 rate, qint16 primarata, qint16 giorno, qint16 agosto = 0,
                                  qint16 saltaagosto = 0) {
    return {pagamento, tipo, rate, primarata, giorno, agosto, saltaagosto};
}

// One deadline as it should be stored. The type is stated for each because it can differ from the
// condition's: a negative total under an "rb" condition is expected as "rd".
struct Rata {
    double importo;
    const char* scadenza;
    const char* tipo;
};

struct CasoScadenze {
    const char* nome;
    reccondizionepagamento condizione;
    const char* tipoconto;
    double importo;
    const char* datafattura;
    std::vector<Rata> rate;  // in the order of their keys
    // Last and defaulted, so that a case in euro can leave it out. With 0 the split is in whole
    // units: 100000 in three gives 33334, 33333 and 33333.
    qint16 ineuro = 1;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoScadenze. A failing case is then printed by its name instead of as raw bytes.
void PrintTo(const CasoScadenze& c, std::ostream* os) { *os << c.nome; }

class Scadenze : public AziendaProva {
public:
    void SetUp() override {
        AziendaProva::SetUp();
        // A counter holds the last number used, so the first new keys are 21 for customers and 41
        // for suppliers. The two start apart so that a deadline numbered from the wrong counter
        // shows up.
        scriviprogressivo("scaclird", 20);
        scriviprogressivo("scafornrd", 40);
    }

    // The key is fixed, so a test that calls this again with another type is working on the same
    // account, not on a second one.
    void conto(const char* tipo, const QString& condizione) {
        recconto c;
        c.descrizione = nome;
        c.tipo = tipo;
        c.pagamento = condizione;
        scrivi("pc", codiceconto, c);
    }

    // The records of "sd" or "sf" against the rates expected, keys from the
    // counter's next value on.
    template <Tracciato R>
    void controlla(const QString& archivio, qint32 primo, const std::vector<Rata>& rate, const QString& datafattura) {
        const auto letti = tutti<R>(archivio);
        // Must be an ASSERT, because the loop indexes letti by the positions of rate. It leaves
        // only this helper: the calling test goes on to its next check.
        ASSERT_EQ(letti.size(), rate.size()) << archivio.toStdString();
        for (std::size_t i = 0; i < rate.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const R& s = letti[i].record;
            // Keys are eight digits with no gaps: with primo 21, the second deadline must be
            // "00000022".
            EXPECT_EQ(letti[i].chiave, chiaveotto(primo + qint32(i)));
            EXPECT_EQ(s.numerofattura, "00012");
            EXPECT_EQ(s.datafattura, datafattura);
            EXPECT_EQ(s.intestatario, codiceconto);
            // Compared as exact doubles, with no tolerance: a share of 33.33 must be the very
            // double that the literal gives, not the result of a division left unrounded.
            EXPECT_EQ(s.importo, rate[i].importo);
            EXPECT_EQ(s.datascadenza, rate[i].scadenza);
            EXPECT_EQ(s.datapagamento, "");
            // Account code and due date joined, for example "00051" and "20030228" as
            // "0005120030228".
            EXPECT_EQ(s.chiaveconto, codiceconto + rate[i].scadenza);
            EXPECT_EQ(s.tipo, rate[i].tipo);
            EXPECT_EQ(s.riservato9, "");
            // A deadline made from an invoice is not a copy from another year, so the field where
            // the carry-over tests keep origin and mark must start empty.
            EXPECT_EQ(s.riservato10, "");
        }
    }

    // Checks the counters as well as the archives, since a refused invoice must not use up
    // numbers. It expects the values given by SetUp, so a test that has already stored deadlines
    // or set a counter has to make its own checks.
    void nessunascadenza() {
        EXPECT_TRUE(tutti<recscadenzacliente>("sd").empty());
        EXPECT_TRUE(tutti<recscadenzafornitore>("sf").empty());
        EXPECT_EQ(progressivo("scaclird"), 20);
        EXPECT_EQ(progressivo("scafornrd"), 40);
    }
};

// Adds the parameter to the same fixture, so the table-driven cases and the single TEST_F tests
// share its set-up and helpers.
class RegoleScadenze : public Scadenze, public ::testing::WithParamInterface<CasoScadenze> {};

}  // namespace

TEST_P(RegoleScadenze, ScadenzeRegistrate) {
    const CasoScadenze& c = GetParam();
    RisponditoreScriptato r;
    euro = c.ineuro;
    conto(c.tipoconto, pagamento);
    scrivi("cpag", "0001", c.condizione);
    // A value no case can reach by counting, so that an index left untouched can be told from one
    // that was used.
    indice2 = 99;
    EXPECT_TRUE(generascadenze(nome, c.importo, "00012", c.datafattura));
    // Instalments are counted in the shared second index.
    const bool rate = !c.rate.empty() && c.condizione.numerorate >= 1 && c.importo >= 0;
    // The index ends one past the last instalment: three deadlines leave 4. It stays 99 when
    // nothing is counted, that is with no deadline expected, a condition of zero instalments, or a
    // negative total.
    EXPECT_EQ(indice2, rate ? qint16(c.rate.size() + 1) : 99);
    const bool cliente = QString(c.tipoconto) == "c";
    // Agents ("ag") are handled as suppliers: their deadlines go to "sf" and use that counter.
    const bool fornitore = QString(c.tipoconto) == "f" || QString(c.tipoconto) == "ag";
    // Both archives are read in every case. The one that does not concern the account is compared
    // with an empty list, so a deadline written to the wrong side fails too.
    controlla<recscadenzacliente>("sd", 21, cliente ? c.rate : std::vector<Rata>{}, c.datafattura);
    controlla<recscadenzafornitore>("sf", 41, fornitore ? c.rate : std::vector<Rata>{}, c.datafattura);
    EXPECT_EQ(progressivo("scaclird"), 20 + (cliente ? qint32(c.rate.size()) : 0));
    EXPECT_EQ(progressivo("scafornrd"), 40 + (fornitore ? qint32(c.rate.size()) : 0));
    EXPECT_EQ(r.beeps, 0);
}

// A day of 0 keeps the invoice's day, cut to the month's length, and 30 means the month's end.
// Days 10, 15 and 20 fall in the following month when the invoice's day is past them: from 20
// January, one month on is 20 February, so day 10 gives 10 March. The remainder of the split goes
// on the first instalment: 0.05 in four is 0.02 and three times 0.01. Zero instalments, or a
// negative total, give one deadline on the invoice date.
INSTANTIATE_TEST_SUITE_P(
    Scadenze, RegoleScadenze,
    ::testing::Values(
        CasoScadenze{"data fattura tagliata a febbraio", condizione("rb", 2, 1, 0), "c", 100, "20030131",
                     {{50, "20030228", "rb"}, {50, "20030331", "rb"}}},
        CasoScadenze{"al 10 da un giorno successivo",
                     condizione("rb", 3, 1, 10), "c", 100, "20030120",
                     {{33.34, "20030310", "rb"}, {33.33, "20030410", "rb"}, {33.33, "20030510", "rb"}}},
        CasoScadenze{"al 10 da un giorno precedente",
                     condizione("rb", 3, 1, 10), "c", 100, "20030105",
                     {{33.34, "20030210", "rb"}, {33.33, "20030310", "rb"}, {33.33, "20030410", "rb"}}},
        CasoScadenze{"al 15", condizione("rd", 3, 2, 15), "c", 90, "20030320",
                     {{30, "20030615", "rd"}, {30, "20030715", "rd"}, {30, "20030815", "rd"}}},
        CasoScadenze{"al 15 saltando agosto", condizione("rd", 3, 2, 15, 0, 1), "c", 90, "20030320",
                     {{30, "20030615", "rd"}, {30, "20030715", "rd"}, {30, "20030915", "rd"}}},
        CasoScadenze{"al 20", condizione("rd", 1, 1, 20), "c", 100, "20030525", {{100, "20030720", "rd"}}},
        CasoScadenze{"fine mese febbraio 2004", condizione("rb", 2, 1, 30), "c", 100, "20040115",
                     {{50, "20040229", "rb"}, {50, "20040331", "rb"}}},
        CasoScadenze{"fine mese febbraio 2024", condizione("rb", 1, 1, 30), "c", 100, "20240115",
                     {{100, "20240229", "rb"}}},
        // The day an August rule sets is that instalment's own: the next one
        // keeps its day-10 date instead of moving on to October.
        CasoScadenze{"agosto a fine mese con la regola del 10", condizione("rd", 3, 1, 10, 1), "c", 90, "20030605",
                     {{30, "20030710", "rd"}, {30, "20030831", "rd"}, {30, "20030910", "rd"}}},
        CasoScadenze{"fine mese febbraio 2003", condizione("rb", 1, 1, 30), "c", 100, "20030110",
                     {{100, "20030228", "rb"}}},
        CasoScadenze{"fine mese febbraio 2016", condizione("rb", 1, 2, 30), "c", 100, "20151230",
                     {{100, "20160229", "rb"}}},
        CasoScadenze{"data fattura febbraio 2016", condizione("rb", 1, 2, 0), "c", 100, "20151230",
                     {{100, "20160229", "rb"}}},
        CasoScadenze{"fine mese da giugno a settembre", condizione("rb", 4, 1, 30), "c", 100, "20030515",
                     {{25, "20030630", "rb"}, {25, "20030731", "rb"}, {25, "20030831", "rb"},
                      {25, "20030930", "rb"}}},
        CasoScadenze{"salto di agosto prima della regola del giorno", condizione("rd", 1, 1, 10, 0, 1), "c", 100,
                     "20030625", {{100, "20030810", "rd"}}},
        CasoScadenze{"giorno 31 spostato a settembre", condizione("rd", 2, 1, 0, 0, 1), "c", 100, "20030731",
                     {{50, "20030930", "rd"}, {50, "20031031", "rd"}}},
        CasoScadenze{"agosto a fine mese", condizione("rd", 2, 1, 0, 1), "c", 100, "20030710",
                     {{50, "20030831", "rd"}, {50, "20030910", "rd"}}},
        CasoScadenze{"agosto al 15 settembre", condizione("rd", 3, 1, 0, 2), "c", 90, "20030731",
                     {{30, "20030915", "rd"}, {30, "20031031", "rd"}, {30, "20031130", "rd"}}},
        CasoScadenze{"dicembre al 15 gennaio", condizione("rd", 3, 1, 10, 2), "c", 90, "20031010",
                     {{30, "20031110", "rd"}, {30, "20040115", "rd"}, {30, "20040210", "rd"}}},
        CasoScadenze{"novembre e due mesi", condizione("rd", 1, 2, 0), "c", 100, "20031115",
                     {{100, "20040115", "rd"}}},
        CasoScadenze{"a vista", condizione("rb", 0, 0, 0), "c", 250.75, "20030317", {{250.75, "20030317", "rb"}}},
        CasoScadenze{"totale negativo del cliente", condizione("rb", 3, 1, 10), "c", -120.5, "20030317",
                     {{-120.5, "20030317", "rd"}}},
        CasoScadenze{"totale negativo del fornitore", condizione("rb", 3, 1, 10), "f", -120.5, "20030317",
                     {{-120.5, "20030317", "rd"}}},
        CasoScadenze{"lire", condizione("rb", 3, 1, 0), "c", 100000, "20030115",
                     {{33334, "20030215", "rb"}, {33333, "20030315", "rb"}, {33333, "20030415", "rb"}},
                     0},
        CasoScadenze{"cinque centesimi in quattro", condizione("rb", 4, 1, 0), "c", 0.05, "20030115",
                     {{0.02, "20030215", "rb"}, {0.01, "20030315", "rb"}, {0.01, "20030415", "rb"},
                      {0.01, "20030515", "rb"}}},
        CasoScadenze{"cinquantotto centesimi in due", condizione("rb", 2, 1, 0), "c", 0.58, "20030115",
                     {{0.29, "20030215", "rb"}, {0.29, "20030315", "rb"}}},
        CasoScadenze{"totale zero", condizione("rb", 2, 1, 0), "c", 0, "20030115",
                     {{0, "20030215", "rb"}, {0, "20030315", "rb"}}},
        CasoScadenze{"fornitore", condizione("rd", 2, 1, 30), "f", 1000, "20030115",
                     {{500, "20030228", "rd"}, {500, "20030331", "rd"}}},
        CasoScadenze{"agente", condizione("rd", 1, 1, 0), "ag", 80, "20030115", {{80, "20030215", "rd"}}},
        CasoScadenze{"conto che non è cliente né fornitore", condizione("rd", 1, 1, 0), "cc", 80, "20030115",
                     {}},
        CasoScadenze{"solo descrizione", condizione("", 0, 0, 0), "c", 80, "20030115", {}}));

TEST_F(Scadenze, NienteSenzaCondizioneDiPagamento) {
    RisponditoreScriptato r;
    conto("c", "");
    // An account with no condition is not an error: the call succeeds and simply stores nothing.
    EXPECT_TRUE(generascadenze(nome, 100.0, "00012", "20030115"));
    nessunascadenza();
}

TEST_F(Scadenze, CondizioneNonPiuRegistrata) {
    RisponditoreScriptato r;
    // The condition is named in the account but no "cpag" record is written, so the lookup by
    // description has to fail with this message and a false result.
    r.atteso(ui::esclamazione, "Errore", "La condizione di pagamento Bonifico 30 non risulta più registrata");
    conto("c", "Bonifico 30");
    EXPECT_FALSE(generascadenze(nome, 100.0, "00012", "20030115"));
    EXPECT_EQ(r.beeps, 1);
    nessunascadenza();
}

// An archive of conditions that cannot be opened is reported as such, not as
// a condition no longer registered.
TEST_F(Scadenze, CondizioniNonApribili) {
    conto("c", pagamento);
    // Removed after conto(), so the account can still be read and the failure comes from opening
    // the conditions.
    ASSERT_EQ(VmxKill(nomearchivio("cpag")), 0);
    RisponditoreScriptato r;
    r.atteso(ui::critico, "Errore", "ERRORE DOS");
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapporto(13, "apertura file", "codici pag.", 21));
    EXPECT_FALSE(generascadenze(nome, 100.0, "00012", "20030115"));
    nessunascadenza();
}

TEST_F(Scadenze, NumeroDiRateNonValido) {
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Errore",
             "La condizione di pagamento Pagamento di prova non è valida: il numero delle rate deve essere da 0 a 4");
    conto("c", pagamento);
    // Five is the first number above the permitted range of 0 to 4.
    scrivi("cpag", "0001", condizione("rb", 5, 1, 0));
    EXPECT_FALSE(generascadenze(nome, 100.0, "00012", "20030115"));
    EXPECT_EQ(r.beeps, 1);
    nessunascadenza();
}

// A total money cannot hold gives no deadline at all: never instalments cut
// short of it. Just within the range they add up to it.
TEST_F(Scadenze, TotaleOltreIlLimiteNessunaScadenza) {
    conto("c", pagamento);
    scrivi("cpag", "0001", condizione("rb", 2, 1, 0));
    // The limit itself is already refused, with either sign; the total accepted below lies just
    // under it.
    for (double totale : {100000000000.0, -100000000000.0, 120000000000.0}) {
        // Declared inside the loop so that each total starts with its own expected message and a
        // beep count of zero.
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Errore", "Importo troppo grande");
        EXPECT_FALSE(generascadenze(nome, totale, "00012", "20030115")) << totale;
        EXPECT_EQ(r.beeps, 1);
        nessunascadenza();
    }
    RisponditoreScriptato r;
    EXPECT_TRUE(generascadenze(nome, 99999999999.9999, "00012", "20030115"));
    const auto sd = tutti<recscadenzacliente>("sd");
    ASSERT_EQ(sd.size(), 2u);
    // The second instalment is a round 50000000000.0 and the first takes what is left,
    // 99999999999.9999 less that amount. Here the first is therefore the smaller of the two, and
    // the four decimals of the total survive.
    EXPECT_EQ(sd[0].record.importo, 49999999999.9999);
    EXPECT_EQ(sd[1].record.importo, 50000000000.0);
}

// The account buffer still holds a valid customer from before: it must not
// get the deadlines of an account that could not be read.
TEST_F(Scadenze, ContoNonLettoNonScriveNulla) {
    conto("c", pagamento);
    scrivi("cpag", "0001", condizione("rb", 2, 1, 0));
    {
        RisponditoreScriptato r;
        // This call is what leaves the valid customer in the buffer, so the test means nothing
        // unless it succeeds. It stores two deadlines and takes the counter from 20 to 22, the
        // value still expected at the end.
        ASSERT_TRUE(generascadenze(nome, 10.0, "00011", "20030115"));
    }
    const auto prima = tutti<recscadenzacliente>("sd");
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapporto(1, "lettura dati", "piano conti", 64));
    EXPECT_FALSE(generascadenze("Bianchi Luigi", 100.0, "00012", "20030115"));
    EXPECT_EQ(tutti<recscadenzacliente>("sd").size(), prima.size());
    EXPECT_EQ(progressivo("scaclird"), 22);
}

TEST_F(Scadenze, ContatoreIndietroPrendeINumeriLiberi) {
    RisponditoreScriptato r;
    // The counter says 1 while keys 1 to 3 are taken. The next numbers, 2 and 3, must be passed
    // over, so the two instalments get 4 and 5 and the old records stay in place.
    scriviprogressivo("scaclird", 1);
    recscadenzacliente vecchia;
    vecchia.numerofattura = "00003";
    for (const char* k : {"00000001", "00000002", "00000003"}) scrivi("sd", k, vecchia);
    conto("c", pagamento);
    scrivi("cpag", "0001", condizione("rb", 2, 1, 0));
    EXPECT_TRUE(generascadenze(nome, 100.0, "00012", "20030115"));
    const auto sd = tutti<recscadenzacliente>("sd");
    ASSERT_EQ(sd.size(), 5u);
    EXPECT_EQ(sd[3].chiave, "00000004");
    EXPECT_EQ(sd[3].record.datascadenza, "20030215");
    EXPECT_EQ(sd[4].chiave, "00000005");
    EXPECT_EQ(sd[4].record.datascadenza, "20030315");
    // The counter catches up with the last key really used, not with 1 plus the two deadlines
    // stored.
    EXPECT_EQ(progressivo("scaclird"), 5);
}

TEST_F(Scadenze, ContatoreMancanteNonScriveNulla) {
    struct Caso {
        qint16 rate;
        const char* tipoconto;
        const char* contatore;
        // The position quoted in the error report. It differs between customer and supplier and
        // between instalments and a single deadline, so each case proves which reading of the
        // counter failed.
        int posizione;
    };
    const Caso casi[] = {{2, "c", "scaclird", 69}, {0, "c", "scaclird", 66}, {3, "f", "scafornrd", 81},
                         {0, "ag", "scafornrd", 78}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.posizione);
        conto(c.tipoconto, pagamento);
        scrivi("cpag", "0001", condizione("rb", c.rate, 1, 0));
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, h, VmxPassword), 0);
        // The record must exist to be deleted, which is why each round puts it back at the end:
        // two cases in a row use the same counter.
        ASSERT_EQ(VmxDelete(h, c.contatore), 0);
        VmxClose(h);
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                 rapporto(1, "lettura dati", "progressivi", c.posizione));
        EXPECT_FALSE(generascadenze(nome, 100.0, "00012", "20030115"));
        EXPECT_TRUE(tutti<recscadenzacliente>("sd").empty());
        EXPECT_TRUE(tutti<recscadenzafornitore>("sf").empty());
        // Here -1 stands for a counter that is not there: the failed call must not have created it
        // again.
        EXPECT_EQ(progressivo(c.contatore), -1);
        scriviprogressivo(c.contatore, 0);
    }
}

// A revision with paid deadlines: they stay as they were and only what is
// still owed is split, by the condition's own rule, over the instalments
// none of them stands for; an excess, or nothing left to split on, is one
// deadline on the last due date. Paid and new always add up to the total.
TEST(RateFattura, PagateTenuteIlRestoSulleAltre) {
    // The first third of 244, which carries the odd cent: 81.34, then 81.33 and 81.33. The cases
    // that use it change the total or the number of payments around that split.
    const ScadenzaPagata prima{"00000001", "20030415", "20030410", 81.34};
    const struct {
        const char* nome;
        qint16 rate;
        double totale;
        std::vector<ScadenzaPagata> pagate;
        QStringList attese;  // due date and amount
    } casi[] = {
        {"nessuna pagata", 3, 244, {}, {"20030415 81.34", "20030515 81.33", "20030615 81.33"}},
        {"tre rate, prima pagata, totale alzato", 3, 268.40, {prima}, {"20030515 93.53", "20030615 93.53"}},
        {"tre rate, prima pagata, totale abbassato", 3, 200, {prima}, {"20030515 59.33", "20030615 59.33"}},
        {"l'arrotondamento sulla prima rimasta", 3, 268.41, {prima}, {"20030515 93.54", "20030615 93.53"}},
        {"due rate, prima pagata, totale alzato", 2, 268.40, {{"1", "20030415", "20030410", 122}},
         {"20030515 146.4"}},
        {"due rate, prima pagata, totale abbassato", 2, 200, {{"1", "20030415", "20030410", 122}},
         {"20030515 78"}},
        {"pagato più del totale", 2, 100, {{"1", "20030415", "20030410", 122}}, {"20030515 -22"}},
        {"tutte pagate, totale alzato", 3, 268.40,
         {prima, {"2", "20030515", "20030510", 81.33}, {"3", "20030615", "20030610", 81.33}}, {"20030615 24.4"}},
        {"tutte pagate, stesso totale", 3, 244,
         {prima, {"2", "20030515", "20030510", 81.33}, {"3", "20030615", "20030610", 81.33}}, {}},
        // No instalment due on its day: it stands for the first one.
        {"pagata fuori dalle scadenze", 3, 268.40, {{"1", "20030401", "20030410", 81.34}},
         {"20030515 93.53", "20030615 93.53"}},
    };
    // With 268.40 and 81.34 already paid, 187.06 is left for two instalments, 93.53 each. With 100
    // and 122 paid, the excess becomes a single deadline of -22.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        QStringList rate;
        // Added up as Importo rather than as double, so that binary rounding in a sum such as
        // 81.34 + 93.53 + 93.53 cannot spoil the comparison with the total.
        Importo somma;
        for (const RataFattura& r : ratefattura(condizioneprova("prova", c.rate, 1), c.totale, "20030315", c.pagate,
                                                true)) {
            // QString::number keeps six significant digits and drops trailing zeros, hence "146.4"
            // and "78" in the table. A case with an amount such as 12345.67 would be rounded here
            // and needs an explicit format.
            rate << r.datascadenza + " " + QString::number(r.importo);
            somma = somma + Importo::dadouble(r.importo);
        }
        EXPECT_EQ(rate, c.attese);
        for (const ScadenzaPagata& p : c.pagate) somma = somma + Importo::dadouble(p.importo);
        // Holds even where no new deadline is expected: the three paid ones, 81.34, 81.33 and
        // 81.33, already make 244.
        EXPECT_EQ(somma, Importo::dadouble(c.totale));
    }
}
