#include "platform/file/privato.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

QByteArray percorsonativo(const QString& percorso) { return QFile::encodeName(percorso); }

// Deeper than any folder the program makes: a tree deeper still is left
// rather than hold a descriptor for every level of it.
constexpr int kProfonditaMassima = 32;

// A directory of this account's that no other account may enter.
bool privata(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// The name `nome` of `cartella` removed when it is no folder (a file, a
// link, a pipe): unlinkat never follows a link.
bool togli(int cartella, const char* nome, bool soloproprio) {
    struct stat st;
    if (::fstatat(cartella, nome, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (soloproprio && st.st_uid != ::geteuid()) return false;
    return ::unlinkat(cartella, nome, 0) == 0 || errno == ENOENT;
}

bool rimuovi(int cartella, const char* nome, bool soloproprio, int profondita);

// Everything in the folder open in `c`, removed.
bool svuota(int c, bool soloproprio, int profondita) {
    const int copia = ::dup(c);
    if (copia < 0) return false;
    DIR* d = ::fdopendir(copia);
    if (!d) {
        ::close(copia);
        return false;
    }
    std::vector<QByteArray> nomi;
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        nomi.emplace_back(e->d_name);
    }
    ::closedir(d);
    bool ok = true;
    for (const QByteArray& n : nomi) ok = rimuovi(c, n.constData(), soloproprio, profondita + 1) && ok;
    return ok;
}

bool rimuovi(int cartella, const char* nome, bool soloproprio, int profondita) {
    struct stat st;
    if (::fstatat(cartella, nome, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (soloproprio && st.st_uid != ::geteuid()) return false;
    if (!S_ISDIR(st.st_mode)) return togli(cartella, nome, soloproprio);
    if (profondita > kProfonditaMassima) return false;
    const int c = ::openat(cartella, nome, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (c < 0) {
        // No longer a folder (a link put in its place meanwhile): only its
        // name goes.
        if (errno == ELOOP || errno == ENOTDIR) return togli(cartella, nome, soloproprio);
        return errno == ENOENT;
    }
    struct stat aperta;
    if (::fstat(c, &aperta) != 0 || (soloproprio && aperta.st_uid != ::geteuid())) {
        ::close(c);
        return false;
    }
    // Names put in it while it is emptied: emptied again, a few times.
    bool vuota = false;
    for (int giro = 0; giro < 3; ++giro) {
        vuota = svuota(c, soloproprio, profondita);
        if (::unlinkat(cartella, nome, AT_REMOVEDIR) == 0) {
            ::close(c);
            return true;
        }
        if (errno != ENOTEMPTY && errno != EEXIST) break;
    }
    const int e = errno;
    ::close(c);
    // Taken away meanwhile, or turned into a link (its name then goes).
    if (e == ENOENT) return vuota;
    if (e == ENOTDIR) return togli(cartella, nome, soloproprio);
    return false;
}

// A folder a work noted, removed when it is this account's private
// directory: anything else under that name stays as it is.
void rimuovinotata(const QString& percorso) {
    const QString p = QDir::cleanPath(percorso);
    const QFileInfo i(p);
    const int genitore = ::open(percorsonativo(i.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (genitore < 0) return;
    const QByteArray nome = percorsonativo(i.fileName());
    struct stat st;
    if (::fstatat(genitore, nome.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && privata(st))
        rimuovi(genitore, nome.constData(), true, 0);
    ::close(genitore);
}

// The folders the lock file open in `fd` notes, one a line, removed.
void rimuovinotate(int fd) {
    QByteArray noti;
    char b[4096];
    for (ssize_t n; noti.size() < (1 << 20) && (n = ::pread(fd, b, sizeof b, off_t(noti.size()))) > 0;)
        noti.append(b, n);
    for (const QByteArray& riga : noti.split('\n'))
        if (!riga.isEmpty()) rimuovinotata(QFile::decodeName(riga));
}

}  // namespace

quint32 numerocasuale() {
    // The process number mixed in: a forked process draws the same numbers.
    return QRandomGenerator::global()->generate() ^ (quint32(::getpid()) * 2654435761u);
}

bool prendiofd(int fd, short tipo) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
        if (errno != EINTR) return false;
    }
}

QString cartellapropria() {
    const QString temporanea = QDir::tempPath();
    const uid_t io = ::geteuid();
    struct stat t;
    if (::stat(percorsonativo(temporanea).constData(), &t) != 0 || !S_ISDIR(t.st_mode)) return {};
    // A folder whose names another account may rename (writable by others
    // and not sticky, or another account's) cannot keep one of its own.
    if ((t.st_uid != 0 && t.st_uid != io) || ((t.st_mode & (S_IWGRP | S_IWOTH)) && !(t.st_mode & S_ISVTX)))
        return {};
    const QString propria = temporanea + QStringLiteral("/vesko-") + QString::number(io);
    const QByteArray p = percorsonativo(propria);
    ::mkdir(p.constData(), 0700);
    const int fd = ::open(p.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st;
    const bool buona = ::fstat(fd, &st) == 0 && privata(st);
    ::close(fd);
    return buona ? propria : QString();
}

QString cartellaprivata(const QString& genitore, const QString& inizio) {
    QByteArray modello = percorsonativo(genitore + QLatin1Char('/') + inizio + QStringLiteral("XXXXXX"));
    if (!::mkdtemp(modello.data())) return {};
    return QFile::decodeName(modello);
}

bool rimuoviin(int cartella, const QByteArray& nome, bool soloproprio) {
    return rimuovi(cartella, nome.constData(), soloproprio, 0);
}

bool rimuovialbero(const QString& percorso, bool soloproprio) {
    const QFileInfo i(QDir::cleanPath(percorso));
    const int genitore = ::open(percorsonativo(i.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (genitore < 0) return errno == ENOENT;
    const bool fatto = rimuovi(genitore, percorsonativo(i.fileName()).constData(), soloproprio, 0);
    ::close(genitore);
    return fatto;
}

int bloccoavanzo(int cartella, const QByteArray& nome, bool soloproprio) {
    short tipo = F_WRLCK;
    int fd = ::openat(cartella, nome.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // Another account's work, which this one may not write: a shared lock
    // tells as well that no live process holds it.
    if (fd < 0 && errno == EACCES) {
        fd = ::openat(cartella, nome.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        tipo = F_RDLCK;
    }
    if (fd < 0) return -1;
    struct stat st, n;
    const bool buono = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (!soloproprio || st.st_uid == ::geteuid()) &&
                       prendiofd(fd, tipo) &&
                       // Still the file of that name: nobody took it away meanwhile.
                       ::fstatat(cartella, nome.constData(), &n, AT_SYMLINK_NOFOLLOW) == 0 &&
                       n.st_dev == st.st_dev && n.st_ino == st.st_ino;
    if (buono) return fd;
    ::close(fd);
    errno = EPERM;
    return -1;
}

LavoroPrivato::LavoroPrivato(const char* etichetta) {
    if (const QString propria = cartellapropria(); !propria.isEmpty()) {
        for (int tentativo = 0; tentativo < 100; ++tentativo) {
            const QString n = QStringLiteral("%1/%2.lavoro-%3")
                                  .arg(propria, QLatin1String(etichetta))
                                  .arg(numerocasuale(), 8, 16, QLatin1Char('0'));
            const QByteArray b = percorsonativo(n + QStringLiteral(".blocco"));
            const int fd = ::open(b.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                break;
            }
            // Another process's cleaning may have taken it between the
            // creation and the lock: then it is gone, and another is made.
            struct stat st, nome;
            if (!prendiofd(fd, F_WRLCK) || ::fstat(fd, &st) != 0 || ::lstat(b.constData(), &nome) != 0 ||
                st.st_dev != nome.st_dev || st.st_ino != nome.st_ino) {
                ::close(fd);
                continue;
            }
            if (::mkdir(percorsonativo(n).constData(), 0700) != 0) {
                ::unlink(b.constData());
                ::close(fd);
                if (errno == EEXIST) continue;
                break;
            }
            fd_ = fd;
            cartella_ = n;
            blocco_ = n + QStringLiteral(".blocco");
            propria_ = true;
            return;
        }
    }
    cartella_ = cartellaprivata(QDir::tempPath(), QStringLiteral("vesko-") + QLatin1String(etichetta) + QLatin1Char('-'));
}

LavoroPrivato::~LavoroPrivato() {
    if (cartella_.isEmpty()) return;
    for (const QString& a : accanto_) rimuovinotata(a);
    rimuovialbero(cartella_, true);
    if (!propria_) return;
    ::unlink(percorsonativo(blocco_).constData());
    ::close(fd_);
}

QString LavoroPrivato::cartellaaccanto(const QString& genitore, const QString& inizio) {
    static const char lettere[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        QString n = QDir::cleanPath(genitore) + QLatin1Char('/') + inizio;
        for (quint32 i = 0, r = numerocasuale(); i < 6; ++i, r /= 62) n += QLatin1Char(lettere[r % 62]);
        if (fd_ >= 0) {
            const QByteArray riga = percorsonativo(n) + '\n';
            const off_t fine = ::lseek(fd_, 0, SEEK_END);
            if (fine < 0 || ::pwrite(fd_, riga.constData(), size_t(riga.size()), fine) != riga.size()) return {};
        }
        if (::mkdir(percorsonativo(n).constData(), 0700) == 0) {
            accanto_ << n;
            return n;
        }
        if (errno != EEXIST) return {};
    }
    return {};
}

void pulisciprivati() {
    const QString propria = cartellapropria();
    if (propria.isEmpty()) return;
    const int c = ::open(percorsonativo(propria).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (c < 0) return;
    struct stat st;
    if (::fstat(c, &st) != 0 || !privata(st)) {
        ::close(c);
        return;
    }
    std::vector<QByteArray> blocchi;
    if (const int copia = ::dup(c); copia >= 0) {
        if (DIR* d = ::fdopendir(copia)) {
            while (const dirent* e = ::readdir(d)) {
                const QByteArray n(e->d_name);
                if (n.contains(".lavoro-") && n.endsWith(".blocco")) blocchi.push_back(n);
            }
            ::closedir(d);
        } else {
            ::close(copia);
        }
    }
    for (const QByteArray& b : blocchi) {
        const int fd = bloccoavanzo(c, b, true);
        if (fd < 0) continue;
        rimuovinotate(fd);
        rimuovi(c, b.chopped(int(sizeof ".blocco") - 1).constData(), true, 0);
        ::unlinkat(c, b.constData(), 0);
        ::close(fd);
    }
    ::close(c);
}
