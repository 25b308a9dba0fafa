// The posting of a movement to its article, its reverse and the rebuild's
// replay; the registration of movements with their articles all or nothing.
#include "warehouse/progressivi.h"

#include "support/risponditore.h"
#include "warehouse/movimentiprova.h"

namespace {

// Runs movements through two levels of the stock code. First the posting, reverse and replay rules
// work on an article in memory, built here and compared field by field with an expected one. Then
// registramovimenti works on the archives of the fixture, in some cases with a fault armed on one
// call, and the tests read back movements, articles and the key counter. A registration that fails
// must leave the whole state as it was before the call.
recarticolo base() {
    recarticolo a;
    a.codice = "A1";
    a.esistenzainiziale = 10;
    a.carico = 5;
    a.valorecarico = 50;
    a.scarico = 2;
    a.valorescarico = 30;
    a.resoclienti = 1;
    a.valoreresoclienti = 5;
    a.resofornitori = 1;
    a.valoreresofornitori = 4;
    a.impegnato = 3;
    a.ordinato = 2;
    // Stock is 10 + 5 - 2 + 1 - 1 = 13: opening stock, loads, unloads, customer returns, supplier
    // returns. Availability is 13 - 3 + 2 = 12. A change to one of these quantities must be
    // carried into both sums and into the expected stocks of the table below.
    a.esistenza = 13;
    a.disponibilita = 12;
    a.ultimoprezzoacquisto = 10;
    a.ultimadataacquisto = "20030310";
    a.ultimadatavendita = "20030310";
    return a;
}

// Pointers to members let a table row name the quantity and the value of the article that a
// movement must change. Either both are set or both are null.
struct Coppia {
    double recarticolo::*quantita;
    double recarticolo::*valore;
};
const Coppia carico{&recarticolo::carico, &recarticolo::valorecarico};
const Coppia scarico{&recarticolo::scarico, &recarticolo::valorescarico};
const Coppia resoclienti{&recarticolo::resoclienti, &recarticolo::valoreresoclienti};
const Coppia resofornitori{&recarticolo::resofornitori, &recarticolo::valoreresofornitori};
// For kinds that move nothing: atteso() tests the quantity pointer and skips both sums, since a
// null member pointer must not be followed.
const Coppia nessuna{nullptr, nullptr};

// The expected record: the pair moved by `segno` times quantity and value,
// the stock and availability given, price and dates as given.
recarticolo atteso(const recarticolo& da, const Coppia& c, double segno, double q, double v, double esistenza,
                   double prezzo, const QString& acquisto, const QString& vendita) {
    recarticolo a = da;
    if (c.quantita) {
        a.*c.quantita += segno * q;
        a.*c.valore += segno * v;
    }
    a.esistenza = esistenza;
    // base() has 3 committed and 2 ordered, so availability stays one below stock as long as a
    // movement touches neither.
    a.disponibilita = esistenza - 1;
    a.ultimoprezzoacquisto = prezzo;
    a.ultimadataacquisto = acquisto;
    a.ultimadatavendita = vendita;
    return a;
}

}  // namespace

// One table for the three rules: each kind with its quantities, values and
// dates; what the posting, its reverse and the replay make of the article.
TEST(Progressivi, PostingStornoERiporto) {
    const QString d = "20030310";
    struct Caso {
        const char* nome;
        const char* tipo;
        double q, v;
        QString data;
        QString datamemorizzata;  // both last dates before the movement
        Coppia coppia;            // the pair posting and reverse move
        Coppia coppiariporto;     // the pair the replay moves
        double segnoriporto;
        double esistenzaposta, esistenzastorno, esistenzariporto;
        double prezzo;            // after the posting
        QString acquisto, vendita;  // the dates after the posting
        bool posta;               // a kind the posting and reverse know
    };
    // The first load sets the price to 189 / 4 = 47.25 and takes stock from 13 to 17, or to 9 when
    // reversed. The negative load, dated before the stored date, leaves price and date alone; a
    // quantity of 0 moves the date but not the price; an empty stored date gives way to 20030101.
    // "sg" moves the same pair as "sc" but no date, even with a later one. "cp", "tc" and "ts" are
    // refused by posting and reverse and counted by the replay in the load pair, "ts" with a
    // minus: 13 - 1 = 12.
    const Caso casi[] = {
        {"carico", "ca", 4, 189, "20030315", d, carico, carico, 1, 17, 9, 17, 47.25, "20030315", d, true},
        {"carico negativo e anteriore", "ca", -2, -20, "20030301", d, carico, carico, 1, 11, 15, 11, 10, d, d, true},
        {"carico di quantità 0", "ca", 0, 50, "20030320", d, carico, carico, 1, 13, 13, 13, 10, "20030320", d, true},
        {"carico su data vuota", "ca", 1, 7, "20030101", "", carico, carico, 1, 14, 12, 14, 7, "20030101", "", true},
        {"scarico", "sc", 3, 30, "20030320", d, scarico, scarico, 1, 10, 16, 10, 10, d, "20030320", true},
        {"scarico anteriore", "sc", 1, 10, "20030301", d, scarico, scarico, 1, 12, 14, 12, 10, d, d, true},
        {"scarico su data vuota", "sc", 1, 10, "20030101", "", scarico, scarico, 1, 12, 14, 12, 10, "", "20030101",
         true},
        {"scarico generico", "sg", 2, 20, "20031231", d, scarico, scarico, 1, 11, 15, 11, 10, d, d, true},
        {"reso cliente", "rc", 1, 5, "20031231", d, resoclienti, resoclienti, 1, 14, 12, 14, 10, d, d, true},
        {"reso fornitore", "rf", 1, 4, "20031231", d, resofornitori, resofornitori, 1, 12, 14, 12, 10, d, d, true},
        {"carico di produzione", "cp", 2, 20, "20031231", d, nessuna, carico, 1, 13, 13, 15, 10, d, d, false},
        {"trasferimento in carico", "tc", 1, 10, "20031231", d, nessuna, carico, 1, 13, 13, 14, 10, d, d, false},
        {"trasferimento in scarico", "ts", 1, 10, "20031231", d, nessuna, carico, -1, 13, 13, 12, 10, d, d, false},
        {"tipo sconosciuto", "xx", 1, 10, "20031231", d, nessuna, nessuna, 1, 13, 13, 13, 10, d, d, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        recarticolo prima = base();
        prima.ultimadataacquisto = prima.ultimadatavendita = c.datamemorizzata;

        recarticolo a = prima;
        EXPECT_EQ(aggiornaprogressivi(a, c.tipo, c.q, c.v, c.data), c.posta);
        EXPECT_EQ(campidiversi(atteso(prima, c.coppia, 1, c.q, c.v, c.esistenzaposta, c.prezzo, c.acquisto, c.vendita),
                               a),
                  QStringList());

        // The reverse starts from a fresh copy, not from the posted article, so a load of 4 leaves
        // 5 - 4 = 1 in carico. It is given no date and must leave the last price and both last
        // dates as they are.
        a = prima;
        EXPECT_EQ(stornaprogressivi(a, c.tipo, c.q, c.v), c.posta);
        EXPECT_EQ(campidiversi(atteso(prima, c.coppia, -1, c.q, c.v, c.esistenzastorno, 10, prima.ultimadataacquisto,
                                      prima.ultimadatavendita),
                               a),
                  QStringList());

        a = prima;
        // The replay returns true for each kind with a pair of its own, including the three that
        // the posting refuses; in this table just "xx" gives false.
        EXPECT_EQ(riportaprogressivi(a, c.tipo, c.q, c.v), c.coppiariporto.quantita != nullptr);
        EXPECT_EQ(campidiversi(atteso(prima, c.coppiariporto, c.segnoriporto, c.q, c.v, c.esistenzariporto, 10,
                                      prima.ultimadataacquisto, prima.ultimadatavendita),
                               a),
                  QStringList());
    }
}

using RegistraMovimenti = MovimentiProva;

// Each movement with its article, the category from the read, under the
// next values of "mm".
TEST_F(RegistraMovimenti, MovimentoEArticoloInsieme) {
    RisponditoreScriptato r;
    // The counter holds the last key used: from 41 the two movements take 42 and 43, and 43 is
    // what it must hold afterwards.
    scriviprogressivo("mm", 41);
    MovimentoMagazzino m{"ca", "20030315", "12", "V1", 4, 189, "00003", "RM"};
    MovimentoMagazzino s{"sc", "20030316", "0", "D2", 1, 1234, "", ""};
    int scritti = 0;
    ASSERT_TRUE(registramovimenti({m, s}, false, &scritti));
    EXPECT_EQ(scritti, 2);
    const auto mm = tutti<recmovimento>("mm");
    ASSERT_EQ(mm.size(), 2u);
    EXPECT_EQ(mm[0].chiave, "00000042");
    EXPECT_EQ(mm[1].chiave, "00000043");
    recmovimento atteso;
    atteso.tipomovimento = "ca";
    atteso.datamovimento = "20030315";
    atteso.numerodocumento = "12";
    atteso.codicearticolo = "V1";
    atteso.quantita = 4;
    atteso.valore = 189;
    atteso.intestatario = "00003";
    atteso.provincia = "RM";
    atteso.categoria = "KV";
    EXPECT_EQ(campidiversi(atteso, mm[0].record), QStringList());
    EXPECT_EQ(mm[1].record.categoria, "KD");
    EXPECT_EQ(progressivo("mm"), 43);
    const recarticolo v1 = articolo("V1");
    EXPECT_EQ(v1.carico, 4);
    EXPECT_EQ(v1.valorecarico, 189);
    EXPECT_EQ(v1.ultimoprezzoacquisto, 47.25);
    // The 4 loaded bring V1 to 14, so the fixture's article starts from a stock of 10.
    EXPECT_EQ(v1.esistenza, 14);
    EXPECT_EQ(articolo("D2").scarico, 1);
}

// A failure at each write and at the commit: nothing written, the report
// after the rollback, no lock left behind.
TEST_F(RegistraMovimenti, TuttoONiente) {
    struct Guasto {
        const char* archivio;
        VmxChiamata chiamata;
        int ennesima;
        QString rapporto;
    };
    // Where the second call fails, the first has already gone through, so there is earlier work
    // for the rollback to undo. The rows can follow one another on the same archives because each
    // must leave them unchanged.
    const std::vector<Guasto> guasti = {
        {"ma", VmxChiamata::put, 1, rapporto(13, "registrazione dati", "magazzino", 1171)},
        {"ma", VmxChiamata::put, 2, rapporto(13, "registrazione dati", "magazzino", 1171)},
        {"ma", VmxChiamata::get, 2, rapporto(13, "lettura dati", "magazzino", 1170)},
        {"mm", VmxChiamata::put, 2, rapporto(13, "registrazione dati", "movim. magazzino", 60)},
        {"pr", VmxChiamata::put, 2, rapporto(13, "registrazione dati", "progressivi", 59)},
        {"mm", VmxChiamata::commit, 1, rapporto(13, "registrazione dati", "movim. magazzino", 60)},
    };
    for (const Guasto& g : guasti) {
        SCOPED_TRACE(std::string(g.archivio) + " " + std::to_string(int(g.chiamata)) + " " +
                     std::to_string(g.ennesima));
        RisponditoreScriptato r;
        r.atteso(ui::critico, "Errore", "ERRORE DOS");
        r.atteso(ui::esclamazione, errorearchivi, g.rapporto);
        // Taken before the fault is armed, so that the reads made by stato() cannot use up the
        // call meant to fail.
        const auto prima = stato();
        VmxArmaGuasto(nomearchivio(g.archivio), g.chiamata, g.ennesima, 13);
        // Starts from a count no run can give, so the 0 expected below proves that it is set on
        // failure too.
        int scritti = -1;
        // With true, an article that is not found is left out, as the next test shows; the faults
        // armed here must still make the registration fail whole.
        EXPECT_FALSE(registramovimenti({{"sc", "20030305", "0", "V1", 1, 12.5, "", ""},
                                        {"sc", "20030305", "0", "D2", 1, 1234, "", ""}},
                                       true, &scritti));
        // Disarmed before the checks, which read the same archives and could otherwise run into
        // the fault themselves.
        VmxDisarmaGuasti();
        EXPECT_EQ(scritti, 0);
        EXPECT_FALSE(VmxInTrans());
        r.verifica();
        EXPECT_EQ(stato(), prima);
        // Tries the lock through a handle of its own: were V1 still held by the failed
        // registration, VmxLock would not return 0.
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword), 0);
        EXPECT_EQ(VmxLock(h, "V1"), 0);
        VmxClose(h);
    }
}

// An article gone since the window found it: the registration fails whole
// (read reported), or, for the quick unload, its movement is left out.
TEST_F(RegistraMovimenti, ArticoloSparito) {
    const MovimentoMagazzino v1{"sc", "20030305", "0", "V1", 1, 12.5, "", ""};
    const MovimentoMagazzino via{"sc", "20030305", "0", "ZZ", 1, 3, "", ""};
    {
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, errorearchivi, rapporto(1, "lettura dati", "magazzino", 1170));
        const auto prima = stato();
        // V1 exists and comes first, so whatever was done for it must not remain once ZZ is not
        // found.
        EXPECT_FALSE(registramovimenti({v1, via}));
        r.verifica();
        EXPECT_EQ(stato(), prima);
    }
    RisponditoreScriptato r;
    int scritti = 0;
    // The order is turned round: leaving out ZZ must not stop V1 after it, and scritti counts the
    // one movement registered, not the two handed over.
    EXPECT_TRUE(registramovimenti({via, v1}, true, &scritti));
    EXPECT_EQ(scritti, 1);
    ASSERT_EQ(movimenti().size(), 1u);
    EXPECT_EQ(movimenti()[0].codicearticolo, "V1");
    EXPECT_EQ(articolo("V1").scarico, 1);
}
