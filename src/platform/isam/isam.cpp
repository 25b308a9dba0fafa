// The Vmx calls: handles, cursors, writes, record locks and transactions.
//
// Cursor scheme. No read transaction may stay open between two calls (it
// would hold off every other process's writes), so a handle never keeps a
// statement stepping between calls. Instead a read fetches a batch of rows
// following the position in one short statement and serves the next calls
// from that batch while nothing has changed: the batch is dropped when this
// process writes the archive through any handle and when the file's change
// counter (bytes 24-27 of the database header, which every commit of any
// process raises) differs from the one seen when the batch was read. The
// position itself is the pair (key value, primary key) of the last record
// read, so a re-read after a change goes on exactly after it, whether that
// record was rewritten, deleted or not.
//
// Record locks live in "<name>.lck" as open-file-description locks (they hold
// across processes and across machines sharing the directory through a
// locking file system, and die with their process). Each handle opens the
// file on its own, so a lock held through one handle is refused through any
// other. A key is bound to a numbered slot of the file under a short mutex
// lock, and the slot's byte is what is locked: different keys never share a
// slot, so they never collide.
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

using namespace isam;

namespace {

constexpr off_t kMutex = 0;
constexpr off_t kAperto = 1;
constexpr off_t kSlotLock = off_t(1) << 32;
constexpr off_t kSlotDati = 4096;
constexpr int kSlot = 256;
constexpr int kBatchMin = 16;
constexpr int kBatchMax = 512;

struct Riga {
    QString v;
    QString pk;
    QByteArray dati;
};

// The prepared statements of one archive on one connection (its own, or the
// connection of a transaction, where it is attached under `schema`).
struct Accesso {
    sqlite3* db = nullptr;
    QByteArray schema;
    sqlite3_stmt* leggi = nullptr;       // dati and every index value by pk
    sqlite3_stmt* inserisci = nullptr;
    sqlite3_stmt* sostituisci = nullptr;
    sqlite3_stmt* riscrivi = nullptr;
    sqlite3_stmt* cancella = nullptr;
    std::map<int, sqlite3_stmt*> avanti, indietro, dafine;

    ~Accesso() {
        for (auto* s : {leggi, inserisci, sostituisci, riscrivi, cancella}) sqlite3_finalize(s);
        for (auto* m : {&avanti, &indietro, &dafine})
            for (auto& [k, s] : *m) sqlite3_finalize(s);
    }
};

struct Archivio {
    qint32 handle = 0;
    QString nome;
    QString percorso;  // absolute path of the data file
    sqlite3* db = nullptr;
    const volatile unsigned char* intestazione = nullptr;  // mapped database header; null: no batches
    Meta meta;
    std::unique_ptr<Accesso> proprio;
    Accesso* tx = nullptr;  // owned by the transaction while one is running
    int fdlock = -1;
    std::map<QByteArray, int> blocchi;  // key -> slot

    // Cursor.
    enum Stato { inizio, su, fine } stato = inizio;
    int chiavepos = 0;
    QString posv, pospk;
    std::vector<Riga> cache;
    int cacheidx = -1;
    bool cachefine = false, cacheinizio = false;
    int cachechiave = -1;
    quint32 cacheversione = 0;
    quint64 cachegenerazione = 0;
    quint64* generazione = nullptr;  // this file's write generation
    int batch = kBatchMin;

    Accesso& accesso() { return tx ? *tx : *proprio; }
};

std::unordered_map<qint32, std::unique_ptr<Archivio>> archivi;
qint32 ultimohandle = 0;
std::atomic<std::uint64_t> commitdurevoli{0};
// Write generation per data file: raised by every write of this process, so
// that every handle of the process on that file drops its batch.
std::unordered_map<QString, quint64> generazioni;

struct Transazione {
    sqlite3* db = nullptr;
    std::map<QString, QByteArray> schemi;  // path -> schema name
    std::vector<std::unique_ptr<Accesso>> accessi;
    std::vector<std::pair<qint32, QByteArray>> sblocchi;  // unlocks deferred to the end
    std::vector<std::pair<qint32, QByteArray>> presi;     // locks taken inside
    std::vector<int> fddachiudere;                        // lock files of handles closed inside
    std::set<QString> mappate;                            // files whose descriptor it keeps open
    // The status of the first failure after which SQLite had rolled the whole
    // transaction back by itself (disk full, I/O error, out of memory): from
    // then on nothing more is written through it, and its commit reports that.
    qint16 fallita = 0;
};
std::unique_ptr<Transazione> trans;
std::vector<void (*)()> dopotransazione;

// True while the handle reads and writes inside a live transaction.
bool intransazione(const Archivio* a) { return a->tx && !trans->fallita; }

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

// ---- the failure hook ----

struct Guasto {
    QString percorso;
    VmxChiamata chiamata;
    int ennesima;
    qint16 stato;
    int contate = 0;
};
std::vector<Guasto> guasti;
std::map<QString, VmxEsitoSimulato> verifiche, riparazioni;

QString percorsodi(const QString& archivio) { return QFileInfo(filedati(nomearchivio(archivio))).absoluteFilePath(); }

// 0, or the status of the armed failure this call of kind `c` fires; `tocca`
// tells whether the call concerns an archive (by its data file's path).
template <class Tocca>
qint16 scatta(VmxChiamata c, Tocca tocca) {
    if (guasti.empty()) return 0;
    qint16 stato = 0;
    for (auto it = guasti.begin(); it != guasti.end();) {
        if (it->chiamata == c && tocca(it->percorso) && ++it->contate == it->ennesima) {
            if (!stato) stato = it->stato;
            it = guasti.erase(it);
        } else {
            ++it;
        }
    }
    return stato;
}

qint16 guasto(VmxChiamata c, const Archivio* a) {
    return scatta(c, [a](const QString& p) { return p == a->percorso; });
}

// A fired write failure inside a transaction leaves it as the real failure
// would: the statuses SQLite rolls everything back for end it.
qint16 guastoscrittura(VmxChiamata c, const Archivio* a) {
    const qint16 stato = guasto(c, a);
    if (stato >= 11 && stato <= 14 && a->tx) {
        sqlite3_exec(trans->db, "ROLLBACK", nullptr, nullptr, nullptr);
        fallisci(stato);
    }
    return stato;
}

Archivio* trova(qint32 h) {
    auto it = archivi.find(h);
    return it == archivi.end() ? nullptr : it->second.get();
}

void scritto(Archivio* a) {
    ++*a->generazione;
    a->cache.clear();
    if (!trans) ++commitdurevoli;
}

// The database header of each data file this process has open, mapped once
// and read without a system call. The descriptor stays open until the last
// user of the file in this process is gone: closing any descriptor of a file
// drops every POSIX lock the process holds on it, SQLite's included.
struct Mappa {
    int fd = -1;
    void* p = MAP_FAILED;
    int utenti = 0;
};
std::unordered_map<QString, Mappa> mappe;

// On a network file system a mapping or a plain read may show a header older
// than the file's: there every read asks SQLite, which takes its lock first.
bool suarete(const QString& file) {
    struct statfs fs;
    if (statfs(file.toUtf8().constData(), &fs) != 0) return true;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969:      // NFS
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x517B:      // SMB
    case 0x65735546:  // FUSE
    case 0x564c:      // NCP
    case 0x73757245:  // Coda
    case 0x5346414F:  // AFS
        return true;
    default:
        return false;
    }
}

const volatile unsigned char* mappaintestazione(const QString& percorso) {
    Mappa& m = mappe[percorso];
    if (m.utenti == 0) {
        if (suarete(percorso)) return nullptr;
        m.fd = ::open(percorso.toUtf8().constData(), O_RDONLY | O_CLOEXEC);
        if (m.fd < 0) return nullptr;
        m.p = mmap(nullptr, 100, PROT_READ, MAP_SHARED, m.fd, 0);
        if (m.p == MAP_FAILED) {
            ::close(m.fd);
            m.fd = -1;
            return nullptr;
        }
    }
    ++m.utenti;
    return static_cast<const volatile unsigned char*>(m.p);
}

void rilasciaintestazione(const QString& percorso) {
    auto it = mappe.find(percorso);
    if (it == mappe.end() || it->second.utenti == 0) return;
    if (--it->second.utenti == 0) {
        munmap(it->second.p, 100);
        ::close(it->second.fd);
        mappe.erase(it);
    }
}

// The file change counter (header bytes 24-27), raised by every commit.
quint32 versione(Archivio* a) {
    const volatile unsigned char* b = a->intestazione + 24;
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3];
}

QByteArray colonna(int chiave) { return chiave == 0 ? QByteArray("pk") : "k" + QByteArray::number(chiave); }

sqlite3_stmt* prepara(Accesso& ac, const QByteArray& sql, qint16& stato) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v3(ac.db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
        stato = statodasqlite(rc, ac.db);
        if (stato == 0 || stato == 2) stato = 14;
        sqlite3_finalize(st);
        return nullptr;
    }
    stato = 0;
    return st;
}

std::unique_ptr<Accesso> creaaccesso(sqlite3* db, const QByteArray& schema, const Meta& m, qint16& stato) {
    auto ac = std::make_unique<Accesso>();
    ac->db = db;
    ac->schema = schema;
    const QByteArray t = schema + ".r";
    QByteArray cols = "pk, dati", segnaposti = "?1, ?2", assegna = "dati = ?2";
    QByteArray leggi = "SELECT dati";
    for (int n : m.indici) {
        const QByteArray k = colonna(n);
        cols += ", " + k;
        segnaposti += ", ?" + QByteArray::number(n + 2);
        assegna += ", " + k + " = ?" + QByteArray::number(n + 2);
        leggi += ", " + k;
    }
    if (!(ac->leggi = prepara(*ac, leggi + " FROM " + t + " WHERE pk = ?1", stato))) return nullptr;
    if (!(ac->inserisci = prepara(*ac, "INSERT INTO " + t + "(" + cols + ") VALUES(" + segnaposti + ")", stato)))
        return nullptr;
    if (!(ac->sostituisci =
              prepara(*ac, "INSERT OR REPLACE INTO " + t + "(" + cols + ") VALUES(" + segnaposti + ")", stato)))
        return nullptr;
    if (!(ac->riscrivi = prepara(*ac, "UPDATE " + t + " SET " + assegna + " WHERE pk = ?1", stato))) return nullptr;
    if (!(ac->cancella = prepara(*ac, "DELETE FROM " + t + " WHERE pk = ?1", stato))) return nullptr;
    return ac;
}

// Statements of one key order, prepared on first use.
sqlite3_stmt* ordine(Archivio* a, std::map<int, sqlite3_stmt*>& m, int chiave, int verso, qint16& stato) {
    auto it = m.find(chiave);
    if (it != m.end()) return it->second;
    Accesso& ac = a->accesso();
    const QByteArray k = colonna(chiave);
    const QByteArray sel = "SELECT " + k + ", pk, dati FROM " + ac.schema + ".r ";
    QByteArray sql;
    if (verso > 0)
        sql = sel + "WHERE (" + k + ", pk) > (?1, ?2) ORDER BY " + k + ", pk LIMIT ?3";
    else if (verso < 0)
        sql = sel + "WHERE (" + k + ", pk) < (?1, ?2) ORDER BY " + k + " DESC, pk DESC LIMIT ?3";
    else
        sql = sel + "ORDER BY " + k + " DESC, pk DESC LIMIT ?3";
    sqlite3_stmt* st = prepara(ac, sql, stato);
    if (st) m[chiave] = st;
    return st;
}

// Fetches up to `quanti` rows after (verso 1) or before (verso -1) the pair
// (v, pk), or the last rows of the order (verso 0); always in ascending order.
qint16 leggirighe(Archivio* a, int chiave, int verso, const QString& valore, const QString& primaria, int quanti,
                  std::vector<Riga>& out) {
    const QByteArray v = valore.toUtf8(), pk = primaria.toUtf8();
    qint16 stato = 0;
    Accesso& ac = a->accesso();
    auto& mappa = verso > 0 ? ac.avanti : verso < 0 ? ac.indietro : ac.dafine;
    sqlite3_stmt* st = ordine(a, mappa, chiave, verso, stato);
    if (!st) return stato;
    if (verso != 0) {
        sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, pk.constData(), int(pk.size()), SQLITE_STATIC);
    }
    sqlite3_bind_int(st, 3, quanti);
    out.clear();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Riga r;
        r.v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
        r.pk = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), sqlite3_column_bytes(st, 1));
        r.dati = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 2)), sqlite3_column_bytes(st, 2));
        out.push_back(std::move(r));
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) {
        out.clear();
        qint16 s = statodasqlite(rc, ac.db);
        return s ? s : 13;
    }
    if (verso <= 0) std::reverse(out.begin(), out.end());
    return 0;
}

bool cachevalida(Archivio* a, int chiave) {
    if (a->cache.empty() && !a->cachefine && !a->cacheinizio) return false;
    if (a->cachechiave != chiave) return false;
    if (a->cachegenerazione != *a->generazione) return false;
    if (!a->intestazione) return false;
    if (!intransazione(a) && a->cacheversione != versione(a)) return false;
    return true;
}

void svuotacache(Archivio* a) {
    a->cache.clear();
    a->cachefine = a->cacheinizio = false;
    a->cachechiave = -1;
    a->cacheidx = -1;
}

void impostacache(Archivio* a, int chiave, std::vector<Riga>&& righe, bool fine, bool inizio, quint32 ver) {
    a->cache = std::move(righe);
    a->cachefine = fine;
    a->cacheinizio = inizio;
    a->cachechiave = chiave;
    a->cacheversione = ver;
    a->cachegenerazione = *a->generazione;
}

void consegna(Archivio* a, const Riga& r, QString& trovata, QString& primaria, VmxRecord& buffer) {
    a->stato = Archivio::su;
    a->posv = r.v;
    a->pospk = r.pk;
    trovata = r.v;
    primaria = r.pk;
    buffer.dati = r.dati;
}

// Brings the position over to another key order: the record last read keeps
// its place, found again by its primary key.
qint16 cambiachiave(Archivio* a, int chiave) {
    if (a->chiavepos == chiave) return 0;
    svuotacache(a);
    const int vecchia = a->chiavepos;
    a->chiavepos = chiave;
    if (a->stato != Archivio::su) return 0;
    if (chiave == 0) {
        a->posv = a->pospk;
        return 0;
    }
    (void)vecchia;
    Accesso& ac = a->accesso();
    sqlite3_stmt* st = ac.leggi;
    const QByteArray pk = a->pospk.toUtf8();
    sqlite3_bind_text(st, 1, pk.constData(), int(pk.size()), SQLITE_STATIC);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        int col = 1 + int(std::find(a->meta.indici.begin(), a->meta.indici.end(), chiave) - a->meta.indici.begin());
        a->posv = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)), sqlite3_column_bytes(st, col));
    }
    sqlite3_reset(st);
    if (rc == SQLITE_DONE) {
        // The record is gone: go on from where its primary key stood is not
        // possible in another order, so the order starts again.
        a->stato = Archivio::inizio;
        return 0;
    }
    if (rc != SQLITE_ROW) return statodasqlite(rc, ac.db);
    return 0;
}

qint16 passo(Archivio* a, int chiave, int verso, QString& trovata, QString& primaria, VmxRecord& buffer) {
    if (qint16 s = cambiachiave(a, chiave)) return s;
    if (verso > 0 && a->stato == Archivio::fine) return 1;
    if (verso < 0 && a->stato == Archivio::inizio) return 1;
    if (cachevalida(a, chiave)) {
        const int nuovo = a->cacheidx + verso;
        if (nuovo >= 0 && nuovo < int(a->cache.size())) {
            a->cacheidx = nuovo;
            consegna(a, a->cache[size_t(nuovo)], trovata, primaria, buffer);
            return 0;
        }
        if (verso > 0 && a->cachefine) {
            a->stato = Archivio::fine;
            a->cacheidx = int(a->cache.size());
            return 1;
        }
        if (verso < 0 && a->cacheinizio) {
            a->stato = Archivio::inizio;
            a->cacheidx = -1;
            return 1;
        }
        a->batch = std::min(a->batch * 2, kBatchMax);
    }
    const quint32 ver = (intransazione(a) || !a->intestazione) ? 0 : versione(a);
    std::vector<Riga> righe;
    qint16 s;
    if (verso > 0) {
        const bool dainizio = a->stato == Archivio::inizio;
        s = leggirighe(a, chiave, 1, dainizio ? QString() : a->posv, dainizio ? QString() : a->pospk,
                       a->batch, righe);
    } else {
        const bool dafine = a->stato == Archivio::fine;
        s = leggirighe(a, chiave, dafine ? 0 : -1, a->posv, a->pospk, a->batch, righe);
    }
    if (s) return s;
    const bool corte = int(righe.size()) < a->batch;
    if (righe.empty()) {
        svuotacache(a);
        a->stato = verso > 0 ? Archivio::fine : Archivio::inizio;
        return 1;
    }
    const int idx = verso > 0 ? 0 : int(righe.size()) - 1;
    impostacache(a, chiave, std::move(righe), verso > 0 && corte, verso < 0 && corte, ver);
    a->cacheidx = idx;
    consegna(a, a->cache[size_t(idx)], trovata, primaria, buffer);
    return 0;
}

qint16 cerca(Archivio* a, int chiave, const QString& valore, QString& trovata, QString& primaria,
             VmxRecord& buffer) {
    svuotacache(a);
    a->chiavepos = chiave;
    a->batch = kBatchMin;
    const int lunghezza = chiave == 0 ? a->meta.lunghezzachiave : a->meta.campi[size_t(chiave - 1)].lunghezzachiave;
    const QString v = valore.left(lunghezza);
    const quint32 ver = (intransazione(a) || !a->intestazione) ? 0 : versione(a);
    std::vector<Riga> righe;
    // (v, "") stands before every record holding v: primary keys are never empty.
    if (qint16 s = leggirighe(a, chiave, 1, v, QString(), a->batch, righe)) return s;
    const bool corte = int(righe.size()) < a->batch;
    const bool trovato = !righe.empty() && righe.front().v == v;
    impostacache(a, chiave, std::move(righe), corte, false, ver);
    if (trovato) {
        a->cacheidx = 0;
        consegna(a, a->cache.front(), trovata, primaria, buffer);
        return 0;
    }
    a->cacheidx = -1;
    a->stato = Archivio::su;
    a->posv = v;
    a->pospk = QString();
    return 1;
}

qint16 rileggi(Archivio* a, int chiave, const QString& pk, QString& trovata, QString& primaria, VmxRecord& buffer) {
    Accesso& ac = a->accesso();
    const QByteArray k = pk.toUtf8();
    sqlite3_stmt* st = ac.leggi;
    sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_STATIC);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
        sqlite3_reset(st);
        if (rc == SQLITE_DONE) return 1;
        return statodasqlite(rc, ac.db);
    }
    Riga r;
    r.pk = pk;
    r.dati = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
    if (chiave == 0) {
        r.v = pk;
    } else {
        int col = 1 + int(std::find(a->meta.indici.begin(), a->meta.indici.end(), chiave) - a->meta.indici.begin());
        r.v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)), sqlite3_column_bytes(st, col));
    }
    sqlite3_reset(st);
    svuotacache(a);
    a->chiavepos = chiave;
    consegna(a, r, trovata, primaria, buffer);
    return 0;
}

bool chiavevalida(Archivio* a, int chiave) {
    if (chiave == 0) return true;
    return chiave > 0 && chiave <= int(a->meta.campi.size()) && a->meta.campi[size_t(chiave - 1)].lunghezzachiave > 0;
}

qint16 controllapk(Archivio* a, const QString& pk) {
    return (pk.isEmpty() || pk.size() > a->meta.lunghezzachiave) ? 6 : 0;
}

// ---- record locks ----

bool lockofd(int fd, short tipo, off_t inizio, bool attendi) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = inizio;
    fl.l_len = 1;
    for (;;) {
        if (fcntl(fd, attendi ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return true;
        if (errno != EINTR) return false;
    }
}

QByteArray leggislot(int fd, int i) {
    unsigned char b[kSlot];
    ssize_t n = pread(fd, b, kSlot, kSlotDati + off_t(i) * kSlot);
    if (n < 2) return {};
    int len = b[0] | (b[1] << 8);
    if (len <= 0 || len > kSlot - 2 || len > n - 2) return {};
    return QByteArray(reinterpret_cast<const char*>(b + 2), len);
}

bool scrivislot(int fd, int i, const QByteArray& k) {
    unsigned char b[kSlot];
    std::memset(b, 0, sizeof b);
    b[0] = static_cast<unsigned char>(k.size() & 0xff);
    b[1] = static_cast<unsigned char>(k.size() >> 8);
    std::memcpy(b + 2, k.constData(), size_t(k.size()));
    return pwrite(fd, b, kSlot, kSlotDati + off_t(i) * kSlot) == kSlot;
}

// Takes the lock of key `k` through the handle's lock file: 0, 3 when another
// holder has it, or an OS status.
qint16 prendiblocco(Archivio* a, const QByteArray& k) {
    if (k.size() > kSlot - 2) return 6;
    if (!lockofd(a->fdlock, F_WRLCK, kMutex, true)) return statodaerrno(errno);
    struct Sblocca {
        int fd;
        ~Sblocca() { lockofd(fd, F_UNLCK, kMutex, false); }
    } sblocca{a->fdlock};
    const off_t dim = lseek(a->fdlock, 0, SEEK_END);
    const int slot = dim > kSlotDati ? int((dim - kSlotDati + kSlot - 1) / kSlot) : 0;
    std::vector<int> liberi;
    for (int i = 0; i < slot; ++i) {
        const QByteArray s = leggislot(a->fdlock, i);
        if (s == k) {
            if (!lockofd(a->fdlock, F_WRLCK, kSlotLock + i, false)) return 3;
            a->blocchi[k] = i;
            return 0;
        }
        if (s.isEmpty()) liberi.push_back(i);
    }
    liberi.push_back(slot);  // a new slot at the end
    for (int i : liberi) {
        if (!lockofd(a->fdlock, F_WRLCK, kSlotLock + i, false)) continue;  // being released right now
        if (!scrivislot(a->fdlock, i, k)) {
            int e = errno;
            lockofd(a->fdlock, F_UNLCK, kSlotLock + i, false);
            return statodaerrno(e);
        }
        a->blocchi[k] = i;
        return 0;
    }
    return 3;
}

void rilasciablocco(Archivio* a, const QByteArray& k) {
    auto it = a->blocchi.find(k);
    if (it == a->blocchi.end()) return;
    // Under the mutex: a claimer must never see the slot emptied while its
    // byte is still held, or two slots could end up bound to one key.
    const bool mutex = lockofd(a->fdlock, F_WRLCK, kMutex, true);
    scrivislot(a->fdlock, it->second, QByteArray());
    lockofd(a->fdlock, F_UNLCK, kSlotLock + it->second, false);
    if (mutex) lockofd(a->fdlock, F_UNLCK, kMutex, false);
    a->blocchi.erase(it);
}

bool tienebloccoprocesso(const QString& percorso, const QByteArray& k) {
    for (const auto& [h, a] : archivi)
        if (a->percorso == percorso && a->blocchi.count(k)) return true;
    return false;
}

void chiudiarchivio(Archivio* a) {
    if (trans && !a->blocchi.empty()) {
        // Locks taken inside a transaction outlive the handle until its end.
        trans->fddachiudere.push_back(a->fdlock);
        a->fdlock = -1;
        a->blocchi.clear();
    }
    for (auto it = a->blocchi.begin(); it != a->blocchi.end();) {
        auto k = it->first;
        ++it;
        rilasciablocco(a, k);
    }
    a->proprio.reset();
    if (a->db) sqlite3_close_v2(a->db);
    a->db = nullptr;
    if (a->intestazione) rilasciaintestazione(a->percorso);
    a->intestazione = nullptr;
    if (a->fdlock >= 0) ::close(a->fdlock);
    a->fdlock = -1;
}

void finetransazione() {
    for (auto& [h, a] : archivi) a->tx = nullptr;
    for (const auto& [path, schema] : trans->schemi) ++generazioni[path];
    trans->accessi.clear();
    sqlite3_close_v2(trans->db);
    for (const auto& [path, schema] : trans->schemi)
        if (trans->mappate.count(path)) rilasciaintestazione(path);
    std::set<std::pair<qint32, QByteArray>> fatti;
    for (const auto& [h, k] : trans->presi)
        if (Archivio* a = trova(h); a && fatti.insert({h, k}).second) rilasciablocco(a, k);
    for (const auto& [h, k] : trans->sblocchi)
        if (Archivio* a = trova(h); a && fatti.insert({h, k}).second) rilasciablocco(a, k);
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

}  // namespace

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

qint16 VmxGet(qint32 handle, qint16 numerochiave, qint16 operazione, const QString& chiave, QString& chiavetrovata,
              QString& chiaveprimaria, VmxRecord& buffer) {
    Archivio* a = trova(handle);
    if (!a) return 4;
    if (qint16 s = guasto(VmxChiamata::get, a)) return s;
    if (!chiavevalida(a, numerochiave)) return 5;
    switch (operazione) {
    case 0: return esito(a, rileggi(a, numerochiave, chiave, chiavetrovata, chiaveprimaria, buffer));
    case 1: return esito(a, cerca(a, numerochiave, chiave, chiavetrovata, chiaveprimaria, buffer));
    case 2: return esito(a, passo(a, numerochiave, 1, chiavetrovata, chiaveprimaria, buffer));
    case 4: return esito(a, passo(a, numerochiave, -1, chiavetrovata, chiaveprimaria, buffer));
    default: return 5;
    }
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
    sqlite3_stmt* st = modo == 1 ? ac.inserisci : modo == 2 ? ac.riscrivi : ac.sostituisci;
    const QByteArray pk = chiaveprimaria.toUtf8();
    sqlite3_bind_text(st, 1, pk.constData(), int(pk.size()), SQLITE_STATIC);
    sqlite3_bind_blob(st, 2, buffer.dati.constData(), int(buffer.dati.size()), SQLITE_STATIC);
    for (size_t i = 0; i < valori.size(); ++i)
        sqlite3_bind_text(st, a->meta.indici[i] + 2, valori[i].constData(), int(valori[i].size()), SQLITE_STATIC);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) {
        if ((rc & 0xff) == SQLITE_CONSTRAINT) return 2;
        qint16 s = statodasqlite(rc, ac.db);
        return esito(a, s ? s : 13);
    }
    if (modo == 2 && sqlite3_changes(ac.db) == 0) return 1;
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

// ---- transactions ----

qint16 VmxBeginTrans(const std::vector<qint32>& handles) {
    if (trans || handles.empty()) return 10;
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
    if (rc == SQLITE_OK) rc = sqlite3_exec(t->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        stato = statodasqlite(rc, t->db);
        sqlite3_close_v2(t->db);
        return stato ? stato : 13;
    }
    trans = std::move(t);
    // Keep this process's descriptors of the files open while the transaction
    // holds SQLite's locks on them.
    for (const auto& [path, schema] : trans->schemi)
        if (mappaintestazione(path)) trans->mappate.insert(path);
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

// ---- the failure hook ----

void VmxArmaGuasto(const QString& archivio, VmxChiamata chiamata, int ennesima, qint16 stato) {
    if (ennesima < 1 || stato == 0) return;
    guasti.push_back(Guasto{percorsodi(archivio), chiamata, ennesima, stato});
}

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
    if (m.empty()) return std::nullopt;
    auto it = m.find(percorsodi(archivio));
    if (it == m.end()) return std::nullopt;
    return it->second;
}

// ---- maintenance helpers ----

bool VmxMaschera(const QString& nomefile, const QString& maschera) {
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(
                                    maschera, QRegularExpression::UnanchoredWildcardConversion),
                                QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(nomefile);
    return m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == nomefile.size();
}

std::vector<QString> VmxArchivi(const QString& cartella, const QString& maschera) {
    std::vector<QString> out;
    QDir dir(cartella);
    for (const QString& f : dir.entryList(QDir::Files, QDir::Name)) {
        if (!f.endsWith(QStringLiteral(".isd")) || !VmxMaschera(f, maschera)) continue;
        out.push_back(dir.absoluteFilePath(f.left(f.size() - 4)));
    }
    return out;
}

bool VmxInUso(const QString& nome) {
    const QByteArray lck = (nomearchivio(nome) + QStringLiteral(".lck")).toUtf8();
    int fd = ::open(lck.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    bool libero = lockofd(fd, F_WRLCK, kAperto, false);
    ::close(fd);
    return !libero;
}

qint16 VmxCopia(const QString& nome, const QString& destinazione) {
    qint16 stato = 0;
    sqlite3* src = apridb(filedati(nomearchivio(nome)), false, stato);
    if (!src) return stato;
    QFile::remove(destinazione);
    sqlite3* dst = nullptr;
    int rc = sqlite3_open_v2(destinazione.toUtf8().constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             vfsper(destinazione));
    if (rc == SQLITE_OK) {
        sqlite3_exec(dst, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        // One step of the whole file: the source stays read-locked meanwhile.
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
        if (b) {
            do {
                rc = sqlite3_backup_step(b, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
            } while (rc == SQLITE_BUSY || rc == SQLITE_LOCKED || rc == SQLITE_OK);
            rc = sqlite3_backup_finish(b);
        } else {
            rc = sqlite3_errcode(dst);
        }
    }
    stato = rc == SQLITE_OK ? 0 : statodasqlite(rc, dst);
    sqlite3_close_v2(dst);
    sqlite3_close_v2(src);
    if (stato) QFile::remove(destinazione);
    return stato;
}

qint16 VmxDescrizione(qint32 handle, QString& specifica, qint16& lunghezzachiave) {
    Archivio* a = trova(handle);
    if (!a) return 4;
    specifica = a->meta.specifica;
    lunghezzachiave = qint16(a->meta.lunghezzachiave);
    return 0;
}
