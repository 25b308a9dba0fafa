// The waits of the layer for what another workstation holds: timed, served
// by the program's hook, given up after the same span everywhere.
#include <unistd.h>

#include <QFile>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/isam/interno.h"
#include "platform/isam/isam.h"
#include "platform/isam/maniglie.h"

// Named, not anonymous: the layer's files are compiled as one unit.
namespace attese {

using orologio = std::chrono::steady_clock;

std::atomic<VmxServizioAttesa> servizio{nullptr};
std::atomic<qint64> durata{10000};

// The hook runs now on this thread: a wait of a call made from inside it
// (an event it served) goes without it, timed apart from the wait it serves.
thread_local bool servendo = false;
thread_local orologio::time_point inizio[2];
thread_local orologio::time_point servito;
// The data file SQLite last found locked by another on this thread.
thread_local std::string occupato;

constexpr auto kServizio = std::chrono::milliseconds(50);

bool passo(int volte, const QString& archivio, std::chrono::microseconds pausa, qint64 massimo, bool record) {
    orologio::time_point& da = inizio[servendo ? 1 : 0];
    const orologio::time_point ora = orologio::now();
    if (volte == 0) da = ora;
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(ora - da).count();
    const bool finita = ms >= massimo;
    const VmxServizioAttesa f = servizio.load();
    // A wait of a few milliseconds (the gap between two commits) is not
    // served: events served in the middle of the layer's work are its cost.
    if (f && !servendo && (finita || (ms >= kServizio.count() && ora - servito >= kServizio))) {
        servito = ora;
        servendo = true;
        f(VmxAttesa{archivio, ms, finita, record});
        servendo = false;
    }
    if (finita) return false;
    std::this_thread::sleep_for(pausa);
    return true;
}

}  // namespace attese

namespace isam {

void notaoccupato(const char* percorso) { attese::occupato = percorso ? percorso : ""; }

// A busy archive is waited for in short steps, so that a reader finds the
// gaps between the commits of a busy writer.
bool passoattesa(int volte, const QString& archivio) {
    const QString nome = !archivio.isEmpty() || attese::occupato.empty()
                             ? archivio
                             : nomesenzaisd(QFile::decodeName(attese::occupato.c_str()));
    return attese::passo(volte, nome, std::chrono::microseconds(volte < 50 ? 200 : 1250), attese::durata.load(),
                         false);
}

}  // namespace isam

void VmxDuranteAttesa(VmxServizioAttesa f) { attese::servizio = f; }
void VmxDurataAttesa(qint64 millisecondi) { attese::durata = millisecondi; }
qint64 VmxDurataAttesa() { return attese::durata.load(); }

bool VmxPassoAttesa(int volte, const QString& archivio, int pausa, qint64 durata) {
    return attese::passo(volte, archivio, std::chrono::milliseconds(pausa), durata, true);
}

QString VmxNome(qint32 handle) {
    const isam::Archivio* a = isam::trova(handle);
    return a ? isam::nomesenzaisd(a->percorso) : QString();
}
