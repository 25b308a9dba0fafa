// Backups and restores while other processes work on the same data
// directory: postings committed during a backup, restores killed mid-way.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <set>
#include <thread>

#include "safekeeping/manutenzione.h"
#include "safekeeping/ripristino.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"
#include "platform/zip/archiviozip.h"

namespace {

// What a child and its parent share: written by one, read by the other.
struct CondivisoBackup {
    std::atomic<int> registrazioni{0};  // postings committed
    std::atomic<int> errori{0};         // calls of the child that failed
    // Set by the parent to end the posting loop; the child reads it before each new transaction.
    std::atomic<bool> basta{false};
    // Set by a child once its restore has reached the point where it stops.
    std::atomic<bool> pronto{false};
};

// The mapping is shared and anonymous, so a fork leaves parent and child on the same memory. It
// must therefore be made before the fork.
CondivisoBackup* condiviso() {
    void* p = mmap(nullptr, sizeof(CondivisoBackup), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return new (p) CondivisoBackup;
}

// Eight digits padded with zeros, the key length the archives are created with: 7 gives
// "00000007".
QString chiave(int i) { return QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')); }

VmxRecord record(int i) {
    VmxScrittura s;
    s.testo(QStringLiteral("registrazione %1").arg(i));
    return s.record();
}

// Posts without pause: the same posting number into both archives, in one
// transaction each time.
int registra(const QString& a, const QString& b, CondivisoBackup* c) {
    qint32 ha = 0, hb = 0;
    if (VmxOpen(a, 0, 3, ha, VmxPassword) || VmxOpen(b, 0, 3, hb, VmxPassword)) return 1;
    // The number advances after a failure too, so a posting rolled back leaves the same gap in
    // both archives.
    for (int i = 1; !c->basta; ++i) {
        // The chain stops at the first call that does not return 0, so the commit is reached only
        // when both rows were written.
        const bool ok = VmxBeginTrans({ha, hb}) == 0 && VmxPut(ha, chiave(i), record(i), 1) == 0 &&
                        VmxPut(hb, chiave(i), record(i), 1) == 0 && VmxCommitTrans() == 0;
        if (!ok) {
            ++c->errori;
            // The failure may have come from the begin itself, with no transaction open to roll
            // back.
            if (VmxInTrans()) VmxRollbackTrans();
            continue;
        }
        // Counted only after the commit, so a rise seen by the parent means a whole posting is in
        // the archives.
        ++c->registrazioni;
    }
    VmxClose(ha);
    VmxClose(hb);
    return 0;
}

std::set<QString> chiavi(const QString& archivio) {
    std::set<QString> out;
    qint32 h = 0;
    if (VmxOpen(archivio, 0, 3, h, VmxPassword) != 0) return {QStringLiteral("<non si apre>")};
    QString trovata, primaria;
    VmxRecord r;
    VmxBOF(h, 0);
    while (VmxGet(h, 0, 2, QString(), trovata, primaria, r) == 0) out.insert(primaria);
    VmxClose(h);
    return out;
}

// Gives the exit status, or -1 for a child ended by a signal, so comparing with 0 catches a crash
// as well.
int attendi(pid_t pid) {
    int st = 0;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

}  // namespace

TEST(BackupIstantanea, OgniBackupTieneLeRegistrazioniIntereMentreSiRegistra) {
    QTemporaryDir dir;
    dirdati = dir.filePath("dati") + "/";
    QDir().mkpath(dirdati);
    const QString mm = dirdati + "2003ABmm", xx = dirdati + "2003ABxx";
    ASSERT_EQ(VmxCreate(mm, 8, 0, 0, 0, "$"), 0);
    ASSERT_EQ(VmxCreate(xx, 8, 0, 0, 0, "$"), 0);
    CondivisoBackup* c = condiviso();
    const pid_t pid = fork();
    // _exit skips the destructors, among them that of the temporary directory the parent still
    // uses.
    if (pid == 0) _exit(registra(mm, xx, c));
    while (c->registrazioni < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const std::vector<VoceZip> voci = vocibackup({"*.IS?"});
    ASSERT_EQ(voci.size(), 2u);
    int durante = 0;
    for (int k = 0; k < 10; ++k) {
        const int prima = c->registrazioni;
        ASSERT_EQ(salvaarchivi(dir.filePath("bk%1.zip").arg(k), voci), codicezip::fatto) << k;
        // A higher count than before the call means postings were committed while the parent was
        // busy with this backup.
        if (c->registrazioni > prima) ++durante;
    }
    c->basta = true;
    EXPECT_EQ(attendi(pid), 0);
    EXPECT_EQ(c->errori, 0);
    // Without at least one such backup the comparison below would say nothing about concurrent
    // postings.
    EXPECT_GE(durante, 1);

    for (int k = 0; k < 10; ++k) {
        const QString dest = dir.filePath("estratto%1").arg(k);
        QDir().mkpath(dest);
        Estrazione e;
        // The entry names carry the data directory; with this prefix taken off, the archives land
        // directly in the destination.
        e.prefisso = nomevoce(dirdati) + "/";
        e.destinazione = dest;
        ASSERT_EQ(estraizip(dir.filePath("bk%1.zip").arg(k), e).codice, codicezip::fatto) << k;
        const std::set<QString> a = chiavi(dest + "/2003ABmm"), b = chiavi(dest + "/2003ABxx");
        EXPECT_FALSE(a.empty()) << k;
        // Both rows of a posting share one transaction, so a number found in one archive alone
        // would mean the backup had cut a transaction in two.
        EXPECT_EQ(a, b) << "backup " << k << ": " << a.size() << " in mm, " << b.size() << " in xx";
    }
}

// A restore killed mid-way leaves its temporaries beside the targets; the
// next restore into that directory removes them. While that one runs, a
// further one is refused in words and touches nothing, its temporaries
// included; the next once none runs removes them.
TEST(BackupIstantanea, UnRipristinoInCorsoRifiutaIlSecondoEIlSuccessivoTogliGliAvanzi) {
    QTemporaryDir dir;
    dirdati = dir.filePath("dati") + "/";
    QDir().mkpath(dirdati);
    for (const char* n : {"2003ABmm", "2003ABxx"}) {
        ASSERT_EQ(VmxCreate(dirdati + n, 8, 0, 0, 0, "$"), 0);
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(dirdati + n, 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxBeginTrans({h}), 0);
        for (int i = 1; i <= 200; ++i) ASSERT_EQ(VmxPut(h, chiave(i), record(i), 1), 0);
        ASSERT_EQ(VmxCommitTrans(), 0);
        VmxClose(h);
    }
    const QString zip = dir.filePath("bk.zip");
    ASSERT_EQ(salvaarchivi(zip, vocibackup({"*.IS?"})), codicezip::fatto);

    // A restore that stops inside its first entry, until killed.
    auto fermo = [&] {
        // A new block for each child, so that "pronto" starts false again for the second one.
        CondivisoBackup* c = condiviso();
        const pid_t pid = fork();
        if (pid == 0) {
            ripristinaarchivi(zip, dirdati, {{}, [c] {
                                                 c->pronto = true;
                                                 for (;;) pause();
                                                 // Never reached; it gives the lambda its bool
                                                 // result.
                                                 return true;
                                             }});
            _exit(0);
        }
        while (!c->pronto) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return pid;
    };
    auto avanzi = [&] {
        QStringList a = QDir(dirdati).entryList({"*.ripristino-*"}, QDir::Files);
        a.sort();
        return a;
    };
    std::vector<pid_t> figli;
    // A failed ASSERT returns from the test at once; this still kills and reaps the paused child,
    // before the temporary directory declared earlier is removed.
    struct Uccidi {
        std::vector<pid_t>& figli;
        ~Uccidi() {
            for (pid_t p : figli) {
                kill(p, SIGKILL);
                attendi(p);
            }
        }
    } uccidi{figli};
    const pid_t morto = fermo();
    kill(morto, SIGKILL);
    // Waiting makes sure the killed process is really gone before the next restore starts.
    attendi(morto);
    const QStringList dimorto = avanzi();
    ASSERT_EQ(dimorto.size(), 2) << dimorto.join(' ').toStdString();  // the temporary and its lock file
    const pid_t vivo = fermo();
    figli.push_back(vivo);
    QStringList divivo = avanzi();
    // Taking out the dead restore's names leaves those of the running one, whether or not the old
    // files are still there.
    for (const QString& f : dimorto) divivo.removeAll(f);
    ASSERT_EQ(divivo.size(), 2);

    const EsitoRipristino rifiutato = ripristinaarchivi(zip, dirdati);
    EXPECT_EQ(rifiutato.codice, codicezip::altro);
    EXPECT_EQ(rifiutato.rifiuto,
              "Un ripristino degli archivi è in corso in un'altra postazione: riprovare quando è finito");
    // Exactly the running restore's two files: the dead one's are gone by now, and the refused
    // call neither removed these nor left its own.
    EXPECT_EQ(avanzi(), divivo);
    kill(vivo, SIGKILL);
    attendi(vivo);
    // The child is already reaped, and its pid could pass to another process, which the guard must
    // not kill.
    figli.clear();
    EXPECT_EQ(ripristinaarchivi(zip, dirdati).codice, codicezip::fatto);
    EXPECT_EQ(avanzi(), QStringList());
    EXPECT_EQ(chiavi(dirdati + "2003ABxx").size(), 200u);
}
