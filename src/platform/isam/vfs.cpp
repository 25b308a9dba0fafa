// The archives' own SQLite file layer: one instance over the default unix
// layer for each data folder, so that recovery after a crash does not hang on
// the path the folder had when the crash happened.
//
// A transaction over several archives writes the name of its super-journal
// into each archive's journal. SQLite writes there the full path it was given,
// and a super-journal it cannot find at that path means "committed": the
// journals are dropped without rolling back. A folder reached under another
// path (another workstation mounting the share elsewhere, a folder moved or
// restored) would then keep half a posting. Here every file of the folder is
// named to SQLite "/vesko-dati/<file name>", the same name on every
// workstation and after any move, and each open, delete or existence test
// maps that name back to "<real folder>/<file name>". Names of older journals
// (real paths) pass through, and a super-journal they name that exists neither
// there nor by its file name in the folder is an error, never a commit.
//
// Leftover super-journals (a crash between their creation and their use
// leaves them for ever) are removed by VmxPulisciCartella.
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/file/filecartella.h"
#include "platform/isam/giornali.h"
#include "platform/isam/interno.h"
#include "platform/isam/isam.h"

namespace isam {

namespace {

constexpr char kPrefisso[] = "/vesko-dati/";
constexpr size_t kLungPrefisso = sizeof kPrefisso - 1;
constexpr unsigned char kMagia[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

struct Cartella {
    sqlite3_vfs vfs;
    sqlite3_vfs* base = nullptr;
    QByteArray nome;   // "vesko:<folder>"
    QByteArray reale;  // the folder as the base layer spells it, without the final '/'
};

// Our file: this header, then the base layer's file.
struct File {
    sqlite3_file pub;
    sqlite3_file* reale;
    char* nome;     // the name given to the base layer: it keeps the pointer
    bool filename;  // made with sqlite3_create_filename
    bool giornale;  // a rollback journal or a data file: its writes are gathered
    bool principale;  // an archive's data file, opened at `percorso`
    const char* percorso;
    int nbuf;       // bytes gathered, to go at `inizio`
    int livello;    // the lock SQLite holds on the file (SQLITE_LOCK_*)
    sqlite3_int64 inizio;
    char* buf;
};
static_assert(sizeof(File) % 8 == 0);

Cartella* cartelladi(sqlite3_vfs* v) { return static_cast<Cartella*>(v->pAppData); }
sqlite3_file* reale(sqlite3_file* f) { return reinterpret_cast<File*>(f)->reale; }

const char* nomefile(const char* z) {
    const char* s = std::strrchr(z, '/');
    return s ? s + 1 : z;
}

bool esiste(const QByteArray& p) { return ::access(p.constData(), F_OK) == 0; }

// "<archive>.isd-mjXXXXXXXX", as SQLite names a super-journal.
bool nomesuper(const char* base) {
    static const QRegularExpression re(QStringLiteral("-mj[0-9A-Fa-f]+$"));
    return re.match(QLatin1String(base)).hasMatch();
}

// A name of the write-ahead log mode's files ("-wal", "-shm"). The archives
// are never in that mode: SQLite is never shown one, never opens, makes or
// deletes one (giornali.cpp sets them aside, unplayed).
bool nomewal(const char* z) {
    const size_t n = std::strlen(z);
    return n > 4 && (std::strcmp(z + n - 4, "-wal") == 0 || std::strcmp(z + n - 4, "-shm") == 0);
}

enum class Esito { uguale, mappato, irrisolto };

// Where a name SQLite hands to the layer really is.
Esito risolvi(const Cartella* c, const char* z, QByteArray& vero) {
    if (std::strncmp(z, kPrefisso, kLungPrefisso) == 0 && !std::strchr(z + kLungPrefisso, '/')) {
        vero = c->reale + '/' + (z + kLungPrefisso);
        return Esito::mappato;
    }
    const char* base = nomefile(z);
    const bool super = nomesuper(base);
    const QByteArray z8(z);
    const bool altrove = z8.left(qsizetype(base - z)) != c->reale + '/';
    if (!super && !(altrove && QByteArray(base).endsWith(".isd-journal"))) return Esito::uguale;
    // A journal of an older version names files by the path of its time: in
    // this folder they are found by their file name.
    const QByteArray qui = c->reale + '/' + base;
    if (altrove && esiste(qui)) {
        vero = qui;
        return Esito::mappato;
    }
    if (!super || esiste(z8)) return Esito::uguale;
    return Esito::irrisolto;
}

// ---- the file methods: all the base layer's ----
//
// A rollback journal is written as a run of small pieces, three for each
// page it saves (its number, its bytes, its checksum), and a commit writes
// the data file's pages one call each, in page order: a transaction that
// rewrites a thousand records makes thousands of system calls. Each file's
// writes are gathered into one buffer and written together, always before
// anything else touches the file: a sync (so whatever SQLite relies on being
// on the disk is there, in the same order as before), a read, a mapped
// read, a size, a truncation, a file control, a lock change (so no other
// connection ever finds the file without them), the close. A write that
// does not follow the gathered ones goes after them.

// Below 128 KiB: the base layer writes at most 128 KiB - 1 bytes a call and
// takes a longer write for a full disk.
constexpr int kScrittura = 64 * 1024;

File* file(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

// The gathered writes, written.
int svuota(File* p) {
    if (p->nbuf == 0) return SQLITE_OK;
    const int n = p->nbuf;
    p->nbuf = 0;
    return p->reale->pMethods->xWrite(p->reale, p->buf, n, p->inizio);
}

int fchiudi(sqlite3_file* f) {
    File* p = reinterpret_cast<File*>(f);
    int rc = p->reale->pMethods ? svuota(p) : SQLITE_OK;
    sqlite3_free(p->buf);
    p->buf = nullptr;
    const int rcchiudi = p->reale->pMethods ? p->reale->pMethods->xClose(p->reale) : SQLITE_OK;
    if (rc == SQLITE_OK) rc = rcchiudi;
    if (p->filename) sqlite3_free_filename(p->nome);
    else sqlite3_free(p->nome);
    p->nome = nullptr;
    return rc;
}
int fleggi(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    if (const int rc = svuota(file(f))) return rc;
    return reale(f)->pMethods->xRead(reale(f), b, n, o);
}
int fscrivi(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    File* p = file(f);
    if (p->giornale && n < kScrittura) {
        if (!p->buf) p->buf = static_cast<char*>(sqlite3_malloc(kScrittura));
        if (p->buf) {
            if (p->nbuf > 0 && (o != p->inizio + p->nbuf || p->nbuf + n > kScrittura))
                if (const int rc = svuota(p)) return rc;
            if (p->nbuf == 0) p->inizio = o;
            std::memcpy(p->buf + p->nbuf, b, size_t(n));
            p->nbuf += n;
            return SQLITE_OK;
        }
    }
    if (const int rc = svuota(p)) return rc;
    return reale(f)->pMethods->xWrite(reale(f), b, n, o);
}
int ftronca(sqlite3_file* f, sqlite3_int64 n) {
    if (const int rc = svuota(file(f))) return rc;
    return reale(f)->pMethods->xTruncate(reale(f), n);
}
int fsincronizza(sqlite3_file* f, int fl) {
    if (const int rc = svuota(file(f))) return rc;
    return reale(f)->pMethods->xSync(reale(f), fl);
}
int fdimensione(sqlite3_file* f, sqlite3_int64* n) {
    if (const int rc = svuota(file(f))) return rc;
    return reale(f)->pMethods->xFileSize(reale(f), n);
}
// Every change of a file of the folder begins with a lock above the shared
// one (a write, a commit, the rollback of a journal left by a killed
// writer): a workstation whose locks do not reach the others' is stopped
// there, whatever call of the layer writes, and one still watching the
// records of the others waits there for the outcome.
int fblocca(sqlite3_file* f, int l) {
    File* p = file(f);
    if (const int rc = svuota(p)) return rc;
    if (l > SQLITE_LOCK_SHARED && p->livello <= SQLITE_LOCK_SHARED && postazioniammesse() != 0) {
        notarifiuto();
        return SQLITE_IOERR_LOCK;
    }
    const int rc = p->reale->pMethods->xLock(p->reale, l);
    if (rc == SQLITE_OK) p->livello = l;
    // The wait that follows says which archive it waits for.
    else if ((rc & 0xff) == SQLITE_BUSY) notaoccupato(p->principale ? p->percorso : nullptr);
    return rc;
}
int fsblocca(sqlite3_file* f, int l) {
    File* p = file(f);
    if (const int rc = svuota(p)) return rc;
    const int rc = p->reale->pMethods->xUnlock(p->reale, l);
    if (rc == SQLITE_OK) p->livello = l;
    return rc;
}
// SQLite asks whether a writer is at work before it judges a journal hot and
// plays it: a journal of no writer is judged first (giornali.cpp).
int friservato(sqlite3_file* f, int* r) {
    const int rc = reale(f)->pMethods->xCheckReservedLock(reale(f), r);
    if (rc == SQLITE_OK && !*r && file(f)->principale && file(f)->percorso &&
        esaminagiornale(reale(f), QFile::decodeName(file(f)->percorso)))
        *r = 1;
    return rc;
}
int fcontrollo(sqlite3_file* f, int op, void* a) {
    if (const int rc = svuota(file(f))) return rc;
    return reale(f)->pMethods->xFileControl(reale(f), op, a);
}
int fsettore(sqlite3_file* f) { return reale(f)->pMethods->xSectorSize(reale(f)); }
int fcaratteristiche(sqlite3_file* f) { return reale(f)->pMethods->xDeviceCharacteristics(reale(f)); }
int fshmmap(sqlite3_file* f, int i, int n, int b, void volatile** pp) {
    auto* m = reale(f)->pMethods;
    return m->iVersion >= 2 && m->xShmMap ? m->xShmMap(reale(f), i, n, b, pp) : SQLITE_IOERR_SHMMAP;
}
int fshmlock(sqlite3_file* f, int o, int n, int fl) {
    auto* m = reale(f)->pMethods;
    return m->iVersion >= 2 && m->xShmLock ? m->xShmLock(reale(f), o, n, fl) : SQLITE_IOERR_SHMLOCK;
}
void fshmbarriera(sqlite3_file* f) {
    auto* m = reale(f)->pMethods;
    if (m->iVersion >= 2 && m->xShmBarrier) m->xShmBarrier(reale(f));
}
int fshmchiudi(sqlite3_file* f, int d) {
    auto* m = reale(f)->pMethods;
    return m->iVersion >= 2 && m->xShmUnmap ? m->xShmUnmap(reale(f), d) : SQLITE_OK;
}
int fprendi(sqlite3_file* f, sqlite3_int64 o, int n, void** pp) {
    *pp = nullptr;
    if (const int rc = svuota(file(f))) return rc;
    auto* m = reale(f)->pMethods;
    if (m->iVersion >= 3 && m->xFetch) return m->xFetch(reale(f), o, n, pp);
    return SQLITE_OK;
}
// SQLite drops the whole mapping of a data file (offset 0, no page) when it
// finds that another process has committed, for systems where a mapping may
// outlive a truncation of its file. On Linux a shared mapping always shows the
// file as it is, and SQLite reads no page past the size it finds under its
// lock: the mapping is kept. Unmapping and faulting every page in again cost
// a scan beside a writing workstation milliseconds at each of its commits.
int frendi(sqlite3_file* f, sqlite3_int64 o, void* p) {
    auto* m = reale(f)->pMethods;
    if (o == 0 && p == nullptr) return SQLITE_OK;
    return m->iVersion >= 3 && m->xUnfetch ? m->xUnfetch(reale(f), o, p) : SQLITE_OK;
}

const sqlite3_io_methods metodi = {
    3,           fchiudi,     fleggi,     fscrivi,   ftronca,          fsincronizza,     fdimensione,
    fblocca,     fsblocca,    friservato, fcontrollo, fsettore,        fcaratteristiche,
    fshmmap,     fshmlock,    fshmbarriera, fshmchiudi, fprendi,       frendi,
};

char* copia(const QByteArray& s) {
    // Double zero: SQLite's layers may look for query parameters after a name.
    char* p = static_cast<char*>(sqlite3_malloc64(sqlite3_uint64(s.size()) + 2));
    if (!p) return nullptr;
    std::memcpy(p, s.constData(), size_t(s.size()));
    p[s.size()] = p[s.size() + 1] = 0;
    return p;
}

// ---- the base layer's system calls on the folder's files ----
//
// Set while the base layer opens a file of a folder: its open never follows
// a link and makes a new file 0666 (less the umask, as the kernel applies
// it); its chmod of the new file to the data file's modes is not done.

thread_local bool nellacartella = false;
sqlite3_syscall_ptr aprioriginale = nullptr;
sqlite3_syscall_ptr fchmodoriginale = nullptr;

int apricartella(const char* z, int f, int m) {
    if (nellacartella) {
        f |= O_NOFOLLOW;
        m = 0666;
    }
    return reinterpret_cast<int (*)(const char*, int, int)>(aprioriginale)(z, f, m);
}

int fchmodcartella(int fd, mode_t m) {
    if (nellacartella) return 0;
    return reinterpret_cast<int (*)(int, mode_t)>(fchmodoriginale)(fd, m);
}

// Once for the run, before the first folder's layer is registered.
bool chiamatecartella(sqlite3_vfs* base) {
    if (aprioriginale) return true;
    if (base->iVersion < 3 || !base->xGetSystemCall || !base->xSetSystemCall) return false;
    aprioriginale = base->xGetSystemCall(base, "open");
    fchmodoriginale = base->xGetSystemCall(base, "fchmod");
    if (!aprioriginale || !fchmodoriginale ||
        base->xSetSystemCall(base, "open", reinterpret_cast<sqlite3_syscall_ptr>(apricartella)) != SQLITE_OK ||
        base->xSetSystemCall(base, "fchmod", reinterpret_cast<sqlite3_syscall_ptr>(fchmodcartella)) != SQLITE_OK) {
        aprioriginale = fchmodoriginale = nullptr;
        return false;
    }
    return true;
}

// ---- the layer's methods ----

int vapri(sqlite3_vfs* v, sqlite3_filename z, sqlite3_file* f, int flags, int* fuori) {
    Cartella* c = cartelladi(v);
    File* p = reinterpret_cast<File*>(f);
    p->pub.pMethods = nullptr;
    p->reale = reinterpret_cast<sqlite3_file*>(p + 1);
    p->reale->pMethods = nullptr;
    p->nome = nullptr;
    p->filename = false;
    p->giornale = (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_MAIN_DB)) != 0;
    p->principale = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    p->percorso = nullptr;
    p->nbuf = 0;
    p->livello = SQLITE_LOCK_NONE;
    p->inizio = 0;
    p->buf = nullptr;
    if (flags & SQLITE_OPEN_WAL) return SQLITE_CANTOPEN;
    QByteArray vero;
    const bool mappato = z && risolvi(c, z, vero) == Esito::mappato;
    // What an earlier copy left in the write-ahead mode's files goes aside
    // before the file is read: SQLite would play a "-wal" into any file
    // beside it, whatever the file's header says.
    if (mappato && (flags & SQLITE_OPEN_MAIN_DB)) mettidapartewal(QFile::decodeName(vero));
    if (mappato) {
        // A link in place of the file: refused as the base layer's open
        // through O_NOFOLLOW would refuse it, and named.
        if (collegamento(QFile::decodeName(vero))) {
            errno = ELOOP;
            return SQLITE_CANTOPEN;
        }
        if (flags & SQLITE_OPEN_MAIN_DB) {
            // SQLite reads the query parameters and the journal's name from
            // the layout of a database name: it is built anew, real names in.
            QByteArray giornale, wal;
            const char* j = sqlite3_filename_journal(z);
            const char* w = sqlite3_filename_wal(z);
            if (j && *j && risolvi(c, j, giornale) != Esito::mappato) giornale = j;
            if (w && *w && risolvi(c, w, wal) != Esito::mappato) wal = w;
            std::vector<const char*> parametri;
            for (int i = 0; const char* k = sqlite3_uri_key(z, i); ++i) {
                parametri.push_back(k);
                parametri.push_back(sqlite3_uri_parameter(z, k));
            }
            p->nome = const_cast<char*>(sqlite3_create_filename(vero.constData(), giornale.constData(),
                                                                wal.constData(), int(parametri.size() / 2),
                                                                parametri.data()));
            p->filename = true;
        } else {
            p->nome = copia(vero);
        }
        if (!p->nome) return SQLITE_NOMEM;
    }
    p->percorso = p->nome ? p->nome : z;
    nellacartella = mappato;
    int rc = c->base->xOpen(c->base, p->nome ? p->nome : z, p->reale, flags, fuori);
    nellacartella = false;
    if (rc != SQLITE_OK && mappato) {
        const int e = errno;
        collegamento(QFile::decodeName(vero));  // one put there meanwhile is named too
        errno = e;
    }
    if (p->reale->pMethods) {
        p->pub.pMethods = &metodi;  // closed by SQLite even after a failure
    } else {
        if (p->filename) sqlite3_free_filename(p->nome);
        else sqlite3_free(p->nome);
        p->nome = nullptr;
    }
    return rc;
}

// A journal that could not be removed made empty, synced: SQLite takes an
// empty journal (and an empty super-journal) for none, as its own journal
// modes TRUNCATE and PERSIST do. False when that fails too.
bool svuotagiornale(const char* z) {
    const int f = ::open(z, O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (f < 0) return false;
    bool fatto = ::ftruncate(f, 0) == 0;
    if (!fatto) {
        // A journal whose first bytes are zero is not played either.
        static const char zeri[28] = {};
        fatto = scrivitutto(f, zeri, sizeof zeri, 0);
    }
    fatto = fatto && ::fsync(f) == 0;
    ::close(f);
    return fatto;
}

// The end of a transaction removes its journal: the commit's own point. An
// SMB client refuses to remove a file another workstation holds open (as
// SQLite does, a moment, to judge whether a journal is hot), and a folder
// whose sync fails after the removal reports an error too: either would tell
// a commit whose pages are written as failed, and a clerk would record it
// again. A journal that is gone ended its transaction; one that stays is made
// empty, which ends it as well; only when neither holds is the failure told,
// and then the journal is there whole, and a rollback undoes what was told
// failed.
int vcancella(sqlite3_vfs* v, const char* z, int sincronizza) {
    if (nomewal(z)) return SQLITE_OK;
    Cartella* c = cartelladi(v);
    QByteArray vero;
    if (risolvi(c, z, vero) == Esito::mappato) z = vero.constData();
    const int rc = c->base->xDelete(c->base, z, sincronizza);
    if (rc == SQLITE_OK || rc == SQLITE_IOERR_DELETE_NOENT) return rc;
    const char* base = nomefile(z);
    if (!QByteArray(base).endsWith("-journal") && !nomesuper(base)) return rc;
    struct stat st;
    if (::lstat(z, &st) != 0 && errno == ENOENT) return SQLITE_OK;
    if (!S_ISREG(st.st_mode)) return rc;
    return svuotagiornale(z) ? SQLITE_OK : rc;
}

int vaccesso(sqlite3_vfs* v, const char* z, int modo, int* esito) {
    // A "-wal" that came after the open is never taken up by a later read.
    if (nomewal(z)) {
        *esito = 0;
        return SQLITE_OK;
    }
    Cartella* c = cartelladi(v);
    QByteArray vero;
    switch (risolvi(c, z, vero)) {
    case Esito::mappato: z = vero.constData(); break;
    case Esito::irrisolto:
        // A journal of an older version names a super-journal that cannot
        // be found: whether its transaction committed cannot be told, so the
        // journal stays and the archive does not open.
        sqlite3_log(SQLITE_IOERR_ACCESS, "super-journal non trovato: %s", z);
        *esito = 0;
        return SQLITE_IOERR_ACCESS;
    case Esito::uguale: break;
    }
    return c->base->xAccess(c->base, z, modo, esito);
}

int vpercorso(sqlite3_vfs* v, const char* z, int n, char* out) {
    Cartella* c = cartelladi(v);
    if (std::strncmp(z, kPrefisso, kLungPrefisso) == 0) {
        sqlite3_snprintf(n, out, "%s", z);
        return SQLITE_OK;
    }
    // The base layer resolves links, the file's own name included: a data
    // file opened by a link's name would be the file it leads to.
    if (collegamento(QFile::decodeName(z))) {
        errno = ELOOP;
        return SQLITE_CANTOPEN;
    }
    int rc = c->base->xFullPathname(c->base, z, n, out);
    if (rc != SQLITE_OK && rc != SQLITE_OK_SYMLINK) return rc;
    const char* base = nomefile(out);
    if (QByteArray(out, int(base - out)) == c->reale + '/') {
        const QByteArray nome = QByteArray(kPrefisso) + base;
        if (nome.size() >= n) return SQLITE_CANTOPEN;
        std::memcpy(out, nome.constData(), size_t(nome.size()) + 1);
    }
    return rc;
}

void* vdlopen(sqlite3_vfs* v, const char* z) { return cartelladi(v)->base->xDlOpen(cartelladi(v)->base, z); }
void vdlerrore(sqlite3_vfs* v, int n, char* z) { cartelladi(v)->base->xDlError(cartelladi(v)->base, n, z); }
void (*vdlsimbolo(sqlite3_vfs* v, void* p, const char* z))(void) {
    return cartelladi(v)->base->xDlSym(cartelladi(v)->base, p, z);
}
void vdlchiudi(sqlite3_vfs* v, void* p) { cartelladi(v)->base->xDlClose(cartelladi(v)->base, p); }
int vcaso(sqlite3_vfs* v, int n, char* z) { return cartelladi(v)->base->xRandomness(cartelladi(v)->base, n, z); }
int vdormi(sqlite3_vfs* v, int us) { return cartelladi(v)->base->xSleep(cartelladi(v)->base, us); }
int vora(sqlite3_vfs* v, double* t) { return cartelladi(v)->base->xCurrentTime(cartelladi(v)->base, t); }
int verrore(sqlite3_vfs* v, int n, char* z) { return cartelladi(v)->base->xGetLastError(cartelladi(v)->base, n, z); }
int vora64(sqlite3_vfs* v, sqlite3_int64* t) {
    return cartelladi(v)->base->xCurrentTimeInt64(cartelladi(v)->base, t);
}
int vimpostachiamata(sqlite3_vfs* v, const char* z, sqlite3_syscall_ptr p) {
    return cartelladi(v)->base->xSetSystemCall(cartelladi(v)->base, z, p);
}
sqlite3_syscall_ptr vchiamata(sqlite3_vfs* v, const char* z) {
    return cartelladi(v)->base->xGetSystemCall(cartelladi(v)->base, z);
}
const char* vprossimachiamata(sqlite3_vfs* v, const char* z) {
    return cartelladi(v)->base->xNextSystemCall(cartelladi(v)->base, z);
}

std::mutex mutex;
std::map<QString, std::unique_ptr<Cartella>> cartelle;  // kept for the whole run

QString pulita(const QString& cartella) { return QDir::cleanPath(QFileInfo(cartella).absoluteFilePath()); }

Cartella* cartellaper(const QString& cartella) {
    const QString chiave = pulita(cartella);
    std::lock_guard<std::mutex> g(mutex);
    auto& c = cartelle[chiave];
    if (c) return c.get();
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    if (!base || !chiamatecartella(base)) return nullptr;
    auto n = std::make_unique<Cartella>();
    n->base = base;
    n->nome = "vesko:" + chiave.toUtf8();
    // The folder as the base layer writes full paths (links resolved).
    QByteArray buf(base->mxPathname + 1, '\0');
    const QByteArray prova = chiave.toUtf8() + "/x";
    int rc = base->xFullPathname(base, prova.constData(), int(buf.size()), buf.data());
    n->reale = rc == SQLITE_OK || rc == SQLITE_OK_SYMLINK ? QByteArray(buf.constData()) : prova;
    n->reale.chop(2);
    sqlite3_vfs& v = n->vfs;
    std::memset(&v, 0, sizeof v);
    v.iVersion = 3;
    v.szOsFile = int(sizeof(File)) + base->szOsFile;
    v.mxPathname = base->mxPathname;
    v.zName = n->nome.constData();
    v.pAppData = n.get();
    v.xOpen = vapri;
    v.xDelete = vcancella;
    v.xAccess = vaccesso;
    v.xFullPathname = vpercorso;
    v.xDlOpen = vdlopen;
    v.xDlError = vdlerrore;
    v.xDlSym = vdlsimbolo;
    v.xDlClose = vdlchiudi;
    v.xRandomness = vcaso;
    v.xSleep = vdormi;
    v.xCurrentTime = vora;
    v.xGetLastError = verrore;
    if (base->iVersion >= 2) v.xCurrentTimeInt64 = vora64;
    if (base->iVersion >= 3) {
        v.xSetSystemCall = vimpostachiamata;
        v.xGetSystemCall = vchiamata;
        v.xNextSystemCall = vprossimachiamata;
    } else {
        v.iVersion = base->iVersion;
    }
    if (sqlite3_vfs_register(&v, 0) != SQLITE_OK) return nullptr;
    c = std::move(n);
    return c.get();
}

// The super-journal named at the end of a journal ("" when none), read as
// SQLite reads it.
QByteArray superdelgiornale(const QString& giornale) {
    QFile f;
    if (!apriinlettura(f, giornale)) return {};
    const qint64 n = f.size();
    if (n < 16) return {};
    char primo = 0;
    if (!f.getChar(&primo) || primo == 0) return {};  // not a hot journal
    f.seek(n - 16);
    const QByteArray coda = f.read(16);
    if (coda.size() != 16 || std::memcmp(coda.constData() + 8, kMagia, 8) != 0) return {};
    auto u32 = [&](int i) {
        const auto* b = reinterpret_cast<const unsigned char*>(coda.constData() + i);
        return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
    };
    const quint32 lung = u32(0);
    quint32 somma = u32(4);
    if (lung == 0 || lung > 4096 || qint64(lung) > n - 16) return {};
    f.seek(n - 16 - lung);
    const QByteArray nome = f.read(lung);
    if (nome.size() != qsizetype(lung)) return {};
    for (char ch : nome) somma -= quint32(qint32(static_cast<signed char>(ch)));
    if (somma) return {};
    return QByteArray(nome.constData());  // up to the first zero byte
}

// True when some journal of the folder names the super-journal `nome`: its
// name stands just before the journal's last 16 bytes.
bool nominato(const QDir& dir, const QString& nome) {
    const QByteArray cerca = nome.toUtf8();
    for (const QString& g : dir.entryList({QStringLiteral("*.isd-journal")}, QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f;
        if (!apriinlettura(f, dir.filePath(g))) continue;
        const qint64 n = f.size();
        const qint64 da = std::max<qint64>(0, n - 8192);
        f.seek(da);
        if (f.read(n - da).contains(cerca)) return true;
    }
    return false;
}

}  // namespace

const char* vfsper(const QString& file) {
    Cartella* c = cartellaper(QFileInfo(file).absolutePath());
    return c ? c->nome.constData() : nullptr;
}

bool giornaleirrisolvibile(const QString& file) {
    const QByteArray nome = superdelgiornale(file + QStringLiteral("-journal"));
    if (nome.isEmpty()) return false;
    Cartella* c = cartellaper(QFileInfo(file).absolutePath());
    QByteArray vero;
    return c && risolvi(c, nome.constData(), vero) == Esito::irrisolto;
}

bool giornaledaapplicare(const QString& file) {
    const QByteArray nome = superdelgiornale(file + QStringLiteral("-journal"));
    if (nome.isEmpty()) return true;
    Cartella* c = cartellaper(QFileInfo(file).absolutePath());
    QByteArray vero;
    if (!c || risolvi(c, nome.constData(), vero) == Esito::irrisolto) return false;
    struct stat st;
    return ::lstat(vero.isEmpty() ? nome.constData() : vero.constData(), &st) == 0;
}

void pulisciunavolta(const QString& cartella) {
    static std::set<QString> fatte;
    if (fatte.insert(pulita(cartella)).second) VmxPulisciCartella(cartella);
}

}  // namespace isam

using namespace isam;

void VmxPulisciCartella(const QString& cartella) {
    const QDir dir(cartella);
    const QStringList supers =
        dir.entryList({QStringLiteral("*.isd-mj*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& s : supers) {
        // A process in the middle of a commit holds the reserved lock of the
        // archive whose name begins the super-journal's: taken here through
        // SQLite, never by opening and closing the file (closing any
        // descriptor drops this process's locks on it, SQLite's included).
        const QString principale = dir.filePath(s.left(s.indexOf(QStringLiteral(".isd-mj")) + 4));
        sqlite3* db = nullptr;
        if (QFileInfo::exists(principale)) {
            qint16 stato = 0;
            db = apridb(principale, true, stato);
            if (!db) continue;
            sqlite3_busy_handler(db, nullptr, nullptr);
            if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
                sqlite3_close_v2(db);
                continue;
            }
        }
        if (!nominato(dir, s)) QFile::remove(dir.filePath(s));
        if (db) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close_v2(db);
        }
    }
    sgombrariparazioni(cartella);
}
