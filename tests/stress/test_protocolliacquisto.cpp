// Purchase registrations from two workstations on one protocol sequence, and
// a purchase registration killed after each of its writes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "registrations/registrazioniprova.h"

using namespace registrazioni;

namespace {

// The person at a child's screen: answers OK and remembers the last text.
class MutoProtocolli : public ui::Risponditore {
public:
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        ultimo = m.testo;
        return ui::rok;
    }
    void beep() override {}
    QString ultimo;
};

MutoProtocolli muto;
int scritture = 0, limite = 0;
void conta() {
    if (++scritture == limite) kill(getpid(), SIGKILL);
}

// A purchase invoice of one row, 100,00 + 22 % to "FORNITURE GIALLI" (two
// deadlines), under `protocollo`.
Immissione acquisto(const QString& protocollo) {
    Immissione r;
    r.datareg = "10/02/2025";
    r.protocollo = protocollo;
    r.numero = "315";
    r.datadocumento = "05/02/2025";
    r.intestatario = "FORNITURE GIALLI";
    r.totale = "122,00";
    r.valoretotale = 122;
    r.righe[0] = {"COSTI ACQUISTI", "100,00", "22", "22,00", 100, 22};
    return r;
}

// The child's own handles of the shared archives, and its responder.
void apri() {
    ui::installarisponditore(&muto);
    if (VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword) || VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword) ||
        VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword))
        _exit(9);
}

}  // namespace

class ProtocolliAcquisto : public RegistrazioniProva {
public:
    void SetUp() override {
        RegistrazioniProva::SetUp();
        // The children open their own handles; none is shared across fork.
        for (qint32 h : {hpc, hpr, hciva}) VmxClose(h);
    }
    void TearDown() override {
        VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword);
        VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword);
        VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword);
        RegistrazioniProva::TearDown();
    }
    static int attendi(pid_t pid) {
        int stato = 0;
        EXPECT_EQ(waitpid(pid, &stato, 0), pid);
        return stato;
    }
};

TEST_F(ProtocolliAcquisto, DuePostazioniSulloStessoProtocolloUnaERifiutata) {
    // Both pass the checks of "&Registra" before either writes.
    int pronti[2], via[2];
    ASSERT_EQ(pipe(pronti), 0);
    ASSERT_EQ(pipe(via), 0);
    pid_t figli[2];
    for (pid_t& f : figli) {
        f = fork();
        if (f == 0) {
            apri();
            Immissione r = acquisto("41");
            if (!controlla(tipo(Genere::fatturaacquisto), r).superato) _exit(8);
            char c = 'x';
            if (write(pronti[1], &c, 1) != 1 || read(via[0], &c, 1) != 1) _exit(7);
            const registrazioni::Registrazione e = registra(tipo(Genere::fatturaacquisto), r);
            if (e.registrata) _exit(0);
            _exit(e.rifiuto.messaggio == QStringLiteral("Protocollo già registrato") ? 1 : 3);
        }
    }
    char c[2];
    for (int letti = 0; letti < 2;) {
        const ssize_t n = read(pronti[0], c, 2);
        ASSERT_GT(n, 0);
        letti += int(n);
    }
    ASSERT_EQ(write(via[1], "xx", 2), 2);
    std::multiset<int> esiti;
    for (pid_t f : figli) {
        const int stato = attendi(f);
        ASSERT_TRUE(WIFEXITED(stato));
        esiti.insert(WEXITSTATUS(stato));
    }
    for (int fd : {pronti[0], pronti[1], via[0], via[1]}) close(fd);
    EXPECT_EQ(esiti, std::multiset<int>({0, 1}));
    const auto ia = tutti<recivaacquisti>("ia");
    ASSERT_EQ(ia.size(), 1u);
    EXPECT_EQ(ia[0].record.protocollo, "00041");
    EXPECT_EQ(tutti<recrigaregistrazione>("tt").size(), 1u);
    EXPECT_EQ(tutti<recscadenzafornitore>("sf").size(), 2u);
    EXPECT_EQ(progressivo("prot1"), 41);
}

TEST_F(ProtocolliAcquisto, DuePostazioniVentiAcquistiCiascunaProtocolliDistintiEContatoreInCima) {
    constexpr int quanti = 20;
    pid_t figli[2];
    for (pid_t& f : figli) {
        f = fork();
        if (f == 0) {
            apri();
            // As the user does: the proposal taken on entering the field,
            // and again after a refusal.
            for (int n = 0, tentativi = 0; n < quanti && tentativi < 10 * quanti; ++tentativi) {
                Immissione r = acquisto(QString::number(propostaprotocollo()));
                const registrazioni::Registrazione e = registra(tipo(Genere::fatturaacquisto), r);
                if (e.registrata) ++n;
                else if (e.rifiuto.superato) _exit(3);
                if (tentativi + 1 == 10 * quanti) _exit(4);
            }
            _exit(0);
        }
    }
    for (pid_t f : figli) {
        const int stato = attendi(f);
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << WEXITSTATUS(stato);
    }
    const auto ia = tutti<recivaacquisti>("ia");
    ASSERT_EQ(ia.size(), size_t(2 * quanti));
    std::set<QString> protocolli, numreg, chiavi;
    for (const auto& l : ia) {
        protocolli.insert(l.record.protocollo);
        numreg.insert(l.record.numreg);
        chiavi.insert(l.chiave);
    }
    EXPECT_EQ(protocolli.size(), size_t(2 * quanti));
    EXPECT_EQ(*protocolli.begin(), "00041");
    EXPECT_EQ(*protocolli.rbegin(), QStringLiteral("%1").arg(40 + 2 * quanti, 5, 10, QLatin1Char('0')));
    EXPECT_EQ(numreg.size(), size_t(2 * quanti));
    EXPECT_EQ(progressivo("prot1"), 40 + 2 * quanti);
    EXPECT_EQ(progressivo("iv"), 57 + 4 * quanti);
    EXPECT_EQ(tutti<recrigaregistrazione>("tt").size(), size_t(2 * quanti));
    EXPECT_EQ(tutti<recscadenzafornitore>("sf").size(), size_t(4 * quanti));
}

TEST_F(ProtocolliAcquisto, UccisoDopoOgniScritturaTuttoPrimaOTuttoDopo) {
    const auto prima = stato();
    std::vector<QByteArray> dopo;
    // A registration writes: counter "iv" twice, the row, "dati", the typed
    // row, "prot1", the deadline counter twice and two deadlines.
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        const pid_t pid = fork();
        if (pid == 0) {
            apri();
            limite = k;
            VmxDopoScrittura(conta);
            Immissione r = acquisto("41");
            _exit(registra(tipo(Genere::fatturaacquisto), r).registrata ? 0 : 3);
        }
        const int esito = attendi(pid);
        const auto ora = stato();
        if (WIFSIGNALED(esito)) {
            EXPECT_EQ(ora, prima);
            continue;
        }
        // Not killed: it wrote fewer than k times, and it is whole.
        ASSERT_TRUE(WIFEXITED(esito) && WEXITSTATUS(esito) == 0);
        EXPECT_EQ(tutti<recivaacquisti>("ia").size(), 1u);
        EXPECT_EQ(tutti<recscadenzafornitore>("sf").size(), 2u);
        EXPECT_EQ(progressivo("prot1"), 41);
        dopo = ora;
        break;
    }
    EXPECT_FALSE(dopo.empty());
}
