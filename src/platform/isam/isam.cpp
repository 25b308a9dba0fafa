// The Vmx calls on handles and records. The cursor, the record locks, the
// transactions and the failure hook have files of their own (maniglie.h).
#include "platform/isam/isam.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>
#include <unordered_map>

#include "platform/file/filecartella.h"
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

void chiudimaniglia(Archivio* a) {
    if (trans && !a->blocchi.empty()) {
        // Locks taken inside a transaction outlive the handle until its end.
        trans->fddachiudere.push_back(a->fdlock);
        a->fdlock = -1;
        a->blocchi.clear();
        a->byteblocchi.clear();
    }
    const QList<QByteArray> tenute = a->blocchi.keys();
    rilasciablocchi(a, std::vector<QByteArray>(tenute.begin(), tenute.end()));
    if (!ritira(a)) {
        a->proprio.reset();
        if (a->db) sqlite3_close_v2(a->db);
        if (a->intestazione) rilasciaintestazione(a->percorso);
    }
    a->db = nullptr;
    a->intestazione = nullptr;
    if (a->fdlock >= 0) ::close(a->fdlock);
    a->fdlock = -1;
}

// ---- connections kept after a close ----
//
// Opening an archive costs far more than a short read on it: the connection,
// its settings, the schema, the description, the statements, and the pages
// faulted in through a new mapping and unmapped again at the close. Programs
// open an archive, read a few records and close it again, so the idle
// connection of a closed handle is kept for the next open of its file, as it
// is: it holds no SQLite lock (no read transaction outlives a call) and sees
// other processes' commits as any connection does. It is kept only while the
// file is the very one it was opened on and nothing has written it since
// (device, inode, size, modification and change times as at the open, and
// the same header): a file
// replaced, restored, repaired, damaged or written by anyone, this process
// included, is opened anew, exactly as before. Only on a local disk (where
// the header is mapped): on a network share every open is a fresh one.

static bool identita(const QString& percorso, Identita& id) {
    struct stat st;
    if (::stat(percorso.toUtf8().constData(), &st) != 0) return false;
    id = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    return true;
}

// The mapped database header, as it stands now.
static std::array<unsigned char, 100> testata(const volatile unsigned char* p) {
    std::array<unsigned char, 100> t;
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = p[i];
    return t;
}

struct Ritirata {
    QString percorso;
    Identita id;
    std::array<unsigned char, 100> testata;  // the header at the close
    sqlite3* db = nullptr;
    std::unique_ptr<Accesso> proprio;
    Meta meta;
    const volatile unsigned char* intestazione = nullptr;
};

// A few, the most recently closed last. Never destroyed at exit: the file
// layers of the folders they use may be gone by then.
static std::vector<Ritirata>& ritirate() {
    static auto* v = new std::vector<Ritirata>;
    return *v;
}
constexpr std::size_t kRitirate = 8;

static void chiudiritirata(Ritirata& r) {
    r.proprio.reset();
    sqlite3_close_v2(r.db);
    rilasciaintestazione(r.percorso);
}

void scartaritiratecartella(const QString& cartella) {
    auto& v = ritirate();
    for (auto it = v.begin(); it != v.end();) {
        if (QFileInfo(it->percorso).absolutePath() == cartella) {
            chiudiritirata(*it);
            it = v.erase(it);
        } else {
            ++it;
        }
    }
}

void scartaritirate(const QString& percorso) {
    auto& v = ritirate();
    for (auto it = v.begin(); it != v.end();) {
        if (percorso.isEmpty() || it->percorso == percorso) {
            chiudiritirata(*it);
            it = v.erase(it);
        } else {
            ++it;
        }
    }
}

bool ritira(Archivio* a) {
    if (!a->db || !a->intestazione || !a->proprio) return false;
    Identita ora;
    if (!identita(a->percorso, ora) || !(ora == a->identita)) return false;
    auto& v = ritirate();
    for (const Ritirata& r : v)
        if (r.percorso == a->percorso) return false;  // one is enough
    if (v.size() == kRitirate) {
        chiudiritirata(v.front());
        v.erase(v.begin());
    }
    v.push_back({a->percorso, ora, testata(a->intestazione), a->db, std::move(a->proprio), std::move(a->meta),
                 a->intestazione});
    return true;
}

// The kept connection of `percorso` when its file is still as it was; it
// leaves the keeping either way.
static bool riprendi(Archivio* a, const Identita& id) {
    auto& v = ritirate();
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it->percorso != a->percorso) continue;
        if (!(it->id == id) || testata(it->intestazione) != it->testata) {
            chiudiritirata(*it);
            v.erase(it);
            return false;
        }
        a->db = it->db;
        a->proprio = std::move(it->proprio);
        a->meta = std::move(it->meta);
        a->intestazione = it->intestazione;
        v.erase(it);
        return true;
    }
    return false;
}

// The open mark taken on the lock file `fd`, waited for as a busy archive
// is (about 10 s) while a reservation holds the archive. A file system that
// keeps no locks leaves the archive unmarked, as it always has.
static bool marcaapertura(int fd, const QString& archivio) {
    for (int volte = 0;; ++volte) {
        if (lockofd(fd, F_RDLCK, kAperto)) return true;
        if (errno != EAGAIN && errno != EACCES) return true;
        if (!attesaoccupato(volte, archivio)) return false;
    }
}

// Whether the lock file `lck` is still the one open in `fd`.
static bool stessolck(int fd, const QByteArray& lck) {
    struct stat aperto, ora;
    return ::fstat(fd, &aperto) == 0 && ::lstat(lck.constData(), &ora) == 0 && aperto.st_dev == ora.st_dev &&
           aperto.st_ino == ora.st_ino;
}

// Whether `percorso` still names the file `id` was taken from.
static bool stessofile(const QString& percorso, const Identita& id) {
    Identita ora;
    return identita(percorso, ora) && ora.dev == id.dev && ora.ino == id.ino;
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
    if (qint16 s = postazioniammesse()) return s;
    if (qint16 s = scatta(VmxChiamata::crea, [&](const QString& p) { return p == QFileInfo(finale).absoluteFilePath(); }))
        return s;
    if (QFileInfo::exists(finale)) return 8;
    if (!QFileInfo(finale).absoluteDir().exists()) return 13;
    // Built under a temporary name, then linked into place: a link never
    // replaces an existing file, so two creators cannot both win.
    const QString tmp = finale + QStringLiteral(".tmp%1").arg(::getpid());
    QFile::remove(tmp);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(tmp.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             vfsper(tmp));
    if (rc == SQLITE_OK) rc = impostadb(db, tmp);
    if (rc == SQLITE_OK) rc = creaschema(db, m);
    qint16 stato = rc == SQLITE_OK ? 0 : statodasqlite(rc, db);
    sqlite3_close_v2(db);
    if (stato == 0) {
        if (::link(tmp.toUtf8().constData(), finale.toUtf8().constData()) != 0)
            stato = errno == EEXIST ? 8 : statodaerrno(errno);
    }
    QFile::remove(tmp);
    QFile::remove(tmp + QStringLiteral("-journal"));
    // The new name must survive a power cut like the records written next
    // (in a folder set aside, once with the whole folder).
    if (stato == 0 && !inprovvisoria(finale)) sincronizzacartella(finale);
    return stato;
}

qint16 VmxOpen(const QString& nome, qint16, qint16, qint32& handle, const QString& password) {
    if (Archivio* vecchio = trova(handle)) {
        chiudimaniglia(vecchio);
        archivi.erase(handle);
    }
    handle = 0;
    if (password != QLatin1String(VmxPassword)) return 5;
    const QString file = filedati(nome);
    const QFileInfo fi(file);
    pulisciunavolta(fi.absolutePath());
    std::unique_ptr<Archivio> a;
    bool ripresa = false;
    for (int tentativo = 1;; ++tentativo) {
        a = std::make_unique<Archivio>();
        a->nome = nome;
        a->percorso = fi.absoluteFilePath();
        qint16 stato = 0;
        ripresa = identita(a->percorso, a->identita) && riprendi(a.get(), a->identita);
        if (!ripresa) {
            sqlite3* db = apridb(file, true, stato);
            if (!db) return stato;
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
        }
        const auto scarta = [&] {
            if (a->fdlock >= 0) ::close(a->fdlock);
            a->fdlock = -1;
            a->proprio.reset();
            sqlite3_close_v2(a->db);
            a->db = nullptr;
            if (a->intestazione) rilasciaintestazione(a->percorso);
            a->intestazione = nullptr;
        };
        const QByteArray lck = (nome + QStringLiteral(".lck")).toUtf8();
        a->fdlock = aprifile(QFile::decodeName(lck), O_RDWR | O_CREAT);
        if (a->fdlock < 0) {
            stato = statodaerrno(errno);
            scarta();
            return stato;
        }
        // The open mark: a shared lock that tells others the archive is in
        // use, waited for while the archive is reserved.
        if (!marcaapertura(a->fdlock, nomesenzaisd(a->percorso))) {
            scarta();
            return 16;
        }
        // Replaced or removed while this open waited (a repair, a deletion):
        // the connection, or the mark, is on a file the name no longer has.
        if (stessofile(a->percorso, a->identita) && stessolck(a->fdlock, lck)) break;
        scarta();
        // Each look found a file another workstation had just put in place:
        // a maintenance run at work on it, not a fault of this one.
        if (tentativo == 3) return 16;
    }
    a->generazione = &generazioni[a->percorso];
    if (!ripresa) {
        a->intestazione = mappaintestazione(a->percorso);
        // On a local disk the pages are read through a mapping of the file:
        // every commit of another process empties the connection's page
        // cache, and the pages come back then without a system call each
        // (see frendi in vfs.cpp). On a network share neither the header nor
        // the pages are mapped.
        if (a->intestazione) sqlite3_exec(a->db, "PRAGMA mmap_size=1073741824", nullptr, nullptr, nullptr);
    }
    a->handle = ++ultimohandle;
    handle = a->handle;
    Archivio* p = a.get();
    archivi[handle] = std::move(a);
    if (trans) {
        if (qint16 s = arruola(p)) {
            chiudimaniglia(p);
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
    chiudimaniglia(a);
    archivi.erase(handle);
    return 0;
}

qint16 VmxFlush(qint32 handle) {
    // Every write is committed and synced before it returns; inside a
    // transaction nothing is committed before VmxCommitTrans.
    return trova(handle) ? 0 : 4;
}

qint16 VmxKill(const QString& nome) {
    if (qint16 s = postazioniammesse()) return s;
    const QFileInfo fi(nome);
    QDir dir = fi.absoluteDir();
    const QString base = fi.fileName();
    // Close this process's handles on it first: their files are going away.
    const QString dati = QFileInfo(filedati(nome)).absoluteFilePath();
    scartaritirate(dati);
    for (auto it = archivi.begin(); it != archivi.end();) {
        if (it->second->percorso == dati) {
            chiudimaniglia(it->second.get());
            it = archivi.erase(it);
        } else {
            ++it;
        }
    }
    // The work folder a repair of it left goes first, with the copy of the
    // archive it holds: the archive's files, still there should this stop,
    // keep the archive listed for the removal to be run again.
    sgombrariparazione(dir.filePath(base));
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

namespace {
// The end of a statement of one call: finalized, and its last step's
// outcome as the call's status.
qint16 finisci(Archivio* a, sqlite3_stmt* st, int rc) {
    qint16 stato = 0;
    if (rc != SQLITE_DONE) {
        stato = statodasqlite(rc, a->accesso().db);
        if (!stato) stato = 13;
    }
    sqlite3_finalize(st);
    return esito(a, stato);
}

// One count(*) of the handle's archive; ?1.. bound by `lega`.
qint16 conta(Archivio* ar, const QByteArray& sql, const std::function<void(sqlite3_stmt*)>& lega, qint64& quanti) {
    quanti = 0;
    if (qint16 s = guasto(VmxChiamata::get, ar)) return s;
    Accesso& ac = ar->accesso();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(ac.db, sql.constData(), int(sql.size()), &st, nullptr);
    if (rc == SQLITE_OK) {
        lega(st);
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            quanti = sqlite3_column_int64(st, 0);
            rc = SQLITE_DONE;
        }
    }
    return finisci(ar, st, rc);
}
}  // namespace

qint16 VmxQuanti(qint32 handle, qint64& quanti) {
    quanti = 0;
    Archivio* ar = trova(handle);
    if (!ar) return 4;
    // Counted on the smallest index, a page at a time.
    return conta(ar, "SELECT count(*) FROM " + ar->accesso().schema + ".r", [](sqlite3_stmt*) {}, quanti);
}

qint16 VmxContaChiavi(qint32 handle, qint16 numerochiave, const QString& da, const QString& a, qint64 massimo,
                      qint64& quanti) {
    quanti = 0;
    Archivio* ar = trova(handle);
    if (!ar) return 4;
    if (numerochiave < 1 || !chiavevalida(ar, numerochiave)) return 5;
    const QByteArray k = colonna(numerochiave);
    const QByteArray sql = "SELECT count(*) FROM (SELECT 1 FROM " + ar->accesso().schema + ".r INDEXED BY i" +
                           QByteArray::number(numerochiave) + " WHERE " + k + " >= ?1 AND " + k + " <= ?2 LIMIT ?3)";
    const int lunghezza = lunghezzadichiave(ar, numerochiave);
    const QByteArray d = da.left(lunghezza).toUtf8(), f = a.left(lunghezza).toUtf8();
    return conta(
        ar, sql,
        [&](sqlite3_stmt* st) {
            sqlite3_bind_text(st, 1, d.constData(), int(d.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 2, f.constData(), int(f.size()), SQLITE_STATIC);
            sqlite3_bind_int64(st, 3, std::max<qint64>(massimo, 0));
        },
        quanti);
}

qint16 VmxScorri(qint32 handle, const std::function<bool(QByteArrayView primaria, QByteArrayView dati)>& ogni) {
    return VmxScorri(handle, 0, [&](QByteArrayView primaria, QByteArrayView, QByteArrayView dati) {
        return ogni(primaria, dati);
    });
}

namespace {

// How long one read of a walk in short reads keeps the archive's read lock:
// a commit of another workstation waits at most about so long.
constexpr auto kLetturaBreve = std::chrono::milliseconds(20);

qint16 scorri(qint32 handle, qint16 numerochiave, bool breve,
              const std::function<bool(QByteArrayView primaria, QByteArrayView valore, QByteArrayView dati)>& ogni) {
    Archivio* a = trova(handle);
    if (!a) return 4;
    if (!chiavevalida(a, numerochiave)) return 5;
    if (qint16 s = guasto(VmxChiamata::get, a)) return s;
    Accesso& ac = a->accesso();
    QByteArray sql = "SELECT pk, " + colonna(numerochiave) + ", dati FROM " + ac.schema + ".r";
    if (breve) sql += " WHERE pk > ?1";
    sql += " ORDER BY pk";
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(ac.db, sql.constData(), int(sql.size()), &st, nullptr);
    QByteArray ultima;  // the last key read: a short walk goes on after it
    if (breve && rc == SQLITE_OK) sqlite3_bind_text(st, 1, "", 0, SQLITE_STATIC);
    auto inizio = std::chrono::steady_clock::now();
    std::uint32_t passi = 0;
    if (rc == SQLITE_OK) {
        bool primo = true;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            // The statement ended and begun again after the last key: with
            // no transaction open, the reset lets the read lock go, and a
            // commit waiting for it goes through.
            if (breve && (++passi & 63) == 0 && std::chrono::steady_clock::now() - inizio > kLetturaBreve) {
                sqlite3_reset(st);
                sqlite3_bind_text(st, 1, ultima.constData(), int(ultima.size()), SQLITE_TRANSIENT);
                inizio = std::chrono::steady_clock::now();
                if ((rc = sqlite3_step(st)) != SQLITE_ROW) break;
            }
            // Each record after the first is one more read for the failure
            // hook: a read that fails half-way can be made to.
            if (!primo)
                if (qint16 s = guasto(VmxChiamata::get, a)) {
                    sqlite3_finalize(st);
                    return esito(a, s);
                }
            primo = false;
            ++recordletti;
            const char* pk = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const int lpk = sqlite3_column_bytes(st, 0);
            const char* valore = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            const int lvalore = sqlite3_column_bytes(st, 1);
            const char* dati = static_cast<const char*>(sqlite3_column_blob(st, 2));
            const int ldati = sqlite3_column_bytes(st, 2);
            if (breve) ultima = QByteArray(pk ? pk : "", lpk);
            if (!ogni(QByteArrayView(pk ? pk : "", lpk), QByteArrayView(valore ? valore : "", lvalore),
                      QByteArrayView(dati ? dati : "", ldati))) {
                rc = SQLITE_DONE;
                break;
            }
        }
    }
    return finisci(a, st, rc);
}

}  // namespace

qint16 VmxScorri(qint32 handle, qint16 numerochiave,
                 const std::function<bool(QByteArrayView primaria, QByteArrayView valore, QByteArrayView dati)>& ogni) {
    return scorri(handle, numerochiave, false, ogni);
}

qint16 VmxScorriBreve(qint32 handle, const std::function<bool(QByteArrayView primaria, QByteArrayView dati)>& ogni) {
    return scorri(handle, 0, true, [&](QByteArrayView primaria, QByteArrayView, QByteArrayView dati) {
        return ogni(primaria, dati);
    });
}

qint16 VmxScorriFile(const QString& file, quint32& versione,
                     const std::function<bool(QByteArrayView primaria, QByteArrayView dati)>& ogni,
                     const std::function<void(qint64 quanti)>& contati) {
    versione = 0;
    qint16 stato = 0;
    sqlite3* db = apridb(file, false, stato);
    if (!db) return stato;
    // On a local disk the pages are read in place, as a handle reads them.
    if (!suarete(file)) sqlite3_exec(db, "PRAGMA mmap_size=1073741824", nullptr, nullptr, nullptr);
    // One read transaction: the commit counter taken under the same shared
    // lock as the records, so the two belong together.
    int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    // Counted first on the smallest index, under the same lock.
    if (rc == SQLITE_OK && contati) {
        rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM r", -1, &st, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            contati(sqlite3_column_int64(st, 0));
            rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
        st = nullptr;
    }
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT pk, dati FROM r ORDER BY pk", -1, &st, nullptr);
    bool primo = true;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(st);
        if (primo && (rc == SQLITE_ROW || rc == SQLITE_DONE)) {
            primo = false;
            if (!leggicontatore(db, versione)) versione = 0;
        }
        if (rc != SQLITE_ROW) break;
        const char* pk = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const int lpk = sqlite3_column_bytes(st, 0);
        const char* dati = static_cast<const char*>(sqlite3_column_blob(st, 1));
        const int ldati = sqlite3_column_bytes(st, 1);
        if (!ogni(QByteArrayView(pk ? pk : "", lpk), QByteArrayView(dati ? dati : "", ldati))) {
            rc = SQLITE_DONE;
            break;
        }
    }
    if (rc != SQLITE_DONE) {
        stato = statodasqlite(rc, db);
        if (stato == 0) stato = 13;
        versione = 0;
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    return stato;
}

quint32 VmxVersione(qint32 handle) {
    Archivio* a = trova(handle);
    return a && a->intestazione ? versione(a) : 0;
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

namespace {

// Reads the stored index values of the record `pk`: SQLITE_ROW with the set
// of those that differ from `valori` (bit i: the i-th index) in `cambiate`,
// SQLITE_DONE without a record, or SQLite's error.
int chiavicambiate(isam::Accesso& ac, const QByteArray& pk, const std::vector<QByteArray>& valori,
                   std::uint64_t& cambiate) {
    sqlite3_stmt* st = ac.leggi;
    sqlite3_bind_text(st, 1, pk.constData(), int(pk.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(st);
    cambiate = 0;
    if (rc == SQLITE_ROW)
        for (size_t i = 0; i < valori.size(); ++i) {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, int(i) + 1));
            if (QByteArrayView(t ? t : "", sqlite3_column_bytes(st, int(i) + 1)) != QByteArrayView(valori[i]))
                cambiate |= std::uint64_t(1) << i;
        }
    sqlite3_reset(st);
    return rc;
}

}  // namespace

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
    // that changes keys writes the record and those keys, found from the
    // stored ones (first, when the last rewrite changed keys too). Each
    // writes only while the keys it leaves hold the new values; else, or
    // with no record, the full rewrite.
    bool fatto = false;
    if (modo == 2 && ac.riscrividati) {
        if (ac.ultimecambiate == 0)
            fatto = (rc = esegui(ac.riscrividati)) == SQLITE_DONE && sqlite3_changes(ac.db) == 1;
        std::uint64_t cambiate = 0;
        if (!fatto && rc == SQLITE_DONE && valori.size() <= 64 &&
            (rc = chiavicambiate(ac, pk, valori, cambiate)) == SQLITE_ROW) {
            rc = SQLITE_DONE;
            if (cambiate || ac.ultimecambiate) {
                qint16 s = 0;
                sqlite3_stmt* st = riscrittura(ac, a->meta, cambiate, s);
                if (!st) return esito(a, s);
                fatto = (rc = esegui(st)) == SQLITE_DONE && sqlite3_changes(ac.db) == 1;
            }
            ac.ultimecambiate = cambiate;
        }
    }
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
    if (a->blocchi.contains(k)) return 0;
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
        if (!a->blocchi.contains(k) && !tienebloccoprocesso(a->percorso, k)) return 1;
        trans->sblocchi.emplace_back(handle, k);
        return 0;
    }
    if (!a->blocchi.contains(k)) return 1;
    rilasciablocco(a, k);
    return 0;
}

