// Two workstations issuing the deferred invoices of the same delivery notes
// at the same time: each note is invoiced once, the other workstation is
// refused under the lock.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "documents/documentiprova.h"
#include "documents/seguito.h"
#include "platform/ui/ui.h"

namespace {

constexpr int bolle = 20;

// The person at a child's screen: Yes to the number question, counting the
// refusals of a chain already invoiced.
class PostazioneSeguiti : public ui::Risponditore {
public:
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        if (m.testo == QStringLiteral("Non è possibile emettere il documento selezionato"))
            ++rifiuti;
        else if (m.icona != ui::domanda) {
            ++altri;
            std::fprintf(stderr, "%s\n", qPrintable(m.testo));
        }
        return ui::rsi;
    }
    void beep() override {}
    int rifiuti = 0, altri = 0;
};

// A child: the deferred invoice of every delivery note, each proposed at the
// counter + 1, without the check before the lock (a look-up made before
// the other workstation wrote). Exits with the number of refusals.
[[noreturn]] void fatture() {
    PostazioneSeguiti p;
    ui::installarisponditore(&p);
    if (VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword) || VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword) ||
        VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword))
        _exit(200);
    for (int n = 1; n <= bolle; ++n) {
        Seguito s;
        s.precedente = 5;
        s.numeroprecedente = QString::number(n);
        s.emissione = 5;
        s.numero = QString::number(numeroproposto(*tiposeguito(5)));
        s.data = "20/03/2003";
        s.spedizioneattiva = false;
        const ::Registrazione r = registraseguito(s, [] { return true; });
        if (r.esito == EsitoRegistrazione::rinunciato) _exit(201);
    }
    _exit(p.altri ? 202 : p.rifiuti);
}

class SeguitiProcessi : public DocumentiProva {};

TEST_F(SeguitiProcessi, DuePostazioniUnaSolaFatturaPerBolla) {
    for (int n = 1; n <= bolle; ++n) {
        Emissione e = emissione(4, QString::number(n), "Rossi Mario");
        riga(e, 1, "A1", 1, 10);
        slot(e, 1, 10, 2);
        ASSERT_EQ(registradocumento(e, [] { return false; }).esito, EsitoRegistrazione::registrato);
    }
    // The children open their own handles; none is shared across fork.
    VmxClose(hpc);
    VmxClose(hpr);
    VmxClose(hciva);
    pid_t figli[2];
    for (pid_t& f : figli) {
        f = fork();
        if (f == 0) fatture();
    }
    int rifiuti = 0;
    for (pid_t f : figli) {
        int stato = 0;
        ASSERT_EQ(waitpid(f, &stato, 0), f);
        ASSERT_TRUE(WIFEXITED(stato));
        EXPECT_LE(WEXITSTATUS(stato), bolle);
        rifiuti += WEXITSTATUS(stato);
    }
    ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword), 0);
    ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword), 0);
    ASSERT_EQ(VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword), 0);

    EXPECT_EQ(rifiuti, bolle);
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), size_t(bolle));
    std::set<QString> numeri, numreg;
    for (const auto& l : xx) {
        EXPECT_FALSE(l.record.numero[6].isEmpty()) << l.chiave.toStdString();
        numeri.insert(l.record.numero[6]);
        numreg.insert(l.record.numreg);
    }
    EXPECT_EQ(numeri.size(), size_t(bolle));
    EXPECT_EQ(numreg.size(), size_t(bolle));
    const auto iv = tutti<recivavendite>("iv");
    ASSERT_EQ(iv.size(), size_t(bolle));
    for (const auto& l : iv) EXPECT_TRUE(numeri.count(l.record.numerodocumento));
    EXPECT_EQ(tutti<recscadenzacliente>("sd").size(), size_t(2 * bolle));
    EXPECT_EQ(progressivo("iv"), 2 * bolle);
}

}  // namespace
