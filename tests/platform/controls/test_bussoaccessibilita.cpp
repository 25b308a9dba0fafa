// A window of the kit read as a screen reader reads it: over the
// accessibility bus of a private session (its own display, session bus and
// accessibility bus launcher, started and ended here), each field by its
// caption, never by its frame's title, the list box by its caption, the
// spin control's arrows by what they do.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <list>

namespace {

class SessioneAccessibile : public ::testing::Test {
public:
    void TearDown() override {
        // The last started ends first: the launcher takes its bus with it.
        for (auto p = processi.rbegin(); p != processi.rend(); ++p) {
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QProcess& avvia(const QString& programma, const QStringList& argomenti) {
        QProcess& p = processi.emplace_back();
        p.setProcessEnvironment(ambiente);
        p.start(programma, argomenti);
        EXPECT_TRUE(p.waitForStarted(10000)) << programma.toStdString();
        return p;
    }

    // The first line the process writes.
    static QString primariga(QProcess& p) {
        QElapsedTimer t;
        t.start();
        while (!p.canReadLine() && t.elapsed() < 20000) p.waitForReadyRead(200);
        return QString::fromUtf8(p.readLine()).trimmed();
    }

    std::list<QProcess> processi;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    QTemporaryDir runtime;
};

TEST_F(SessioneAccessibile, IlLettoreDiSchermoLeggeLeDidascalie) {
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    ambiente.insert(QStringLiteral("HOME"), runtime.path());
    ambiente.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    ambiente.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));

    QProcess& x = avvia(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
    const QString schermo = primariga(x);
    ASSERT_FALSE(schermo.isEmpty()) << x.readAllStandardError().toStdString();
    ambiente.insert(QStringLiteral("DISPLAY"), ':' + schermo);

    QProcess& sessione = avvia(QStringLiteral("dbus-daemon"), {"--session", "--print-address=1", "--nofork"});
    const QString indirizzo = primariga(sessione);
    ASSERT_TRUE(indirizzo.startsWith(QStringLiteral("unix:"))) << indirizzo.toStdString();
    ambiente.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), indirizzo);

    avvia(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {"--launch-immediately"});

    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ambiente.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    QProcess& finestra = avvia(QCoreApplication::applicationDirPath() + QStringLiteral("/letturaschermo"), {});
    ASSERT_EQ(primariga(finestra), QStringLiteral("pronta")) << finestra.readAllStandardError().toStdString();

    // Walked as a screen reader walks it, until the window is there.
    const QStringList attese{"Numero", "Peso netto", "Anno", "Riga successiva", "Riga precedente"};
    QStringList letto;
    QElapsedTimer t;
    t.start();
    for (bool tutte = false; !tutte && t.elapsed() < 30000;) {
        QProcess lettore;
        lettore.setProcessEnvironment(ambiente);
        lettore.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(VESKO_SORGENTI "/tests/letturaschermo/leggi.py")});
        ASSERT_TRUE(lettore.waitForFinished(20000));
        letto = QString::fromUtf8(lettore.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        tutte = true;
        for (const QString& a : attese) {
            bool c = false;
            for (const QString& riga : letto) c |= riga.section('|', 1) == a;
            tutte &= c;
        }
        if (!tutte) QThread::msleep(300);
    }
    const std::string tutto = letto.join('\n').toStdString();
    // Each field speaks its caption, the list box its caption, the arrows
    // what they do.
    EXPECT_TRUE(letto.contains(QStringLiteral("text|Numero"))) << tutto;
    EXPECT_TRUE(letto.contains(QStringLiteral("text|Peso netto"))) << tutto;
    EXPECT_TRUE(letto.contains(QStringLiteral("combo box|Anno"))) << tutto;
    EXPECT_TRUE(letto.contains(QStringLiteral("push button|Riga successiva"))) << tutto;
    EXPECT_TRUE(letto.contains(QStringLiteral("push button|Riga precedente"))) << tutto;
    // No field takes its frame's title.
    EXPECT_FALSE(letto.contains(QStringLiteral("text|Colli"))) << tutto;
}

}  // namespace
