// The installation tool stopped part-way on a fresh folder, then run again
// as a user runs it: the folder ends exactly as an installation never
// stopped leaves it, record for record, and the second run says so.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDate>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <random>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "installa/installa.h"
#include "platform/isam/guasti.h"
#include "stress/recordarchivi.h"

namespace installainterrotta {

int scritture = 0, limite = 0;
void conta() {
    if (++scritture == limite) kill(getpid(), SIGKILL);
}

// Which archives stand in the folder and aside at each write of a run.
QString cartellaosservata;
QStringList firme;
void osserva() {
    ++scritture;
    firme << QDir(cartellaosservata).entryList(QDir::Files).join(' ') + " | " +
                 QDir(cartellaosservata + "installazione").entryList(QDir::Files).join(' ');
}

// Everything of a data folder: every file and folder by name, each
// archive's records by key as stored, every other file's bytes.
QMap<QString, QByteArray> fotografia(const QString& cartella) {
    QMap<QString, QByteArray> m;
    QStringList archivi;
    QDirIterator it(cartella, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString nome = f.mid(cartella.size());
        if (it.fileInfo().isDir()) {
            m.insert(nome + '/', {});
        } else if (nome.endsWith(".lck")) {
            // A lock file of the archive layer, made by any run that opens
            // the archive: no record.
        } else if (nome.endsWith(".isd")) {
            archivi << f.chopped(4);
        } else {
            QFile file(f);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << nome.toStdString();
            m.insert(nome, file.readAll());
        }
    }
    for (const QString& a : archivi) leggirecord(a, a.mid(cartella.size()), m);
    return m;
}

QString differenze(const QMap<QString, QByteArray>& atteso, const QMap<QString, QByteArray>& trovato) {
    QStringList d;
    for (auto it = atteso.begin(); it != atteso.end(); ++it)
        if (!trovato.contains(it.key()))
            d << "manca " + it.key();
        else if (trovato[it.key()] != it.value())
            d << "diverso " + it.key();
    for (auto it = trovato.begin(); it != trovato.end(); ++it)
        if (!atteso.contains(it.key())) d << "in più " + it.key();
    return d.mid(0, 12).join(", ");
}

// The tool run as a user runs it; its output and exit code.
QString installautente(const QString& cartella, int& codice) {
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + "/installa", {cartella});
    EXPECT_TRUE(p.waitForFinished(-1));
    codice = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class InstallaInterrotta : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The installation never stopped, its writes counted.
        const QString prima = dirdati;
        scritture = 0;
        cartellaosservata = dir.filePath("intera") + '/';
        firme.clear();
        VmxDopoScrittura(osserva);
        QString testo;
        QTextStream t(&testo);
        ASSERT_EQ(installa(dir.filePath("intera"), t), 0);
        VmxDopoScrittura(nullptr);
        dirdati = prima;
        totale = scritture;
        intera = fotografia(dir.filePath("intera") + '/');
        ASSERT_GT(totale, 400);
    }

    // The second run on a folder a stopped run left: whole, and said.
    void completa(const QString& cartella, const std::string& dove) {
        // What the stopped run left aside or part-way, which the second run
        // says it completes.
        const QString anno = QString::number(QDate::currentDate().year());
        const bool avanzi = !QDir(cartella + "installazione").entryList(QDir::Files).isEmpty() ||
                            (!QFile::exists(cartella + anno + "ABct.isd") &&
                             !QDir(cartella).entryList({anno + "AB*.isd"}, QDir::Files).isEmpty());
        int codice = -1;
        const QString uscita = installautente(cartella, codice);
        EXPECT_EQ(codice, 0) << dove << "\n" << uscita.toStdString();
        EXPECT_TRUE(uscita.endsWith("Installazione pronta in " + cartella + "\n") ||
                    uscita.endsWith("Nessuna modifica: l'installazione in " + cartella + " è già completa\n"))
            << dove << "\n" << uscita.toStdString();
        EXPECT_FALSE(uscita.contains("Impossibile")) << dove << "\n" << uscita.toStdString();
        EXPECT_EQ(uscita.startsWith("Trovata un'installazione interrotta: viene completata\n"), avanzi)
            << dove << "\n" << uscita.toStdString();
        const auto dopo = fotografia(cartella);
        EXPECT_TRUE(dopo == intera) << dove << ": " << differenze(intera, dopo).toStdString();
    }

    QTemporaryDir dir;
    int totale = 0;
    QMap<QString, QByteArray> intera;
};

}  // namespace installainterrotta

using installainterrotta::InstallaInterrotta;

// Killed after the first and the last write into each archive: the writes
// in between leave the same archives in the folder and aside, and what is
// aside is built again whatever it holds.
TEST_F(InstallaInterrotta, UccisaDopoOgniScritturaLaSecondaEsecuzioneLaCompleta) {
    using installainterrotta::firme;
    ASSERT_EQ(firme.size(), totale);
    int prove = 0;
    for (int k = 1; k <= totale; ++k) {
        const int i = k - 1;
        if (k != 1 && k != totale && firme[i] == firme[i - 1] && firme[i] == firme[i + 1]) continue;
        const QString cartella = dir.filePath(QString("k%1").arg(k)) + '/';
        const pid_t pid = fork();
        if (pid == 0) {
            installainterrotta::scritture = 0;
            installainterrotta::limite = k;
            VmxDopoScrittura(installainterrotta::conta);
            QString testo;
            QTextStream t(&testo);
            _exit(installa(cartella, t) == 0 ? 0 : 1);
        }
        int stato = 0;
        ASSERT_EQ(waitpid(pid, &stato, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(stato)) << k;
        completa(cartella, "dopo la scrittura " + std::to_string(k));
        QDir(cartella).removeRecursively();
        ++prove;
    }
    // civa, param, cpag, modulo, the year's ct, si, pr, ssmod and pc, the
    // register.
    EXPECT_GE(prove, 14);
}

// The tool itself killed at random moments of its run: between any two of
// its steps, archive creations and renames included.
TEST_F(InstallaInterrotta, UccisaAMomentiCasualiLaSecondaEsecuzioneLaCompleta) {
    // How long a whole run takes here.
    QElapsedTimer orologio;
    orologio.start();
    int codice = -1;
    installainterrotta::installautente(dir.filePath("misura"), codice);
    ASSERT_EQ(codice, 0);
    const qint64 durata = std::max<qint64>(orologio.elapsed(), 20);
    std::mt19937 caso(20261214);
    std::uniform_int_distribution<qint64> quando(0, durata * 3 / 4);
    int interrotte = 0;
    for (int n = 0; n < 6; ++n) {
        const QString cartella = dir.filePath(QString("c%1").arg(n)) + '/';
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + "/installa", {cartella});
        ASSERT_TRUE(p.waitForStarted());
        QThread::msleep(quando(caso));
        if (p.state() != QProcess::NotRunning) {
            kill(pid_t(p.processId()), SIGKILL);
            ++interrotte;
        }
        p.waitForFinished(-1);
        completa(cartella, "uccisa " + std::to_string(n));
        QDir(cartella).removeRecursively();
    }
    EXPECT_GT(interrotte, 2);
}
