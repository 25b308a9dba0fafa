// The cursor of a handle.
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
#include "platform/isam/maniglie.h"
#include "platform/file/filecartella.h"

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

namespace isam {

std::atomic<std::uint64_t> recordletti{0};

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
        m.fd = aprifile(percorso, O_RDONLY);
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
    QByteArray leggi = "SELECT dati", invariati;
    for (int n : m.indici) {
        const QByteArray k = colonna(n);
        cols += ", " + k;
        segnaposti += ", ?" + QByteArray::number(n + 2);
        assegna += ", " + k + " = ?" + QByteArray::number(n + 2);
        invariati += " AND " + k + " IS ?" + QByteArray::number(n + 2);
        leggi += ", " + k;
    }
    if (!(ac->leggi = prepara(*ac, leggi + " FROM " + t + " WHERE pk = ?1", stato))) return nullptr;
    if (!(ac->inserisci = prepara(*ac, "INSERT INTO " + t + "(" + cols + ") VALUES(" + segnaposti + ")", stato)))
        return nullptr;
    if (!(ac->sostituisci =
              prepara(*ac, "INSERT OR REPLACE INTO " + t + "(" + cols + ") VALUES(" + segnaposti + ")", stato)))
        return nullptr;
    if (!(ac->riscrivi = prepara(*ac, "UPDATE " + t + " SET " + assegna + " WHERE pk = ?1", stato))) return nullptr;
    if (!m.indici.empty() &&
        !(ac->riscrividati = prepara(*ac, "UPDATE " + t + " SET dati = ?2 WHERE pk = ?1" + invariati, stato)))
        return nullptr;
    if (!(ac->cancella = prepara(*ac, "DELETE FROM " + t + " WHERE pk = ?1", stato))) return nullptr;
    return ac;
}

// The rewrite of the record and of the index columns in `cambiate` (bit i:
// the i-th index), prepared on first use. The other index columns stay as
// the guard of the record-only rewrite: the row is written only while they
// still hold the values bound, else the caller falls back to the full one.
sqlite3_stmt* riscrittura(Accesso& ac, const Meta& m, std::uint64_t cambiate, qint16& stato) {
    stato = 0;
    if (cambiate == 0) return ac.riscrividati;
    auto it = ac.riscritture.find(cambiate);
    if (it != ac.riscritture.end()) return it->second;
    QByteArray assegna = "dati = ?2", invariati;
    for (size_t i = 0; i < m.indici.size(); ++i) {
        const QByteArray k = colonna(m.indici[i]), p = "?" + QByteArray::number(m.indici[i] + 2);
        if (cambiate >> i & 1)
            assegna += ", " + k + " = " + p;
        else
            invariati += " AND " + k + " IS " + p;
    }
    sqlite3_stmt* st = prepara(ac, "UPDATE " + ac.schema + ".r SET " + assegna + " WHERE pk = ?1" + invariati, stato);
    if (st) ac.riscritture.emplace(cambiate, st);
    return st;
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

// Fetches into the handle's batch up to `quanti` rows after (verso 1) or
// before (verso -1) the pair (v, pk), or the last rows of the order (verso 0);
// always in ascending order. The batch's flags and version are the caller's.
qint16 leggirighe(Archivio* a, int chiave, int verso, QByteArrayView v, QByteArrayView pk, int quanti) {
    qint16 stato = 0;
    Accesso& ac = a->accesso();
    auto& mappa = verso > 0 ? ac.avanti : verso < 0 ? ac.indietro : ac.dafine;
    sqlite3_stmt* st = ordine(a, mappa, chiave, verso, stato);
    if (!st) return stato;
    if (verso != 0) {
        // A view of a null array has no data: bound so it would be SQL NULL,
        // which no key follows, where the empty text stands before them all.
        sqlite3_bind_text(st, 1, v.data() ? v.data() : "", int(v.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, pk.data() ? pk.data() : "", int(pk.size()), SQLITE_STATIC);
    }
    sqlite3_bind_int(st, 3, quanti);
    svuotacache(a);
    std::vector<Riga>& righe = a->cache;
    std::string& byte = a->cachebyte;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Riga r;
        r.inizio = byte.size();
        const char* pv = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        r.lv = sqlite3_column_bytes(st, 0);
        const char* ppk = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        r.lpk = sqlite3_column_bytes(st, 1);
        const char* pd = static_cast<const char*>(sqlite3_column_blob(st, 2));
        r.ldati = sqlite3_column_bytes(st, 2);
        byte.append(pv ? pv : "", size_t(r.lv));
        byte.append(ppk ? ppk : "", size_t(r.lpk));
        byte.append(pd ? pd : "", size_t(r.ldati));
        righe.push_back(r);
        ++recordletti;
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) {
        svuotacache(a);
        qint16 s = statodasqlite(rc, ac.db);
        return s ? s : 13;
    }
    if (verso <= 0) std::reverse(righe.begin(), righe.end());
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
    a->cachebyte.clear();
    a->cachefine = a->cacheinizio = false;
    a->cachechiave = -1;
    a->cacheidx = -1;
}

void impostacache(Archivio* a, int chiave, bool fine, bool inizio, quint32 ver) {
    a->cachefine = fine;
    a->cacheinizio = inizio;
    a->cachechiave = chiave;
    a->cacheversione = ver;
    a->cachegenerazione = *a->generazione;
}

static void posiziona(Archivio* a, QByteArrayView v, QByteArrayView pk, QByteArrayView dati, QString& trovata,
                      QString& primaria) {
    a->stato = Archivio::su;
    a->posv.assign(v.data(), size_t(v.size()));
    a->pospk.assign(pk.data(), size_t(pk.size()));
    assegnautf8(trovata, v.data(), v.size());
    assegnautf8(primaria, pk.data(), pk.size());
    a->vista = dati;
}

// Hands out row `idx` of the batch: its keys become strings now, its record
// stays where it is, for the caller to read what it needs of it.
void consegna(Archivio* a, int idx, QString& trovata, QString& primaria) {
    a->cacheidx = idx;
    const Riga& r = a->cache[size_t(idx)];
    const char* p = a->cachebyte.data() + r.inizio;
    posiziona(a, QByteArrayView(p, r.lv), QByteArrayView(p + r.lv, r.lpk), QByteArrayView(p + r.lv + r.lpk, r.ldati),
              trovata, primaria);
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
    sqlite3_bind_text(st, 1, a->pospk.data(), int(a->pospk.size()), SQLITE_STATIC);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        int col = 1 + int(std::find(a->meta.indici.begin(), a->meta.indici.end(), chiave) - a->meta.indici.begin());
        const char* v = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        a->posv.assign(v ? v : "", size_t(sqlite3_column_bytes(st, col)));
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

qint16 passo(Archivio* a, int chiave, int verso, QString& trovata, QString& primaria) {
    if (qint16 s = cambiachiave(a, chiave)) return s;
    if (verso > 0 && a->stato == Archivio::fine) return 1;
    if (verso < 0 && a->stato == Archivio::inizio) return 1;
    if (cachevalida(a, chiave)) {
        const int nuovo = a->cacheidx + verso;
        if (nuovo >= 0 && nuovo < int(a->cache.size())) {
            consegna(a, nuovo, trovata, primaria);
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
        // Read to its end with nothing changed: the next batch may be larger,
        // four times, so that a day's walk of some thousand rows takes few reads.
        a->batch = std::min(a->batch * 4, kBatchMax);
    } else {
        // A write dropped the batch (or there was none): another may follow
        // soon and drop the next one too, so it starts small again.
        a->batch = kBatchMin;
    }
    const quint32 ver = (intransazione(a) || !a->intestazione) ? 0 : versione(a);
    qint16 s;
    if (verso > 0) {
        const bool dainizio = a->stato == Archivio::inizio;
        s = leggirighe(a, chiave, 1, dainizio ? QByteArrayView("") : QByteArrayView(a->posv),
                       dainizio ? QByteArrayView("") : QByteArrayView(a->pospk), a->batch);
    } else {
        const bool dafine = a->stato == Archivio::fine;
        s = leggirighe(a, chiave, dafine ? 0 : -1, a->posv, a->pospk, a->batch);
    }
    if (s) return s;
    const int n = int(a->cache.size());
    if (n == 0) {
        svuotacache(a);
        a->stato = verso > 0 ? Archivio::fine : Archivio::inizio;
        return 1;
    }
    const bool corte = n < a->batch;
    impostacache(a, chiave, verso > 0 && corte, verso < 0 && corte, ver);
    consegna(a, verso > 0 ? 0 : n - 1, trovata, primaria);
    return 0;
}

qint16 cerca(Archivio* a, int chiave, const QString& valore, QString& trovata, QString& primaria) {
    svuotacache(a);
    a->chiavepos = chiave;
    a->batch = kBatchMin;
    const QString v = valore.left(lunghezzadichiave(a, chiave));
    if (chiave == 0) {
        // A look-up by primary key (a name, a counter) reads its one row: most
        // are never followed by a next.
        const qint16 s = v.isEmpty() ? 1 : rileggi(a, 0, v, trovata, primaria);
        if (s != 1) return s;
    }
    const QByteArray cercato = v.toUtf8();
    if (chiave != 0) {
        const quint32 ver = (intransazione(a) || !a->intestazione) ? 0 : versione(a);
        // (v, "") stands before every record holding v: primary keys are never empty.
        if (qint16 s = leggirighe(a, chiave, 1, cercato, QByteArrayView(""), a->batch)) return s;
        const int n = int(a->cache.size());
        impostacache(a, chiave, n < a->batch, false, ver);
        if (n > 0 && a->cache.front().lv == cercato.size() &&
            std::memcmp(a->cachebyte.data() + a->cache.front().inizio, cercato.constData(), size_t(cercato.size())) == 0) {
            consegna(a, 0, trovata, primaria);
            return 0;
        }
    }
    a->cacheidx = -1;
    a->stato = Archivio::su;
    a->posv.assign(cercato.constData(), size_t(cercato.size()));
    a->pospk.clear();
    return 1;
}

qint16 rileggi(Archivio* a, int chiave, const QString& pk, QString& trovata, QString& primaria) {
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
    ++recordletti;
    const char* dati = static_cast<const char*>(sqlite3_column_blob(st, 0));
    a->singolo.assign(dati ? dati : "", size_t(sqlite3_column_bytes(st, 0)));
    QByteArrayView v = k;
    if (chiave != 0) {
        int col = 1 + int(std::find(a->meta.indici.begin(), a->meta.indici.end(), chiave) - a->meta.indici.begin());
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        v = QByteArrayView(t ? t : "", sqlite3_column_bytes(st, col));
    }
    svuotacache(a);
    a->chiavepos = chiave;
    posiziona(a, v, k, QByteArrayView(a->singolo), trovata, primaria);
    sqlite3_reset(st);
    return 0;
}

int lunghezzadichiave(const Archivio* a, int chiave) {
    return chiave == 0 ? a->meta.lunghezzachiave : a->meta.campi[size_t(chiave - 1)].lunghezzachiave;
}

bool chiavevalida(Archivio* a, int chiave) {
    if (chiave == 0) return true;
    return chiave > 0 && chiave <= int(a->meta.campi.size()) && a->meta.campi[size_t(chiave - 1)].lunghezzachiave > 0;
}

qint16 controllapk(Archivio* a, const QString& pk) {
    return (pk.isEmpty() || pk.size() > a->meta.lunghezzachiave) ? 6 : 0;
}


}  // namespace isam

std::uint64_t VmxRecordLetti() { return isam::recordletti; }
