// Several processes on one archive: kills in the middle of writes, record
// locks across processes, counters taken by many processes at once.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <random>
#include <set>
#include <thread>

#include <sqlite3.h>

#include "fixture.h"

namespace {

// Runs f in a child process; the child ends with f's result as exit code.
template <typename F>
pid_t figlio(F f) {
    pid_t pid = fork();
    if (pid == 0) _exit(f());
    return pid;
}

int attendi(pid_t pid) {
    int st = 0;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::string integrita(const QString& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    std::string esito = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "?";
    sqlite3_finalize(st);
    sqlite3_close(db);
    return esito;
}

VmxRecord contatore(qint32 v) {
    VmxScrittura w;
    w.intero32(v);
    w.testo("");
    return w.record();
}

qint32 valore(const VmxRecord& r) {
    VmxLettura l(r);
    qint32 v = 0;
    l.intero32(v);
    return v;
}

// Reads the numbers a child wrote to a pipe, one int per write.
std::vector<int> leggitutto(int fd, QByteArray dati = {}) {
    std::vector<int> out;
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        dati.append(buf, n);
    }
    for (qsizetype i = 0; i + 4 <= dati.size(); i += 4) {
        int v;
        memcpy(&v, dati.constData() + i, 4);
        out.push_back(v);
    }
    return out;
}

}  // namespace

TEST(Processi, UccisoDuranteLeScrittureNonPerdeNullaDiConfermato) {
    QTemporaryDir dir;
    const QString a = dir.filePath("2002ABmm"), b = dir.filePath("2002ABma"), c = dir.filePath("2002ABpr");
    ASSERT_EQ(VmxCreate(a, 8, 5120, 0, 0, "x5$,$,#"), 0);
    ASSERT_EQ(VmxCreate(b, 8, 0, 0, 0, "x5$,$,#"), 0);
    ASSERT_EQ(VmxCreate(c, 10, 0, 0, 0, "&,$"), 0);
    std::mt19937 caso(12345);
    std::set<int> confermati;
    int prossimo = 0;
    for (int giro = 0; giro < 25; ++giro) {
        int tubo[2];
        ASSERT_EQ(pipe(tubo), 0);
        const int inizio = prossimo;
        pid_t pid = figlio([&] {
            close(tubo[0]);
            qint32 ha = 0, hb = 0, hc = 0;
            if (VmxOpen(a, 0, 3, ha, VmxPassword) || VmxOpen(b, 0, 3, hb, VmxPassword) ||
                VmxOpen(c, 0, 3, hc, VmxPassword))
                return 2;
            for (int i = inizio;; ++i) {
                const QString k = QString("%1").arg(i, 8, 10, QChar('0'));
                if (i % 2) {
                    // A plain write, then the flush: confirmed from here on.
                    if (VmxPut(ha, k, rec("P" + QString::number(i % 10), "", i), 1)) return 3;
                    VmxFlush(ha);
                } else {
                    // A posting over three archives, all or nothing.
                    if (VmxBeginTrans({ha, hb, hc})) return 4;
                    if (VmxPut(ha, k, rec("T", "", i), 1) || VmxPut(hb, k, rec("T", "", i), 1) ||
                        VmxPut(hc, "ultimo", contatore(i), 0))
                        return 5;
                    if (VmxCommitTrans()) return 6;
                }
                if (write(tubo[1], &i, sizeof i) != sizeof i) return 7;
            }
        });
        close(tubo[1]);
        // A reader in this process meanwhile: never refused, and never held
        // off for good: it reads again after the child's first write came
        // through, however late a busy machine starts the child. The child
        // is killed at a random moment after that.
        QByteArray giunti;
        {
            qint32 hr = 0;
            ASSERT_EQ(VmxOpen(a, 0, 3, hr, VmxPassword), 0);
            fcntl(tubo[0], F_SETFL, fcntl(tubo[0], F_GETFL) | O_NONBLOCK);
            const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(5 + caso() % 60);
            VmxRecord r;
            QString t, p;
            bool lettodopo = false;
            for (;;) {
                char b[4096];
                const ssize_t n = read(tubo[0], b, sizeof b);
                if (n > 0) giunti.append(b, n);
                // The child ended by itself: the checks after the kill say why.
                if (n == 0) break;
                if (lettodopo && std::chrono::steady_clock::now() >= fine) break;
                const bool giunto = giunti.size() >= 4;
                qint16 s = VmxGet(hr, 1, 1, "P5", t, p, r);
                EXPECT_TRUE(s == 0 || s == 1) << s;
                lettodopo = lettodopo || giunto;
            }
            VmxClose(hr);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        fcntl(tubo[0], F_SETFL, fcntl(tubo[0], F_GETFL) & ~O_NONBLOCK);
        std::vector<int> valori = leggitutto(tubo[0], giunti);
        for (int v : valori) {
            confermati.insert(v);
            prossimo = std::max(prossimo, v + 1);
        }
        close(tubo[0]);
        prossimo += 1;  // the write in flight at the kill may or may not be there
        for (const QString& f : {a, b, c}) {
            // Opening rolls a hot journal back; then the file must be sound.
            qint32 h = 0;
            ASSERT_EQ(VmxOpen(f, 0, 3, h, VmxPassword), 0);
            VmxClose(h);
            ASSERT_EQ(integrita(f + ".isd"), "ok") << "giro " << giro;
        }
    }
    ASSERT_GT(confermati.size(), 20u);
    qint32 ha = 0, hb = 0, hc = 0;
    ASSERT_EQ(VmxOpen(a, 0, 3, ha, VmxPassword), 0);
    ASSERT_EQ(VmxOpen(b, 0, 3, hb, VmxPassword), 0);
    ASSERT_EQ(VmxOpen(c, 0, 3, hc, VmxPassword), 0);
    VmxRecord r;
    QString t, p;
    for (int v : confermati)
        EXPECT_EQ(VmxGet(ha, 0, 1, QString("%1").arg(v, 8, 10, QChar('0')), t, p, r), 0) << v;
    // Every posting is in both archives or in neither.
    ASSERT_EQ(VmxBOF(ha, 0), 0);
    int postingsA = 0, postingsB = 0;
    while (VmxGet(ha, 0, 2, "", t, p, r) == 0) {
        if (p.toInt() % 2) continue;
        ++postingsA;
        VmxRecord rb;
        QString tb, pb;
        EXPECT_EQ(VmxGet(hb, 0, 1, p, tb, pb, rb), 0) << p.toStdString();
    }
    ASSERT_EQ(VmxBOF(hb, 0), 0);
    while (VmxGet(hb, 0, 2, "", t, p, r) == 0) ++postingsB;
    EXPECT_EQ(postingsA, postingsB);
    // The counter of the last posting matches the highest posting written.
    ASSERT_EQ(VmxGet(hc, 0, 1, "ultimo", t, p, r), 0);
    const qint32 ultimo = valore(r);
    ASSERT_EQ(VmxGet(hb, 0, 1, "99999999", t, p, r), 1);
    ASSERT_EQ(VmxGet(hb, 0, 4, "", t, p, r), 0);
    EXPECT_EQ(p.toInt(), ultimo);
    VmxClose(ha);
    VmxClose(hb);
    VmxClose(hc);
}

// A transaction larger than the connection's page cache writes pages into
// the data file before its commit, once its journal is on the disk. A
// writer killed then, with the journal's writes gathered, leaves a journal
// that puts every page back: the archive is as it was, and whole.
TEST(Processi, UccisoDopoCheLaTransazioneHaScrittoNelFileTornaTuttoComEra) {
    QTemporaryDir dir;
    const QString nome = dir.filePath("2002GRzz");
    qint32 h = 0;
    ASSERT_NO_FATAL_FAILURE(creaeapri(nome, 8, "x5$,$,#", h));
    constexpr int quanti = 40000;  // about 30 MB of pages, past the 16 MB cache
    const QString nota(600, QLatin1Char('n'));
    const auto chiave = [](int i) { return QString::number(i).rightJustified(8, '0'); };
    ASSERT_EQ(VmxBeginTrans({h}), 0);
    for (int i = 0; i < quanti; ++i) ASSERT_EQ(VmxPut(h, chiave(i), rec("PRIMA", nota, i), 1), 0);
    ASSERT_EQ(VmxCommitTrans(), 0);
    VmxClose(h);
    const pid_t pid = figlio([&] {
        qint32 w = 0;
        if (VmxOpen(nome, 0, 3, w, VmxPassword) != 0 || VmxBeginTrans({w}) != 0) return 1;
        for (int i = 0; i < quanti; ++i)
            if (VmxPut(w, chiave(i), rec("DOPO", nota, -i), 2) != 0) return 2;
        // Killed before the commit, with the spilled pages in the file.
        kill(getpid(), SIGKILL);
        return 3;
    });
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFSIGNALED(st));
    ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0);
    VmxRecord r;
    QString t, k;
    for (int i : {0, quanti / 2, quanti - 1}) {
        ASSERT_EQ(VmxGet(h, 0, 0, chiave(i), t, k, r), 0);
        EXPECT_EQ(nomedi(r), "PRIMA") << i;
    }
    VmxClose(h);
    EXPECT_EQ(integrita(nome + ".isd"), "ok");
}

TEST(Processi, BloccoTenutoRifiutatoERilasciatoAllaMorte) {
    QTemporaryDir dir;
    const QString n = dir.filePath("2002ABpr");
    ASSERT_EQ(VmxCreate(n, 10, 0, 0, 0, "&,$"), 0);
    int pronto[2], fine[2];
    ASSERT_EQ(pipe(pronto), 0);
    ASSERT_EQ(pipe(fine), 0);
    pid_t pid = figlio([&] {
        qint32 h = 0;
        if (VmxOpen(n, 0, 3, h, VmxPassword) || VmxLock(h, "conto")) return 2;
        char c = 'x';
        if (write(pronto[1], &c, 1) != 1) return 3;
        for (;;) pause();  // holds the lock until killed
    });
    char c;
    ASSERT_EQ(read(pronto[0], &c, 1), 1);
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(n, 0, 3, h, VmxPassword), 0);
    EXPECT_TRUE(VmxInUso(n));
    EXPECT_EQ(VmxLock(h, "conto"), 3);  // held elsewhere: refused at once
    EXPECT_EQ(VmxLock(h, "xx"), 0);     // a key with no record, free
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(VmxLock(h, "conto"), 0);  // released with its holder's death
    // The other way round: the child is refused while we hold it.
    pid = figlio([&] {
        qint32 h2 = 0;
        if (VmxOpen(n, 0, 3, h2, VmxPassword)) return 2;
        return VmxLock(h2, "conto") == 3 && VmxLock(h2, "altro") == 0 ? 0 : 1;
    });
    EXPECT_EQ(attendi(pid), 0);
    VmxClose(h);
    for (int fd : {pronto[0], pronto[1], fine[0], fine[1]}) close(fd);
}

// A walk holds thousands of locks until its transaction commits: another
// process sees every one as held meanwhile (the deferred unlocks included)
// and gets them all after the commit. Taking them writes nothing to the
// folder: the lock file stays empty.
TEST(Processi, MigliaiaDiBlocchiTenutiFinoAlCommitSenzaScrivereNulla) {
    QTemporaryDir dir;
    const QString n = dir.filePath("2002ABma");
    ASSERT_EQ(VmxCreate(n, 10, 0, 0, 0, "&,$"), 0);
    constexpr int kChiavi = 3000;
    const auto chiave = [](int i) { return QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')); };
    int pronto[2], via[2];
    ASSERT_EQ(pipe(pronto), 0);
    ASSERT_EQ(pipe(via), 0);
    const pid_t pid = figlio([&] {
        qint32 h = 0;
        if (VmxOpen(n, 0, 3, h, VmxPassword) || VmxBeginTrans({h})) return 2;
        for (int i = 0; i < kChiavi; ++i)
            if (VmxLock(h, chiave(i)) || VmxUnlock(h, chiave(i))) return 3;
        char c = 'x';
        if (write(pronto[1], &c, 1) != 1 || read(via[0], &c, 1) != 1) return 4;
        if (VmxCommitTrans()) return 5;
        if (write(pronto[1], &c, 1) != 1) return 6;
        for (;;) pause();  // the handle stays open, holding nothing
    });
    char c;
    ASSERT_EQ(read(pronto[0], &c, 1), 1);
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(n, 0, 3, h, VmxPassword), 0);
    for (int i = 0; i < kChiavi; i += 7) EXPECT_EQ(VmxLock(h, chiave(i)), 3) << i;
    EXPECT_EQ(VmxLock(h, chiave(kChiavi)), 0);
    EXPECT_EQ(VmxUnlock(h, chiave(kChiavi)), 0);
    EXPECT_EQ(QFileInfo(n + ".lck").size(), 0);
    ASSERT_EQ(write(via[1], &c, 1), 1);
    ASSERT_EQ(read(pronto[0], &c, 1), 1);
    for (int i = 0; i < kChiavi; ++i) EXPECT_EQ(VmxLock(h, chiave(i)), 0) << i;
    for (int i = 0; i < kChiavi; ++i) VmxUnlock(h, chiave(i));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    VmxClose(h);
    for (int fd : {pronto[0], pronto[1], via[0], via[1]}) close(fd);
}

// Keys that differ only in their last character are still locks of their
// own: releasing one in the middle of a run leaves its neighbours held.
TEST(Processi, ChiaviViciniSonoBlocchiDistinti) {
    QTemporaryDir dir;
    const QString n = dir.filePath("2002ABma");
    qint32 h = 0;
    ASSERT_NO_FATAL_FAILURE(creaeapri(n, 10, "&,$", h));
    for (const char* k : {"A1", "A2", "A3", "A4", "A5"}) ASSERT_EQ(VmxLock(h, k), 0);
    ASSERT_EQ(VmxUnlock(h, "A3"), 0);
    const pid_t pid = figlio([&] {
        qint32 h2 = 0;
        if (VmxOpen(n, 0, 3, h2, VmxPassword)) return 2;
        for (const char* k : {"A1", "A2", "A4", "A5"})
            if (VmxLock(h2, k) != 3) return 3;
        return VmxLock(h2, "A3") == 0 && VmxLock(h2, "A6") == 0 && VmxLock(h2, "A0") == 0 ? 0 : 4;
    });
    EXPECT_EQ(attendi(pid), 0);
    VmxClose(h);
}

TEST(Processi, QuattroProcessiPrendonoContatoriDistinti) {
    QTemporaryDir dir;
    const QString n = dir.filePath("2002ABpr");
    ASSERT_EQ(VmxCreate(n, 10, 0, 0, 0, "&,$"), 0);
    constexpr int kProcessi = 4, kPrese = 1000;
    int tubo[2];
    ASSERT_EQ(pipe(tubo), 0);
    std::vector<pid_t> figli;
    for (int f = 0; f < kProcessi; ++f) {
        figli.push_back(figlio([&] {
            close(tubo[0]);
            qint32 h = 0;
            if (VmxOpen(n, 0, 3, h, VmxPassword)) return 2;
            VmxRecord r;
            QString t, p;
            for (int i = 0; i < kPrese; ++i) {
                while (VmxLock(h, "mm") != 0) usleep(100);
                qint16 s = VmxGet(h, 0, 1, "mm", t, p, r);
                qint32 v = s == 0 ? valore(r) : 0;
                if (s != 0 && s != 1) return 3;
                ++v;
                if (VmxPut(h, "mm", contatore(v), 0)) return 4;
                VmxFlush(h);
                VmxUnlock(h, "mm");
                int x = v;
                if (write(tubo[1], &x, sizeof x) != sizeof x) return 5;
            }
            return 0;
        }));
    }
    close(tubo[1]);
    const auto valori = leggitutto(tubo[0]);
    close(tubo[0]);
    for (pid_t pid : figli) EXPECT_EQ(attendi(pid), 0);
    std::set<int> distinti(valori.begin(), valori.end());
    EXPECT_EQ(valori.size(), size_t(kProcessi * kPrese));
    EXPECT_EQ(distinti.size(), size_t(kProcessi * kPrese));
    EXPECT_EQ(*distinti.rbegin(), kProcessi * kPrese);
}

TEST(Processi, UnLettoreVedeSubitoCiòCheUnAltroHaScritto) {
    QTemporaryDir dir;
    const QString n = dir.filePath("2002ABpc");
    qint32 h = 0;
    ASSERT_NO_FATAL_FAILURE(creaeapri(n, 5, "x5$,$,#", h));
    ASSERT_EQ(VmxPut(h, "00001", rec("AAA"), 1), 0);
    ASSERT_EQ(VmxPut(h, "00003", rec("CCC"), 1), 0);
    VmxRecord r;
    QString t, p;
    ASSERT_EQ(VmxGet(h, 1, 1, "AAA", t, p, r), 0);  // the batch now holds AAA, CCC
    EXPECT_EQ(attendi(figlio([&] {
                  qint32 h2 = 0;
                  if (VmxOpen(n, 0, 3, h2, VmxPassword)) return 2;
                  if (VmxPut(h2, "00002", rec("BBB"), 1) || VmxDelete(h2, "00003")) return 3;
                  return int(VmxClose(h2));
              })),
              0);
    ASSERT_EQ(VmxGet(h, 1, 2, "", t, p, r), 0);
    EXPECT_EQ(t, QString("BBB"));
    EXPECT_EQ(VmxGet(h, 1, 2, "", t, p, r), 1);
    // Uncommitted work of a posting is not seen by another process (forked
    // before the transaction begins, so that it shares none of it).
    int via[2];
    ASSERT_EQ(pipe(via), 0);
    pid_t lettore = figlio([&] {
        char c;
        if (read(via[0], &c, 1) != 1) return 9;
        qint32 h2 = 0;
        VmxRecord r2;
        QString t2, p2;
        if (VmxOpen(n, 0, 3, h2, VmxPassword)) return 2;
        return int(VmxGet(h2, 1, 1, "DDD", t2, p2, r2));
    });
    ASSERT_EQ(VmxBeginTrans({h}), 0);
    ASSERT_EQ(VmxPut(h, "00004", rec("DDD"), 1), 0);
    char c = 'x';
    ASSERT_EQ(write(via[1], &c, 1), 1);
    EXPECT_EQ(attendi(lettore), 1);
    close(via[0]);
    close(via[1]);
    ASSERT_EQ(VmxCommitTrans(), 0);
    VmxClose(h);
}

// A reservation is granted only on an archive no handle has open, holds it
// against every open until released, and an open that waited for it finds
// the file the name has then: a file replaced under the reservation is never
// written through a handle of the old one.
TEST(Processi, RiservaTieneLArchivioEUnAperturaTrovaIlFileNuovo) {
    QTemporaryDir dir;
    const QString n = dir.filePath("2002ABmm");
    qint32 h = 0;
    creaeapri(n, 8, "x5$,$,#", h);
    ASSERT_EQ(VmxPut(h, "1", rec("vecchio"), 1), 0);
    qint32 r = 0;
    EXPECT_EQ(VmxRiserva(n, r), 15);  // open here
    EXPECT_EQ(r, 0);
    ASSERT_EQ(VmxClose(h), 0);
    EXPECT_EQ(VmxRiserva(dir.filePath("manca"), r), 13);
    // Another workstation, started before the reservation (a child would
    // share its lock), opens the archive once it is reserved and writes
    // once it can.
    int via[2];
    ASSERT_EQ(pipe(via), 0);
    const pid_t pid = figlio([&] {
        close(via[1]);
        char c = 0;
        if (read(via[0], &c, 1) != 1) return 4;
        qint32 h2 = 0;
        if (VmxOpen(n, 0, 3, h2, VmxPassword)) return 2;
        VmxRecord letto;
        QString t, p;
        if (VmxGet(h2, 0, 1, "1", t, p, letto) || nomedi(letto) != "nuovo") return 1;
        return VmxPut(h2, "2", rec("scritto"), 1) == 0 && VmxClose(h2) == 0 ? 0 : 3;
    });
    close(via[0]);
    ASSERT_EQ(VmxRiserva(n, r), 0);
    EXPECT_TRUE(VmxInUso(n));
    qint32 altra = 0;
    EXPECT_EQ(VmxRiserva(n, altra), 15);
    QString messaggio;
    EXPECT_EQ(VTRepair(n, messaggio, 0, 2), 15);
    char c = 1;
    ASSERT_EQ(write(via[1], &c, 1), 1);
    close(via[1]);
    // The archive replaced under the reservation by one holding "nuovo".
    const QString nuovo = dir.filePath("2002ABnn");
    creaeapri(nuovo, 8, "x5$,$,#", h);
    ASSERT_EQ(VmxPut(h, "1", rec("nuovo"), 1), 0);
    ASSERT_EQ(VmxClose(h), 0);
    ASSERT_EQ(::rename(qPrintable(nuovo + ".isd"), qPrintable(n + ".isd")), 0);
    EXPECT_EQ(VmxLascia(r), 0);
    EXPECT_EQ(VmxLascia(r), 4);
    EXPECT_EQ(attendi(pid), 0);
    ASSERT_EQ(VmxOpen(n, 0, 3, h, VmxPassword), 0);
    VmxRecord letto;
    QString t, p;
    ASSERT_EQ(VmxGet(h, 0, 1, "2", t, p, letto), 0);
    EXPECT_EQ(nomedi(letto), "scritto");
    VmxClose(h);
}
