// Transactions over several archives.
#include "platform/isam/maniglie.h"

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

#include "platform/isam/guasti.h"
#include "platform/isam/interno.h"
#include "platform/isam/isam.h"

using namespace isam;

namespace isam {

void fallisci(qint16 stato) {
    trans->fallita = stato;
    // Rows read inside the transaction may be gone with it.
    for (const auto& [path, schema] : trans->schemi) ++generazioni[path];
}

// Passes a call's status on; a failure that left SQLite outside the
// transaction (it rolled back by itself) fails the transaction.
qint16 esito(const Archivio* a, qint16 stato) {
    if (stato && a->tx && !trans->fallita && sqlite3_get_autocommit(trans->db)) fallisci(stato);
    return stato;
}


void finetransazione() {
    for (auto& [h, a] : archivi) a->tx = nullptr;
    for (const auto& [path, schema] : trans->schemi) ++generazioni[path];
    trans->accessi.clear();
    sqlite3_close_v2(trans->db);
    for (const auto& [path, schema] : trans->schemi)
        if (trans->mappate.count(path)) rilasciaintestazione(path);
    std::map<qint32, std::vector<QByteArray>> dasbloccare;
    for (const auto* l : {&trans->presi, &trans->sblocchi})
        for (const auto& [h, k] : *l) dasbloccare[h].push_back(k);
    for (auto& [h, chiavi] : dasbloccare)
        if (Archivio* a = trova(h)) rilasciablocchi(a, chiavi);
    for (int fd : trans->fddachiudere) ::close(fd);
    trans.reset();
    for (auto f : dopotransazione) f();
}

qint16 arruola(Archivio* a) {
    auto it = trans->schemi.find(a->percorso);
    if (it == trans->schemi.end()) return 0;
    qint16 stato = 0;
    auto ac = creaaccesso(trans->db, it->second, a->meta, stato);
    if (!ac) return stato;
    a->tx = ac.get();
    trans->accessi.push_back(std::move(ac));
    svuotacache(a);
    return 0;
}

}  // namespace isam

qint16 VmxBeginTrans(const std::vector<qint32>& handles) {
    if (trans || handles.empty()) return 10;
    // Before any lock or file of the posting: it is refused whole.
    if (qint16 s = postazioniammesse()) return s;
    std::set<QString> percorsi;
    for (qint32 h : handles) {
        Archivio* a = trova(h);
        if (!a) return 4;
        percorsi.insert(a->percorso);
    }
    if (qint16 s = scatta(VmxChiamata::begin, [&](const QString& p) { return percorsi.count(p) > 0; })) return s;
    if (percorsi.size() > 11) return 10;
    const QString cartella = QFileInfo(*percorsi.begin()).absolutePath();
    for (const auto& p : percorsi)
        if (QFileInfo(p).absolutePath() != cartella) return 10;
    auto t = std::make_unique<Transazione>();
    qint16 stato = 0;
    auto it = percorsi.begin();
    t->db = apridb(*it, true, stato);
    if (!t->db) return stato;
    t->schemi[*it] = "main";
    int n = 0;
    int rc = SQLITE_OK;
    for (++it; it != percorsi.end() && rc == SQLITE_OK; ++it) {
        const QByteArray schema = "a" + QByteArray::number(++n);
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(t->db, "ATTACH DATABASE ?1 AS " + schema, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray p = it->toUtf8();
            sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(st);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
        t->schemi[*it] = schema;
    }
    // Room for every page a large transaction dirties (an attached archive
    // would have SQLite's small default): pages spilled into the file
    // before the commit cost a journal sync each time and a rewrite later.
    for (const auto& [path, schema] : t->schemi)
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(t->db, "PRAGMA " + schema + ".cache_size=-131072", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(t->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        stato = statodasqlite(rc, t->db);
        sqlite3_close_v2(t->db);
        return stato ? stato : 13;
    }
    trans = std::move(t);
    // Keep this process's descriptors of the files open while the transaction
    // holds SQLite's locks on them. On a local disk the pages the
    // transaction reads come through a mapping of the file, as a handle's
    // do: a walk of a large archive inside it copies no page it only reads.
    for (const auto& [path, schema] : trans->schemi)
        if (mappaintestazione(path)) {
            trans->mappate.insert(path);
            sqlite3_exec(trans->db, "PRAGMA " + schema + ".mmap_size=1073741824", nullptr, nullptr, nullptr);
        }
    for (auto& [h, a] : archivi) {
        if (qint16 s = arruola(a.get())) {
            sqlite3_exec(trans->db, "ROLLBACK", nullptr, nullptr, nullptr);
            finetransazione();
            return s;
        }
    }
    return 0;
}

qint16 VmxCommitTrans() {
    if (!trans) return 10;
    if (const qint16 s = trans->fallita) {
        finetransazione();
        return s;
    }
    if (const qint16 s = scatta(VmxChiamata::commit, [](const QString& p) { return trans->schemi.count(p) > 0; })) {
        sqlite3_exec(trans->db, "ROLLBACK", nullptr, nullptr, nullptr);
        finetransazione();
        return s;
    }
    // The statements of the transaction must be idle before the commit.
    for (auto& ac : trans->accessi)
        for (auto* m : {&ac->avanti, &ac->indietro, &ac->dafine})
            for (auto& [k, s] : *m) sqlite3_reset(s);
    int rc = sqlite3_exec(trans->db, "COMMIT", nullptr, nullptr, nullptr);
    qint16 stato = 0;
    if (rc != SQLITE_OK) {
        stato = statodasqlite(rc, trans->db);
        if (stato == 0) stato = 13;
        sqlite3_exec(trans->db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        ++commitdurevoli;
    }
    finetransazione();
    return stato;
}

qint16 VmxRollbackTrans() {
    if (!trans) return 10;
    // A failed transaction was rolled back by SQLite already.
    if (!trans->fallita) sqlite3_exec(trans->db, "ROLLBACK", nullptr, nullptr, nullptr);
    finetransazione();
    return 0;
}

bool VmxInTrans() { return bool(trans); }

void VmxDopoTransazione(void (*f)()) {
    if (std::find(dopotransazione.begin(), dopotransazione.end(), f) == dopotransazione.end())
        dopotransazione.push_back(f);
}

std::uint64_t VmxCommitCount() { return commitdurevoli.load(); }

