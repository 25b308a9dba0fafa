// "Ripristino archivi" killed before each archive it puts in place and after
// the last: the archives are all as before or all as the backup, or the
// company refuses to open with the message; the restore run again gives
// exactly the backup and leaves no trace.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QRegularExpression>
#include <QPushButton>
#include <QtTest/QTest>

#include "safekeeping/back1.h"
#include "companies/installazioneprova.h"
#include "companies/lavoriarchivi.h"
#include "companies/manutenzioneprova.h"
#include "safekeeping/manutenzione.h"
#include "safekeeping/ripristino.h"
#include "companies/scelta.h"
#include "stress/recordarchivi.h"
#include "support/risponditore.h"

namespace ripristinoucciso {

// Every archive's records by key, as stored.
QMap<QString, QByteArray> archivi(const QString& cartella) { return recordcartella(cartella); }

// The folder's files replaced by those of `da`.
void riporta(const QString& da, const QString& a) { copiacartella(da, a); }

// The restore killed at its `k`-th step of the replacements; true when it
// ended before.
bool uccidiripristino(const QString& zip, int k, bool comuni = false) {
    const pid_t pid = fork();
    if (pid == 0) {
        EventiZip eventi;
        // Counted over every extraction of the restore.
        int passi = 0;
        eventi.sostituzione = [k, &passi](int) {
            if (++passi == k) kill(getpid(), SIGKILL);
        };
        _exit(ripristinaarchivi(zip, dirdati, eventi, comuni).codice == codicezip::fatto ? 0 : 1);
    }
    return finitodasolo(pid);
}

class RipristinoInterrotto : public InstallazioneProva {
public:
    static void chiudi() {
        for (qint32* h : {&hct, &hpc, &hpr, &hdataz}) {
            VmxClose(*h);
            *h = 0;
        }
    }
    static void riapri() {
        ASSERT_EQ(VmxOpen(dirdati + "dataz", 0, 3, hdataz, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("ct"), 0, 3, hct, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword), 0);
    }

    // The company choice of another workstation: AB 2003, OK, refused with
    // the message; the company it had stays its own.
    static void sceltarifiutata() {
        RisponditoreScriptato r;
        codazienda = "AC";
        {
            Scelta w;
            auto* c1 = w.findChild<QComboBox*>("Combo1");
            c1->setCurrentIndex(c1->findText("Azienda di prova"));
            emit c1->activated(c1->currentIndex());
            auto* c2 = w.findChild<QComboBox*>("Combo2");
            c2->setCurrentIndex(c2->findText("2003"));
            ASSERT_EQ(c2->currentText(), "2003");
            r.atteso(ui::critico, "Ripristino archivi",
                     "Il ripristino degli archivi è stato interrotto: eseguirlo di nuovo");
            QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
            r.verifica();
            EXPECT_NE(w.result(), QDialog::Accepted);
        }
        EXPECT_EQ(codazienda, "AC");
        codazienda = "AB";
    }
};

}  // namespace ripristinoucciso

using ripristinoucciso::RipristinoInterrotto;

TEST_F(RipristinoInterrotto, OgniUccisioneLasciaPrimaOBackupOppureIlMessaggio) {
    using namespace ripristinoucciso;
    // The backup of the whole directory, then a change to the register and
    // to the year.
    const QString zip = dir.filePath("backup.zip");
    ASSERT_EQ(salvaarchivi(zip, vocibackup(mascherebackup("2003", "AB", true)), {}, commentobackup("2003", "AB", true)),
              codicezip::fatto);
    const auto backup = archivi(dirdati);
    recconto c;
    c.descrizione = "Dopo il backup";
    c.tipo = "cc";
    ASSERT_EQ(VmxPut(hpc, "00099", c, 1), 0);
    scrivislot("AD", "Nuova dopo il backup", 1, 1);
    chiudi();
    QFile www(dirdati + "www");
    ASSERT_TRUE(www.open(QIODevice::WriteOnly));
    www.write("Azienda di prova\r\n");
    www.close();
    const auto prima = archivi(dirdati);
    ASSERT_NE(prima, backup);
    const QString copia = dir.path() + "-prima/";
    ASSERT_TRUE(QDir().mkpath(copia));
    riporta(dirdati, copia);

    int k = 1;
    int messaggi = 0;
    for (bool finito = false; !finito && k < 100; ++k) {
        SCOPED_TRACE(k);
        riporta(copia, dirdati);
        finito = uccidiripristino(zip, k);
        const auto dopo = archivi(dirdati);
        const bool interrotto = ripristinointerrotto(dirdati);
        EXPECT_NE(interrotto, finito);
        if (!interrotto) {
            EXPECT_TRUE(dopo == prima || dopo == backup);
        }
        if (interrotto) {
            riapri();
            sceltarifiutata();
            ++messaggi;
            chiudi();
        }
        // Run again: exactly the backup, and no mark.
        ASSERT_EQ(ripristinaarchivi(zip, dirdati).codice, codicezip::fatto);
        EXPECT_FALSE(ripristinointerrotto(dirdati));
        EXPECT_TRUE(archivi(dirdati) == backup);
        EXPECT_EQ(QDir(dirdati).entryList({"ripristino*"}, QDir::Files), QStringList());
    }
    // One kill before each of the archives and one after the last.
    EXPECT_EQ(k - 2, int(backup.keys().filter(QRegularExpression("^[^ ]+$")).size()) + 1);
    EXPECT_EQ(messaggi, k - 2);
    riporta(copia, dirdati);
    riapri();
}

// A restore killed at a workstation that reaches the folder by one path is
// completed with the same backup at a workstation that reaches it through a
// link: there it is the original position, no question asked.
TEST_F(RipristinoInterrotto, InterrottoSottoUnPercorsoCompletatoSottoUnAltro) {
    using namespace ripristinoucciso;
    const QString zip = dir.filePath("backup.zip");
    ASSERT_EQ(salvaarchivi(zip, vocibackup(mascherebackup("2003", "AB", true)), {}, commentobackup("2003", "AB", true)),
              codicezip::fatto);
    const auto backup = archivi(dirdati);
    recconto c;
    c.descrizione = "Dopo il backup";
    c.tipo = "cc";
    ASSERT_EQ(VmxPut(hpc, "00099", c, 1), 0);
    chiudi();
    ASSERT_FALSE(uccidiripristino(zip, 3));
    ASSERT_TRUE(ripristinointerrotto(dirdati));

    const QString reale = dirdati;
    const QString collegamento = dir.path() + "-collegamento";
    ASSERT_TRUE(QFile::link(dir.path(), collegamento));
    dirdati = collegamento + "/";
    EXPECT_TRUE(ripristinointerrotto(dirdati));
    {
        RisponditoreScriptato r;
        r.atteso(ui::informazione, "Vesko", "Ripristino effettuato");
        Back2 w;
        w.findChild<QLineEdit*>("text1")->setText(zip);
        QTest::mouseClick(w.findChild<QPushButton*>("Command2"), Qt::LeftButton);
        r.verifica();
    }
    EXPECT_FALSE(ripristinointerrotto(dirdati));
    EXPECT_TRUE(archivi(dirdati) == backup);
    dirdati = reale;
    EXPECT_FALSE(ripristinointerrotto(dirdati));
    QFile::remove(collegamento);
    riapri();
}

namespace ripristinoucciso {

// A company's restore that also takes back the installation archives,
// merging them: killed at every step, the restore run again gives what an
// uninterrupted one gives, the other company and the VAT code it uses kept.
class RipristinoAziendaInterrotto : public ManutenzioneProva {
public:
    void chiudi() {
        for (qint32* h : {&hct, &hpc, &hpr, &hdataz, &hciva}) {
            VmxClose(*h);
            *h = 0;
        }
    }
    // The folder as it was before the restores, its archives open again.
    void rimetti(const QString& copia) {
        riporta(copia, dirdati);
        ASSERT_EQ(VmxOpen(dirdati + "dataz", 0, 3, hdataz, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(dirdati + "civa", 0, 3, hciva, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("ct"), 0, 3, hct, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword), 0);
    }
};

TEST_F(RipristinoAziendaInterrotto, UccisoERifattoDaCioCheDaUnoIntero) {
    const QString zip = dir.filePath("backup.zip");
    ASSERT_EQ(salvaarchivi(zip, vocibackup(mascherebackup("2003", "AB", false)), {}, commentobackup("2003", "AB", false)),
              codicezip::fatto);
    scriviconto("00051", "Dopo il backup");
    scrivislot("AD", "Terza Srl", 1, 1);
    ASSERT_EQ(creaarchiviazienda(dirdati, "2003", "AD"), 0);
    codiceivadiarticolo("11", "QN", "AD");
    chiudi();
    const QString copia = dir.path() + "-prima/";
    ASSERT_TRUE(QDir().mkpath(copia));
    riporta(dirdati, copia);
    const auto prima = archivi(dirdati);
    ASSERT_EQ(ripristinaarchivi(zip, dirdati, {}, true).codice, codicezip::fatto);
    const auto atteso = archivi(dirdati);
    EXPECT_TRUE(atteso.contains("dataz AD"));
    EXPECT_TRUE(atteso.contains("civa 11"));

    int k = 1;
    for (bool finito = false; !finito && k < 100; ++k) {
        SCOPED_TRACE(k);
        riporta(copia, dirdati);
        finito = uccidiripristino(zip, k, true);
        // Killed while the installation archives are extracted aside,
        // nothing of the folder was touched; later, the mark tells.
        if (!finito && !ripristinointerrotto(dirdati)) {
            EXPECT_TRUE(archivi(dirdati) == prima);
        }
        if (finito) {
            EXPECT_FALSE(ripristinointerrotto(dirdati));
        }
        ASSERT_EQ(ripristinaarchivi(zip, dirdati, {}, true).codice, codicezip::fatto);
        EXPECT_FALSE(ripristinointerrotto(dirdati));
        EXPECT_TRUE(archivi(dirdati) == atteso);
        EXPECT_EQ(QDir(dirdati).entryList({"*ripristino*"}, QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
    // Four steps aside (three archives), then one before each of AB's 13
    // archives, the parameters and the agenda, and one after.
    EXPECT_EQ(k - 2, 4 + 15 + 1);
    rimetti(copia);
}

// A company deleted since its backup, restored with the installation
// archives left: killed at every step, the restore run again lists it in its
// slot as an uninterrupted one does.
TEST_F(RipristinoAziendaInterrotto, LAziendaCancellataTornaNelRegistroAncheDopoUnUccisione) {
    ASSERT_EQ(creaarchiviazienda(dirdati, "2003", "AC"), 0);
    const QString zip = dir.filePath("backup.zip");
    ASSERT_EQ(salvaarchivi(zip, vocibackup(mascherebackup("2003", "AC", false)), {}, commentobackup("2003", "AC", false)),
              codicezip::fatto);
    scrivislot("AC", "", 1, 0);
    for (const QString& a : VmxArchivi(dirdati, "2003AC??.*")) ASSERT_TRUE(QFile::remove(a + ".isd"));
    chiudi();
    const QString copia = dir.path() + "-prima/";
    ASSERT_TRUE(QDir().mkpath(copia));
    riporta(dirdati, copia);
    const auto prima = archivi(dirdati);
    const EsitoRipristino intero = ripristinaarchivi(zip, dirdati);
    ASSERT_EQ(intero.codice, codicezip::fatto);
    EXPECT_EQ(intero.mantenuti.last(), "Azienda riportata nel registro: Azienda AAAAAAAAA");
    const auto atteso = archivi(dirdati);
    EXPECT_NE(atteso.value("dataz AC"), prima.value("dataz AC"));

    int k = 1;
    for (bool finito = false; !finito && k < 100; ++k) {
        SCOPED_TRACE(k);
        riporta(copia, dirdati);
        finito = uccidiripristino(zip, k);
        if (!finito && !ripristinointerrotto(dirdati)) {
            EXPECT_TRUE(archivi(dirdati) == prima);
        }
        ASSERT_EQ(ripristinaarchivi(zip, dirdati).codice, codicezip::fatto);
        EXPECT_FALSE(ripristinointerrotto(dirdati));
        EXPECT_TRUE(archivi(dirdati) == atteso);
    }
    // Two steps aside (the register), then one before each of AC's 13
    // archives and one after.
    EXPECT_EQ(k - 2, 2 + 13 + 1);
    rimetti(copia);
}

}  // namespace ripristinoucciso
