// Benchmark of the memory the long work takes: the peak heap of each work
// at a tenth and at full size of a large shop, each work in a process of its
// own. A lire company year 2001 of 100,000 articles (each with its 50 list
// prices), 11,002 accounts, 1,000,000 movements (the articles' stock made
// theirs), 50,000 documents of five lines (two in three open), 100,000
// customer and 12,000 supplier deadlines, written through the archive
// layer; then the same year at a tenth. Measured, one after the other, each
// in a new process (this program started again) that opens what the work
// needs, runs it and tells its peak:
//   backup     the backup of the year's archives (salvaarchivi)
//   restore    the restore of that backup over them (ripristinaarchivi)
//   rebuild    the rebuild of the articles' stock (ricostruisciprogressivi)
//   statistics "Venduto articoli per periodo" of the whole year, printed
//              (stampastatistica, to a destination that counts the lines)
//   inventory  "Stampa inventario" of every article, printed
//              (stampainventariocompleto, the same)
//   repair     "Ripara archivi" of a copy of the movements with one leaf
//              page of its records torn (VTRepair, group 2)
//   opening    the opening of 2002 (aprinuovoanno)
//   carryover  the deadline carry-over into 2002 (trasferiscescadenze)
//   transfer   the transfer of the open documents into 2002
//              (trasferiscidocumenti)
// The peak heap is every byte the process holds from the allocator (its
// usable size, counted at each malloc and free of the process, Qt's and
// SQLite's own included) at its highest, from its start to the end of the
// work; SQLite's share is what SQLite itself counts at its highest
// (sqlite3_memory_highwater), its page caches. The archives' pages SQLite
// maps from the files are not heap: the system takes them back at need.
// Prints, for each work:
//   <work>_peak_tenth_mb <x>   the peak heap at a tenth, in MB (10^6 bytes)
//   <work>_peak_mb <x>         the same at full size
//   <work>_sqlite_mb <x>       SQLite's peak at full size
//   <work>_resident_mb <x>     the resident peak the system counts at full
//                              size (VmHWM): the heap and the archive pages
//                              SQLite maps, which the system takes back at
//                              need
//   <work>_ratio <x>           the peak at full size over the one at a tenth
//   <work>_within_bar <0|1>    1 when the peak at full size is at most twice
//                              the one at a tenth (three times for the
//                              inventory, whose pages the print keeps)
//                              plus SQLite's peak at full size: SQLite's
//                              cache fills up to its configured size with a
//                              larger file; nothing else may grow with the shop
// and at the end
//   disk_year[_tenth]_mb <x>   the year's archives on the disk, at full
//                              size and at a tenth
//   disk_all[_tenth]_mb <x>    the same after the works: the backup, the
//                              next year, the repair's copies
//   works_within_bar <n>       the works within it (goal 9)
//   works_measured <n>         the works that ended well and told their
//                              peak, at both sizes (goal 9)
// The data live in a new folder beside the program, removed at the end
// whatever happens. The sizes and seconds go to the error output.
// Usage: memoria_bench (from any directory). With VESKO_BENCH_RIGHE=n (see
// banco.h) a year of n articles and ten times as many movements, and its
// tenth: only works_measured is printed.
#include <malloc.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "annogrande.h"
#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "banco.h"
#include "grezzo.h"
#include "documents/tipi.h"
#include "platform/isam/isam.h"
#include "platform/print/superficie.h"
#include "platform/ui/ui.h"
#include "safekeeping/manutenzione.h"
#include "safekeeping/ripristino.h"
#include "statistics/statistiche.h"
#include "warehouse/inventario.h"
#include "warehouse/ricostruzione.h"
#include "warehouse/tradocs.h"
#include "year_end/finanno.h"

extern char** environ;

// ---- the count of the heap --------------------------------------------------
//
// Every allocation of the process passes here (the program's definitions
// come before the C library's for every library loaded), and goes on to
// the C library's own allocator: the bytes held now and at their highest.

extern "C" {
void* __libc_malloc(size_t);
void __libc_free(void*);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {

std::atomic<long long> tenuti{0}, massimo{0};

void preso(void* p) {
    if (!p) return;
    const long long ora = tenuti.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed) +
                          static_cast<long long>(malloc_usable_size(p));
    long long m = massimo.load(std::memory_order_relaxed);
    while (ora > m && !massimo.compare_exchange_weak(m, ora, std::memory_order_relaxed)) {
    }
}

void reso(void* p) {
    if (p) tenuti.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
}

}  // namespace

extern "C" {
void* malloc(size_t n) {
    void* p = __libc_malloc(n);
    preso(p);
    return p;
}
void free(void* p) {
    reso(p);
    __libc_free(p);
}
void* calloc(size_t n, size_t m) {
    void* p = __libc_calloc(n, m);
    preso(p);
    return p;
}
void* realloc(void* p, size_t n) {
    // The old block counted out first: realloc may free it whatever it
    // returns (a size of 0 frees it).
    const long long prima = p ? static_cast<long long>(malloc_usable_size(p)) : 0;
    void* q = __libc_realloc(p, n);
    if (!q && n != 0) return q;  // failed: the old block stays
    tenuti.fetch_sub(prima, std::memory_order_relaxed);
    preso(q);
    return q;
}
void* memalign(size_t a, size_t n) {
    void* p = __libc_memalign(a, n);
    preso(p);
    return p;
}
void* aligned_alloc(size_t a, size_t n) { return memalign(a, n); }
int posix_memalign(void** p, size_t a, size_t n) {
    *p = memalign(a, n);
    return *p || n == 0 ? 0 : ENOMEM;
}
void* valloc(size_t n) { return memalign(size_t(sysconf(_SC_PAGESIZE)), n); }
void* pvalloc(size_t n) {
    const size_t pagina = size_t(sysconf(_SC_PAGESIZE));
    return memalign(pagina, (n + pagina - 1) / pagina * pagina);
}
}

namespace {

const char* const programma = "memoria_bench";

// ---- the data ----------------------------------------------------------------

// The movements of the year over the articles, the articles' stock then made
// theirs.
bool movimenti(int quanti, int articoli) {
    const bool ok = annogrande::movimentianno(quanti, articoli);
    return ok && annogrande::apriannocorrente(annolavoro) && ricostruisciprogressivi();
}

// The damaged copy the repair mends: the movements' file copied into its
// own folder, a leaf page of its records in the middle torn after its first
// kilobyte.
QString dariparare(const QString& cartella) { return cartella + QStringLiteral("riparazione/2001ABmm"); }
QString dariparare() { return dariparare(dirdati); }

bool strappacopia() {
    const QString copia = dariparare() + QStringLiteral(".isd");
    QDir().mkpath(QFileInfo(copia).absolutePath());
    if (!QFile::copy(nomearchivio(QStringLiteral("mm")) + QStringLiteral(".isd"), copia)) return false;
    sqlite3* db = nullptr;
    qint64 pagina = -1;
    if (sqlite3_open_v2(copia.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const qint64 foglie = banco::numero(db, "SELECT count(*) FROM dbstat WHERE name = 'r' AND pagetype = 'leaf'");
        pagina = banco::numero(db, "SELECT pageno FROM dbstat WHERE name = 'r' AND pagetype = 'leaf' ORDER BY pageno "
                            "LIMIT 1 OFFSET " + QByteArray::number(foglie / 2));
    }
    sqlite3_close(db);
    QFile f(copia);
    return pagina > 0 && f.open(QIODevice::ReadWrite) && f.seek((pagina - 1) * 4096 + 1024) &&
           f.write(QByteArray(4096 - 1024, '\0')) == 4096 - 1024;
}

// A year of `righe` articles, ten times as many movements, half as many
// documents and the deadlines in annogrande's shares, in `cartella`.
bool preparaanno(const QString& cartella, int righe) {
    dirdati = cartella + QLatin1Char('/');
    QDir().mkpath(dirdati);
    annolavoro = QStringLiteral("2001");
    annogrande::Misura m = annogrande::dimensioni(righe);
    m.documenti = std::max(3, righe / 2);
    std::fprintf(stderr, "%s: preparazione di %d articoli, %d movimenti, %d documenti, %d scadenze...\n", programma,
                 m.articoli, righe * 10, m.documenti, m.clienti + m.fornitori);
    const auto inizio = banco::orologio::now();
    const bool ok = annogrande::riempianno(m, programma) && movimenti(righe * 10, m.articoli) && strappacopia();
    annogrande::chiudiannocorrente();
    std::fprintf(stderr, "%s: dati pronti in %.1f s\n", programma,
                 std::chrono::duration<double>(banco::orologio::now() - inizio).count());
    return ok;
}

// ---- the works, each in its own process ----------------------------------------

// The print's destination: the lines counted, nothing sent.
long righestampate = 0;
bool stampato(const std::function<void()>& stampa) {
    righestampate = 0;
    stampa::installadestinazione([](const stampa::Documento& d, stampa::Modo) {
        for (const auto& pagina : d.pagine) righestampate += pagina.size();
    });
    stampa();
    stampa::installadestinazione({});
    return righestampate > 0;
}

QString copia() { return dirdati + QStringLiteral("copia.zip"); }

// The working year as the year's end finds it: 2002 when `dopo`.
template <class F>
bool nellanno(bool dopo, F lavoro) {
    if (!annogrande::apriannocorrente(dopo ? QStringLiteral("2002") : QStringLiteral("2001"))) return false;
    const bool ok = lavoro();
    annogrande::chiudiannocorrente();
    return ok;
}

const std::map<std::string, std::function<bool()>>& lavori() {
    static const std::map<std::string, std::function<bool()>> l{
        {"backup",
         [] {
             QFile::remove(copia());
             return salvaarchivi(copia(), vocibackup(mascherebackup(annolavoro, codazienda, false))) ==
                    codicezip::fatto;
         }},
        {"restore", [] { return ripristinaarchivi(copia(), dirdati).codice == codicezip::fatto; }},
        {"rebuild", [] { return nellanno(false, [] { return ricostruisciprogressivi(); }); }},
        {"statistics",
         [] {
             return nellanno(false, [] {
                 SceltaStatistica s;
                 s.inizio = QStringLiteral("20010101");
                 s.fine = QStringLiteral("20011231");
                 s.dalla = QStringLiteral("01/01/2001");
                 s.alla = QStringLiteral("31/12/2001");
                 return stampato([&s] { stampastatistica(statistica(QStringLiteral("STAXper")), s, false); });
             });
         }},
        {"inventory", [] { return nellanno(false, [] { return stampato([] { stampainventariocompleto(); }); }); }},
        {"repair",
         [] {
             QString messaggio;
             VmxRiparazione esito;
             const VoceCatalogo* v = vocecatalogo(QStringLiteral("mm"));
             return VTRepair(dariparare(), messaggio, 0, 2, v->specifica, esito,
                             [](const VmxRiparazione&) { return true; }) == 0;
         }},
        {"opening",
         [] { return nellanno(false, [] { return aprinuovoanno(QStringLiteral("2002"), false) == EsitoNuovoAnno::aperto; }); }},
        {"carryover",
         [] {
             return nellanno(true, [] {
                 return trasferiscescadenze(QStringLiteral("2001"), false) == EsitoTrasferimento::trasferito;
             });
         }},
        {"transfer",
         [] {
             return nellanno(true, [] {
                 return trasferiscidocumenti(QStringLiteral("2001"), true, true) ==
                        EsitoTrasferimentoDocumenti::trasferito;
             });
         }},
    };
    return l;
}

// The order they run in: the restore over what the backup saved, the year
// after opened before it is carried into.
const char* const ordine[] = {"backup",  "restore", "rebuild",   "statistics", "inventory",
                              "repair",  "opening", "carryover", "transfer"};

// The child: the work `nome` on the data of `cartella`; prints "picco
// <bytes> <SQLite's bytes>" when it ended well. Its exit status is 0 then.
int lavoro(const char* nome, const QString& cartella) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char n[] = "memoria_bench";
    char* argv[] = {n, nullptr};
    QApplication app(argc, argv);
    banco::Nessuno nessuno(programma);
    ui::installarisponditore(&nessuno);
    dirdati = cartella + QLatin1Char('/');
    codazienda = QStringLiteral("AB");
    annolavoro = QStringLiteral("2001");
    euro = 0;
    const auto l = lavori().find(nome);
    if (l == lavori().end()) return 2;
    sqlite3_memory_highwater(1);
    const bool ok = l->second();
    ui::installarisponditore(nullptr);
    if (!ok || nessuno.messaggi != 0) {
        std::fprintf(stderr, "%s: %s non riuscito\n", programma, nome);
        return 1;
    }
    // The resident peak the system counts (VmHWM), mapped archive pages
    // included.
    long long residente = -1;
    QFile stato(QStringLiteral("/proc/self/status"));
    if (stato.open(QIODevice::ReadOnly))
        for (const QByteArray& riga : stato.readAll().split('\n'))
            if (riga.startsWith("VmHWM:")) residente = riga.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    std::printf("picco %lld %lld %lld\n", massimo.load(), (long long)sqlite3_memory_highwater(0), residente);
    std::fflush(stdout);
    return 0;
}

struct Picco {
    long long byte = -1, sqlite = -1, residente = -1;
};

// The work `nome` in a new process of this program on `cartella`: its peak,
// -1 when it failed.
Picco misuralavoro(const char* nome, const QString& cartella) {
    int fuori[2];
    Picco p;
    if (pipe(fuori) != 0) return p;
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, fuori[1], 1);
    posix_spawn_file_actions_addclose(&azioni, fuori[0]);
    const QByteArray c = cartella.toLocal8Bit();
    char opzione[] = "--lavoro";
    char* argv[] = {const_cast<char*>(programma), opzione, const_cast<char*>(nome), const_cast<char*>(c.constData()),
                    nullptr};
    pid_t pid = -1;
    const int e = posix_spawn(&pid, "/proc/self/exe", &azioni, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&azioni);
    ::close(fuori[1]);
    FILE* leggi = fdopen(fuori[0], "r");
    if (e == 0 && leggi && std::fscanf(leggi, " picco %lld %lld %lld", &p.byte, &p.sqlite, &p.residente) != 3) p = {};
    if (leggi)
        std::fclose(leggi);
    else
        ::close(fuori[0]);
    int stato = 0;
    if (e != 0 || waitpid(pid, &stato, 0) != pid || !WIFEXITED(stato) || WEXITSTATUS(stato) != 0) p = {};
    return p;
}

double mb(long long byte) { return double(byte) / 1e6; }

// What the files under `cartella` take.
qint64 suldisco(const QString& cartella) {
    qint64 byte = 0;
    QDirIterator file(cartella, QDir::Files, QDirIterator::Subdirectories);
    while (file.hasNext()) byte += QFileInfo(file.next()).size();
    return byte;
}

int corpo(const QString& cartella) {
    const int verifica = banco::righeverifica();
    const int piena = verifica ? verifica : 100000;
    std::map<std::string, Picco> decimo, intero;
    bool ok = true;
    for (const auto& [righe, misure] : {std::pair{std::max(10, piena / 10), &decimo}, std::pair{piena, &intero}}) {
        {
            // The data made in a process of its own: what it held is not
            // this one's.
            const QString dati = cartella + QStringLiteral("/dati%1").arg(righe);
            // Nothing printed so far goes out twice through the child.
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                int argc = 1;
                char n[] = "memoria_bench";
                char* argv[] = {n, nullptr};
                QCoreApplication app(argc, argv);
                banco::Nessuno nessuno(programma);
                ui::installarisponditore(&nessuno);
                codazienda = QStringLiteral("AB");
                euro = 0;
                const bool fatto = preparaanno(dati, righe) && nessuno.messaggi == 0;
                std::fflush(nullptr);
                _exit(fatto ? 0 : 1);
            }
            int stato = 0;
            if (pid < 0 || waitpid(pid, &stato, 0) != pid || !WIFEXITED(stato) || WEXITSTATUS(stato) != 0) {
                std::fprintf(stderr, "%s: preparazione fallita\n", programma);
                return 1;
            }
            // The year's archives alone, the repair's damaged copy aside.
            const qint64 anno = suldisco(dati) - suldisco(QFileInfo(dariparare(dati + QLatin1Char('/'))).absolutePath());
            for (const char* nome : ordine) {
                const auto inizio = banco::orologio::now();
                const Picco p = misuralavoro(nome, dati);
                std::fprintf(stderr, "%s: %s su %d articoli: picco %.1f MB (SQLite %.1f MB, residente %.1f MB) in %.1f s\n",
                             programma, nome, righe, mb(p.byte), mb(p.sqlite), mb(p.residente),
                             std::chrono::duration<double>(banco::orologio::now() - inizio).count());
                (*misure)[nome] = p;
                ok = ok && p.byte > 0;
            }
            // Then with the backup, the next year and the repaired copy.
            const qint64 disco = suldisco(dati);
            std::fprintf(stderr, "%s: %d articoli: l'anno %.1f MB sul disco, %.1f MB con il resto\n", programma,
                         righe, mb(anno), mb(disco));
            if (!verifica)
                std::printf("disk_year%s_mb %.1f\ndisk_all%s_mb %.1f\n", misure == &intero ? "" : "_tenth", mb(anno),
                            misure == &intero ? "" : "_tenth", mb(disco));
            QDir(dati).removeRecursively();
        }
    }
    int misurati = 0, entro = 0;
    for (const char* nome : ordine) {
        const Picco& d = decimo[nome];
        const Picco& i = intero[nome];
        if (d.byte <= 0 || i.byte <= 0) continue;
        ++misurati;
        const double volte = std::strcmp(nome, "inventory") == 0 ? 3 : 2;
        const bool dentro = double(i.byte) <= volte * double(d.byte) + double(i.sqlite);
        entro += dentro ? 1 : 0;
        std::fprintf(stderr, "%s: %s %.1f MB a un decimo, %.1f MB intero (SQLite %.1f MB): %.2f volte\n", programma,
                     nome, mb(d.byte), mb(i.byte), mb(i.sqlite), double(i.byte) / double(d.byte));
        if (verifica) continue;
        std::printf("%s_peak_tenth_mb %.1f\n%s_peak_mb %.1f\n%s_sqlite_mb %.1f\n%s_resident_mb %.1f\n%s_ratio %.2f\n"
                    "%s_within_bar %d\n",
                    nome, mb(d.byte), nome, mb(i.byte), nome, mb(i.sqlite), nome, mb(i.residente), nome,
                    double(i.byte) / double(d.byte), nome, dentro ? 1 : 0);
    }
    if (!verifica) std::printf("works_within_bar %d\n", entro);
    std::printf("works_measured %d\n", misurati);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--lavoro") == 0) return lavoro(argv[2], QString::fromLocal8Bit(argv[3]));
    return banco::inunacartella(programma, corpo);
}
