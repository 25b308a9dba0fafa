// The repair against damage of every shape: whatever a damage spoils, the
// records that lie on pages it left untouched are kept, each as it was; no
// figure of the damage is trusted; a journal that is not the file's own is
// never played into it; the counts told are what was kept and lost.
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>

#include "filearchivio.h"
#include "fixture.h"
#include "platform/isam/guasti.h"

// Named: the tests of this folder are built as one unit.
namespace danni {

using namespace filearchivio;

constexpr quint32 kPagina = 4096;
// A name and a code indexed, a note (long now and then: overflow chains),
// an amount.
const char* const kSpecifica = "x8$,$,#,x10$";
constexpr int kChiave = 10;

VmxRecord documento(int i, int versione = 0) {
    VmxScrittura w;
    w.testo(QString("N%1").arg(i % 53));
    w.testo(i % 29 == 0 ? QString(5000 + i, QChar('a' + (i + versione) % 26)) : QString("nota %1 %2").arg(i * 7).arg(versione));
    w.doppio(i * 1.25 + versione);
    w.testo(QString("C%1").arg(100000 - i, 8, 10, QChar('0')));
    return w.record();
}

QString chiave(int i) { return QString("%1").arg(i * 7919 % 100003, 8, 10, QChar('0')); }

// An archive of `quanti` records written through the layer, in `volte`
// transactions (so that two archives have different histories).
void riempi(const QString& nome, int quanti, int volte = 1, int versione = 0) {
    qint32 h = 0;
    ASSERT_NO_FATAL_FAILURE(creaeapri(nome, kChiave, kSpecifica, h));
    for (int v = 0; v < volte; ++v) {
        ASSERT_EQ(VmxBeginTrans({h}), 0);
        for (int i = v * quanti / volte; i < (v + 1) * quanti / volte; ++i)
            ASSERT_EQ(VmxPut(h, chiave(i), documento(i, versione), 1), 0);
        ASSERT_EQ(VmxCommitTrans(), 0);
    }
    ASSERT_EQ(VmxClose(h), 0);
}

// The pages of a tree ("r", "meta", "i1" ...) of that type ("leaf",
// "internal", "overflow"), as SQLite's page statistics give them.
std::vector<quint32> pagine(const QString& file, const char* albero, const char* tipo) {
    std::vector<quint32> p;
    const QByteArray sql = QByteArray("SELECT pageno FROM dbstat WHERE name = '") + albero + "' AND pagetype = '" +
                           tipo + "' ORDER BY pageno";
    interroga(file, sql.constData(), [&](sqlite3_stmt* st) { p.push_back(quint32(sqlite3_column_int64(st, 0))); });
    return p;
}

quint32 be16(const QByteArray& b, qsizetype o) { return quint32(uchar(b[o])) << 8 | uchar(b[o + 1]); }
quint32 be32(const QByteArray& b, qsizetype o) { return be16(b, o) << 16 | be16(b, o + 2); }
void metti32(QByteArray& b, qsizetype o, quint32 v) {
    for (int i = 0; i < 4; ++i) b[o + i] = char(v >> (24 - 8 * i));
}

int varint(const QByteArray& b, qsizetype o, quint64& v) {
    v = 0;
    for (int i = 0; i < 8; ++i) {
        v = (v << 7) | (uchar(b[o + i]) & 0x7f);
        if (!(uchar(b[o + i]) & 0x80)) return i + 1;
    }
    v = (v << 8) | uchar(b[o + 8]);
    return 9;
}

// Where each record of the sound file `b` lies: the page of its cell and
// the pages of its overflow chain, walked from the records' root.
struct Posto {
    quint32 pagina = 0;
    std::vector<quint32> overflow;
    qsizetype chiave = 0;  // offset of its key's first byte in the file
};

std::map<QByteArray, Posto> posti(const QByteArray& b, quint32 radice) {
    std::map<QByteArray, Posto> out;
    std::vector<quint32> pila{radice};
    const quint32 u = kPagina, massimo = (u - 12) * 64 / 255 - 23, minimo = (u - 12) * 32 / 255 - 23;
    while (!pila.empty()) {
        const quint32 p = pila.back();
        pila.pop_back();
        const qsizetype base = qsizetype(p - 1) * kPagina;
        const quint8 tipo = uchar(b[base]);
        const bool interna = tipo == 2;
        const quint32 celle = be16(b, base + 3);
        if (interna) pila.push_back(be32(b, base + 8));
        for (quint32 i = 0; i < celle; ++i) {
            qsizetype o = base + be16(b, base + (interna ? 12 : 8) + 2 * i);
            if (interna) {
                pila.push_back(be32(b, o));
                o += 4;
            }
            quint64 carico = 0;
            o += varint(b, o, carico);
            quint64 locale = carico;
            if (carico > massimo) {
                const quint64 resto = minimo + (carico - minimo) % (u - 4);
                locale = resto <= massimo ? resto : minimo;
            }
            Posto posto;
            posto.pagina = p;
            if (locale < carico)
                for (quint32 q = be32(b, o + qsizetype(locale)); q; q = be32(b, qsizetype(q - 1) * kPagina))
                    posto.overflow.push_back(q);
            quint64 testa = 0, tipochiave = 0;
            varint(b, o, testa);
            varint(b, o + 1, tipochiave);
            posto.chiave = o + qsizetype(testa);
            out[b.mid(posto.chiave, qsizetype((tipochiave - 13) / 2))] = posto;
        }
    }
    return out;
}

quint32 radice(const QString& file, const char* albero) {
    quint32 r = 0;
    const QByteArray sql = QByteArray("SELECT rootpage FROM sqlite_master WHERE name = '") + albero + "'";
    interroga(file, sql.constData(), [&](sqlite3_stmt* st) { r = quint32(sqlite3_column_int64(st, 0)); });
    return r;
}

VmxDescrizioneArchivio catalogo() { return {kSpecifica, kChiave, 0}; }

struct Esito {
    qint16 stato = 0;
    QString messaggio;
    VmxRiparazione riparazione;
    int domande = 0;
};

Esito ripara(const QString& nome, bool si = true, const VmxDescrizioneArchivio& c = catalogo()) {
    Esito e;
    e.stato = VTRepair(nome, e.messaggio, 0, 2, kSpecifica, e.riparazione,
                       [&](const VmxRiparazione&) {
                           ++e.domande;
                           return si;
                       },
                       c);
    return e;
}

std::string esame(const QString& nome) {
    QString msg;
    qint32 ris = 0;
    const qint16 stato = VTVal(nome, msg, 0, ris, kSpecifica);
    return std::to_string(stato) + " " + msg.toStdString();
}

// A sound archive of the test, its records and where they lie.
class Danni : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        nome = dir.filePath("2002ABsd");
        file = nome + ".isd";
        ASSERT_NO_FATAL_FAILURE(riempi(nome, 400));
        sano = letto(file);
        prima = leggi(file);
        ASSERT_EQ(prima.size(), 400u);
        dove = posti(sano, radice(file, "r"));
        ASSERT_EQ(dove.size(), prima.size());
    }

    // Repairs and checks what any repair must give: each record kept as it
    // was, the archive sound, a record written after. The records kept.
    Record riparato(qint64 attesi, const Esito& e) {
        EXPECT_EQ(e.stato, 0) << e.messaggio.toStdString();
        const Record dopo = leggi(file);
        for (const auto& [pk, dati] : dopo) {
            const auto it = prima.find(pk);
            EXPECT_TRUE(it != prima.end() && it->second == dati) << pk.toStdString();
        }
        EXPECT_EQ(qint64(dopo.size()), attesi);
        EXPECT_EQ(e.riparazione.recuperati, qint64(dopo.size()));
        EXPECT_EQ(esame(nome), "0 Nessun errore rilevato,");
        return dopo;
    }

    QTemporaryDir dir;
    QString nome, file;
    QByteArray sano;
    Record prima;
    std::map<QByteArray, Posto> dove;
};


// The header's page count damaged, smaller or larger than the file: every
// page the file holds is read, and no count of missing pages is told.
TEST_F(Danni, ContoDellePagineDellIntestazioneDanneggiato) {
    const quint32 vere = quint32(sano.size() / kPagina);
    for (quint32 conto : {vere / 2, 1u, 1796249407u}) {
        SCOPED_TRACE(conto);
        QByteArray b = sano;
        metti32(b, 28, conto);
        scrivifile(file, b);
        const Esito e = ripara(nome);
        riparato(qint64(prima.size()), e);
        EXPECT_EQ(e.riparazione.paginemancanti, 0);
        EXPECT_EQ(e.riparazione.illeggibili, 0);
        EXPECT_EQ(e.domande, 0);
        scrivifile(file, sano);
    }
}

// A file really cut short still tells the pages it lacks: its own pages
// name pages past its end.
TEST_F(Danni, FileTroncatoDiceLePagineCheMancano) {
    const qsizetype pagine = sano.size() / kPagina;
    scrivifile(file, sano.left((pagine - 3) * kPagina));
    const Esito e = ripara(nome);
    EXPECT_EQ(e.riparazione.paginemancanti, 3);
    EXPECT_EQ(e.domande, 1);
}

// A freelist pointer that names a live page, a trunk whose entry names one:
// the page is read, nothing is lost.
TEST_F(Danni, PuntatoreDellaListaLiberaSuUnaPaginaViva) {
    const std::vector<quint32> foglie = pagine(file, "r", "leaf");
    ASSERT_GT(foglie.size(), 4u);
    {
        QByteArray b = sano;
        metti32(b, 32, foglie[1]);
        metti32(b, 36, 1);
        scrivifile(file, b);
        const Esito e = ripara(nome);
        riparato(qint64(prima.size()), e);
        EXPECT_EQ(e.domande, 0);
    }
    // A trunk of the file's own (a free page made a trunk) naming live leaves.
    scrivifile(file, sano);
    QByteArray b = sano;
    const quint32 tronco = quint32(b.size() / kPagina) + 1;
    b.append(QByteArray(kPagina, '\0'));
    metti32(b, qsizetype(tronco - 1) * kPagina + 4, 2);
    metti32(b, qsizetype(tronco - 1) * kPagina + 8, foglie[2]);
    metti32(b, qsizetype(tronco - 1) * kPagina + 12, foglie[3]);
    metti32(b, 28, tronco);
    metti32(b, 32, tronco);
    metti32(b, 36, 3);
    scrivifile(file, b);
    const Esito e = ripara(nome);
    riparato(qint64(prima.size()), e);
}

// One overflow page of one record zeroed: that record alone is lost, and
// told; its page's other records are kept.
TEST_F(Danni, PaginaDiOverflowGuastaPerdeSoloIlSuoRecord) {
    auto it = std::find_if(dove.begin(), dove.end(), [](const auto& x) { return x.second.overflow.size() >= 2; });
    ASSERT_NE(it, dove.end());
    const QByteArray perso = it->first;
    for (int quale : {0, 1}) {
        SCOPED_TRACE(quale);
        QByteArray b = sano;
        const quint32 p = it->second.overflow[size_t(quale)];
        b.replace(qsizetype(p - 1) * kPagina, kPagina, QByteArray(kPagina, '\0'));
        scrivifile(file, b);
        const Esito e = ripara(nome);
        const Record dopo = riparato(qint64(prima.size()) - 1, e);
        EXPECT_EQ(dopo.count(perso), 0u);
        EXPECT_EQ(e.riparazione.illeggibili, 1);
        EXPECT_EQ(e.domande, 1);
        scrivifile(file, sano);
    }
}

// A key byte damaged: the record is not kept under a key never stored; it
// is counted lost once, under the key the index names.
TEST_F(Danni, ChiaveDanneggiataNonTenutaEContataUnaVolta) {
    // Past the first of its page, so that its neighbours stand on both sides.
    auto it = dove.begin();
    std::advance(it, 7);
    const QByteArray vittima = it->first;
    for (char byte : {char(0xFF), '9', 'A'}) {
        SCOPED_TRACE(int(byte));
        QByteArray b = sano;
        b[it->second.chiave] = byte;
        scrivifile(file, b);
        const Esito e = ripara(nome);
        const Record dopo = riparato(qint64(prima.size()) - 1, e);
        EXPECT_EQ(dopo.count(vittima), 0u);
        EXPECT_EQ(e.riparazione.illeggibili, 1);
        scrivifile(file, sano);
    }
}

// No loss told where none happened: a page of an index torn leaves every
// record whole, and the repair asks nothing.
TEST_F(Danni, NessunaPerditaDettaSeNonAvvenuta) {
    const std::vector<quint32> indice = pagine(file, "i1", "leaf");
    ASSERT_FALSE(indice.empty());
    QByteArray b = sano;
    const quint32 p = indice[indice.size() / 2];
    b.replace(qsizetype(p - 1) * kPagina + 1024, kPagina - 1024, QByteArray(kPagina - 1024, '\0'));
    scrivifile(file, b);
    const Esito e = ripara(nome);
    riparato(qint64(prima.size()), e);
    EXPECT_EQ(e.domande, 0);
    EXPECT_FALSE(e.riparazione.perdite());
}

// The description page torn, no page of records touched: the fields and
// key come from the catalogue and every record is kept. Without them the
// repair cannot read the records and says so.
TEST_F(Danni, DescrizionePersaPresaDalCatalogo) {
    QByteArray b = sano;
    const quint32 p = radice(file, "meta");
    b.replace(qsizetype(p - 1) * kPagina, kPagina, QByteArray(kPagina, '\0'));
    scrivifile(file, b);
    Esito e = ripara(nome, true, {});
    EXPECT_EQ(e.stato, 14);
    EXPECT_EQ(e.messaggio.toStdString(), "Descrizione dell'archivio illeggibile: riparazione impossibile,");
    EXPECT_TRUE(letto(file) == b);
    e = ripara(nome);
    riparato(qint64(prima.size()), e);
    EXPECT_TRUE(e.riparazione.descrizionedata);
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0);
    QString specifica;
    qint16 lunghezza = 0;
    EXPECT_EQ(VmxDescrizione(h, specifica, lunghezza), 0);
    EXPECT_EQ(specifica, QString(kSpecifica));
    EXPECT_EQ(lunghezza, kChiave);
    EXPECT_EQ(VmxPut(h, "NUOVO", documento(1), 1), 0);
    VmxClose(h);
}

// The records read through the open handle `h`, in key order.
int contaaperto(qint32 h) {
    QString t, p;
    VmxRecord r;
    int n = 0;
    while (VmxGet(h, 0, 2, "", t, p, r) == 0) ++n;
    return n;
}

// A hot journal left by a writer killed in the middle of a large write of
// `nome`: its pages partly in the file, the old ones in the journal.
void giornalecaldo(const QString& nome) {
    const QString file = nome + ".isd";
    const pid_t figlio = fork();
    if (figlio == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) _exit(2);
        sqlite3_exec(db, "PRAGMA cache_size=8; BEGIN; UPDATE r SET dati = dati || x'00'", nullptr, nullptr, nullptr);
        raise(SIGKILL);
    }
    int stato = 0;
    waitpid(figlio, &stato, 0);
    ASSERT_TRUE(WIFSIGNALED(stato));
    ASSERT_TRUE(QFile::exists(file + "-journal"));
}

// The journal of another archive (here another year's, of the same layout,
// and one of another layout) beside a sound archive: neither the
// verification, nor an open, nor the repair plays it; it is set aside
// under a name of its own, named in words, never deleted.
TEST_F(Danni, GiornaleDiUnAltroArchivioMaiApplicato) {
    const QString altro = dir.filePath("2001ABsd");
    ASSERT_NO_FATAL_FAILURE(riempi(altro, 300, 3, 1));
    ASSERT_NO_FATAL_FAILURE(giornalecaldo(altro));
    const QByteArray giornale = letto(altro + ".isd-journal");
    const QString messo = nome + ".giornale-estraneo";
    // The verification.
    scrivifile(file + "-journal", giornale);
    EXPECT_EQ(esame(nome), "0 Giornale di un altro archivio messo da parte senza applicarlo: " + messo.toStdString() +
                               ",Nessun errore rilevato,");
    EXPECT_TRUE(letto(file) == sano);
    EXPECT_FALSE(QFile::exists(file + "-journal"));
    EXPECT_TRUE(letto(messo) == giornale);
    // An ordinary open: the next name.
    scrivifile(file + "-journal", giornale);
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0);
    EXPECT_EQ(contaaperto(h), int(prima.size()));
    VmxClose(h);
    EXPECT_TRUE(letto(file) == sano);
    EXPECT_TRUE(letto(messo + "2") == giornale);
    // The repair, with a page damaged: the journal is named in its answer.
    QByteArray b = sano;
    const quint32 foglia = pagine(file, "r", "leaf")[2];
    b.replace(qsizetype(foglia - 1) * kPagina + 1024, kPagina - 1024, QByteArray(kPagina - 1024, '\0'));
    scrivifile(file, b);
    scrivifile(file + "-journal", giornale);
    const Esito e = ripara(nome);
    EXPECT_EQ(e.stato, 0) << e.messaggio.toStdString();
    // The journals set aside since last told: by the open, by the repair.
    EXPECT_EQ(e.riparazione.giornali, QStringList({messo + "2", messo + "3"}));
    EXPECT_TRUE(letto(messo + "3") == giornale);
    EXPECT_TRUE(letto(e.riparazione.conservato) == b);
    EXPECT_GE(e.riparazione.recuperati, qint64(prima.size()) * 9 / 10);
    // A journal of another layout, and a journal that is no journal.
    const QString documenti = dir.filePath("2002ABdc");
    qint32 hd = 0;
    ASSERT_NO_FATAL_FAILURE(creaeapri(documenti, 8, "x5$,$,#", hd));
    for (int i = 0; i < 200; ++i) ASSERT_EQ(VmxPut(hd, chiave(i), rec("nome", QString(300, 'z'), i), 1), 0);
    VmxClose(hd);
    ASSERT_NO_FATAL_FAILURE(giornalecaldo(documenti));
    for (const QByteArray& estraneo : {letto(documenti + ".isd-journal"), QByteArray(5000, 'x')}) {
        const QByteArray ora = letto(file);
        scrivifile(file + "-journal", estraneo);
        ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0);
        EXPECT_GT(contaaperto(h), 0);
        VmxClose(h);
        EXPECT_TRUE(letto(file) == ora);
        EXPECT_FALSE(QFile::exists(file + "-journal"));
    }
    EXPECT_TRUE(QFile::exists(messo + "5"));
}

// The file's own hot journal is played back by the repair, every record
// given back, and the file as it was kept first as the damaged one.
TEST_F(Danni, GiornaleProprioApplicatoConservandoIlFileComEra) {
    ASSERT_NO_FATAL_FAILURE(giornalecaldo(nome));
    const QByteArray comera = letto(file), giornale = letto(file + "-journal");
    ASSERT_FALSE(comera == sano);
    const Esito e = ripara(nome);
    riparato(qint64(prima.size()), e);
    EXPECT_EQ(e.domande, 0);
    EXPECT_TRUE(e.riparazione.giornali.isEmpty());
    EXPECT_EQ(e.riparazione.conservato, nome + ".danneggiato");
    EXPECT_TRUE(letto(e.riparazione.conservato) == comera);
    EXPECT_TRUE(letto(e.riparazione.conservato + "-journal") == giornale);
    EXPECT_FALSE(QFile::exists(file + "-journal"));
}

// A repair that fails for a full disk after the answer says so, and leaves
// the folder as it was. Needs the right to mount a small tmpfs (root).
TEST(DanniDisco, DiscoPienoDettoInParoleCartellaComEra) {
    QTemporaryDir dir;
    const QByteArray punto = dir.path().toUtf8();
    if (::mount("tmpfs", punto.constData(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "tmpfs non montabile qui: serve root";
    const QString nome = dir.filePath("2002ABsd"), file = nome + ".isd";
    riempi(nome, 300);
    QByteArray b = letto(file);
    const quint32 foglia = pagine(file, "r", "leaf")[1];
    b.replace(qsizetype(foglia - 1) * kPagina + 1024, kPagina - 1024, QByteArray(kPagina - 1024, '\0'));
    scrivifile(file, b);
    // The disk filled but for a few pages.
    const int riempitivo = ::open(dir.filePath("riempitivo").toUtf8().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(riempitivo, 0);
    char blocco[4096] = {};
    off_t scritti = 0;
    for (ssize_t k; (k = ::write(riempitivo, blocco, sizeof blocco)) > 0;) scritti += k;
    ASSERT_EQ(::ftruncate(riempitivo, scritti - 4 * 4096), 0);
    const QStringList presenti = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const Esito e = ripara(nome);
    EXPECT_EQ(e.domande, 1);
    EXPECT_EQ(e.stato, 11);
    EXPECT_EQ(e.messaggio.toStdString(),
              "Spazio su disco esaurito: riparazione non eseguita, l'archivio è rimasto com'era,");
    EXPECT_TRUE(letto(file) == b);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), presenti);
    ::close(riempitivo);
    ::umount2(punto.constData(), MNT_DETACH);
}

// ---- files beside an archive, and damages SQLite does not open ----

// The files a writer in the write-ahead mode (which the program never uses)
// leaves when killed after a commit: the main file, its "-wal" and "-shm".
struct FileWal {
    QByteArray principale, wal, shm;
};

// A copy of `file` put in that mode by SQLite itself, a commit written to
// its log and never copied back.
FileWal walcaldo(const QString& file, const QString& copia) {
    FileWal w;
    QFile::remove(copia);
    EXPECT_TRUE(QFile::copy(file, copia));
    const pid_t figlio = fork();
    if (figlio == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(copia.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) _exit(2);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; UPDATE r SET dati = dati || x'00'",
                     nullptr, nullptr, nullptr);
        raise(SIGKILL);
    }
    int stato = 0;
    waitpid(figlio, &stato, 0);
    EXPECT_TRUE(WIFSIGNALED(stato));
    w.principale = letto(copia);
    w.wal = letto(copia + "-wal");
    w.shm = letto(copia + "-shm");
    EXPECT_GT(w.wal.size(), 32 * 1024);
    for (const char* f : {"", "-wal", "-shm"}) QFile::remove(copia + f);
    return w;
}

// The folder's entries, by name.
std::string voci(const QString& cartella) {
    return QDir(cartella).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).join(' ').toStdString();
}

// The records of `nome` read through the layer; -1 when it does not open.
int contaconlostrato(const QString& nome) {
    qint32 h = 0;
    if (VmxOpen(nome, 0, 3, h, VmxPassword) != 0) return -1;
    const int n = contaaperto(h);
    VmxClose(h);
    return n;
}

// A "-wal" and "-shm" beside a sound archive, of another archive or of no
// archive at all: neither an open, nor a posting, nor the verification lets
// SQLite play them. They are set aside by names that say what they are,
// told, never deleted; every record stays.
TEST_F(Danni, WalEShmAccantoMaiApplicati) {
    const QString altro = dir.filePath("2001ABsd");
    ASSERT_NO_FATAL_FAILURE(riempi(altro, 300, 3, 1));
    const FileWal w = walcaldo(altro + ".isd", dir.filePath("copia.isd"));
    struct Caso {
        const char* nome;
        QByteArray wal, shm;
        bool primalaverifica;
    };
    const Caso casi[] = {
        {"di un altro archivio, aperto", w.wal, w.shm, false},
        {"di un altro archivio, verificato", w.wal, w.shm, true},
        {"di byte a caso", QByteArray(70000, '\x5a'), QByteArray(), false},
        {"solo -shm", QByteArray(), w.shm, false},
    };
    const std::string messowal = (nome + ".giornale-wal").toStdString(), messoshm = (nome + ".indice-wal").toStdString();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        scrivifile(file, sano);
        if (!c.wal.isEmpty()) scrivifile(file + "-wal", c.wal);
        if (!c.shm.isEmpty()) scrivifile(file + "-shm", c.shm);
        std::string detto;
        if (!c.wal.isEmpty()) detto += "Giornale WAL messo da parte senza applicarlo: " + messowal + ",";
        if (!c.shm.isEmpty()) detto += "Indice di un giornale WAL messo da parte: " + messoshm + ",";
        if (c.primalaverifica) {
            EXPECT_EQ(esame(nome), "0 " + detto + "Nessun errore rilevato,");
        }
        // Opened, read, posted to.
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0);
        EXPECT_EQ(contaaperto(h), int(prima.size()));
        EXPECT_EQ(VmxPut(h, "NUOVO", documento(1), 1), 0);
        EXPECT_EQ(VmxClose(h), 0);
        EXPECT_FALSE(QFile::exists(file + "-wal"));
        EXPECT_FALSE(QFile::exists(file + "-shm"));
        EXPECT_EQ(esame(nome), "0 " + (c.primalaverifica ? std::string() : detto) + "Nessun errore rilevato,");
        Record atteso = prima;
        atteso["NUOVO"] = documento(1).dati;
        EXPECT_TRUE(leggi(file) == atteso);
        EXPECT_TRUE(letto(nome + ".giornale-wal") == c.wal);
        EXPECT_TRUE(letto(nome + ".indice-wal") == c.shm);
        QFile::remove(nome + ".giornale-wal");
        QFile::remove(nome + ".indice-wal");
    }
    // One that comes while the archive is open is never taken up either.
    scrivifile(file, sano);
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0);
    scrivifile(file + "-wal", w.wal);
    scrivifile(file + "-shm", w.shm);
    EXPECT_EQ(VmxPut(h, "NUOVO", documento(1), 1), 0);
    EXPECT_EQ(contaaperto(h), int(prima.size()) + 1);
    EXPECT_EQ(VmxClose(h), 0);
    EXPECT_TRUE(letto(file + "-wal") == w.wal);
    EXPECT_EQ(contaconlostrato(nome), int(prima.size()) + 1);
    EXPECT_FALSE(QFile::exists(file + "-wal"));
    EXPECT_TRUE(letto(nome + ".giornale-wal") == w.wal);
}

// The archive's own copy once put in the write-ahead mode, its log beside
// it whole, cut or gone: the header's versions say that mode, which no
// archive of the program has. The file is told damaged with its group, the
// log set aside unplayed, and the repair keeps every record its pages hold.
TEST_F(Danni, CopiaPropriaInModoWalRiparata) {
    const FileWal w = walcaldo(file, dir.filePath("copia.isd"));
    ASSERT_EQ(w.principale[18], 2);
    ASSERT_EQ(w.principale[19], 2);
    const std::string messowal = (nome + ".giornale-wal").toStdString(), messoshm = (nome + ".indice-wal").toStdString();
    struct Caso {
        const char* nome;
        QByteArray wal;
        bool verificata;
    };
    const Caso casi[] = {
        {"log intero, verificato", w.wal, true},
        {"log intero, riparato", w.wal, false},
        {"log tagliato", w.wal.left(w.wal.size() / 2 + 100), true},
        {"senza log", QByteArray(), true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        scrivifile(file, w.principale);
        if (!c.wal.isEmpty()) {
            scrivifile(file + "-wal", c.wal);
            scrivifile(file + "-shm", w.shm);
        }
        EXPECT_EQ(contaconlostrato(nome), -1);
        qint32 h = 0;
        EXPECT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 14);
        EXPECT_FALSE(QFile::exists(file + "-wal"));
        QStringList messi;
        if (!c.wal.isEmpty()) messi << nome + ".giornale-wal" << nome + ".indice-wal";
        if (c.verificata) {
            // What the opens set aside is told by the verification.
            std::string detto;
            if (!c.wal.isEmpty())
                detto = "Giornale WAL messo da parte senza applicarlo: " + messowal +
                        ",Indice di un giornale WAL messo da parte: " + messoshm + ",";
            EXPECT_EQ(esame(nome), "14 " + detto + "File danneggiato Grp=2,");
        }
        const Esito e = ripara(nome);
        riparato(qint64(prima.size()), e);
        EXPECT_EQ(e.domande, 0);
        EXPECT_EQ(e.riparazione.wal, c.verificata ? QStringList() : messi);
        EXPECT_TRUE(letto(e.riparazione.conservato) == w.principale);
        EXPECT_FALSE(QFile::exists(file + "-wal"));
        EXPECT_FALSE(QFile::exists(file + "-shm"));
        EXPECT_TRUE(letto(nome + ".giornale-wal") == c.wal);
        for (const QString& f : QDir(dir.path()).entryList({"2002ABsd.*"}, QDir::Files))
            if (!f.endsWith(".isd") && !f.endsWith(".lck")) QFile::remove(dir.filePath(f));
    }
}

// Header fields SQLite refuses to open by (the write-ahead versions, a
// schema format out of its range): the file is damaged, listed with its
// group, and repaired with every record.
TEST_F(Danni, IntestazioneNonApribileRiparata) {
    struct Caso {
        int da;
        QByteArray byte;
    };
    const Caso casi[] = {
        {18, QByteArray("\x02\x02", 2)},   {18, QByteArray("\x01\x02", 2)},
        {18, QByteArray("\x02\x01", 2)},   {44, QByteArray("\0\0\0\x05", 4)},
        {44, QByteArray("\0\0\0\0", 4)},   {44, QByteArray("\xff\xff\xff\xff", 4)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.da) + " " + c.byte.toHex().toStdString());
        QByteArray b = sano;
        b.replace(c.da, c.byte.size(), c.byte);
        scrivifile(file, b);
        EXPECT_EQ(esame(nome), "14 File danneggiato Grp=2,");
        qint32 h = 0;
        EXPECT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 14);
        const Esito e = ripara(nome);
        riparato(qint64(prima.size()), e);
        EXPECT_EQ(e.domande, 0);
        EXPECT_TRUE(letto(e.riparazione.conservato) == b);
        QFile::remove(e.riparazione.conservato);
    }
}

// Where each entry of an index's leaves keeps its primary key: the offset
// of its first byte, and its length.
std::vector<std::pair<qsizetype, int>> chiavidellindice(const QByteArray& b, const std::vector<quint32>& foglie) {
    std::vector<std::pair<qsizetype, int>> out;
    for (quint32 p : foglie) {
        const qsizetype base = qsizetype(p - 1) * kPagina;
        const quint32 celle = be16(b, base + 3);
        for (quint32 i = 0; i < celle; ++i) {
            qsizetype o = base + be16(b, base + 8 + 2 * i);
            quint64 carico = 0, testa = 0, tipok = 0, tipopk = 0;
            o += varint(b, o, carico);
            const int nt = varint(b, o, testa);
            const int nk = varint(b, o + nt, tipok);
            varint(b, o + nt + nk, tipopk);
            out.push_back({o + qsizetype(testa) + qsizetype((tipok - 13) / 2), int((tipopk - 13) / 2)});
        }
    }
    return out;
}

// Only an index's entries damaged in their keys: every record is kept and
// none is told lost, for a key named only by a damaged entry never was a
// record. With a page of records lost too, the count is what was lost.
TEST_F(Danni, ChiaviDellIndiceDanneggiateNonSonoPerdite) {
    std::map<std::string, std::vector<quint32>> foglieindice;
    for (const char* indice : {"i1", "i4"}) foglieindice[indice] = pagine(file, indice, "leaf");
    const std::vector<quint32> foglie = pagine(file, "r", "leaf");
    for (const char* indice : {"i1", "i4"}) {
        const std::vector<std::pair<qsizetype, int>> chiavi = chiavidellindice(sano, foglieindice[indice]);
        ASSERT_GT(chiavi.size(), 300u);
        struct Caso {
            size_t entrata;
            int byte;
            char valore;
        };
        const Caso casi[] = {{7, 7, '9'}, {120, 0, '0'}, {121, 3, 'A'}, {250, 7, char(0xFF)}, {251, 5, '\x01'}};
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(indice) + " " + std::to_string(c.entrata) + "@" + std::to_string(c.byte));
            QByteArray b = sano;
            const auto [dove, lunghezza] = chiavi[c.entrata];
            ASSERT_LT(c.byte, lunghezza);
            if (b[dove + c.byte] == c.valore) continue;
            b[dove + c.byte] = c.valore;
            scrivifile(file, b);
            const Esito e = ripara(nome);
            riparato(qint64(prima.size()), e);
            EXPECT_EQ(e.riparazione.illeggibili, 0);
            EXPECT_EQ(e.domande, 0);
            QFile::remove(e.riparazione.conservato);
        }
    }
    // A leaf of the records torn as well: what it held is the loss told.
    const quint32 foglia = foglie[foglie.size() / 2];
    int persi = 0;
    for (const auto& [pk, posto] : dove) persi += posto.pagina == foglia;
    ASSERT_GT(persi, 0);
    QByteArray b = sano;
    b.replace(qsizetype(foglia - 1) * kPagina + 1024, kPagina - 1024, QByteArray(kPagina - 1024, '\0'));
    for (const char* indice : {"i1", "i4"}) {
        const auto chiavi = chiavidellindice(sano, foglieindice[indice]);
        for (size_t k : {30u, 160u, 290u}) b[chiavi[k].first + 7] = b[chiavi[k].first + 7] == '3' ? '4' : '3';
    }
    scrivifile(file, b);
    const Esito e = ripara(nome);
    riparato(qint64(prima.size()) - persi, e);
    EXPECT_EQ(e.riparazione.illeggibili, persi);
    EXPECT_EQ(e.domande, 1);
}

// Page 1 zeroed, with the pointer arrays of the description's page and of a
// leaf of the records torn: the file is read at the program's page size by
// the catalogue's layout, its records' leaves found by their form; every
// record of an intact page is kept. Without the catalogue it cannot be.
TEST_F(Danni, PrimaPaginaPersaConAltriDanni) {
    const std::vector<quint32> foglie = pagine(file, "r", "leaf");
    const quint32 foglia = foglie[foglie.size() / 3], meta = radice(file, "meta");
    int persi = 0;
    for (const auto& [pk, posto] : dove) persi += posto.pagina == foglia;
    ASSERT_GT(persi, 0);
    QByteArray b = sano;
    b.replace(0, kPagina, QByteArray(kPagina, '\0'));
    for (quint32 p : {foglia, meta}) b.replace(qsizetype(p - 1) * kPagina + 8, 16, QByteArray(16, '\xee'));
    scrivifile(file, b);
    EXPECT_EQ(esame(nome), "14 File danneggiato Grp=2,");
    Esito e = ripara(nome, true, {});
    EXPECT_EQ(e.stato, 14);
    EXPECT_EQ(e.messaggio.toStdString(), "Intestazione dell'archivio danneggiata: ripristinare l'archivio dal backup,");
    EXPECT_TRUE(letto(file) == b);
    e = ripara(nome);
    const Record dopo = riparato(qint64(prima.size()) - persi, e);
    for (const auto& [pk, posto] : dove) EXPECT_EQ(dopo.count(pk), posto.pagina == foglia ? 0u : 1u) << pk.toStdString();
    EXPECT_TRUE(e.riparazione.descrizionedata);
    EXPECT_EQ(e.riparazione.illeggibili, persi);
    EXPECT_EQ(e.domande, 1);
    EXPECT_TRUE(letto(e.riparazione.conservato) == b);
}

// A repair stopped between two of its steps (the process gone at once):
// after the next start and repair the damaged file is kept once, under one
// name, and no work folder is left.
int passofermata = 0;
void fermaalpasso(int passo) {
    if (passo == passofermata) _exit(7);
}

TEST_F(Danni, RiparazioneFermataTraIPassi) {
    QByteArray b = sano;
    const quint32 foglia = pagine(file, "r", "leaf")[2];
    b.replace(qsizetype(foglia - 1) * kPagina + 1024, kPagina - 1024, QByteArray(kPagina - 1024, '\0'));
    int persi = 0;
    for (const auto& [pk, posto] : dove) persi += posto.pagina == foglia;
    for (int passo : {1, 3, 4}) {
        SCOPED_TRACE(passo);
        scrivifile(file, b);
        const pid_t figlio = fork();
        if (figlio == 0) {
            passofermata = passo;
            VmxDopoPassoRiparazione(fermaalpasso);
            const Esito e = ripara(nome);
            _exit(e.stato == 0 ? 0 : 1);
        }
        int stato = 0;
        waitpid(figlio, &stato, 0);
        ASSERT_TRUE(WIFEXITED(stato));
        EXPECT_EQ(WEXITSTATUS(stato), 7);
        EXPECT_EQ(QFileInfo::exists(nome + ".riparazione"), passo != 4);
        // The next start, then the repair.
        VmxPulisciCartella(dir.path());
        EXPECT_FALSE(QFileInfo::exists(nome + ".riparazione"));
        if (passo == 1) {
            // The damaged file under its own name only, until repaired.
            EXPECT_EQ(voci(dir.path()), "2002ABsd.isd 2002ABsd.lck");
            EXPECT_TRUE(letto(file) == b);
            const Esito e = ripara(nome);
            riparato(qint64(prima.size()) - persi, e);
        }
        int copie = 0;
        for (const QString& f : QDir(dir.path()).entryList({"2002ABsd.danneggiato*"}, QDir::Files))
            copie += letto(dir.filePath(f)) == b;
        EXPECT_EQ(copie, 1);
        EXPECT_EQ(voci(dir.path()), "2002ABsd.danneggiato 2002ABsd.isd 2002ABsd.lck");
        EXPECT_EQ(esame(nome), "0 Nessun errore rilevato,");
        QFile::remove(nome + ".danneggiato");
    }
}

// One damage of a random shape to the sound file `b`; the pages it leaves
// untouched are those whose bytes it did not change.
QByteArray danneggia(const QByteArray& sano, std::mt19937& caso, std::string& come,
                     const std::vector<quint32>& overflow) {
    QByteArray b = sano;
    const quint32 pagine = quint32(b.size() / kPagina);
    const auto pagina = [&] { return quint32(std::uniform_int_distribution<quint32>(1, pagine)(caso)); };
    const auto tra = [&](int da, int a) { return std::uniform_int_distribution<int>(da, a)(caso); };
    const auto base = [](quint32 p) { return qsizetype(p - 1) * kPagina; };
    const auto intestazione = [](quint32 p) { return p == 1 ? 100 : 0; };
    switch (tra(0, 10)) {
    case 0: {  // a field of the file header
        const int campi[] = {16, 18, 20, 24, 28, 32, 36, 40, 44, 52, 56, 92, 96};
        const int o = campi[tra(0, 12)];
        come = "intestazione@" + std::to_string(o);
        metti32(b, o, quint32(caso()));
        break;
    }
    case 1: {  // the b-tree page header
        const quint32 p = pagina();
        const int o = tra(0, 11);
        come = "testapagina " + std::to_string(p) + "@" + std::to_string(o);
        b[base(p) + intestazione(p) + o] = char(caso());
        break;
    }
    case 2: {  // a cell pointer
        const quint32 p = pagina();
        const int o = tra(8, 60);
        come = "puntatore " + std::to_string(p) + "@" + std::to_string(o);
        b[base(p) + intestazione(p) + o] = char(caso());
        break;
    }
    case 3: {  // a cell's varints and record header (a byte inside a
               // record's own text no page format can tell from the true one)
        const quint32 p = pagina();
        const qsizetype h = base(p) + intestazione(p);
        const quint8 tipo = uchar(b[h]);
        const quint32 celle = be16(b, h + 3);
        if ((tipo != 2 && tipo != 10) || celle == 0) {
            come = "byte " + std::to_string(p);
            b[h + tra(0, 7)] = char(caso());
            break;
        }
        const int i = tra(0, int(celle) - 1);
        const qsizetype o = base(p) + be16(b, h + (tipo == 2 ? 12 : 8) + 2 * i) + (tipo == 2 ? 4 : 0) + tra(0, 4);
        come = "cella " + std::to_string(p) + "#" + std::to_string(i) + "@" + std::to_string(o % kPagina);
        b[o] = char(caso());
        break;
    }
    case 4: {
        const quint32 p = pagina();
        come = "azzerata " + std::to_string(p);
        b.replace(base(p), kPagina, QByteArray(kPagina, '\0'));
        break;
    }
    case 5: {
        const int n = tra(100, int(b.size()) - 1);
        come = "tagliata a " + std::to_string(n);
        b.truncate(n);
        break;
    }
    case 6: {
        const quint32 p = pagina(), q = pagina();
        come = "scambiate " + std::to_string(p) + " " + std::to_string(q);
        const QByteArray x = b.mid(base(p), kPagina);
        b.replace(base(p), kPagina, b.mid(base(q), kPagina));
        b.replace(base(q), kPagina, x);
        break;
    }
    case 7: {
        const quint32 p = pagina(), q = pagina();
        come = "copiata " + std::to_string(p) + " su " + std::to_string(q);
        b.replace(base(q), kPagina, sano.mid(base(p), kPagina));
        break;
    }
    case 8: {  // an overflow page: zeroed, or its next pointer looped
        const quint32 p = overflow[size_t(tra(0, int(overflow.size()) - 1))];
        if (tra(0, 1)) {
            come = "overflow azzerata " + std::to_string(p);
            b.replace(base(p), kPagina, QByteArray(kPagina, '\0'));
        } else {
            come = "overflow ad anello " + std::to_string(p);
            metti32(b, base(p), p);
        }
        break;
    }
    case 9: {  // torn: the end of a page from nowhere
        const quint32 p = pagina();
        const int da = tra(512, int(kPagina) - 512);
        come = "strappata " + std::to_string(p) + "@" + std::to_string(da);
        b.replace(base(p) + da, kPagina - da, QByteArray(kPagina - da, char(caso())));
        break;
    }
    default: {  // a freelist trunk set on a page
        const quint32 p = pagina();
        come = "tronco libero " + std::to_string(p);
        metti32(b, 32, p);
        metti32(b, 36, quint32(tra(1, 40)));
        break;
    }
    }
    return b;
}

// A damage of the shapes SQLite does not open, or several at once: the
// header's write-ahead versions or its schema format; an index entry's key;
// page 1 zeroed with another damage; two to five damages; or one of the
// shapes above. `chiavi` gives where the indexes' entries keep their keys.
QByteArray danneggiaancora(const QByteArray& sano, std::mt19937& caso, std::string& come,
                           const std::vector<quint32>& overflow, const std::vector<qsizetype>& chiavi) {
    const auto tra = [&](int da, int a) { return std::uniform_int_distribution<int>(da, a)(caso); };
    QByteArray b = sano;
    switch (tra(0, 9)) {
    case 0: {
        b[18] = char(tra(0, 3));
        b[19] = char(tra(0, 3));
        if (b[18] == 1 && b[19] == 1) b[19] = 2;
        come = "versioni " + std::to_string(int(b[18])) + " " + std::to_string(int(b[19]));
        return b;
    }
    case 1: {
        const quint32 formati[] = {0, 5, 6, 0xffffffffu, quint32(caso()) | 0x100u};
        const quint32 f = formati[tra(0, 4)];
        come = "formato " + std::to_string(f);
        metti32(b, 44, f);
        return b;
    }
    case 2: {
        come = "chiavi dell'indice";
        for (int k = tra(1, 3); k > 0; --k) {
            const qsizetype o = chiavi[size_t(tra(0, int(chiavi.size()) - 1))] + tra(0, 7);
            b[o] = char(caso());
            come += " " + std::to_string(o);
        }
        return b;
    }
    case 3: {
        b = danneggia(sano, caso, come, overflow);
        if (b.size() >= kPagina) b.replace(0, kPagina, QByteArray(kPagina, '\0'));
        come = "pagina 1 azzerata, " + come;
        return b;
    }
    case 4:
    case 5: {
        const int volte = tra(2, 5);
        come = std::to_string(volte) + " danni:";
        for (int i = 0; i < volte && b.size() == sano.size(); ++i) {
            std::string uno;
            const QByteArray d = danneggia(sano, caso, uno, overflow);
            // Each on top of the others: the bytes it changed, or its cut.
            if (d.size() != sano.size()) b.truncate(d.size());
            for (qsizetype k = 0; k < b.size(); ++k)
                if (d[k] != sano[k]) b[k] = d[k];
            come += " " + uno + ";";
        }
        return b;
    }
    default: return danneggia(sano, caso, come, overflow);
    }
}

// A few hundred damaged copies, each repaired and compared record by record
// with what lay on untouched pages; now and then a "-wal" and "-shm" beside
// it, of another archive or of bytes at random. Seeded:
// VESKO_DANNI_SEME=<seed> reruns one case; the first seed of the run is
// printed.
TEST_F(Danni, CopieDanneggiateACaso) {
    const std::vector<quint32> overflow = pagine(file, "r", "overflow");
    ASSERT_FALSE(overflow.empty());
    std::vector<qsizetype> chiavi;
    for (const char* indice : {"i1", "i4"})
        for (const auto& [dove, lunghezza] : chiavidellindice(sano, pagine(file, indice, "leaf"))) chiavi.push_back(dove);
    ASSERT_GT(chiavi.size(), 700u);
    const QString altro = dir.filePath("2001ABsd");
    ASSERT_NO_FATAL_FAILURE(riempi(altro, 300, 3, 1));
    const FileWal w = walcaldo(altro + ".isd", dir.filePath("copia.isd"));
    const char* dato = std::getenv("VESKO_DANNI_SEME");
    const quint32 primo = dato ? quint32(std::strtoul(dato, nullptr, 10)) : quint32(std::random_device{}());
    const int casi = dato ? 1 : 300;
    std::cout << "[ danni    ] primo seme " << primo << " (VESKO_DANNI_SEME=<seme> ne ripete uno)\n";
    RecordProperty("primo_seme", std::to_string(primo));
    int riparati = 0, perdite = 0;
    for (int i = 0; i < casi; ++i) {
        const quint32 seme = primo + quint32(i);
        std::mt19937 caso(seme);
        std::string come;
        const QByteArray b = danneggiaancora(sano, caso, come, overflow, chiavi);
        const int accanto = std::uniform_int_distribution<int>(0, 7)(caso);
        if (accanto < 2) come += accanto == 0 ? ", -wal e -shm di un altro archivio" : ", -wal a caso";
        SCOPED_TRACE("VESKO_DANNI_SEME=" + std::to_string(seme) + " (" + come + ")");
        // Untouched: every page of it is in the file, its bytes unchanged.
        const auto intatta = [&](quint32 p) {
            const qsizetype o = qsizetype(p - 1) * kPagina;
            return o + kPagina <= b.size() && b.mid(o, kPagina) == sano.mid(o, kPagina);
        };
        std::set<QByteArray> intatti;
        for (const auto& [pk, posto] : dove) {
            bool si = intatta(posto.pagina);
            for (quint32 p : posto.overflow) si = si && intatta(p);
            if (si) intatti.insert(pk);
        }
        for (const QString& f : QDir(dir.path()).entryList({"2002ABsd.danneggiato*"}, QDir::Files))
            QFile::remove(dir.filePath(f));
        scrivifile(file, b);
        if (accanto < 2) {
            scrivifile(file + "-wal", accanto == 0 ? w.wal : QByteArray(int(caso() % 90000), char(caso())));
            scrivifile(file + "-shm", w.shm);
        }
        // Every file whose records SQLite cannot reach is listed with its
        // group, so that its repair is offered; the verification changes
        // nothing of it, and a "-wal" beside it is never played.
        if (i % 2 == 0) {
            const std::string verifica = esame(nome);
            EXPECT_TRUE(verifica.rfind("0 ", 0) == 0 || verifica.find("Grp=2,") != std::string::npos) << verifica;
            EXPECT_TRUE(letto(file) == b);
            EXPECT_FALSE(QFile::exists(file + "-wal"));
        }
        const Esito e = ripara(nome);
        EXPECT_FALSE(QFile::exists(file + "-wal"));
        EXPECT_FALSE(QFile::exists(file + "-shm"));
        for (const QString& f : QDir(dir.path()).entryList({"2002ABsd.giornale-wal*", "2002ABsd.indice-wal*"}, QDir::Files))
            QFile::remove(dir.filePath(f));
        if (e.stato != 0) {
            // Only a file none of whose records lay on an untouched page may
            // be refused, and it is left as it was.
            EXPECT_TRUE(intatti.empty()) << e.stato << " " << e.messaggio.toStdString();
            EXPECT_TRUE(letto(file) == b);
            scrivifile(file, sano);
            continue;
        }
        ++riparati;
        const Record dopo = leggi(file);
        // None invented; none altered but where the damage fell on its own
        // pages (a byte inside a record's own text, on its page or an
        // overflow page, no page format can tell from the true one).
        int alterati = 0, mancanti = 0;
        for (const auto& [pk, dati] : dopo) {
            const auto it = prima.find(pk);
            if (it == prima.end() || (it->second != dati && intatti.count(pk))) {
                ++alterati;
                ADD_FAILURE() << "alterato " << pk.toHex().toStdString();
            }
        }
        for (const QByteArray& pk : intatti)
            if (dopo.count(pk) == 0) {
                ++mancanti;
                ADD_FAILURE() << "perso " << pk.toStdString() << " pagina " << dove[pk].pagina;
            }
        EXPECT_EQ(alterati, 0);
        EXPECT_EQ(mancanti, 0);
        const qint64 persi = qint64(prima.size() - dopo.size());
        perdite += persi > 0;
        EXPECT_EQ(e.riparazione.recuperati, qint64(dopo.size()));
        // Never more losses told than happened, never a loss untold.
        EXPECT_LE(e.riparazione.illeggibili, persi);
        if (persi > 0) {
            EXPECT_TRUE(e.riparazione.perdite()) << persi << " persi";
        }
        EXPECT_LE(e.riparazione.paginemancanti, qint64(sano.size() / kPagina));
        EXPECT_EQ(esame(nome), "0 Nessun errore rilevato,");
        scrivifile(file, sano);
    }
    RecordProperty("riparati", riparati);
    RecordProperty("con_perdite", perdite);
}

}  // namespace danni
