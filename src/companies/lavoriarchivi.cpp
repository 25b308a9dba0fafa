#include "companies/lavoriarchivi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "archives/variabili.h"
#include "platform/file/filecartella.h"
#include "platform/isam/postazioni.h"
#include "platform/ui/ui.h"

// ---- the works that exclude each other ------------------------------------
//
// One file of the folder, "lavoriarchivi.lck", and byte-range locks on it
// (open-file-description locks: they hold between processes and between
// machines sharing the folder, and die with their process):
// - byte 0, the gate: taken exclusive by a restore or a maintenance run
//   that waits, and shared for an instant by a backup on its way in, so that
//   backups coming one after the other never keep a restore out;
// - byte 1, the archives: shared by each backup, exclusive for a restore or
//   a maintenance run, for the whole work;
// - bytes 2, 3, 4: shared by a backup, a restore, a maintenance run while it
//   waits or works, so that a refusal names what runs, and the mark of a
//   restore tells one running from one that stopped.
// The file may be removed while a work holds it (by hand, by a cleaner):
// the work keeps its locks on a file no other open reaches, and the next one
// would make a new file, free. So each work that is in also holds a shared
// lock on a byte of the folder itself (its kind's: 0, 1, 2), which no removal
// touches, and looks there, once its own is taken, for a kind that excludes
// its own: found, it gives everything back and tries again until its wait
// ends. Two works that get in together through two files each see the
// other's, so at least one gives way.

namespace {

constexpr off_t kPorta = 0;
constexpr off_t kArchivi = 1;
off_t bytedellavoro(Lavoro l) { return 2 + off_t(l); }
off_t bytedellacartella(Lavoro l) { return off_t(l); }
constexpr std::array<Lavoro, 3> lavori{Lavoro::ripristino, Lavoro::manutenzione, Lavoro::backup};

QByteArray filelavori(const QString& cartella) {
    return QFile::encodeName(QDir(cartella).absoluteFilePath(QStringLiteral("lavoriarchivi.lck")));
}

// A lock of kind `tipo` on the one byte `byte`.
struct flock sulbyte(short tipo, off_t byte) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    return fl;
}

enum class Blocco { preso, occupato, guasto };

// A lock held by another open is `occupato`; any other failure (a file system
// without locks, no locks left) is `guasto`.
Blocco blocca(int fd, short tipo, off_t byte) {
    struct flock fl = sulbyte(tipo, byte);
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return Blocco::preso;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EACCES ? Blocco::occupato : Blocco::guasto;
    }
}

// True when another open of the file holds a lock on `byte`.
bool tenuto(int fd, off_t byte) {
    struct flock fl = sulbyte(F_WRLCK, byte);
    while (::fcntl(fd, F_OFD_GETLK, &fl) != 0)
        if (errno != EINTR) return false;
    return fl.l_type != F_UNLCK;
}

bool escludono(Lavoro a, Lavoro b) { return a != Lavoro::backup || b != Lavoro::backup; }

// Why the lock file cannot serve: it could not be made, it is there and
// cannot be opened for writing or locked, or a link stands in its place.
enum class Guasto { nessuno, noncreato, nonusabile, collegamento };

// The lock file opened for reading and writing; made when missing as every
// file of the folder is, with the modes the umask gives (the folder's group
// where the folder is setgid, so every account of the group uses it). Its
// modes are never changed: a file another account made is not this one's to
// open to everybody. A link in its place is never followed; a directory or
// anything but a plain file is no lock file.
int aprifilelavori(const QByteArray& file, Guasto& guasto) {
    const QString nome = QFile::decodeName(file);
    bool creato = false;
    const int fd = aprifile(nome, O_RDWR | O_CREAT, &creato);
    if (fd < 0) {
        if (errno == ELOOP && collegamento(nome)) guasto = Guasto::collegamento;
        else guasto = errno == EACCES || errno == EROFS || errno == ENOENT ? Guasto::noncreato : Guasto::nonusabile;
        // A file that is there and refuses this account is not one that
        // cannot be made.
        if (guasto == Guasto::noncreato && ::access(file.constData(), F_OK) == 0) guasto = Guasto::nonusabile;
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    ::close(fd);
    guasto = Guasto::nonusabile;
    return -1;
}

QString testofilelavori(const QByteArray& file, Guasto guasto) {
    const QString nome = QFile::decodeName(file);
    if (guasto == Guasto::collegamento) return testocollegamento(nome);
    if (guasto == Guasto::noncreato)
        return QStringLiteral("Nella cartella dei dati non è possibile creare il file ") + nome +
               QStringLiteral(", che esclude le altre postazioni durante backup, ripristini e manutenzione degli "
                              "archivi: non è stato fatto nulla. Rendere la cartella scrivibile da tutti gli utenti "
                              "del programma, poi riprovare");
    return QStringLiteral("Il file ") + nome +
           QStringLiteral(", che esclude le altre postazioni durante backup, ripristini e manutenzione degli archivi, "
                          "non può essere aperto in scrittura e bloccato: non è stato fatto nulla. Quando nessuna "
                          "postazione lavora sugli archivi, eliminarlo (anche se è una cartella) oppure renderlo "
                          "leggibile e scrivibile da tutti gli utenti del programma, poi riprovare");
}

}  // namespace

LavoroArchivi::LavoroArchivi(const QString& cartella, Lavoro lavoro, std::chrono::milliseconds attesa)
    : file_(filelavori(cartella)), solo_(lavoro != Lavoro::backup) {
    // Another workstation that the share does not keep apart from this one
    // would not be kept out by any lock of the file.
    if (rifiuto_ = VmxControllaPostazioni(cartella); !rifiuto_.isEmpty()) return;
    const QByteArray percorsocartella = QFile::encodeName(QDir(cartella).absolutePath());
    const auto limite = std::chrono::steady_clock::now() + attesa;
    const auto lascia = [this] {
        if (cartellafd_ >= 0) ::close(cartellafd_);
        if (fd_ >= 0) ::close(fd_);
        cartellafd_ = fd_ = -1;
    };
    std::optional<Lavoro> nellacartella;
    for (;;) {
        Guasto guasto = Guasto::nessuno;
        fd_ = aprifilelavori(file_, guasto);
        if (fd_ < 0) {
            rifiuto_ = testofilelavori(file_, guasto);
            return;
        }
        Blocco preso = blocca(fd_, F_RDLCK, bytedellavoro(lavoro));
        while (preso == Blocco::preso) {
            Blocco porta = Blocco::occupato;
            if (solo_) {
                // The gate held keeps new backups out while the running ones
                // end.
                porta = blocca(fd_, F_WRLCK, kPorta);
                const Blocco dentro = porta == Blocco::preso ? blocca(fd_, F_WRLCK, kArchivi) : porta;
                if (dentro != Blocco::occupato) {
                    preso = dentro;
                    break;
                }
            } else if ((porta = blocca(fd_, F_RDLCK, kPorta)) == Blocco::preso) {
                const Blocco dentro = blocca(fd_, F_RDLCK, kArchivi);
                blocca(fd_, F_UNLCK, kPorta);
                if (dentro != Blocco::occupato) {
                    preso = dentro;
                    break;
                }
            } else if (porta == Blocco::guasto) {
                preso = porta;
                break;
            }
            if (std::chrono::steady_clock::now() > limite)
                preso = Blocco::occupato;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (preso == Blocco::guasto) {
            lascia();
            rifiuto_ = testofilelavori(file_, Guasto::nonusabile);
            return;
        }
        if (preso == Blocco::occupato) break;
        // Granted on the file the folder has: a restore or a maintenance
        // run that ended meanwhile removed the one this open found.
        struct stat aperto, ora;
        if (::fstat(fd_, &aperto) != 0 || ::lstat(file_.constData(), &ora) != 0 || aperto.st_dev != ora.st_dev ||
            aperto.st_ino != ora.st_ino) {
            lascia();
            continue;
        }
        // The folder's own lock. A file system that keeps no locks on a
        // folder leaves the file alone to exclude.
        cartellafd_ = ::open(percorsocartella.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (cartellafd_ < 0 || blocca(cartellafd_, F_RDLCK, bytedellacartella(lavoro)) != Blocco::preso) {
            if (cartellafd_ >= 0) ::close(cartellafd_);
            cartellafd_ = -1;
            return;
        }
        nellacartella.reset();
        for (Lavoro l : lavori)
            if (escludono(lavoro, l) && tenuto(cartellafd_, bytedellacartella(l))) {
                nellacartella = l;
                break;
            }
        if (!nellacartella) return;
        // A work in on a file removed since: given way to, whatever this
        // one's file says.
        lascia();
        if (std::chrono::steady_clock::now() > limite) {
            rifiuto_ = testolavoroincorso(*nellacartella);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + std::rand() % 20));
    }
    // Named by what another workstation runs: a restore first, the work that
    // changes the most.
    Lavoro altro = nellacartella.value_or(solo_ ? Lavoro::backup : Lavoro::ripristino);
    for (Lavoro l : lavori) {
        if (tenuto(fd_, bytedellavoro(l))) {
            altro = l;
            break;
        }
    }
    rifiuto_ = testolavoroincorso(altro);
    lascia();
}

LavoroArchivi::~LavoroArchivi() {
    if (fd_ < 0) return;
    // Held alone, the work leaves the folder as it found it: no file of its
    // own (a folder a restore filled holds the archives only). An open
    // waiting on the file removed finds it so once granted, and opens again.
    // A file made in place of this one's, removed under it, is not its to
    // remove.
    struct stat aperto, ora;
    if (solo_ && ::fstat(fd_, &aperto) == 0 && ::lstat(file_.constData(), &ora) == 0 && aperto.st_dev == ora.st_dev &&
        aperto.st_ino == ora.st_ino)
        ::unlink(file_.constData());
    ::close(fd_);
    if (cartellafd_ >= 0) ::close(cartellafd_);
}

QString testolavoroincorso(Lavoro altro) {
    switch (altro) {
    case Lavoro::backup:
        return QStringLiteral("Un backup degli archivi è in corso in un'altra postazione: riprovare quando è finito");
    case Lavoro::ripristino:
        return QStringLiteral(
            "Un ripristino degli archivi è in corso in un'altra postazione: riprovare quando è finito");
    case Lavoro::manutenzione:
    default:
        return QStringLiteral("Una verifica, ricostruzione, riparazione o cancellazione di archivi è in corso in "
                              "un'altra postazione: riprovare quando è finita");
    }
}

namespace {

// True while a work of kind `l` runs in `cartella` or waits to, at any
// workstation: by its byte of the lock file, or of the folder for one whose
// file was removed under it.
bool lavoroincorso(const QString& cartella, Lavoro l) {
    bool incorso = false;
    // Never kept waiting by what may stand in the file's place (a pipe).
    const int fd = aprifile(QFile::decodeName(filelavori(cartella)), O_RDONLY | O_NONBLOCK);
    if (fd >= 0) {
        incorso = tenuto(fd, bytedellavoro(l));
        ::close(fd);
    }
    if (incorso) return true;
    const int c = ::open(QFile::encodeName(QDir(cartella).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (c < 0) return false;
    incorso = tenuto(c, bytedellacartella(l));
    ::close(c);
    return incorso;
}

}  // namespace

bool ripristinoincorso(const QString& cartella) { return lavoroincorso(cartella, Lavoro::ripristino); }

QString ripristinoomanutenzione(const QString& cartella) {
    for (Lavoro l : {Lavoro::ripristino, Lavoro::manutenzione})
        if (lavoroincorso(cartella, l)) return testolavoroincorso(l);
    return {};
}

bool manutenzioneconcessa(std::optional<LavoroArchivi>& lavoro) {
    lavoro.emplace(dirdati, Lavoro::manutenzione);
    if (lavoro->preso()) return true;
    ui::beep();
    ui::messaggio(lavoro->rifiuto(), ui::ok, ui::esclamazione, QStringLiteral("Vesko"));
    lavoro.reset();
    return false;
}

QString segnoripristino(const QString& cartella) {
    return QDir(cartella).absolutePath() + QStringLiteral("/ripristino.interrotto");
}

bool ripristinointerrotto(const QString& cartella) {
    // What the mark says waits for the look at the other workstations: a
    // restore at work at one whose locks do not reach this one leaves its
    // mark with its lock unseen from here, and would be told "interrupted".
    // Such a workstation writes nothing and says why instead.
    if (!VmxEsitoPostazioni().isEmpty()) return false;
    // The mark looked at again after the lock: a restore that ended whole
    // meanwhile has taken it away.
    const QString segno = segnoripristino(cartella);
    return QFileInfo::exists(segno) && !ripristinoincorso(cartella) && QFileInfo::exists(segno);
}

QString testoripristinointerrotto() {
    return QStringLiteral("Il ripristino degli archivi è stato interrotto: eseguirlo di nuovo");
}

namespace {

void diripristinoincorso() {
    ui::messaggio(testolavoroincorso(Lavoro::ripristino), ui::ok, ui::esclamazione,
                  QStringLiteral("Ripristino archivi"));
}

}  // namespace

bool archiviusabili(const QString& cartella) {
    if (ripristinoincorso(cartella)) {
        diripristinoincorso();
        return false;
    }
    if (!ripristinointerrotto(cartella)) return true;
    ui::messaggio(testoripristinointerrotto(), ui::ok, ui::critico, QStringLiteral("Ripristino archivi"));
    return false;
}
