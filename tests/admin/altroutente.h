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

#include "platform/ui/ui.h"

// The answers the person at the other account's screen gives, in order;
// OK once they are used up.
inline QList<ui::Risposta> risposteutente;

// The person at the other account's screen: answers and keeps every text.
class Registra : public ui::Risponditore {
public:
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        testi << m.testo;
        return risposteutente.isEmpty() ? ui::rok : risposteutente.takeFirst();
    }
    void beep() override {}
    QStringList testi;
};

// The boxes a work shows at the other workstation, a process of its own,
// run under the account `utente` when given (a plain user's: no groups); one
// line each.
inline QString altrove(const std::function<void()>& lavoro, std::optional<uid_t> utente = {}) {
    int p[2];
    if (pipe(p) != 0) return "<pipe>";
    const pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        if (utente && (setgroups(0, nullptr) != 0 || setresgid(*utente, *utente, *utente) != 0 ||
                       setresuid(*utente, *utente, *utente) != 0))
            _exit(2);
        static Registra r;
        ui::installarisponditore(&r);
        lavoro();
        const QByteArray t = r.testi.join(QLatin1Char('\n')).toUtf8();
        _exit(write(p[1], t.constData(), t.size()) == t.size() ? 0 : 3);
    }
    close(p[1]);
    QByteArray t;
    char b[4096];
    for (ssize_t n; (n = read(p[0], b, sizeof b)) > 0;) t.append(b, n);
    close(p[0]);
    int stato = 0;
    if (waitpid(pid, &stato, 0) != pid || !WIFEXITED(stato) || WEXITSTATUS(stato) != 0)
        return "<uscita " + QString::number(stato) + ">";
    return QString::fromUtf8(t);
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
