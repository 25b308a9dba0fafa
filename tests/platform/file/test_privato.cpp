// What the program writes outside its data folder: its own folder in the
// temporary folder only when it is its own and closed, removals that never
// follow a link (not even one put in place while they run), lock files that
// a pipe cannot hang, and the works a kill left removed by the next one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/file/privato.h"

namespace {

QByteArray nat(const QString& p) { return QFile::encodeName(p); }

void scrivi(const QString& percorso, const QByteArray& dati) {
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << percorso.toStdString();
    f.write(dati);
}

QByteArray leggi(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<illeggibile>");
}

// The system's temporary folder, for the time of a test: `cartella`.
class TemporaneaProva {
public:
    explicit TemporaneaProva(const QString& cartella) : prima_(qgetenv("TMPDIR")), c_(qEnvironmentVariableIsSet("TMPDIR")) {
        qputenv("TMPDIR", nat(cartella));
    }
    ~TemporaneaProva() {
        if (c_)
            qputenv("TMPDIR", prima_);
        else
            qunsetenv("TMPDIR");
    }

private:
    QByteArray prima_;
    bool c_;
};

class Privato : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        tmp = dir.filePath("tmp");
        ASSERT_TRUE(QDir().mkpath(tmp));
        ASSERT_EQ(chmod(nat(tmp).constData(), 01777), 0);
        propria = tmp + "/vesko-" + QString::number(geteuid());
    }
    QTemporaryDir dir;
    QString tmp, propria;
};

}  // namespace

// Whatever stands under the own folder's name and is not a closed folder of
// this account stays as it is, unused; the folder is made 0700 where
// nothing is; a temporary folder whose names others may rename keeps none.
TEST_F(Privato, LaCartellaPropriaSoloSeESuaEChiusa) {
    const TemporaneaProva t(tmp);
    const QString altra = dir.filePath("altra");
    ASSERT_TRUE(QDir().mkpath(altra));
    ASSERT_EQ(chmod(nat(altra).constData(), 0700), 0);
    const struct {
        const char* cosa;
        std::function<void()> metti;
        mode_t tipo;
    } casi[] = {
        {"collegamento", [&] { ASSERT_EQ(symlink(nat(altra).constData(), nat(propria).constData()), 0); }, S_IFLNK},
        {"file", [&] { scrivi(propria, "di altri"); }, S_IFREG},
        {"fifo", [&] { ASSERT_EQ(mkfifo(nat(propria).constData(), 0666), 0); }, S_IFIFO},
        {"cartella aperta", [&] { ASSERT_EQ(mkdir(nat(propria).constData(), 0755), 0); }, S_IFDIR},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cosa);
        c.metti();
        struct stat prima, dopo;
        ASSERT_EQ(lstat(nat(propria).constData(), &prima), 0);
        EXPECT_EQ(cartellapropria(), "");
        const LavoroPrivato lavoro("prova");
        ASSERT_TRUE(lavoro.valido());
        EXPECT_TRUE(lavoro.cartella().startsWith(tmp + "/vesko-prova-")) << lavoro.cartella().toStdString();
        pulisciprivati();
        ASSERT_EQ(lstat(nat(propria).constData(), &dopo), 0);
        EXPECT_EQ(dopo.st_mode & S_IFMT, c.tipo);
        EXPECT_EQ(dopo.st_ino, prima.st_ino);
        EXPECT_EQ(dopo.st_mode, prima.st_mode);
        ASSERT_TRUE(c.tipo == S_IFDIR ? QDir().rmdir(propria) : QFile::remove(propria));
    }
    EXPECT_TRUE(QDir(altra).exists());
    EXPECT_EQ(cartellapropria(), propria);
    struct stat st;
    ASSERT_EQ(lstat(nat(propria).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    // Writable by all and not sticky: another account could rename it away.
    ASSERT_TRUE(QDir().rmdir(propria));
    ASSERT_EQ(chmod(nat(tmp).constData(), 0777), 0);
    EXPECT_EQ(cartellapropria(), "");
    EXPECT_FALSE(QFileInfo::exists(propria));
}

// A leftover whose empty subfolders turn into links to another folder while
// it is removed: the links go as names, nothing of the folder they point to
// is touched. Four runs.
TEST_F(Privato, UnaRimozioneNonSegueICollegamentiCheCompaionoMentreLavora) {
    const QString prezioso = dir.filePath("dati");
    ASSERT_TRUE(QDir().mkpath(prezioso));
    for (int i = 0; i < 20; ++i) scrivi(prezioso + QString("/archivio%1.isd").arg(i), "dati " + QByteArray::number(i));
    for (int giro = 0; giro < 4; ++giro) {
        SCOPED_TRACE(giro);
        const QString avanzo = tmp + "/avanzo";
        constexpr int n = 3000;
        for (int i = 0; i < n; ++i) ASSERT_TRUE(QDir().mkpath(avanzo + QString("/s%1").arg(i)));
        std::atomic<bool> via{false};
        std::thread scambia([&] {
            while (!via) std::this_thread::yield();
            for (int i = n - 1; i >= 0; --i) {
                const QByteArray s = nat(avanzo + QString("/s%1").arg(i));
                if (rmdir(s.constData()) == 0) symlink(nat(prezioso).constData(), s.constData());
            }
        });
        via = true;
        rimuovialbero(avanzo, giro % 2 == 0);
        scambia.join();
        // A link made after the walk passed its name may be left: it goes
        // as a name with the next removal.
        EXPECT_TRUE(rimuovialbero(avanzo, giro % 2 == 0));
        EXPECT_FALSE(QFileInfo::exists(avanzo) || QFileInfo(avanzo).isSymLink());
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(leggi(prezioso + QString("/archivio%1.isd").arg(i)), "dati " + QByteArray::number(i));
    }
    // A link at the top goes as a name.
    ASSERT_EQ(symlink(nat(prezioso).constData(), nat(tmp + "/collegamento").constData()), 0);
    EXPECT_TRUE(rimuovialbero(tmp + "/collegamento", false));
    EXPECT_EQ(QDir(prezioso).entryList(QDir::Files).size(), 20);
}

// A lock file of a leftover is used only when it is a regular file that no
// live process holds: a pipe, a link, a folder under its name answer at
// once that it is nobody's.
TEST_F(Privato, UnBloccoEUnFileVeroLiberoEMaiUnaFifo) {
    const int c = open(nat(tmp).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(c, 0);
    ASSERT_EQ(mkfifo(nat(tmp + "/fifo.blocco").constData(), 0666), 0);
    ASSERT_EQ(symlink(nat(tmp + "/vero.blocco").constData(), nat(tmp + "/link.blocco").constData()), 0);
    ASSERT_TRUE(QDir().mkpath(tmp + "/cartella.blocco"));
    scrivi(tmp + "/vero.blocco", "");
    for (const char* n : {"fifo.blocco", "link.blocco", "cartella.blocco"}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(bloccoavanzo(c, n, false), -1);
        EXPECT_NE(errno, ENOENT);
    }
    EXPECT_EQ(bloccoavanzo(c, "manca.blocco", false), -1);
    EXPECT_EQ(errno, ENOENT);
    const int preso = bloccoavanzo(c, "vero.blocco", true);
    ASSERT_GE(preso, 0);
    // Held: another look finds it live.
    EXPECT_EQ(bloccoavanzo(c, "vero.blocco", false), -1);
    close(preso);
    const int ripreso = bloccoavanzo(c, "vero.blocco", false);
    EXPECT_GE(ripreso, 0);
    close(ripreso);
    close(c);
}

// A work killed half-way leaves its folder, its lock file and the folder it
// noted beside a backup; the next cleaning removes them, never a live work's
// nor a noted name that is no private folder of this account's any more.
TEST_F(Privato, IlLavoroUccisoLoTogliIlSeguenteQuelloVivoResta) {
    const TemporaneaProva t(tmp);
    const QString accanto = dir.filePath("backup");
    ASSERT_TRUE(QDir().mkpath(accanto));
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    const pid_t figlio = fork();
    if (figlio == 0) {
        auto* l = new LavoroPrivato("backup");
        const QString a = l->cartellaaccanto(accanto, "bk.zip.parziale-");
        const QString b = l->cartellaaccanto(accanto, "altro.parziale-");
        scrivi(l->cartella() + "/copia.isd", "copia");
        scrivi(a + "/parziale.zip", "zip");
        const QByteArray righe = nat(l->cartella()) + '\n' + nat(a) + '\n' + nat(b) + '\n';
        _exit(write(p[1], righe.constData(), size_t(righe.size())) == righe.size() ? 0 : 1);
    }
    close(p[1]);
    QByteArray letto;
    char b[4096];
    for (ssize_t n; (n = read(p[0], b, sizeof b)) > 0;) letto.append(b, n);
    close(p[0]);
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
    const QList<QByteArray> r = letto.split('\n');
    ASSERT_GE(r.size(), 3);
    const QString morto = QFile::decodeName(r[0]), notata = QFile::decodeName(r[1]), cambiata = QFile::decodeName(r[2]);
    ASSERT_TRUE(QFileInfo::exists(morto + "/copia.isd"));
    ASSERT_TRUE(QFileInfo::exists(notata + "/parziale.zip"));
    // The second noted folder, no longer private: it stays.
    ASSERT_EQ(chmod(nat(cambiata).constData(), 0755), 0);
    const LavoroPrivato vivo("backup");
    ASSERT_TRUE(vivo.valido());
    scrivi(vivo.cartella() + "/copia.isd", "viva");
    pulisciprivati();
    EXPECT_FALSE(QFileInfo::exists(morto));
    EXPECT_FALSE(QFileInfo::exists(morto + ".blocco"));
    EXPECT_FALSE(QFileInfo::exists(notata));
    EXPECT_TRUE(QFileInfo::exists(cambiata));
    EXPECT_EQ(leggi(vivo.cartella() + "/copia.isd"), "viva");
    struct stat st;
    ASSERT_EQ(lstat(nat(vivo.cartella()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(lstat(nat(vivo.cartella() + ".blocco").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(QDir(propria).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
}
