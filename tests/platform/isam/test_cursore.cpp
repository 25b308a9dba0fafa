#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "fixture.h"
#include "platform/isam/guasti.h"

class Cursore : public ArchivioTest {
protected:
    void SetUp() override {
        ArchivioTest::SetUp();
        // Equal names on purpose: they come in primary-key order.
        metti("00000003", "BIANCHI");
        metti("00000001", "ROSSI");
        metti("00000002", "BIANCHI");
        metti("00000005", "VERDI");
        metti("00000004", "azzurri");  // lower case sorts after every capital
    }
};

// A table of reading sequences: each line one call and what it must give.
TEST_F(Cursore, SequenzeDiLettura) {
    struct Passo { int k, op; const char* chiave; const char* atteso; };
    const std::vector<std::vector<Passo>> sequenze = {
        // freshly opened: next gives the first of the order
        {{1, 2, "", "0 00000002 BIANC"}, {1, 2, "", "0 00000003 BIANC"}, {1, 2, "", "0 00000001 ROSSI"},
         {1, 2, "", "0 00000005 VERDI"}, {1, 2, "", "0 00000004 azzur"}, {1, 2, "", "1"}, {1, 2, "", "1"},
         {1, 4, "", "0 00000004 azzur"}},
        // seek hit: the first record holding the value, then the one after it
        {{1, 1, "BIANCHI", "0 00000002 BIANC"}, {1, 2, "", "0 00000003 BIANC"}, {1, 4, "", "0 00000002 BIANC"},
         {1, 4, "", "1"}, {1, 4, "", "1"}, {1, 2, "", "0 00000002 BIANC"}},
        // seek miss: next the least greater, previous the greatest smaller
        {{1, 1, "PIPPO", "1"}, {1, 2, "", "0 00000001 ROSSI"}},
        {{1, 1, "PIPPO", "1"}, {1, 4, "", "0 00000003 BIANC"}},
        {{1, 1, "zzz", "1"}, {1, 2, "", "1"}, {1, 4, "", "0 00000004 azzur"}},
        {{1, 1, "zzz", "1"}, {1, 4, "", "0 00000004 azzur"}},
        {{1, 1, "A", "1"}, {1, 4, "", "1"}},
        // a sought value longer than the key is cut to the key length
        {{1, 1, "VERDINI", "0 00000005 VERDI"}},
        // primary key order, seek and reread
        {{0, 1, "00000002", "0 00000002 00000002"}, {0, 2, "", "0 00000003 00000003"}},
        {{0, 1, "00000002x", "0 00000002 00000002"}},
        {{0, 1, "000000025", "0 00000002 00000002"}},
        {{0, 0, "00000005", "0 00000005 00000005"}, {0, 2, "", "1"}},
        {{1, 0, "00000001", "0 00000001 ROSSI"}, {1, 2, "", "0 00000005 VERDI"}},
        {{0, 0, "00000009", "1"}},
        // a change of key order goes on from the record last read
        {{0, 1, "00000003", "0 00000003 00000003"}, {1, 2, "", "0 00000001 ROSSI"}},
    };
    int n = 0;
    for (const auto& seq : sequenze) {
        ASSERT_EQ(VmxBOF(h, 1), 0);
        for (const auto& p : seq) EXPECT_EQ(leggi(p.k, p.op, p.chiave), p.atteso) << "sequenza " << n;
        ++n;
    }
}

TEST_F(Cursore, BOFEPrimaLetturaDopoApertura) {
    EXPECT_EQ(leggi(1, 2), "0 00000002 BIANC");
    EXPECT_EQ(leggi(1, 2), "0 00000003 BIANC");
    EXPECT_EQ(VmxBOF(h, 1), 0);
    EXPECT_EQ(leggi(1, 4), "1");
    EXPECT_EQ(VmxBOF(h, 0), 0);
    EXPECT_EQ(leggi(0, 2), "0 00000001 00000001");
}

TEST_F(Cursore, LaRicercaMancataLasciaIlBufferEDaLaChiaveInvariata) {
    EXPECT_EQ(leggi(1, 1, "ROSSI"), "0 00000001 ROSSI");
    const QByteArray prima = buf.dati;
    QString chiave = "PLUTO", trovata = "x", primaria = "y";
    EXPECT_EQ(VmxGet(h, 1, 1, chiave, trovata, primaria, buf), 1);
    EXPECT_EQ(buf.dati, prima);
    EXPECT_EQ(chiave, QString("PLUTO"));
    EXPECT_EQ(nomedi(buf), QString("ROSSI"));
}

TEST_F(Cursore, DopoRiscritturaOCancellazioneIlSuccessivoEQuelloDopo) {
    EXPECT_EQ(leggi(1, 1, "BIANCHI"), "0 00000002 BIANC");
    // Rewrite moving the record far away in the order: next still follows the old place.
    ASSERT_EQ(VmxPut(h, "00000002", rec("ZETA"), 2), 0);
    EXPECT_EQ(leggi(1, 2), "0 00000003 BIANC");
    ASSERT_EQ(VmxDelete(h, "00000003"), 0);
    EXPECT_EQ(leggi(1, 2), "0 00000001 ROSSI");
    EXPECT_EQ(leggi(1, 2), "0 00000005 VERDI");
    EXPECT_EQ(leggi(1, 2), "0 00000002 ZETA");
    // A scan that deletes every record it reads.
    ASSERT_EQ(VmxBOF(h, 0), 0);
    int letti = 0;
    QString t, p;
    while (VmxGet(h, 0, 2, "", t, p, buf) == 0) {
        ASSERT_EQ(VmxDelete(h, p), 0);
        ++letti;
    }
    EXPECT_EQ(letti, 4);
    EXPECT_EQ(leggi(0, 1, ""), "1");
}

TEST_F(Cursore, UnaScansioneLungaAttraversaIBlocchiDiLettura) {
    ASSERT_EQ(VmxBeginTrans({h}), 0);
    for (int i = 0; i < 3000; ++i) {
        VmxScrittura w;
        w.testo(QString("N%1").arg(i % 7));
        w.testo("");
        w.doppio(i);
        ASSERT_EQ(VmxPut(h, QString("9%1").arg(i, 7, 10, QChar('0')), w.record(), 1), 0);
    }
    ASSERT_EQ(VmxCommitTrans(), 0);
    QString t, p, ultimoV, ultimoP;
    ASSERT_EQ(VmxBOF(h, 1), 0);
    int n = 0;
    while (VmxGet(h, 1, 2, "", t, p, buf) == 0) {
        EXPECT_TRUE(ultimoV < t || (ultimoV == t && ultimoP < p)) << t.toStdString() << p.toStdString();
        ultimoV = t;
        ultimoP = p;
        ++n;
    }
    EXPECT_EQ(n, 3005);
    // And back again.
    int m = 0;
    while (VmxGet(h, 1, 4, "", t, p, buf) == 0) ++m;
    EXPECT_EQ(m, 3005);
}

TEST_F(Cursore, ValoriUnicodeOrdinatiPerByte) {
    metti("00000010", "Àlfa");
    metti("00000011", "Zeta");
    EXPECT_EQ(leggi(1, 1, "Zeta"), "0 00000011 Zeta");
    EXPECT_EQ(leggi(1, 2), "0 00000004 azzur");
    EXPECT_EQ(leggi(1, 2), "0 00000010 Àlfa");
}

// A look-up by primary key (a party's name, a counter) fetches its one
// record, not a read-ahead batch; the next record still follows it.
TEST_F(Cursore, LaRicercaPerChiavePrimariaLeggeUnSoloRecord) {
    for (int i = 10; i < 40; ++i) metti(QString("000000%1").arg(i), "NOME");
    const std::uint64_t prima = VmxRecordLetti();
    EXPECT_EQ(leggi(0, 1, "00000012"), "0 00000012 00000012");
    EXPECT_EQ(VmxRecordLetti() - prima, 1u);
    EXPECT_EQ(leggi(0, 1, "00000009"), "1");
    EXPECT_EQ(leggi(0, 2), "0 00000010 00000010");
}

// After another process's commit the read-ahead starts small again (and
// still shows what that process wrote); undisturbed it grows again.
TEST_F(Cursore, DopoUnCommitAltruiLaLetturaAnticipataRipartePiccola) {
    ASSERT_EQ(VmxBeginTrans({h}), 0);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(VmxPut(h, QString("9%1").arg(i, 7, 10, QChar('0')), rec("N", "vecchia"), 1), 0);
    ASSERT_EQ(VmxCommitTrans(), 0);
    QString t, p;
    ASSERT_EQ(VmxBOF(h, 0), 0);
    for (int i = 0; i < 1500; ++i) ASSERT_EQ(VmxGet(h, 0, 2, "", t, p, buf), 0);
    const pid_t figlio = fork();
    if (figlio == 0) {
        qint32 h2 = 0;
        if (VmxOpen(nome, 0, 3, h2, VmxPassword)) _exit(2);
        _exit(VmxPut(h2, "90002000", rec("N", "nuova"), 2) || VmxClose(h2) ? 3 : 0);
    }
    int st = 0;
    waitpid(figlio, &st, 0);
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    const std::uint64_t prima = VmxRecordLetti();
    ASSERT_EQ(VmxGet(h, 0, 2, "", t, p, buf), 0);
    EXPECT_EQ(p, QString("90001495"));  // the five of SetUp come first
    EXPECT_LE(VmxRecordLetti() - prima, 16u);
    int n = 1;
    while (VmxGet(h, 0, 2, "", t, p, buf) == 0) {
        if (p == "90002000") {
            VmxLettura l(buf);
            QString nomecampo, nota;
            l.testo(nomecampo);
            l.testo(nota);
            EXPECT_EQ(nota, QString("nuova"));
        }
        ++n;
    }
    EXPECT_EQ(n, 1505);
}

// The record's bytes where the layer holds them: the same record as VmxGet's,
// also when read by primary key and after a rewrite of the record read.
TEST_F(Cursore, VistaDelRecordLetto) {
    QString trovata, primaria;
    QByteArrayView dati;
    ASSERT_EQ(VmxGetVista(h, 1, 1, "ROSSI", trovata, primaria, dati), 0);
    EXPECT_EQ(primaria, "00000001");
    EXPECT_EQ(trovata, "ROSSI");
    EXPECT_EQ(dati.toByteArray(), rec("ROSSI").dati);
    ASSERT_EQ(VmxPut(h, "00000001", rec("ROSSI", "riscritto", 3), 2), 0);
    ASSERT_EQ(VmxGetVista(h, 1, 2, QString(), trovata, primaria, dati), 0);
    EXPECT_EQ(primaria, "00000005");
    EXPECT_EQ(dati.toByteArray(), rec("VERDI").dati);
    ASSERT_EQ(VmxGetVista(h, 1, 0, "00000001", trovata, primaria, dati), 0);
    EXPECT_EQ(trovata, "ROSSI");
    EXPECT_EQ(dati.toByteArray(), rec("ROSSI", "riscritto", 3).dati);
    ASSERT_EQ(VmxGet(h, 1, 4, QString(), trovata, primaria, buf), 0);
    EXPECT_EQ(primaria, "00000003");
    EXPECT_EQ(buf.dati, rec("BIANCHI").dati);
    EXPECT_EQ(VmxGetVista(h, 1, 9, QString(), trovata, primaria, dati), 5);
}

// A seek on nothing (a null string, as a walk from the start passes) misses
// and stands before every record: the walk then goes through all of them,
// also with the sought key and the found key in one string.
TEST_F(Cursore, LaRicercaDelNullaPrecedeOgniRecord) {
    QString t, k;
    EXPECT_EQ(VmxGet(h, 1, 1, QString(), t, k, buf), 1);
    QStringList visti;
    while (VmxGet(h, 1, 2, t, t, k, buf) == 0) visti << k + " " + t;
    EXPECT_EQ(visti, QStringList({"00000002 BIANC", "00000003 BIANC", "00000001 ROSSI", "00000005 VERDI",
                                  "00000004 azzur"}));
    EXPECT_EQ(VmxGet(h, 1, 1, QString(), t, k, buf), 1);
    EXPECT_EQ(VmxGet(h, 1, 4, t, t, k, buf), 1);
    t = "BIANCHI";
    EXPECT_EQ(VmxGet(h, 1, 1, t, t, k, buf), 0);
    EXPECT_EQ(k, "00000002");
    EXPECT_EQ(VmxGet(h, 1, 2, t, t, k, buf), 0);
    EXPECT_EQ(k + " " + t, "00000003 BIANC");
}

// Several records by primary key in one read: those found, in the order asked,
// each key one read for the failure hook; the position stays, and no lock
// outlives the call (another handle writes at once).
TEST_F(Cursore, PiuChiaviPrimarieInUnaLettura) {
    EXPECT_EQ(leggi(1, 1, "BIANCHI"), "0 00000002 BIANC");
    VmxArmaGuasto(nome, VmxChiamata::get, 3, 13);
    QStringList visti;
    const std::uint64_t prima = VmxRecordLetti();
    EXPECT_EQ(VmxGetChiavi(h, {"00000005", "00000009", "00000001", "00000004", ""},
                           [&](const QString& k, QByteArrayView d) {
                               visti << k + " " + nomedi(VmxRecord{d.toByteArray()});
                           }),
              0);
    VmxDisarmaGuasti();
    EXPECT_EQ(visti, (QStringList{"00000005 VERDI", "00000004 azzurri"}));
    EXPECT_EQ(VmxRecordLetti() - prima, 2u);
    EXPECT_EQ(leggi(1, 2), "0 00000003 BIANC");
    qint32 h2 = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h2, VmxPassword), 0);
    EXPECT_EQ(VmxPut(h2, "00000006", rec("NERI"), 1), 0);
    VmxClose(h2);
}

// Counts on a key's index: a range cut to the key's length, both ends in,
// stopping at the limit asked; the whole archive; each a read for the
// failure hook.
TEST_F(Cursore, ConteggiSullIndice) {
    qint64 n = -1;
    EXPECT_EQ(VmxQuanti(h, n), 0);
    EXPECT_EQ(n, 5);
    struct Caso { const char* da; const char* a; qint64 massimo, atteso; };
    for (const Caso& c : {Caso{"BIANC", "ROSSI", 100, 3}, Caso{"BIANCHI", "ROSSIX", 100, 3}, Caso{"A", "Z", 100, 4},
                          Caso{"A", "z", 2, 2}, Caso{"VERDI", "BIANC", 100, 0}, Caso{"", "\xff", 0, 0}}) {
        EXPECT_EQ(VmxContaChiavi(h, 1, c.da, c.a, c.massimo, n), 0) << c.da << " " << c.a;
        EXPECT_EQ(n, c.atteso) << c.da << " " << c.a;
    }
    EXPECT_EQ(VmxContaChiavi(h, 0, "A", "Z", 100, n), 5);
    VmxArmaGuasto(nome, VmxChiamata::get, 1, 13);
    EXPECT_EQ(VmxQuanti(h, n), 13);
    VmxDisarmaGuasti();
}

// One read of the whole archive in primary-key order, stopped where asked;
// the handle's position stays; a failed read is its status.
TEST_F(Cursore, UnaLetturaDiTuttoLArchivio) {
    EXPECT_EQ(leggi(1, 1, "ROSSI"), "0 00000001 ROSSI");
    QStringList visti;
    EXPECT_EQ(VmxScorri(h,
                        [&](QByteArrayView pk, QByteArrayView d) {
                            visti << QString::fromUtf8(pk) + " " + nomedi(VmxRecord{d.toByteArray()});
                            return visti.size() < 4;
                        }),
              0);
    EXPECT_EQ(visti, (QStringList{"00000001 ROSSI", "00000002 BIANCHI", "00000003 BIANCHI", "00000004 azzurri"}));
    EXPECT_EQ(leggi(1, 2), "0 00000005 VERDI");
    VmxArmaGuasto(nome, VmxChiamata::get, 1, 13);
    EXPECT_EQ(VmxScorri(h, [](QByteArrayView, QByteArrayView) { return true; }), 13);
    VmxDisarmaGuasti();
}

// The whole archive in short reads: every record once, in primary-key
// order, while another workstation's commit, begun with the walk, goes
// through long before the walk ends (one read of it all would keep it
// waiting to the end). The failure hook and the handle's position as for
// the one read.
TEST_F(Cursore, UnaLetturaInLettureBreviNonFaAttendereLeRegistrazioni) {
    for (int i = 6; i <= 300; ++i) metti(QString("%1").arg(i, 8, 10, QChar('0')), "NERI");
    std::atomic<bool> via{false}, registrato{false};
    std::thread altra([&] {
        while (!via) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sqlite3* db = nullptr;
        sqlite3_open_v2((nome + ".isd").toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db, 10000);
        registrato = sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE meta SET valore = valore; COMMIT", nullptr, nullptr,
                                  nullptr) == SQLITE_OK;
        sqlite3_close_v2(db);
    });
    ASSERT_EQ(leggi(1, 1, "ROSSI"), "0 00000001 ROSSI");
    QStringList chiavi;
    bool primadellafine = false;
    EXPECT_EQ(VmxScorriBreve(h,
                             [&](QByteArrayView pk, QByteArrayView) {
                                 chiavi << QString::fromUtf8(pk);
                                 via = true;
                                 std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                 if (chiavi.size() == 299) primadellafine = registrato;
                                 return true;
                             }),
              0);
    altra.join();
    EXPECT_TRUE(registrato);
    EXPECT_TRUE(primadellafine);
    ASSERT_EQ(chiavi.size(), 300);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(chiavi[i], QString("%1").arg(i + 1, 8, 10, QChar('0')));
    EXPECT_EQ(leggi(1, 2), "0 00000005 VERDI");

    VmxArmaGuasto(nome, VmxChiamata::get, 1, 13);
    EXPECT_EQ(VmxScorriBreve(h, [](QByteArrayView, QByteArrayView) { return true; }), 13);
    VmxDisarmaGuasti();
}

// The same read, each record with its value of a key as the key orders it
// (cut to the key's length; the primary key for key 0), stopped where
// asked; the handle's position stays; a key not indexed and a failed read
// (each record one read) are their statuses, the records before a failure
// handed over.
TEST_F(Cursore, UnaLetturaDiTuttoLArchivioConIValoriDiUnaChiave) {
    EXPECT_EQ(leggi(1, 1, "BIANCHI"), "0 00000002 BIANC");
    struct Caso { qint16 chiave; int quanti; QStringList attesi; };
    const Caso casi[] = {
        {1, 9,
         {"00000001 ROSSI ROSSI", "00000002 BIANC BIANCHI", "00000003 BIANC BIANCHI", "00000004 azzur azzurri",
          "00000005 VERDI VERDI"}},
        {1, 2, {"00000001 ROSSI ROSSI", "00000002 BIANC BIANCHI"}},
        {0, 2, {"00000001 00000001 ROSSI", "00000002 00000002 BIANCHI"}},
    };
    for (const Caso& c : casi) {
        QStringList visti;
        EXPECT_EQ(VmxScorri(h, c.chiave,
                            [&](QByteArrayView pk, QByteArrayView valore, QByteArrayView d) {
                                visti << QString::fromUtf8(pk) + " " + QString::fromUtf8(valore) + " " +
                                             nomedi(VmxRecord{d.toByteArray()});
                                return visti.size() < c.quanti;
                            }),
                  0);
        EXPECT_EQ(visti, c.attesi) << c.chiave << " " << c.quanti;
    }
    EXPECT_EQ(leggi(1, 2), "0 00000003 BIANC");
    QStringList visti;
    auto vedi = [&](QByteArrayView pk, QByteArrayView, QByteArrayView) {
        visti << QString::fromUtf8(pk);
        return true;
    };
    EXPECT_EQ(VmxScorri(h, 2, vedi), 5);
    EXPECT_EQ(VmxScorri(h, -1, vedi), 5);
    VmxArmaGuasto(nome, VmxChiamata::get, 1, 13);
    EXPECT_EQ(VmxScorri(h, 1, vedi), 13);
    EXPECT_TRUE(visti.isEmpty());
    VmxArmaGuasto(nome, VmxChiamata::get, 3, 13);
    EXPECT_EQ(VmxScorri(h, 1, vedi), 13);
    VmxDisarmaGuasti();
    EXPECT_EQ(visti, (QStringList{"00000001", "00000002"}));
}

// The commit counter moves with every commit of another handle (another
// workstation's own) and stands still while nobody writes.
TEST_F(Cursore, IlContatoreDeiCommitSegueLeScritture) {
    const quint32 prima = VmxVersione(h);
    EXPECT_NE(prima, 0u);
    EXPECT_EQ(leggi(1, 2), "0 00000002 BIANC");
    EXPECT_EQ(VmxVersione(h), prima);
    qint32 h2 = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h2, VmxPassword), 0);
    EXPECT_EQ(VmxPut(h2, "00000006", rec("NERI"), 1), 0);
    EXPECT_NE(VmxVersione(h), prima);
    const quint32 dopo = VmxVersione(h);
    ASSERT_EQ(VmxBeginTrans({h2}), 0);
    EXPECT_EQ(VmxPut(h2, "00000007", rec("GIALLI"), 1), 0);
    EXPECT_EQ(VmxVersione(h), dopo);  // nothing committed yet
    ASSERT_EQ(VmxCommitTrans(), 0);
    EXPECT_NE(VmxVersione(h), dopo);
    VmxClose(h2);
    EXPECT_EQ(VmxVersione(-1), 0u);
}

// Rewrites that move some keys of three and keep the others, in and out of a
// transaction, one after the other on the same handle: every key order holds
// each record once, under its new value; a missing record is still status 1.
TEST(Riscrittura, ChiaviCambiateInParte) {
    QTemporaryDir dir;
    const QString nome = dir.filePath("2002TRzz");
    qint32 h = 0;
    ASSERT_NO_FATAL_FAILURE(creaeapri(nome, 8, "x5$,x5$,x5$,$", h));
    const auto tre = [](const QString& a, const QString& b, const QString& c, const QString& nota = QString()) {
        VmxScrittura w;
        w.testo(a);
        w.testo(b);
        w.testo(c);
        w.testo(nota);
        return w.record();
    };
    // Each key order as "value:pk ...".
    const auto ordine = [&](int k) {
        std::string out;
        QString trovata, primaria;
        VmxRecord r;
        EXPECT_EQ(VmxBOF(h, qint16(k)), 0);
        while (VmxGet(h, qint16(k), 2, QString(), trovata, primaria, r) == 0)
            out += trovata.toStdString() + ":" + primaria.toStdString() + " ";
        return out;
    };
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(VmxPut(h, QString("0000000%1").arg(i), tre(QString("A%1").arg(i), QString("B%1").arg(i),
                                                               QString("C%1").arg(i)), 1), 0);
    ASSERT_EQ(VmxBeginTrans({h}), 0);
    ASSERT_EQ(VmxPut(h, "00000003", tre("A9", "B9", "C3"), 2), 0);         // two keys
    ASSERT_EQ(VmxPut(h, "00000002", tre("A8", "B8", "C2"), 2), 0);         // the same two
    ASSERT_EQ(VmxPut(h, "00000001", tre("A1", "B1", "C1", "nota"), 2), 0);  // none
    ASSERT_EQ(VmxPut(h, "00000001", tre("A1", "B1", "C7"), 2), 0);         // another one
    ASSERT_EQ(VmxCommitTrans(), 0);
    ASSERT_EQ(VmxPut(h, "00000002", tre("A8", "B5", "C5"), 2), 0);
    ASSERT_EQ(VmxPut(h, "00000004", tre("A4", "B4", "C4"), 2), 1);
    ASSERT_EQ(VmxPut(h, "00000003", tre("A9", "B9", "C3", "nota"), 2), 0);
    EXPECT_EQ(ordine(1), "A1:00000001 A8:00000002 A9:00000003 ");
    EXPECT_EQ(ordine(2), "B1:00000001 B5:00000002 B9:00000003 ");
    EXPECT_EQ(ordine(3), "C3:00000003 C5:00000002 C7:00000001 ");
    QString trovata, primaria;
    VmxRecord r;
    ASSERT_EQ(VmxGet(h, 0, 0, "00000003", trovata, primaria, r), 0);
    EXPECT_EQ(r.dati, tre("A9", "B9", "C3", "nota").dati);
    VmxClose(h);
}
