// A snapshot of several archives at one instant, and the check of an archive
// file before it replaces an archive.
//
// The snapshot copies each archive on its own first, under its read lock
// only, noting the file change counter it copied (header bytes 24-27, which
// every commit raises). Then it takes the read lock of every archive at once,
// in the order of their file names (the order a posting locks them in), and
// compares: when no counter moved, the copies are the state of that instant.
// The archives that moved are copied again, and after a few rounds copied
// while every lock is held. A lock that cannot be taken at once (a writer is
// committing) releases them all for a short while: the snapshot never waits
// holding a lock, so it never closes a circle with a posting, and a posting
// waits at most for one copy.
//
// The counter is read through SQLite's own file handle inside the read
// transaction: opening and closing the data file apart would drop this
// process's locks on it, SQLite's included.
//
// A connection keeps reading the file it opened even after the name was
// given to another one (a restore, a repair): its counter then never moves.
// So the check also compares the file each name has at that instant with
// the one each connection was opened on; a file replaced fails the snapshot
// (15) rather than mixing the old file with the new ones.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/isam/interno.h"

using namespace isam;

namespace {

constexpr int kGiriOttimisti = 5;
// How long a lock that cannot be had is waited for, in all, before the
// snapshot gives up as busy (15).
constexpr auto kAttesaMassima = std::chrono::seconds(30);

struct Sorgente {
    QString file;   // the archive's data file
    QString copia;  // its copy
    sqlite3* db = nullptr;
    quint32 contatore = 0;  // the change counter of what was copied
    bool letto = false;     // a read transaction is open
    dev_t dev = 0;          // the file the connection was opened on
    ino_t ino = 0;
};

bool identita(const QString& file, dev_t& dev, ino_t& ino) {
    struct stat st;
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) return false;
    dev = st.st_dev;
    ino = st.st_ino;
    return true;
}

// True while the name still gives the file the connection was opened on.
bool stessofile(const Sorgente& s) {
    dev_t dev = 0;
    ino_t ino = 0;
    return identita(s.file, dev, ino) && dev == s.dev && ino == s.ino;
}

// Opens a read transaction and takes the shared lock now, without waiting
// (SQLITE_BUSY when a writer holds the file).
int apriletture(Sorgente& s) {
    int rc = sqlite3_exec(s.db, "BEGIN; SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(s.db)) sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    }
    s.letto = true;
    return SQLITE_OK;
}

void chiudilettura(Sorgente& s) {
    if (s.letto) sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
    s.letto = false;
}

void pausa(int volte) {
    const int ms = std::min(2 + volte, 25);
    std::this_thread::sleep_for(std::chrono::microseconds(500 * ms + QRandomGenerator::global()->bounded(1000)));
}

// Copies the source, whose read transaction is open, and notes its counter.
qint16 copiasorgente(Sorgente& s) {
    if (!leggicontatore(s.db, s.contatore)) return 13;
    return copiaintera(s.db, s.copia);
}

struct Istantanea {
    std::vector<Sorgente> sorgenti;
    std::chrono::steady_clock::time_point limite = std::chrono::steady_clock::now() + kAttesaMassima;

    ~Istantanea() {
        for (auto& s : sorgenti) {
            chiudilettura(s);
            sqlite3_close_v2(s.db);
        }
    }
    void rilascia() {
        for (auto& s : sorgenti) chiudilettura(s);
    }
    bool scaduto() const { return std::chrono::steady_clock::now() > limite; }

    // One archive copied under its own read lock, waited for while a writer
    // commits.
    qint16 copiaottimista(Sorgente& s) {
        for (int volte = 0;; ++volte) {
            const int rc = apriletture(s);
            if (rc == SQLITE_OK) break;
            if ((rc & 0xff) != SQLITE_BUSY || scaduto()) return statodasqlite(rc, s.db);
            pausa(volte);
        }
        const qint16 stato = copiasorgente(s);
        chiudilettura(s);
        return stato;
    }

    // Every read lock at once, in name order; none held while waiting.
    // `fallito` names the archive whose lock failed.
    qint16 prenditutti(QString& fallito) {
        for (int volte = 0;; ++volte) {
            int rc = SQLITE_OK;
            Sorgente* fallita = nullptr;
            for (auto& s : sorgenti) {
                if ((rc = apriletture(s)) != SQLITE_OK) {
                    fallita = &s;
                    break;
                }
            }
            if (!fallita) return 0;
            rilascia();
            fallito = fallita->file;
            if ((rc & 0xff) != SQLITE_BUSY || scaduto()) return statodasqlite(rc, fallita->db);
            pausa(volte);
        }
    }
};

}  // namespace

namespace isam {

// A plain copy of the file's bytes in large reads: several times quicker
// than SQLite's backup, which goes page by page through its cache, and so a
// commit of another workstation waits for the read lock the least. A copy
// an earlier round left is brought up to date in place: only the pieces
// that differ are written, so a file that moved by a few pages holds its
// lock for about one reading of it. Read through SQLite's own file handle:
// opening and closing the data file apart would drop this process's locks
// on it. A working copy (zipped or checked, then removed): not synced, and
// made 0600, this account's alone, whatever folder it is put in.
qint16 copiaintera(sqlite3* db, const QString& copia) {
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods)
        return 13;
    sqlite3_int64 dimensione = 0;
    if (f->pMethods->xFileSize(f, &dimensione) != SQLITE_OK) return 13;
    const QByteArray nome = QFile::encodeName(copia);
    int fd = ::open(nome.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    const bool nuova = fd < 0;
    if (nuova) fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return statodaerrno(errno);
    constexpr std::size_t kPezzo = std::size_t(4) << 20, kParte = std::size_t(64) << 10;
    std::vector<char> pezzo(kPezzo), vecchio(nuova ? 0 : kPezzo);
    qint16 stato = 0;
    // `n` bytes at `dove` of the copy read into `b` (fewer past its end).
    const auto leggicopia = [fd](char* b, std::size_t n, off_t dove) {
        std::size_t letti = 0;
        while (letti < n) {
            const ssize_t r = ::pread(fd, b + letti, n - letti, dove + off_t(letti));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            letti += std::size_t(r);
        }
        return letti;
    };
    for (sqlite3_int64 fatto = 0; stato == 0 && fatto < dimensione;) {
        const std::size_t n = std::size_t(std::min<sqlite3_int64>(sqlite3_int64(kPezzo), dimensione - fatto));
        if (f->pMethods->xRead(f, pezzo.data(), int(n), fatto) != SQLITE_OK) {
            stato = 13;
            break;
        }
        const std::size_t uguali = nuova ? 0 : leggicopia(vecchio.data(), n, off_t(fatto));
        for (std::size_t parte = 0; stato == 0 && parte < n; parte += kParte) {
            const std::size_t m = std::min(kParte, n - parte);
            if (parte + m <= uguali && std::memcmp(pezzo.data() + parte, vecchio.data() + parte, m) == 0) continue;
            for (std::size_t scritti = 0; scritti < m;) {
                const ssize_t w = ::pwrite(fd, pezzo.data() + parte + scritti, m - scritti,
                                           off_t(fatto) + off_t(parte + scritti));
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) {
                    stato = statodaerrno(w < 0 ? errno : EIO);
                    break;
                }
                scritti += std::size_t(w);
            }
        }
        fatto += sqlite3_int64(n);
    }
    if (stato == 0 && !nuova && ::ftruncate(fd, off_t(dimensione)) != 0) stato = statodaerrno(errno);
    if (::close(fd) != 0 && stato == 0) stato = statodaerrno(errno);
    if (stato) ::unlink(nome.constData());
    return stato;
}

}  // namespace isam

namespace {

qint16 istantanea(const std::vector<QString>& archivi, const QString& cartella, QString& fallito) {
    Istantanea ist;
    std::vector<QString> file;
    for (const QString& a : archivi) file.push_back(filedati(nomesenzaisd(a)));
    std::sort(file.begin(), file.end());
    file.erase(std::unique(file.begin(), file.end()), file.end());
    for (const QString& f : file) {
        Sorgente s;
        s.file = f;
        s.copia = cartella + QLatin1Char('/') + QFileInfo(f).fileName();
        qint16 stato = 0;
        // Taken before the open: a file put in place in between is one the
        // check finds changed, never one taken for the file the copy read.
        fallito = f;
        if (!identita(f, s.dev, s.ino)) return 13;
        s.db = apridb(f, false, stato);
        if (!s.db) return stato;
        // Never wait inside SQLite: the waits here are ours, with no lock held.
        sqlite3_busy_handler(s.db, nullptr, nullptr);
        ist.sorgenti.push_back(s);
    }
    for (auto& s : ist.sorgenti) {
        fallito = s.file;
        if (qint16 stato = ist.copiaottimista(s)) return stato;
    }
    for (int giro = 0;; ++giro) {
        if (qint16 stato = ist.prenditutti(fallito)) return stato;
        std::vector<Sorgente*> cambiati;
        for (auto& s : ist.sorgenti) {
            fallito = s.file;
            if (!stessofile(s)) return 15;
            quint32 ora = 0;
            if (!leggicontatore(s.db, ora)) return 13;
            if (ora != s.contatore) cambiati.push_back(&s);
        }
        if (cambiati.empty()) return 0;
        if (giro + 1 >= kGiriOttimisti) {
            // Still moving: copied now, while nothing can change.
            for (Sorgente* s : cambiati) {
                fallito = s->file;
                if (qint16 stato = copiasorgente(*s)) return stato;
            }
            return 0;
        }
        ist.rilascia();
        for (Sorgente* s : cambiati) {
            fallito = s->file;
            if (qint16 stato = ist.copiaottimista(*s)) return stato;
        }
    }
}

}  // namespace

qint16 VmxIstantanea(const std::vector<QString>& archivi, const QString& cartella, QString* fallito) {
    QString f;
    const qint16 stato = istantanea(archivi, cartella, f);
    if (stato && fallito) *fallito = f;
    return stato;
}


qint16 VmxVerificaCopia(const QString& file) {
    {
        // A file of another kind, or an empty one (which SQLite would take
        // for an empty database). Nothing of this process has it open.
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return 13;
        if (f.size() < 100 || f.read(16) != QByteArray("SQLite format 3", 16)) return 14;
    }
    qint16 stato = 0;
    sqlite3* db = apridb(file, false, stato);
    if (!db) return stato;
    // SQLite's check of every page, tree, record and free list. Not the
    // full integrity check: its cross-check of every index entry against
    // its row takes seconds on a year of movements (more than the restore
    // itself), and indexes out of step are what the rebuild mends.
    sqlite3_exec(db, "PRAGMA mmap_size=4294967296", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    bool sano = false;
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        sano = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
        rc = sqlite3_step(st);
        sano = sano && rc == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    Meta m;
    sano = sano && leggimeta(db, "main", m);
    if (!sano) {
        // Damaged, not an archive, or no description to open it by.
        const qint16 s = rc == SQLITE_ROW || rc == SQLITE_DONE || rc == SQLITE_OK ? 14 : statodasqlite(rc, db);
        sqlite3_close_v2(db);
        return s == 0 || s == 15 ? 14 : s;
    }
    sqlite3_close_v2(db);
    return 0;
}
