// A rollback journal beside an archive file is played back into it by the
// first open that finds it hot. SQLite's journal does not name its database:
// a journal of another archive, brought beside this one by a hand copy of
// folders, would overwrite its pages and cut it to the other's size. So the
// journal is judged first, while no writer can start (the reserved lock is
// held): it is played only when its saved first page was this file's, and
// its original size fits the file; any other is set aside under a name of
// its own, never played and never deleted.
#include "platform/isam/giornali.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/file/filecartella.h"
#include "platform/isam/interno.h"
#include "platform/isam/pagine.h"

namespace isam {

namespace {

constexpr unsigned char kMagiaGiornale[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

std::mutex& mutexgiornali() {
    static std::mutex m;
    return m;
}
std::map<QString, QStringList>& messidaparte() {
    static std::map<QString, QStringList> m;
    return m;
}
std::map<QString, QString>& copie() {
    static std::map<QString, QString> m;
    return m;
}
std::map<QString, QString>& copiefatte() {
    static std::map<QString, QString> m;
    return m;
}

QString chiavefile(const QString& file) { return QDir::cleanPath(QFileInfo(file).absoluteFilePath()); }

bool esistegiornale(const QString& f) {
    struct stat st;
    return ::lstat(QFile::encodeName(f).constData(), &st) == 0;
}

// Copies the data file open as `f` (read through SQLite's own file, never a
// second descriptor: closing one would drop the locks held on it) and its
// journal to `copia` and `copia`-journal, made new and synced.
bool copiaprima(sqlite3_file* f, const QString& file, const QString& copia) {
    sqlite3_int64 n = 0;
    if (f->pMethods->xFileSize(f, &n) != SQLITE_OK) return false;
    const int fd = aprifile(copia, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0) return false;
    QByteArray b(1 << 16, Qt::Uninitialized);
    bool fatto = true;
    for (sqlite3_int64 o = 0; fatto && o < n; o += b.size()) {
        const int quanto = int(std::min<sqlite3_int64>(b.size(), n - o));
        fatto = f->pMethods->xRead(f, b.data(), quanto, o) == SQLITE_OK && scrivitutto(fd, b.constData(), quanto, off_t(o));
    }
    fatto = fatto && ::fsync(fd) == 0;
    ::close(fd);
    QFile g;
    if (fatto && apriinlettura(g, file + QStringLiteral("-journal"))) {
        const int gd = aprifile(copia + QStringLiteral("-journal"), O_WRONLY | O_CREAT | O_EXCL);
        fatto = gd >= 0;
        for (off_t dove = 0; fatto && !g.atEnd();) {
            const QByteArray pezzo = g.read(1 << 16);
            fatto = !pezzo.isEmpty() && scrivitutto(gd, pezzo.constData(), pezzo.size(), dove);
            dove += pezzo.size();
        }
        if (gd >= 0) {
            fatto = fatto && ::fsync(gd) == 0;
            ::close(gd);
        }
    }
    if (!fatto) {
        QFile::remove(copia);
        QFile::remove(copia + QStringLiteral("-journal"));
    }
    sincronizzacartella(copia);
    return fatto;
}

}  // namespace

Giornale giudicagiornale(sqlite3_file* f, const QString& file) {
    QFile g;
    if (!apriinlettura(g, file + QStringLiteral("-journal"))) return Giornale::nessuno;
    const QByteArray testa = g.read(28);
    // An empty journal, or one whose first byte is zero, is not hot: SQLite
    // plays nothing of it.
    if (testa.isEmpty() || testa[0] == 0) return Giornale::nessuno;
    if (testa.size() < 28 || std::memcmp(testa.constData(), kMagiaGiornale, 8) != 0) return Giornale::estraneo;
    const auto* t = reinterpret_cast<const uchar*>(testa.constData());
    const quint32 originali = be32(t + 16), settore = be32(t + 20), dimensione = be32(t + 24);
    QByteArray attuale(100, Qt::Uninitialized);
    sqlite3_int64 n = 0;
    if (f->pMethods->xFileSize(f, &n) != SQLITE_OK || n < 100 ||
        f->pMethods->xRead(f, attuale.data(), 100, 0) != SQLITE_OK)
        return Giornale::estraneo;
    quint32 propria = be16(reinterpret_cast<const uchar*>(attuale.constData()) + 16);
    if (propria == 1) propria = 65536;
    if (dimensione != propria || dimensione < 512 || dimensione > 65536 || settore < 32 || settore > 65536 ||
        originali == 0 || n < qint64(originali) * dimensione)
        return Giornale::estraneo;
    attuale.resize(qsizetype(dimensione));
    if (f->pMethods->xRead(f, attuale.data(), int(dimensione), 0) != SQLITE_OK) return Giornale::estraneo;
    // The saved pages follow the header's sector, each as its number, its
    // bytes and a checksum: the first page is among them, as every write
    // that changes the file changes its counter there.
    const qint64 passo = 8 + qint64(dimensione);
    const qint64 lunghezza = g.size();
    for (qint64 o = settore; o + passo <= lunghezza; o += passo) {
        if (!g.seek(o)) break;
        const QByteArray numero = g.read(4);
        if (numero.size() != 4) break;
        const quint32 pagina = be32(reinterpret_cast<const uchar*>(numero.constData()));
        if (pagina == 0 || pagina > originali) {
            // A write that synced its journal midway goes on after a new
            // header, at the next sector; else what was saved ends here.
            const qint64 prossimo = (o + settore - 1) / settore * settore;
            if (!g.seek(prossimo) || g.read(8) != QByteArray(reinterpret_cast<const char*>(kMagiaGiornale), 8)) break;
            o = prossimo + settore - passo;
            continue;
        }
        if (pagina != 1) continue;
        const QByteArray salvata = g.read(qint64(dimensione));
        if (salvata.size() != qsizetype(dimensione)) break;
        return primapaginaconcorde(reinterpret_cast<const uchar*>(salvata.constData()),
                                   reinterpret_cast<const uchar*>(attuale.constData()), dimensione, originali)
                   ? Giornale::proprio
                   : Giornale::estraneo;
    }
    return Giornale::estraneo;
}

QString nomedaparte(const QString& file, const QString& suffisso, int numero) {
    return nomesenzaisd(file) + suffisso + (numero > 1 ? QString::number(numero) : QString());
}

// `file` + `da` moved to the first free name "<archive>`suffisso`" (then
// "…2", "…3"), noted among the files set aside: its new path, "" when it is
// not there or could not be moved.
QString spostadaparte(const QString& file, const QString& da, const QString& suffisso) {
    const QByteArray vecchio = QFile::encodeName(file + da);
    for (int numero = 1; numero < 1000; ++numero) {
        const QString nuovo = nomedaparte(file, suffisso, numero);
        if (esistegiornale(nuovo)) continue;
        // A link: the name taken meanwhile is never replaced.
        if (::link(vecchio.constData(), QFile::encodeName(nuovo).constData()) != 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        if (::unlink(vecchio.constData()) != 0) {
            ::unlink(QFile::encodeName(nuovo).constData());
            return {};
        }
        sincronizzacartella(file);
        std::lock_guard<std::mutex> g(mutexgiornali());
        messidaparte()[chiavefile(file)] << nuovo;
        return nuovo;
    }
    return {};
}

QString mettidaparte(const QString& file) {
    return spostadaparte(file, QStringLiteral("-journal"), QStringLiteral(".giornale-estraneo"));
}

void mettidapartewal(const QString& file) {
    for (const auto& [da, suffisso] : {std::pair{"-wal", ".giornale-wal"}, std::pair{"-shm", ".indice-wal"}})
        if (esistegiornale(file + QLatin1String(da))) spostadaparte(file, QLatin1String(da), QLatin1String(suffisso));
}

Messodaparte tipomessodaparte(const QString& messo) {
    static const QRegularExpression wal(QStringLiteral("\\.giornale-wal[0-9]*$")),
        indice(QStringLiteral("\\.indice-wal[0-9]*$"));
    if (wal.match(messo).hasMatch()) return Messodaparte::wal;
    if (indice.match(messo).hasMatch()) return Messodaparte::indicewal;
    return Messodaparte::giornale;
}

QStringList giornalimessidaparte(const QString& file) {
    std::lock_guard<std::mutex> g(mutexgiornali());
    auto it = messidaparte().find(chiavefile(file));
    if (it == messidaparte().end()) return {};
    QStringList l = std::move(it->second);
    messidaparte().erase(it);
    return l;
}

void conservaprimadelgiornale(const QString& file, const QString& copia) {
    std::lock_guard<std::mutex> g(mutexgiornali());
    copiefatte().erase(chiavefile(file));
    if (copia.isEmpty()) copie().erase(chiavefile(file));
    else copie()[chiavefile(file)] = copia;
}

QString copiaprimadelgiornale(const QString& file) {
    std::lock_guard<std::mutex> g(mutexgiornali());
    const auto it = copiefatte().find(chiavefile(file));
    return it == copiefatte().end() ? QString() : it->second;
}

bool esaminagiornale(sqlite3_file* f, const QString& file) {
    if (!esistegiornale(file + QStringLiteral("-journal"))) return false;
    // A journal that names a super-journal is judged by its commit's files
    // (giornaleirrisolvibile): a bare rollback journal only is judged here.
    if (giornaleirrisolvibile(file)) return false;
    // No writer starts while the journal is judged and set aside.
    if (f->pMethods->xLock(f, SQLITE_LOCK_RESERVED) != SQLITE_OK) return false;
    bool trattenuto = false;
    switch (giudicagiornale(f, file)) {
    case Giornale::estraneo: trattenuto = mettidaparte(file).isEmpty(); break;
    case Giornale::proprio: {
        QString copia;
        {
            std::lock_guard<std::mutex> g(mutexgiornali());
            const auto it = copie().find(chiavefile(file));
            if (it != copie().end()) copia = it->second;
        }
        if (!copia.isEmpty() && !esistegiornale(copia) && giornaledaapplicare(file) && copiaprima(f, file, copia)) {
            std::lock_guard<std::mutex> g(mutexgiornali());
            copiefatte()[chiavefile(file)] = copia;
        }
        break;
    }
    case Giornale::nessuno: break;
    }
    f->pMethods->xUnlock(f, SQLITE_LOCK_SHARED);
    return trattenuto;
}

}  // namespace isam
