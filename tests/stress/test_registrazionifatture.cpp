// Invoice registrations killed after each of their writes, and two
// workstations registering at once: every registration whole or absent,
// every row under a key and a registration number of its own.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSet>

#include <functional>

#include "registrations/registrazioniprova.h"

using namespace registrazioni;

namespace {

class Muto : public ui::Risponditore {
public:
    ui::Risposta messaggio(const ui::Messaggio&) override { return ui::rok; }
    void beep() override {}
};

int scritture = 0, limite = 0;
void conta() {
    if (++scritture == limite) kill(getpid(), SIGKILL);
}

}  // namespace

class RegistrazioniFigli : public RegistrazioniProva {
public:
    // Runs `corpo` in a child process with every box answered OK, killed at
    // its `k`-th write (never when 0); the child's wait status.
    pid_t avvia(int k, const std::function<int()>& corpo) {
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
    static int attendi(pid_t pid) {
        int stato = 0;
        EXPECT_EQ(waitpid(pid, &stato, 0), pid);
        return stato;
    }
    void chiudi() {
        VmxClose(hpc);
        VmxClose(hpr);
        VmxClose(hciva);
    }
    void riapri() {
        VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword);
        VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword);
        VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword);
    }
};

TEST_F(RegistrazioniFigli, UccisaDopoOgniScritturaTuttaONiente) {
    const auto prima = stato();
    chiudi();
    int k = 1;
    for (; k < 40; ++k) {
        const int s = attendi(avvia(k, [] {
            Immissione r = fattura();
            return registra(tipo(Genere::fatturavendita), r).registrata ? 0 : 1;
        }));
        if (WIFEXITED(s)) {
            EXPECT_EQ(WEXITSTATUS(s), 0);
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(s));
        riapri();
        EXPECT_EQ(stato(), prima) << "uccisa alla scrittura " << k;
        chiudi();
    }
    riapri();
    // Killed after each of its writes, then whole.
    EXPECT_GT(k, 10);
    EXPECT_EQ(tutti<recivavendite>("iv").size(), 2u);
    EXPECT_EQ(tutti<recrigaregistrazione>("tt").size(), 2u);
    EXPECT_EQ(tutti<recscadenzacliente>("sd").size(), 2u);
    EXPECT_EQ(progressivo("iv"), 60);
    EXPECT_EQ(progressivo("dati"), 10);
}

TEST_F(RegistrazioniFigli, DuePostazioniCinquantaRegistrazioniCiascuna) {
    chiudi();
    const auto postazione = [](int primo) {
        return [primo] {
            for (int n = primo; n < primo + 50; ++n) {
                Immissione r = fattura();
                r.numero = QString::number(n);
                // Half with deadlines, half without.
                if (n % 2) r.intestatario = "CLIENTE SENZA";
                const std::uint64_t commit = VmxCommitCount();
                if (!registra(tipo(Genere::fatturavendita), r).registrata) return 1;
                if (VmxCommitCount() - commit != 1) return 3;
            }
            return 0;
        };
    };
    const pid_t a = avvia(0, postazione(1));
    const pid_t b = avvia(0, postazione(101));
    const int sa = attendi(a), sb = attendi(b);
    riapri();
    ASSERT_TRUE(WIFEXITED(sa));
    ASSERT_TRUE(WIFEXITED(sb));
    EXPECT_EQ(WEXITSTATUS(sa), 0);
    EXPECT_EQ(WEXITSTATUS(sb), 0);

    const auto iv = tutti<recivavendite>("iv");
    ASSERT_EQ(iv.size(), 200u);
    QSet<QString> numreg, numeri;
    for (const auto& l : iv) {
        numreg.insert(l.record.numreg);
        numeri.insert(l.record.numerodocumento + "/" + l.record.numreg);
    }
    // One number per registration, one registration per number.
    EXPECT_EQ(numreg.size(), 100);
    EXPECT_EQ(numeri.size(), 100);
    EXPECT_EQ(tutti<recrigaregistrazione>("tt").size(), 200u);
    EXPECT_EQ(progressivo("iv"), 57 + 300);
    EXPECT_EQ(progressivo("dati"), 8 + 200);
    EXPECT_EQ(tutti<recscadenzacliente>("sd").size(), 100u);
}
