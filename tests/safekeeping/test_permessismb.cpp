// A data folder shared read only by a Samba server and reached through the
// FUSE SMB client smbnetfs: its modes say it can be written, and only a file
// made there says otherwise. The check of what the account may write tells it
// in words at start-up, and leaves the folder as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <unistd.h>
#include <pwd.h>

#include "archives/permessi.h"
#include "platform/isam/isam.h"
#include "support/condivisionesmb.h"

TEST(PermessiSmb, UnaCondivisioneInSolaLetturaEDetta) {
    QTemporaryDir base;
    const QString dati = base.filePath("disco");
    ASSERT_TRUE(QDir().mkpath(dati));
    ASSERT_EQ(VmxCreate(dati + "/dataz", 10, 0, 0, 0, "x10$,$"), 0);
    const QStringList prima = QDir(dati).entryList(QDir::Files | QDir::Hidden | QDir::System);
    CondivisioneSmb server(dati, true);
    ASSERT_TRUE(server.avviato()) << server.errore().toStdString();
    const QString m = server.monta();
    ASSERT_FALSE(m.isEmpty()) << server.errore().toStdString();
    const passwd* p = ::getpwuid(::geteuid());
    const QString utente = p ? QString::fromLocal8Bit(p->pw_name) : QString::number(::geteuid());
    const QString rifiuto = rifiutoscrittura(filedellacartella(m + "/"), m + "/");
    EXPECT_TRUE(rifiuto.startsWith("L'utente " + utente + " non ha il permesso di scrivere:\n" + m +
                                   "/ (cartella): non vi si possono creare file ("))
        << rifiuto.toStdString();
    EXPECT_TRUE(rifiuto.endsWith(
        "\nNon è stato modificato nulla. La cartella dei dati è in sola lettura, anche se i suoi permessi direbbero "
        "il contrario (per esempio una condivisione di rete data in sola lettura): chi amministra la condivisione "
        "deve renderla scrivibile per questo utente, poi riprovare"))
        << rifiuto.toStdString();
    EXPECT_EQ(QDir(dati).entryList(QDir::Files | QDir::Hidden | QDir::System), prima);

    // The same share given for writing: nothing to say, nothing left.
    CondivisioneSmb scrivibile(dati);
    ASSERT_TRUE(scrivibile.avviato()) << scrivibile.errore().toStdString();
    const QString w = scrivibile.monta();
    ASSERT_FALSE(w.isEmpty()) << scrivibile.errore().toStdString();
    EXPECT_EQ(rifiutoscrittura(filedellacartella(w + "/"), w + "/"), QString());
    EXPECT_EQ(QDir(dati).entryList(QDir::Files | QDir::Hidden | QDir::System), prima);
}
