#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>

#include "platform/isam/interno.h"

#include "fixture.h"

TEST_F(ArchivioTest, ScrittureEStati) {
    EXPECT_EQ(VmxPut(h, "00000001", rec("ROSSI", "a"), 1), 0);
    EXPECT_EQ(VmxPut(h, "00000001", rec("VERDI", "b"), 1), 2);  // exists: nothing written
    EXPECT_EQ(leggi(0, 0, "00000001"), "0 00000001 00000001");
    EXPECT_EQ(nomedi(buf), QString("ROSSI"));
    EXPECT_EQ(VmxPut(h, "00000001", rec("VERDI"), 2), 0);
    EXPECT_EQ(leggi(1, 1, "VERDI"), "0 00000001 VERDI");
    EXPECT_EQ(leggi(1, 1, "ROSSI"), "1");                      // the old index value is gone
    EXPECT_EQ(VmxPut(h, "00000009", rec("X"), 2), 1);          // rewrite of a missing record
    EXPECT_EQ(VmxPut(h, "00000009", rec("X"), 0), 0);          // mode 0 inserts
    EXPECT_EQ(VmxPut(h, "00000009", rec("Y"), 0), 0);          // ... and replaces
    EXPECT_EQ(leggi(0, 0, "00000009"), "0 00000009 00000009");
    EXPECT_EQ(nomedi(buf), QString("Y"));
    EXPECT_EQ(VmxPut(h, "000000091", rec("Z"), 0), 6);         // primary key too long
    EXPECT_EQ(VmxPut(h, "", rec("Z"), 0), 6);
    EXPECT_EQ(VmxPut(h, "1", rec("Z"), 3), 5);                 // unknown mode
    VmxScrittura sbagliato;
    sbagliato.testo("solo un campo");
    EXPECT_EQ(VmxPut(h, "1", sbagliato.record(), 0), 7);
    EXPECT_EQ(VmxDelete(h, "00000009"), 0);
    EXPECT_EQ(VmxDelete(h, "00000009"), 1);
    QString t, p;
    EXPECT_EQ(VmxGet(h, 2, 1, "x", t, p, buf), 5);             // field 2 is not indexed
    EXPECT_EQ(VmxGet(h, 1, 3, "x", t, p, buf), 5);             // unknown operation
}

// A rewrite that keeps every index value (a posting changing progressives)
// writes the record and keeps it where each index has it; the next one that
// changes a key moves it.
TEST_F(ArchivioTest, RiscritturaCheTieneLeChiavi) {
    ASSERT_EQ(VmxPut(h, "00000001", rec("ROSSI", "a", 1), 1), 0);
    ASSERT_EQ(VmxPut(h, "00000002", rec("BIANCHI", "b", 2), 1), 0);
    EXPECT_EQ(VmxPut(h, "00000001", rec("ROSSI", "a", 5), 2), 0);
    EXPECT_EQ(leggi(1, 1, "ROSSI"), "0 00000001 ROSSI");
    EXPECT_EQ(buf.dati, rec("ROSSI", "a", 5).dati);
    EXPECT_EQ(leggi(1, 2, ""), "1");
    EXPECT_EQ(VmxPut(h, "00000001", rec("AZZURRI", "a", 6), 2), 0);
    EXPECT_EQ(leggi(1, 1, "ROSSI"), "1");
    EXPECT_EQ(leggi(1, 1, "AZZUR"), "0 00000001 AZZUR");
    EXPECT_EQ(leggi(1, 2, ""), "0 00000002 BIANC");
    VmxBOF(h, 1);
    EXPECT_EQ(leggi(1, 2, ""), "0 00000001 AZZUR");
}

TEST_F(ArchivioTest, HandleChiusiOMaiApertiNonFannoDanni) {
    ASSERT_EQ(VmxClose(h), 0);
    QString t, p;
    EXPECT_EQ(VmxClose(h), 4);
    EXPECT_EQ(VmxGet(h, 0, 2, "", t, p, buf), 4);
    EXPECT_EQ(VmxPut(h, "1", rec("A"), 0), 4);
    EXPECT_EQ(VmxDelete(h, "1"), 4);
    EXPECT_EQ(VmxLock(h, "1"), 4);
    EXPECT_EQ(VmxUnlock(h, "1"), 4);
    EXPECT_EQ(VmxFlush(h), 4);
    EXPECT_EQ(VmxBOF(h, 0), 4);
    EXPECT_EQ(VmxGet(0, 0, 2, "", t, p, buf), 4);
    EXPECT_EQ(VmxGet(987654, 0, 2, "", t, p, buf), 4);
    // Reopening gives a new number: the old one never names another archive.
    qint32 h2 = h;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h2, VmxPassword), 0);
    EXPECT_NE(h2, h);
    EXPECT_EQ(VmxGet(h, 0, 2, "", t, p, buf), 4);
    // Opening through a handle still open closes the old archive first.
    qint32 h3 = h2;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h3, VmxPassword), 0);
    EXPECT_EQ(VmxGet(h2, 0, 2, "", t, p, buf), 4);
    EXPECT_EQ(VmxClose(h3), 0);
    h = 0;
}

TEST_F(ArchivioTest, CreazioneEAperturaFallite) {
    qint32 x = 0;
    EXPECT_EQ(VmxCreate(nome, 8, 0, 0, 0, "x5$,$,#"), 8);  // never replaces
    EXPECT_EQ(VmxPut(h, "00000001", rec("ANCORA"), 1), 0); // the existing archive is untouched
    EXPECT_EQ(VmxOpen(dir.filePath("manca"), 0, 3, x, VmxPassword), 13);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(VmxOpen(dir.filePath("nessuna/cartella/ct"), 0, 3, x, VmxPassword), 13);
    EXPECT_EQ(VmxCreate(dir.filePath("nessuna/cartella/ct"), 1, 0, 0, 0, "$"), 13);
    EXPECT_EQ(VmxCreate(dir.filePath("bad"), 1, 0, 0, 0, "x$"), 5);
    EXPECT_EQ(VmxCreate(dir.filePath("bad"), 0, 0, 0, 0, "$"), 5);
    EXPECT_EQ(VmxCreate(dir.filePath("bad"), 65, 0, 0, 0, "$"), 5);
    EXPECT_EQ(VmxCreate(dir.filePath("bad64"), 64, 0, 0, 0, "$"), 0);
    EXPECT_EQ(VmxOpen(nome, 0, 3, x, "altra"), 5);
    QFile rotto(dir.filePath("rotto.isd"));
    ASSERT_TRUE(rotto.open(QIODevice::WriteOnly));
    rotto.write(QByteArray(8192, 'z'));
    rotto.close();
    EXPECT_EQ(VmxOpen(dir.filePath("rotto"), 0, 3, x, VmxPassword), 14);
}

TEST_F(ArchivioTest, KillRimuoveSoloIFileDellArchivio) {
    const QString altro = dir.filePath("2002ABzzz");  // same prefix, another archive
    ASSERT_EQ(VmxCreate(altro, 8, 0, 0, 0, "$"), 0);
    ASSERT_EQ(VmxLock(h, "00000001"), 0);  // makes the lock file
    EXPECT_EQ(VmxKill(nome), 0);
    EXPECT_FALSE(QFile::exists(nome + ".isd"));
    EXPECT_FALSE(QFile::exists(nome + ".lck"));
    EXPECT_TRUE(QFile::exists(altro + ".isd"));
    EXPECT_EQ(VmxKill(nome), 13);
    h = 0;
}

TEST_F(ArchivioTest, MaschereSenzaDistinzioneDiMaiuscole) {
    EXPECT_TRUE(VmxMaschera("2002ABiv.isd", "*.IS?"));
    EXPECT_TRUE(VmxMaschera("dataz.isd", "DATAZ.*"));
    EXPECT_TRUE(VmxMaschera("2002ABiv.isd", "2002ab*.*"));
    EXPECT_FALSE(VmxMaschera("2002ABiv.lck", "*.IS?"));
    EXPECT_FALSE(VmxMaschera("x2002ABiv.isd", "2002AB*"));
    auto a = VmxArchivi(dir.path(), "2002*");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0], nome);
}

// Whether an archive is there, asked of its file alone or of one reading of
// the folder: the names the folder's mask listing matches, and no other.
TEST(PresenzaArchivi, GliStessiNomiDellElencoDellaCartella) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QDir dir(d.path());
    const auto crea = [&](const char* nome) {
        QFile f(dir.filePath(nome));
        return f.open(QIODevice::WriteOnly);
    };
    for (const char* f : {"2003ABct.isd", "2004abCT.isd", "2005ABct.ISD", "2006ABct.isd.x", ".2007ABct.isd"})
        ASSERT_TRUE(crea(f)) << f;
    ASSERT_TRUE(dir.mkdir("2008ABct.isd"));
    ASSERT_EQ(symlink("2003ABct.isd", QFile::encodeName(dir.filePath("2009ABct.isd")).constData()), 0);
    ASSERT_EQ(symlink("assente.isd", QFile::encodeName(dir.filePath("2010ABct.isd")).constData()), 0);
    const VmxElenco elenco(d.path());
    const struct {
        const char* nome;
        bool presente;
    } casi[] = {
        {"2003ABct", true},    // its very name
        {"2004ABct", true},    // the name in another case
        {"2004abct", true},
        {"2005ABct", false},   // ".ISD" is no data file
        {"2006ABct", false},
        {"2007ABct", false},
        {".2007ABct", false},  // hidden
        {"2008ABct", false},   // a folder
        {"2009ABct", true},    // a link to a file, as the listing takes it
        {"2010ABct", false},   // a link to nothing
        {"2011ABct", false},
        {"2003AB??", true},    // a mask, as the listing matches it
        {"2003AC??", false},
    };
    for (const auto& c : casi) {
        const QString nome = dir.filePath(c.nome);
        const QString file = QFileInfo(nome).fileName() + ".isd";
        EXPECT_EQ(VmxPresente(nome), c.presente) << c.nome;
        EXPECT_EQ(elenco.presente(nome), c.presente) << c.nome;
        EXPECT_EQ(!VmxArchivi(d.path(), file).empty(), c.presente) << c.nome;
    }
    // What the folder gains after the reading is not in it.
    ASSERT_TRUE(crea("2011ABct.isd"));
    EXPECT_FALSE(elenco.presente(dir.filePath("2011ABct")));
    EXPECT_TRUE(VmxPresente(dir.filePath("2011ABct")));
    EXPECT_EQ(elenco.archivi("2004*"), std::vector<QString>({dir.filePath("2004abCT")}));
}

TEST_F(ArchivioTest, InUsoECopiaCoerente) {
    EXPECT_TRUE(VmxInUso(nome));
    ASSERT_EQ(VmxPut(h, "00000001", rec("ROSSI"), 1), 0);
    const QString copia = dir.filePath("copia.isd");
    ASSERT_EQ(VmxCopia(nome, copia), 0);
    qint32 hc = 0;
    ASSERT_EQ(VmxOpen(dir.filePath("copia"), 0, 3, hc, VmxPassword), 0);
    QString t, p;
    EXPECT_EQ(VmxGet(hc, 1, 1, "ROSSI", t, p, buf), 0);
    QString spec;
    qint16 lung = 0;
    EXPECT_EQ(VmxDescrizione(hc, spec, lung), 0);
    EXPECT_EQ(spec, QString("x5$,$,#"));
    EXPECT_EQ(lung, 8);
    VmxClose(hc);
    VmxClose(h);
    EXPECT_FALSE(VmxInUso(nome));
    h = 0;
}

TEST_F(ArchivioTest, BlocchiNelloStessoProcesso) {
    qint32 h2 = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h2, VmxPassword), 0);
    EXPECT_EQ(VmxLock(h, "conto"), 0);   // a key with no record
    EXPECT_EQ(VmxLock(h, "conto"), 0);   // again through the same handle: granted
    EXPECT_EQ(VmxLock(h2, "conto"), 3);  // another handle: refused at once
    EXPECT_EQ(VmxLock(h2, "conto2"), 0); // keys never collide
    EXPECT_EQ(VmxUnlock(h, "conto"), 0); // one unlock releases it
    EXPECT_EQ(VmxUnlock(h, "conto"), 1);
    EXPECT_EQ(VmxLock(h2, "conto"), 0);
    EXPECT_EQ(VmxLock(h, "conto"), 3);
    VmxClose(h2);                         // a close releases its locks
    EXPECT_EQ(VmxLock(h, "conto"), 0);
    EXPECT_EQ(VmxLock(h, "123456789"), 6);
}

// A run of side by side keys taken together is held key by key as VmxLock
// holds them; a key held elsewhere stops the run there, those before it held.
TEST_F(ArchivioTest, BlocchiInSerieComeUnoPerUno) {
    qint32 h2 = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h2, VmxPassword), 0);
    ASSERT_EQ(VmxLock(h2, "A15"), 0);
    const std::vector<QString> chiavi{"A10", "A11", "A12", "A12", "A13", "A14", "A15", "A16"};
    std::size_t presi = 0;
    EXPECT_EQ(VmxLockTutti(h, chiavi, presi), 3);
    EXPECT_EQ(presi, 6u);
    for (const char* k : {"A10", "A11", "A12", "A13", "A14"}) EXPECT_EQ(VmxLock(h2, k), 3) << k;
    EXPECT_EQ(VmxLock(h2, "A16"), 0);
    EXPECT_EQ(VmxUnlock(h2, "A16"), 0);
    // One unlock releases one key of the run, the others stay held.
    EXPECT_EQ(VmxUnlock(h, "A12"), 0);
    EXPECT_EQ(VmxLock(h2, "A12"), 0);
    EXPECT_EQ(VmxLock(h2, "A11"), 3);
    EXPECT_EQ(VmxUnlock(h2, "A15"), 0);
    presi = 6;
    EXPECT_EQ(VmxLockTutti(h, chiavi, presi), 0);
    EXPECT_EQ(presi, chiavi.size());
    EXPECT_EQ(VmxLock(h2, "A16"), 3);
    presi = 0;
    EXPECT_EQ(VmxLockTutti(h, {"A1", "123456789"}, presi), 6);
    EXPECT_EQ(presi, 1u);
    VmxClose(h2);
}

// Locks released together are released as one by one: the first keys
// asked for, those held alone, a key not held passed over; a byte another
// key of the handle holds stays held for it.
TEST_F(ArchivioTest, BlocchiRilasciatiInSerieComeUnoPerUno) {
    qint32 h2 = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h2, VmxPassword), 0);
    const std::vector<QString> chiavi{"B10", "B11", "B12", "B13", "B14", "B15"};
    std::size_t presi = 0;
    ASSERT_EQ(VmxLockTutti(h, chiavi, presi), 0);
    ASSERT_EQ(VmxLock(h, "C7"), 0);
    EXPECT_EQ(VmxUnlockTutti(h, {"B10", "B11", "B12", "nessuna", "B14", "B15"}, 5), 0);
    for (const char* k : {"B10", "B11", "B12", "B14"}) {
        EXPECT_EQ(VmxLock(h2, k), 0) << k;
        EXPECT_EQ(VmxUnlock(h, k), 1) << k;
    }
    for (const char* k : {"B13", "B15", "C7"}) EXPECT_EQ(VmxLock(h2, k), 3) << k;
    EXPECT_EQ(VmxUnlockTutti(h2, {"B10"}, 1), 0);
    EXPECT_EQ(VmxLock(h, "B10"), 0);
    EXPECT_EQ(VmxUnlockTutti(0, chiavi, 1), 4);
    VmxClose(h2);
}

// A look at a lock tells whether another handle holds it, takes nothing,
// and never stands in the way of the holder or of another look.
TEST_F(ArchivioTest, ProvaDiUnBlocco) {
    qint32 h2 = 0, h3 = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h2, VmxPassword), 0);
    ASSERT_EQ(VmxOpen(nome, 0, 3, h3, VmxPassword), 0);
    EXPECT_EQ(VmxProvaLock(h2, "conto"), 0);
    EXPECT_EQ(VmxLock(h2, "conto"), 0);  // the look took nothing
    EXPECT_EQ(VmxProvaLock(h2, "conto"), 0);  // its own lock
    EXPECT_EQ(VmxProvaLock(h, "conto"), 3);
    EXPECT_EQ(VmxProvaLock(h3, "conto"), 3);
    EXPECT_EQ(VmxProvaLock(h, "conto2"), 0);
    EXPECT_EQ(VmxUnlock(h2, "conto"), 0);
    EXPECT_EQ(VmxProvaLock(h, "conto"), 0);
    EXPECT_EQ(VmxLock(h3, "conto"), 0);
    EXPECT_EQ(VmxProvaLock(h2, "conto"), 3);
    VmxClose(h3);  // a close releases it
    EXPECT_EQ(VmxProvaLock(h2, "conto"), 0);
    EXPECT_EQ(VmxProvaLock(h, "123456789"), 6);
    EXPECT_EQ(VmxProvaLock(h3, "conto"), 4);
    VmxClose(h2);
}

TEST_F(ArchivioTest, TransazioneConfermataOAnnullata) {
    const QString nome2 = dir.filePath("2002ABpr");
    ASSERT_EQ(VmxCreate(nome2, 10, 0, 0, 0, "&,$"), 0);
    qint32 hpr = 0, altro = 0;
    ASSERT_EQ(VmxOpen(nome2, 0, 3, hpr, VmxPassword), 0);
    ASSERT_EQ(VmxOpen(nome, 0, 3, altro, VmxPassword), 0);
    auto contatore = [](qint32 v) {
        VmxScrittura w;
        w.intero32(v);
        w.testo("");
        return w.record();
    };
    const auto commit0 = VmxCommitCount();
    ASSERT_EQ(VmxBeginTrans({h, hpr}), 0);
    EXPECT_EQ(VmxBeginTrans({h}), 10);
    EXPECT_EQ(VmxLock(hpr, "xx"), 0);
    EXPECT_EQ(VmxLock(hpr, "xx"), 0);
    EXPECT_EQ(VmxPut(h, "00000001", rec("ROSSI"), 1), 0);
    EXPECT_EQ(VmxPut(hpr, "xx", contatore(1), 0), 0);
    EXPECT_EQ(VmxUnlock(hpr, "xx"), 0);   // held until the end
    EXPECT_EQ(leggi(1, 1, "ROSSI"), "0 00000001 ROSSI");  // seen inside
    QString t, p;
    qint32 hprfuori = 0;
    ASSERT_EQ(VmxOpen(nome2, 0, 3, hprfuori, VmxPassword), 0);  // opened inside: joins it
    EXPECT_EQ(VmxGet(hprfuori, 0, 1, "xx", t, p, buf), 0);
    EXPECT_EQ(VmxLock(hprfuori, "xx"), 0);  // held by this process: granted again
    EXPECT_EQ(VmxClose(hprfuori), 0);
    EXPECT_EQ(VmxCommitTrans(), 0);
    EXPECT_EQ(VmxCommitCount(), commit0 + 1);
    EXPECT_EQ(VmxGet(altro, 1, 1, "ROSSI", t, p, buf), 0);
    EXPECT_EQ(VmxLock(altro, "00000001"), 0);
    qint32 hpr2 = 0;
    ASSERT_EQ(VmxOpen(nome2, 0, 3, hpr2, VmxPassword), 0);
    EXPECT_EQ(VmxLock(hpr2, "xx"), 0);  // released at the commit
    EXPECT_EQ(VmxUnlock(hpr2, "xx"), 0);

    ASSERT_EQ(VmxBeginTrans({h, hpr}), 0);
    EXPECT_EQ(VmxPut(h, "00000002", rec("VERDI"), 1), 0);
    EXPECT_EQ(VmxDelete(h, "00000001"), 0);
    EXPECT_EQ(VmxLock(hpr, "xx"), 0);
    EXPECT_EQ(VmxRollbackTrans(), 0);
    EXPECT_EQ(leggi(1, 1, "VERDI"), "1");
    EXPECT_EQ(leggi(1, 1, "ROSSI"), "0 00000001 ROSSI");
    EXPECT_EQ(VmxLock(hpr2, "xx"), 0);
    EXPECT_EQ(VmxCommitTrans(), 10);
    VmxClose(hpr);
    VmxClose(hpr2);
    VmxClose(altro);
}

// Every connection of the layer commits through a rollback journal and syncs
// the folder after deleting it: a power cut right after a commit keeps it.
TEST_F(ArchivioTest, GiornaleDiRitornoESincronizzazioneDellaCartella) {
    qint16 stato = 0;
    sqlite3* db = isam::apridb(nome + ".isd", true, stato);
    ASSERT_NE(db, nullptr);
    auto pragma = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        std::string v = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "?";
        sqlite3_finalize(st);
        return v;
    };
    EXPECT_EQ(pragma("PRAGMA journal_mode"), "delete");
    EXPECT_EQ(pragma("PRAGMA synchronous"), "3");  // EXTRA
    sqlite3_close_v2(db);
}

// A posting joins at most 11 archive files in one commit (SQLite attaches
// ten to the first): one more is refused before anything is written.
TEST_F(ArchivioTest, TransazioneOltreUndiciArchiviRifiutata) {
    std::vector<qint32> handles{h};
    for (int i = 1; i <= 11; ++i) {
        const QString n = dir.filePath(QString("2002AB%1").arg(i));
        qint32 x = 0;
        ASSERT_NO_FATAL_FAILURE(creaeapri(n, 8, "x5$,$,#", x));
        handles.push_back(x);
    }
    EXPECT_EQ(VmxBeginTrans(handles), 10);
    EXPECT_FALSE(VmxInTrans());
    handles.pop_back();
    ASSERT_EQ(VmxBeginTrans(handles), 0);
    for (qint32 x : handles) EXPECT_EQ(VmxPut(x, "00000001", rec("UNDICI"), 1), 0);
    EXPECT_EQ(VmxRollbackTrans(), 0);
    EXPECT_EQ(leggi(1, 1, "UNDICI"), "1");
    for (size_t i = 1; i < handles.size(); ++i) VmxClose(handles[i]);
}

// The statuses the error report has boxes for, from the failures behind them.
TEST(Stati, DalleCauseDelSistemaEDiSQLite) {
    struct Caso { int errore; qint16 stato; };
    for (const auto& c : {Caso{ENOSPC, 11}, Caso{EDQUOT, 11}, Caso{ENOMEM, 12}, Caso{EMFILE, 18},
                          Caso{ENFILE, 18}, Caso{ENOENT, 13}, Caso{EACCES, 13}, Caso{EIO, 13}})
        EXPECT_EQ(isam::statodaerrno(c.errore), c.stato) << c.errore;
    struct CasoSql { int rc; qint16 stato; };
    for (const auto& c : {CasoSql{SQLITE_OK, 0}, CasoSql{SQLITE_DONE, 0}, CasoSql{SQLITE_FULL, 11},
                          CasoSql{SQLITE_NOMEM, 12}, CasoSql{SQLITE_CORRUPT, 14}, CasoSql{SQLITE_NOTADB, 14},
                          CasoSql{SQLITE_BUSY, 15}, CasoSql{SQLITE_CONSTRAINT_PRIMARYKEY, 2},
                          CasoSql{SQLITE_IOERR, 13}})
        EXPECT_EQ(isam::statodasqlite(c.rc, nullptr), c.stato) << c.rc;
}

// Too many open files: status 18 from the open that cannot get a descriptor
// (and from a write, which needs one for its journal); once a handle is
// closed the others write again.
TEST(Stati, TroppiFileAperti) {
    QTemporaryDir dir;
    const QString n = dir.filePath("2002ABpr");
    ASSERT_EQ(VmxCreate(n, 10, 0, 0, 0, "&,$"), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        struct rlimit r{40, 40};
        if (setrlimit(RLIMIT_NOFILE, &r) != 0) _exit(2);
        std::vector<qint32> h;
        for (int i = 0; i < 100; ++i) {
            qint32 x = 0;
            const qint16 s = VmxOpen(n, 0, 3, x, VmxPassword);
            if (s == 18) {
                if (h.size() < 2) _exit(3);
                VmxScrittura w;
                w.intero32(1);
                w.testo("");
                // Whatever the failed open gave back is taken too.
                std::vector<int> altri;
                for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) altri.push_back(fd);
                const qint16 pieno = VmxPut(h.front(), "mm", w.record(), 0);
                for (int fd : altri) ::close(fd);
                VmxClose(h.back());
                const qint16 dopo = VmxPut(h.front(), "mm", w.record(), 0);
                _exit(pieno == 18 && dopo == 0 ? 0 : 5);
            }
            if (s != 0) _exit(10 + s);
            h.push_back(x);
        }
        _exit(4);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);
}
