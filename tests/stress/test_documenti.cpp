// Document postings killed at random moments, the archives they leave
// verified before anything opens them, and two workstations posting
// documents of one series at the same time.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "documents/documentiprova.h"
#include "documents/tipi.h"
#include "platform/ui/ui.h"
#include "stress/figli.h"
#include "stress/giornali.h"

namespace {

// A child process: `quanti` documents of option `opzione` (forever when
// negative), each proposed at its series' counter + 1 as the window does.
[[noreturn]] void postaripetuta(qint16 opzione, int quanti) {
    MutoContato muto;
    ui::installarisponditore(&muto);
    if (VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword) || VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword) ||
        VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword))
        _exit(4);
    const OpzioneEmissione& o = *opzioneemissione(opzione);
    for (int n = 0; quanti < 0 || n < quanti; ++n) {
        QString trovata, chiave;
        if (VmxGet(hpr, 0, 1, o.contatore, trovata, chiave, bufprr) != 0) _exit(5);
        Emissione e = DocumentiProva::emissione(opzione, QString::number(bufprr.valore + 1), "Rossi Mario");
        DocumentiProva::riga(e, 1, "A1", 1, 100, "20");
        DocumentiProva::riga(e, 2, "B2", 2, 10, "10");
        DocumentiProva::slot(e, 1, 100, 20);
        DocumentiProva::slot(e, 2, 20, 2);
        e.editor.totalefattura = 142;
        if (registradocumento(e, [] { return true; }).esito != EsitoRegistrazione::registrato) _exit(3);
    }
    _exit(muto.messaggi ? 2 : 0);
}

}  // namespace

class DocumentiProcessi : public DocumentiProva {
public:
    void SetUp() override {
        DocumentiProva::SetUp();
        // The children open their own handles; none is shared across fork.
        VmxClose(hpc);
        VmxClose(hpr);
        VmxClose(hciva);
    }
    void TearDown() override {
        VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword);
        VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword);
        VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword);
        DocumentiProva::TearDown();
    }

    // Every invoice whole (its two movements, two VAT rows, two deadlines,
    // its counters and the articles' progressives), and nothing else: no
    // effect of a posting without its record. The number of invoices.
    int interi() {
        const auto xx = tutti<recdocumento>("xx");
        const auto mm = tutti<recmovimento>("mm");
        const auto iv = tutti<recivavendite>("iv");
        const auto sd = tutti<recscadenzacliente>("sd");
        const int n = int(xx.size());
        std::set<QString> movimenti, numreg, numeri;
        for (const auto& l : mm) movimenti.insert(l.chiave);
        for (const auto& l : iv) numreg.insert(l.record.numreg);
        qint32 massimo = 0;
        for (int i = 0; i < n; ++i) {
            const recdocumento& d = xx[size_t(i)].record;
            EXPECT_EQ(xx[size_t(i)].chiave, chiaveotto(i + 1));
            EXPECT_TRUE(movimenti.count(d.idmovimento[1]) && movimenti.count(d.idmovimento[2])) << i;
            EXPECT_TRUE(numreg.count(d.numreg)) << i;
            EXPECT_TRUE(numeri.insert(d.numero[6]).second) << i;
            massimo = std::max(massimo, d.numero[6].toInt());
        }
        EXPECT_EQ(int(mm.size()), 2 * n);
        EXPECT_EQ(int(iv.size()), 2 * n);
        EXPECT_EQ(int(numreg.size()), n);
        EXPECT_EQ(int(sd.size()), 2 * n);
        EXPECT_EQ(progressivo("xx"), n);
        EXPECT_EQ(progressivo("mm"), 2 * n);
        EXPECT_EQ(progressivo("iv"), 3 * n);
        EXPECT_EQ(progressivo("scaclird"), 2 * n);
        EXPECT_EQ(progressivo("fv1"), massimo);
        EXPECT_EQ(articolo("A1").scarico, n);
        EXPECT_EQ(articolo("B2").scarico, 2 * n);
        return n;
    }
};

TEST_F(DocumentiProcessi, UccisoAMetaOgniDocumentoEInteroOAssente) {
    std::mt19937 caso(20030315);
    std::uniform_int_distribution<int> attesa(5, 120);
    for (int giri = 0; giri < 25; ++giri) {
        SCOPED_TRACE(giri);
        int tubo[2];
        ASSERT_EQ(pipe(tubo), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(tubo[0]);
            annunciacommit(tubo[1]);
            postaripetuta(9, -1);
        }
        close(tubo[1]);
        // The kill comes at a random moment after the child's first document
        // is in, however late a busy machine lets it get there.
        char c = 0;
        const bool annunciato = read(tubo[0], &c, 1) == 1;
        if (annunciato) std::this_thread::sleep_for(std::chrono::milliseconds(attesa(caso)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int stato = 0;
        ASSERT_EQ(waitpid(pid, &stato, 0), pid);
        close(tubo[0]);
        // Killed while posting, never stopped by a failure of its own.
        ASSERT_TRUE(annunciato && WIFSIGNALED(stato)) << WEXITSTATUS(stato);
        EXPECT_GT(interi(), giri);
        if (HasFailure()) return;
    }
}

// Right after a crash is when a shop verifies its archives: a commit cut
// off there is settled by the verification itself, and no sound archive is
// called damaged.
TEST_F(DocumentiProcessi, UccisoNelCommitOgniArchivioVerificatoPrimaDiAprirloPassa) {
    std::mt19937 caso(20031107);
    int giri = 0, caldi = 0;
    // A kill that missed the commit costs a round, up to a bound that kills
    // steered into the commit never reach.
    while (caldi < 3 && giri < 100) {
        ++giri;
        int tubo[2];
        ASSERT_EQ(pipe(tubo), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(tubo[0]);
            annunciacommit(tubo[1]);
            postaripetuta(9, -1);
        }
        close(tubo[1]);
        uccidinelcommit(pid, tubo[0], caso);
        int stato = 0;
        ASSERT_EQ(waitpid(pid, &stato, 0), pid);
        close(tubo[0]);
        ASSERT_TRUE(WIFSIGNALED(stato)) << giri << " " << WEXITSTATUS(stato);
        if (!giornalecaldo(dirdati)) continue;
        ++caldi;
        SCOPED_TRACE(giri);
        for (const QString& archivio : VmxArchivi(dirdati)) {
            QString messaggio;
            qint32 record = 0;
            EXPECT_EQ(VTVal(archivio, messaggio, 0, record), 0) << archivio.toStdString();
            // A journal played back is told, the file as it was kept first
            // (".interrotto", then "2", "3"... beside the copies of earlier rounds).
            const QRegularExpression giocato(
                "^(Giornale di una registrazione interrotta applicato: l'archivio com'era è conservato come " +
                QRegularExpression::escape(QString(archivio).remove(".isd")) +
                "\\.interrotto[0-9]*,)?Nessun errore rilevato,$");
            EXPECT_TRUE(giocato.match(messaggio).hasMatch()) << archivio.toStdString() << " " << messaggio.toStdString();
        }
        EXPECT_FALSE(giornalecaldo(dirdati));
        interi();
        if (HasFailure()) return;
    }
    EXPECT_EQ(caldi, 3) << giri;
}

TEST_F(DocumentiProcessi, DuePostazioniStessaSerieNumeriEIdDistinti) {
    constexpr int quanti = 50;
    pid_t figli[2];
    for (pid_t& f : figli) {
        f = fork();
        if (f == 0) postaripetuta(4, quanti);
    }
    for (pid_t f : figli) {
        int stato = 0;
        ASSERT_EQ(waitpid(f, &stato, 0), f);
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << WEXITSTATUS(stato);
    }
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), size_t(2 * quanti));
    std::set<QString> numeri;
    for (size_t i = 0; i < xx.size(); ++i) {
        EXPECT_EQ(xx[i].chiave, chiaveotto(qint32(i) + 1));
        numeri.insert(xx[i].record.numero[4]);
    }
    EXPECT_EQ(numeri.size(), size_t(2 * quanti));
    EXPECT_EQ(progressivo("bv"), 2 * quanti);
    EXPECT_EQ(progressivo("xx"), 2 * quanti);
    EXPECT_EQ(tutti<recmovimento>("mm").size(), size_t(4 * quanti));
    EXPECT_EQ(articolo("A1").scarico, 2 * quanti);
}
