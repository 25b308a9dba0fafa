#pragma once
// A posting run in a child process killed after its k-th archive write, over
// any fixture whose "pc", "pr" and "civa" stand open in the shared handles.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "archives/archivi.h"
#include "platform/isam/guasti.h"
#include "platform/ui/ui.h"

// The person at a child's screen: answers Yes to everything and counts the
// boxes it was shown, for a child that must show none; the last one is kept
// for the child to tell.
class MutoContato : public ui::Risponditore {
public:
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        ultimo = m;
        ++messaggi;
        return ui::rsi;
    }
    void beep() override {}
    int messaggi = 0;
    ui::Messaggio ultimo;
};

// The person at a workstation: every box it was shown, in order, each
// answered OK.
class Persona : public ui::Risponditore {
public:
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        visti.push_back(m);
        return ui::rok;
    }
    void beep() override {}
    std::vector<ui::Messaggio> visti;
};

template <class Base>
class Figli : public Base {
public:
    // The child's status after `corpo` ran in it with every box answered OK,
    // killed at its `k`-th write (never when 0). `corpo` gives the exit
    // status; 2 when the child could not open its archives.
    int figlio(int k, const std::function<int()>& corpo) {
        chiudi();
        const int stato = attendi(avvia(k, corpo));
        riapri();
        return stato;
    }

    // The same, several children at once: the shared handles closed first
    // (chiudi), each child started (avvia) and waited for (attendi), then
    // riapri.
    static pid_t avvia(int k, const std::function<int()>& corpo) {
        const pid_t pid = fork();
        if (pid == 0) {
            static Muto muto;
            ui::installarisponditore(&muto);
            if (VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword) ||
                VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword) ||
                VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword))
                _exit(2);
            limite = k;
            VmxDopoScrittura(conta);
            _exit(corpo());
        }
        return pid;
    }
    // Two workstations at once: the shared handles closed, both children
    // started before either is waited for, the handles opened again; each
    // child must end normally with status 0.
    void insieme(const std::function<int()>& a, const std::function<int()>& b) {
        chiudi();
        const pid_t pa = avvia(0, a), pb = avvia(0, b);
        const int sa = attendi(pa), sb = attendi(pb);
        riapri();
        ASSERT_TRUE(WIFEXITED(sa));
        ASSERT_TRUE(WIFEXITED(sb));
        EXPECT_EQ(WEXITSTATUS(sa), 0);
        EXPECT_EQ(WEXITSTATUS(sb), 0);
    }
    // Two workstations taking turns: the first runs `prima` until it calls
    // the function it is given, which waits there while the second runs
    // `seconda` to its end and then the parent `intanto`; then the first goes
    // on. Both must end normally with status 0, the first having waited.
    void aturno(const std::function<int(const std::function<void()>&)>& prima, const std::function<int()>& seconda,
                const std::function<void()>& intanto = {}) {
        int pronto[2], via[2];
        ASSERT_EQ(pipe(pronto), 0);
        ASSERT_EQ(pipe(via), 0);
        chiudi();
        const pid_t a = avvia(0, [&] {
            close(pronto[0]);
            close(via[1]);
            return prima([&] {
                char c = 1;
                if (write(pronto[1], &c, 1) != 1 || read(via[0], &c, 1) != 1) _exit(3);
            });
        });
        close(pronto[1]);
        close(via[0]);
        char c = 0;
        // Nothing to read: the first ended without waiting.
        const bool atteso = read(pronto[0], &c, 1) == 1;
        int sb = 0;
        if (atteso) {
            sb = attendi(avvia(0, seconda));
            if (intanto) intanto();
        }
        const bool ripreso = write(via[1], &c, 1) == 1 || !atteso;
        close(via[1]);
        close(pronto[0]);
        const int sa = attendi(a);
        riapri();
        EXPECT_TRUE(atteso);
        EXPECT_TRUE(ripreso);
        ASSERT_TRUE(WIFEXITED(sa));
        EXPECT_EQ(WEXITSTATUS(sa), 0);
        if (!atteso) return;
        ASSERT_TRUE(WIFEXITED(sb));
        EXPECT_EQ(WEXITSTATUS(sb), 0);
    }
    static int attendi(pid_t pid) {
        int stato = 0;
        EXPECT_EQ(waitpid(pid, &stato, 0), pid);
        return stato;
    }
    static void chiudi() {
        VmxClose(hpc);
        VmxClose(hpr);
        VmxClose(hciva);
    }
    static void riapri() {
        VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword);
        VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword);
        VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword);
    }

private:
    class Muto : public ui::Risponditore {
    public:
        ui::Risposta messaggio(const ui::Messaggio&) override { return ui::rok; }
        void beep() override {}
    };
    inline static int scritture = 0, limite = 0;
    static void conta() {
        if (++scritture == limite) kill(getpid(), SIGKILL);
    }
};
