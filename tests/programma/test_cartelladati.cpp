// Where the shop's archives are: the data folder named by "rr", as the
// parameters window, a hand and the run command write it, read at the next
// start; and the run command never installs over a folder chosen.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include "programmaprova.h"
#include "shell/avvio.h"

namespace {

class CartellaDati : public ProgrammaProva {
public:
    // This computer's own data folder lies in a temporary folder.
    void primadellavvio() override {
        ASSERT_TRUE(locale.isValid());
        xdgcera = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        xdgprima = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", locale.path().toUtf8());
    }
    void TearDown() override {
        ProgrammaProva::TearDown();
        if (xdgcera) qputenv("XDG_DATA_HOME", xdgprima);
        else qunsetenv("XDG_DATA_HOME");
    }

    // The program ended and started again from the program folder in use,
    // the sample company chosen. False when the start did not reach it.
    bool riavvia() {
        {
            RisponditorePaziente r;
            for (QWidget* w : finestrecaricate()) {
                auto* cornice = qobject_cast<QMdiSubWindow*>(w->parentWidget());
                cornice ? cornice->close() : w->close();
            }
            eliminate();
            principale.reset();
        }
        for (qint32* h : {&hdataz, &hciva, &hct, &hpc, &hpr}) {
            VmxClose(*h);
            *h = 0;
        }
        azzeraregistro();
        registratutto();
        codazienda.clear();
        annolavoro.clear();
        dirdati.clear();
        QTimer::singleShot(0, [] {
            if (QWidget* scelta = finestracaricata("SCELTA"))
                QTest::mouseClick(scelta->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        });
        RisponditoreScriptato r;
        principale = std::make_unique<MDIForm1>();
        return principale->avvio() && codazienda == "AB";
    }

    QByteArray rr(const QString& cartella) const {
        QFile f(cartella + "/rr");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(manca)");
    }
    void scrivirr(const QByteArray& contenuto) {
        QFile f(programma.path() + "/rr");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    }
    static void installata(const QString& cartella) {
        ASSERT_TRUE(QDir().mkpath(cartella));
        ASSERT_TRUE(modello.copia(cartella));
    }

    // The parameters window from its menu entry, on its page "Rete".
    QWidget* parametri() {
        scegli("m7aa");
        QWidget* w = finestracaricata("Parges");
        EXPECT_NE(w, nullptr);
        if (w) w->findChild<QTabWidget*>("SSTab1")->setCurrentIndex(3);
        return w;
    }

    // The run command's data folder step for the program folder `cartella`,
    // where the installation tool lies as in build/bin. Its exit code.
    static int preparadati(const QString& cartella) {
        QFile::link(QCoreApplication::applicationDirPath() + "/installa", cartella + "/installa");
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start("bash", {QStringLiteral(VESKO_SORGENTI "/scripts/prepare-data"), cartella});
        const bool finito = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit;
        const int codice = finito ? p.exitCode() : -1;
        if (codice != 0) ADD_FAILURE() << p.readAll().toStdString();
        return codice;
    }

    QTemporaryDir locale;
    QByteArray xdgprima;
    bool xdgcera = false;
};

// A shop set up as the README says ("rr" naming this computer's data folder)
// keeps its archives through "Monoutente" and OK.
TEST_F(CartellaDati, MonoutenteTieneGliArchiviDelNegozio) {
    const QString negozio = locale.path() + "/vesko/";
    installata(negozio);
    scrivirr(negozio.toUtf8() + "\r\n");
    ASSERT_TRUE(riavvia());
    ASSERT_EQ(dirdati, negozio);

    QWidget* w = parametri();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->findChild<QRadioButton*>("Option1")->isChecked());
    EXPECT_EQ(w->findChild<QLabel*>("cartellainuso")->text(),
              "Cartella dei dati in uso: " + negozio + " (di questo computer)");
    EXPECT_EQ(w->findChild<QLabel*>("cartellalocale")->text(), "Cartella dei dati di questo computer: " + negozio);
    RisponditoreScriptato r;
    w->findChild<QRadioButton*>("Option1")->click();
    QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(rr(programma.path()), negozio.toUtf8() + "\r\n");

    ASSERT_TRUE(riavvia());
    EXPECT_EQ(dirdati, negozio);
}

// From the shared folder the program started on, "Monoutente" with no
// archives in this computer's folder is refused and "rr" stays; with them,
// the next start opens them.
TEST_F(CartellaDati, MonoutenteSenzaArchiviRifiutatoConArchiviAperto) {
    const QByteArray prima = rr(programma.path());
    const QString negozio = locale.path() + "/vesko/";
    for (bool conarchivi : {false, true}) {
        if (conarchivi) installata(negozio);
        QWidget* w = parametri();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->findChild<QRadioButton*>("Option2")->isChecked());
        EXPECT_EQ(w->findChild<QLabel*>("cartellainuso")->text(),
                  "Cartella dei dati in uso: " + dati.path() + "/ (in rete)");
        RisponditoreScriptato r;
        w->findChild<QRadioButton*>("Option1")->click();
        if (!conarchivi)
            r.atteso(ui::esclamazione, "Errore",
                     "La cartella " + negozio +
                         " non contiene gli archivi di Vesko (manca il registro delle aziende, dataz): nulla è stato "
                         "registrato");
        QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        r.verifica();
        if (!conarchivi) {
            EXPECT_EQ(rr(programma.path()), prima);
            EXPECT_FALSE(QFileInfo::exists(negozio));
            QTest::mouseClick(w->findChild<QPushButton*>("Command2"), Qt::LeftButton);
            eliminate();
        }
    }
    EXPECT_EQ(rr(programma.path()), negozio.toUtf8() + "\r\n");
    ASSERT_TRUE(riavvia());
    EXPECT_EQ(dirdati, negozio);
}

// A folder with a comma, and one with quotes, in its name: written by hand
// (plain or quoted), by "Parametri" and by the run command, each is read
// whole at the next start.
TEST_F(CartellaDati, CartelleConVirgolaOVirgoletteAperteAlProssimoAvvio) {
    QTemporaryDir base;
    for (const QString nome : {"dati, negozio", "l'archivio \"centrale\", 2"}) {
        const std::string n = nome.toStdString();
        const QString cartella = base.path() + "/a mano/" + nome + '/';
        installata(cartella);
        scrivirr(cartella.toUtf8() + "\r\n");
        ASSERT_TRUE(riavvia()) << n;
        EXPECT_EQ(dirdati, cartella) << n;
        scrivirr("\"" + cartella.toUtf8() + "\"\r\n");
        ASSERT_TRUE(riavvia()) << n;
        EXPECT_EQ(dirdati, cartella) << n;

        const QString scelta = base.path() + "/parametri/" + nome + '/';
        installata(scelta);
        QWidget* w = parametri();
        ASSERT_NE(w, nullptr);
        RisponditoreScriptato r;
        w->findChild<QRadioButton*>("Option2")->click();
        auto* campo = w->findChild<QLineEdit*>("Label29");
        campo->clear();
        QTest::keyClicks(campo, scelta);
        QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        r.verifica();
        ASSERT_TRUE(riavvia()) << n;
        EXPECT_EQ(dirdati, scelta) << n;

        QTemporaryDir bin;
        const QString xdg = base.path() + "/run/" + nome;
        qputenv("XDG_DATA_HOME", xdg.toUtf8());
        ASSERT_EQ(preparadati(bin.path()), 0) << n;
        EXPECT_EQ(rr(bin.path()), xdg.toUtf8() + "/vesko/\r\n") << n;
        ui::impostacartellaprogramma(bin.path());
        ASSERT_TRUE(riavvia()) << n;
        EXPECT_EQ(dirdati, xdg + "/vesko/") << n;
        ui::impostacartellaprogramma(programma.path());
        qputenv("XDG_DATA_HOME", locale.path().toUtf8());
    }
}

// The run command installs only on a first start, with no "rr": never over
// the folder "rr" names, nor beside the program for "mono", nor again.
TEST_F(CartellaDati, RunInstallaSoloAlPrimoAvvio) {
    QTemporaryDir scelta, mono, primo;
    QTemporaryDir vuota;
    const QByteArray riga = vuota.path().toUtf8() + "/\r\n";
    {
        QFile f(scelta.path() + "/rr");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(riga);
    }
    ASSERT_EQ(preparadati(scelta.path()), 0);
    EXPECT_EQ(rr(scelta.path()), riga);
    EXPECT_EQ(QDir(vuota.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    EXPECT_FALSE(QFileInfo::exists(locale.path() + "/vesko"));

    {
        QFile f(mono.path() + "/rr");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mono\r\n");
    }
    ASSERT_EQ(preparadati(mono.path()), 0);
    EXPECT_EQ(rr(mono.path()), "mono\r\n");
    EXPECT_FALSE(QFileInfo::exists(mono.path() + "/dataz.isd"));

    // A first start over a folder that already holds a shop's archives keeps
    // them and only names it.
    const QString negozio = locale.path() + "/vesko/";
    installata(negozio);
    QFile segno(negozio + "segno");
    ASSERT_TRUE(segno.open(QIODevice::WriteOnly));
    segno.close();
    const QDateTime registro = QFileInfo(negozio + "dataz.isd").lastModified();
    ASSERT_EQ(preparadati(primo.path()), 0);
    EXPECT_EQ(rr(primo.path()), negozio.toUtf8() + "\r\n");
    EXPECT_TRUE(QFileInfo::exists(negozio + "segno"));
    EXPECT_EQ(QFileInfo(negozio + "dataz.isd").lastModified(), registro);
    ASSERT_EQ(preparadati(primo.path()), 0);
    EXPECT_EQ(rr(primo.path()), negozio.toUtf8() + "\r\n");
}

}  // namespace
