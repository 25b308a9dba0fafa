// Workstations on one data folder reached through two mounts whose file locks
// do not reach each other (two bindfs mounts of one folder: each FUSE mount
// keeps its locks to itself, as a share without a lock service does), and
// through one mount, where they do; each workstation a process of its own
// (tests/postazione), some under clocks set apart with faketime.
#include <gtest/gtest.h>

#include <QSysInfo>

#include <fcntl.h>
#include <unistd.h>

#include "support/duemontaggi.h"

namespace {

QString testo(const QString& altra, const QString& cartella) { return VmxTestoPostazioni(altra, cartella); }

// The other workstation as the words name it.
QString nome(qint64 pid) { return QSysInfo::machineHostName() + " (processo " + QString::number(pid) + ")"; }

VmxRecord unrecord(const QString& chiave) {
    VmxScrittura w;
    w.testo(chiave);
    w.testo("valore");
    return w.record();
}

}  // namespace

using PostazioniCondivise = DueMontaggi;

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
    EXPECT_EQ(avviso, testo(nome(prima.pid()), b)) << "dopo " << ms << " ms";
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
    const QString altra = testo(nome(seconda.pid()), a);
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
    std::cout << "[ costo ] presenza all'avvio accanto a un'altra postazione viva: " << seconda.presente().toStdString()
              << " us, prima scrittura possibile dopo " << seconda.riga("pronta ").toStdString() << " us\n";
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

// This process on the other mount: once it knows, no call of the archive
// layer writes, whatever it is, and the folder stays as it was.
TEST_F(PostazioniCondivise, SeparataNessunaChiamataScrive) {
    Postazione altra(a);
    ASSERT_EQ(altra.scrivi("a1"), "0");
    const auto primadi = archivi();
    VmxPresenza(b);
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(b + "/prova", 0, 3, h, VmxPassword), 0);
    // The first write waits for the watch of the other's record.
    EXPECT_EQ(VmxPut(h, "q1", unrecord("q1"), 0), 20);
    const QString parole = testo(nome(altra.pid()), b);
    EXPECT_EQ(VmxPostazioniSeparate(), parole);
    EXPECT_EQ(VmxDelete(h, "a1"), 20);
    EXPECT_EQ(VmxBeginTrans({h}), 20);
    EXPECT_FALSE(VmxInTrans());
    EXPECT_EQ(VmxCreate(b + "/nuovo", 10, 0, 0, 0, "x10$,$"), 20);
    EXPECT_EQ(VmxRinomina(b + "/prova", b + "/altro"), 20);
    EXPECT_EQ(VmxKill(b + "/prova"), 20);
    EXPECT_EQ(VmxControllaPostazioni(b), parole);
    QString trovata, primaria;
    VmxRecord letto;
    EXPECT_EQ(VmxGet(h, 0, 1, "a1", trovata, primaria, letto), 0);  // reads go on
    VmxClose(h);
    EXPECT_EQ(archivi(), primadi);
    EXPECT_FALSE(QFile::exists(dati + "/nuovo.isd"));
    EXPECT_EQ(altra.scrivi("a2"), "20 " + testo(nome(QCoreApplication::applicationPid()), a));
}
