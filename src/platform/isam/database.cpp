// SQLite plumbing of the archive layer: opening, settings, description,
// schema, error mapping.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/file/filecartella.h"
#include "platform/isam/giornali.h"
#include "platform/isam/interno.h"
#include "platform/isam/isam.h"
#include "platform/isam/pagine.h"

namespace isam {

qint16 statodaerrno(int e) {
    switch (e) {
    case ENOSPC:
    case EDQUOT: return 11;
    case ENOMEM: return 12;
    case EMFILE:
    case ENFILE: return 18;
    case ELOOP: return 19;  // O_NOFOLLOW on a link
    default: return 13;
    }
}

qint16 statodasqlite(int rc, sqlite3* db) {
    const int primario = rc & 0xff;
    if (primario != SQLITE_OK && primario != SQLITE_ROW && primario != SQLITE_DONE && rifiutatapostazioni()) return 20;
    switch (primario) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return 0;
    case SQLITE_FULL: return 11;
    case SQLITE_NOMEM: return 12;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA: return 14;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return 15;
    case SQLITE_CONSTRAINT: return 2;
    default: {
        int e = db ? sqlite3_system_errno(db) : 0;
        return e ? statodaerrno(e) : 13;
    }
    }
}

// A busy archive is waited for in short steps (attese.cpp).
bool attesaoccupato(int volte, const QString& archivio) { return passoattesa(volte, archivio); }

static int attesa(void*, int volte) { return attesaoccupato(volte) ? 1 : 0; }

int impostadb(sqlite3* db) {
    // Rollback journal (no WAL: the data directory may be a network share),
    // every commit synced, and a busy archive waited for. EXTRA, not FULL:
    // the commit is the journal's deletion, and only EXTRA syncs the folder
    // after it; without that a power cut right after a commit can bring the
    // journal back and roll the committed write away.
    sqlite3_busy_handler(db, attesa, nullptr);
    return sqlite3_exec(db,
                        "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; PRAGMA locking_mode=NORMAL;"
                        "PRAGMA cache_size=-16384;",
                        nullptr, nullptr, nullptr);
}

namespace {
// The folders set aside, as absolute paths.
std::set<QString>& provvisorie() {
    static std::set<QString> cartelle;
    return cartelle;
}
}  // namespace

bool inprovvisoria(const QString& file) {
    const std::set<QString>& c = provvisorie();
    return !c.empty() && c.count(QFileInfo(file).absolutePath()) > 0;
}

int impostadb(sqlite3* db, const QString& file) {
    int rc = impostadb(db);
    if (rc == SQLITE_OK && inprovvisoria(file)) rc = sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    return rc;
}

bool leggicontatore(sqlite3* db, quint32& contatore) {
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods)
        return false;
    unsigned char b[4];
    if (f->pMethods->xRead(f, b, 4, 24) != SQLITE_OK) return false;
    contatore = quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
    return true;
}

// True when the header of the archive file `file` holds what no archive of
// the program ever has: the write-ahead mode in its versions (bytes 18-19),
// a schema format SQLite does not know (bytes 44-47), fixed fractions or a
// text encoding out of their range. SQLite would refuse it as "cannot open",
// or open it in that mode; it is a damaged file, for the repair to read.
// A file too short for a header, or without SQLite's mark, is left to SQLite.
static bool intestazionedanneggiata(const QString& file) {
    // Read through SQLite's own file layer, never a descriptor of our own:
    // closing any descriptor of a file drops every lock the process holds on
    // it, those of the other handles of this archive too, where SQLite's
    // layer keeps such a descriptor open until its locks are gone.
    sqlite3_vfs* base = sqlite3_vfs_find("unix");
    if (!base) return false;
    std::vector<char> memoria(size_t(base->szOsFile));
    auto* f = reinterpret_cast<sqlite3_file*>(memoria.data());
    const QByteArray nome = QFile::encodeName(file);
    int uscita = 0;
    if (base->xOpen(base, nome.constData(), f, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &uscita) != SQLITE_OK) {
        if (f->pMethods) f->pMethods->xClose(f);
        return false;
    }
    unsigned char b[100];
    const bool letto = f->pMethods->xRead(f, b, sizeof b, 0) == SQLITE_OK;
    f->pMethods->xClose(f);
    if (!letto || std::memcmp(b, "SQLite format 3\0", 16) != 0) return false;
    return b[18] != 1 || b[19] != 1 || b[21] != 64 || b[22] != 32 || b[23] != 32 || be32(b + 44) < 1 ||
           be32(b + 44) > 4 || be32(b + 56) > 3;
}

sqlite3* apridb(const QString& file, bool scrittura, qint16& stato) {
    sqlite3* db = nullptr;
    const QByteArray f = file.toUtf8();
    int flags = (scrittura ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
    errno = 0;
    if (collegamento(file)) {
        stato = 19;
        return nullptr;
    }
    if (!QFile::exists(file)) {
        stato = 13;
        return nullptr;
    }
    // Before the header is judged: a damaged file keeps them aside too.
    mettidapartewal(file);
    if (intestazionedanneggiata(file)) {
        stato = 14;
        return nullptr;
    }
    int rc = sqlite3_open_v2(f.constData(), &db, flags, vfsper(file));
    if (rc == SQLITE_OK) rc = impostadb(db, file);
    if (rc != SQLITE_OK) {
        stato = statodasqlite(rc, db);
        if (stato == 0 || stato == 2) stato = 13;
        // A journal that cannot be played back safely: the archive is held
        // as damaged until someone decides.
        if (giornaleirrisolvibile(file)) stato = 14;
        sqlite3_close_v2(db);
        return nullptr;
    }
    stato = 0;
    return db;
}

bool leggimeta(sqlite3* db, const char* schema, Meta& m) {
    sqlite3_stmt* st = nullptr;
    QByteArray sql = QByteArray("SELECT nome, valore FROM ") + schema + ".meta";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    std::map<QByteArray, QString> voci;
    while (sqlite3_step(st) == SQLITE_ROW)
        voci[QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))] =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    if (sqlite3_finalize(st) != SQLITE_OK) return false;
    return metadavoci(voci, m);
}

bool metadavoci(const std::map<QByteArray, QString>& voci, Meta& m) {
    const auto specifica = voci.find("specifica"), lunghezza = voci.find("lunghezzachiave"),
               opzioni = voci.find("opzioni");
    if (specifica == voci.end() || lunghezza == voci.end()) return false;
    m.specifica = specifica->second;
    m.lunghezzachiave = lunghezza->second.toInt();
    if (opzioni != voci.end()) m.opzioni = opzioni->second.toInt();
    if (m.lunghezzachiave <= 0) return false;
    auto campi = VmxAnalizzaSpecifica(m.specifica);
    if (!campi) return false;
    m.campi = *campi;
    m.indici.clear();
    for (size_t i = 0; i < m.campi.size(); ++i)
        if (m.campi[i].lunghezzachiave) m.indici.push_back(int(i) + 1);
    return true;
}

// An indexed string cut to its key length (in characters, as QString counts
// them): the stored bytes themselves when they are all ASCII.
static QByteArray tagliato(const char* p, qsizetype n, int lunghezza) {
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return QString::fromUtf8(p, n).left(lunghezza).toUtf8();
    return QByteArray(p, std::min<qsizetype>(n, lunghezza));
}

// Walks the record's elements as VmxLettura would read them, without
// decoding any: only the indexed strings are taken, as bytes. A rewrite of
// a large record pays for its few keys, not for every field.
bool valoriindice(const Meta& m, const VmxRecord& r, std::vector<QByteArray>& valori) {
    valori.clear();
    const char* d = r.dati.constData();
    const qsizetype fine = r.dati.size();
    qsizetype pos = 0;
    const auto numero = [&](char tag, qsizetype n) {
        if (pos + 1 + n > fine || d[pos] != tag) return false;
        pos += 1 + n;
        return true;
    };
    for (const auto& c : m.campi) {
        const int n = c.elementi ? c.elementi : 1;
        for (int k = 0; k < n; ++k) {
            // Most elements of a record's arrays are empty strings: eight,
            // then four at a time (an array is never indexed).
            if (c.tipo == VmxTipo::testo && !c.lunghezzachiave) {
                static constexpr char vuoti[] = "$\0$\0$\0$\0$\0$\0$\0$\0";
                while (n - k >= 8 && pos + 16 <= fine && std::memcmp(d + pos, vuoti, 16) == 0) {
                    pos += 16;
                    k += 8;
                }
                while (n - k >= 4 && pos + 8 <= fine && std::memcmp(d + pos, vuoti, 8) == 0) {
                    pos += 8;
                    k += 4;
                }
                if (k == n) break;
            }
            bool ok = true;
            switch (c.tipo) {
            case VmxTipo::testo: {
                if (pos >= fine || d[pos] != '$') return false;
                qsizetype p = pos + 1;
                quint64 lunghezza = 0;
                for (int shift = 0;; shift += 7) {
                    if (p >= fine || shift > 35) return false;
                    const unsigned char b = static_cast<unsigned char>(d[p++]);
                    lunghezza |= quint64(b & 0x7f) << shift;
                    if (!(b & 0x80)) break;
                }
                if (lunghezza > quint64(fine - p)) return false;
                if (c.lunghezzachiave) valori.push_back(tagliato(d + p, qsizetype(lunghezza), c.lunghezzachiave));
                pos = p + qsizetype(lunghezza);
                break;
            }
            case VmxTipo::doppio: ok = numero('#', 8); break;
            case VmxTipo::intero16: ok = numero('%', 2); break;
            case VmxTipo::intero32: ok = numero('&', 4); break;
            }
            if (!ok) return false;
        }
    }
    return pos == fine;
}

int creaschema(sqlite3* db, const Meta& m) {
    QByteArray sql = "CREATE TABLE meta(nome TEXT PRIMARY KEY, valore TEXT) WITHOUT ROWID;"
                     "CREATE TABLE r(pk TEXT PRIMARY KEY NOT NULL, dati BLOB NOT NULL";
    for (int n : m.indici) sql += ", k" + QByteArray::number(n) + " TEXT NOT NULL";
    sql += ") WITHOUT ROWID;";
    for (int n : m.indici)
        sql += "CREATE INDEX i" + QByteArray::number(n) + " ON r(k" + QByteArray::number(n) + ", pk);";
    int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "INSERT INTO meta VALUES(?1, ?2)", -1, &st, nullptr);
        const std::pair<const char*, QByteArray> righe[] = {
            {"formato", "1"},
            {"specifica", m.specifica.toUtf8()},
            {"lunghezzachiave", QByteArray::number(m.lunghezzachiave)},
            {"opzioni", QByteArray::number(m.opzioni)},
        };
        for (const auto& [nome, valore] : righe) {
            if (rc != SQLITE_OK) break;
            sqlite3_bind_text(st, 1, nome, -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, valore.constData(), int(valore.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(st);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    else sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

}  // namespace isam

void VmxCartellaProvvisoria(const QString& cartella, bool provvisoria) {
    const QString c = QFileInfo(cartella + QStringLiteral("/")).absolutePath();
    if (provvisoria) {
        isam::provvisorie().insert(c);
    } else {
        isam::provvisorie().erase(c);
        // Kept connections commit without syncs: none outlives the setting.
        isam::scartaritiratecartella(c);
    }
}

qint16 VmxSincronizzaCartella(const QString& cartella, bool archivi) {
    const QDir dir(cartella);
    if (archivi) {
        for (const QString& f : dir.entryList({QStringLiteral("*.isd")}, QDir::Files)) {
            const int d = aprifile(dir.filePath(f), O_RDONLY);
            if (d < 0) return isam::statodaerrno(errno);
            const int rc = ::fsync(d);
            const int e = errno;
            ::close(d);
            if (rc != 0) return isam::statodaerrno(e);
        }
    }
    const int d = ::open(dir.absolutePath().toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) return isam::statodaerrno(errno);
    const int rc = ::fsync(d);
    const int e = errno;
    ::close(d);
    return rc == 0 ? 0 : isam::statodaerrno(e);
}

namespace isam {

QString filedati(const QString& nome) { return nome + QStringLiteral(".isd"); }

QString nomesenzaisd(const QString& archivio) {
    if (archivio.endsWith(QStringLiteral(".isd"), Qt::CaseInsensitive)) return archivio.left(archivio.size() - 4);
    return archivio;
}

}  // namespace isam
