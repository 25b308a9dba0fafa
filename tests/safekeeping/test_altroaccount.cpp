// Another account of the computer, outside the shop's group, beside the
// shop's own account, both with one sticky temporary folder (1777, given as
// TMPDIR), the data folder the shop group's (2770): the guest reads nothing
// of the shop's data while a backup runs or after one killed half-way, and
// nothing it plants in the temporary folder (a leftover whose folders turn
// into links, a link, a file or a pipe under any name the program uses
// there) is followed, replaced or waited on by the shop's work.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

#include "archives/variabili.h"
#include "companies/altrapostazione.h"
#include "platform/file/privato.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"
#include "safekeeping/manutenzione.h"

namespace altroaccount {

// Accounts and a group no system has.
constexpr gid_t kGruppo = 64310;
constexpr uid_t kNegozio = 64311, kOspite = 64312;

QByteArray nat(const QString& p) { return QFile::encodeName(p); }

// Every file of the data folder with its bytes and modes, the lock files
// aside (made by any look at an archive).
QMap<QString, QByteArray> contenuto(const QString& cartella) {
    QMap<QString, QByteArray> m;
    QDirIterator i(cartella, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                   QDirIterator::Subdirectories);
    while (i.hasNext()) {
        const QString f = i.next();
        if (f.endsWith(".lck")) continue;
        struct stat st;
        lstat(nat(f).constData(), &st);
        QFile file(f);
        m[QDir(cartella).relativeFilePath(f)] =
            QByteArray::number(st.st_mode, 8) + ":" + (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return m;
}

}  // namespace altroaccount

class AltroAccount : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace altroaccount;
        if (geteuid() != 0) GTEST_SKIP() << "lavorare come altri utenti richiede l'amministratore";
        ASSERT_TRUE(base.isValid());
        ASSERT_EQ(chmod(nat(base.path()).constData(), 0755), 0);
        tmp = base.filePath("tmp");
        dati = base.filePath("dati");
        ASSERT_TRUE(QDir().mkpath(tmp));
        ASSERT_TRUE(QDir().mkpath(dati));
        ASSERT_EQ(chmod(nat(tmp).constData(), 01777), 0);
        dirdati = dati + "/";
        for (const char* n : {"2026ABxx", "2026ABmm", "dataz"}) {
            ASSERT_EQ(VmxCreate(dirdati + n, 8, 0, 0, 0, "$"), 0);
            qint32 h = 0;
            ASSERT_EQ(VmxOpen(dirdati + n, 0, 3, h, VmxPassword), 0);
            ASSERT_EQ(VmxBeginTrans({h}), 0);
            for (int i = 1; i <= 300; ++i) {
                VmxScrittura s;
                s.testo(QStringLiteral("registrazione %1 del negozio").arg(i));
                ASSERT_EQ(VmxPut(h, QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), s.record(), 1), 0);
            }
            ASSERT_EQ(VmxCommitTrans(), 0);
            VmxClose(h);
        }
        // The shop's folder: its group's, setgid, closed to the others; the
        // archives as umask 002 makes them.
        QDirIterator i(dati, QDir::Files | QDir::Hidden);
        while (i.hasNext()) {
            const QString f = i.next();
            ASSERT_EQ(chown(nat(f).constData(), kNegozio, kGruppo), 0);
            ASSERT_EQ(chmod(nat(f).constData(), 0664), 0);
        }
        ASSERT_EQ(chown(nat(dati).constData(), kNegozio, kGruppo), 0);
        ASSERT_EQ(chmod(nat(dati).constData(), 02770), 0);
        prima = contenuto(dati);
        ASSERT_EQ(prima.size(), 3);
        zip = tmp + "/bk.zip";
    }

    // `lavoro` run as `utente` (the shop's account in its group, the guest
    // in none), umask 002, the shared folder as TMPDIR; it must end within a
    // minute ("<ucciso>" otherwise).
    QString come(uid_t utente, const std::function<QString()>& lavoro) {
        using namespace altroaccount;
        const QString t = tmp;
        return inaltrapostazione(
            [utente, t] {
                const gid_t gruppi[] = {kGruppo};
                if (setgroups(utente == kNegozio ? 1 : 0, gruppi) != 0 || setresgid(utente, utente, utente) != 0 ||
                    setresuid(utente, utente, utente) != 0)
                    return false;
                umask(002);
                qputenv("TMPDIR", nat(t));
                alarm(60);
                return true;
            },
            lavoro);
    }

    // What the guest can read or enter of what the shop's account made in
    // the shared folder, and every one of those whose modes are not private
    // (0700 folders, 0600 files). "" when none.
    QString esposti() {
        using namespace altroaccount;
        QStringList aperti;
        QDirIterator i(tmp, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
        int copie = 0;
        while (i.hasNext()) {
            const QString f = i.next();
            struct stat st;
            if (lstat(nat(f).constData(), &st) != 0 || st.st_uid != kNegozio) continue;
            if (f.endsWith(".isd")) ++copie;
            const mode_t atteso = S_ISDIR(st.st_mode) ? 0700 : 0600;
            if ((st.st_mode & 07777) != atteso)
                aperti << QStringLiteral("%1 %2").arg(QDir(tmp).relativeFilePath(f)).arg(st.st_mode & 07777, 0, 8);
        }
        if (copie < 1) aperti << "nessuna copia trovata";
        const QString t = tmp;
        const QString letti = come(kOspite, [t] {
            QStringList l;
            QDirIterator i(t, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                           QDirIterator::Subdirectories);
            while (i.hasNext()) {
                const QString f = i.next();
                struct stat st;
                if (lstat(nat(f).constData(), &st) != 0 || st.st_uid != kNegozio || !S_ISREG(st.st_mode)) continue;
                const int fd = open(nat(f).constData(), O_RDONLY | O_NONBLOCK);
                if (fd >= 0) l << "letto " + f;
                if (fd >= 0) close(fd);
            }
            return l.join(' ');
        });
        if (!letti.isEmpty()) aperti << letti;
        return aperti.join('\n');
    }

    QTemporaryDir base;
    QString tmp, dati, zip;
    QMap<QString, QByteArray> prima;
};

// While the backup zips its copies, and after it was killed there, every
// file the shop's account made in the shared folder is 0600 in folders
// 0700, and the guest reads none; the next backup removes what the killed
// one left and writes a zip the guest cannot read either.
TEST_F(AltroAccount, LeCopieDelBackupNonSiLeggonoDuranteNeDopoUnBackupUcciso) {
    using namespace altroaccount;
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    const QString z = zip;
    const pid_t figlio = fork();
    if (figlio == 0) {
        close(p[0]);
        const gid_t gruppi[] = {kGruppo};
        if (setgroups(1, gruppi) != 0 || setresgid(kNegozio, kNegozio, kNegozio) != 0 ||
            setresuid(kNegozio, kNegozio, kNegozio) != 0)
            _exit(2);
        umask(002);
        qputenv("TMPDIR", nat(tmp));
        static MutaAltraPostazione muta;
        ui::installarisponditore(&muta);
        EventiZip e;
        e.progresso = [&p](int) {
            char c = 1;
            if (write(p[1], &c, 1) != 1) _exit(3);
            for (;;) pause();
        };
        salvaarchivi(z, vocibackup({"*.IS?"}), e);
        _exit(4);
    }
    close(p[1]);
    char c = 0;
    ASSERT_EQ(read(p[0], &c, 1), 1);
    close(p[0]);
    EXPECT_EQ(esposti().toStdString(), "");
    kill(figlio, SIGKILL);
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFSIGNALED(stato));
    EXPECT_EQ(esposti().toStdString(), "");
    EXPECT_FALSE(QFileInfo::exists(zip));

    EXPECT_EQ(come(kNegozio,
                   [z] {
                       const qint16 esito = salvaarchivi(z, vocibackup({"*.IS?"}));
                       return esito == codicezip::fatto ? QString() : QString::number(esito);
                   })
                  .toStdString(),
              "");
    QStringList restano = QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    restano.sort();
    const QString propria = "vesko-" + QString::number(kNegozio);
    EXPECT_EQ(restano, (QStringList{"bk.zip", propria}));
    EXPECT_TRUE(QDir(tmp + "/" + propria).isEmpty());
    struct stat st;
    ASSERT_EQ(lstat(nat(zip).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    EXPECT_EQ(st.st_uid, kNegozio);
    EXPECT_EQ(come(kOspite, [z] { return QFile(z).open(QIODevice::ReadOnly) ? QString("letto") : QString(); }).toStdString(), "");
    EXPECT_EQ(vocizip(zip).size(), 3);
    EXPECT_EQ(contenuto(dati), prima);
}

// The guest's leftover under the name an older backup used, and a folder
// of its own under the name of the shop account's own folder, each of 3,000
// empty folders that the guest turns into links to the data folder while
// the shop's backup runs: the backup never enters them, is written, and the
// data folder is untouched. Two runs.
TEST_F(AltroAccount, UnAvanzoCheDiventaCollegamentiNonToccaLaCartellaDeiDati) {
    using namespace altroaccount;
    const QString d = dati, t = tmp, z = zip;
    const QStringList trappole{tmp + "/vesko-backup.copie-0000000e", tmp + "/vesko-" + QString::number(kNegozio)};
    for (int giro = 0; giro < 2; ++giro) {
        SCOPED_TRACE(giro);
        ASSERT_EQ(come(kOspite,
                       [trappole] {
                           for (const QString& c : trappole) {
                               QDir().mkpath(c);
                               for (int i = 0; i < 3000; ++i) mkdir(nat(c + QString("/s%1").arg(i)).constData(), 0777);
                           }
                           return QString();
                       })
                      .toStdString(),
                  "");
        // The guest swaps folders for links as long as the backup runs.
        int via[2];
        ASSERT_EQ(pipe(via), 0);
        const pid_t scambia = fork();
        if (scambia == 0) {
            close(via[1]);
            if (setgroups(0, nullptr) != 0 || setresgid(kOspite, kOspite, kOspite) != 0 ||
                setresuid(kOspite, kOspite, kOspite) != 0)
                _exit(2);
            fcntl(via[0], F_SETFL, O_NONBLOCK);
            for (char c; read(via[0], &c, 1) != 0;) {
                for (const QString& trappola : trappole)
                    for (int i = 2999; i >= 0; --i) {
                        const QByteArray s = nat(trappola + QString("/s%1").arg(i));
                        if (rmdir(s.constData()) == 0) symlink(nat(d).constData(), s.constData());
                    }
                usleep(1000);
            }
            _exit(0);
        }
        close(via[0]);
        const QString esito = come(kNegozio, [z] {
            pulisciprivati();
            const qint16 e = salvaarchivi(z, vocibackup({"*.IS?"}));
            return e == codicezip::fatto ? QString() : QString::number(e);
        });
        close(via[1]);
        int stato = 0;
        ASSERT_EQ(waitpid(scambia, &stato, 0), scambia);
        EXPECT_EQ(esito.toStdString(), "");
        EXPECT_EQ(vocizip(zip).size(), 3);
        EXPECT_EQ(contenuto(dati), prima);
        for (const QString& c : trappole) {
            struct stat st;
            ASSERT_EQ(lstat(nat(c).constData(), &st), 0);
            EXPECT_EQ(st.st_uid, kOspite);
            EXPECT_EQ(QDir(c).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 3000);
        }
        ASSERT_TRUE(rimuovialbero(trappole[0], false));
        ASSERT_TRUE(rimuovialbero(trappole[1], false));
        QFile::remove(zip);
    }
}

// A link to a year's archive, a file and a pipe of the guest under every
// name the program uses, or once used, in the shared folder (the account's
// own folder, an older backup's copies and their lock, the guide's page, the
// backup chosen there): the shop's backup, check of an archive, guide page
// and cleaning follow nothing, replace nothing and never wait. The backup
// is written each time, but where its own name is the guest's: then it is
// refused, the guest's entry left as it is.
TEST_F(AltroAccount, NullaDiPiantatoNellaCartellaCondivisaESeguitoSostituitoOAtteso) {
    using namespace altroaccount;
    const QString bersaglio = dati + "/2026ABxx.isd";
    const QStringList nomi{"vesko-" + QString::number(kNegozio), "vesko-backup.copie-0000000e",
                           "vesko-backup.copie-0000000e.blocco", "vesko-guida-backup.html", "bk.zip"};
    enum Tipo { collegamento, file, fifo };
    for (const QString& nome : nomi) {
        for (Tipo tipo : {collegamento, file, fifo}) {
            SCOPED_TRACE((nome + " " + QString::number(tipo)).toStdString());
            const QString p = tmp + "/" + nome;
            ASSERT_EQ(come(kOspite,
                           [p, tipo, bersaglio] {
                               const QByteArray n = nat(p);
                               if (tipo == collegamento) return symlink(nat(bersaglio).constData(), n.constData()) == 0 ? QString() : "link";
                               if (tipo == fifo) return mkfifo(n.constData(), 0666) == 0 ? QString() : "fifo";
                               QFile f(p);
                               return f.open(QIODevice::WriteOnly) && f.write("dell'ospite") > 0 ? QString() : "file";
                           })
                          .toStdString(),
                      "");
            struct stat piantato;
            ASSERT_EQ(lstat(nat(p).constData(), &piantato), 0);
            const QString z = zip, d = dirdati;
            const QString esito = come(kNegozio, [z, d] {
                QStringList r;
                pulisciprivati();
                r << "backup " + QString::number(salvaarchivi(z, vocibackup({"*.IS?"})));
                QString messaggio;
                qint32 risultato = 0;
                r << "verifica " + QString::number(VTVal(d + "2026ABmm", messaggio, 0, risultato));
                const QString pagina = ui::indirizzoguida("/opt/vesko/guida.html", "backup").toLocalFile();
                struct stat st, c;
                const bool privata = lstat(nat(pagina).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
                                     (st.st_mode & 07777) == 0600 && st.st_uid == kNegozio &&
                                     lstat(nat(QFileInfo(pagina).absolutePath()).constData(), &c) == 0 &&
                                     S_ISDIR(c.st_mode) && (c.st_mode & 07777) == 0700 && c.st_uid == kNegozio;
                r << (privata ? "guida privata" : "guida " + pagina);
                return r.join(", ");
            });
            const bool suozip = nome == "bk.zip";
            EXPECT_EQ(esito.toStdString(), QString("backup %1, verifica 0, guida privata")
                                               .arg(suozip ? codicezip::scrittura : codicezip::fatto)
                                               .toStdString());
            struct stat dopo;
            ASSERT_EQ(lstat(nat(p).constData(), &dopo), 0);
            EXPECT_EQ(dopo.st_ino, piantato.st_ino);
            EXPECT_EQ(dopo.st_mode, piantato.st_mode);
            EXPECT_EQ(dopo.st_uid, kOspite);
            if (tipo == file) {
                QFile f(p);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_EQ(f.readAll(), "dell'ospite");
            }
            EXPECT_EQ(contenuto(dati), prima);
            // Nothing else of the shop's account left in the shared folder.
            QStringList restano = QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
            restano.removeAll(nome);
            restano.removeAll("bk.zip");
            restano.removeAll("vesko-" + QString::number(kNegozio));
            // With its own folder's name taken, the guide's private folder
            // of a process that ended without its clean-up (a kill) stays,
            // closed, for the system's cleaning.
            for (const QString& r : QStringList(restano)) {
                struct stat st;
                if (r.startsWith("vesko-guida-") && nome == "vesko-" + QString::number(kNegozio) &&
                    lstat(nat(tmp + "/" + r).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
                    (st.st_mode & 07777) == 0700 && st.st_uid == kNegozio) {
                    restano.removeAll(r);
                    rimuovialbero(tmp + "/" + r, false);
                }
            }
            EXPECT_EQ(restano.join(' ').toStdString(), "");
            ASSERT_TRUE(QFile::remove(p));
            QFile::remove(zip);
        }
    }
}
