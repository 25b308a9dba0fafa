// Archives that every account of the computer can read are said in words,
// naming the folder, the files and the command that closes them; a folder
// closed to the others (2770), or not reachable by them, says nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "archives/permessi.h"
#include "platform/isam/isam.h"

namespace {

QByteArray nat(const QString& p) { return QFile::encodeName(p); }

class AvvisoLettura : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "i nomi del proprietario e del gruppo attesi sono quelli dell'amministratore";
        ASSERT_TRUE(base.isValid());
        ASSERT_EQ(chmod(nat(base.path()).constData(), 0755), 0);
        c = base.filePath("dati");
        ASSERT_TRUE(QDir().mkpath(c));
        for (const char* n : {"2026ABct", "dataz", "gg"}) ASSERT_EQ(VmxCreate(c + "/" + n, 8, 0, 0, 0, "$"), 0);
        for (const QString& f : QDir(c).entryList(QDir::Files))
            ASSERT_EQ(chmod(nat(c + "/" + f).constData(), 0660), 0);
    }
    void modi(const QString& percorso, mode_t m) { ASSERT_EQ(chmod(nat(percorso).constData(), m), 0); }
    QTemporaryDir base;
    QString c;
};

}  // namespace

TEST_F(AvvisoLettura, GliArchiviLeggibiliDaTuttiSonoNominatiConIlComandoCheLiChiude) {
    modi(c, 0755);
    modi(c + "/2026ABct.isd", 0664);
    modi(c + "/gg.isd", 0644);
    EXPECT_EQ(avvisolettura(c + "/").toStdString(),
              ("Gli archivi della cartella dei dati possono essere letti da ogni utente di questo computer:\n" + c +
               "/ (cartella): proprietario root, gruppo root, permessi rwxr-xr-x\n" + c +
               "/2026ABct.isd: proprietario root, gruppo root, permessi rw-rw-r--\n" + c +
               "/gg.isd: proprietario root, gruppo root, permessi rw-r--r--\n"
               "Per chiuderli a chi non fa parte del gruppo del negozio, chi amministra il computer deve togliere "
               "agli altri utenti ogni permesso (chmod -R o-rwx " +
               c + "); una cartella condivisa da un gruppo ha i permessi 2770 (chmod 2770 " + c +
               "): vi entrano solo il proprietario e gli utenti del gruppo, e ogni file creato dentro prende il gruppo "
               "della cartella")
                  .toStdString());
}

// Nothing to say: the folder of the group (2770), files closed to the
// others, a folder above that the others cannot enter.
TEST_F(AvvisoLettura, UnaCartellaChiusaAgliAltriNonDiceNulla) {
    modi(c + "/2026ABct.isd", 0664);
    modi(c, 02770);
    EXPECT_EQ(avvisolettura(c), "");
    modi(c, 0755);
    modi(c + "/2026ABct.isd", 0660);
    EXPECT_EQ(avvisolettura(c), "");
    modi(c + "/2026ABct.isd", 0664);
    EXPECT_NE(avvisolettura(c), "");
    modi(base.path(), 0750);
    EXPECT_EQ(avvisolettura(c), "");
}
