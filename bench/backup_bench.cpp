// Benchmark of the archive backup and restore against the zip tools on the
// same data, in the same run. Prints one figure a line:
//   backup_ratio <x>   our backup (one snapshot of all, deflate, sync, rename)
//                      against `zip -q -r -6` followed by a sync (goal <= 1.5)
//   restore_ratio <x>  our restore (temporaries, CRC, archive check, sync, rename) against
//                      `unzip -q -o` followed by a sync (goal <= 1.5)
// The data: a company year with 1,000,000 stock movements and 100,000
// articles, built through the archive layer in one transaction per archive,
// in a fresh temporary folder that is removed at the end, also on failure.
// Each figure is the minimum of 3 runs, ours and the tool's alternated, after
// one untimed run of each to warm the cache.
// Usage: backup_bench (from any directory; needs zip and unzip on the PATH)
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "safekeeping/manutenzione.h"
#include "safekeeping/ripristino.h"
#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "platform/zip/archiviozip.h"

namespace {

using orologio = std::chrono::steady_clock;

constexpr int movimenti = 1000000;
constexpr int articoli = 100000;
constexpr double spaziominimo = 1.5e9;  // data, two zips, the copies read and two restores
constexpr int giri = 3;

double misura(const std::function<bool()>& f, bool& ok) {
    const auto a = orologio::now();
    ok = f() && ok;
    return std::chrono::duration<double>(orologio::now() - a).count();
}

bool sincronizza(const QString& percorso) {
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Every file and folder below `cartella`, and the folder itself.
bool sincronizzatutto(const QString& cartella) {
    bool ok = true;
    QDirIterator it(cartella, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) ok = sincronizza(it.next()) && ok;
    return sincronizza(cartella) && ok;
}

bool svuota(const QString& cartella) {
    QDir d(cartella);
    return d.removeRecursively() && QDir().mkpath(cartella);
}

bool esegui(const QString& programma, const QStringList& argomenti, const QString& cartella = {}) {
    QProcess p;
    if (!cartella.isEmpty()) p.setWorkingDirectory(cartella);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(programma, argomenti);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool crea(const QString& codice) {
    const VoceCatalogo* v = vocecatalogo(codice);
    return VmxCreate(nomearchivio(codice), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica) == 0;
}

// Fills an archive in one transaction; `record` writes record i.
bool riempi(const QString& codice, int quanti, const std::function<qint16(qint32, int)>& record) {
    qint32 h = 0;
    if (VmxOpen(nomearchivio(codice), 0, 3, h, VmxPassword) != 0) return false;
    bool ok = VmxBeginTrans({h}) == 0;
    for (int i = 1; ok && i <= quanti; ++i) ok = record(h, i) == 0;
    if (ok)
        ok = VmxCommitTrans() == 0;
    else if (VmxInTrans())
        VmxRollbackTrans();
    return VmxClose(h) == 0 && ok;
}

bool preparadati() {
    for (const auto& v : catalogo()) {
        if (v.ambito == Ambito::azienda) continue;
        if (!crea(v.codice)) return false;
    }
    recmovimento m;
    m.tipomovimento = QStringLiteral("ca");
    m.notamovimento = QStringLiteral("Movimento di prova");
    if (!riempi(QStringLiteral("mm"), movimenti, [&](qint32 h, int i) {
            m.datamovimento = QStringLiteral("2003%1%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            m.numerodocumento = QString::number(i / 7);
            m.codicearticolo = QStringLiteral("A%1").arg(i % articoli, 8, 10, QLatin1Char('0'));
            m.quantita = i % 50;
            m.valore = (i % 9973) * 1.25;
            m.intestatario = QStringLiteral("%1").arg(51 + i % 5000, 5, 10, QLatin1Char('0'));
            return VmxPut(h, chiaveotto(i), codifica(m), 1);
        }))
        return false;
    recarticolo a;
    return riempi(QStringLiteral("ma"), articoli, [&](qint32 h, int i) {
        a.codice = QStringLiteral("A%1").arg(i, 8, 10, QLatin1Char('0'));
        a.descrizione = QStringLiteral("ARTICOLO DI PROVA NUMERO %1").arg(i);
        a.categoria = QString::number(i % 40);
        a.esistenza = i % 300;
        a.ultimoprezzoacquisto = (i % 7919) * 0.37;
        for (int l = 1; l <= 50; ++l) a.listino[l] = (i % 1000) * 1.1 + l;
        return VmxPut(h, a.codice, codifica(a), 1);
    });
}

int corpo(const QString& radice) {
    dirdati = radice + QStringLiteral("/dati/");
    annolavoro = QStringLiteral("2003");
    codazienda = QStringLiteral("AB");
    QDir().mkpath(dirdati);
    std::printf("backup_bench: preparazione di %d movimenti e %d articoli...\n", movimenti, articoli);
    std::fflush(stdout);
    if (!preparadati()) {
        std::fprintf(stderr, "backup_bench: preparazione degli archivi fallita\n");
        return 1;
    }
    const std::vector<VoceZip> voci = vocibackup(mascherebackup(annolavoro, codazienda, false));
    QStringList file;
    qint64 byte = 0;
    for (const auto& v : voci) {
        file << v.file;
        byte += QFileInfo(v.file).size();
    }
    std::printf("backup_bench: %lld file, %.0f MB\n", qint64(voci.size()), double(byte) / 1e6);

    const QString nostro = radice + QStringLiteral("/nostro.zip"), strumento = radice + QStringLiteral("/strumento.zip");
    const QString dest1 = radice + QStringLiteral("/ripristino1"), dest2 = radice + QStringLiteral("/ripristino2");
    auto backupnostro = [&] { return salvaarchivi(nostro, voci) == codicezip::fatto; };
    auto backupstrumento = [&] {
        QFile::remove(strumento);  // zip would otherwise update the old file
        return esegui(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-6"), strumento} + file) &&
               sincronizza(strumento) && sincronizza(radice);
    };
    auto ripristinonostro = [&] {
        return svuota(dest1) && ripristinaarchivi(nostro, dest1).codice == codicezip::fatto &&
               QDir(dest1).entryList(QDir::Files).size() == int(voci.size());
    };
    auto ripristinostrumento = [&] {
        return svuota(dest2) &&
               esegui(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-o"), strumento, QStringLiteral("-d"), dest2}) &&
               sincronizzatutto(dest2);
    };

    bool ok = true;
    // Warm-up, untimed.
    misura(backupnostro, ok);
    misura(backupstrumento, ok);
    misura(ripristinonostro, ok);
    misura(ripristinostrumento, ok);
    double bn = 1e300, bs = 1e300, rn = 1e300, rs = 1e300;
    for (int g = 0; ok && g < giri; ++g) {
        bn = std::min(bn, misura(backupnostro, ok));
        bs = std::min(bs, misura(backupstrumento, ok));
        rn = std::min(rn, misura(ripristinonostro, ok));
        rs = std::min(rs, misura(ripristinostrumento, ok));
    }
    if (!ok) {
        std::fprintf(stderr, "backup_bench: un backup o un ripristino non è riuscito\n");
        return 1;
    }
    std::printf("backup_seconds %.2f zip_seconds %.2f restore_seconds %.2f unzip_seconds %.2f\n", bn, bs, rn, rs);
    std::printf("backup_ratio %.3f\n", bn / bs);
    std::printf("restore_ratio %.3f\n", rn / rs);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (const char* p : {"zip", "unzip"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(p)).isEmpty()) {
            std::fprintf(stderr, "backup_bench: manca il programma %s (scripts/install-deps lo installa)\n", p);
            return 1;
        }
    }
    struct statvfs sv {};
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    if (statvfs(tmp.constData(), &sv) != 0 || double(sv.f_bavail) * double(sv.f_frsize) < spaziominimo) {
        std::fprintf(stderr, "backup_bench: spazio libero insufficiente in %s (servono circa %.1f GB)\n",
                     tmp.constData(), spaziominimo / 1e9);
        return 1;
    }
    QTemporaryDir radice(QDir::tempPath() + QStringLiteral("/backup_bench-XXXXXX"));
    if (!radice.isValid()) {
        std::fprintf(stderr, "backup_bench: cartella temporanea non creata\n");
        return 1;
    }
    // The folder and all in it go with `radice`, whatever way corpo ends.
    return corpo(radice.path());
}
