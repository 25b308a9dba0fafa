// Invoice numbers that document postings and invoice registrations both give
// in the sales VAT register: a registration committed while an issue, a next
// stage or a revision waits for its locks is seen under them and the number
// question is asked; and two workstations, one issuing invoices and one
// registering them at random: never one number twice in "iv".
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <new>
#include <random>
#include <set>
#include <thread>

#include "documents/tipi.h"
#include "registrations/registrazioni.h"
#include "stress/figliprova.h"

namespace {

const QString domandanumero = QStringLiteral(
    "Un'altra registrazione è stata nel frattempo effettuata con il numero di documento inserito. Si vuole "
    "effettuare la registrazione con il primo numero successivo disponibile ?");

// The person at a child's screen: `risposta` to the number question, noting
// any lock of a posting held while it is asked; every other box is counted
// apart.
class Postazione : public ui::Risponditore {
public:
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        if (m.icona != ui::domanda || m.testo != domandanumero) {
            ++altri;
            return ui::rok;
        }
        ++domande;
        if (blocchi && !DocumentiProva::nessunblocco()) ++bloccati;
        return risposta ? ui::rsi : ui::rno;
    }
    void beep() override {}
    bool risposta = true;
    // Whether the locks are looked at: only where no other workstation
    // may hold them at that moment.
    bool blocchi = true;
    int domande = 0, bloccati = 0, altri = 0;
};

// A child's exit status for a posting that met the question once with no
// lock held: 0 registered, 1 given up, 2 failed; 30 + questions when not
// asked exactly once, 40 a lock held while asking, 50 another box.
int esitofiglio(const Postazione& p, int esito) {
    if (p.altri) return 50;
    if (p.bloccati) return 40;
    if (p.domande != 1) return 30 + std::min(p.domande, 9);
    return esito;
}

class NumeriRegistro : public FigliProva {
public:
    void SetUp() override {
        FigliProva::SetUp();
        conto("00099", "Ricavi vendite", "cc", "", "");
        scriviprogressivo("dati", 0);
    }

    // Sales invoice `numero` of 20/03/2003 registered by hand: 100 at VAT 20,
    // to `intestatario`.
    static registrazioni::Immissione fattura(qint32 numero, const QString& intestatario = "Bianchi Luca") {
        registrazioni::Immissione r;
        r.datareg = "20/03/2003";
        r.numero = QString::number(numero);
        r.datadocumento = "20/03/2003";
        r.intestatario = intestatario;
        r.totale = "120,00";
        r.valoretotale = 120;
        r.righe[0] = {"Ricavi vendite", "100,00", "20", "20,00", 100, 20};
        return r;
    }

    // The accompanying invoice the issue posts: A1 2 x 10, B2 3 x 5.
    static Emissione fatturaaccompagnatoria(qint32 numero) {
        Emissione e = emissione(9, QString::number(numero), "Rossi Mario");
        riga(e, 1, "A1", 2, 10);
        riga(e, 2, "B2", 3, 5);
        slot(e, 1, 35, 7);
        e.editor.totalefattura = 42;
        return e;
    }

    // The registration numbers of each document number in "iv".
    std::map<QString, std::set<QString>> numeriregistro() {
        std::map<QString, std::set<QString>> r;
        for (const auto& l : tutti<recivavendite>("iv")) r[l.record.numerodocumento].insert(l.record.numreg);
        return r;
    }
};

// The deterministic case: workstation A holds counter "mm"; B posts invoice 1
// and waits for "mm" holding "xx" and its articles; A registers sales
// invoice 1 by hand and lets "mm" go; B must see number 1 taken, ask with
// every lock released, and do as answered.
enum class Posta { emissione, seguito, revisione };
struct Caso {
    const char* nome;
    Posta posta;
    bool risposta;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class NumeroPresoMentreAttende : public NumeriRegistro, public ::testing::WithParamInterface<Caso> {};

TEST_P(NumeroPresoMentreAttende, LaDomandaEQuantoRispostoSenzaNumeriDoppi) {
    const Caso caso = GetParam();
    QString chiave;
    Emissione revisionata;
    if (caso.posta == Posta::seguito) emetti(2, "1");
    if (caso.posta == Posta::revisione) {
        emetti(9, "1");
        // The invoice's register rows gone (deleted by hand in the register
        // kept elsewhere): number 1 is free there for a registration.
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("iv"), 0, 3, h, VmxPassword), 0);
        for (const auto& l : tutti<recivavendite>("iv")) ASSERT_EQ(VmxDelete(h, l.chiave), 0);
        VmxClose(h);
        revisionata = caricata(9, 6, 1, &chiave);
    }
    ASSERT_FALSE(HasFailure());
    const Archivi prima = archivi();

    int pronto[2], via[2];
    ASSERT_EQ(pipe(pronto), 0);
    ASSERT_EQ(pipe(via), 0);
    chiudi();
    const pid_t a = avvia(0, [&] {
        const bool preso = bloccarecord(hpr, "mm") == 0;
        char c = preso ? '1' : '0';
        if (write(pronto[1], &c, 1) != 1 || !preso || read(via[0], &c, 1) != 1) return 10;
        const auto esito = registrazioni::registra(registrazioni::tipo(registrazioni::Genere::fatturavendita), fattura(1));
        VmxUnlock(hpr, "mm");
        return esito.registrata ? 0 : 11;
    });
    close(pronto[1]);
    close(via[0]);
    char c = 0;
    ASSERT_EQ(read(pronto[0], &c, 1), 1);
    ASSERT_EQ(c, '1');

    const pid_t b = avvia(0, [&] {
        Postazione p;
        p.risposta = caso.risposta;
        ui::installarisponditore(&p);
        int esito = 2;
        if (caso.posta == Posta::emissione) {
            Emissione e = fatturaaccompagnatoria(1);
            const EsitoRegistrazione r = registradocumento(e, domandanumerosuccessivo).esito;
            esito = r == EsitoRegistrazione::registrato ? 0 : r == EsitoRegistrazione::rinunciato ? 1 : 2;
        } else if (caso.posta == Posta::seguito) {
            Seguito s;
            s.precedente = 2;
            s.numeroprecedente = "1";
            s.emissione = 6;
            s.numero = "1";
            s.data = "20/03/2003";
            s.spedizioneattiva = false;
            const EsitoRegistrazione r = registraseguito(s, domandanumerosuccessivo).esito;
            esito = r == EsitoRegistrazione::registrato ? 0 : r == EsitoRegistrazione::rinunciato ? 1 : 2;
        } else {
            const EsitoRevisione r = registrarevisione(revisionata, chiave, caricato(chiave), domandanumerosuccessivo).esito;
            esito = r == EsitoRevisione::registrato ? 0 : r == EsitoRevisione::rinunciato ? 1 : 2;
        }
        return esitofiglio(p, esito);
    });
    // B holds its last article: "mm" is the next lock it waits for. However
    // long a busy machine makes B take to get there, unless it ended.
    siginfo_t finito{};
    while (libero("ma", "B2") && waitid(P_PID, id_t(b), &finito, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           finito.si_pid == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    c = '1';
    ASSERT_EQ(write(via[1], &c, 1), 1);
    close(via[1]);
    close(pronto[0]);
    const int sa = attendi(a), sb = attendi(b);
    riapri();
    ASSERT_TRUE(WIFEXITED(sa) && WIFEXITED(sb));
    EXPECT_EQ(WEXITSTATUS(sa), 0);
    ASSERT_EQ(WEXITSTATUS(sb), caso.risposta ? 0 : 1);

    const auto numeri = numeriregistro();
    for (const auto& [numero, numreg] : numeri) EXPECT_EQ(numreg.size(), 1u) << numero.toStdString();
    ASSERT_EQ(numeri.count("00001"), 1u);
    const Archivi dopo = archivi();
    if (!caso.risposta) {
        // Nothing of B: only the registration's row.
        EXPECT_EQ(differenze(prima.xx, dopo.xx), QStringList());
        EXPECT_EQ(differenze(prima.ma, dopo.ma), QStringList());
        EXPECT_EQ(differenze(prima.mm, dopo.mm), QStringList());
        EXPECT_EQ(differenze(prima.sd, dopo.sd), QStringList());
        EXPECT_EQ(numeri.size(), 1u);
        return;
    }
    // B's invoice under the first free number after 1, its rows alone there.
    const auto [k, d] = documento(6, 2);
    if (caso.posta == Posta::revisione) {
        EXPECT_EQ(k, chiave);
    }
    ASSERT_EQ(numeri.count("00002"), 1u);
    EXPECT_EQ(*numeri.at("00002").begin(), d.numreg);
    EXPECT_NE(*numeri.at("00001").begin(), d.numreg);
    EXPECT_EQ(numeri.size(), 2u);
    for (const auto& [m, s] : dopo.sd) EXPECT_EQ(s.numerofattura, "00002") << m.toStdString();
    EXPECT_EQ(dopo.sd.size(), 2u);
    EXPECT_EQ(progressivo("fv1"), 2);
}

INSTANTIATE_TEST_SUITE_P(Postazioni, NumeroPresoMentreAttende,
                         ::testing::Values(Caso{"emissione_si", Posta::emissione, true},
                                           Caso{"emissione_no", Posta::emissione, false},
                                           Caso{"seguito_si", Posta::seguito, true},
                                           Caso{"seguito_no", Posta::seguito, false},
                                           Caso{"revisione_si", Posta::revisione, true},
                                           Caso{"revisione_no", Posta::revisione, false}),
                         [](const auto& i) { return std::string(i.param.nome); });

// What the two workstations of the random case did, in memory both children
// and the test share.
constexpr int quantiregistro = 50;
struct Tentativo {
    qint32 chiesto = 0;     // the number typed, free at the window's check
    qint32 scritto = 0;     // the number registered, 0 none
    int domande = 0;
    bool risposta = false;
    bool rinunciato = false;
};
struct Diario {
    Tentativo emissioni[quantiregistro];
    int fatte = 0;                  // issues tried
    qint32 registrate[quantiregistro] = {}; // numbers the registrations wrote
    int registrazioni = 0, rifiutate = 0;
    int altri = 0;
};

TEST_F(NumeriRegistro, EmissioniERegistrazioniACasoMaiUnNumeroDueVolte) {
    void* memoria = mmap(nullptr, sizeof(Diario), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memoria, MAP_FAILED);
    Diario& diario = *new (memoria) Diario;
    const auto pausa = [](std::mt19937& caso) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 4)(caso)));
    };

    // Each takes the lowest number its window finds free, so that both
    // reach for the same numbers.
    const auto emissioni = [&] {
        // The other workstation's locks may be held at any moment.
        Postazione p;
        p.blocchi = false;
        ui::installarisponditore(&p);
        std::mt19937 caso(35);
        qint32 n = 1;
        for (; diario.fatte < quantiregistro; ++diario.fatte) {
            while (numerooccupato(6, n)) ++n;
            Tentativo& t = diario.emissioni[diario.fatte];
            t.chiesto = n;
            t.risposta = p.risposta = caso() % 2 == 0;
            const int domande = p.domande;
            Emissione e = fatturaaccompagnatoria(n);
            const EsitoRegistrazione esito = registradocumento(e, domandanumerosuccessivo).esito;
            t.domande = p.domande - domande;
            t.rinunciato = esito == EsitoRegistrazione::rinunciato;
            if (esito == EsitoRegistrazione::registrato) t.scritto = qint32(e.numero.toInt());
            if (esito == EsitoRegistrazione::fallito) return 1;
            pausa(caso);
        }
        diario.altri += p.altri;
        return 0;
    };
    const auto registratore = [&] {
        Postazione p;
        ui::installarisponditore(&p);
        std::mt19937 caso(53);
        qint32 n = 1;
        for (int i = 0; i < quantiregistro; ++i) {
            while (registrazioni::numeroregistrato(QString::number(n))) ++n;
            // Half with deadlines, taking the deadline counter too.
            const auto esito = registrazioni::registra(registrazioni::tipo(registrazioni::Genere::fatturavendita),
                                                       fattura(n, i % 2 ? "Rossi Mario" : "Bianchi Luca"));
            if (esito.registrata)
                diario.registrate[diario.registrazioni++] = n;
            else if (esito.rifiuto.messaggio == "Fattura già registrata")
                ++diario.rifiutate;
            else
                return 1;
            pausa(caso);
        }
        diario.altri += p.altri;
        return 0;
    };
    ASSERT_NO_FATAL_FAILURE(insieme(emissioni, registratore));
    EXPECT_EQ(diario.fatte, quantiregistro);
    EXPECT_EQ(diario.registrazioni + diario.rifiutate, quantiregistro);
    EXPECT_EQ(diario.altri, 0);

    // Every answer as given: no question, the number typed; No, nothing;
    // Yes, a later number.
    std::set<qint32> emessi;
    int domande = 0;
    for (int i = 0; i < diario.fatte; ++i) {
        const Tentativo& t = diario.emissioni[i];
        SCOPED_TRACE(i);
        ASSERT_LE(t.domande, 1);
        domande += t.domande;
        if (t.domande == 0) {
            EXPECT_EQ(t.scritto, t.chiesto);
        }
        if (t.domande == 1 && !t.risposta) {
            EXPECT_TRUE(t.rinunciato && t.scritto == 0);
        }
        if (t.domande == 1 && t.risposta) {
            EXPECT_GT(t.scritto, t.chiesto);
        }
        if (t.scritto != 0) {
            EXPECT_TRUE(emessi.insert(t.scritto).second);
        }
    }
    RecordProperty("domande", domande);

    // The documents are the issues registered; every number of "iv" belongs
    // to one registration, each document's to its own.
    std::set<qint32> documenti;
    std::map<QString, QString> numregdi;
    for (const auto& l : tutti<recdocumento>("xx")) {
        documenti.insert(l.record.numero[6].toInt());
        numregdi[l.record.numero[6]] = l.record.numreg;
    }
    EXPECT_EQ(documenti, emessi);
    const auto numeri = numeriregistro();
    for (const auto& [numero, numreg] : numeri) {
        EXPECT_EQ(numreg.size(), 1u) << numero.toStdString();
        if (numregdi.count(numero)) {
            EXPECT_EQ(*numreg.begin(), numregdi.at(numero)) << numero.toStdString();
        }
    }
    EXPECT_EQ(numeri.size(), emessi.size() + size_t(diario.registrazioni));
    for (int i = 0; i < diario.registrazioni; ++i) EXPECT_FALSE(emessi.count(diario.registrate[i]));
    munmap(memoria, sizeof(Diario));
}

}  // namespace
