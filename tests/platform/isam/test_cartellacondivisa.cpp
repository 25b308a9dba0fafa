// A data folder shared by several user accounts: every file the archive
// layer makes there has the modes of the umask, and no file of an archive is
// ever opened or made through a symbolic link.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fixture.h"
#include "platform/file/filecartella.h"

namespace {

mode_t modi(const QString& f) {
    struct stat st;
    return ::lstat(QFile::encodeName(f).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class Maschera {
public:
    explicit Maschera(mode_t m) : vecchia_(::umask(m)) {}
    ~Maschera() { ::umask(vecchia_); }

private:
    mode_t vecchia_;
};

}  // namespace

// The data file, the lock file, the journal of a write under way, a copy:
// each made 0666 less the umask, the journal so even beside a data file of
// narrower modes (an older program's).
TEST(CartellaCondivisa, IFileDellArchivioHannoIModiDellaMaschera) {
    for (const mode_t maschera : {mode_t(002), mode_t(022), mode_t(007)}) {
        SCOPED_TRACE(testing::Message() << std::oct << maschera);
        QTemporaryDir dir;
        const Maschera m(maschera);
        const mode_t attesi = 0666 & ~maschera;
        const QString nome = dir.filePath("2003ABgg");
        qint32 h = 0;
        creaeapri(nome, 8, "x5$,$,#", h);
        EXPECT_EQ(modi(nome + ".isd"), attesi);
        EXPECT_EQ(modi(nome + ".lck"), attesi);
        ASSERT_EQ(::chmod(QFile::encodeName(nome + ".isd").constData(), 0600), 0);
        ASSERT_EQ(VmxBeginTrans({h}), 0);
        ASSERT_EQ(VmxPut(h, "1", rec("uno"), 1), 0);
        EXPECT_EQ(modi(nome + ".isd-journal"), attesi);
        ASSERT_EQ(VmxCommitTrans(), 0);
        EXPECT_EQ(modi(nome + ".isd"), 0600u);
        EXPECT_FALSE(QFile::exists(nome + ".isd-journal"));
        ASSERT_EQ(VmxCopia(nome, dir.filePath("copia.isd")), 0);
        EXPECT_EQ(modi(dir.filePath("copia.isd")), attesi);
        VmxClose(h);
    }
}

// A link in place of the data file (to an archive elsewhere), of the lock
// file or of the journal (leading nowhere): the open, or the write that
// needs the journal, fails with 19 and names the link; the file it leads to
// is neither made nor changed, and the write is not stored.
TEST(CartellaCondivisa, UnCollegamentoAlPostoDiUnFileDellArchivioVieneRifiutato) {
    QTemporaryDir dir;
    QDir().mkdir(dir.filePath("fuori"));
    const QString nome = dir.filePath("2003ABgg"), fuori = dir.filePath("fuori/2003ABgg");
    qint32 h = 0;
    creaeapri(fuori, 8, "x5$,$,#", h);
    ASSERT_EQ(VmxPut(h, "1", rec("di fuori"), 1), 0);
    VmxClose(h);
    const QByteArray prima = [&] {
        QFile f(fuori + ".isd");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const struct {
        const char* estensione;
        const char* dove;  // where the link leads
        bool scrittura;    // refused at the write, not at the open
    } casi[] = {
        {".isd", "fuori/2003ABgg.isd", false},
        {".lck", "fuori/nuovo.lck", false},
        {".isd-journal", "fuori/nuovo.isd-journal", true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.estensione);
        VmxKill(nome);
        if (QString(c.estensione) != ".isd") {
            creaeapri(nome, 8, "x5$,$,#", h);
            VmxClose(h);
            QFile::remove(nome + c.estensione);
        }
        const QString collegamento = nome + c.estensione;
        ASSERT_TRUE(QFile::link(dir.filePath(c.dove), collegamento));
        segnacollegamento({});
        h = 0;
        const qint16 apertura = VmxOpen(nome, 0, 3, h, VmxPassword);
        if (c.scrittura) {
            ASSERT_EQ(apertura, 0);
            EXPECT_EQ(VmxPut(h, "2", rec("due"), 1), 19);
            VmxClose(h);
        } else {
            EXPECT_EQ(apertura, 19);
        }
        EXPECT_EQ(collegamentorifiutato(), collegamento);
        EXPECT_EQ(QDir(dir.filePath("fuori")).entryList(QDir::Files), QStringList({"2003ABgg.isd", "2003ABgg.lck"}));
        QFile f(fuori + ".isd");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), prima);
        ASSERT_TRUE(QFile::remove(collegamento));
        if (c.scrittura) {
            ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0);
            QString trovata, primaria;
            VmxRecord r;
            EXPECT_EQ(VmxGet(h, 0, 1, "2", trovata, primaria, r), 1);
            VmxClose(h);
        }
    }
}
