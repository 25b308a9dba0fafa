#include "platform/isam/conservati.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/file/filecartella.h"
#include "platform/isam/interno.h"

namespace {

const QString suffissoconservato = QStringLiteral(".danneggiato");
const QString codagiornale = QStringLiteral("-journal");

QByteArray nativoconservato(const QString& f) { return QFile::encodeName(f); }

bool statregolare(const QString& f, struct stat& st) {
    return ::lstat(nativoconservato(f).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool nomepresente(const QString& f) {
    struct stat st;
    return ::lstat(nativoconservato(f).constData(), &st) == 0;
}

// The archive's own data file under a kept name: what a repair stopped
// between keeping the file and replacing it leaves, cleared at the next
// start.
bool doppionedellarchivio(const struct stat& st, const QString& archivio) {
    struct stat a;
    return st.st_nlink > 1 && ::lstat(nativoconservato(archivio + QStringLiteral(".isd")).constData(), &a) == 0 &&
           a.st_dev == st.st_dev && a.st_ino == st.st_ino;
}

// Whether the files `a` and `b` hold the same bytes (either missing: both
// must be), read a block at a time.
bool stessibyte(const QString& a, const QString& b) {
    const bool ca = nomepresente(a), cb = nomepresente(b);
    if (!ca || !cb) return ca == cb;
    QFile fa, fb;
    if (!apriinlettura(fa, a) || !apriinlettura(fb, b) || fa.size() != fb.size()) return false;
    constexpr qint64 blocco = 1 << 20;
    std::unique_ptr<char[]> ba(new char[blocco]), bb(new char[blocco]);
    for (;;) {
        const qint64 na = fa.read(ba.get(), blocco), nb = fb.read(bb.get(), blocco);
        if (na != nb || na < 0) return false;
        if (na == 0) return true;
        if (std::memcmp(ba.get(), bb.get(), size_t(na)) != 0) return false;
    }
}

// `da` moved to `a`, never over a file there: false with errno EEXIST when
// `a` is taken.
bool spostasenzasostituire(const QString& da, const QString& a) {
    const QByteArray v = nativoconservato(da), n = nativoconservato(a);
    if (::renameat2(AT_FDCWD, v.constData(), AT_FDCWD, n.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    // Where the file system knows no such rename: a link never replaces.
    if (::link(v.constData(), n.constData()) != 0) return false;
    ::unlink(v.constData());
    return true;
}

}  // namespace

QString VmxNomeConservato(const QString& nome, int numero) {
    return nome + suffissoconservato + (numero > 1 ? QString::number(numero) : QString());
}

QString VmxArchivioConservato(const QString& nomefile, bool* giornale) {
    static const QRegularExpression nome(QStringLiteral("^([^./]+)\\.danneggiato([1-9][0-9]*)?(-journal)?$"));
    const auto m = nome.match(nomefile);
    if (giornale) *giornale = false;
    if (!m.hasMatch() || m.captured(2) == QLatin1String("1")) return {};
    if (giornale) *giornale = m.hasCaptured(3);
    return m.captured(1);
}

std::vector<VmxConservato> VmxConservati(const QString& cartella) {
    std::vector<VmxConservato> elenco;
    const QDir dir(cartella);
    for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        bool giornale = false;
        const QString archivio = VmxArchivioConservato(n, &giornale);
        if (archivio.isEmpty() || giornale) continue;
        VmxConservato c;
        c.file = dir.absoluteFilePath(n);
        c.archivio = dir.absoluteFilePath(archivio);
        struct stat st;
        if (!statregolare(c.file, st) || doppionedellarchivio(st, c.archivio)) continue;
        c.dimensione = qint64(st.st_size);
        c.data = QDateTime::fromSecsSinceEpoch(qint64(st.st_mtim.tv_sec));
        struct stat g;
        if (statregolare(c.file + codagiornale, g)) {
            c.giornale = true;
            c.dimensione += qint64(g.st_size);
        }
        elenco.push_back(std::move(c));
    }
    return elenco;
}

qint16 VmxEliminaConservato(const QString& file) {
    const QFileInfo i(file);
    bool giornale = false;
    const QString archivio = VmxArchivioConservato(i.fileName(), &giornale);
    struct stat st;
    if (archivio.isEmpty() || giornale || !statregolare(file, st)) return 13;
    // The archive itself under a second name: removing the name would be
    // harmless, but it is no kept original.
    if (doppionedellarchivio(st, i.dir().filePath(archivio))) return 13;
    if (::unlink(nativoconservato(file + codagiornale).constData()) != 0 && errno != ENOENT)
        return isam::statodaerrno(errno);
    if (::unlink(nativoconservato(file).constData()) != 0) return isam::statodaerrno(errno);
    return sincronizzacartella(file) ? 0 : isam::statodaerrno(EIO);
}

qint16 VmxRimettiConservato(const QString& file, const QString& archivio, QString& posto) {
    posto.clear();
    const QString nome = QFileInfo(archivio).fileName();
    // Put back once already (a restore run again after a stop, or the same
    // backup restored twice): the same bytes are not kept twice.
    for (const VmxConservato& c : VmxConservati(QFileInfo(archivio).absolutePath()))
        if (QFileInfo(c.archivio).fileName() == nome && stessibyte(c.file, file) &&
            stessibyte(c.file + codagiornale, file + codagiornale)) {
            posto = c.file;
            return 0;
        }
    const bool giornale = nomepresente(file + codagiornale);
    for (int numero = 1; numero < 100000; ++numero) {
        const QString libero = VmxNomeConservato(archivio, numero);
        if (nomepresente(libero) || nomepresente(libero + codagiornale)) continue;
        // The journal first, so that no kept file stands without it.
        if (giornale && !spostasenzasostituire(file + codagiornale, libero + codagiornale)) {
            if (errno == EEXIST) continue;
            return isam::statodaerrno(errno);
        }
        if (!spostasenzasostituire(file, libero)) {
            const int e = errno;
            if (giornale) spostasenzasostituire(libero + codagiornale, file + codagiornale);
            if (e == EEXIST) continue;
            return isam::statodaerrno(e);
        }
        posto = libero;
        return sincronizzacartella(libero) ? 0 : isam::statodaerrno(EIO);
    }
    return 8;
}
