// The failure hook and what a failed write does to its transaction.
#include <QDir>
#include <QTemporaryDir>

#include "platform/isam/guasti.h"

#include "fixture.h"

namespace {

QString pk(int i) { return QString("%1").arg(i, 8, 10, QChar('0')); }

// Two archives of five records each, "00000001".."00000005", in a new folder
// at each SetUp.
class Guasti : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString cartella = QString::number(++giro);
        ASSERT_TRUE(QDir(dir.path()).mkdir(cartella));
        a = dir.filePath(cartella + "/2002ABma");
        b = dir.filePath(cartella + "/2002ABmv");
        for (auto [nome, h] : {std::pair{a, &ha}, std::pair{b, &hb}}) {
            ASSERT_EQ(VmxCreate(nome, 8, 0, 0, 0, "x5$,$,#"), 0);
            ASSERT_EQ(VmxOpen(nome, 0, 3, *h, VmxPassword), 0);
            for (int i = 1; i <= 5; ++i) ASSERT_EQ(VmxPut(*h, pk(i), rec("BASE"), 1), 0);
        }
    }
    void TearDown() override {
        VmxDisarmaGuasti();
        if (VmxInTrans()) VmxRollbackTrans();
        VmxClose(ha);
        VmxClose(hb);
    }

    // The primary keys of the archive, in order.
    std::string chiavi(qint32 h) {
        std::string s;
        QString t, p;
        VmxRecord r;
        VmxBOF(h, 0);
        while (VmxGet(h, 0, 2, "", t, p, r) == 0) s += p.toStdString() + " ";
        return s;
    }

    QTemporaryDir dir;
    int giro = 0;
    QString a, b;
    qint32 ha = 0, hb = 0;
};

const std::string kBase = "00000001 00000002 00000003 00000004 00000005 ";

// The i-th call of a kind on a handle, as a posting makes it.
qint16 chiama(VmxChiamata c, qint32 h, int i) {
    QString t, p;
    VmxRecord r;
    switch (c) {
    case VmxChiamata::get: return VmxGet(h, 0, 0, pk(1), t, p, r);
    case VmxChiamata::put: return VmxPut(h, QString("N%1").arg(i), rec("NUOVO"), 1);
    case VmxChiamata::del: return VmxDelete(h, pk(i));
    case VmxChiamata::commit:
        if (qint16 s = VmxBeginTrans({h})) return s;
        if (qint16 s = VmxPut(h, QString("T%1").arg(i), rec("NUOVO"), 1)) return s;
        return VmxCommitTrans();
    case VmxChiamata::begin: {
        const qint16 s = VmxBeginTrans({h});
        if (s == 0) VmxRollbackTrans();
        return s;
    }
    case VmxChiamata::crea: break;  // no call on a handle
    }
    return -1;
}

}  // namespace

// Each kind fires on the n-th call on its archive only, once, and writes nothing.
TEST_F(Guasti, OgniChiamataFallisceAllaEnnesimaSulSuoArchivio) {
    struct Caso {
        VmxChiamata chiamata;
        int ennesima;
        qint16 stato;
    };
    const Caso casi[] = {{VmxChiamata::get, 1, 13},    {VmxChiamata::get, 3, 14},   {VmxChiamata::put, 1, 11},
                         {VmxChiamata::put, 2, 15},    {VmxChiamata::del, 3, 13},   {VmxChiamata::commit, 1, 11},
                         {VmxChiamata::commit, 2, 13}, {VmxChiamata::begin, 2, 15}, {VmxChiamata::begin, 1, 18}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << int(c.chiamata) << " n=" << c.ennesima << " stato=" << c.stato);
        TearDown();
        SetUp();
        VmxArmaGuasto(a, c.chiamata, c.ennesima, c.stato);
        // Calls on the other archive neither fire nor count.
        for (int i = 1; i <= c.ennesima; ++i) ASSERT_EQ(chiama(c.chiamata, hb, i), 0);
        for (int i = 1; i < c.ennesima; ++i) ASSERT_EQ(chiama(c.chiamata, ha, i), 0);
        // (Reading the keys back would count as VmxGet calls.)
        const bool scrive = c.chiamata != VmxChiamata::get;
        const std::string prima = scrive ? chiavi(ha) : "";
        const auto commit = VmxCommitCount();
        EXPECT_EQ(chiama(c.chiamata, ha, c.ennesima), c.stato);
        EXPECT_FALSE(VmxInTrans());
        EXPECT_EQ(VmxCommitCount(), commit);
        if (scrive) {
            EXPECT_EQ(chiavi(ha), prima);
        }
        EXPECT_EQ(chiama(c.chiamata, ha, c.ennesima + 1), 0);  // fired once
    }
}

// A creation that fires creates nothing, and only its archive's count.
TEST_F(Guasti, CreazioneFallitaNonCreaNulla) {
    const QString c = dir.filePath("2002ABct"), d = dir.filePath("2002ABsi");
    VmxArmaGuasto(c, VmxChiamata::crea, 1, 13);
    EXPECT_EQ(VmxCreate(d, 1, 0, 0, 0, "$"), 0);
    EXPECT_EQ(VmxCreate(c, 1, 0, 0, 0, "$"), 13);
    EXPECT_EQ(VmxArchivi(dir.path(), "2002ABct.*"), std::vector<QString>());
    EXPECT_EQ(VmxCreate(c, 1, 0, 0, 0, "$"), 0);  // fired once
    EXPECT_EQ(VmxArchivi(dir.path(), "2002ABct.*"), std::vector<QString>({QDir(dir.path()).filePath("2002ABct")}));
}

// Several at once, each once; the archive named by its data file too; disarmed, none.
TEST_F(Guasti, PiuGuastiInsiemeEDisarmo) {
    VmxArmaGuasto(a, VmxChiamata::get, 1, 13);
    VmxArmaGuasto(a + ".isd", VmxChiamata::get, 2, 14);
    VmxArmaGuasto(b, VmxChiamata::put, 1, 11);
    VmxArmaGuasto(b, VmxChiamata::del, 1, 13);
    EXPECT_EQ(chiama(VmxChiamata::get, ha, 1), 13);
    EXPECT_EQ(chiama(VmxChiamata::get, ha, 2), 14);
    EXPECT_EQ(chiama(VmxChiamata::get, ha, 3), 0);
    EXPECT_EQ(chiama(VmxChiamata::put, hb, 1), 11);
    EXPECT_EQ(chiama(VmxChiamata::put, hb, 1), 0);
    VmxDisarmaGuasti();
    EXPECT_EQ(chiama(VmxChiamata::del, hb, 1), 0);
    EXPECT_EQ(chiavi(hb), "00000002 00000003 00000004 00000005 N1 ");
}

// A write that fails the way SQLite rolls back for ends the posting: what
// follows is refused with the first status, the commit reports it, and
// neither archive keeps anything of it.
TEST_F(Guasti, ScritturaFallitaInTransazioneLaChiude) {
    struct Caso {
        VmxChiamata chiamata;
        qint16 stato;
    };
    for (const Caso& c : {Caso{VmxChiamata::put, 11}, Caso{VmxChiamata::del, 13}, Caso{VmxChiamata::put, 12},
                          Caso{VmxChiamata::del, 14}}) {
        SCOPED_TRACE(testing::Message() << int(c.chiamata) << " stato=" << c.stato);
        TearDown();
        SetUp();
        VmxArmaGuasto(b, c.chiamata, 2, c.stato);
        ASSERT_EQ(VmxBeginTrans({ha, hb}), 0);
        EXPECT_EQ(VmxPut(ha, "P1", rec("POSTING"), 1), 0);
        EXPECT_EQ(VmxPut(hb, "P1", rec("POSTING"), 1), 0);
        EXPECT_EQ(VmxDelete(hb, pk(1)), 0);
        EXPECT_EQ(chiama(c.chiamata, hb, 2), c.stato);
        EXPECT_TRUE(VmxInTrans());
        EXPECT_EQ(VmxPut(ha, "P3", rec("POSTING"), 1), c.stato);
        EXPECT_EQ(VmxPut(hb, "P3", rec("POSTING"), 0), c.stato);
        EXPECT_EQ(VmxDelete(ha, pk(5)), c.stato);
        EXPECT_EQ(chiavi(ha), kBase);  // reads go on, outside the dead transaction
        EXPECT_EQ(VmxCommitTrans(), c.stato);
        EXPECT_FALSE(VmxInTrans());
        EXPECT_EQ(chiavi(ha), kBase);
        EXPECT_EQ(chiavi(hb), kBase);
        // The next posting goes through.
        ASSERT_EQ(VmxBeginTrans({ha, hb}), 0);
        EXPECT_EQ(VmxPut(ha, "Q", rec("POSTING"), 1), 0);
        EXPECT_EQ(VmxPut(hb, "Q", rec("POSTING"), 1), 0);
        EXPECT_EQ(VmxCommitTrans(), 0);
        EXPECT_EQ(chiavi(ha), kBase + "Q ");
        EXPECT_EQ(chiavi(hb), kBase + "Q ");
    }
}

// After a failure the caller's one rollback path cleans up: 0, locks released.
TEST_F(Guasti, AnnullamentoDopoIlGuasto) {
    qint32 altro = 0;
    ASSERT_EQ(VmxOpen(a, 0, 3, altro, VmxPassword), 0);
    VmxArmaGuasto(a, VmxChiamata::put, 1, 11);
    ASSERT_EQ(VmxBeginTrans({ha, hb}), 0);
    EXPECT_EQ(VmxLock(ha, "xx"), 0);
    EXPECT_EQ(VmxPut(hb, "P1", rec("POSTING"), 1), 0);
    EXPECT_EQ(VmxPut(ha, "P1", rec("POSTING"), 1), 11);
    EXPECT_EQ(VmxRollbackTrans(), 0);
    EXPECT_FALSE(VmxInTrans());
    EXPECT_EQ(VmxCommitTrans(), 10);
    EXPECT_EQ(VmxLock(altro, "xx"), 0);  // released by the rollback
    EXPECT_EQ(VmxLock(ha, "xx"), 3);
    EXPECT_EQ(chiavi(hb), kBase);
    VmxClose(altro);
}

// Failures that leave SQLite's transaction open do not end the posting.
TEST_F(Guasti, ChiaveEsistenteEOccupatoNonChiudonoLaTransazione) {
    VmxArmaGuasto(a, VmxChiamata::put, 2, 15);
    ASSERT_EQ(VmxBeginTrans({ha, hb}), 0);
    EXPECT_EQ(VmxPut(ha, "P1", rec("POSTING"), 1), 0);
    EXPECT_EQ(VmxPut(ha, pk(1), rec("POSTING"), 1), 15);
    EXPECT_EQ(VmxPut(hb, pk(1), rec("POSTING"), 1), 2);
    EXPECT_EQ(VmxPut(hb, "P9", rec("POSTING"), 2), 1);
    EXPECT_EQ(VmxDelete(hb, "P9"), 1);
    EXPECT_EQ(VmxPut(hb, "P1", rec("POSTING"), 1), 0);
    EXPECT_EQ(VmxCommitTrans(), 0);
    EXPECT_EQ(chiavi(ha), kBase + "P1 ");
    EXPECT_EQ(chiavi(hb), kBase + "P1 ");
}

// The verify and repair windows' error paths without a damaged file.
TEST_F(Guasti, VerificaERiparazioneSimulate) {
    VmxSimulaVerifica(a, VmxEsitoSimulato{14, "Indici non allineati: 3 Grp=1,"});
    VmxSimulaRiparazione(a + ".isd", VmxEsitoSimulato{13, ""});
    QString msg;
    qint32 r = -1, r2 = -1;
    EXPECT_EQ(VTVal(a + ".isd", msg, 0, r), 14);
    EXPECT_EQ(msg, QString("Indici non allineati: 3 Grp=1,"));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(VTVal(b, msg, 0, r), 0);  // only its archive
    EXPECT_EQ(msg, QString("Nessun errore rilevato,"));
    EXPECT_EQ(r, 5);
    msg = "x";
    EXPECT_EQ(VTRepair(a, msg, 0, 1), 13);
    EXPECT_EQ(msg, QString());
    EXPECT_EQ(VTRebuild(a, msg, 0, r, r2), 13);
    EXPECT_EQ(VTVal(a, msg, 0, r), 14);  // until replaced
    VmxSimulaVerifica(a, VmxEsitoSimulato{0, "Nessun errore rilevato,"});
    EXPECT_EQ(VTVal(a, msg, 0, r), 0);
    VmxSimulaVerifica(a, std::nullopt);
    EXPECT_EQ(VTVal(a, msg, 0, r), 0);
    EXPECT_EQ(r, 5);
    EXPECT_EQ(VTRepair(a, msg, 0, 1), 13);
    VmxDisarmaGuasti();
    EXPECT_EQ(VTRepair(a, msg, 0, 1), 15);  // the real one: the archive is open
}
