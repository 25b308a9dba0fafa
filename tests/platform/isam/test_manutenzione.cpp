#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "fixture.h"

namespace {

void riempi(const QString& nome, int quanti) {
    qint32 h = 0;
    ASSERT_NO_FATAL_FAILURE(creaeapri(nome, 8, "x5$,$,#", h));
    ASSERT_EQ(VmxBeginTrans({h}), 0);
    for (int i = 0; i < quanti; ++i)
        ASSERT_EQ(VmxPut(h, QString("%1").arg(i, 8, 10, QChar('0')),
                         rec(QString("N%1").arg(i % 50), QString(300, QChar('x')), i), 1),
                  0);
    ASSERT_EQ(VmxCommitTrans(), 0);
    ASSERT_EQ(VmxClose(h), 0);
}

int conta(const QString& nome) {
    qint32 h = 0;
    if (VmxOpen(nome, 0, 3, h, VmxPassword)) return -1;
    VmxRecord r;
    QString t, p;
    int n = 0;
    while (VmxGet(h, 1, 2, "", t, p, r) == 0) ++n;
    VmxClose(h);
    return n;
}

}  // namespace

TEST(Manutenzione, ArchivioSanoEIndiciDisallineati) {
    QTemporaryDir dir;
    const QString nome = dir.filePath("2002ABpc");
    riempi(nome, 200);
    QString msg;
    qint32 ris = 0;
    EXPECT_EQ(VTVal(nome, msg, 0, ris), 0);
    EXPECT_EQ(msg, QString("Nessun errore rilevato,"));
    EXPECT_EQ(VTVal(nome + ".isd", msg, 0, ris), 0);  // named by its file too
    // Put one index value out of step behind the layer's back.
    sqlite3* db = nullptr;
    sqlite3_open((nome + ".isd").toUtf8().constData(), &db);
    sqlite3_exec(db, "UPDATE r SET k1 = 'ZZZZZ' WHERE pk = '00000007'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(VTVal(nome, msg, 0, ris), 14);
    EXPECT_EQ(msg, QString("Indici non allineati: 1 Grp=1,"));
    // An archive in use is not touched.
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0);
    EXPECT_EQ(VTRepair(nome, msg, 0, 1), 15);
    VmxClose(h);
    EXPECT_EQ(VTRepair(nome, msg, 0, 1), 0);
    EXPECT_EQ(VTVal(nome, msg, 0, ris), 0);
    qint32 a = 0, b = 0;
    EXPECT_EQ(VTRebuild(nome, msg, 0, a, b), 0);
    EXPECT_EQ(conta(nome), 200);
    EXPECT_EQ(VTVal(dir.filePath("manca"), msg, 0, ris), 13);
}

// The verification reads a copy of the archive taken under a short read
// lock: another workstation commits while the check runs, without waiting,
// and the check finds what it finds in the file in place.
TEST(Manutenzione, LaVerificaLeggeUnaCopiaEIntantoUnAltraPostazioneRegistra) {
    QTemporaryDir dir;
    const QString nome = dir.filePath("2002ABmm");
    riempi(nome, 3000);
    const auto voci = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); };
    const QStringList prima = voci();
    for (const bool disallineato : {false, true}) {
        if (disallineato) {
            sqlite3* db = nullptr;
            sqlite3_open((nome + ".isd").toUtf8().constData(), &db);
            sqlite3_exec(db, "UPDATE r SET k1 = 'ZZZZZ' WHERE pk = '00000007'", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        int chiamate = 0, registrati = 0;
        VmxDuranteManutenzione([&] {
            ++chiamate;
            // No wait at all: the file in place is not held.
            sqlite3* db = nullptr;
            sqlite3_open_v2((nome + ".isd").toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            if (sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE meta SET valore = valore; COMMIT", nullptr, nullptr,
                             nullptr) == SQLITE_OK)
                ++registrati;
            sqlite3_close_v2(db);
        });
        QString msg;
        qint32 ris = 0;
        EXPECT_EQ(VTVal(nome, msg, 0, ris), disallineato ? 14 : 0);
        VmxDuranteManutenzione({});
        EXPECT_EQ(msg, disallineato ? QString("Indici non allineati: 1 Grp=1,") : QString("Nessun errore rilevato,"));
        EXPECT_EQ(ris, 3000);
        EXPECT_GT(chiamate, 0);
        EXPECT_EQ(registrati, chiamate);
    }
    // Nothing of the copy left in the data folder.
    EXPECT_EQ(voci(), prima);
}

// An archive that lost an index is not sound, whichever way it lost it: its
// schema's index dropped, or its description no longer indexing the field
// its owner defines indexed. The rebuild makes it again, every record found
// through it.
TEST(Manutenzione, IndicePersoSegnalatoERifatto) {
    QTemporaryDir dir;
    const QString specifica = "x5$,$,#";
    QString msg;
    qint32 ris = 0, a = 0, b = 0;

    const QString nome = dir.filePath("2002ABpc");
    riempi(nome, 200);
    sqlite3* db = nullptr;
    sqlite3_open((nome + ".isd").toUtf8().constData(), &db);
    ASSERT_EQ(sqlite3_exec(db, "DROP INDEX i1", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(VTVal(nome, msg, 0, ris), 14);
    EXPECT_EQ(msg, QString("Indice mancante: campo 1 Grp=1,"));
    EXPECT_EQ(VTVal(nome, msg, 0, ris, specifica), 14);
    EXPECT_EQ(msg, QString("Indice mancante: campo 1 Grp=1,"));
    EXPECT_EQ(VTRebuild(nome, msg, 0, a, b), 0);
    EXPECT_EQ(msg, QString("Indici ricostruiti,"));
    EXPECT_EQ(VTVal(nome, msg, 0, ris, specifica), 0);
    EXPECT_EQ(msg, QString("Nessun errore rilevato,"));
    EXPECT_EQ(conta(nome), 200);

    // Made without the index its owner defines.
    const QString senza = dir.filePath("2002ABsd");
    qint32 h = 0;
    ASSERT_NO_FATAL_FAILURE(creaeapri(senza, 8, "$,$,#", h));
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(VmxPut(h, QString("%1").arg(i, 8, 10, QChar('0')), rec(QString("N%1").arg(29 - i)), 1), 0);
    VmxClose(h);
    EXPECT_EQ(VTVal(senza, msg, 0, ris), 0);
    EXPECT_EQ(VTVal(senza, msg, 0, ris, specifica), 14);
    EXPECT_EQ(msg, QString("Indice mancante: campo 1 Grp=1,"));
    // A definition of other fields says nothing of this file.
    EXPECT_EQ(VTVal(senza, msg, 0, ris, "x5$,#"), 0);
    EXPECT_EQ(VTRepair(senza, msg, 0, 1, specifica), 0);
    EXPECT_EQ(VTVal(senza, msg, 0, ris, specifica), 0) << msg.toStdString();
    EXPECT_EQ(conta(senza), 30);
    ASSERT_EQ(VmxOpen(senza, 0, 3, h, VmxPassword), 0);
    QString trovata, primaria;
    VmxRecord r;
    EXPECT_EQ(VmxGet(h, 1, 1, "N0", trovata, primaria, r), 0);
    EXPECT_EQ(primaria, "00000029");
    // Written after, found by the new index too.
    EXPECT_EQ(VmxPut(h, "00000099", rec("A0"), 1), 0);
    VmxBOF(h, 1);
    EXPECT_EQ(VmxGet(h, 1, 2, QString(), trovata, primaria, r), 0);
    EXPECT_EQ(primaria, "00000099");
    VmxClose(h);
}

TEST(Manutenzione, FileDanneggiatoRiparatoRecuperandoIRecordLeggibili) {
    QTemporaryDir dir;
    const QString nome = dir.filePath("2002ABmm");
    riempi(nome, 2000);
    QFile f(nome + ".isd");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 dim = f.size();
    ASSERT_GT(dim, 4096 * 40);
    // Scribble over a few pages in the middle of the table.
    for (qint64 pagina : {dim / 4096 / 2, dim / 4096 / 2 + 3}) {
        f.seek(pagina * 4096);
        f.write(QByteArray(4096, '\x5a'));
    }
    f.close();
    QString msg;
    qint32 ris = 0;
    EXPECT_EQ(VTVal(nome, msg, 0, ris), 14);
    EXPECT_TRUE(msg.contains("Grp=2,")) << msg.toStdString();
    EXPECT_TRUE(msg.endsWith(',')) << msg.toStdString();
    // Records are lost: the repair asks first.
    EXPECT_EQ(VTRepair(nome, msg, 0, 2), 14);
    VmxRiparazione esito;
    EXPECT_EQ(VTRepair(nome, msg, 0, 2, QString(), esito, [](const VmxRiparazione&) { return true; }), 0);
    EXPECT_TRUE(msg.startsWith("Recuperati ")) << msg.toStdString();
    EXPECT_GT(esito.illeggibili, 0);
    EXPECT_EQ(VTVal(nome, msg, 0, ris), 0) << msg.toStdString();
    const int rimasti = conta(nome);
    EXPECT_GT(rimasti, 1800);
    EXPECT_LE(rimasti, 2000);
    // The repaired archive takes writes as before.
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0);
    EXPECT_EQ(VmxPut(h, "99999999", rec("NUOVO"), 1), 0);
    VmxClose(h);
    EXPECT_FALSE(QFile::exists(nome + ".isr"));
}

namespace {

// Writes `dati` over the start of the file, creating it if need be.
void sovrascrivi(const QString& file, const QByteArray& dati) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(dati), dati.size());
}

// VTVal's status and message: "14 File danneggiato Grp=2,".
std::string verifica(const QString& nome) {
    QString msg;
    qint32 ris = 0;
    const qint16 stato = VTVal(nome, msg, 0, ris);
    return std::to_string(stato) + " " + msg.toStdString();
}

}  // namespace

// The file's first 100 bytes zeroed, or scribbled over.
class IntestazioneDanneggiata : public ::testing::TestWithParam<char> {};

TEST_P(IntestazioneDanneggiata, RiparataConUnaNuova) {
    QTemporaryDir dir;
    const QString nome = dir.filePath("2002ABsd");
    riempi(nome, 300);
    sovrascrivi(nome + ".isd", QByteArray(100, GetParam()));
    EXPECT_EQ(verifica(nome), "14 File danneggiato Grp=2,");
    QString msg;
    EXPECT_EQ(VTRepair(nome, msg, 0, 2), 0);
    EXPECT_EQ(msg.toStdString(), "Recuperati 300 record,");
    EXPECT_EQ(verifica(nome), "0 Nessun errore rilevato,");
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0);
    VmxRecord r;
    QString t, p;
    for (int i = 0; i < 300; ++i) {
        const QString chiave = QString("%1").arg(i, 8, 10, QChar('0'));
        ASSERT_EQ(VmxGet(h, 0, 1, chiave, t, p, r), 0) << i;
        EXPECT_EQ(p.toStdString(), chiave.toStdString());
        VmxLettura l(r);
        QString n, nota;
        double importo = -1;
        ASSERT_TRUE(l.testo(n) && l.testo(nota) && l.doppio(importo));
        EXPECT_EQ(n.toStdString(), "N" + std::to_string(i % 50));
        EXPECT_EQ(nota.toStdString(), std::string(300, 'x'));
        EXPECT_EQ(importo, i);
    }
    ASSERT_EQ(VmxGet(h, 1, 1, "N7", t, p, r), 0);  // the index, rebuilt too
    EXPECT_EQ(p.toStdString(), "00000007");
    VmxClose(h);
    EXPECT_EQ(QDir(dir.path()).entryList({"*.ish", "*.isr"}, QDir::Files).join(' ').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Manutenzione, IntestazioneDanneggiata, ::testing::Values('\0', '\x5a'));

TEST(Manutenzione, FileTuttoIllegibileDaRipristinareDalBackup) {
    QTemporaryDir dir;
    const QString nome = dir.filePath("2002ABsf");
    QByteArray spazzatura(4096 * 20, '\0');
    quint32 x = 12345;
    for (auto& c : spazzatura) c = char((x = x * 1103515245 + 12345) >> 16);
    sovrascrivi(nome + ".isd", spazzatura);
    EXPECT_EQ(verifica(nome), "14 File danneggiato Grp=2,");
    QString msg;
    EXPECT_EQ(VTRepair(nome, msg, 0, 2), 14);
    EXPECT_EQ(msg.toStdString(), "Intestazione dell'archivio danneggiata: ripristinare l'archivio dal backup,");
    // The damaged file stays as it was, for the backup's sake; nothing beside it.
    QFile f(nome + ".isd");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), spazzatura);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join(' ').toStdString(), "2002ABsf.isd");
}

TEST(Manutenzione, RinominaSenzaMaiSostituire) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("provvisoria")));
    const QString da = dir.filePath("provvisoria/2004ABpc"), a = dir.filePath("2004ABpc"), altro = dir.filePath("2004ABma");
    riempi(da, 3);
    riempi(altro, 5);
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(da, 0, 3, h, VmxPassword), 0);
    EXPECT_EQ(VmxRinomina(da, a), 15);  // open
    VmxClose(h);
    EXPECT_EQ(VmxRinomina(da, altro), 8);
    EXPECT_EQ(conta(altro), 5);
    EXPECT_EQ(VmxRinomina(da, a), 0);
    EXPECT_EQ(conta(a), 3);
    EXPECT_EQ(QDir(dir.filePath("provvisoria")).entryList(QDir::Files), QStringList());
    EXPECT_EQ(VmxRinomina(da, a), 13);
}

// Archives built in a folder set aside are created, written in
// transactions and moved out as anywhere else: what they hold moves with
// them, the folder synced whole first; a folder that is not there cannot be
// synced.
TEST(Manutenzione, CartellaProvvisoriaCostruitaESpostata) {
    QTemporaryDir dir;
    const QString cartella = dir.filePath("provvisoria");
    ASSERT_TRUE(QDir().mkpath(cartella));
    VmxCartellaProvvisoria(cartella, true);
    const QString da = cartella + "/2004ABpc", a = dir.filePath("2004ABpc");
    riempi(da, 4);
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(da, 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxBeginTrans({h}), 0);
    ASSERT_EQ(VmxPut(h, "k9", rec("N9", "y", 9), 1), 0);
    ASSERT_EQ(VmxCommitTrans(), 0);
    VmxClose(h);
    EXPECT_EQ(VmxSincronizzaCartella(cartella, true), 0);
    EXPECT_EQ(VmxRinomina(da, a), 0);
    EXPECT_EQ(VmxSincronizzaCartella(dir.path()), 0);
    VmxCartellaProvvisoria(cartella, false);
    EXPECT_EQ(conta(a), 5);
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files), QStringList());
    EXPECT_EQ(VmxSincronizzaCartella(dir.filePath("assente"), true), 13);
}
