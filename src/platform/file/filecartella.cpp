/*
 * Opens, creates and replaces files without following a symbolic link in the last part of the
 * name. Data files are opened through aprifile, which records a refused link in a per-thread path
 * that collegamentorifiutato gives back. scriviintero joins the pieces: it makes a new file beside
 * the target, lets comesostituito settle group and modes, writes and syncs it, renames it over the
 * target and syncs the folder. An observer, when set, hears of the sync, the rename and the folder
 * sync as each succeeds.
 */
#include "platform/file/filecartella.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file/privato.h"

namespace {

// A later success does not clear it, so it tells about a failure only when read right after one
// that gave ELOOP.
thread_local QString ultimo;

OsservaScrittura osservatore = nullptr;

void racconta(PassoScrittura passo, const QString& percorso) {
    if (osservatore) osservatore(passo, percorso);
}

QByteArray nativo(const QString& percorso) { return QFile::encodeName(percorso); }

// The umask as the kernel reports it: setting it to read it back would give
// a file another thread makes meanwhile the wrong modes.
mode_t maschera() {
    if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
        char riga[256];
        unsigned valore = 0;
        bool trovata = false;
        while (!trovata && std::fgets(riga, sizeof riga, f))
            trovata = std::sscanf(riga, "Umask: %o", &valore) == 1;
        std::fclose(f);
        if (trovata) return mode_t(valore);
    }
    // Reached only when /proc gave no umask. The mask belongs to the whole process, so it stands
    // at 022 for every thread until the next call restores it.
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
}

// A link refused by an open with O_NOFOLLOW (ELOOP) is named; errno stays.
void seelink(const QString& percorso) {
    // The lstat inside collegamento may overwrite errno, which callers of aprifile still test.
    const int e = errno;
    if (e == ELOOP) collegamento(percorso);
    errno = e;
}

}  // namespace

mode_t modicreazione() { return 0666 & ~maschera(); }

QString collegamentorifiutato() { return ultimo; }

void segnacollegamento(const QString& percorso) { ultimo = percorso; }

bool collegamento(const QString& percorso) {
    struct stat st;
    if (::lstat(nativo(percorso).constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    segnacollegamento(percorso);
    return true;
}

QString testocollegamento(const QString& percorso) {
    return QStringLiteral("Al posto del file ") + percorso +
           QStringLiteral(" nella cartella dei dati c'è un collegamento simbolico, che il programma non segue: nulla "
                          "è stato aperto né scritto attraverso di esso. Eliminare il collegamento (se serve, "
                          "rimettere al suo posto il file vero), poi riprovare");
}

int aprifile(const QString& percorso, int flag, bool* creato) {
    const QByteArray p = nativo(percorso);
    flag |= O_NOFOLLOW | O_CLOEXEC;
    if (creato) *creato = false;
    // One open is enough when nobody asks who made the file, when nothing may be created, or when
    // O_EXCL already makes success mean creation.
    if (!creato || !(flag & O_CREAT) || (flag & O_EXCL)) {
        const int fd = ::open(p.constData(), flag, 0666);
        if (fd < 0) seelink(percorso);
        else if (creato) *creato = (flag & O_CREAT) != 0;  // with O_EXCL: made here
        return fd;
    }
    // O_CREAT alone does not tell a new file from an existing one. So an exclusive open is tried
    // first, and only on EEXIST a plain open without creation; a file that vanishes in between
    // gives ENOENT and starts another round.
    for (;;) {
        int fd = ::open(p.constData(), flag | O_EXCL, 0666);
        if (fd >= 0) {
            *creato = true;
            return fd;
        }
        // A link in place of the file fails O_EXCL as an existing file: the
        // open without it tells it.
        if (errno != EEXIST) {
            seelink(percorso);
            return -1;
        }
        fd = ::open(p.constData(), flag & ~O_CREAT, 0666);
        if (fd >= 0) return fd;
        if (errno != ENOENT) {
            seelink(percorso);
            return -1;
        }
        // Removed between the two opens: made again.
    }
}

bool apriinlettura(QFile& f, const QString& percorso) {
    const int fd = aprifile(percorso, O_RDONLY);
    if (fd < 0) return false;
    // With AutoCloseHandle the QFile owns the descriptor once open succeeds; on failure it is
    // still ours to close.
    if (f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    return false;
}

void comesostituito(int fd, const QString& sostituito) {
    struct stat vecchio, nuovo;
    if (::lstat(nativo(sostituito).constData(), &vecchio) != 0 || !S_ISREG(vecchio.st_mode)) return;
    if (::fstat(fd, &nuovo) != 0) return;
    // The group first: a change of owner may clear mode bits.
    if (nuovo.st_gid != vecchio.st_gid && ::fchown(fd, uid_t(-1), vecchio.st_gid) != 0) {
        // Not a group of this account: the folder's stays.
    }
    // Bits are only added to the creation modes. With umask 077 and an old file of 0666: 0600 |
    // (0666 & 0664) = 0664, so the group keeps its write access and world-write is dropped.
    const mode_t modi = modicreazione() | (vecchio.st_mode & 0664);
    if ((nuovo.st_mode & 07777) != modi) ::fchmod(fd, modi);
}

bool comesostituito(const QString& nuovo, const QString& sostituito) {
    const int fd = aprifile(nuovo, O_RDONLY);
    if (fd < 0) return false;
    struct stat st;
    // Tested on the open descriptor rather than the name, so the file checked is the very one
    // whose modes then change.
    const bool proprio = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    if (proprio) comesostituito(fd, sostituito);
    ::close(fd);
    return proprio;
}

bool stessofile(int fd, const QString& percorso) {
    struct stat a, b;
    // Device and inode together identify a file; an inode number alone can recur on another file
    // system.
    return ::fstat(fd, &a) == 0 && ::lstat(QFile::encodeName(percorso).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool scrivitutto(int fd, const char* b, qint64 n, off_t dove) {
    for (qint64 fatti = 0; fatti < n;) {
        // pwrite may write less than asked, so each round resumes at dove + fatti. The
        // descriptor's own file position does not move.
        const ssize_t k = ::pwrite(fd, b + fatti, size_t(n - fatti), dove + fatti);
        if (k < 0 && errno == EINTR) continue;
        // Zero counts as failure too, otherwise a write that makes no progress would loop forever.
        if (k <= 0) return false;
        fatti += k;
    }
    return true;
}

bool scriviintero(const QString& percorso, const QByteArray& dati) {
    if (collegamento(percorso)) return false;
    QString nuovo;
    int fd = -1;
    // Only a name already taken leads to another try, at most 100 in all; any other error ends at
    // once. The number is padded to eight hex digits: 0x1a2b gives ".nuovo-00001a2b".
    for (int tentativo = 0; fd < 0 && tentativo < 100; ++tentativo) {
        const quint32 id = numerocasuale();
        nuovo = percorso + QStringLiteral(".nuovo-%1").arg(id, 8, 16, QLatin1Char('0'));
        fd = aprifile(nuovo, O_WRONLY | O_CREAT | O_EXCL);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    // Settled before the rename, so the file never stands under its final name with narrower modes
    // than intended.
    comesostituito(fd, percorso);
    bool fatto = scrivitutto(fd, dati.constData(), dati.size(), 0);
    // fsync, and close below, stand left of && so that both run even after a failed write, and the
    // descriptor is always released.
    fatto = ::fsync(fd) == 0 && fatto;
    if (fatto) racconta(PassoScrittura::filesincronizzato, nuovo);
    fatto = ::close(fd) == 0 && fatto;
    // A rename replaces the name itself, never what a link there leads to.
    if (!fatto || std::rename(nativo(nuovo).constData(), nativo(percorso).constData()) != 0) {
        ::unlink(nativo(nuovo).constData());
        return false;
    }
    racconta(PassoScrittura::rinominato, percorso);
    // False here comes after the rename: the new content already stands at percorso, but its name
    // may not survive a power cut.
    if (!sincronizzacartella(percorso)) return false;
    racconta(PassoScrittura::cartellasincronizzata, percorso);
    return true;
}

void osservascritture(OsservaScrittura osserva) { osservatore = osserva; }

QString testoerrore(int e) {
    switch (e) {
    case ENOENT: return QStringLiteral("il file non c'è più");
    case EACCES:
    case EPERM: return QStringLiteral("l'utente non ha il permesso di leggerlo");
    case EIO: return QStringLiteral("errore di lettura del disco o della rete");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("il disco è pieno");
    case EMFILE:
    case ENFILE: return QStringLiteral("troppi file aperti");
    case ELOOP: return QStringLiteral("al suo posto c'è un collegamento simbolico");
    case ESTALE: return QStringLiteral("il file è stato sostituito o eliminato su un altro computer");
    case ENOMEM: return QStringLiteral("memoria insufficiente");
    default: return QStringLiteral("errore del sistema %1").arg(e);
    }
}

bool sincronizzacartella(const QString& file) {
    // A rename is an entry in the folder, so the folder itself is synced. absolutePath gives the
    // parent even for a bare name, taken from the current directory.
    const int cartella = ::open(nativo(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (cartella < 0) return false;
    const bool fatto = ::fsync(cartella) == 0;
    ::close(cartella);
    return fatto;
}
