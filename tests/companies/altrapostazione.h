#pragma once
// Another workstation in a child process: it works while the test works at
// this one, stopped half-way until the test lets it go on.
#include <gtest/gtest.h>

#include <QStringList>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/ui/ui.h"

// The person at the other workstation's screen: answers OK and never beeps.
class MutaAltraPostazione : public ui::Risponditore {
public:
    ui::Risposta messaggio(const ui::Messaggio&) override { return ui::rok; }
    void beep() override {}
};

// The other workstation in a child process that runs `corpo`, which stops
// once at the function it is given (half-way through its work) until the
// test lets it go on.
class PostazioneSospesa {
public:
    explicit PostazioneSospesa(const std::function<int(const std::function<void()>& fermati)>& corpo) {
        int pronta[2], via[2];
        if (pipe(pronta) != 0 || pipe(via) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            static MutaAltraPostazione muta;
            ui::installarisponditore(&muta);
            close(pronta[0]);
            close(via[1]);
            _exit(corpo([&] {
                char c = 1;
                if (write(pronta[1], &c, 1) != 1 || read(via[0], &c, 1) != 1) _exit(3);
            }));
        }
        close(pronta[1]);
        close(via[0]);
        via_ = via[1];
        char c = 0;
        ferma_ = read(pronta[0], &c, 1) == 1;
        close(pronta[0]);
    }
    ~PostazioneSospesa() {
        if (pid_ > 0) riprendi();
    }
    PostazioneSospesa(const PostazioneSospesa&) = delete;
    PostazioneSospesa& operator=(const PostazioneSospesa&) = delete;

    // True once the child stands where it stops.
    bool ferma() const { return ferma_; }

    // Lets it go on and waits for its end: its exit status, -1 when it did
    // not end normally.
    int riprendi() {
        char c = 1;
        if (write(via_, &c, 1) != 1) c = 0;
        close(via_);
        int stato = 0;
        const bool atteso = waitpid(pid_, &stato, 0) == pid_;
        pid_ = 0;
        return atteso && WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    }

private:
    pid_t pid_ = 0;
    int via_ = -1;
    bool ferma_ = false;
};

// The other workstation that opens its archives, stays there while the test
// works at this one, then does its last work and leaves.
class AltraPostazione : public PostazioneSospesa {
public:
    // `apri` runs in the child first (false: it leaves with status 2); the
    // constructor returns once it has run. `poi` runs when the test calls
    // termina, and gives the child's exit status.
    AltraPostazione(const std::function<bool()>& apri, const std::function<int()>& poi)
        : PostazioneSospesa([&apri, &poi](const std::function<void()>& fermati) {
              if (!apri()) return 2;
              fermati();
              return poi();
          }) {}

    // True once the child has its archives open.
    bool pronta() const { return ferma(); }
    // Lets the child do its last work and waits for its end: its exit
    // status, -1 when it did not end normally.
    int termina() { return riprendi(); }
};

// The person at the other workstation's screen: answers OK and keeps every
// text.
// The answers the person at the other workstation's screen gives, in
// order; OK once they are used up.
inline QList<ui::Risposta> risposteutente;

class RegistraAltraPostazione : public ui::Risponditore {
public:
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        testi << m.testo;
        return risposteutente.isEmpty() ? ui::rok : risposteutente.takeFirst();
    }
    void beep() override {}
    QStringList testi;
};

// Runs `lavoro` at the other workstation, a process of its own, once
// `prepara` has run there (false: the child leaves with status 2): what
// `lavoro` returns ("" for nothing) followed by the boxes the child showed,
// one line each; "<ucciso>" for a child killed, "<uscita n>" for another
// end.
inline QString inaltrapostazione(const std::function<bool()>& prepara, const std::function<QString()>& lavoro) {
    int p[2];
    if (pipe(p) != 0) return "<pipe>";
    const pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        if (!prepara()) _exit(2);
        static RegistraAltraPostazione r;
        ui::installarisponditore(&r);
        const QString esito = lavoro();
        QStringList righe;
        if (!esito.isEmpty()) righe << esito;
        righe << r.testi;
        const QByteArray t = righe.join(QLatin1Char('\n')).toUtf8();
        _exit(write(p[1], t.constData(), t.size()) == t.size() ? 0 : 3);
    }
    close(p[1]);
    QByteArray t;
    char b[4096];
    for (ssize_t n; (n = read(p[0], b, sizeof b)) > 0;) t.append(b, n);
    close(p[0]);
    int stato = 0;
    if (waitpid(pid, &stato, 0) != pid) return "<attesa>";
    if (WIFSIGNALED(stato)) return "<ucciso>";
    if (!WIFEXITED(stato) || WEXITSTATUS(stato) != 0) return "<uscita " + QString::number(stato) + ">";
    return QString::fromUtf8(t);
}
