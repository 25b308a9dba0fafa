// The Vmx calls on handles and records. The cursor, the record locks, the
// transactions and the failure hook have files of their own (maniglie.h).
#include "platform/isam/isam.h"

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
#include "platform/isam/maniglie.h"

using namespace isam;

namespace isam {

std::unordered_map<qint32, std::unique_ptr<Archivio>> archivi;
qint32 ultimohandle = 0;
std::atomic<std::uint64_t> commitdurevoli{0};
std::unordered_map<QString, quint64> generazioni;
std::unique_ptr<Transazione> trans;
std::vector<void (*)()> dopotransazione;

Archivio* trova(qint32 h) {
    auto it = archivi.find(h);
    return it == archivi.end() ? nullptr : it->second.get();
}

void scritto(Archivio* a) {
    ++*a->generazione;
    a->cache.clear();
    a->cachebyte.clear();
    if (!trans) ++commitdurevoli;
    if (doposcrittura) doposcrittura();
}

void chiudiarchivio(Archivio* a) {
    if (trans && !a->blocchi.empty()) {
        // Locks taken inside a transaction outlive the handle until its end.
        trans->fddachiudere.push_back(a->fdlock);
        a->fdlock = -1;
        a->blocchi.clear();
        a->byteblocchi.clear();
    }
    std::vector<QByteArray> chiavi;
    for (const auto& [k, b] : a->blocchi) chiavi.push_back(k);
    rilasciablocchi(a, chiavi);
    a->proprio.reset();
    if (a->db) sqlite3_close_v2(a->db);
    a->db = nullptr;
    if (a->intestazione) rilasciaintestazione(a->percorso);
    a->intestazione = nullptr;
    if (a->fdlock >= 0) ::close(a->fdlock);
    a->fdlock = -1;
}

}  // namespace isam

// ---- the calls ----

qint16 VmxCreate(const QString& nome, qint16 lunghezzachiave, qint32 opzioni, qint16, qint16, const QString& specifica) {
    Meta m;
    auto campi = VmxAnalizzaSpecifica(specifica);
    if (!campi || lunghezzachiave <= 0 || lunghezzachiave > kSlot / 4) return 5;
    m.specifica = specifica;
    m.campi = *campi;
    m.lunghezzachiave = lunghezzachiave;
    m.opzioni = opzioni;
    for (size_t i = 0; i < m.campi.size(); ++i)
        if (m.campi[i].lunghezzachiave) m.indici.push_back(int(i) + 1);
    const QString finale = filedati(nome);
    if (QFileInfo::exists(finale)) return 8;
    if (!QFileInfo(finale).absoluteDir().exists()) return 13;
    // Built under a temporary name, then linked into place: a link never
    // replaces an existing file, so two creators cannot both win.
    const QString tmp = finale + QStringLiteral(".tmp%1").arg(::getpid());
    QFile::remove(tmp);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(tmp.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             vfsper(tmp));
    if (rc == SQLITE_OK) rc = impostadb(db);
    if (rc == SQLITE_OK) rc = creaschema(db, m);
    qint16 stato = rc == SQLITE_OK ? 0 : statodasqlite(rc, db);
    sqlite3_close_v2(db);
    if (stato == 0) {
        if (::link(tmp.toUtf8().constData(), finale.toUtf8().constData()) != 0)
            stato = errno == EEXIST ? 8 : statodaerrno(errno);
    }
    QFile::remove(tmp);
    QFile::remove(tmp + QStringLiteral("-journal"));
    if (stato == 0) {
        // The new name must survive a power cut like the records written next.
        const int d = ::open(QFileInfo(finale).absolutePath().toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (d >= 0) {
            ::fsync(d);
            ::close(d);
        }
    }
    return stato;
}

qint16 VmxOpen(const QString& nome, qint16, qint16, qint32& handle, const QString& password) {
    if (Archivio* vecchio = trova(handle)) {
        chiudiarchivio(vecchio);
        archivi.erase(handle);
    }
    handle = 0;
    if (password != QLatin1String(VmxPassword)) return 5;
    const QString file = filedati(nome);
    pulisciunavolta(QFileInfo(file).absolutePath());
    qint16 stato = 0;
    sqlite3* db = apridb(file, true, stato);
    if (!db) return stato;
    auto a = std::make_unique<Archivio>();
    a->nome = nome;
    a->percorso = QFileInfo(file).absoluteFilePath();
    a->generazione = &generazioni[a->percorso];
    a->db = db;
    if (!leggimeta(db, "main", a->meta)) {
        sqlite3_close_v2(db);
        return 14;
    }
    a->proprio = creaaccesso(db, "main", a->meta, stato);
    if (!a->proprio) {
        sqlite3_close_v2(db);
        return stato;
    }
    const QByteArray lck = (nome + QStringLiteral(".lck")).toUtf8();
    a->fdlock = ::open(lck.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (a->fdlock < 0) {
        stato = statodaerrno(errno);
        a->proprio.reset();
        sqlite3_close_v2(db);
        return stato;
    }
    // The open mark: a shared lock that tells others the archive is in use.
    lockofd(a->fdlock, F_RDLCK, kAperto, true);
    a->intestazione = mappaintestazione(a->percorso);
    // On a local disk the pages are read through a mapping of the file: every
    // commit of another process empties the connection's page cache, and the
    // pages come back then without a system call each (see frendi in vfs.cpp).
    // On a network share neither the header nor the pages are mapped.
    if (a->intestazione) sqlite3_exec(db, "PRAGMA mmap_size=1073741824", nullptr, nullptr, nullptr);
    a->handle = ++ultimohandle;
    handle = a->handle;
    Archivio* p = a.get();
    archivi[handle] = std::move(a);
    if (trans) {
        if (qint16 s = arruola(p)) {
            chiudiarchivio(p);
            archivi.erase(handle);
            handle = 0;
            return s;
        }
    }
    return 0;
}

qint16 VmxClose(qint32 handle) {
    Archivio* a = trova(handle);
    if (!a) return 4;
    chiudiarchivio(a);
    archivi.erase(handle);
    return 0;
}

qint16 VmxFlush(qint32 handle) {
    // Every write is committed and synced before it returns; inside a
    // transaction nothing is committed before VmxCommitTrans.
    return trova(handle) ? 0 : 4;
}

qint16 VmxKill(const QString& nome) {
    const QFileInfo fi(nome);
    QDir dir = fi.absoluteDir();
    const QString base = fi.fileName();
    // Close this process's handles on it first: their files are going away.
    const QString dati = QFileInfo(filedati(nome)).absoluteFilePath();
    for (auto it = archivi.begin(); it != archivi.end();) {
        if (it->second->percorso == dati) {
            chiudiarchivio(it->second.get());
            it = archivi.erase(it);
        } else {
            ++it;
        }
    }
    bool trovato = false;
    qint16 stato = 0;
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!f.startsWith(base + '.')) continue;
        trovato = true;
        if (!dir.remove(f)) stato = 13;
    }
    if (!trovato) return 13;
    return stato;
}

qint16 VmxGetVista(qint32 handle, qint16 numerochiave, qint16 operazione, const QString& chiave,
                   QString& chiavetrovata, QString& chiaveprimaria, QByteArrayView& dati) {
    Archivio* a = trova(handle);
    if (!a) return 4;
    if (qint16 s = guasto(VmxChiamata::get, a)) return s;
    if (!chiavevalida(a, numerochiave)) return 5;
    qint16 s;
    switch (operazione) {
    case 0: s = rileggi(a, numerochiave, chiave, chiavetrovata, chiaveprimaria); break;
    case 1: s = cerca(a, numerochiave, chiave, chiavetrovata, chiaveprimaria); break;
    case 2: s = passo(a, numerochiave, 1, chiavetrovata, chiaveprimaria); break;
    case 4: s = passo(a, numerochiave, -1, chiavetrovata, chiaveprimaria); break;
    default: return 5;
    }
    if (s == 0) dati = a->vista;
    return esito(a, s);
}

qint16 VmxGet(qint32 handle, qint16 numerochiave, qint16 operazione, const QString& chiave, QString& chiavetrovata,
              QString& chiaveprimaria, VmxRecord& buffer) {
    QByteArrayView dati;
    const qint16 s = VmxGetVista(handle, numerochiave, operazione, chiave, chiavetrovata, chiaveprimaria, dati);
    if (s == 0) buffer.dati = dati.toByteArray();
    return s;
}

qint16 VmxGetChiavi(qint32 handle, const std::vector<QString>& chiavi,
                    const std::function<void(const QString& chiave, QByteArrayView dati)>& trovato) {
    Archivio* a = trova(handle);
    if (!a) return 4;
    Accesso& ac = a->accesso();
    // Outside a write transaction the reads share one read transaction, ended
    // before returning: no lock outlives the call.
    const bool propria = !a->tx && sqlite3_get_autocommit(ac.db) &&
                         sqlite3_exec(ac.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    qint16 stato = 0;
    sqlite3_stmt* st = ac.leggi;
    for (const QString& chiave : chiavi) {
        if (guasto(VmxChiamata::get, a)) continue;
        if (controllapk(a, chiave)) continue;
        const QByteArray k = chiave.toUtf8();
        sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            ++recordletti;
            trovato(chiave, QByteArrayView(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                                           sqlite3_column_bytes(st, 0)));
        }
        sqlite3_reset(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            stato = statodasqlite(rc, ac.db);
            if (!stato) stato = 13;
            break;
        }
    }
    if (propria && sqlite3_exec(ac.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(ac.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return esito(a, stato);
}

qint16 VmxBOF(qint32 handle, qint16 numerochiave) {
    Archivio* a = trova(handle);
    if (!a) return 4;
    if (!chiavevalida(a, numerochiave)) return 5;
    svuotacache(a);
    a->chiavepos = numerochiave;
    a->stato = Archivio::inizio;
    a->batch = kBatchMin;
    return 0;
}

qint16 VmxPut(qint32 handle, const QString& chiaveprimaria, const VmxRecord& buffer, qint16 modo) {
    Archivio* a = trova(handle);
    if (!a) return 4;
    if (a->tx && trans->fallita) return trans->fallita;
    if (qint16 s = guastoscrittura(VmxChiamata::put, a)) return s;
    if (modo != 0 && modo != 1 && modo != 2) return 5;
    if (qint16 s = controllapk(a, chiaveprimaria)) return s;
    std::vector<QByteArray> valori;
    if (!valoriindice(a->meta, buffer, valori)) return 7;
    Accesso& ac = a->accesso();
    const QByteArray pk = chiaveprimaria.toUtf8();
    const auto esegui = [&](sqlite3_stmt* st) {
        sqlite3_bind_text(st, 1, pk.constData(), int(pk.size()), SQLITE_STATIC);
        sqlite3_bind_blob(st, 2, buffer.dati.constData(), int(buffer.dati.size()), SQLITE_STATIC);
        for (size_t i = 0; i < valori.size(); ++i)
            sqlite3_bind_text(st, a->meta.indici[i] + 2, valori[i].constData(), int(valori[i].size()),
                              SQLITE_STATIC);
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rc;
    };
    int rc = SQLITE_DONE;
    // A rewrite that keeps every index value writes the record alone; one
    // that changes a key (or finds no record) goes on to the full rewrite.
    const bool fatto = modo == 2 && ac.riscrividati && (rc = esegui(ac.riscrividati)) == SQLITE_DONE &&
                       sqlite3_changes(ac.db) == 1;
    if (!fatto && rc == SQLITE_DONE)
        rc = esegui(modo == 1 ? ac.inserisci : modo == 2 ? ac.riscrivi : ac.sostituisci);
    if (rc != SQLITE_DONE) {
        if ((rc & 0xff) == SQLITE_CONSTRAINT) return 2;
        qint16 s = statodasqlite(rc, ac.db);
        return esito(a, s ? s : 13);
    }
    if (modo == 2 && !fatto && sqlite3_changes(ac.db) == 0) return 1;
    scritto(a);
    return 0;
}

qint16 VmxDelete(qint32 handle, const QString& chiaveprimaria) {
    Archivio* a = trova(handle);
    if (!a) return 4;
    if (a->tx && trans->fallita) return trans->fallita;
    if (qint16 s = guastoscrittura(VmxChiamata::del, a)) return s;
    if (qint16 s = controllapk(a, chiaveprimaria)) return s;
    Accesso& ac = a->accesso();
    const QByteArray pk = chiaveprimaria.toUtf8();
    sqlite3_bind_text(ac.cancella, 1, pk.constData(), int(pk.size()), SQLITE_STATIC);
    int rc = sqlite3_step(ac.cancella);
    sqlite3_reset(ac.cancella);
    if (rc != SQLITE_DONE) {
        qint16 s = statodasqlite(rc, ac.db);
        return esito(a, s ? s : 13);
    }
    if (sqlite3_changes(ac.db) == 0) return 1;
    scritto(a);
    return 0;
}

qint16 VmxLock(qint32 handle, const QString& chiaveprimaria) {
    Archivio* a = trova(handle);
    if (!a) return 4;
    if (qint16 s = controllapk(a, chiaveprimaria)) return s;
    const QByteArray k = chiaveprimaria.toUtf8();
    if (a->blocchi.count(k)) return 0;
    if (trans && tienebloccoprocesso(a->percorso, k)) return 0;
    qint16 s = prendiblocco(a, k);
    if (s == 0 && trans) trans->presi.emplace_back(handle, k);
    return s;
}

qint16 VmxUnlock(qint32 handle, const QString& chiaveprimaria) {
    Archivio* a = trova(handle);
    if (!a) return 4;
    const QByteArray k = chiaveprimaria.toUtf8();
    if (trans) {
        if (!a->blocchi.count(k) && !tienebloccoprocesso(a->percorso, k)) return 1;
        trans->sblocchi.emplace_back(handle, k);
        return 0;
    }
    if (!a->blocchi.count(k)) return 1;
    rilasciablocco(a, k);
    return 0;
}

