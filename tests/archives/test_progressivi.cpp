// Counters taken under their lock, the movement append, the document record
// written and found.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "aziendaprova.h"
#include "support/risponditore.h"

namespace {

using Progressivi = AziendaProva;

// Every field but the article code is fixed, so two movements built with the same code encode to
// the same bytes; the tests below compare whole records that way.
recmovimento movimento(const QString& articolo) {
    recmovimento m;
    m.tipomovimento = "sc";
    m.datamovimento = "20030314";
    m.numerodocumento = "00012";
    m.codicearticolo = articolo;
    m.quantita = 3;
    m.valore = 45.9;
    m.intestatario = "00051";
    m.provincia = "MI";
    m.categoria = "FERRAMENTA";
    return m;
}

}  // namespace

// Source and target start with different texts, "20030101" and "05", so copying the whole record
// instead of the value alone would show up in the second check.
TEST(CopiaProgressivo, PrendeIlValoreELasciaIlTesto) {
    bufprr = {41, "20030101"};
    bufprw = {7, "05"};
    copiaprogressivo();
    EXPECT_EQ(bufprw.valore, 41);
    EXPECT_EQ(bufprw.testo, "05");
}

// A counter's value as a key: eight digits, zeros in front; a larger one
// keeps all its digits.
TEST(ChiaveOtto, OttoCifreConGliZeriDavanti) {
    // The last two pairs sit on either side of the width: 99999999 fills the eight digits, while
    // 100000000 comes out as nine, neither cut nor wrapped.
    const std::pair<qint32, const char*> casi[] = {
        {0, "00000000"}, {7, "00000007"}, {41, "00000041"}, {120000, "00120000"},
        {12345678, "12345678"}, {99999999, "99999999"}, {100000000, "100000000"},
    };
    for (const auto& [valore, chiave] : casi) EXPECT_EQ(chiaveotto(valore), chiave) << valore;
}

// The counter stands at 0 beforehand, so the first number taken is 1, and it must agree in three
// places: `appoggio`, the counter and the key in "mm".
TEST_F(Progressivi, IlPrimoMovimentoPrendeUno) {
    RisponditoreScriptato r;
    bufmmw = movimento("  VITE-M6  ");
    EXPECT_TRUE(registramovimento());
    EXPECT_EQ(appoggio, "00000001");
    EXPECT_EQ(progressivo("mm"), 1);
    const auto mm = tutti<recmovimento>("mm");
    ASSERT_EQ(mm.size(), 1u);
    EXPECT_EQ(mm[0].chiave, "00000001");
    // The code went in with blanks on both sides and is expected without them. Comparing the
    // encoded bytes checks all the other fields in one go.
    recmovimento atteso = movimento("VITE-M6");
    EXPECT_EQ(codifica(mm[0].record).dati, codifica(atteso).dati);
}

TEST_F(Progressivi, ContatoreIndietroSaltaOltreLUltimoMovimento) {
    RisponditoreScriptato r;
    // A counter at 2 would give 3 next, which is taken. The number expected is 8, one past the
    // last key, and not 5, the first gap; the counter moves to 8 as well, so the following
    // movement does not meet the same keys.
    scriviprogressivo("mm", 2);
    for (const char* k : {"00000001", "00000003", "00000004", "00000007"}) scrivi("mm", k, movimento("OLD"));
    bufmmw = movimento("NUOVO");
    EXPECT_TRUE(registramovimento());
    EXPECT_EQ(appoggio, "00000008");
    EXPECT_EQ(progressivo("mm"), 8);
    const auto mm = tutti<recmovimento>("mm");
    ASSERT_EQ(mm.size(), 5u);
    EXPECT_EQ(mm.back().chiave, "00000008");
    EXPECT_EQ(mm.back().record.codicearticolo, "NUOVO");
}

// A movement that cannot be written leaves nothing in "mm", `appoggio`
// empty and the lock on the counter free.
struct MovimentoFallito {
    const char* nome;
    // Runs once `altro` is open and just before the attempt, so it can hold a lock or spoil the
    // counter from outside the handle that registramovimento() uses.
    void (*prepara)(AziendaProva&, qint32 altro);  // `altro`: a second handle on "pr"
    QString rapporto;
    qint32 contatoredopo;  // -1: no counter
};

// GoogleTest finds this function by its name and prints the case's title with it when a case
// fails.
void PrintTo(const MovimentoFallito& c, std::ostream* os) { *os << c.nome; }

class MovimentoNonRegistrato : public AziendaProva, public ::testing::WithParamInterface<MovimentoFallito> {};

TEST_P(MovimentoNonRegistrato, NienteScrittoEBloccoLibero) {
    const MovimentoFallito& c = GetParam();
    qint32 altro = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, altro, VmxPassword), 0);
    c.prepara(*this, altro);
    {
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi", c.rapporto);
        // A leftover number is put here on purpose: finding `appoggio` empty afterwards proves
        // that the failure cleared it.
        appoggio = "00000099";
        bufmmw = movimento("VITE");
        EXPECT_FALSE(registramovimento());
        EXPECT_EQ(r.beeps, 1);
    }
    EXPECT_EQ(appoggio, "");
    EXPECT_TRUE(tutti<recmovimento>("mm").empty());
    EXPECT_EQ(progressivo("mm"), c.contatoredopo);
    // In the first case `altro` itself holds the lock, so it lets go first. Taking it again then
    // succeeds only if the failed call left no lock of its own on the counter.
    VmxUnlock(altro, "mm");
    EXPECT_EQ(VmxLock(altro, "mm"), 0) << "il blocco del contatore è rimasto preso";
    VmxClose(altro);
}

// The three cases stop at successive points: at the lock, at reading the counter, and at writing
// the movement. In the last one the counter goes from 99999999 to 100000000 and stays there, since
// a failed write does not put the number back.
INSTANTIATE_TEST_SUITE_P(
    Progressivi, MovimentoNonRegistrato,
    ::testing::Values(
        MovimentoFallito{"blocco mai concesso",
                         [](AziendaProva&, qint32 altro) {
                             ASSERT_EQ(VmxLock(altro, "mm"), 0);
                             attesablocco = 50;
                         },
                         rapportoattesa(3, "lettura dati", "progressivi"), 0},
        MovimentoFallito{"contatore mancante",
                         [](AziendaProva&, qint32 altro) { ASSERT_EQ(VmxDelete(altro, "mm"), 0); },
                         rapporto(1, "lettura dati", "progressivi", 58), -1},
        // The counter is raised, but a ninth digit makes no key.
        MovimentoFallito{"numero oltre le otto cifre",
                         [](AziendaProva& a, qint32) { a.scriviprogressivo("mm", 99999999); },
                         rapporto(6, "registrazione dati", "movim. magazzino", 60), 100000000}));

// ---- two workstations ------------------------------------------------------

namespace {

// In a child process nobody answers: any message is a failure.
struct Muto : ui::Risponditore {
    // Turned into exit code 4 by the child, since a failed expectation inside a forked process
    // would not reach the parent's test result.
    int messaggi = 0;
    ui::Risposta messaggio(const ui::Messaggio&) override {
        ++messaggi;
        return ui::rok;
    }
    void beep() override {}
};

}  // namespace

TEST_F(Progressivi, DueProcessiNonPrendonoMaiLoStessoNumero) {
    constexpr int prese = 40;
    // Closed before the fork so that no archive handle is open in both parent and children; both
    // are opened again at the end of the test.
    VmxClose(hpr);
    VmxClose(hpc);
    int tubo[2];
    ASSERT_EQ(pipe(tubo), 0);
    std::vector<pid_t> figli;
    for (int f = 0; f < 2; ++f) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(tubo[0]);
            Muto muto;
            ui::installarisponditore(&muto);
            // Handles of its own: nothing of the parent's is used.
            hpr = 0;
            apriarchivio(nomearchivio("pr"), hpr, 4, 1302);
            for (int i = 0; i < prese; ++i) {
                qint32 valore = 0;
                // Leaving through _exit keeps the child from returning into the test runner and
                // going on with the parent's tests. The codes tell the failures apart: 2 no number
                // obtained, 3 pipe write failed, 4 a message was shown.
                if (!prendiprogressivo("scaclird", 66, 67, valore)) _exit(2);
                // Writes this small are atomic on a pipe, so values from the two children never
                // mix their bytes.
                if (write(tubo[1], &valore, sizeof valore) != sizeof valore) _exit(3);
            }
            VmxClose(hpr);
            _exit(muto.messaggi == 0 ? 0 : 4);
        }
        figli.push_back(pid);
    }
    // The parent must drop its own writing end, after both forks; otherwise the read loop would
    // never see the end of the pipe and would hang.
    close(tubo[1]);
    // A multiset keeps repeats, so a number handed out twice is seen; a plain set would hide it.
    std::multiset<qint32> presi;
    qint32 v = 0;
    while (read(tubo[0], &v, sizeof v) == sizeof v) presi.insert(v);
    close(tubo[0]);
    for (pid_t pid : figli) {
        int stato = 0;
        waitpid(pid, &stato, 0);
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << stato;
    }
    // Two children taking 40 each must give 1 to 80, each once, with no gap, in whatever order
    // they arrived.
    std::multiset<qint32> attesi;
    for (int i = 1; i <= 2 * prese; ++i) attesi.insert(i);
    EXPECT_EQ(presi, attesi);
    EXPECT_EQ(progressivo("scaclird"), 2 * prese);
    ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword), 0);
    ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword), 0);
}

// ---- documents -------------------------------------------------------------

namespace {

recdocumento documento(const QString& fattura, const QString& intestatario) {
    recdocumento d;
    // Slot 6 is the one searched when `numerochiave` is 6; the other numbers stay empty.
    d.numero[6] = fattura;
    d.data[6] = "20030314";
    d.intestatario = intestatario;
    d.codice[1] = "VITE-M6";
    d.quantita[1] = 3;
    return d;
}

}  // namespace

TEST_F(Progressivi, DocumentoScrittoSottoIlSuoId) {
    RisponditoreScriptato r;
    bufxxw = documento("00012", "00051");
    iddocumento = "00000004";
    EXPECT_TRUE(scrivixx());
    EXPECT_EQ(iddocumento, "00000004");
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 1u);
    EXPECT_EQ(xx[0].chiave, "00000004");
    EXPECT_EQ(codifica(xx[0].record).dati, codifica(bufxxw).dati);
}

// The counter "xx" behind the archive: the document is not lost, it takes
// the id after the last one and hands it back.
TEST_F(Progressivi, DocumentoConIdGiaUsatoPrendeIlPrimoLibero) {
    // Ids 4 and 9 are taken and 4 is asked for: the document gets 10, not the free 5. The old
    // record under 4 must keep its holder "00060", which shows it was not overwritten.
    RisponditoreScriptato r;
    const recdocumento vecchio = documento("00010", "00060");
    scrivi("xx", "00000004", vecchio);
    scrivi("xx", "00000009", vecchio);
    bufxxw = documento("00012", "00051");
    iddocumento = "00000004";
    EXPECT_TRUE(scrivixx());
    EXPECT_EQ(iddocumento, "00000010");
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 3u);
    EXPECT_EQ(xx[0].record.intestatario, "00060");
    EXPECT_EQ(xx[2].chiave, "00000010");
    EXPECT_EQ(xx[2].record.intestatario, "00051");
}

TEST_F(Progressivi, LeggixxCercaIlNumeroDelTipo) {
    RisponditoreScriptato r;
    scrivi("xx", "00000001", documento("00012", "00051"));
    scrivi("xx", "00000002", documento("00013", "00060"));
    struct Caso {
        qint16 tipo;
        const char* numero;
        bool trovato;
        const char* intestatario;
    };
    // The last case looks for an existing number under type 4, where these documents have none, so
    // a match on the number alone would fail here.
    const Caso casi[] = {{6, "00013", true, "00060"}, {6, "00012", true, "00051"}, {6, "00014", false, ""},
                         {4, "00012", false, ""}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.numero);
        // Emptied for each case, so that a holder left by the previous search cannot pass for a
        // result when nothing is found.
        bufxxr = recdocumento{};
        numerochiave = c.tipo;
        appoggio = c.numero;
        leggixx();
        EXPECT_EQ(esitolettura == 0, c.trovato);
        EXPECT_EQ(bufxxr.intestatario, c.intestatario);
        // A number not found is told by `esitolettura` alone; it does not count as an archive
        // error.
        EXPECT_EQ(statoisam, 0);
    }
}

// A posting names the archives it writes at its start; the shared procedures
// that open them again through their handles join it, so the movement, its
// counter and the document are written all or nothing.
TEST_F(Progressivi, MovimentoEDocumentoTuttoONiente) {
    RisponditoreScriptato r;
    // The rollback pass comes first: it must leave the counter at 0 and both archives empty, or
    // the second pass could not get "00000001" again.
    for (const bool conferma : {false, true}) {
        SCOPED_TRACE(conferma);
        // The archives are opened to have valid handles to name in the transaction, then closed at
        // once, so the writes below go through the procedures' own openings.
        aprimm();
        aprixx();
        ASSERT_EQ(VmxBeginTrans({hpr, hmm, hxx}), 0);
        chiudimm();
        chiudixx();
        bufmmw = movimento("VITE");
        ASSERT_TRUE(registramovimento());
        EXPECT_EQ(appoggio, "00000001");
        bufxxw = documento("00012", "00051");
        iddocumento = "00000001";
        ASSERT_TRUE(scrivixx());
        if (conferma) {
            ASSERT_EQ(VmxCommitTrans(), 0);
        } else {
            ASSERT_EQ(VmxRollbackTrans(), 0);
        }
        EXPECT_EQ(tutti<recmovimento>("mm").size(), conferma ? 1u : 0u);
        EXPECT_EQ(tutti<recdocumento>("xx").size(), conferma ? 1u : 0u);
        EXPECT_EQ(progressivo("mm"), conferma ? 1 : 0);
        // The counter's lock ends with the posting.
        qint32 altro = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, altro, VmxPassword), 0);
        EXPECT_EQ(VmxLock(altro, "mm"), 0);
        VmxClose(altro);
    }
}
