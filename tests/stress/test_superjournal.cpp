// Postings over two archives cut off by a kill in the middle of the commit,
// then recovered with the folder reached under another path; super-journals
// of commits in progress are never taken away.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <random>
#include <set>

#include "platform/isam/isam.h"
#include "stress/giornali.h"

namespace {

constexpr int kRighe = 10;  // records of a posting in each archive

VmxRecord riga(qint32 registrazione) {
    VmxScrittura w;
    w.testo(QStringLiteral("R"));
    w.intero32(registrazione);
    return w.record();
}

// The writer: postings numbered from `primo`, each all or nothing over both
// archives, each commit announced on `commit`.
int scrittore(const QString& a, const QString& b, int primo, int commit) {
    qint32 ha = 0, hb = 0;
    if (VmxOpen(a, 0, 3, ha, VmxPassword) || VmxOpen(b, 0, 3, hb, VmxPassword)) return 2;
    annunciacommit(commit);
    for (int n = primo;; ++n) {
        if (VmxBeginTrans({ha, hb})) return 3;
        for (int i = 0; i < kRighe; ++i) {
            const QString k = QString("%1%2").arg(n, 9, 10, QChar('0')).arg(i, 2, 10, QChar('0'));
            if (VmxPut(ha, k, riga(n), 1) || VmxPut(hb, k, riga(n), 1)) return 4;
        }
        if (VmxCommitTrans()) return 5;
    }
}

// Records of each posting in the archive; the first key is -1 when it does not open.
std::map<int, int> registrazionisuperjournal(const QString& nome) {
    std::map<int, int> out;
    qint32 h = 0;
    if (VmxOpen(nome, 0, 3, h, VmxPassword)) return {{-1, 0}};
    QString t, p;
    VmxRecord r;
    while (VmxGet(h, 0, 2, QString(), t, p, r) == 0) ++out[p.left(9).toInt()];
    VmxClose(h);
    return out;
}

// Super-journals of the folder that no journal names.
int superorfani(const QString& cartella) {
    const QDir dir(cartella);
    QByteArray code;
    for (const QString& g : dir.entryList({"*.isd-journal"}, QDir::Files)) {
        QFile f(dir.filePath(g));
        if (f.open(QIODevice::ReadOnly)) code += f.readAll().right(8192);
    }
    int n = 0;
    for (const QString& s : dir.entryList({"*.isd-mj*"}, QDir::Files)) n += !code.contains(s.toUtf8());
    return n;
}

}  // namespace

TEST(Superjournal, UccisoNelCommitERitrovatoSottoAltroPercorsoNessunaRegistrazioneAMeta) {
    QTemporaryDir radice;
    ASSERT_TRUE(radice.isValid());
    QString cartella = radice.filePath("dati0");
    ASSERT_TRUE(QDir().mkpath(cartella));
    ASSERT_EQ(VmxCreate(cartella + "/2002ABma", 11, 0, 0, 0, "$,&"), 0);
    ASSERT_EQ(VmxCreate(cartella + "/2002ABmm", 11, 0, 0, 0, "$,&"), 0);
    std::mt19937 caso(20020);
    std::set<int> ameta;
    int caldi = 0, superrimasti = 0, danneggiati = 0, giro = 0;
    // Enough kills in the commit to mean something; a kill that missed it
    // costs a round, up to a bound that kills steered into the commit never
    // reach.
    while (caldi < 60 && giro < 600) {
        ++giro;
        const QString a = cartella + "/2002ABma", b = cartella + "/2002ABmm";
        int tubo[2];
        ASSERT_EQ(pipe(tubo), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(tubo[0]);
            _exit(scrittore(a, b, giro * 100000, tubo[1]));
        }
        ASSERT_GT(pid, 0);
        close(tubo[1]);
        uccidinelcommit(pid, tubo[0], caso);
        int st = 0;
        waitpid(pid, &st, 0);
        // Open until the writer is gone: its next announcement never meets a
        // closed pipe and ends it outside a commit.
        close(tubo[0]);
        ASSERT_TRUE(WIFSIGNALED(st)) << "the writer stopped by itself: " << WEXITSTATUS(st);
        if (!giornalecaldo(cartella)) continue;
        ++caldi;
        // The folder reached under another path, as from another workstation.
        const QString nuova = radice.filePath(QString("dati%1").arg(giro));
        ASSERT_TRUE(QDir().rename(cartella, nuova));
        cartella = nuova;
        const auto ra = registrazionisuperjournal(cartella + "/2002ABma");
        const auto rb = registrazionisuperjournal(cartella + "/2002ABmm");
        ASSERT_FALSE(ra.count(-1));
        ASSERT_FALSE(rb.count(-1));
        std::map<int, std::pair<int, int>> tutte;
        for (auto [n, c] : ra) tutte[n].first = c;
        for (auto [n, c] : rb) tutte[n].second = c;
        for (auto [n, c] : tutte)
            if (c.first != c.second || (c.first != 0 && c.first != kRighe)) ameta.insert(n);
        for (const QString& nome : {QString("2002ABma"), QString("2002ABmm")}) {
            QString messaggio;
            qint32 n = 0;
            if (VTVal(cartella + "/" + nome, messaggio, 0, n) != 0) ++danneggiati;
        }
        superrimasti += superorfani(cartella);
    }
    EXPECT_EQ(caldi, 60);
    EXPECT_EQ(ameta.size(), 0u);
    EXPECT_EQ(danneggiati, 0);
    EXPECT_EQ(superrimasti, 0);
    std::printf("kills with a hot journal: %d of %d, half postings: %d, super-journals named by no journal: %d\n", caldi, giro,
                int(ameta.size()),
                superrimasti);
}

TEST(Superjournal, SuperGiornaleDiUnaRegistrazioneInCorsoNonVieneRimosso) {
    QTemporaryDir dir;
    const QString a = dir.filePath("2002ABma"), b = dir.filePath("2002ABmm");
    ASSERT_EQ(VmxCreate(a, 8, 0, 0, 0, "$,&"), 0);
    ASSERT_EQ(VmxCreate(b, 8, 0, 0, 0, "$,&"), 0);
    int su[2], giu[2];
    ASSERT_EQ(pipe(su), 0);
    ASSERT_EQ(pipe(giu), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        qint32 ha = 0, hb = 0;
        if (VmxOpen(a, 0, 3, ha, VmxPassword) || VmxOpen(b, 0, 3, hb, VmxPassword)) _exit(2);
        if (VmxBeginTrans({ha, hb})) _exit(3);
        char c = 1;
        if (write(su[1], &c, 1) != 1 || read(giu[0], &c, 1) != 1) _exit(4);
        VmxRollbackTrans();
        _exit(0);
    }
    ASSERT_GT(pid, 0);
    char c = 0;
    ASSERT_EQ(read(su[0], &c, 1), 1);
    // As the commit of that posting leaves it between its creation and its use.
    const QString super = dir.filePath("2002ABma.isd-mj12345698");
    {
        QFile f(super);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("/vesko-dati/2002ABma.isd-journal\0", 33));
    }
    // The first open of the folder and a cleanup while the posting is open.
    qint32 h = 0;
    EXPECT_EQ(VmxOpen(b, 0, 3, h, VmxPassword), 0);
    EXPECT_TRUE(QFile::exists(super));
    VmxPulisciCartella(dir.path());
    EXPECT_TRUE(QFile::exists(super));
    ASSERT_EQ(write(giu[1], &c, 1), 1);
    int st = 0;
    waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    VmxPulisciCartella(dir.path());
    EXPECT_FALSE(QFile::exists(super));
    VmxClose(h);
    for (int fd : {su[0], su[1], giu[0], giu[1]}) close(fd);
}
