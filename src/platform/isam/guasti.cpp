#include "platform/isam/guasti.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <set>
#include <unordered_map>

#include "platform/isam/interno.h"
#include "platform/isam/maniglie.h"

using namespace isam;

namespace isam {

std::vector<Guasto> guasti;
void (*doposcrittura)() = nullptr;
std::map<QString, VmxEsitoSimulato> verifiche, riparazioni;

// Both spellings of a name meet here: "dir/art" and "dir/art.ISD" each give the absolute path of
// "dir/art.isd".
QString percorsodi(const QString& archivio) { return QFileInfo(filedati(nomesenzaisd(archivio))).absoluteFilePath(); }

qint16 guasto(VmxChiamata c, const Archivio* a) {
    return scatta(c, [a](const QString& p) { return p == a->percorso; });
}

// A fired write failure inside a transaction leaves it as the real failure
// would: the statuses SQLite rolls everything back for end it.
qint16 guastoscrittura(VmxChiamata c, const Archivio* a) {
    const qint16 stato = guasto(c, a);
    // Status 15, for one, is returned with the transaction still open; 13 rolls it back first,
    // then marks it failed.
    if (stato >= 11 && stato <= 14 && a->tx) {
        sqlite3_exec(trans->db, "ROLLBACK", nullptr, nullptr, nullptr);
        fallisci(stato);
    }
    return stato;
}

}  // namespace isam

void VmxArmaGuasto(const QString& archivio, VmxChiamata chiamata, int ennesima, qint16 stato) {
    // The count is raised before it is compared, so the first call is 1 and an ennesima of 0 would
    // never match; a stato of 0 would read as no failure.
    if (ennesima < 1 || stato == 0) return;
    guasti.push_back(Guasto{percorsodi(archivio), chiamata, ennesima, stato});
}

void VmxDopoScrittura(void (*f)()) { doposcrittura = f; }

void VmxSimulaVerifica(const QString& archivio, const std::optional<VmxEsitoSimulato>& esito) {
    if (esito) verifiche[percorsodi(archivio)] = *esito;
    else verifiche.erase(percorsodi(archivio));
}

void VmxSimulaRiparazione(const QString& archivio, const std::optional<VmxEsitoSimulato>& esito) {
    if (esito) riparazioni[percorsodi(archivio)] = *esito;
    else riparazioni.erase(percorsodi(archivio));
}

void VmxDisarmaGuasti() {
    guasti.clear();
    verifiche.clear();
    riparazioni.clear();
}

std::optional<VmxEsitoSimulato> isam::esitosimulato(const QString& archivio, bool riparazione) {
    const auto& m = riparazione ? riparazioni : verifiche;
    // With nothing set, the path is not even built.
    if (m.empty()) return std::nullopt;
    auto it = m.find(percorsodi(archivio));
    if (it == m.end()) return std::nullopt;
    return it->second;
}

