// A real full disk under a transaction of two archives: a small tmpfs that
// the test fills. Needs the right to mount (root); skipped otherwise.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QFile>
#include <QTemporaryDir>

#include "platform/isam/fixture.h"

namespace {

constexpr int kRecord = 30;

QString pk(int i) { return QString("%1").arg(i, 8, 10, QChar('0')); }

// "3000 o": the notes are one letter repeated.
std::string sintesi(const QString& nota) { return std::to_string(nota.size()) + " " + nota.left(1).toStdString(); }

QString notadi(const VmxRecord& r) {
    VmxLettura l(r);
    QString nome, nota;
    l.testo(nome);
    l.testo(nota);
    return nota;
}

class DiscoPieno : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        punto = dir.path().toUtf8();
        if (::mount("tmpfs", punto.constData(), "tmpfs", 0, "size=1m") != 0)
            GTEST_SKIP() << "tmpfs non montabile qui (" << std::strerror(errno) << "): serve root";
        montato = true;
        a = dir.filePath("2002ABma");
        b = dir.filePath("2002ABmv");
        riempiarchivio(a, ha);
        riempiarchivio(b, hb);
    }
    void TearDown() override {
        if (!montato) return;
        VmxClose(ha);
        VmxClose(hb);
        if (riempitivo >= 0) ::close(riempitivo);
        ::umount2(punto.constData(), MNT_DETACH);
    }

    // One record a page: a rewrite journals one page of its own.
    void riempiarchivio(const QString& nome, qint32& h) {
        ASSERT_EQ(VmxCreate(nome, 8, 0, 0, 0, "x5$,$,#"), 0);
        ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0);
        for (int i = 0; i < kRecord; ++i) ASSERT_EQ(VmxPut(h, pk(i), rec("N", QString(3000, QChar('o')), i), 1), 0);
    }

    // Fills the file system, then gives back `liberi` pages of 4 KiB.
    void riempidisco(int liberi) {
        if (riempitivo < 0)
            riempitivo = ::open(dir.filePath("riempitivo").toUtf8().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(riempitivo, 0);
        ASSERT_EQ(::lseek(riempitivo, 0, SEEK_END), 0);
        char blocco[4096];
        std::memset(blocco, 'z', sizeof blocco);
        off_t scritti = 0;
        for (;;) {
            const ssize_t n = ::write(riempitivo, blocco, sizeof blocco);
            if (n <= 0) break;
            scritti += n;
        }
        ASSERT_EQ(errno, ENOSPC);
        ASSERT_EQ(::ftruncate(riempitivo, scritti - off_t(liberi) * 4096), 0);
    }

    void liberadisco() {
        ASSERT_EQ(::ftruncate(riempitivo, 0), 0);
        ASSERT_EQ(::lseek(riempitivo, 0, SEEK_SET), 0);
    }

    // Every record of the archive with its note, and the verification's verdict.
    void intatto(const QString& nome, qint32 h, int quanti, const QString& nota) {
        int n = 0;
        QString t, p;
        VmxRecord r;
        ASSERT_EQ(VmxBOF(h, 0), 0);
        while (VmxGet(h, 0, 2, "", t, p, r) == 0) {
            EXPECT_EQ(p.toStdString(), pk(n).toStdString());
            EXPECT_EQ(sintesi(notadi(r)), sintesi(nota)) << p.toStdString();
            ++n;
        }
        EXPECT_EQ(n, quanti);
        QString msg;
        qint32 ris = 0;
        EXPECT_EQ(VTVal(nome, msg, 0, ris), 0);
        EXPECT_EQ(msg, QString("Nessun errore rilevato,"));
    }

    QTemporaryDir dir;
    QByteArray punto;
    bool montato = false;
    QString a, b;
    qint32 ha = 0, hb = 0;
    int riempitivo = -1;
};

}  // namespace

TEST_F(DiscoPieno, ScritturaSuDiscoPienoChiudeLaTransazione) {
    riempidisco(10);
    ASSERT_EQ(VmxBeginTrans({ha, hb}), 0);
    const VmxRecord nuovo = rec("N", QString(3000, QChar('P')), 1);
    int riusciti = 0;
    qint16 stato = 0;
    for (int i = 0; i < kRecord && stato == 0; ++i) {
        stato = VmxPut(ha, pk(i), nuovo, 2);
        if (stato == 0) stato = VmxPut(hb, pk(i), nuovo, 2);
        if (stato == 0) ++riusciti;
    }
    ASSERT_EQ(stato, 11);
    EXPECT_GE(riusciti, 1);  // the posting had written to both before the disk filled
    EXPECT_EQ(VmxPut(ha, pk(0), nuovo, 2), 11);
    // With room again the transaction stays failed: nothing goes on alone.
    liberadisco();
    EXPECT_EQ(VmxPut(hb, pk(0), nuovo, 2), 11);
    EXPECT_EQ(VmxPut(ha, "NUOVO", nuovo, 1), 11);
    EXPECT_EQ(VmxDelete(hb, pk(1)), 11);
    EXPECT_TRUE(VmxInTrans());
    EXPECT_EQ(VmxCommitTrans(), 11);
    EXPECT_FALSE(VmxInTrans());
    intatto(a, ha, kRecord, QString(3000, QChar('o')));
    intatto(b, hb, kRecord, QString(3000, QChar('o')));
    // The next posting goes through.
    ASSERT_EQ(VmxBeginTrans({ha, hb}), 0);
    EXPECT_EQ(VmxPut(ha, pk(0), nuovo, 2), 0);
    EXPECT_EQ(VmxPut(hb, pk(0), nuovo, 2), 0);
    EXPECT_EQ(VmxCommitTrans(), 0);
    QString t, p;
    VmxRecord r;
    ASSERT_EQ(VmxGet(hb, 0, 0, pk(0), t, p, r), 0);
    EXPECT_EQ(notadi(r), QString(3000, QChar('P')));
}

// The commit itself meets the full disk at each of its steps in turn (the
// master journal, the journals' sync, the new pages, the journals' removal).
TEST_F(DiscoPieno, CommitSuDiscoPienoDice11) {
    for (int liberi : {0, 2, 4, 8, 16, 32}) {
        SCOPED_TRACE(liberi);
        ASSERT_EQ(VmxBeginTrans({ha, hb}), 0);
        // New records wait in memory: the files grow only at the commit.
        for (int i = kRecord; i < kRecord + 25; ++i) {
            ASSERT_EQ(VmxPut(ha, pk(i), rec("N", QString(3000, QChar('P')), i), 1), 0);
            ASSERT_EQ(VmxPut(hb, pk(i), rec("N", QString(3000, QChar('P')), i), 1), 0);
        }
        riempidisco(liberi);
        EXPECT_EQ(VmxCommitTrans(), 11);
        EXPECT_FALSE(VmxInTrans());
        liberadisco();
        intatto(a, ha, kRecord, QString(3000, QChar('o')));
        intatto(b, hb, kRecord, QString(3000, QChar('o')));
    }
}
