// The transfer of open documents killed at any moment: the copies, the
// counter, the mark and the committed and ordered quantities of the articles
// are there together or not at all.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <random>

#include "platform/isam/guasti.h"
#include "stress/figli.h"
#include "support/rigainlire.h"
#include "warehouse/tradocsprova.h"

namespace {

class TrasferimentoInterrotto : public Figli<TrasferimentoProva> {
protected:
    // 2002, kept in lire: 30 confirmations of 2 x A1 and 10 supplier orders
    // of 4 x A1, open when 2003 was opened (A1 committed 60, ordered 40);
    // since then 6 confirmations were delivered and 2 orders received.
    void annoprecedenteaperto() {
        archiviprecedenti();
        for (int i = 1; i <= 40; ++i) {
            const bool conferma = i <= 30;
            const QString numero = QStringLiteral("%1").arg(conferma ? i : i - 30, 5, 10, QLatin1Char('0'));
            recdocumento d = documento({{conferma ? 2 : 10, numero, "20021210"}}, conferma ? "00001" : "00003");
            rigainlire(d, conferma ? 2 : 4, conferma ? 15000 : 2500, "20", 1, 20);
            if (conferma && i <= 6) {
                d.numero[4] = numero;
                d.data[4] = "20021220";
            }
            if (!conferma && i <= 32) {
                d.numero[11] = numero;
                d.data[11] = "20021220";
            }
            precedente(QStringLiteral("%1").arg(100 + i, 8, 10, QLatin1Char('0')), d);
        }
    }

    // The working year as the opening left it: its own document alone, the
    // mark empty, A1's quantities carried.
    void primadeltrasferimento() {
        // The previous year too: a run marks what it carried there.
        for (const char* codice : {"ct", "xx"}) VmxKill(nomearchivio(codice, "2002", "AB"));
        annoprecedenteaperto();
        soloproprio();
        scrivi("ct", "1", esercizio);
        apertura("A1", 60, 40);
    }

    // What counts: every archive the transfer writes, and A1's quantities.
    struct Stato {
        std::vector<QByteArray> archivi;
        QStringList quantita;
        size_t documenti = 0;
        QString segno;
        bool operator==(const Stato&) const = default;
        friend void PrintTo(const Stato& s, std::ostream* o) {
            *o << s.quantita.join(", ").toStdString() << "; " << s.documenti << " documents; mark \""
               << s.segno.toStdString() << '"';
        }
    };
    // The archives as stored, but for the ids of the runs since the
    // fixture's, each put as its place among them: two runs from the same
    // start differ in those alone.
    Stato fotografia() {
        std::vector<QByteArray> a = archivi();
        const QStringList proprie = riportidellanno(esercizio);
        int n = 0;
        for (const QString& corsa : riportidellanno(marcatore())) {
            if (proprie.contains(corsa)) continue;
            const QByteArray posto = QByteArray("corsa ").append(QByteArray::number(++n)).leftJustified(corsa.size(), '-');
            for (QByteArray& b : a) b.replace(corsa.toUtf8(), posto);
        }
        return {a, quantita(), tutti<recdocumento>("xx").size(), marcatore().documentitrasferiti};
    }

    // The transfer with "Converti in Euro" in a child process, killed after
    // its k-th write (never when 0), or, with `dopoilcommit`, just after its
    // transaction committed. The child's exit status.
    int trasferiscinelfiglio(int k, bool dopoilcommit) {
        VmxClose(hct);
        const int esito = figlio(k, [dopoilcommit] {
            if (VmxOpen(nomearchivio("ct"), 0, 3, hct, VmxPassword)) return 2;
            static std::uint64_t commit = VmxCommitCount();
            if (dopoilcommit)
                VmxDopoTransazione([] {
                    if (VmxCommitCount() > commit) kill(getpid(), SIGKILL);
                });
            return trasferiscidocumenti("2002", true, true, nullptr, true) == EsitoTrasferimentoDocumenti::trasferito
                       ? 0
                       : 3;
        });
        VmxOpen(nomearchivio("ct"), 0, 3, hct, VmxPassword);
        return esito;
    }

    inline static int scritture = 0;
};

}  // namespace

TEST_F(TrasferimentoInterrotto, OgniUccisioneLasciaLAnnoPrimaODopo) {
    const qint16 decimaliprima = bufparamr.decimaliprezzo;
    bufparamr.decimaliprezzo = 5;
    annoprecedenteaperto();
    primadeltrasferimento();
    const Stato prima = fotografia();
    EXPECT_EQ(prima.quantita[0], "A1 60 40 -10");
    EXPECT_EQ(prima.documenti, 1u);
    EXPECT_EQ(prima.segno, "");

    // The run no one interrupts, its writes counted.
    scritture = 0;
    VmxDopoScrittura([] { ++scritture; });
    {
        RisponditoreScriptato r;
        EXPECT_EQ(trasferiscidocumenti("2002", true, true, nullptr, true), EsitoTrasferimentoDocumenti::trasferito);
        r.verifica();
    }
    VmxDopoScrittura(nullptr);
    const Stato dopo = fotografia();
    EXPECT_EQ(dopo.quantita[0], "A1 48 32 -6");
    EXPECT_EQ(dopo.documenti, 33u);
    EXPECT_EQ(dopo.segno, "n");
    // The copies, the counter, the mark and A1: at least one write each.
    ASSERT_GE(scritture, 24 + 8 + 1 + 1);

    // Kills between the writes, a few of them at random but always the same
    // ones, the first and the last among them: the year before the transfer.
    std::mt19937 caso(69);
    std::vector<int> uccisioni{1, scritture};
    for (int i = 0; i < 4; ++i) uccisioni.push_back(std::uniform_int_distribution<int>(2, scritture - 1)(caso));
    for (int k : uccisioni) {
        SCOPED_TRACE(k);
        primadeltrasferimento();
        ASSERT_EQ(fotografia(), prima);
        const int esito = trasferiscinelfiglio(k, false);
        EXPECT_TRUE(WIFSIGNALED(esito));
        EXPECT_EQ(fotografia(), prima);
        EXPECT_TRUE(xxlibero());
    }

    // Killed just past the commit: the year after the transfer, A1's
    // quantities with it, and a second run finds nothing to carry.
    primadeltrasferimento();
    ASSERT_EQ(fotografia(), prima);
    EXPECT_TRUE(WIFSIGNALED(trasferiscinelfiglio(0, true)));
    EXPECT_EQ(fotografia(), dopo);
    {
        RisponditoreScriptato r;
        qint64 trasferiti = -1;
        EXPECT_EQ(trasferiscidocumenti("2002", true, true, nullptr, true, nullptr, {}, &trasferiti),
                  EsitoTrasferimentoDocumenti::trasferito);
        EXPECT_EQ(trasferiti, 0);
        r.verifica();
    }
    EXPECT_EQ(fotografia(), dopo);

    // A child not killed ends as the run no one interrupts.
    primadeltrasferimento();
    const int esito = trasferiscinelfiglio(0, false);
    ASSERT_TRUE(WIFEXITED(esito));
    EXPECT_EQ(WEXITSTATUS(esito), 0);
    EXPECT_EQ(fotografia(), dopo);
    ricostruzioneinvariata();
    bufparamr.decimaliprezzo = decimaliprima;
}
