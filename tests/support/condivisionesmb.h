#pragma once
// A Samba server of the test's own: smbd on a private configuration, with
// its state, lock, cache and private folders in a temporary folder, on a
// free high port of 127.0.0.1, sharing one folder as "dati" (read only when
// asked), stopped by its pid at the end; and mounts of that share through
// the FUSE client smbnetfs, each with its own configuration (the port is
// given in the host's name, "127.0.0.1:<port>", as libsmbclient reads it;
// the account is the guest, which the server maps to the test's user). No
// system service or configuration is touched.
//
// What the mounts carry between each other was measured: the server's own
// disk and a mount do not share their file locks, two mounts do not, one
// mount does among its processes; the server keeps byte-range locks
// mandatory (a read through a mount of bytes locked on the server's disk
// fails after seconds), and a mount refuses to rename or remove a file it
// holds open.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class CondivisioneSmb {
public:
    // Starts the server sharing `cartella`; avviato() tells whether it
    // answers.
    explicit CondivisioneSmb(const QString& cartella, bool solalettura = false);
    ~CondivisioneSmb();
    CondivisioneSmb(const CondivisioneSmb&) = delete;
    CondivisioneSmb& operator=(const CondivisioneSmb&) = delete;

    bool avviato() const { return avviato_; }
    // What went wrong, for the test's failure message.
    const QString& errore() const { return errore_; }

    // A new mount of the share: the shared folder's path through it, "" when
    // it could not be made (errore() says why). Undone at the end.
    QString monta();

private:
    QTemporaryDir base_;
    QProcess smbd_;
    int porta_ = 0;
    QStringList montati_;
    bool avviato_ = false;
    QString errore_;
};
