// A cancellation killed after each of its archive writes in turn: the five
// archives it writes are all as before or, once it ran to the end, all as
// after; never a mix.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "document_maint/annullamento.h"
#include "document_maint/annullamentoprova.h"
#include "platform/isam/guasti.h"
#include "platform/ui/ui.h"

namespace {

class Muto : public ui::Risponditore {
public:
    ui::Risposta messaggio(const ui::Messaggio&) override {
        ++messaggi;
        return ui::rok;
    }
    void beep() override {}
    int messaggi = 0;
};

int scritture = 0, limite = 0;

void conta() {
    if (++scritture == limite) kill(getpid(), SIGKILL);
}

// A child: cancels the invoice, killed at its `k`-th write (never when 0);
// with `guasto` its first rewrite of the record fails with status 13.
// Exits 0 when cancelled, 1 when it failed, 2 when it could not start.
[[noreturn]] void annulla(int k, bool guasto) {
    Muto muto;
    ui::installarisponditore(&muto);
    if (VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword) || VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword) ||
        VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword))
        _exit(2);
    limite = k;
    VmxDopoScrittura(conta);
    if (guasto) VmxArmaGuasto(nomearchivio("xx"), VmxChiamata::put, 1, 13);
    _exit(annulladocumento(8, 1) == EsitoAnnullamento::annullato ? 0 : 1);
}

}  // namespace

class AnnullamentiProcessi : public AnnullamentoProva {
public:
    // The child's status after a run.
    int figlio(int k, bool guasto) {
        VmxClose(hpc);
        VmxClose(hpr);
        VmxClose(hciva);
        const pid_t pid = fork();
        if (pid == 0) annulla(k, guasto);
        int stato = 0;
        EXPECT_EQ(waitpid(pid, &stato, 0), pid);
        VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword);
        VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword);
        VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword);
        return stato;
    }
    static void uguali(const Archivi& a, const Archivi& b) {
        EXPECT_EQ(differenze(a.xx, b.xx), QStringList());
        EXPECT_EQ(differenze(a.ma, b.ma), QStringList());
        EXPECT_EQ(differenze(a.mm, b.mm), QStringList());
        EXPECT_EQ(differenze(a.iv, b.iv), QStringList());
        EXPECT_EQ(differenze(a.sd, b.sd), QStringList());
    }
};

TEST_F(AnnullamentiProcessi, UccisoDopoOgniScritturaTuttoPrimaOTuttoDopo) {
    // An accompanying invoice from a confirmation: its record is rewritten,
    // its VAT row, deadlines, movements and articles all change.
    emetti(2, "1");
    segui(2, "1", 6, "1");
    ASSERT_FALSE(HasFailure());
    const Archivi prima = archivi();
    ASSERT_EQ(prima.iv.size(), 1u);
    ASSERT_EQ(prima.sd.size(), 2u);
    ASSERT_EQ(prima.mm.size(), 2u);

    // A failed rewrite of the record rolls everything back.
    int stato = figlio(0, true);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 1);
    uguali(prima, archivi());

    int k = 1;
    for (; k < 100; ++k) {
        SCOPED_TRACE(k);
        stato = figlio(k, false);
        if (!WIFSIGNALED(stato)) break;
        uguali(prima, archivi());
        if (HasFailure()) return;
    }
    // The run that wrote fewer than k times went to the end.
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    // VAT row, two deadlines, two movements, two articles, the record.
    EXPECT_EQ(k, 9);
    const Archivi dopo = archivi();
    EXPECT_TRUE(dopo.iv.empty());
    EXPECT_TRUE(dopo.sd.empty());
    EXPECT_TRUE(dopo.mm.empty());
    EXPECT_FALSE(differenze(prima.ma, dopo.ma).isEmpty());
    ASSERT_EQ(dopo.xx.size(), 1u);
    EXPECT_TRUE(dopo.xx.begin()->second.numero[6].isEmpty());
    EXPECT_EQ(dopo.xx.begin()->second.numero[2], "00001");
}
