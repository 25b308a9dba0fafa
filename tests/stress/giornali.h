#pragma once
// Whether a writer killed in a commit left a journal behind in a folder, and
// the kill of a writer steered into its commit, so that the kills land there
// on a machine fast or slow, idle or busy.
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <chrono>
#include <random>
#include <thread>

#include "platform/isam/guasti.h"
#include "platform/isam/isam.h"

// A journal SQLite plays back: not empty, its header written (a journal
// whose first byte is still zero was cut off before its first sync).
inline bool giornalecaldo(const QString& cartella) {
    for (const QFileInfo& f : QDir(cartella).entryInfoList({"*.isd-journal"}, QDir::Files)) {
        QFile g(f.filePath());
        char primo = 0;
        if (f.size() > 0 && g.open(QIODevice::ReadOnly) && g.getChar(&primo) && primo != 0) return true;
    }
    return false;
}

// In the writer (a child process): each transaction that makes at least as
// many writes as the fewest made by one before it tells on `fd` when its
// commit begins (a byte, at that write) and, as it ends, how long it took
// (a qint64 of microseconds). The first transaction that writes is not
// announced: it sets the count.
namespace annunciocommit {
inline int fd = -1;
inline int scritture = 0, perogni = 0;
inline bool annunciato = false;
inline std::chrono::steady_clock::time_point inizio;

inline void doposcrittura() {
    if (!VmxInTrans() || ++scritture != perogni) return;
    annunciato = true;
    inizio = std::chrono::steady_clock::now();
    if (write(fd, "c", 1) != 1) _exit(98);
}

inline void dopotransazione() {
    if (scritture == 0) return;
    if (annunciato) {
        const qint64 durata =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - inizio).count();
        if (write(fd, &durata, sizeof durata) != sizeof durata) _exit(98);
    }
    if (perogni == 0 || scritture < perogni) perogni = scritture;
    scritture = 0;
    annunciato = false;
}
}  // namespace annunciocommit

inline void annunciacommit(int fd) {
    annunciocommit::fd = fd;
    VmxDopoScrittura(annunciocommit::doposcrittura);
    VmxDopoTransazione(annunciocommit::dopotransazione);
}

// In the parent: reads the announcements of `fd` up to the start of the
// 2nd to 5th commit announced and kills `pid` within the length of the
// commit before it. False (and no wait) when the writer ended first.
inline bool uccidinelcommit(pid_t pid, int fd, std::mt19937& caso) {
    qint64 durata = 0;
    bool annunciato = true;
    for (int n = std::uniform_int_distribution<int>(2, 5)(caso);; --n) {
        char c = 0;
        annunciato = read(fd, &c, 1) == 1;
        if (!annunciato || n == 1) break;
        annunciato = read(fd, &durata, sizeof durata) == sizeof durata;
        if (!annunciato) break;
    }
    if (annunciato)
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<qint64>(0, durata)(caso)));
    kill(pid, SIGKILL);
    return annunciato;
}
