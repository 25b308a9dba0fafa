// Recovery of archives left by a writer killed in the middle of a commit over
// several archives, wherever the folder is reached from afterwards, and the
// super-journals such commits leave behind.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

#include "fixture.h"

namespace {

void be32(QByteArray& b, quint32 v) {
    const char c[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    b.append(c, 4);
}

// The hot journal a writer killed in the middle of a commit leaves beside the
// data file `dati`: every page of `prima` (the file before the write), then
// the name of the transaction's super-journal.
void giornalecaldo(const QString& dati, const QByteArray& prima, const QByteArray& superjournal) {
    const auto* h = reinterpret_cast<const unsigned char*>(prima.constData());
    quint32 pagina = quint32(h[16]) << 8 | h[17];
    if (pagina == 1) pagina = 65536;
    const quint32 pagine = quint32(prima.size()) / pagina;
    const quint32 inizio = 0x1234567;
    QByteArray g("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    be32(g, pagine);
    be32(g, inizio);
    be32(g, pagine);
    be32(g, 512);
    be32(g, pagina);
    g.append(512 - g.size(), '\0');
    for (quint32 n = 1; n <= pagine; ++n) {
        const QByteArray dato = prima.mid(qsizetype(n - 1) * pagina, pagina);
        quint32 somma = inizio;
        for (int i = int(pagina) - 200; i > 0; i -= 200) somma += static_cast<unsigned char>(dato[i]);
        be32(g, n);
        g += dato;
        be32(g, somma);
    }
    if (!superjournal.isEmpty()) {
        be32(g, 0x40000000u / pagina + 1);
        g += superjournal;
        be32(g, quint32(superjournal.size()));
        quint32 somma = 0;
        for (char c : superjournal) somma += quint32(qint32(static_cast<signed char>(c)));
        be32(g, somma);
        g.append("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    }
    QFile f(dati + "-journal");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(g);
}

QByteArray contenuto(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void scrivi(const QString& file, const QByteArray& dati) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dati);
}

// An archive holding "A", then "B" written by a commit that a crash cut off
// (its hot journal names `superjournal`). Returns the archive's name.
QString interrotto(const QTemporaryDir& dir, const QString& base, const QByteArray& superjournal) {
    const QString nome = dir.filePath(base);
    qint32 h = 0;
    EXPECT_EQ(VmxCreate(nome, 8, 0, 0, 0, "x5$,$,#"), 0);
    EXPECT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0);
    EXPECT_EQ(VmxPut(h, "A", rec("uno"), 1), 0);
    const QByteArray prima = contenuto(nome + ".isd");
    EXPECT_EQ(VmxPut(h, "B", rec("due"), 1), 0);
    EXPECT_EQ(VmxClose(h), 0);
    giornalecaldo(nome + ".isd", prima, superjournal);
    return nome;
}

// The primary keys of the archive in order, or "status <n>" when it does not open.
std::string chiavi(const QString& nome) {
    qint32 h = 0;
    if (qint16 s = VmxOpen(nome, 0, 3, h, VmxPassword)) return "status " + std::to_string(s);
    std::string out;
    QString t, p;
    VmxRecord r;
    while (VmxGet(h, 0, 2, QString(), t, p, r) == 0) out += p.toStdString();
    VmxClose(h);
    return out;
}

}  // namespace

TEST(Recupero, GiornaleConSuperGiornaleDellaCartellaTornaIndietroDaQualunquePercorso) {
    // Written under another path of the folder: only the file names count.
    QTemporaryDir dir;
    const QString nome = interrotto(dir, "2002ABmm", "/vesko-dati/2002ABma.isd-mj12AB349CC");
    scrivi(dir.filePath("2002ABma.isd-mj12AB349CC"), QByteArray("/vesko-dati/2002ABmm.isd-journal\0", 33));
    EXPECT_EQ(chiavi(nome), "A");
    EXPECT_FALSE(QFile::exists(nome + ".isd-journal"));
    // The last journal played back takes its super-journal away.
    EXPECT_FALSE(QFile::exists(dir.filePath("2002ABma.isd-mj12AB349CC")));
}

TEST(Recupero, GiornaleVecchioTrovaIlSuperGiornaleNellaCartellaSpostata) {
    QTemporaryDir dir;
    const QString nome = interrotto(dir, "2002ABmm", "/vecchia/cartella/2002ABma.isd-mj12AB349DD");
    scrivi(dir.filePath("2002ABma.isd-mj12AB349DD"), QByteArray("/vecchia/cartella/2002ABmm.isd-journal\0", 39));
    EXPECT_EQ(chiavi(nome), "A");
    EXPECT_FALSE(QFile::exists(nome + ".isd-journal"));
    EXPECT_FALSE(QFile::exists(dir.filePath("2002ABma.isd-mj12AB349DD")));
}

TEST(Recupero, GiornaleConSuperGiornaleIntrovabileNonVieneScartato) {
    QTemporaryDir dir;
    // Our super-journal gone: the transaction committed (its deletion is the
    // commit), so the journal is dropped and the write stays.
    const QString fatto = interrotto(dir, "2002ABma", "/vesko-dati/2002ABma.isd-mj12AB349EE");
    EXPECT_EQ(chiavi(fatto), "AB");
    EXPECT_FALSE(QFile::exists(fatto + ".isd-journal"));
    // An older journal's super-journal found nowhere: it cannot be told.
    const QString nome = interrotto(dir, "2002ABmm", "/vecchia/cartella/2002ABma.isd-mj12AB349FF");
    EXPECT_EQ(chiavi(nome), "status 14");
    EXPECT_TRUE(QFile::exists(nome + ".isd-journal"));
    QString messaggio;
    qint32 risultato = 0;
    EXPECT_EQ(VTVal(nome, messaggio, 0, risultato), 14);
    EXPECT_EQ(messaggio, "Giornale di una registrazione interrotta non risolvibile Grp=2,");
    EXPECT_EQ(chiavi(nome), "status 14");
    EXPECT_TRUE(QFile::exists(nome + ".isd-journal"));
}

TEST(Recupero, SuperGiornaleOrfanoSparisceAllaPrimaApertura) {
    QTemporaryDir dir;
    const QString nome = dir.filePath("2002ABmm");
    ASSERT_EQ(VmxCreate(nome, 8, 0, 0, 0, "x5$,$,#"), 0);
    ASSERT_EQ(VmxCreate(dir.filePath("2002ABma"), 8, 0, 0, 0, "x5$,$,#"), 0);
    scrivi(dir.filePath("2002ABma.isd-mj1234"), QByteArray("/vesko-dati/2002ABma.isd-journal\0", 33));
    scrivi(dir.filePath("2002ABzz.isd-mj00AB129CC"), QByteArray("/vesko-dati/2002ABzz.isd-journal\0", 33));
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0);
    EXPECT_EQ(QDir(dir.path()).entryList({"*.isd-mj*"}, QDir::Files), QStringList());
    VmxClose(h);
}

TEST(Recupero, SuperGiornaleNominatoDaUnGiornaleRestaFinoAlRecupero) {
    QTemporaryDir dir;
    const QString ma = dir.filePath("2002ABma");
    ASSERT_EQ(VmxCreate(ma, 8, 0, 0, 0, "x5$,$,#"), 0);
    const QString mm = interrotto(dir, "2002ABmm", "/vesko-dati/2002ABma.isd-mj0000AB9CC");
    const QString super = dir.filePath("2002ABma.isd-mj0000AB9CC");
    scrivi(super, QByteArray("/vesko-dati/2002ABma.isd-journal\0/vesko-dati/2002ABmm.isd-journal\0", 66));
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(ma, 0, 3, h, VmxPassword), 0);
    EXPECT_TRUE(QFile::exists(super));
    VmxPulisciCartella(dir.path());
    EXPECT_TRUE(QFile::exists(super));
    EXPECT_EQ(chiavi(mm), "A");
    EXPECT_FALSE(QFile::exists(super));
    VmxClose(h);
}

TEST(Recupero, VerificaPrimaDiOgniAperturaRisolveIlGiornaleEPassa) {
    struct Caso {
        const char* superjournal;  // named by the journal ("" for none)
        bool superpresente;        // the folder still holds it
        const char* chiavi;        // afterwards
    };
    const Caso casi[] = {
        {"", false, "A"},                                           // one archive's commit: rolled back
        {"/vesko-dati/2002ABma.isd-mj12AB34A01", true, "A"},        // undecided: rolled back
        {"/vesko-dati/2002ABma.isd-mj12AB34A02", false, "AB"},      // decided: the journal dropped
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.superjournal);
        QTemporaryDir dir;
        const QByteArray super(c.superjournal);
        const QString nome = interrotto(dir, "2002ABmm", super);
        const QString filesuper = dir.filePath(QString::fromLatin1(super).section('/', -1));
        if (c.superpresente) scrivi(filesuper, QByteArray("/vesko-dati/2002ABmm.isd-journal\0", 33));
        const QByteArray comera = contenuto(nome + ".isd");
        QString messaggio;
        qint32 risultato = 0;
        EXPECT_EQ(VTVal(nome, messaggio, 0, risultato), 0);
        // A journal played back: the file as it was kept first, and said.
        const bool applicato = std::strlen(c.chiavi) == 1;
        EXPECT_EQ(messaggio.toStdString(),
                  (applicato ? "Giornale di una registrazione interrotta applicato: l'archivio com'era è conservato "
                               "come " + nome.toStdString() + ".interrotto,"
                             : std::string()) +
                      "Nessun errore rilevato,");
        EXPECT_EQ(QFile::exists(nome + ".interrotto"), applicato);
        if (applicato) {
            EXPECT_TRUE(contenuto(nome + ".interrotto") == comera);
        }
        EXPECT_EQ(risultato, qint32(std::strlen(c.chiavi)));
        EXPECT_FALSE(QFile::exists(nome + ".isd-journal"));
        if (c.superpresente) {
            EXPECT_FALSE(QFile::exists(filesuper));
        }
        EXPECT_EQ(chiavi(nome), c.chiavi);
    }
}
