// Workstations on one data folder reached through two mounts whose file locks
// do not reach each other (two bindfs mounts of one folder: each FUSE mount
// keeps its locks to itself, as a share without a lock service does), and
// through one mount, where they do; each workstation a process of its own
// (tests/postazione), some under clocks set apart with faketime.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QSysInfo>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <memory>

#include "platform/isam/isam.h"
#include "platform/isam/postazioni.h"
#include "support/stampaqstring.h"

namespace {

// A workstation at work on `cartella`, started (under `orologio`, a faketime
// offset, when given) and told what to do line by line.
class Postazione {
public:
    Postazione(const QString& cartella, const QString& orologio = {}) {
        const QString programma = QCoreApplication::applicationDirPath() + "/postazioneprova";
        if (orologio.isEmpty())
            p_.start(programma, {cartella});
        else
            p_.start("faketime", {"-f", orologio, programma, cartella});
        presente_ = riga("presente ");
    }
    ~Postazione() {
        if (p_.state() == QProcess::NotRunning) return;
        p_.kill();
        p_.waitForFinished(5000);
    }

    // The first line from now on that begins with `inizio` (without it);
    // "<nessuna>" when none came within `secondi`.
    QString riga(const QString& inizio, int secondi = 15) {
        QElapsedTimer t;
        t.start();
        for (;;) {
            while (p_.canReadLine()) {
                const QString r = QString::fromUtf8(p_.readLine()).chopped(1);
                righe_ << r;
                if (r.startsWith(inizio)) return r.mid(inizio.size());
            }
            if (t.elapsed() > secondi * 1000 || p_.state() == QProcess::NotRunning) return "<nessuna>";
            p_.waitForReadyRead(100);
        }
    }
    // `comando` sent, and the line that begins with `risposta`.
    QString fa(const QString& comando, const QString& risposta) {
        p_.write((comando + '\n').toUtf8());
        p_.waitForBytesWritten();
        return riga(risposta);
    }
    // A write: its status, followed by the words when it was refused.
    QString scrivi(const QString& chiave, const QString& come = "scrivi") {
        const QString stato = fa(come + ' ' + chiave, come == "scrivi" ? "scritto " : "transazione ");
        return stato == "20" ? stato + ' ' + riga("testo ") : stato;
    }
    void esci() {
        p_.write("esci\n");
        p_.waitForBytesWritten();
        p_.closeWriteChannel();
        p_.waitForFinished(15000);
    }
    void uccidi() {
        ::kill(pid_t(p_.processId()), SIGKILL);
        p_.waitForFinished(5000);
    }
    // Every line it said that began with `inizio`, reading what is there.
    QStringList dette(const QString& inizio) {
        riga("<mai>", 0);
        QStringList d;
        for (const QString& r : righe_)
            if (r.startsWith(inizio)) d << r;
        return d;
    }
    qint64 pid() const { return p_.processId(); }
    // Microseconds from the start of the presence to the end of its look
    // at the records; "<nessuna>" when it did not start.
    QString presente() const { return presente_; }

private:
    QProcess p_;
    QStringList righe_;
    QString presente_;
};

QString testo(const QString& altra, const QString& cartella) {
    return VmxTestoPostazioni(altra, cartella);
}

class PostazioniCondivise : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFileInfo::exists("/dev/fuse")) GTEST_SKIP() << "/dev/fuse assente: nessun montaggio FUSE possibile qui";
        ASSERT_FALSE(QStandardPaths::findExecutable("bindfs").isEmpty()) << "bindfs non installato (scripts/install-deps)";
        ASSERT_FALSE(QStandardPaths::findExecutable("faketime").isEmpty())
            << "faketime non installato (scripts/install-deps)";
        ASSERT_TRUE(base.isValid());
        dati = base.filePath("dati");
        ASSERT_TRUE(QDir().mkpath(dati));
        for (const char* m : {"a", "b"}) {
            const QString punto = base.filePath(m);
            ASSERT_TRUE(QDir().mkpath(punto));
            ASSERT_EQ(QProcess::execute("bindfs", {"--no-allow-other", dati, punto}), 0) << "bindfs su " << m;
            montati << punto;
        }
        a = montati[0];
        b = montati[1];
        ASSERT_EQ(VmxCreate(dati + "/prova", 10, 0, 0, 0, "x10$,$"), 0);
    }
    void TearDown() override {
        for (const QString& m : montati) QProcess::execute("fusermount3", {"-u", m});
    }

    // Every file of the folder but the workstations' records, byte for byte.
    QMap<QString, QByteArray> archivi() const {
        QMap<QString, QByteArray> m;
        for (const QString& f : QDir(dati).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (f.startsWith("postazione-")) continue;
            QFile file(QDir(dati).filePath(f));
            m[f] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<illeggibile>");
        }
        return m;
    }
    QStringList record() const { return QDir(dati).entryList({"postazione-*"}, QDir::Files); }
    // The keys of the archive, read once every workstation has ended.
    QStringList chiavi() const {
        QStringList k;
        qint32 h = 0;
        if (VmxOpen(dati + "/prova", 0, 3, h, VmxPassword) != 0) return {"<non aperto>"};
        VmxScorri(h, [&](QByteArrayView primaria, QByteArrayView) {
            k << QString::fromUtf8(primaria.toByteArray());
            return true;
        });
        VmxClose(h);
        k.sort();
        return k;
    }

    QTemporaryDir base;
    QString dati, a, b;
    QStringList montati;
};

}  // namespace

// The ground of every test here: two bindfs mounts of one folder keep their
// locks apart, one mount shares them between its processes.
TEST_F(PostazioniCondivise, DueMontaggiNonSiPassanoIBlocchi) {
    const auto blocca = [](const QString& file) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT, 0644);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_len = 1;
        return std::make_pair(fd, ::fcntl(fd, F_OFD_SETLK, &fl) == 0);
    };
    const auto [fa, presoa] = blocca(a + "/blocco");
    const auto [fb, presob] = blocca(b + "/blocco");
    const auto [fa2, presoa2] = blocca(a + "/blocco");
    EXPECT_TRUE(presoa);
    EXPECT_TRUE(presob) << "i due montaggi si passano i blocchi: la prova non prova nulla";
    EXPECT_FALSE(presoa2);
    for (int fd : {fa, fb, fa2}) ::close(fd);
}

// The second workstation is told at start-up and writes nothing; the first
// is told at its next write and writes nothing more.
TEST_F(PostazioniCondivise, SuDueMontaggiLaSecondaERifiutataELaPrimaFermata) {
    Postazione prima(a);
    ASSERT_NE(prima.presente(), "<nessuna>");
    ASSERT_EQ(prima.scrivi("p1"), "0");
    const auto primadi = archivi();

    QElapsedTimer t;
    t.start();
    Postazione seconda(b);
    ASSERT_NE(seconda.presente(), "<nessuna>");
    const QString avviso = seconda.riga("avviso ");
    const qint64 ms = t.elapsed();
    const QString host = QSysInfo::machineHostName();
    EXPECT_EQ(avviso, testo(host + " (processo " + QString::number(prima.pid()) + ")", b)) << "dopo " << ms << " ms";
    EXPECT_LT(ms, 8000);
    EXPECT_TRUE(avviso.contains("non porta i blocchi dei file da un computer all'altro"));
    EXPECT_TRUE(avviso.contains("NFS versione 4, oppure versione 3 con il suo servizio dei blocchi (lockd)"));

    // Nothing written, by itself or in a transaction, and the look before a
    // whole-archive work says the same.
    EXPECT_EQ(seconda.scrivi("s1"), "20 " + avviso);
    EXPECT_EQ(seconda.scrivi("s2", "transazione"), "20 " + avviso);
    EXPECT_EQ(seconda.fa("controlla", "controllo "), avviso);
    EXPECT_EQ(archivi(), primadi);

    // The first one learns it at its next write, naming the second.
    const QString altra = testo(host + " (processo " + QString::number(seconda.pid()) + ")", a);
    EXPECT_EQ(prima.scrivi("p2"), "20 " + altra);
    EXPECT_EQ(prima.scrivi("p3", "transazione"), "20 " + altra);
    EXPECT_EQ(prima.fa("controlla", "controllo "), altra);
    EXPECT_EQ(archivi(), primadi);

    seconda.esci();
    prima.esci();
    EXPECT_EQ(chiavi(), QStringList{"p1"});
    // Each removed its record at its end.
    EXPECT_EQ(record(), QStringList());
}

// On one mount the locks reach every workstation: both write, nobody is
// told anything, and the look at start-up costs no watch.
TEST_F(PostazioniCondivise, SuUnMontaggioLavoranoEntrambe) {
    Postazione prima(a);
    ASSERT_EQ(prima.scrivi("p1"), "0");
    Postazione seconda(a);
    ASSERT_NE(seconda.presente(), "<nessuna>");
    std::cout << "[ costo ] presenza all'avvio, un'altra postazione viva: " << seconda.presente().toStdString()
              << " us\n";
    EXPECT_EQ(record().size(), 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seconda.scrivi(QString("s%1").arg(i), "transazione"), "0");
        EXPECT_EQ(prima.scrivi(QString("p%1").arg(i + 2), "transazione"), "0");
    }
    EXPECT_EQ(seconda.fa("controlla", "controllo "), "-");
    EXPECT_EQ(prima.fa("controlla", "controllo "), "-");
    EXPECT_EQ(seconda.dette("avviso"), QStringList());
    EXPECT_EQ(prima.dette("avviso"), QStringList());
    seconda.esci();
    prima.esci();
    EXPECT_EQ(chiavi(), (QStringList{"p1", "p2", "p3", "p4", "s0", "s1", "s2"}));
}

// A workstation killed leaves its record, with its lock free and its counter
// still: the next start, even through the other mount, is not refused, and
// clears it so that the one after does not watch it again.
TEST_F(PostazioniCondivise, UnaPostazioneUccisaNonRifiutaLaProssima) {
    {
        Postazione uccisa(a);
        ASSERT_EQ(uccisa.scrivi("u1"), "0");
        uccisa.uccidi();
    }
    ASSERT_EQ(record().size(), 1);
    Postazione dopo(b);
    EXPECT_EQ(dopo.scrivi("d1"), "0");
    EXPECT_EQ(dopo.dette("avviso"), QStringList());
    EXPECT_EQ(record().size(), 1);  // its own only
    Postazione ancora(b);
    EXPECT_EQ(ancora.scrivi("d2"), "0");
    dopo.esci();
    ancora.esci();
    EXPECT_EQ(chiavi(), (QStringList{"d1", "d2", "u1"}));
    EXPECT_EQ(record(), QStringList());
}

// Clocks two hours ahead and a day behind change nothing: only counters are
// compared. The one ahead starts beside a killed workstation's record and
// watches it, the one behind beside the one ahead.
TEST_F(PostazioniCondivise, OrologiDiversiNonCambianoNulla) {
    {
        Postazione uccisa(b);
        ASSERT_EQ(uccisa.scrivi("u1"), "0");
        uccisa.uccidi();
    }
    Postazione avanti(a, "+2h");
    ASSERT_NE(avanti.presente(), "<nessuna>");
    EXPECT_EQ(avanti.scrivi("a0"), "0");
    Postazione indietro(a, "-1d");
    ASSERT_NE(indietro.presente(), "<nessuna>");
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(avanti.scrivi(QString("a%1").arg(i), "transazione"), "0");
        EXPECT_EQ(indietro.scrivi(QString("i%1").arg(i), "transazione"), "0");
    }
    // Past a few ticks of each, and a start at the right time among them.
    Postazione adesso(a);
    EXPECT_EQ(adesso.scrivi("o1"), "0");
    EXPECT_EQ(adesso.fa("controlla", "controllo "), "-");
    EXPECT_EQ(avanti.fa("controlla", "controllo "), "-");
    EXPECT_EQ(indietro.fa("controlla", "controllo "), "-");
    for (Postazione* p : {&avanti, &indietro, &adesso}) EXPECT_EQ(p->dette("avviso"), QStringList());
    adesso.esci();
    avanti.esci();
    indietro.esci();
    EXPECT_EQ(chiavi(), (QStringList{"a0", "a1", "a2", "a3", "i1", "i2", "i3", "o1", "u1"}));
    EXPECT_EQ(record(), QStringList());
}
