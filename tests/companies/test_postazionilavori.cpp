// A work on whole archives beside a workstation that the share does not keep
// apart from this one: refused in words before anything is made, the lock
// file included.
#include <QSysInfo>

#include "companies/lavoriarchivi.h"
#include "support/duemontaggi.h"

using LavoriSuDueMontaggi = DueMontaggi;

TEST_F(LavoriSuDueMontaggi, UnLavoroSugliArchiviERifiutatoENonScriveNulla) {
    Postazione altra(a);
    ASSERT_EQ(altra.scrivi("a1"), "0");
    const auto primadi = archivi();
    const QString host = QSysInfo::machineHostName();
    const QString parole = VmxTestoPostazioni(host + " (processo " + QString::number(altra.pid()) + ")", b);
    for (Lavoro l : {Lavoro::backup, Lavoro::ripristino, Lavoro::manutenzione}) {
        const LavoroArchivi lavoro(b, l);
        EXPECT_FALSE(lavoro.preso());
        EXPECT_EQ(lavoro.rifiuto(), parole);
    }
    EXPECT_FALSE(QFile::exists(dati + "/lavoriarchivi.lck"));
    EXPECT_EQ(archivi(), primadi);
    // The other learns it at its next write.
    EXPECT_EQ(altra.scrivi("a2"),
              "20 " + VmxTestoPostazioni(host + " (processo " + QString::number(QCoreApplication::applicationPid()) + ")", a));
}

// A restore under way at a workstation whose locks do not reach this one
// leaves its mark in the folder with its lock unseen from here: what the mark
// says waits for the look at the other workstations, and this one is told
// why it writes nothing, never that the restore was interrupted.
TEST_F(LavoriSuDueMontaggi, IlSegnoDiUnRipristinoAltroveAttendeLEsitoDellaPresenza) {
    Postazione altra(a);
    ASSERT_EQ(altra.scrivi("a1"), "0");
    QFile segno(segnoripristino(a));
    ASSERT_TRUE(segno.open(QIODevice::WriteOnly));
    segno.close();
    VmxPresenza(b);
    EXPECT_FALSE(ripristinointerrotto(b));
    EXPECT_EQ(VmxPostazioniSeparate(),
              VmxTestoPostazioni(QSysInfo::machineHostName() + " (processo " + QString::number(altra.pid()) + ")", b));
}
