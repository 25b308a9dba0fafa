// The rule for the files of a data folder: modes from the umask, a file that
// takes another's place no narrower than it, no link ever followed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/file/filecartella.h"

namespace {

mode_t modi(const QString& f) {
    struct stat st;
    return ::lstat(QFile::encodeName(f).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

QByteArray contenuto(const QString& f) {
    QFile file(f);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<illeggibile>");
}

class FileCartella : public ::testing::Test {
public:
    void SetUp() override { vecchia = ::umask(022); }
    void TearDown() override { ::umask(vecchia); }
    QString file(const char* nome) const { return dir.filePath(nome); }
    // A private file outside the folder and a link to it in the folder.
    QString collega(const char* nome) {
        const QString fuori = file("privato");
        QFile f(fuori);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("segreto");
        f.close();
        EXPECT_EQ(::chmod(QFile::encodeName(fuori).constData(), 0600), 0);
        EXPECT_TRUE(QFile::link(fuori, file(nome)));
        return fuori;
    }
    QTemporaryDir dir;
    mode_t vecchia = 022;
};

}  // namespace

// A new file gets 0666 less the umask, whatever the umask; one that takes
// another's place keeps at least the modes of the one it replaces and never
// gets the world-write bit from it.
TEST_F(FileCartella, IModiVengonoDallaMascheraEIlSostitutoNonERistretto) {
    const struct {
        mode_t maschera;
        mode_t vecchio;  // 0: nothing replaced
        mode_t atteso;
    } casi[] = {
        {002, 0, 0664}, {022, 0, 0644}, {077, 0, 0600},
        {022, 0664, 0664}, {002, 0644, 0664}, {002, 0666, 0664}, {077, 0640, 0640}, {000, 0600, 0666},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << std::oct << c.maschera << " " << c.vecchio);
        QFile::remove(file("nuovo"));
        QFile::remove(file("vecchio"));
        ::umask(c.maschera);
        EXPECT_EQ(modicreazione(), 0666 & ~c.maschera);
        if (c.vecchio) {
            const int v = ::open(QFile::encodeName(file("vecchio")).constData(), O_WRONLY | O_CREAT, 0600);
            ASSERT_GE(v, 0);
            ASSERT_EQ(::fchmod(v, c.vecchio), 0);
            ::close(v);
        }
        bool creato = false;
        const int fd = aprifile(file("nuovo"), O_RDWR | O_CREAT, &creato);
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(creato);
        comesostituito(fd, file("vecchio"));
        ::close(fd);
        EXPECT_EQ(modi(file("nuovo")), c.atteso);
        // Opened again, it is not made, nor are its modes touched.
        ASSERT_EQ(::chmod(QFile::encodeName(file("nuovo")).constData(), 0640), 0);
        const int di_nuovo = aprifile(file("nuovo"), O_RDWR | O_CREAT, &creato);
        ASSERT_GE(di_nuovo, 0);
        EXPECT_FALSE(creato);
        ::close(di_nuovo);
        EXPECT_EQ(modi(file("nuovo")), 0640u);
    }
}

// A link in the folder is never opened, created through, or replaced through
// whatever the way in: the file it leads to keeps its bytes and modes, no
// file is made where a dangling one leads, and the refusal names the link.
TEST_F(FileCartella, UnCollegamentoNonESeguitoEVieneNominato) {
    const QString fuori = collega("blocco");
    for (const int flag : {O_RDONLY, O_RDWR, O_RDWR | O_CREAT, O_WRONLY | O_CREAT | O_TRUNC}) {
        SCOPED_TRACE(flag);
        segnacollegamento({});
        bool creato = true;
        EXPECT_EQ(aprifile(file("blocco"), flag, &creato), -1);
        EXPECT_EQ(errno, ELOOP);
        EXPECT_FALSE(creato);
        EXPECT_EQ(collegamentorifiutato(), file("blocco"));
    }
    EXPECT_FALSE(scriviintero(file("blocco"), "altro"));
    EXPECT_EQ(contenuto(fuori), "segreto");
    EXPECT_EQ(modi(fuori), 0600u);
    EXPECT_FALSE(comesostituito(file("blocco"), fuori));
    EXPECT_EQ(modi(fuori), 0600u);

    ASSERT_TRUE(QFile::link(file("manca"), file("pendente")));
    EXPECT_EQ(aprifile(file("pendente"), O_RDWR | O_CREAT), -1);
    EXPECT_FALSE(QFile::exists(file("manca")));
    EXPECT_EQ(testocollegamento(file("pendente")),
              "Al posto del file " + file("pendente") +
                  " nella cartella dei dati c'è un collegamento simbolico, che il programma non segue: nulla è stato "
                  "aperto né scritto attraverso di esso. Eliminare il collegamento (se serve, rimettere al suo posto "
                  "il file vero), poi riprovare");
}

// A file written whole takes the place of the old one with at least its
// modes, and leaves nothing beside it.
TEST_F(FileCartella, UnFileScrittoInteroTieneIModiDelVecchio) {
    ::umask(022);
    QFile f(file("segno"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("vecchio");
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(file("segno")).constData(), 0664), 0);
    EXPECT_TRUE(scriviintero(file("segno"), "nuovo"));
    EXPECT_EQ(contenuto(file("segno")), "nuovo");
    EXPECT_EQ(modi(file("segno")), 0664u);
    EXPECT_TRUE(scriviintero(file("altro"), "primo"));
    EXPECT_EQ(modi(file("altro")), 0644u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"altro", "segno"}));
}

namespace {

std::vector<std::pair<PassoScrittura, QString>> passi;
void annota(PassoScrittura passo, const QString& percorso) { passi.emplace_back(passo, percorso); }

}  // namespace

// A file written whole outlives a power cut: the new file is synced under
// its name aside, then takes the place of the old one, then the folder that
// holds the new name is synced, in that order. A rename that fails reports
// no step past the sync, leaves the old content and nothing beside it.
TEST_F(FileCartella, UnFileScrittoInteroESincronizzatoConLaSuaCartella) {
    passi.clear();
    osservascritture(annota);
    EXPECT_TRUE(scriviintero(file("rr"), "/dati/\r\n"));
    ASSERT_EQ(passi.size(), 3u);
    EXPECT_EQ(passi[0].first, PassoScrittura::filesincronizzato);
    EXPECT_TRUE(passi[0].second.startsWith(file("rr.nuovo-"))) << passi[0].second.toStdString();
    EXPECT_EQ(passi[1], std::make_pair(PassoScrittura::rinominato, file("rr")));
    EXPECT_EQ(passi[2], std::make_pair(PassoScrittura::cartellasincronizzata, file("rr")));
    EXPECT_EQ(contenuto(file("rr")), "/dati/\r\n");

    passi.clear();
    ASSERT_TRUE(QDir(dir.path()).mkdir("cartella"));
    EXPECT_FALSE(scriviintero(file("cartella"), "altro"));
    ASSERT_EQ(passi.size(), 1u);
    EXPECT_EQ(passi[0].first, PassoScrittura::filesincronizzato);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"cartella", "rr"}));
    osservascritture(nullptr);
}
