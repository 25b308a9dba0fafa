// Benchmark of the long work of one workstation against a counter working
// at another on the same folder. A large shop's year 2001: 100,000
// articles (each with its 50 list prices), 11,002 accounts (10,000
// customers), 1,000,000 movements, 50,000 documents of five lines, 100,000
// customer and 12,000 supplier deadlines, written through the archive layer
// and the articles' stock made that of the movements. Then a second
// workstation, a process of its own (this program started again), works at
// the counter in a loop: a receipt of three lines, a look-up of an article
// and of a customer, an accompanying invoice of three lines, the payment of
// a deadline, again and again; its event loop watched by a timer of its own
// every 5 ms. Meanwhile this one runs, one after the other:
//   verification  "Ripara archivi"'s check of the movements archive (VTVal)
//   repair        the repair of the movements archive (VTRepair, group 2),
//                 tried again while the counter has the archive open
//   rebuild       the rebuild of the articles' stock (ricostruisciprogressivi)
//   backup        the backup of the year's archives (salvaarchivi)
//   statistics    "Venduto articoli per periodo" for the whole year: the
//                 movements summed and the listing made (contacifre,
//                 pagine_totali)
//   opening       the opening of 2002 (aprinuovoanno)
//   carryover     the deadline carry-over into 2002 (trasferiscescadenze);
//                 after the opening, which it needs
//   pricelist     a price-list update of every article (aggiornalistino)
// Three seconds pass before each, so that what a work held up ends before
// the next begins; the counter's first three seconds alone are measured as
// "alone", its baseline. Each stretch unserved and each posting that
// overlaps a long work counts, whole, for it. Prints, for each long work
// (and for "alone"):
//   <work>_unserved <s>  the counter's longest stretch with its event loop
//                        unserved while the work ran (goal <= 0,25)
//   <work>_posting <s>   the counter's longest posting meanwhile (goal <= 1)
//   <work>_postings <n>  the postings it made meanwhile
//   <work>_seconds <s>   how long the work took
// and at the end:
//   counter_refusals <n> the postings the counter saw refused in words (a
//                        deadline carried, an archive under repair)
//   long_works_done <n>  the long works that ended well (goal 8)
//   stock_equals_movements <0|1>  once the counter has stopped, a rebuild
//                        changes no article: every posting of the counter
//                        and every long work left the stock equal to the
//                        movements (goal 1)
// With VESKO_BENCH_RIGHE=n (banco.h) a year of n articles and ten times as
// many movements, the rest in the same shares: nothing is timed, and only
// the last two figures are printed. The data live in a new folder beside
// the program (the commits' syncs are part of the cost), removed at the end
// whatever happens. The seconds of the preparation go to the error output.
// Usage: attese_bench (from any directory)
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "annogrande.h"
#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "articles/agglist.h"
#include "articles/articoli.h"
#include "articles/listini.h"
#include "banco.h"
#include "documents/corrispettivo.h"
#include "documents/registrazione.h"
#include "documents/tipi.h"
#include "platform/isam/isam.h"
#include "platform/zip/archiviozip.h"
#include "platform/ui/ui.h"
#include "safekeeping/manutenzione.h"
#include "statistics/statistiche.h"
#include "vat_deadlines/scadenzari.h"
#include "warehouse/ricostruzione.h"
#include "year_end/finanno.h"

extern char** environ;

namespace {

const char* const programma = "attese_bench";
using banco::orologio;

double secondi(orologio::duration d) { return std::chrono::duration<double>(d).count(); }

// ---- the counter workstation --------------------------------------------------

// A stretch of time: the counter's event loop unserved, or a posting.
struct Tratto {
    orologio::time_point inizio, fine;
    const char* cosa;
};

// The counter's work, and when it went unserved and when it posted.
class Banco {
public:
    // The documents' numbers from `numero` on: those before are the year's.
    Banco(int articoli, int scadenze, int numero)
        : articoli_(articoli), scadenze_(scadenze), ricevute_(numero), fatture_(numero) {}

    void avvia() {
        QObject::connect(&battito_, &QTimer::timeout, [this] {
            const auto ora = orologio::now();
            // A stretch unserved: kept with when it was, for the office to
            // lay over its long work.
            if (ora - battuto_ > std::chrono::milliseconds(20)) pause_.push_back({battuto_, ora, "-"});
            battuto_ = ora;
        });
        battuto_ = orologio::now();
        battito_.start(5);
        QObject::connect(&lavoro_, &QTimer::timeout, [this] { passo(); });
        lavoro_.start(0);
        notifica_ = new QSocketNotifier(0, QSocketNotifier::Read);
        QObject::connect(notifica_, &QSocketNotifier::activated, [this] { comando(); });
    }

private:
    // One step of the counter's loop: a posting or a look-up.
    void passo() {
        switch (turno_++ % 5) {
            case 0: registra("ricevuta", [this] { return ricevuta(); }); break;
            case 1: cercaarticolo(annogrande::codicearticolo(1 + int(qint64(turno_) * 7919 % articoli_))); break;
            case 2: registra("fattura", [this] { return fattura(); }); break;
            case 3: cercacliente(); break;
            default: registra("pagamento", [this] { return pagamento(); }); break;
        }
    }
    void registra(const char* cosa, const std::function<bool()>& f) {
        const auto a = orologio::now();
        const int prima = messaggi();
        const bool fatto = f();
        registrazioni_.push_back({a, orologio::now(), cosa});
        if (!fatto && messaggi() > prima) ++rifiuti_;
        if (!fatto && messaggi() == prima && ++fallite_ == 1)
            std::fprintf(stderr, "%s (banco): %s non registrata, senza parole\n", programma, cosa);
    }
    bool ricevuta() {
        Corrispettivo c;
        c.numero = QString::number(++ricevute_);
        c.data = QStringLiteral("15/03/2001");
        for (int n = 1; n <= 3; ++n)
            c.righe[size_t(n)] = rigacorrispettivo(annogrande::codicearticolo(1 + (turno_ * 3 + n) % articoli_),
                                                   QStringLiteral("Riga %1").arg(n), 1, 12.2, 0, true);
        c.iva[1] = {QStringLiteral("20"), Importo::dadouble(20), {}, {}};
        return registracorrispettivo(c, true).registrato;
    }
    bool fattura() {
        Emissione e;
        e.opzione = 9;
        e.numero = QString::number(++fatture_);
        e.data = QStringLiteral("15/03/2001");
        e.intestatario = QStringLiteral("Rossi Mario");
        for (int n = 1; n <= 3; ++n) {
            RigaDocumento& r = e.editor.righe[size_t(n)];
            r.codice = annogrande::codicearticolo(1 + (turno_ * 5 + n) % articoli_);
            r.descrizione = QStringLiteral("Riga %1").arg(n);
            r.quantita = 1;
            r.prezzo = 10;
            r.importo = 10;
            r.codiceiva = QStringLiteral("20");
        }
        e.editor.iva[1] = {QStringLiteral("20"), Importo::dadouble(20), Importo::dadouble(30), Importo::dadouble(6)};
        e.editor.totalemerce = 30;
        e.editor.totalefattura = 36;
        // A number taken meanwhile: the next free one, as the clerk answers.
        return registradocumento(e, [] { return true; }).esito == EsitoRegistrazione::registrato;
    }
    // The unpaid deadlines in turn (one in ten was paid when written).
    bool pagamento() {
        do ++pagata_;
        while (pagata_ % 10 == 0);
        if (pagata_ > scadenze_) pagata_ = 1;
        const EsitoPagamento e = pagascadenza(false, chiaveotto(pagata_), QStringLiteral("20010315"));
        return e == EsitoPagamento::pagata;
    }
    void cercaarticolo(const QString& codice) {
        ::cercaarticolo(codice);
    }
    void cercacliente() {
        qint32 h = 0;
        if (VmxOpen(nomearchivio(QStringLiteral("pc")), 0, 3, h, VmxPassword) != 0) return;
        QString t, k;
        recconto c;
        VmxGet(h, 0, 1, annogrande::cinque(1001 + turno_ % 10000), t, k, c);
        VmxClose(h);
    }
    static int messaggi();

    // "esci": every stretch unserved and every posting written out, each
    // as its start and end on the machine's steady clock, then the end.
    void comando() {
        char riga[64] = {};
        const ssize_t n = ::read(0, riga, sizeof riga - 1);
        if (n > 0 && !QByteArray(riga, int(n)).contains("esci")) return;
        const auto scrivi = [](const char* cosa, const Tratto& t) {
            std::printf("%s %lld %lld %s\n", cosa, qint64(t.inizio.time_since_epoch().count()),
                        qint64(t.fine.time_since_epoch().count()), t.cosa);
        };
        for (const Tratto& t : pause_) scrivi("pausa", t);
        for (const Tratto& t : registrazioni_) scrivi("registrazione", t);
        std::printf("fine %d %d\n", rifiuti_, fallite_);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    const int articoli_, scadenze_;
    QTimer battito_, lavoro_;
    QSocketNotifier* notifica_ = nullptr;
    orologio::time_point battuto_;
    std::vector<Tratto> pause_, registrazioni_;
    int rifiuti_ = 0, fallite_ = 0;
    qint64 turno_ = 0;
    int ricevute_, fatture_, pagata_ = 0;
};

// The clerk who reads every box: counted, each text written out once (a
// refusal repeats at every turn of the loop).
class Cassiere : public ui::Risponditore {
public:
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        ++messaggi;
        if (letti_.insert(m.testo).second)
            std::fprintf(stderr, "%s (banco): messaggio \"%s\"\n", programma, qPrintable(m.testo));
        return ui::rok;
    }
    void beep() override {}
    int messaggi = 0;

private:
    std::set<QString> letti_;
};

Cassiere* cassiere = nullptr;
int Banco::messaggi() { return cassiere ? cassiere->messaggi : 0; }

int banco_(const QString& cartella, int articoli, int scadenze, int numero) {
    int argc = 1;
    char nome[] = "attese_bench";
    char* argv[] = {nome, nullptr};
    QCoreApplication app(argc, argv);
    Cassiere c;
    cassiere = &c;
    ui::installarisponditore(&c);
    dirdati = cartella;
    codazienda = QStringLiteral("AB");
    annolavoro = QStringLiteral("2001");
    euro = 0;
    // As the parameters give it once the company is chosen.
    contoricavi = QStringLiteral("00099");
    // What stays open at a workstation: the VAT table, the year's counters,
    // marker and chart of accounts.
    if (VmxOpen(nomearchivio(QStringLiteral("civa")), 0, 3, hciva, VmxPassword) != 0 ||
        !annogrande::apriannocorrente(annolavoro))
        return 1;
    Banco b(articoli, scadenze, numero);
    b.avvia();
    return app.exec();
}

// ---- the office workstation ------------------------------------------------------

// The counter started as a process of its own, its input and output ours.
struct Postazione {
    pid_t pid = -1;
    int scrivi = -1;
    FILE* leggi = nullptr;

    bool avvia(const QString& cartella, int articoli, int scadenze, int numero) {
        int dentro[2], fuori[2];
        if (pipe(dentro) != 0 || pipe(fuori) != 0) return false;
        posix_spawn_file_actions_t azioni;
        posix_spawn_file_actions_init(&azioni);
        posix_spawn_file_actions_adddup2(&azioni, dentro[0], 0);
        posix_spawn_file_actions_adddup2(&azioni, fuori[1], 1);
        posix_spawn_file_actions_addclose(&azioni, dentro[1]);
        posix_spawn_file_actions_addclose(&azioni, fuori[0]);
        const QByteArray c = cartella.toLocal8Bit(), a = QByteArray::number(articoli), s = QByteArray::number(scadenze),
                         n = QByteArray::number(numero);
        char banco[] = "--banco";
        char* argv[] = {const_cast<char*>(programma), banco, const_cast<char*>(c.constData()),
                        const_cast<char*>(a.constData()), const_cast<char*>(s.constData()),
                        const_cast<char*>(n.constData()), nullptr};
        const int e = posix_spawn(&pid, "/proc/self/exe", &azioni, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&azioni);
        ::close(dentro[0]);
        ::close(fuori[1]);
        scrivi = dentro[1];
        leggi = fdopen(fuori[0], "r");
        return e == 0 && leggi;
    }
    void di(const char* comando) const {
        const std::string riga = std::string(comando) + '\n';
        [[maybe_unused]] const ssize_t n = ::write(scrivi, riga.data(), riga.size());
    }
    // What the counter wrote out at its end: its stretches unserved and
    // its postings, its refusals in words and its failures without.
    struct Tratto {
        orologio::time_point inizio, fine;
        std::string cosa;
    };
    std::vector<Tratto> pause, registrazioni;
    int rifiuti = -1, fallite = -1;
    bool leggitratti() {
        char cosa[32], tipo[32];
        long long a = 0, b = 0;
        for (;;) {
            if (std::fscanf(leggi, "%31s", cosa) != 1) return false;
            if (std::strcmp(cosa, "fine") == 0) return std::fscanf(leggi, "%d %d", &rifiuti, &fallite) == 2;
            if (std::fscanf(leggi, "%lld %lld %31s", &a, &b, tipo) != 3) return false;
            (std::strcmp(cosa, "pausa") == 0 ? pause : registrazioni)
                .push_back({orologio::time_point(orologio::duration(a)), orologio::time_point(orologio::duration(b)), tipo});
        }
    }
    bool ferma() {
        if (pid <= 0) return false;
        di("esci");
        const bool letti = leggitratti();
        int stato = 0;
        waitpid(pid, &stato, 0);
        pid = -1;
        if (leggi) std::fclose(leggi);
        ::close(scrivi);
        return letti;
    }
    ~Postazione() { ferma(); }
};

// The year's extra records the counter's postings need: the VAT code, the
// payment condition (installation archives), the revenue account, the
// counters at the numbers the data reached.
bool preparabanco(const annogrande::Misura& m, int movimenti) {
    for (const char* codice : {"civa", "cpag"}) {
        const VoceCatalogo* v = vocecatalogo(QString::fromLatin1(codice));
        if (!QFile::exists(nomearchivio(QString::fromLatin1(codice)) + ".isd"))
            VmxCreate(nomearchivio(QString::fromLatin1(codice)), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica);
    }
    const auto metti = [](const char* codice, const QString& chiave, const VmxRecord& r) {
        qint32 h = 0;
        if (VmxOpen(nomearchivio(QString::fromLatin1(codice)), 0, 3, h, VmxPassword) != 0) return false;
        const bool ok = VmxPut(h, chiave, r, 0) == 0;
        return VmxClose(h) == 0 && ok;
    };
    reccodiceiva iva{QStringLiteral("20"), 20, 0, QStringLiteral("Aliquota 20")};
    bool ok = metti("civa", QStringLiteral("20"), codifica(iva));
    reccondizionepagamento p;
    p.descrizione = QStringLiteral("30-60 gg");
    p.tipo = QStringLiteral("rd");
    p.numerorate = 2;
    p.primarata = 1;
    ok = ok && metti("cpag", QStringLiteral("01"), codifica(p));
    recconto ricavi;
    ricavi.descrizione = QStringLiteral("Ricavi vendite");
    ricavi.tipo = QStringLiteral("cc");
    ok = ok && metti("pc", QStringLiteral("00099"), codifica(ricavi));
    recconto cliente;
    cliente.descrizione = QStringLiteral("Rossi Mario");
    cliente.tipo = QStringLiteral("c");
    cliente.provincia = QStringLiteral("MI");
    cliente.pagamento = QStringLiteral("30-60 gg");
    ok = ok && metti("pc", QStringLiteral("99999"), codifica(cliente));
    const std::map<QString, qint32> contatori{{QStringLiteral("xx"), m.documenti},
                                              {QStringLiteral("mm"), movimenti},
                                              {QStringLiteral("scaclird"), m.clienti},
                                              {QStringLiteral("scafornrd"), m.fornitori}};
    for (const char* nome : {"xx", "mm", "iv", "scaclird", "scafornrd", "fv1", "bv", "of", "co", "co1"}) {
        recprogressivo c;
        const auto t = contatori.find(QString::fromLatin1(nome));
        c.valore = t == contatori.end() ? 0 : t->second;
        ok = ok && metti("pr", QString::fromLatin1(nome), codifica(c));
    }
    return ok;
}

// A million movements of the year: loads, sales, returns, spread over the
// articles and the days, each article's stock then made theirs.
bool movimenti(int quanti, int articoli) {
    const bool ok = annogrande::movimentianno(quanti, articoli);
    return ok && ricostruisciprogressivi();
}

// Every article's stored record.
std::map<QString, QByteArray> magazzino() {
    std::map<QString, QByteArray> m;
    qint32 h = 0;
    if (VmxOpen(nomearchivio(QStringLiteral("ma")), 0, 3, h, VmxPassword) != 0) return m;
    VmxScorri(h, [&](QByteArrayView k, QByteArrayView d) {
        m[QString::fromUtf8(k)] = d.toByteArray();
        return true;
    });
    VmxClose(h);
    return m;
}

struct Lavoro {
    const char* nome;
    std::function<bool()> esegui;
};

int corpo(const QString& cartella) {
    int argc = 1;
    char nome[] = "attese_bench";
    char* argv[] = {nome, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    banco::Nessuno nessuno(programma);
    ui::installarisponditore(&nessuno);
    const int verifica = banco::righeverifica();
    annogrande::Misura m = annogrande::dimensioni(verifica ? verifica : 100000);
    if (!verifica) m.documenti = 50000;
    const int quantimovimenti = verifica ? verifica * 10 : 1000000;
    dirdati = cartella + QLatin1Char('/');
    codazienda = QStringLiteral("AB");
    annolavoro = QStringLiteral("2001");
    euro = 0;
    std::fprintf(stderr, "%s: preparazione di %d articoli, %d movimenti, %d documenti, %d scadenze...\n", programma,
                 m.articoli, quantimovimenti, m.documenti, m.clienti + m.fornitori);
    const auto inizio = orologio::now();
    if (!annogrande::riempianno(m, programma) || !preparabanco(m, quantimovimenti) ||
        !movimenti(quantimovimenti, m.articoli)) {
        std::fprintf(stderr, "%s: preparazione fallita\n", programma);
        return 1;
    }
    std::fprintf(stderr, "%s: dati pronti in %.1f s\n", programma, secondi(orologio::now() - inizio));
    if (!annogrande::apriannocorrente(QStringLiteral("2001"))) return 1;

    const QString zip = cartella + QStringLiteral("/copia.zip");
    QString specificamm;
    if (const VoceCatalogo* v = vocecatalogo(QStringLiteral("mm"))) specificamm = v->specifica;
    const std::vector<Lavoro> lavori{
        {"verification",
         [] {
             QString msg;
             qint32 r = 0;
             return VTVal(nomearchivio(QStringLiteral("mm")), msg, 0, r) == 0;
         }},
        {"repair",
         [&] {
             // Refused while the counter has the archive open: tried again.
             for (int volte = 0; volte < 2000; ++volte) {
                 QString msg;
                 const qint16 s = VTRepair(nomearchivio(QStringLiteral("mm")), msg, 0, 2, specificamm);
                 if (s != 15) return s == 0;
                 QThread::msleep(5);
             }
             return false;
         }},
        {"rebuild", [] { return ricostruisciprogressivi(); }},
        {"backup",
         [&] {
             QFile::remove(zip);
             const bool ok = salvaarchivi(zip, vocibackup(mascherebackup(annolavoro, codazienda, false))) ==
                             codicezip::fatto;
             QFile::remove(zip);
             return ok;
         }},
        {"statistics",
         [] {
             SceltaStatistica s;
             s.inizio = QStringLiteral("20010101");
             s.fine = QStringLiteral("20011231");
             s.dalla = QStringLiteral("01/01/2001");
             s.alla = QStringLiteral("31/12/2001");
             aprimm();
             aprima();
             CifreStatistica cifre;
             const bool ok = contacifre(s.inizio, s.fine, QString(), cifre) &&
                             !pagine_totali(statistica(QStringLiteral("STAXper")), s, cifre).empty();
             chiudimm();
             chiudima();
             return ok;
         }},
        {"opening", [] { return aprinuovoanno(QStringLiteral("2002"), false) == EsitoNuovoAnno::aperto; }},
        {"carryover",
         [] {
             annogrande::chiudiannocorrente();
             bool ok = annogrande::apriannocorrente(QStringLiteral("2002")) &&
                       trasferiscescadenze(QStringLiteral("2001"), false) == EsitoTrasferimento::trasferito;
             annogrande::chiudiannocorrente();
             return annogrande::apriannocorrente(QStringLiteral("2001")) && ok;
         }},
        {"pricelist",
         [] {
             RichiestaListino r;
             r.numero = 7;
             r.sconto1 = QStringLiteral("3");
             r.regola = arrotonda5centesimi;
             return aggiornalistino(r) == 0;
         }},
    };

    Postazione altra;
    // The counter's numbers after every number the year's documents hold,
    // as its window proposes them.
    if (!altra.avvia(dirdati, m.articoli, m.clienti, m.documenti)) {
        std::fprintf(stderr, "%s: la postazione del banco non parte\n", programma);
        return 1;
    }
    // The counter at work before anything is measured.
    QThread::msleep(verifica ? 200 : 2000);
    int fatti = 0;
    struct Fatto {
        const char* nome;
        orologio::time_point inizio, fine;
    };
    std::vector<Fatto> tempi;
    // The counter alone first: its own figures, the baseline.
    const auto calma = [&] { QThread::msleep(verifica ? 100 : 3000); };
    const auto solo = orologio::now();
    calma();
    tempi.push_back({"alone", solo, orologio::now()});
    for (const Lavoro& l : lavori) {
        // What a work held up ends before the next begins.
        calma();
        const auto a = orologio::now();
        if (l.esegui())
            ++fatti;
        else
            std::fprintf(stderr, "%s: %s non riuscito\n", programma, l.nome);
        tempi.push_back({l.nome, a, orologio::now()});
    }
    // The counter a moment more, to end what it began during the last work.
    QThread::msleep(verifica ? 100 : 1000);
    if (!altra.ferma()) {
        std::fprintf(stderr, "%s: la postazione del banco non risponde\n", programma);
        return 1;
    }
    // Each stretch and each posting that overlaps a long work counts, whole,
    // for it: begun or ended during it, or across it.
    for (const Fatto& f : tempi) {
        double pausa = 0, registrazione = 0;
        int registrazioni = 0;
        std::string quale;
        const auto sopra = [&](const auto& t) { return t.inizio < f.fine && t.fine > f.inizio; };
        for (const auto& t : altra.pause)
            if (sopra(t)) pausa = std::max(pausa, secondi(t.fine - t.inizio));
        for (const auto& t : altra.registrazioni)
            if (sopra(t)) {
                if (secondi(t.fine - t.inizio) > registrazione) quale = t.cosa;
                registrazione = std::max(registrazione, secondi(t.fine - t.inizio));
                ++registrazioni;
            }
        const double durata = secondi(f.fine - f.inizio);
        std::fprintf(stderr,
                     "%s: %s %.2f s, banco non servito al più %.3f s, registrazione al più %.3f s (%s; %d in tutto)\n",
                     programma, f.nome, durata, pausa, registrazione, quale.c_str(), registrazioni);
        if (!verifica)
            std::printf("%s_unserved %.3f\n%s_posting %.3f\n%s_postings %d\n%s_seconds %.2f\n", f.nome, pausa, f.nome,
                        registrazione, f.nome, registrazioni, f.nome, durata);
    }
    if (altra.fallite)
        std::fprintf(stderr, "%s: %d registrazioni del banco fallite senza parole\n", programma, altra.fallite);
    const auto prima = magazzino();
    const bool uguale = ricostruisciprogressivi() && !prima.empty() && magazzino() == prima;
    if (!verifica) std::printf("counter_refusals %d\n", altra.rifiuti);
    std::printf("long_works_done %d\nstock_equals_movements %d\n", fatti, uguale ? 1 : 0);
    annogrande::chiudiannocorrente();
    return fatti == int(lavori.size()) && uguale && altra.fallite == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "--banco") == 0)
        return banco_(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    return banco::inunacartella(programma, corpo);
}
