// The program as a user starts it: a fresh installation made by the
// installation tool, the windows of the companies and of printing
// registered, the main window's start-up up to the company choice.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "companies/altroutente.h"
#include "companies/lavoriarchivi.h"
#include "safekeeping/manutenzione.h"
#include "safekeeping/registra.h"
#include "archives/archivi.h"
#include "archives/permessi.h"
#include "archives/variabili.h"
#include "printing/registra.h"
#include "shell/mdiform1.h"
#include "support/programmainstallato.h"
#include "support/risponditore.h"

namespace {

const QString testoricavi = QString::fromUtf8(
    "Non risulta registrato il conto al quale imputare i ricavi dall'emissione fatture. Vedi Parametri di "
    "gestione. Questo dato è molto importante per l'emissione di documenti.");

class AvvioProgramma : public ProgrammaInstallato {
public:
    void SetUp() override {
        ProgrammaInstallato::SetUp();
        registraprinting();
        registraadmin();
    }

    // The choice proposes the sample company and this year; the company chosen,
    // start-up gives `contoricavi` the account the parameters name: `avviso`
    // with the warning it shows twice (once from the choice, once from
    // start-up), without it no box.
    void avviaconlascelta(bool avviso, const QString& conto) {
        const QString anno = QString::number(QDate::currentDate().year());
        QString azienda, annoproposto;
        QTimer::singleShot(0, [&] {
            auto* scelta = qobject_cast<QDialog*>(finestracaricata("SCELTA"));
            ASSERT_NE(scelta, nullptr);
            azienda = scelta->findChild<QComboBox*>("Combo1")->currentText();
            annoproposto = scelta->findChild<QComboBox*>("Combo2")->currentText();
            QTest::mouseClick(scelta->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        });
        RisponditoreScriptato r;
        if (avviso) {
            r.atteso(ui::esclamazione, "Attenzione", testoricavi);
            r.atteso(ui::esclamazione, "Attenzione", testoricavi);
        }
        MDIForm1 f;
        ASSERT_TRUE(f.avvio());
        r.verifica();
        EXPECT_EQ(codicefine, -1);
        EXPECT_EQ(azienda, "Azienda di prova");
        EXPECT_EQ(annoproposto, anno);
        EXPECT_EQ(codazienda, "AB");
        EXPECT_EQ(annolavoro, anno);
        EXPECT_EQ(contoricavi, conto);
        EXPECT_EQ(f.findChild<QLabel*>("pannello8")->text(), "Azienda di prova");
        EXPECT_EQ(r.beeps, avviso ? 2 : 0);
    }
};

TEST_F(AvvioProgramma, LeVociDelleFinestreRegistrateSonoAbilitate) {
    MDIForm1 f;
    for (const char* voce : {"ma1", "ma3", "mc12", "m7c", "mod2", "mc8", "m7aa", "p5"})
        EXPECT_TRUE(f.findChild<QAction*>(voce)->isEnabled()) << voce;
}

TEST_F(AvvioProgramma, InstallazioneNuovaMostraLaSceltaDellAzienda) {
    // The sample company's revenue account is the one the parameters name.
    avviaconlascelta(false, "00011");
}

TEST_F(AvvioProgramma, SenzaContoRicaviLAvvioAvverte) {
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(dati.path() + "/param", 0, 3, h, VmxPassword), 0);
    recparametri p;
    QString trovata, chiave;
    ASSERT_EQ(VmxGet(h, 0, 1, "1", trovata, chiave, p), 0);
    p.descrizionecontoricavi.clear();
    ASSERT_EQ(VmxPut(h, "1", p, 0), 0);
    VmxClose(h);
    avviaconlascelta(true, "");
}

// A data folder every account of the computer may enter, with archives
// every account may read: start-up says so first, naming the folder and the
// command that closes them, then goes on to the company choice.
TEST_F(AvvioProgramma, GliArchiviLeggibiliDaTuttiSonoDettiAllAvvio) {
    ASSERT_EQ(chmod(QFile::encodeName(dati.path()).constData(), 0755), 0);
    for (const QString& f : QDir(dati.path()).entryList({"*.isd"}, QDir::Files))
        ASSERT_EQ(chmod(QFile::encodeName(dati.path() + '/' + f).constData(), 0644), 0);
    const QString c = QDir(dati.path()).absolutePath();
    const QString avviso = avvisolettura(dati.path() + "/");
    EXPECT_TRUE(avviso.startsWith("Gli archivi della cartella dei dati possono essere letti da ogni utente di questo "
                                  "computer:\n" +
                                  c + "/ (cartella): "))
        << avviso.toStdString();
    EXPECT_TRUE(avviso.contains("(chmod -R o-rwx " + c + "); una cartella condivisa da un gruppo ha i permessi 2770"))
        << avviso.toStdString();
    QTimer::singleShot(0, [&] {
        auto* scelta = qobject_cast<QDialog*>(finestracaricata("SCELTA"));
        ASSERT_NE(scelta, nullptr);
        QTest::mouseClick(scelta->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    });
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Vesko", avviso);
    MDIForm1 f;
    ASSERT_TRUE(f.avvio());
    r.verifica();
    EXPECT_EQ(codazienda, "AB");
}

TEST_F(AvvioProgramma, SceltaChiusaTerminaSubito) {
    QTimer::singleShot(0, [&] { finestracaricata("SCELTA")->close(); });
    MDIForm1 f;
    EXPECT_FALSE(f.avvio());
    EXPECT_EQ(codicefine, 0);
    EXPECT_TRUE(codazienda.isEmpty());
}

// An account that may not write the folder's archives (another account's,
// rw-r--r--) is stopped at start-up, before any archive is opened, by words
// naming them and the set-up that lets several accounts share the folder.
TEST_F(AvvioProgramma, UnUtenteCheNonPuoScrivereGliArchiviVieneFermatoAParole) {
    if (geteuid() != 0) GTEST_SKIP() << "lavorare come altri utenti richiede l'amministratore";
    // The program's folder, with "rr", readable by every account.
    ASSERT_EQ(chmod(QFile::encodeName(programma.path()).constData(), 0755), 0);
    condividi(dati.path());
    const QStringList archivi = QDir(dati.path()).entryList({"*.isd"}, QDir::Files, QDir::Name);
    for (const QString& f : archivi)
        ASSERT_EQ(chmod(QFile::encodeName(dati.path() + '/' + f).constData(), 0644), 0);
    ASSERT_GT(archivi.size(), 10);
    EXPECT_EQ(altrove(
                  [] {
                      MDIForm1 f;
                      if (f.avvio()) ui::messaggio("avviato", ui::ok, ui::informazione, "prova");
                  },
                  65534)
                  .toStdString(),
              rifiutoatteso(dati.path() + '/', archivi.mid(0, 10), int(archivi.size()) - 10).toStdString());
}

// A restore into the data directory stopped part-way: start-up opens no
// archive, says so and offers the restore at once. Cancelled, the program
// ends; run to its end, start-up goes on to the company choice.
class AvvioDopoRipristinoInterrotto : public AvvioProgramma {
public:
    void SetUp() override {
        AvvioProgramma::SetUp();
        dirdati = dati.path() + '/';
        zip = programma.path() + "/backup.zip";
        ASSERT_EQ(salvaarchivi(zip, vocibackup(mascherebackup(QString(), QString(), true))), codicezip::fatto);
        QFile segno(segnoripristino(dirdati));
        ASSERT_TRUE(segno.open(QIODevice::WriteOnly));
        segno.close();
        dirdati.clear();
        r.atteso(ui::critico, "Ripristino archivi", "Il ripristino degli archivi è stato interrotto: eseguirlo di nuovo");
    }
    static QDialog* ripristino() { return qobject_cast<QDialog*>(finestracaricata("BACK2")); }

    QString zip;
    RisponditoreScriptato r;
};

TEST_F(AvvioDopoRipristinoInterrotto, SenzaRipristinoIlProgrammaFinisce) {
    bool mostrato = false;
    QTimer::singleShot(0, [&] {
        ASSERT_NE(ripristino(), nullptr);
        mostrato = true;
        QTest::mouseClick(ripristino()->findChild<QPushButton*>("Command3"), Qt::LeftButton);
    });
    MDIForm1 f;
    EXPECT_FALSE(f.avvio());
    r.verifica();
    EXPECT_TRUE(mostrato);
    EXPECT_EQ(codicefine, 1);
    EXPECT_EQ(hdataz, 0);
    EXPECT_EQ(hciva, 0);
    EXPECT_TRUE(ripristinointerrotto(dati.path()));
}

TEST_F(AvvioDopoRipristinoInterrotto, IlRipristinoEseguitoDiNuovoPortaAllaSceltaDellAzienda) {
    QTimer::singleShot(0, [&] {
        ASSERT_NE(ripristino(), nullptr);
        EXPECT_EQ(hdataz, 0);
        r.atteso(ui::informazione, "Vesko", "Ripristino effettuato");
        ripristino()->findChild<QLineEdit*>("text1")->setText(zip);
        QTest::mouseClick(ripristino()->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    });
    // Then the company choice, once it is on screen.
    QTimer attesa;
    bool scelta = false;
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        auto* w = qobject_cast<QDialog*>(finestracaricata("SCELTA"));
        if (!w || !w->isVisible()) return;
        attesa.stop();
        scelta = true;
        QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    });
    attesa.start(20);
    MDIForm1 f;
    EXPECT_TRUE(f.avvio());
    r.verifica();
    EXPECT_EQ(codicefine, -1);
    EXPECT_TRUE(scelta);
    EXPECT_EQ(codazienda, "AB");
    EXPECT_NE(hdataz, 0);
    EXPECT_FALSE(ripristinointerrotto(dati.path()));
}

}  // namespace
