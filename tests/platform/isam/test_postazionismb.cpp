// Workstations on a data folder shared by a Samba server of the test's own
// and reached through the FUSE SMB client smbnetfs: one on the server's disk
// and one through the share, or two through two mounts (their file locks do
// not reach each other), or two through one mount (they do). Each
// workstation a process of its own (tests/postazione).
#include <gtest/gtest.h>

#include <QSet>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "support/condivisionesmb.h"
#include "filearchivio.h"
#include "support/duemontaggi.h"


// The server's disk holds the folder; the server and two mounts of its share
// are the test's own. Where they cannot be had the test fails, never skips:
// the machine that runs the tests installs them (scripts/install-deps).
class PostazioniSmb : public PresenzeProva {
protected:
    void SetUp() override {
        ASSERT_TRUE(base.isValid());
        dati = base.filePath("disco");
        ASSERT_TRUE(QDir().mkpath(dati));
        ASSERT_EQ(VmxCreate(dati + "/prova", 10, 0, 0, 0, "x10$,$"), 0);
        server = std::make_unique<CondivisioneSmb>(dati);
        ASSERT_TRUE(server->avviato()) << server->errore().toStdString();
        a = server->monta();
        ASSERT_FALSE(a.isEmpty()) << server->errore().toStdString();
        b = server->monta();
        ASSERT_FALSE(b.isEmpty()) << server->errore().toStdString();
    }
    void TearDown() override {
        PresenzeProva::TearDown();
        server.reset();
    }

    QTemporaryDir base;
    std::unique_ptr<CondivisioneSmb> server;
    QString a, b;
};

// Wherever the locks do not cross (the server's disk and a mount, two
// mounts) the second workstation is told within seconds and writes nothing;
// the first is told at its next write, and the folder stays as it was after
// the refusal.
TEST_F(PostazioniSmb, LaSecondaERifiutataInPochiSecondiLaPrimaAllaProssimaScrittura) {
    struct Caso {
        const char* come;
        QString prima, seconda, k;
    };
    for (const Caso& c : {Caso{"disco del server e condivisione", dati, a, "x"}, Caso{"due montaggi", a, b, "y"}}) {
        SCOPED_TRACE(c.come);
        const QString& k = c.k;
        Postazione prima(c.prima);
        ASSERT_NE(prima.presente(), "<nessuna>");
        ASSERT_EQ(prima.scrivi(k + "p1"), "0");
        QElapsedTimer t;
        t.start();
        Postazione seconda(c.seconda);
        ASSERT_NE(seconda.presente(), "<nessuna>");
        const QString avviso = seconda.riga("avviso ");
        const qint64 ms = t.elapsed();
        EXPECT_EQ(avviso, VmxTestoPostazioni(Postazione::nome(prima.pid()), c.seconda)) << "dopo " << ms << " ms";
        EXPECT_LT(ms, 6000);
        const auto dopo = archivi();
        EXPECT_EQ(seconda.scrivi(k + "s1"), "20 " + avviso);
        EXPECT_EQ(seconda.scrivi(k + "s2", "transazione"), "20 " + avviso);
        EXPECT_EQ(seconda.fa("controlla", "controllo "), avviso);

        const QString altra = VmxTestoPostazioni(Postazione::nome(seconda.pid()), c.prima);
        EXPECT_EQ(prima.scrivi(k + "p2"), "20 " + altra);
        EXPECT_EQ(prima.scrivi(k + "p3", "transazione"), "20 " + altra);
        EXPECT_EQ(archivi(), dopo);
        seconda.esci();
        prima.esci();
        // Each removed its record at its end, through the share too.
        EXPECT_EQ(record(), QStringList());
    }
    EXPECT_EQ(chiavi(), (QStringList{"xp1", "yp1"}));
}

// Two workstations started within milliseconds of each other on two mounts,
// each writing at once, again and again: never both write. Whatever the
// order of their records and looks, one of them sees the other's counter
// move, and the one whose first write went is told at its next.
TEST_F(PostazioniSmb, PartiteInsiemeNonScrivonoMaiEntrambe) {
    constexpr int kVolte = 6;
    int rifiutateentrambe = 0;
    for (int volta = 0; volta < kVolte; ++volta) {
        SCOPED_TRACE(volta);
        const QString k = QString::number(volta);
        const bool alterna = volta % 2;
        Postazione uno(alterna ? a : b, {}, false);
        Postazione due(alterna ? b : a, {}, false);
        uno.manda("scrivi " + k + "u1");
        due.manda("scrivi " + k + "d1");
        uno.presenza();
        due.presenza();
        ASSERT_NE(uno.presente(), "<nessuna>");
        ASSERT_NE(due.presente(), "<nessuna>");
        const QString su = uno.riga("scritto "), sd = due.riga("scritto ");
        EXPECT_FALSE(su == "0" && sd == "0") << "entrambe hanno scritto";
        if (su != "0" && sd != "0") ++rifiutateentrambe;
        // Neither writes any more.
        EXPECT_TRUE(uno.scrivi(k + "u2").startsWith("20 "));
        EXPECT_TRUE(due.scrivi(k + "d2").startsWith("20 "));
        uno.esci();
        due.esci();
        EXPECT_EQ(record(), QStringList());
    }
    std::cout << "[ misura ] rifiutate entrambe prima di scrivere in " << rifiutateentrambe << " partenze su " << kVolte
              << "\n";
    QStringList scritte = chiavi();
    EXPECT_LE(scritte.size(), kVolte);
    for (const QString& c : scritte) EXPECT_TRUE(c.endsWith("1")) << c.toStdString();
}

// Through one mount the locks cross: two workstations take 80 numbers of one
// series, each told its outcome true, every number once, every document
// there; the end of a commit's journal, which the share refuses to remove
// while the other holds it open, never tells a commit failed.
TEST_F(PostazioniSmb, SuUnMontaggioOttantaNumeriOgnunoDettoComEra) {
    Postazione uno(a), due(a);
    ASSERT_NE(uno.presente(), "<nessuna>");
    ASSERT_NE(due.presente(), "<nessuna>");
    QSet<int> numeri;
    QStringList attese{"n"};
    for (int i = 0; i < 40; ++i) {
        uno.manda("numero");
        due.manda("numero");
        for (Postazione* p : {&uno, &due}) {
            const QString r = p->riga("numero ");
            ASSERT_TRUE(r.startsWith("0 ")) << r.toStdString();
            const int n = r.mid(2).toInt();
            EXPECT_FALSE(numeri.contains(n)) << n;
            numeri.insert(n);
        }
    }
    uno.esci();
    due.esci();
    for (int n = 1; n <= 80; ++n) {
        EXPECT_TRUE(numeri.contains(n)) << n;
        attese << QString("d%1").arg(n, 3, 10, QLatin1Char('0'));
    }
    attese.sort();
    EXPECT_EQ(chiavi(), attese);
    EXPECT_EQ(uno.dette("avviso"), QStringList());
    EXPECT_EQ(due.dette("avviso"), QStringList());
}

// What ended workstations leave in the folder (a killed one's record, a
// record left half made, one of garbage, an empty one, a half-made one of
// the older name) is watched once through the share and cleared: the next
// start watches nothing.
TEST_F(PostazioniSmb, GliAvanziSonoToltiUnaVolta) {
    {
        Postazione uccisa(a);
        ASSERT_EQ(uccisa.scrivi("u1"), "0");
        uccisa.uccidi();
    }
    QByteArray intero(1024, ' ');
    intero.replace(0, 21, "00000000000000000007\n");
    filearchivio::scrivifile(dati + "/postazione-altra-11-0000abcd.pst", "rifiuti");
    filearchivio::scrivifile(dati + "/postazione-altra-12-0000abce.pst", "");
    filearchivio::scrivifile(dati + "/postazione-altra-13-0000abcf.pst", intero.left(300));
    filearchivio::scrivifile(dati + "/postazione-altra-14-0000abd0.pst.nuovo", intero);
    ASSERT_EQ(record().size(), 5);
    Postazione dopo(b);
    EXPECT_EQ(dopo.scrivi("d1"), "0");
    EXPECT_EQ(dopo.dette("avviso"), QStringList());
    EXPECT_EQ(record().size(), 1);  // its own only
    Postazione ancora(b);
    const qint64 pronta = ancora.riga("pronta ").toLongLong();
    EXPECT_LT(pronta, 1500000) << "la postazione seguente ha osservato di nuovo gli avanzi";
    EXPECT_EQ(ancora.scrivi("d2"), "0");
    dopo.esci();
    ancora.esci();
    EXPECT_EQ(chiavi(), (QStringList{"d1", "d2", "u1"}));
    EXPECT_EQ(record(), QStringList());
}

// A record whose bytes are locked on the server's disk (as a workstation of
// an older version locked its record's first byte): the server fails every
// read of them through the share, after seconds. A failed read tells
// nothing: the workstation does not take the other for ended, nor wait for
// minutes, but refuses within seconds in words that say why.
TEST_F(PostazioniSmb, UnRecordIlleggibileNonEDatoPerFinitoEDettoInPocoTempo) {
    const QString nomefile = "postazione-vecchia-99-0000abcd.pst";
    QByteArray intero(1024, ' ');
    intero.replace(0, 21, "00000000000000000007\n");
    filearchivio::scrivifile(dati + "/" + nomefile, intero);
    const int fd = ::open(QFile::encodeName(dati + "/" + nomefile).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_len = 1024;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
    QElapsedTimer t;
    t.start();
    Postazione p(a);
    const QString avviso = p.riga("avviso ", 30);
    const qint64 ms = t.elapsed();
    EXPECT_TRUE(avviso.startsWith("Il file della postazione " + nomefile + " nella cartella dei dati " + a +
                                  " non si può leggere ("))
        << avviso.toStdString();
    EXPECT_TRUE(avviso.endsWith("): questa postazione non può sapere se quella lavora sugli stessi archivi, e "
                                "perciò non scrive nulla negli archivi. Se quella postazione è aperta, chiuderla; "
                                "poi controllare la condivisione della cartella e avviare di nuovo il programma"))
        << avviso.toStdString();
    EXPECT_LT(ms, 15000);
    // Past its open of the archive.
    EXPECT_EQ(p.fa("controlla", "controllo "), avviso);
    const auto prima = archivi();
    EXPECT_EQ(p.scrivi("k1"), "20 " + avviso);
    EXPECT_EQ(archivi(), prima);
    // Not taken for one that ended: still there.
    EXPECT_TRUE(QFile::exists(dati + "/" + nomefile));
    p.esci();
    ::close(fd);
}

// A share the server gives read only: a workstation there cannot make its
// record, and says so instead of going on unseen.
TEST(PostazioniSmbSolaLettura, LaPostazioneLoDice) {
    QTemporaryDir base;
    const QString dati = base.filePath("disco");
    ASSERT_TRUE(QDir().mkpath(dati));
    ASSERT_EQ(VmxCreate(dati + "/prova", 10, 0, 0, 0, "x10$,$"), 0);
    CondivisioneSmb server(dati, true);
    ASSERT_TRUE(server.avviato()) << server.errore().toStdString();
    const QString m = server.monta();
    ASSERT_FALSE(m.isEmpty()) << server.errore().toStdString();
    Postazione p(m);
    const QString avviso = p.riga("avviso ");
    EXPECT_TRUE(avviso.startsWith("Non è stato possibile scrivere nella cartella dei dati " + m +
                                  " il file con cui questa postazione si fa vedere dalle altre ("))
        << avviso.toStdString();
    p.esci();
    EXPECT_EQ(QDir(dati).entryList({"postazione-*"}, QDir::Files), QStringList());
}
