// The balances record "si" locked by another workstation while a
// settlement or the previous year's credit is stored.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "vat_registers/registriprova.h"
#include "vat_settlement/liquidazione.h"

namespace {

// Shows that a balances record held by another process makes both stores fail with a message and
// leaves the stored amounts alone, and that the same store succeeds once that process has ended.
// The fixture writes record "1" with two known amounts; a forked child locks it, and two pipes set
// the order: child has the lock, parent tries, child leaves.
class SaldiBloccati : public RegistriProva {
public:
    void SetUp() override {
        RegistriProva::SetUp();
        recsaldiiva s;
        s.saldo[4] = 400;
        s.saldo[13] = 1300;
        scrivi("si", "1", s);
        attesablocco = 300;
    }
    recsaldiiva letto() {
        const auto letti = tutti<recsaldiiva>("si");
        EXPECT_EQ(letti.size(), 1u);
        return letti.at(0).record;
    }
};

TEST_F(SaldiBloccati, UnAltroProcessoTieneIlRecordNienteScritto) {
    int pronto[2], fine[2];
    ASSERT_EQ(pipe(pronto), 0);
    ASSERT_EQ(pipe(fine), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        // The other workstation: holds record "1" until told to let go.
        qint32 h = 0;
        char c = 0;
        if (VmxOpen(nomearchivio("si"), 0, 3, h, VmxPassword) != 0 || VmxLock(h, "1") != 0) _exit(2);
        if (write(pronto[1], "x", 1) != 1) _exit(3);
        if (read(fine[0], &c, 1) != 1) _exit(4);
        // Exits without unlocking, so the end of the process is what frees the record; _exit also
        // keeps the child out of the rest of the test.
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(pronto[0], &c, 1), 1);

    risposte.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                    rapportoattesa(3, "registrazione dati", "saldi iva"));
    bufparamr.minimoiva = 0;
    liquidazione::Risultato r;
    // 2500 differs from the stored 400, so a write that slipped through would show in saldo[4].
    r.saldoliquidazione = 2500;
    EXPECT_FALSE(liquidazione::memorizzaliquidazione({true, 1, 4}, r));
    risposte.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                    rapportoattesa(3, "registrazione dati", "saldi iva"));
    EXPECT_FALSE(liquidazione::registracredito(99));
    risposte.verifica();
    EXPECT_EQ(letto().saldo[4], 400);
    EXPECT_EQ(letto().saldo[13], 1300);

    ASSERT_EQ(write(fine[1], "x", 1), 1);
    int stato = 0;
    // Must come before the last store: the byte only tells the child to go, and the record is free
    // once it has exited.
    ASSERT_EQ(waitpid(pid, &stato, 0), pid);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << stato;
    for (int f : {pronto[0], pronto[1], fine[0], fine[1]}) close(f);

    // The lock died with its process: the store goes through.
    EXPECT_TRUE(liquidazione::memorizzaliquidazione({true, 1, 4}, r));
    EXPECT_EQ(letto().saldo[4], 2500);
    EXPECT_EQ(letto().saldo[13], 1300);
}

}  // namespace
