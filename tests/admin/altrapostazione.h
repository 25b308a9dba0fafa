#pragma once
// Another workstation in a child process: it opens its archives, stays there
// while the test works at this one, then does its last work and leaves.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/ui/ui.h"

class AltraPostazione {
public:
    // `apri` runs in the child first (false: it leaves with status 2); the
    // constructor returns once it has run. `poi` runs when the test calls
    // termina, and gives the child's exit status.
    AltraPostazione(const std::function<bool()>& apri, const std::function<int()>& poi) {
        int pronta[2], via[2];
        if (pipe(pronta) != 0 || pipe(via) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            static Muta muta;
            ui::installarisponditore(&muta);
            close(pronta[0]);
            close(via[1]);
            if (!apri()) _exit(2);
            char c = 1;
            if (write(pronta[1], &c, 1) != 1 || read(via[0], &c, 1) != 1) _exit(3);
            _exit(poi());
        }
        close(pronta[1]);
        close(via[0]);
        via_ = via[1];
        char c = 0;
        pronta_ = read(pronta[0], &c, 1) == 1;
        close(pronta[0]);
    }
    ~AltraPostazione() {
        if (pid_ > 0) termina();
    }
    AltraPostazione(const AltraPostazione&) = delete;
    AltraPostazione& operator=(const AltraPostazione&) = delete;

    // True once the child has its archives open.
    bool pronta() const { return pronta_; }

    // Lets the child do its last work and waits for its end: its exit
    // status, -1 when it did not end normally.
    int termina() {
        char c = 1;
        if (write(via_, &c, 1) != 1) c = 0;
        close(via_);
        int stato = 0;
        const bool atteso = waitpid(pid_, &stato, 0) == pid_;
        pid_ = 0;
        return atteso && WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    }

private:
    // The person at the child's screen: answers OK and never beeps.
    class Muta : public ui::Risponditore {
    public:
        ui::Risposta messaggio(const ui::Messaggio&) override { return ui::rok; }
        void beep() override {}
    };
    pid_t pid_ = 0;
    int via_ = -1;
    bool pronta_ = false;
};
