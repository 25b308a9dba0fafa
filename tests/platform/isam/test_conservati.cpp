// The damaged files the repairs keep: told apart by their names, listed,
// removed and put back without ever following a link or replacing a file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/isam/conservati.h"

// Named: the tests of this folder are built as one unit.
namespace conservati {

void scrivi(const QString& f, const QByteArray& b) {
    QFile q(f);
    ASSERT_TRUE(q.open(QIODevice::WriteOnly));
    q.write(b);
}

QByteArray letto(const QString& f) {
    QFile q(f);
    return q.open(QIODevice::ReadOnly) ? q.readAll() : QByteArray("<assente>");
}

TEST(Conservati, INomiDeiFileConservati) {
    const struct {
        const char* nome;
        const char* archivio;
        bool giornale;
    } casi[] = {
        {"2003ABmm.danneggiato", "2003ABmm", false},   {"2003ABmm.danneggiato2", "2003ABmm", false},
        {"2003ABmm.danneggiato12", "2003ABmm", false}, {"2003ABmm.danneggiato2-journal", "2003ABmm", true},
        {"dataz.danneggiato-journal", "dataz", true},  {"2003ABmm.danneggiato1", "", false},
        {"2003ABmm.danneggiato02", "", false},         {"2003ABmm.isd", "", false},
        {"2003AB.mm.danneggiato", "", false},          {".danneggiato", "", false},
        {"2003ABmm.danneggiatox", "", false},          {"2003ABmm.interrotto", "", false},
    };
    for (const auto& c : casi) {
        bool giornale = !c.giornale;
        EXPECT_EQ(VmxArchivioConservato(c.nome, &giornale), c.archivio) << c.nome;
        EXPECT_EQ(giornale, c.giornale) << c.nome;
    }
    EXPECT_EQ(VmxNomeConservato("/d/2003ABmm", 1), "/d/2003ABmm.danneggiato");
    EXPECT_EQ(VmxNomeConservato("/d/2003ABmm", 3), "/d/2003ABmm.danneggiato3");
}

// Listed: regular files of kept names, with their journals counted; a link
// of such a name, a name the archive itself bears (a repair stopped before
// its replacement) and any other file are not. Removed: the file and its
// journal, never a link nor the archive's second name.
TEST(Conservati, ElencatiEdEliminati) {
    QTemporaryDir d, fuori;
    const QString c = d.path() + "/";
    scrivi(c + "2003ABmm.isd", "archivio");
    scrivi(c + "2003ABmm.danneggiato", "uno");
    scrivi(c + "2003ABmm.danneggiato3", "tre");
    scrivi(c + "2003ABmm.danneggiato3-journal", "giornale");
    scrivi(c + "2003ABsd.isd", "scadenze");
    ASSERT_TRUE(QFile::link(c + "2003ABsd.isd", c + "2003ABsd.danneggiato"));  // symbolic
    ASSERT_EQ(::link(QFile::encodeName(c + "2003ABmm.isd").constData(),
                     QFile::encodeName(c + "2003ABmm.danneggiato2").constData()),
              0);
    scrivi(fuori.filePath("suo"), "suo");
    ASSERT_TRUE(QFile::link(fuori.filePath("suo"), c + "2003ABpc.danneggiato"));
    scrivi(c + "2003ABmm.interrotto", "altro");

    const auto elenco = VmxConservati(d.path());
    ASSERT_EQ(elenco.size(), 2u);
    EXPECT_EQ(elenco[0].file, c + "2003ABmm.danneggiato");
    EXPECT_EQ(elenco[0].archivio, c + "2003ABmm");
    EXPECT_EQ(elenco[0].dimensione, 3);
    EXPECT_FALSE(elenco[0].giornale);
    EXPECT_EQ(elenco[1].file, c + "2003ABmm.danneggiato3");
    EXPECT_EQ(elenco[1].dimensione, 3 + 8);
    EXPECT_TRUE(elenco[1].giornale);
    EXPECT_EQ(elenco[1].data.toSecsSinceEpoch(),
              QFileInfo(c + "2003ABmm.danneggiato3").lastModified().toSecsSinceEpoch());

    for (const char* n : {"2003ABpc.danneggiato", "2003ABsd.danneggiato", "2003ABmm.danneggiato2",
                          "2003ABmm.interrotto", "2003ABmm.isd", "2003ABmm.danneggiato7"})
        EXPECT_EQ(VmxEliminaConservato(c + n), 13) << n;
    EXPECT_EQ(VmxEliminaConservato(c + "2003ABmm.danneggiato3"), 0);
    EXPECT_EQ(letto(fuori.filePath("suo")), "suo");
    EXPECT_EQ(letto(c + "2003ABmm.isd"), "archivio");
    QStringList restano = QDir(d.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    restano.sort();
    EXPECT_EQ(restano, QStringList({"2003ABmm.danneggiato", "2003ABmm.danneggiato2", "2003ABmm.interrotto",
                                    "2003ABmm.isd", "2003ABpc.danneggiato", "2003ABsd.danneggiato",
                                    "2003ABsd.isd"}));
}

// Put back beside its archive: under the first name free of file and
// journal, never over another; one of the same bytes (its journal too)
// already there stays alone and is named.
TEST(Conservati, RimessiAccantoAlLoroArchivio) {
    QTemporaryDir d, aparte;
    const QString c = d.path() + "/", a = aparte.path() + "/";
    scrivi(c + "2003ABmm.danneggiato", "dopo");
    scrivi(c + "2003ABmm.danneggiato2-journal", "solo un giornale");
    scrivi(a + "primo", "prima");
    scrivi(a + "secondo", "dopo");
    scrivi(a + "terzo", "dopo");
    scrivi(a + "terzo-journal", "giornale");
    QString posto;
    EXPECT_EQ(VmxRimettiConservato(a + "primo", c + "2003ABmm", posto), 0);
    EXPECT_EQ(posto, c + "2003ABmm.danneggiato3");
    EXPECT_EQ(VmxRimettiConservato(a + "secondo", c + "2003ABmm", posto), 0);
    EXPECT_EQ(posto, c + "2003ABmm.danneggiato");
    EXPECT_EQ(VmxRimettiConservato(a + "terzo", c + "2003ABmm", posto), 0);
    EXPECT_EQ(posto, c + "2003ABmm.danneggiato4");
    EXPECT_EQ(letto(c + "2003ABmm.danneggiato"), "dopo");
    EXPECT_EQ(letto(c + "2003ABmm.danneggiato2-journal"), "solo un giornale");
    EXPECT_EQ(letto(c + "2003ABmm.danneggiato3"), "prima");
    EXPECT_EQ(letto(c + "2003ABmm.danneggiato4"), "dopo");
    EXPECT_EQ(letto(c + "2003ABmm.danneggiato4-journal"), "giornale");
    EXPECT_FALSE(QFileInfo::exists(a + "primo"));
    EXPECT_FALSE(QFileInfo::exists(a + "terzo-journal"));
}

}  // namespace conservati
