#pragma once
// Work done by another user account of the machine: a process of its own,
// which keeps every box it shows.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include <functional>
#include <optional>

#include "companies/altrapostazione.h"

// The boxes a work shows at the other workstation, a process of its own,
// run under the account `utente` when given (a plain user's: no groups); one
// line each.
inline QString altrove(const std::function<void()>& lavoro, std::optional<uid_t> utente = {}) {
    return inaltrapostazione(
        [utente] {
            return !utente || (setgroups(0, nullptr) == 0 && setresgid(*utente, *utente, *utente) == 0 &&
                               setresuid(*utente, *utente, *utente) == 0);
        },
        [&lavoro] {
            lavoro();
            return QString();
        });
}

// The folder shared by every user account: each may write its archives.
inline void condividi(const QString& cartella) {
    ASSERT_EQ(chmod(QFile::encodeName(cartella).constData(), 0777), 0);
    QDirIterator i(cartella, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (i.hasNext()) {
        const QString f = i.next();
        chmod(QFile::encodeName(f).constData(), i.fileInfo().isDir() ? 0777 : 0666);
    }
}

// The refusal to the account "nobody" naming the files `file` (names) of
// `cartella` (ending with "/"), each the administrator's and rw-r--r--, and
// the `altri` left unnamed; with `cartellachiusa` the folder too, mode
// rwxr-xr-x.
inline QString rifiutoatteso(const QString& cartella, const QStringList& file, int altri = 0,
                             bool cartellachiusa = false) {
    const QString c = QDir(cartella).absolutePath();
    QString t = "L'utente nobody non ha il permesso di scrivere:\n";
    if (cartellachiusa) t += c + "/ (cartella): proprietario root, gruppo root, permessi rwxr-xr-x\n";
    for (const QString& f : file) t += c + "/" + f + ": proprietario root, gruppo root, permessi rw-r--r--\n";
    if (altri) t += "... e altri " + QString::number(altri) + " file\n";
    return t + "Non è stato modificato nulla. Perché più utenti lavorino sulla stessa cartella dei dati, la cartella e "
               "i suoi file devono appartenere a un gruppo di cui fanno parte tutti questi utenti ed essere scrivibili "
               "dal gruppo (chgrp -R <gruppo> " +
           c + "; chmod -R g+rwX " + c + "), la cartella deve avere il bit setgid (chmod g+s " + c +
           ") e ogni utente deve lavorare con umask 002";
}
