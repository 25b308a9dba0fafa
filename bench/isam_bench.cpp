// Benchmark of the archive layer against raw SQLite on the same data, in the
// same run. Prints one figure a line:
//   scan_ratio <x>          200,000 records read in a secondary-key order (goal <= 1.5)
//   put_ratio <x>           one durable insert with two secondary keys (goal <= 1.2)
//   counter_ratio <x>       4 processes x 1,000 locked counter takes against
//                           1 process x 4,000 (goal >= 0.5)
//   counter_duplicates <n>  values handed out twice (must be 0)
// Usage: isam_bench [folder for the data; default a temporary folder]. With
// VESKO_BENCH_RIGHE=n (see banco.h) only the 4 processes take n values in
// all, untimed, and counter_duplicates is printed.
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <set>
#include <vector>

#include <sqlite3.h>

#include "banco.h"
#include "platform/isam/isam.h"

namespace {

using orologio = std::chrono::steady_clock;

double secondi(orologio::time_point a, orologio::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// CPU time of this process: steadier than the wall clock on a busy machine,
// and the scans wait on nothing else.
double cpu() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

const char* kSpec = "x13$,x30$,$,#,#";

VmxRecord articolo(int i) {
    VmxScrittura w;
    w.testo(QString("C%1").arg((qint64(i) * 7919) % 1000003, 8, 10, QChar('0')));
    w.testo(QString("DESCRIZIONE ARTICOLO %1").arg((qint64(i) * 104729) % 99991, 6, 10, QChar('0')));
    w.testo(QStringLiteral("Nota di prova per l'articolo"));
    w.doppio(i * 1.5);
    w.doppio(i % 97);
    return w.record();
}

QString chiave(int i) { return QString("%1").arg(i, 8, 10, QChar('0')); }

double scanvmx(const QString& nome) {
    qint32 h = 0;
    VmxOpen(nome, 0, 3, h, VmxPassword);
    VmxRecord r;
    QString t, p;
    long n = 0;
    const double a = cpu();
    VmxBOF(h, 2);
    while (VmxGet(h, 2, 2, "", t, p, r) == 0) ++n;
    const double b = cpu();
    VmxClose(h);
    if (n != 200000) std::fprintf(stderr, "scan: %ld record letti\n", n);
    return b - a;
}

double scanraw(const QString& nome) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((nome + ".isd").toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT k2, pk, dati FROM r ORDER BY k2, pk", -1, &st, nullptr);
    long n = 0, byte = 0;
    const double a = cpu();
    while (sqlite3_step(st) == SQLITE_ROW) {
        byte += sqlite3_column_bytes(st, 0) + sqlite3_column_bytes(st, 1) + sqlite3_column_bytes(st, 2);
        ++n;
    }
    const double b = cpu();
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (n != 200000 || byte == 0) std::fprintf(stderr, "scan raw: %ld record letti\n", n);
    return b - a;
}

// Durable inserts, alternating blocks of ours and raw SQLite's so that the
// disk's moods fall on both alike.
double put(const QString& cartella) {
    const QString nome = cartella + "/put";
    VmxCreate(nome, 8, 0, 0, 0, kSpec);
    qint32 h = 0;
    VmxOpen(nome, 0, 3, h, VmxPassword);
    sqlite3* db = nullptr;
    sqlite3_open((cartella + "/raw.db").toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA;"
                 "CREATE TABLE r(pk TEXT PRIMARY KEY NOT NULL, dati BLOB NOT NULL, k1 TEXT NOT NULL, k2 TEXT NOT NULL)"
                 " WITHOUT ROWID; CREATE INDEX i1 ON r(k1, pk); CREATE INDEX i2 ON r(k2, pk);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO r(pk, dati, k1, k2) VALUES(?1, ?2, ?3, ?4)", -1, &ins, nullptr);
    // Paired blocks, ours then raw, and the median of their ratios: a passing
    // stall of the disk spoils one pair, not the figure.
    std::vector<double> rapporti;
    int i = 0;
    for (int blocco = 0; blocco < 40; ++blocco) {
        auto a = orologio::now();
        for (int k = 0; k < 10; ++k, ++i) VmxPut(h, chiave(i), articolo(i), 1);
        auto b = orologio::now();
        const double tv = secondi(a, b);
        a = orologio::now();
        for (int k = 0; k < 10; ++k) {
            const int j = i - 10 + k;
            const QByteArray pk = chiave(j).toUtf8();
            const VmxRecord r = articolo(j);
            const QByteArray k1 = QString("C%1").arg((qint64(j) * 7919) % 1000003, 8, 10, QChar('0')).toUtf8();
            const QByteArray k2 = QString("DESCRIZIONE ARTICOLO %1").arg((qint64(j) * 104729) % 99991, 6, 10, QChar('0')).left(30).toUtf8();
            sqlite3_bind_text(ins, 1, pk.constData(), int(pk.size()), SQLITE_STATIC);
            sqlite3_bind_blob(ins, 2, r.dati.constData(), int(r.dati.size()), SQLITE_STATIC);
            sqlite3_bind_text(ins, 3, k1.constData(), int(k1.size()), SQLITE_STATIC);
            sqlite3_bind_text(ins, 4, k2.constData(), int(k2.size()), SQLITE_STATIC);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        b = orologio::now();
        rapporti.push_back(tv / secondi(a, b));
    }
    std::sort(rapporti.begin(), rapporti.end());
    sqlite3_finalize(ins);
    sqlite3_close(db);
    VmxClose(h);
    return rapporti[rapporti.size() / 2];
}

VmxRecord contatore(qint32 v) {
    VmxScrittura w;
    w.intero32(v);
    w.testo("");
    return w.record();
}

// One locked counter take: lock, read, +1, write, flush, unlock.
qint32 prendi(qint32 h) {
    while (VmxLock(h, "mm") != 0) ::usleep(50);
    VmxRecord r;
    QString t, p;
    qint32 v = 0;
    if (VmxGet(h, 0, 1, "mm", t, p, r) == 0) {
        VmxLettura l(r);
        l.intero32(v);
    }
    ++v;
    VmxPut(h, "mm", contatore(v), 0);
    VmxFlush(h);
    VmxUnlock(h, "mm");
    return v;
}

// Takes `prese` values in each of `processi` processes; returns the time and
// the values handed out.
double contatori(const QString& nome, int processi, int prese, std::vector<int>& valori) {
    int tubo[2];
    if (pipe(tubo) != 0) return 0;
    const auto a = orologio::now();
    std::vector<pid_t> figli;
    for (int f = 0; f < processi; ++f) {
        pid_t pid = fork();
        if (pid == 0) {
            close(tubo[0]);
            qint32 h = 0;
            if (VmxOpen(nome, 0, 3, h, VmxPassword)) _exit(2);
            std::vector<int> miei;
            for (int i = 0; i < prese; ++i) miei.push_back(prendi(h));
            VmxClose(h);
            const ssize_t n = ssize_t(miei.size() * sizeof(int));
            _exit(write(tubo[1], miei.data(), size_t(n)) == n ? 0 : 3);
        }
        figli.push_back(pid);
    }
    close(tubo[1]);
    QByteArray dati;
    char buf[65536];
    ssize_t n;
    while ((n = read(tubo[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) dati.append(buf, n);
    close(tubo[0]);
    for (pid_t pid : figli) waitpid(pid, nullptr, 0);
    const auto b = orologio::now();
    valori.resize(size_t(dati.size()) / sizeof(int));
    std::memcpy(valori.data(), dati.constData(), valori.size() * sizeof(int));
    return secondi(a, b);
}

// The scan and the durable inserts, each printed as its ratio.
void scanput(const QString& cartella) {
    // Scan.
    const QString scan = cartella + "/scan";
    VmxKill(scan);
    VmxCreate(scan, 8, 0, 0, 0, kSpec);
    {
        qint32 h = 0;
        VmxOpen(scan, 0, 3, h, VmxPassword);
        VmxBeginTrans({h});
        for (int i = 0; i < 200000; ++i) VmxPut(h, chiave(i), articolo(i), 1);
        VmxCommitTrans();
        VmxClose(h);
    }
    scanraw(scan);  // warm the cache for both
    double sv = 1e9, sr = 1e9;
    for (int giro = 0; giro < 5; ++giro) {
        sv = std::min(sv, scanvmx(scan));
        sr = std::min(sr, scanraw(scan));
    }
    std::printf("scan_ratio %.2f\n", sv / sr);
    if (qEnvironmentVariableIsSet("VESKO_BENCH_DETTAGLI")) std::printf("# scan %.3f s, raw %.3f s\n", sv, sr);
    std::fflush(stdout);
    VmxKill(scan);

    // Durable inserts.
    VmxKill(cartella + "/put");
    QFile::remove(cartella + "/raw.db");
    std::printf("put_ratio %.2f\n", put(cartella));
    std::fflush(stdout);
    VmxKill(cartella + "/put");
    QFile::remove(cartella + "/raw.db");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString cartella = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    QDir().mkpath(cartella);
    const int verifica = banco::righeverifica();
    if (!verifica) scanput(cartella);

    // Counters.
    const int prese = verifica ? verifica / 4 * 4 : 4000;
    const QString pr1 = cartella + "/pr1", pr4 = cartella + "/pr4";
    VmxKill(pr1);
    VmxKill(pr4);
    VmxCreate(pr1, 10, 0, 0, 0, "&,$");
    VmxCreate(pr4, 10, 0, 0, 0, "&,$");
    std::vector<int> v1, v4;
    const double t1 = verifica ? 0 : contatori(pr1, 1, prese, v1);
    const double t4 = contatori(pr4, 4, prese / 4, v4);
    std::set<int> distinti(v4.begin(), v4.end());
    if (!verifica) std::printf("counter_ratio %.2f\n", t1 / t4);
    std::printf("counter_duplicates %zu\n",
                v4.size() - distinti.size() + (size_t(prese) - std::min(size_t(prese), v4.size())));
    for (const QString& n : {pr1, pr4}) VmxKill(n);
    return 0;
}
