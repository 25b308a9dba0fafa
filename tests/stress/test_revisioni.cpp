// A revision killed after each of its archive writes in turn: the archives
// are all as before or, once it ran to the end, all as revised; never a mix.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "document_maint/revisione.h"
#include "document_maint/revisioneprova.h"
#include "platform/isam/guasti.h"
#include "platform/ui/ui.h"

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

// A child: registers `e` over record `chiave`, killed at its `k`-th write
// (never when 0); with `guasto` its rewrite of the record fails with status
// 13. Exits 0 when registered, 1 when it failed, 2 when it could not start.
[[noreturn]] void registra(const Emissione& e, const QString& chiave, int k, bool guasto) {
    Muto muto;
    ui::installarisponditore(&muto);
    if (VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword) || VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword) ||
        VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword))
        _exit(2);
    limite = k;
    VmxDopoScrittura(conta);
    if (guasto) VmxArmaGuasto(nomearchivio("xx"), VmxChiamata::put, 1, 13);
    _exit(registrarevisione(e, chiave).esito == EsitoRevisione::registrato ? 0 : 1);
}

}  // namespace

class RevisioniProcessi : public RevisioneProva {
public:
    int figlio(const Emissione& e, const QString& chiave, int k, bool guasto) {
        VmxClose(hpc);
        VmxClose(hpr);
        VmxClose(hciva);
        const pid_t pid = fork();
        if (pid == 0) registra(e, chiave, k, guasto);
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

TEST_F(RevisioniProcessi, UccisoDopoOgniScritturaTuttoPrimaOTuttoDopo) {
    // An accompanying invoice from a confirmation, its first line 2 -> 3:
    // VAT row, deadlines, movements, articles and record all change.
    emetti(2, "1");
    segui(2, "1", 6, "1");
    ASSERT_FALSE(HasFailure());
    const Archivi prima = archivi();
    ASSERT_EQ(prima.iv.size(), 1u);
    ASSERT_EQ(prima.sd.size(), 2u);
    ASSERT_EQ(prima.mm.size(), 2u);
    QString chiave;
    Emissione e = caricata(9, 6, 1, &chiave);
    e.editor.righe[1].quantita = 3;
    e.editor.righe[1].importo = 30;

    int stato = figlio(e, chiave, 0, true);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 1);
    uguali(prima, archivi());

    int k = 1;
    for (; k < 100; ++k) {
        SCOPED_TRACE(k);
        stato = figlio(e, chiave, k, false);
        if (!WIFSIGNALED(stato)) break;
        uguali(prima, archivi());
        if (HasFailure()) return;
    }
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    EXPECT_GT(k, 15);
    const Archivi dopo = archivi();
    EXPECT_EQ(dopo.iv.size(), 1u);
    EXPECT_EQ(dopo.sd.size(), 2u);
    ASSERT_EQ(dopo.mm.size(), 2u);
    EXPECT_EQ(dopo.ma.at("A1").scarico, 3);
    EXPECT_EQ(dopo.ma.at("A1").impegnato, 0);
    ASSERT_EQ(dopo.xx.count(chiave), 1u);
    EXPECT_EQ(dopo.xx.at(chiave).quantita[1], 3);
    EXPECT_EQ(dopo.xx.at(chiave).numero[2], "00001");
}
