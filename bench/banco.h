#pragma once
// Pieces the benchmarks share: the data folder on a disk, removed whatever
// happens to the run; no one at the screen; the timing of a step; an archive
// filled through the archive layer in large transactions.
#include <signal.h>
#include <sys/prctl.h>
#include <stdlib.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QStorageInfo>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "archives/archivi.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"

namespace banco {

namespace dettaglio {
inline volatile pid_t figlio = 0;
// An interrupt or a termination sent to the parent goes to the child, whose
// end the parent then waits for before it cleans.
inline void inoltra(int segnale) {
    if (figlio > 0) kill(figlio, segnale);
}
}  // namespace dettaglio

using orologio = std::chrono::steady_clock;

// Runs `corpo` in a child process on a new folder beside the program (the
// build's disk: /tmp may be a RAM file system, where a flush costs nothing),
// and removes the folder when the child ends, however it ends (a failed
// step, a crash, an interrupt): the parent only waits and cleans. The child
// does not outlive a parent that is killed outright (whose folder then
// stays). A folder on a RAM file system is refused. The child's exit status
// is the result.
inline int inunacartella(const char* programma, const std::function<int(const QString& cartella)>& corpo) {
    std::error_code e;
    const std::filesystem::path qui = std::filesystem::canonical("/proc/self/exe", e).parent_path();
    if (e) return 1;
    std::string modello = (qui / (std::string(programma) + "-XXXXXX")).string();
    if (!mkdtemp(modello.data())) {
        std::fprintf(stderr, "%s: cartella temporanea non creata\n", programma);
        return 1;
    }
    const std::string cartella = modello;
    struct statfs fs {};
    if (statfs(cartella.c_str(), &fs) != 0 || fs.f_type == 0x01021994 || fs.f_type == 0x858458f6) {
        std::fprintf(stderr, "%s: la cartella %s non è su un disco (tmpfs/ramfs)\n", programma, cartella.c_str());
        std::filesystem::remove_all(cartella, e);
        return 1;
    }
    std::fflush(nullptr);
    const pid_t genitore = getpid();
    const pid_t figlio = fork();
    if (figlio == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != genitore) _exit(1);
        const int esito = corpo(QString::fromStdString(cartella));
        std::fflush(nullptr);
        _exit(esito);
    }
    dettaglio::figlio = figlio;
    struct sigaction inoltra {}, intvecchio {}, termvecchio {};
    inoltra.sa_handler = dettaglio::inoltra;
    sigaction(SIGINT, &inoltra, &intvecchio);
    sigaction(SIGTERM, &inoltra, &termvecchio);
    int stato = 0;
    bool finito = figlio > 0;
    while (finito && waitpid(figlio, &stato, 0) < 0)
        if (errno != EINTR) finito = false;
    sigaction(SIGINT, &intvecchio, nullptr);
    sigaction(SIGTERM, &termvecchio, nullptr);
    dettaglio::figlio = 0;
    std::filesystem::remove_all(cartella, e);
    if (e || std::filesystem::exists(cartella)) std::fprintf(stderr, "%s: %s non rimossa\n", programma, cartella.c_str());
    if (!finito) return 1;
    if (WIFSIGNALED(stato)) {
        std::fprintf(stderr, "%s: terminato dal segnale %d\n", programma, WTERMSIG(stato));
        return 1;
    }
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : 1;
}

// No one at the screen: any message is a failure of the run.
class Nessuno : public ui::Risponditore {
public:
    explicit Nessuno(const char* programma) : programma_(programma) {}
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        std::fprintf(stderr, "%s: messaggio \"%s\"\n", programma_, qPrintable(m.testo));
        ++messaggi;
        return ui::rok;
    }
    void beep() override {}
    int messaggi = 0;

private:
    const char* programma_;
};

// The agreement check the test command runs: VESKO_BENCH_RIGHE=<n> makes a
// data set of about n rows (each benchmark says of what) in place of the
// full one; each step then runs once, nothing is timed, and only the rows
// and the agreement figures are printed. 0 when unset: the full run.
inline int righeverifica() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("VESKO_BENCH_RIGHE", &ok);
    return ok && n > 0 ? n : 0;
}

// The longest stretch, in seconds, between two marks of a run (its reports,
// or the window served): how long the window would go unserved. The first
// mark starts it, fine() marks the end of the run.
struct Pausa {
    double piulunga = 0;
    std::optional<orologio::time_point> ultimo;
    void segna() {
        const auto ora = orologio::now();
        if (ultimo) piulunga = std::max(piulunga, std::chrono::duration<double>(ora - *ultimo).count());
        ultimo = ora;
    }
    void fine() {
        if (ultimo) segna();
    }
};

// Seconds `f` takes; its failure ends in `ok`.
inline double misura(const std::function<bool()>& f, bool& ok) {
    const auto a = orologio::now();
    ok = f() && ok;
    return std::chrono::duration<double>(orologio::now() - a).count();
}

// `quanti` records written through the archive layer (mode 1), `crea`
// giving record i (from 1) and its key, a commit every `pertransazione`.
template <Tracciato R>
bool riempi(const QString& codice, int quanti, int pertransazione, const std::function<QString(int, R&)>& crea) {
    qint32 h = 0;
    if (VmxOpen(nomearchivio(codice), 0, 3, h, VmxPassword) != 0) return false;
    bool ok = true;
    R r;
    for (int i = 1; ok && i <= quanti; ++i) {
        if (i % pertransazione == 1 || pertransazione == 1) ok = VmxBeginTrans({h}) == 0;
        r = R{};
        const QString chiave = crea(i, r);
        ok = ok && VmxPut(h, chiave, r, 1) == 0;
        if (ok && (i % pertransazione == 0 || i == quanti)) ok = VmxCommitTrans() == 0;
    }
    if (VmxInTrans()) VmxRollbackTrans();
    return VmxClose(h) == 0 && ok;
}

// The simpler form for a bench that needs no child process: the data
// folder "<nome>-XXXXXX" under the build tree (or the folder given as first
// argument), removed with the returned object; nullptr (reported) when the
// disk has less than 2 GB free or the folder cannot be made.
inline double misura(const std::function<void()>& f) {
    const auto a = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

inline std::unique_ptr<QTemporaryDir> cartellabench(int argc, char** argv, const char* nome) {
    const QString dove = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath() + "/..";
    QDir().mkpath(dove);
    if (QStorageInfo(dove).bytesAvailable() < qint64(2) * 1024 * 1024 * 1024) {
        std::fprintf(stderr, "spazio insufficiente in %s\n", qPrintable(dove));
        return nullptr;
    }
    auto tmp = std::make_unique<QTemporaryDir>(dove + '/' + QString::fromLatin1(nome) + "-XXXXXX");
    if (!tmp->isValid()) return nullptr;
    return tmp;
}

}  // namespace banco
