// The archives of a folder: a name against a mask, the list, whether one
// is in use, a copy, the description of an open one.
#include "platform/isam/maniglie.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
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

#include "platform/file/filecartella.h"
#include "platform/isam/guasti.h"
#include "platform/isam/interno.h"
#include "platform/isam/isam.h"

using namespace isam;

namespace {

QRegularExpression espressionemaschera(const QString& maschera) {
    return QRegularExpression(
        QRegularExpression::wildcardToRegularExpression(maschera, QRegularExpression::UnanchoredWildcardConversion),
        QRegularExpression::CaseInsensitiveOption);
}

bool corrisponde(const QRegularExpression& re, const QString& nomefile) {
    const auto m = re.match(nomefile);
    return m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == nomefile.size();
}

// A name the mask matches only as itself, whatever its case: no wildcard
// in it.
bool senzajolly(const QString& nome) {
    return !nome.contains(QLatin1Char('*')) && !nome.contains(QLatin1Char('?')) && !nome.contains(QLatin1Char('['));
}

}  // namespace

bool VmxMaschera(const QString& nomefile, const QString& maschera) {
    return corrisponde(espressionemaschera(maschera), nomefile);
}

VmxElenco::VmxElenco(const QString& cartella) : cartella_(cartella) {
    const QDir dir(cartella);
    for (const QString& f : dir.entryList(QDir::Files, QDir::Name))
        if (f.endsWith(QStringLiteral(".isd"))) file_.push_back(f);
    chiavi_.reserve(file_.size());
    for (const QString& f : file_) chiavi_.push_back(f.toCaseFolded());
    std::sort(chiavi_.begin(), chiavi_.end());
}

std::vector<QString> VmxElenco::archivi(const QString& maschera) const {
    std::vector<QString> out;
    const QDir dir(cartella_);
    // The mask made once for the whole folder.
    const QRegularExpression re = espressionemaschera(maschera);
    for (const QString& f : file_)
        if (corrisponde(re, f)) out.push_back(dir.absoluteFilePath(f.left(f.size() - 4)));
    return out;
}

bool VmxElenco::presente(const QString& nome) const {
    const QString file = QFileInfo(nome).fileName() + QStringLiteral(".isd");
    if (!senzajolly(file)) return !archivi(file).empty();
    return std::binary_search(chiavi_.begin(), chiavi_.end(), file.toCaseFolded());
}

std::vector<QString> VmxArchivi(const QString& cartella, const QString& maschera) {
    return VmxElenco(cartella).archivi(maschera);
}

bool VmxPresente(const QString& nome) {
    const QFileInfo f(nome);
    const QString file = f.fileName() + QStringLiteral(".isd");
    // The file under its very name, not through a link: present. A hidden
    // name the folder's reading would not list.
    struct stat st;
    if (senzajolly(file) && !file.startsWith(QLatin1Char('.')) &&
        ::lstat(QFile::encodeName(f.absolutePath() + QLatin1Char('/') + file).constData(), &st) == 0 &&
        S_ISREG(st.st_mode))
        return true;
    return VmxElenco(f.absolutePath()).presente(nome);
}

bool VmxInUso(const QString& nome) {
    int fd = aprifile(nomesenzaisd(nome) + QStringLiteral(".lck"), O_RDWR);
    if (fd < 0) return false;
    bool libero = lockofd(fd, F_WRLCK, kAperto);
    ::close(fd);
    return !libero;
}

namespace {

// A reservation of this process: its lock file, and whether it made it.
struct Riserva {
    int fd = -1;
    QByteArray lck;
    bool creato = false;
};
std::unordered_map<qint32, Riserva> riserve;
qint32 ultimariserva = 0;

}  // namespace

qint16 VmxRiserva(const QString& nome, qint32& riserva) {
    riserva = 0;
    const QString base = nomesenzaisd(nome);
    const QString dati = QFileInfo(filedati(base)).absoluteFilePath();
    if (!QFileInfo::exists(dati)) return 13;
    // A kept connection of this process would outlive the file it was on.
    scartaritirate(dati);
    Riserva r;
    r.lck = (base + QStringLiteral(".lck")).toUtf8();
    r.fd = aprifile(QFile::decodeName(r.lck), O_RDWR | O_CREAT, &r.creato);
    if (r.fd < 0) return statodaerrno(errno);
    // Exclusive against the open marks of every handle, of this process too
    // (each handle has the lock file open on its own).
    if (!lockofd(r.fd, F_WRLCK, kAperto)) {
        ::close(r.fd);
        return 15;
    }
    riserva = ++ultimariserva;
    riserve[riserva] = r;
    return 0;
}

qint16 VmxLascia(qint32 riserva) {
    auto it = riserve.find(riserva);
    if (it == riserve.end()) return 4;
    // A lock file it made goes with it, while still held: an open waiting
    // on it finds it gone and takes the one the name has then.
    if (it->second.creato) ::unlink(it->second.lck.constData());
    ::close(it->second.fd);
    riserve.erase(it);
    return 0;
}

qint16 VmxCopia(const QString& nome, const QString& destinazione) {
    qint16 stato = 0;
    sqlite3* src = apridb(filedati(nomesenzaisd(nome)), false, stato);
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

qint16 VmxRinomina(const QString& da, const QString& a) {
    if (qint16 s = postazioniammesse()) return s;
    const QString vecchio = filedati(nomesenzaisd(da)), nuovo = filedati(nomesenzaisd(a));
    if (!QFileInfo::exists(vecchio)) return 13;
    const QString percorso = QFileInfo(vecchio).absoluteFilePath();
    scartaritirate(percorso);
    for (const auto& [h, ar] : archivi)
        if (ar->percorso == percorso) return 15;
    if (VmxInUso(da) || QFileInfo::exists(vecchio + QStringLiteral("-journal"))) return 15;
    const QByteArray v = vecchio.toUtf8(), n = nuovo.toUtf8();
    // In one step where the file system can do it without replacing: the
    // archive is never under two names, not even when the process is killed.
    // Out of a folder set aside the caller syncs the destination once.
    const bool sincronizza = !inprovvisoria(vecchio);
    if (::renameat2(AT_FDCWD, v.constData(), AT_FDCWD, n.constData(), RENAME_NOREPLACE) == 0) {
        if (sincronizza) {
            sincronizzacartella(nuovo);
            sincronizzacartella(vecchio);
        }
        const qint16 stato = VmxKill(nomesenzaisd(da));  // its side files, if any
        return stato == 13 ? 0 : stato;
    }
    if (errno == EEXIST) return 8;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return statodaerrno(errno);
    // Elsewhere (some network shares): a link never replaces an existing
    // file, and the new name is on the disk before the old one goes.
    if (::link(v.constData(), n.constData()) != 0) return errno == EEXIST ? 8 : statodaerrno(errno);
    if (sincronizza) sincronizzacartella(nuovo);
    const qint16 stato = VmxKill(nomesenzaisd(da));
    // The old name still there: nothing moved, so the new name goes too and
    // the failure is true. Once it is gone, the move is done.
    if (QFileInfo::exists(vecchio)) {
        if (stato != 0) ::unlink(n.constData());
        return stato;
    }
    return 0;
}

qint16 VmxDescrizione(qint32 handle, QString& specifica, qint16& lunghezzachiave) {
    Archivio* a = trova(handle);
    if (!a) return 4;
    specifica = a->meta.specifica;
    lunghezzachiave = qint16(a->meta.lunghezzachiave);
    return 0;
}

