// Records in the data folder that are not of a workstation of this release
// at work here: those of the previous release (its lock on the record's first
// byte), alive and dead, and those of another computer the folder was
// copied with while that computer was at work.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "support/duemontaggi.h"

namespace {

// A record laid out as both releases lay it out: the counter at 0, the host
// name and process id at 64, blanks to 1024 (the mark at 512 blank).
QByteArray recordprova(const QByteArray& host, const QByteArray& pid, quint64 contatore = 41) {
    QByteArray d(1024, ' ');
    const QByteArray c = QByteArray::number(contatore).rightJustified(20, '0') + '\n';
    d.replace(0, c.size(), c);
    const QByteArray id = host + '\n' + pid + '\n';
    d.replace(64, id.size(), id);
    return d;
}

// The record written at `percorso`, its descriptor left open (-1 when it
// could not be made).
int scrivirecord(const QString& percorso, const QByteArray& dati) {
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDWR | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return -1;
    if (::pwrite(fd, dati.constData(), size_t(dati.size()), 0) != dati.size()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// An open-file-description write lock on byte `dove` of `fd`, as a
// workstation holds it for its life.
bool blocca(int fd, off_t dove) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = dove;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

}  // namespace

class PostazioniAltre : public PresenzeProva {
protected:
    void SetUp() override {
        ASSERT_TRUE(base.isValid());
        dati = base.path();
        ASSERT_EQ(VmxCreate(dati + "/prova", 10, 0, 0, 0, "x10$,$"), 0);
    }
    void TearDown() override {
        PresenzeProva::TearDown();
        for (int fd : aperti) ::close(fd);
    }
    // A workstation of the previous release at work in the folder: its
    // record, its lock held on the record's first byte.
    QString vecchiaviva() {
        const QString p = dati + "/postazione-cassa-vecchia-4242-0badcafe.pst";
        const int fd = scrivirecord(p, recordprova("cassa-vecchia", "4242"));
        EXPECT_GE(fd, 0);
        EXPECT_TRUE(blocca(fd, 0));
        aperti << fd;
        return p;
    }

    QTemporaryDir base;
    QList<int> aperti;
};

// A live workstation of the previous release is named as such, at once (no
// watch of its counter, which does not even move here), never as a share
// that does not keep workstations apart; nothing is written, and its record
// stays.
TEST_F(PostazioniAltre, UnaVersionePrecedenteVivaENominataComeTale) {
    const QString vecchia = vecchiaviva();
    QElapsedTimer t;
    t.start();
    Postazione nuova(dati);
    ASSERT_NE(nuova.presente(), "<nessuna>");
    const QString avviso = nuova.riga("avviso ");
    const qint64 ms = t.elapsed();
    EXPECT_EQ(avviso, VmxTestoVersionePrecedente("cassa-vecchia (processo 4242)", dati));
    EXPECT_EQ(avviso,
              "Nella cartella dei dati " + dati +
                  " lavora una postazione con una versione precedente di Vesko: cassa-vecchia (processo 4242). Quella "
                  "versione non si tiene separata da questa: scrivendo insieme, le due postazioni perderebbero "
                  "registrazioni. Questa postazione perciò non scrive nulla negli archivi. Aggiornare Vesko in quella "
                  "postazione alla versione di questa, oppure chiudere il programma in quella postazione; poi avviare "
                  "di nuovo il programma in questa. La condivisione della cartella non c'entra e non va cambiata");
    EXPECT_FALSE(avviso.contains("non porta i blocchi"));
    EXPECT_LT(ms, 2500) << "trovata solo dopo averne osservato il contatore";
    EXPECT_EQ(nuova.scrivi("n1"), "20 " + avviso);
    EXPECT_EQ(nuova.scrivi("n2", "transazione"), "20 " + avviso);
    EXPECT_EQ(nuova.fa("controlla", "controllo "), avviso);
    nuova.esci();
    EXPECT_EQ(chiavi(), QStringList());
    // Neither cleared nor marked: that workstation goes on as it was.
    EXPECT_EQ(record(), QStringList{QFileInfo(vecchia).fileName()});
    QFile f(vecchia);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), recordprova("cassa-vecchia", "4242"));
}

// A dead one (its lock free, its counter still) is cleared as any record
// left behind: nobody is told anything and the writes go.
TEST_F(PostazioniAltre, UnaVersionePrecedenteSpentaETolta) {
    const int fd = scrivirecord(dati + "/postazione-cassa-vecchia-4243-0badcaff.pst",
                                recordprova(QSysInfo::machineHostName().toUtf8(), "4243"));
    ASSERT_GE(fd, 0);
    ::close(fd);
    Postazione nuova(dati);
    EXPECT_EQ(nuova.scrivi("n1"), "0");
    EXPECT_EQ(nuova.dette("avviso"), QStringList());
    EXPECT_EQ(record().size(), 1);  // its own only
    nuova.esci();
    EXPECT_EQ(chiavi(), QStringList{"n1"});
    EXPECT_EQ(record(), QStringList());
}

// The previous release started after this one takes it for a workstation
// its locks do not reach and marks its record: this one stops writing and
// names it as what it is.
TEST_F(PostazioniAltre, IlSegnoDiUnaVersionePrecedenteENominatoComeTale) {
    Postazione nuova(dati);
    ASSERT_EQ(nuova.scrivi("n1"), "0");
    const QStringList propri = record();
    ASSERT_EQ(propri.size(), 1);
    vecchiaviva();
    {
        const int fd = ::open(QFile::encodeName(dati + "/" + propri[0]).constData(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const QByteArray segno = QByteArray("cassa-vecchia\n4242\n").leftJustified(512, ' ');
        ASSERT_EQ(::pwrite(fd, segno.constData(), size_t(segno.size()), 512), segno.size());
        ::close(fd);
    }
    const QString parole = VmxTestoVersionePrecedente("cassa-vecchia (processo 4242)", dati);
    EXPECT_EQ(nuova.scrivi("n2"), "20 " + parole);
    EXPECT_EQ(nuova.dette("avviso "), QStringList{"avviso " + parole});
    nuova.esci();
    EXPECT_EQ(chiavi(), QStringList{"n1"});
}

// The record of a workstation of another computer, copied with the folder
// while it was at work (lock free, counter still), is kept for the user to
// be told before it is cleared; one of this computer (a workstation killed)
// is only cleared, as before.
TEST_F(PostazioniAltre, IlRecordDiUnAltroComputerRimastoEDetto) {
    for (const auto& [host, pid] : {std::pair<QByteArray, QByteArray>{"cassa-negozio", "777"},
                                    {QSysInfo::machineHostName().toUtf8(), "778"}}) {
        const int fd = scrivirecord(dati + "/postazione-" + QString::fromUtf8(host) + "-" + pid + "-00000001.pst",
                                    recordprova(host, pid));
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    QElapsedTimer t;
    t.start();
    VmxPresenza(dati);
    const qint64 avvio = t.elapsed();
    const std::vector<VmxPostazioneInterrotta> trovate = VmxPostazioniInterrotte();
    std::cout << "[ costo ] avvio " << avvio << " ms, esito dell'osservazione dopo " << t.elapsed() << " ms\n";
    EXPECT_LT(avvio, 200);
    ASSERT_EQ(trovate.size(), 1u);
    EXPECT_EQ(trovate[0].computer, "cassa-negozio");
    EXPECT_EQ(trovate[0].processo, "777");
    EXPECT_EQ(VmxEsitoPostazioni(), "");
    EXPECT_EQ(record().size(), 1);  // its own only: both cleared
    VmxFinePresenza();
    EXPECT_EQ(record(), QStringList());
}
