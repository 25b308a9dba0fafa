#include "archives/permessi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <set>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/isam/isam.h"
#include "platform/ui/ui.h"

namespace {

QString nomeutente(uid_t uid) {
    if (const passwd* p = ::getpwuid(uid)) return QString::fromLocal8Bit(p->pw_name);
    return QString::number(uid);
}

QString nomegruppo(gid_t gid) {
    if (const group* g = ::getgrgid(gid)) return QString::fromLocal8Bit(g->gr_name);
    return QString::number(gid);
}

// The modes as a listing of the folder shows them.
QString permessi(mode_t m) {
    QString s(9, QLatin1Char('-'));
    const char lettere[] = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i)
        if (m & (0400 >> i)) s[i] = QLatin1Char(lettere[i]);
    const auto speciale = [&s](int i, bool acceso, char eseguibile, char non) {
        if (acceso) s[i] = QLatin1Char(s[i] == QLatin1Char('x') ? eseguibile : non);
    };
    speciale(2, m & S_ISUID, 's', 'S');
    speciale(5, m & S_ISGID, 's', 'S');
    speciale(8, m & S_ISVTX, 't', 'T');
    return s;
}

// A path as a listing shows it: owner, group, modes.
QString rigamodi(const QString& comeelencato, const struct stat& st) {
    return comeelencato + QStringLiteral(": proprietario ") + nomeutente(st.st_uid) + QStringLiteral(", gruppo ") +
           nomegruppo(st.st_gid) + QStringLiteral(", permessi ") + permessi(st.st_mode);
}

// Why a path cannot be written: its modes, an immutable file, a read-only
// mount.
enum class Causa { modi, immutabile, solalettura, condivisione };

// The line of a path this account may not use as it needs, with its cause;
// "" when it may, or when nothing is there (what a work creates is the
// folder's to allow).
QString rigavietata(const QString& percorso, int accesso, const QString& comeelencato, Causa& causa) {
    const QByteArray p = QFile::encodeName(percorso);
    struct stat st;
    if (::lstat(p.constData(), &st) != 0) return {};
    if (::faccessat(AT_FDCWD, p.constData(), accesso, AT_EACCESS) == 0) return {};
    const int e = errno;
    causa = e == EROFS ? Causa::solalettura : e == EPERM ? Causa::immutabile : Causa::modi;
    if (causa == Causa::solalettura) return comeelencato + QStringLiteral(": file system montato in sola lettura");
    if (causa == Causa::immutabile) return comeelencato + QStringLiteral(": file immutabile (attributo i)");
    return rigamodi(comeelencato, st);
}

// A folder of many archives lists them all: the first few say what is
// wrong.
void accorcia(QStringList& righe) {
    constexpr qsizetype elencate = 10;
    if (righe.size() <= elencate) return;
    const qsizetype altri = righe.size() - elencate;
    righe = righe.mid(0, elencate);
    righe << QStringLiteral("... e altri %1 file").arg(altri);
}

// Whether a file can really be made in `cartella`: a network share given
// read only (an SMB share mounted through FUSE) shows modes that allow it,
// and refuses only when a file is made. A file of a name of its own is made
// and removed at once; nothing else is touched. "" when it can, else the
// line that says why.
QString rigacreazione(const QString& cartella, const QString& comeelencato) {
    const QByteArray prova = QFile::encodeName(cartella + QStringLiteral("/.vesko-prova-scrittura-") +
                                               QString::number(::getpid()));
    const int f = ::open(prova.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (f < 0) {
        const int e = errno;
        // One left by a process of the same number killed meanwhile, or
        // a folder that does not exist yet: not this check's to say.
        if (e == EEXIST || e == ENOENT) return {};
        return comeelencato + QStringLiteral(": non vi si possono creare file (") +
               QString::fromLocal8Bit(std::strerror(e)) + QLatin1Char(')');
    }
    // Closed before it is removed: an SMB client refuses to remove a file
    // that is open.
    ::close(f);
    ::unlink(prova.constData());
    return {};
}

}  // namespace

QStringList filedegliarchivi(const QStringList& archivi) {
    QStringList file;
    for (const QString& a : archivi) {
        const QString nome = a.endsWith(QStringLiteral(".isd"), Qt::CaseInsensitive) ? a.chopped(4) : a;
        for (const QString& f : {nome + QStringLiteral(".isd"), nome + QStringLiteral(".lck"),
                                 nome + QStringLiteral(".isd-journal")})
            if (QFileInfo::exists(f)) file << f;
    }
    // An archive named with and without its extension is one.
    file.removeDuplicates();
    return file;
}

QStringList filedellacartella(const QString& cartella) {
    QStringList archivi;
    for (const QString& a : VmxArchivi(cartella)) archivi << a;
    return filedegliarchivi(archivi);
}

QString rifiutoscrittura(const QStringList& file, const QString& cartella) {
    QStringList righe;
    QString radice = cartella;
    std::set<Causa> cause;
    const auto aggiungi = [&](const QString& percorso, int accesso, const QString& comeelencato) {
        Causa causa = Causa::modi;
        if (QString r = rigavietata(percorso, accesso, comeelencato, causa); !r.isEmpty()) {
            righe << r;
            cause.insert(causa);
        }
    };
    if (!cartella.isEmpty()) {
        const QString c = QDir(cartella).absolutePath();
        radice = c;
        aggiungi(c, W_OK | X_OK, c + QStringLiteral("/ (cartella)"));
        if (righe.isEmpty()) {
            if (QString r = rigacreazione(c, c + QStringLiteral("/ (cartella)")); !r.isEmpty()) {
                righe << r;
                cause.insert(Causa::condivisione);
            }
        }
    }
    for (const QString& f : file) {
        const QString assoluto = QFileInfo(f).absoluteFilePath();
        aggiungi(assoluto, R_OK | W_OK, assoluto);
        if (radice.isEmpty()) radice = QFileInfo(assoluto).absolutePath();
    }
    if (righe.isEmpty()) return {};
    accorcia(righe);
    QString t = QStringLiteral("L'utente ") + nomeutente(::geteuid()) +
                QStringLiteral(" non ha il permesso di scrivere:\n") + righe.join(QLatin1Char('\n')) +
                QStringLiteral("\nNon è stato modificato nulla. ");
    QStringList consigli;
    if (cause.count(Causa::modi))
        consigli << QStringLiteral("Perché più utenti lavorino sulla stessa cartella dei "
                                   "dati, la cartella e i suoi file devono appartenere a un gruppo di cui fanno parte "
                                   "tutti questi utenti ed essere scrivibili dal gruppo (chgrp -R <gruppo> ") +
                        radice + QStringLiteral("; chmod -R g+rwX ") + radice +
                        QStringLiteral("), la cartella deve avere il bit setgid (chmod g+s ") + radice +
                        QStringLiteral(") e ogni utente deve lavorare con umask 002");
    if (cause.count(Causa::immutabile))
        consigli << QStringLiteral("Un file immutabile non si può modificare, qualunque siano i suoi permessi: chi "
                                   "amministra il computer deve togliergli l'attributo (chattr -i <file>), poi riprovare");
    if (cause.count(Causa::solalettura))
        consigli << QStringLiteral("Il file system della cartella dei dati è montato in sola lettura: chi amministra "
                                   "il computer deve montarlo in lettura e scrittura, poi riprovare");
    if (cause.count(Causa::condivisione))
        consigli << QStringLiteral("La cartella dei dati è in sola lettura, anche se i suoi permessi direbbero il "
                                   "contrario (per esempio una condivisione di rete data in sola lettura): chi "
                                   "amministra la condivisione deve renderla scrivibile per questo utente, poi "
                                   "riprovare");
    t += consigli.join(QStringLiteral(". "));
    return t;
}

bool scritturaconsentita(const QStringList& file, const QString& cartella) {
    const QString rifiuto = rifiutoscrittura(file, cartella);
    if (rifiuto.isEmpty()) return true;
    ui::beep();
    ui::messaggio(rifiuto, ui::ok, ui::esclamazione, QStringLiteral("Vesko"));
    return false;
}

QString avvisolettura(const QString& cartella) {
    const QString c = QDir(cartella).absolutePath();
    // Every account reaches the folder only through folders it may enter.
    for (QString d = c;; d = QFileInfo(d).absolutePath()) {
        struct stat st;
        if (::stat(QFile::encodeName(d).constData(), &st) != 0 || !(st.st_mode & S_IXOTH)) return {};
        if (d == QLatin1String("/")) break;
    }
    QStringList righe;
    for (const QString& f : filedellacartella(c)) {
        struct stat st;
        if (::lstat(QFile::encodeName(f).constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IROTH))
            righe << rigamodi(QFileInfo(f).absoluteFilePath(), st);
    }
    if (righe.isEmpty()) return {};
    accorcia(righe);
    struct stat st;
    if (::stat(QFile::encodeName(c).constData(), &st) == 0)
        righe.prepend(rigamodi(c + QStringLiteral("/ (cartella)"), st));
    return QStringLiteral("Gli archivi della cartella dei dati possono essere letti da ogni utente di questo "
                          "computer:\n") +
           righe.join(QLatin1Char('\n')) +
           QStringLiteral("\nPer chiuderli a chi non fa parte del gruppo del negozio, chi amministra il computer "
                          "deve togliere agli altri utenti ogni permesso (chmod -R o-rwx ") +
           c +
           QStringLiteral("); una cartella condivisa da un gruppo ha i permessi 2770 (chmod 2770 ") + c +
           QStringLiteral("): vi entrano solo il proprietario e gli utenti del gruppo, e ogni file creato dentro "
                          "prende il gruppo della cartella");
}
