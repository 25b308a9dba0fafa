/*
 * Exercises the writing, listing, extraction, fingerprinting and cleaning up of zip archives
 * against real files in a temporary folder. Each test gets a fresh folder with a source directory,
 * a destination and a zip path; it builds an archive either with the code under test or straight
 * through libzip, runs one operation, then compares result codes, name lists and file contents.
 * Much of the checking is about what must stay the same: when an operation fails, the old zip or
 * the old targets must be intact and no temporary may remain beside them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/zip/archiviozip.h"

namespace {

// An unreadable file gives a marker text instead of empty bytes, so a comparison with an empty
// file fails when the file is missing.
QByteArray leggi(const QString& f) {
    QFile q(f);
    if (!q.open(QIODevice::ReadOnly)) return "<assente>";
    return q.readAll();
}

// Replaces whatever the file held. A failed ASSERT here returns from this helper alone; the
// calling test is marked as failed but goes on.
void scrivi(const QString& f, const QByteArray& dati) {
    QFile q(f);
    ASSERT_TRUE(q.open(QIODevice::WriteOnly | QIODevice::Truncate));
    q.write(dati);
}

// Some bytes that do not compress to nothing.
QByteArray contenuto(int n, int seme) {
    QByteArray b;
    // A linear congruential generator whose unsigned arithmetic wraps by definition, so the same
    // size and seed give the same bytes on every run. Tests rely on this to rebuild the expected
    // content instead of keeping it.
    quint32 x = quint32(seme) * 2654435761u + 1;
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        // Takes six bits from the upper half of the state, since the low bits of such a generator
        // repeat with short periods; the bytes lie between 0 and 63.
        b.append(char((x >> 16) & 0x3f));
    }
    return b;
}

// A zip written straight through libzip, with entries a careless writer (or
// an attacker) could put there: any name, stored, optionally a link.
struct VoceGrezza {
    const char* nome;
    QByteArray dati;
    bool collegamento = false;
};

void zipgrezzo(const QString& file, const std::vector<VoceGrezza>& voci) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    // libzip reads the source buffers at zip_close, not when the entry is added, and the last
    // argument 0 leaves their ownership here. This vector must therefore outlive the close. If it
    // grows, the QByteArray objects move but the heap bytes they point to stay where they are.
    std::vector<QByteArray> tenuti;
    for (const auto& v : voci) {
        tenuti.push_back(v.dati);
        zip_source_t* s = zip_source_buffer(z, tenuti.back().constData(), zip_uint64_t(tenuti.back().size()), 0);
        const zip_int64_t i = zip_file_add(z, v.nome, s, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0) << v.nome;
        // Stored, not deflated, so that the bytes of an entry appear unchanged in the archive and
        // a test can find and alter them.
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
        // Unix keeps the file mode in the high 16 bits of the external attributes: a link is
        // 0120777, which shifted gives 0xA1FF0000, and a regular file 0100777, which gives
        // 0x81FF0000.
        const unsigned tipo = v.collegamento ? S_IFLNK : S_IFREG;
        zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (tipo | 0777u) << 16);
    }
    ASSERT_EQ(zip_close(z), 0);
}

class ZipTest : public ::testing::Test {
protected:
    // Creates both folders but not the zip, which is just a path until a test writes it. Sources
    // and targets live in subfolders, so a listing of the files in the top folder shows the zip
    // and any temporary left beside it.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        sorgenti = dir.filePath("dati con spazi");
        dest = dir.filePath("ripristino");
        QDir().mkpath(sorgenti);
        QDir().mkpath(dest);
        zip = dir.filePath("backup archivi.zip");
    }
    QTemporaryDir dir;
    QString sorgenti, dest, zip;
};

}  // namespace

TEST_F(ZipTest, RoundTripByteForByteWithBlanksInPaths) {
    // Three sizes: one large enough to need many reads, one tiny and one of zero bytes, which must
    // still come out as an empty file.
    const QByteArray a = contenuto(300000, 1), b = contenuto(17, 2), vuoto;
    scrivi(sorgenti + "/2002ABct.isd", a);
    scrivi(sorgenti + "/dataz.isd", b);
    scrivi(sorgenti + "/param.isd", vuoto);
    std::vector<int> progressi;
    const qint16 c = scrivizip(zip,
                               {{sorgenti + "/2002ABct.isd", "dati con spazi/2002ABct.isd"},
                                {sorgenti + "/dataz.isd", "dati con spazi/dataz.isd"},
                                {sorgenti + "/param.isd", "dati con spazi/param.isd"}},
                               {[&](int p) { progressi.push_back(p); }, {}});
    ASSERT_EQ(c, codicezip::fatto);
    EXPECT_EQ(vocizip(zip), QStringList({"dati con spazi/2002ABct.isd", "dati con spazi/dataz.isd",
                                         "dati con spazi/param.isd"}));
    ASSERT_FALSE(progressi.empty());
    EXPECT_EQ(progressi.back(), 100);
    // No temporary is left beside the zip.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"backup archivi.zip"}));

    // The first field is a prefix that selects entries and is cut from their names, so "dati con
    // spazi/dataz.isd" lands in dest as "dataz.isd". The empty fields are optional callbacks.
    const EsitoEstrazione e = estraizip(zip, {"dati con spazi/", dest, {}, {}, {}});
    ASSERT_EQ(e.codice, codicezip::fatto);
    EXPECT_EQ(e.estratte.size(), 3);
    EXPECT_EQ(leggi(dest + "/2002ABct.isd"), a);
    EXPECT_EQ(leggi(dest + "/dataz.isd"), b);
    EXPECT_EQ(leggi(dest + "/param.isd"), vuoto);
    EXPECT_EQ(QDir(dest).entryList(QDir::Files).size(), 3);
}

TEST_F(ZipTest, EntriesAreReadThroughTheCallbackAroundEach) {
    scrivi(sorgenti + "/a.isd", "originale");
    scrivi(sorgenti + "/copia", "istantanea");
    QStringList giri;
    // The first callback returns the path to read in place of the entry's own file, the second
    // runs after the reading and gets that path. The archive thus holds the bytes of "copia" under
    // the name "a.isd".
    LetturaVoce l{[&](const VoceZip& v) {
                      giri << "prima " + v.nome;
                      return sorgenti + "/copia";
                  },
                  [&](const VoceZip& v, const QString& letto) { giri << "dopo " + v.nome + " " + QFileInfo(letto).fileName(); }};
    ASSERT_EQ(scrivizip(zip, {{sorgenti + "/a.isd", "a.isd"}}, {}, l), codicezip::fatto);
    EXPECT_EQ(giri, QStringList({"prima a.isd", "dopo a.isd copia"}));
    ASSERT_EQ(estraizip(zip, {"", dest, {}, {}, {}}).codice, codicezip::fatto);
    EXPECT_EQ(leggi(dest + "/a.isd"), "istantanea");
}

TEST_F(ZipTest, AFailedBackupLeavesTheExistingZipAsItWas) {
    scrivi(zip, "il backup di ieri");
    scrivi(sorgenti + "/a.isd", "a");
    struct Caso {
        const char* nome;
        std::vector<VoceZip> voci;
        EventiZip eventi;
        LetturaVoce lettura;
        qint16 atteso;
    };
    // Each row stops the work in its own way: a second source that does not exist, a callback that
    // answers with a null path, a cancel callback that says yes, and an empty list of entries.
    const std::vector<Caso> casi = {
        {"file assente", {{sorgenti + "/a.isd", "a.isd"}, {sorgenti + "/manca.isd", "manca.isd"}}, {}, {},
         codicezip::apertura},
        {"lettura negata", {{sorgenti + "/a.isd", "a.isd"}}, {}, {[](const VoceZip&) { return QString(); }, {}},
         codicezip::lettura},
        {"annullato", {{sorgenti + "/a.isd", "a.isd"}}, {{}, [] { return true; }}, {}, codicezip::annullato},
        {"niente da salvare", {}, {}, {}, codicezip::altro},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(scrivizip(zip, c.voci, c.eventi, c.lettura), c.atteso) << c.nome;
        // Checked inside the loop because the cases share one zip: each starts from the file the
        // one before has left.
        EXPECT_EQ(leggi(zip), "il backup di ieri") << c.nome;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"backup archivi.zip"})) << c.nome;
    }
    // A missing destination folder counts as a write failure, whereas a missing source gave the
    // opening code above.
    EXPECT_EQ(scrivizip(dir.filePath("manca/x.zip"), {{sorgenti + "/a.isd", "a.isd"}}), codicezip::scrittura);
}

TEST_F(ZipTest, EntriesLeavingTheDestinationAndLinksAreKeptOut) {
    // This is where "../x" would land, since dest sits directly under dir; "sub/../../x" resolves
    // to the same place.
    scrivi(dir.filePath("x"), "fuori");
    zipgrezzo(zip, {{"../x", "evaso"},
                    {"/etc/x", "evaso"},
                    {"sub/../../x", "evaso"},
                    {"collegamento.isd", "../x", true},
                    {"buono.isd", "buono"},
                    {"cartella/annidato.isd", "altrove"}});
    const EsitoEstrazione e = estraizip(zip, {"", dest, {}, {}, {}});
    // Rejected entries alone do not make the extraction fail, as long as something was extracted.
    ASSERT_EQ(e.codice, codicezip::fatto);
    // The nested entry "cartella/annidato.isd" is in neither list: it is passed over without being
    // reported as rejected.
    EXPECT_EQ(e.scartate, QStringList({"../x", "/etc/x", "sub/../../x", "collegamento.isd"}));
    EXPECT_EQ(e.estratte, QStringList({dest + "/buono.isd"}));
    EXPECT_EQ(leggi(dir.filePath("x")), "fuori");
    // System makes the listing show broken links as well, and Dirs would reveal a folder created
    // for a nested name.
    EXPECT_EQ(QDir(dest).entryList(QDir::Files | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"buono.isd"}));
}

TEST_F(ZipTest, AnExtractionThatWritesNothingFails) {
    zipgrezzo(zip, {{"../x", "evaso"}, {"altra/cartella/a.isd", "a"}});
    // Neither entry begins with "dati/", so nothing is selected and the result is a failure, not
    // an empty success.
    const EsitoEstrazione e = estraizip(zip, {"dati/", dest, {}, {}, {}});
    EXPECT_EQ(e.codice, codicezip::altro);
    EXPECT_TRUE(QDir(dest).isEmpty());
}

TEST_F(ZipTest, ACorruptEntryLeavesEveryTargetUnchanged) {
    scrivi(dest + "/a.isd", "vecchio a");
    scrivi(dest + "/b.isd", "vecchio b");
    const QByteArray nuovo = contenuto(5000, 7);
    zipgrezzo(zip, {{"a.isd", "nuovo a"}, {"b.isd", nuovo}});
    // One byte of the stored data of b.isd flipped: its CRC no longer holds.
    QByteArray grezzo = leggi(zip);
    // Finds the entry by its first 64 bytes, which works because it is stored. A missing match
    // gives -1, and a local header always precedes the data, so a valid position is above 0.
    const qsizetype pos = grezzo.indexOf(nuovo.left(64));
    ASSERT_GT(pos, 0);
    // Halfway through the 5000 bytes, well clear of the headers: the archive still opens and the
    // damage shows when the data is read.
    grezzo[pos + 2500] = char(grezzo[pos + 2500] ^ 0x01);
    scrivi(zip, grezzo);

    const EsitoEstrazione e = estraizip(zip, {"", dest, {}, {}, {}});
    EXPECT_EQ(e.codice, codicezip::altro);
    EXPECT_EQ(e.sottocodice, codicezip::nonleggibile);
    // a.isd is sound and comes first in the archive, yet it keeps its old content: no target may
    // be replaced until every entry has been read in full.
    EXPECT_EQ(leggi(dest + "/a.isd"), "vecchio a");
    EXPECT_EQ(leggi(dest + "/b.isd"), "vecchio b");
    EXPECT_EQ(QDir(dest).entryList(QDir::Files), QStringList({"a.isd", "b.isd"}));
}

TEST_F(ZipTest, ATargetInUseIsNotReplacedAndNothingIs) {
    scrivi(dest + "/a.isd", "vecchio a");
    scrivi(dest + "/b.isd", "vecchio b");
    zipgrezzo(zip, {{"a.isd", "nuovo a"}, {"b.isd", "nuovo b"}});
    const EsitoEstrazione e =
        estraizip(zip, {"", dest, [&](const QString& f) { return !f.endsWith("b.isd"); }, {}, {}});
    EXPECT_EQ(e.codice, codicezip::altro);
    // The callback answers false for a target in use. One such target holds back the free a.isd
    // too, so the folder never ends up with a mix of old and new files.
    EXPECT_EQ(e.inuso, QStringList({dest + "/b.isd"}));
    EXPECT_EQ(leggi(dest + "/a.isd"), "vecchio a");
    EXPECT_EQ(leggi(dest + "/b.isd"), "vecchio b");
    EXPECT_EQ(QDir(dest).entryList(QDir::Files).size(), 2);
}

TEST_F(ZipTest, NotAZipAndCancelledExtraction) {
    scrivi(zip, "non sono uno zip");
    EsitoEstrazione e = estraizip(zip, {"", dest, {}, {}, {}});
    EXPECT_EQ(e.codice, codicezip::altro);
    EXPECT_EQ(e.sottocodice, codicezip::nonleggibile);
    // A missing archive gives the same subcode as a file that is not a zip.
    e = estraizip(dir.filePath("manca.zip"), {"", dest, {}, {}, {}});
    EXPECT_EQ(e.sottocodice, codicezip::nonleggibile);

    zipgrezzo(zip, {{"a.isd", "nuovo"}});
    // The cancel callback is the second member of the events, after the progress one; answering
    // true stops the work with a code of its own.
    e = estraizip(zip, {"", dest, {}, {}, {}}, {{}, [] { return true; }});
    EXPECT_EQ(e.codice, codicezip::annullato);
    EXPECT_TRUE(QDir(dest).isEmpty());
}

TEST_F(ZipTest, EntriesAreNamedAndCheckedByTheCallbacksBeforeAnythingIsReplaced) {
    scrivi(dest + "/a.isd", "vecchio a");
    zipgrezzo(zip, {{"d/a.ISD", "nuovo a"}, {"d/a.isd-journal", "giornale"}, {"d/b.isd", "nuovo b"}, {"d/", ""}});
    Estrazione e{"", dest, {}, {}, {}};
    // Gives the target name for each entry. An empty answer skips the entry silently, as for "d/",
    // while a name that leaves the destination, such as "../fuori", puts the entry among the
    // rejected ones.
    e.nomefile = [](const QString& voce) -> QString {
        if (voce == "d/a.ISD") return "a.isd";
        if (voce == "d/b.isd") return "b.isd";
        return voce == "d/a.isd-journal" ? "../fuori" : "";
    };
    QStringList controllati;
    // Receives the extracted temporary and the target it is meant for, before any replacement.
    // Answering false marks the entry as damaged and stops the whole replacement.
    e.valido = [&](const QString& temporaneo, const QString& obiettivo) {
        controllati << QFileInfo(obiettivo).fileName();
        return leggi(temporaneo) != "nuovo b";
    };
    EsitoEstrazione r = estraizip(zip, e);
    EXPECT_EQ(r.codice, codicezip::altro);
    EXPECT_EQ(r.sottocodice, codicezip::danneggiata);
    EXPECT_EQ(r.danneggiate, QStringList({"d/b.isd"}));
    EXPECT_EQ(r.scartate, QStringList({"d/a.isd-journal"}));
    // Both contents are seven bytes long, so the order by size leaves them in entry order.
    EXPECT_EQ(controllati, QStringList({"a.isd", "b.isd"}));
    EXPECT_EQ(QDir(dest).entryList(QDir::Files | QDir::Hidden), QStringList({"a.isd"}));
    EXPECT_EQ(leggi(dest + "/a.isd"), "vecchio a");

    // Same archive and names without the check: now both files are replaced, which shows that the
    // check alone had stopped the first run.
    e.valido = {};
    r = estraizip(zip, e);
    ASSERT_EQ(r.codice, codicezip::fatto);
    EXPECT_EQ(leggi(dest + "/a.isd"), "nuovo a");
    EXPECT_EQ(leggi(dest + "/b.isd"), "nuovo b");
    EXPECT_EQ(QDir(dest).entryList(QDir::Files | QDir::Hidden), QStringList({"a.isd", "b.isd"}));
}

// The largest entries are extracted and checked first, so that the checks
// left once the last entry is out are the shortest; the targets are still
// replaced in entry order.
TEST_F(ZipTest, TheLargestAreCheckedFirstAndTheTargetsReplacedInEntryOrder) {
    // The sizes are 1, 3000, 2 and 2000 bytes, hence the expected checking order b, d, c, a.
    zipgrezzo(zip, {{"a.isd", "a"}, {"b.isd", contenuto(3000, 1)}, {"c.isd", "cc"}, {"d.isd", contenuto(2000, 2)}});
    Estrazione e{"", dest, {}, {}, {}};
    e.nomefile = [](const QString& voce) { return voce; };
    QStringList controllati;
    e.valido = [&](const QString&, const QString& obiettivo) {
        controllati << QFileInfo(obiettivo).fileName();
        return true;
    };
    const EsitoEstrazione r = estraizip(zip, e);
    ASSERT_EQ(r.codice, codicezip::fatto);
    EXPECT_EQ(controllati, QStringList({"b.isd", "d.isd", "c.isd", "a.isd"}));
    QStringList estratte;
    for (const QString& f : r.estratte) estratte << QFileInfo(f).fileName();
    EXPECT_EQ(estratte, QStringList({"a.isd", "b.isd", "c.isd", "d.isd"}));
    EXPECT_EQ(leggi(dest + "/b.isd"), contenuto(3000, 1));
    EXPECT_EQ(leggi(dest + "/c.isd"), "cc");
}

TEST_F(ZipTest, AFullDiskIsToldApart) {
    zipgrezzo(zip, {{"a.isd", contenuto(200000, 3)}});
    const QString piccolo = dir.filePath("piccolo");
    QDir().mkpath(piccolo);
    // Mounting needs privileges that a test run often lacks, hence the skip. The 200000 bytes of
    // the entry cannot fit in 64 KiB, so the write runs out of space.
    if (mount("tmpfs", piccolo.toUtf8().constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small file system can be mounted here";
    const EsitoEstrazione e = estraizip(zip, {"", piccolo, {}, {}, {}});
    EXPECT_EQ(e.codice, codicezip::scrittura);
    EXPECT_EQ(e.sottocodice, codicezip::discopieno);
    EXPECT_TRUE(QDir(piccolo).isEmpty());
    // The checks above are EXPECT, which do not return, so this line is reached even when they
    // fail and the temporary folder can then be deleted.
    umount(piccolo.toUtf8().constData());
}

// Temporaries of work that died are removed; those a live piece of work
// holds, and anything else, are not.
TEST_F(ZipTest, LeftoversAreRemovedOnlyWhenNobodyHoldsThem) {
    // Must stay alive until both cleanings are done: it stands for work in progress and holds the
    // lock beside its temporary, a file with the same name plus ".blocco".
    const Temporanei vivo(dest + "/a.isd", "ripristino");
    ASSERT_TRUE(vivo.valido());
    scrivi(vivo.nome(), "in scrittura");
    scrivi(dest + "/b.isd.ripristino-0000abcd", "morto");
    scrivi(dest + "/b.isd.ripristino-0000abcd.blocco", "");
    // A leftover without a lock file is removed as well.
    scrivi(dest + "/c.isd.ripristino-1234beef", "morto senza blocco");
    QDir().mkpath(dest + "/x.zip.copie-00c0ffee");
    scrivi(dest + "/x.zip.copie-00c0ffee/dataz.isd", "copia");
    scrivi(dest + "/x.zip.copie-00c0ffee.blocco", "");
    scrivi(dest + "/a.isd", "archivio");
    // Carries the tag but not the eight hexadecimal digits of the other leftovers, so it must
    // survive.
    scrivi(dest + "/d.ripristino-note", "altro");
    // Each call cleans the leftovers of one tag, so the "copie" folder needs the second call.
    pulisciavanzi(dest, "ripristino");
    pulisciavanzi(dest, "copie");
    QStringList restano = QDir(dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    restano.sort();
    QStringList attesi{"a.isd", "d.ripristino-note", QFileInfo(vivo.nome()).fileName(),
                       QFileInfo(vivo.nome()).fileName() + ".blocco"};
    attesi.sort();
    EXPECT_EQ(restano, attesi);
    QFile::remove(vivo.nome());
}

// A zip's fingerprint: the same for the same zip copied elsewhere or written
// again from the same files; another for another comment, another content
// of an entry or another name; none for what is not a zip.
TEST_F(ZipTest, TheFingerprintTellsOneContentFromAnother) {
    scrivi(sorgenti + "/a.isd", contenuto(5000, 1));
    const auto scrivicon = [&](const QString& file, const QString& nome, const QString& commento) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns
        // the fingerprint.
        EXPECT_EQ(scrivizip(file, {{sorgenti + "/a.isd", nome}}, {}, {}, commento), codicezip::fatto);
        return improntazip(file);
    };
    const QByteArray prima = scrivicon(zip, "d/a.isd", "uno");
    ASSERT_FALSE(prima.isEmpty());
    const QString copia = dir.filePath("copia.zip");
    ASSERT_TRUE(QFile::copy(zip, copia));
    EXPECT_EQ(improntazip(copia), prima);
    EXPECT_EQ(scrivicon(dir.filePath("ancora.zip"), "d/a.isd", "uno"), prima);
    EXPECT_NE(scrivicon(dir.filePath("commento.zip"), "d/a.isd", "due"), prima);
    EXPECT_NE(scrivicon(dir.filePath("nome.zip"), "d/b.isd", "uno"), prima);
    // Same length, different bytes, so the size cannot be what tells the two apart. This comes
    // last among the written zips because it changes the source the others are made from.
    scrivi(sorgenti + "/a.isd", contenuto(5000, 2));
    EXPECT_NE(scrivicon(dir.filePath("contenuto.zip"), "d/a.isd", "uno"), prima);
    scrivi(dir.filePath("non.zip"), "non è uno zip");
    EXPECT_TRUE(improntazip(dir.filePath("non.zip")).isEmpty());
    EXPECT_TRUE(improntazip(dir.filePath("manca.zip")).isEmpty());
}

// An extracted file has the modes of the umask, and never narrower ones than
// the target it replaces (its world-write bit excepted); the lock files of
// the work have the modes of the umask too.
TEST_F(ZipTest, UnFileEstrattoHaIModiDellaMascheraENonPiuStrettiDiQuelloSostituito) {
    const struct {
        const char* nome;
        mode_t vecchio;  // 0: no target there
        // The umask mode 0644 joined with the old mode less its world-write bit: 0664 stays 0664,
        // 0666 loses one bit and gives 0664, 0600 widens to 0644.
        mode_t atteso;
    } casi[] = {{"nuovo.isd", 0, 0644}, {"gruppo.isd", 0664, 0664}, {"tutti.isd", 0666, 0664}, {"privato.isd", 0600, 0644}};
    std::vector<VoceGrezza> voci;
    for (const auto& c : casi) {
        voci.push_back({c.nome, c.nome});
        if (!c.vecchio) continue;
        scrivi(dest + "/" + c.nome, "vecchio");
        // Set explicitly because the mode of a newly created file depends on the umask, while
        // chmod ignores it.
        ASSERT_EQ(chmod(QFile::encodeName(dest + "/" + c.nome).constData(), c.vecchio), 0);
    }
    zipgrezzo(zip, voci);
    // The umask belongs to the whole process. It is put back right after the extraction, before
    // any ASSERT could return and leave it changed for later tests.
    const mode_t vecchia = umask(022);
    mode_t blocco = 0;
    Estrazione e{"", dest, {}, {}, {}};
    // Runs while the lock files still exist, the one moment their modes can be seen; returning
    // true lets the replacement go on. With no lock file found, blocco would stay 0 and the later
    // check would fail.
    e.primadisostituire = [&] {
        for (const QString& f : QDir(dest).entryList({"*.blocco"}, QDir::Files)) {
            struct stat st;
            if (stat(QFile::encodeName(dest + "/" + f).constData(), &st) == 0) blocco |= st.st_mode & 0777;
        }
        return true;
    };
    const EsitoEstrazione r = estraizip(zip, e);
    umask(vecchia);
    ASSERT_EQ(r.codice, codicezip::fatto);
    EXPECT_EQ(blocco, 0644u);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        struct stat st;
        ASSERT_EQ(stat(QFile::encodeName(dest + "/" + c.nome).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.atteso);
        EXPECT_EQ(leggi(dest + "/" + c.nome), c.nome);
    }
}

// What another account may plant in a folder the program cleans: a pipe
// under a leftover's lock name keeps its group as it is and never hangs the
// cleaning; a link under a temporary's name goes as a name, and one inside
// a leftover folder too, what they point to untouched. A pipe given as the
// zip to read fails at once.
TEST_F(ZipTest, UnaFifoNonFermaNullaEUnCollegamentoNonESeguito) {
    const QString fuori = dir.filePath("fuori");
    QDir().mkpath(fuori);
    scrivi(fuori + "/a.isd", "da non toccare");
    // Opening a pipe normally blocks until someone opens the other end, so a plain open of this
    // lock name would hang here.
    ASSERT_EQ(mkfifo(QFile::encodeName(dest + "/b.isd.ripristino-0000abcd.blocco").constData(), 0666), 0);
    scrivi(dest + "/b.isd.ripristino-0000abcd", "di un lavoro vivo o di altri");
    ASSERT_EQ(symlink(QFile::encodeName(fuori + "/a.isd").constData(),
                      QFile::encodeName(dest + "/c.isd.ripristino-1234beef").constData()),
              0);
    QDir().mkpath(dest + "/d.ripristino-00c0ffee");
    // A link to a folder inside a leftover folder: a recursive removal that followed it would
    // delete the contents of "fuori".
    ASSERT_EQ(symlink(QFile::encodeName(fuori).constData(), QFile::encodeName(dest + "/d.ripristino-00c0ffee/sotto").constData()), 0);
    pulisciavanzi(dest, "ripristino");
    // System is needed for the pipe to appear in the listing.
    QStringList restano = QDir(dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    restano.sort();
    EXPECT_EQ(restano, (QStringList{"b.isd.ripristino-0000abcd", "b.isd.ripristino-0000abcd.blocco"}));
    EXPECT_EQ(leggi(fuori + "/a.isd"), "da non toccare");
    EXPECT_EQ(QDir(fuori).entryList(QDir::Files), QStringList{"a.isd"});

    const QString fifo = dir.filePath("fifo.zip");
    // Nobody writes to this pipe, so each of the four readers below must refuse it without
    // waiting.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    EXPECT_TRUE(vocizip(fifo).isEmpty());
    EXPECT_TRUE(commentozip(fifo).isEmpty());
    EXPECT_TRUE(improntazip(fifo).isEmpty());
    const EsitoEstrazione e = estraizip(fifo, {"", dest, {}, {}, {}});
    EXPECT_EQ(e.codice, codicezip::altro);
    EXPECT_EQ(e.sottocodice, codicezip::nonleggibile);
}
