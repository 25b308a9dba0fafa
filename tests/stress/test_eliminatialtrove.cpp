// A deadline or a document deleted at another workstation in the instant of
// a command: the payment of a deadline while its invoice is cancelled or
// revised there, and the revision of a document while it is cancelled there.
// Each pair is run again, with small random delays on both sides, until
// both orderings have happened: the loser is told in words, never by an
// archive error, and writes nothing.
#include <unistd.h>

#include <random>

#include "document_maint/annullamento.h"
#include "stress/figliprova.h"
#include "vat_deadlines/scadenzari.h"

namespace {

// The person at this workstation's screen: every box recorded and answered OK.
class Registra : public ui::Risponditore {
public:
    Registra() { ui::installarisponditore(this); }
    ~Registra() override { ui::installarisponditore(nullptr); }
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        ricevuti.push_back(m.titolo + ": " + m.testo);
        return ui::rok;
    }
    void beep() override {}
    QStringList ricevuti;
};

const QString scadenzaeliminata =
    QStringLiteral("Errore: La scadenza è stata eliminata da un'altra postazione: l'elenco viene letto di nuovo");
const QString documentoeliminato = QStringLiteral("Errore: Il documento è stato eliminato da un'altra postazione");

class EliminatiAltrove : public FigliProva {
protected:
    // Runs `altrove` in another workstation and `qui` here, both started at
    // once, the other after a random pause of up to 3 ms, this one of up to
    // 25 ms (the other's posting takes longer than a payment to reach its
    // locks); the other's exit status.
    int insiemeaqui(const std::function<int()>& altrove, const std::function<void()>& qui) {
        const int attesaaltrove = int(caso() % 3000), attesaqui = int(caso() % 25000);
        int via[2];
        if (pipe(via) != 0) return -1;
        chiudi();
        const pid_t pid = avvia(0, [&] {
            close(via[1]);
            char c = 0;
            if (read(via[0], &c, 1) != 1) return 3;
            usleep(useconds_t(attesaaltrove));
            return altrove();
        });
        riapri();
        close(via[0]);
        char c = 1;
        const bool partito = write(via[1], &c, 1) == 1;
        close(via[1]);
        usleep(useconds_t(attesaqui));
        qui();
        const int stato = attendi(pid);
        EXPECT_TRUE(partito);
        return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    }
    // The keys of the open deadlines of invoice `numero`.
    QStringList scadenze(const QString& numero) {
        QStringList k;
        for (const auto& [chiave, s] : archivi().sd)
            if (s.numerofattura == numero && s.datapagamento.isEmpty()) k << chiave;
        return k;
    }
    std::mt19937 caso{20031};
};

}  // namespace

// "Registrazione pagamento" on the first deadline of an invoice while the
// other workstation cancels the invoice, or revises it (A1 2 -> 4): paid
// first, the cancellation or revision takes the deadline as paid; deleted
// first, the payment is told so and writes nothing.
TEST_F(EliminatiAltrove, PagamentoMentreLaFatturaVieneAnnullataORevisionata) {
    for (const bool revisione : {false, true}) {
        SCOPED_TRACE(revisione);
        int pagate = 0, eliminate = 0, n = 0;
        while ((pagate == 0 || eliminate == 0) && n < 150) {
            ++n;
            const QString numero = QString::number(n + (revisione ? 200 : 0));
            emetti(9, numero);
            ASSERT_FALSE(HasFailure());
            const QStringList chiavi = scadenze(numerocinque(numero.toInt()));
            ASSERT_EQ(chiavi.size(), 2);
            QString id;
            const Emissione e = caricata(9, 6, numero.toInt(), &id);
            recdocumento letto = caricato(id);
            Emissione rivista = e;
            rivista.editor.righe[1].quantita = 4;
            rivista.editor.righe[1].importo = 40;
            rivista.editor.iva[1].imponibile = Importo::dadouble(55);
            rivista.editor.iva[1].imposta = Importo::dadouble(11);
            rivista.editor.totalemerce = 55;
            rivista.editor.totalefattura = 66;

            Registra r;
            EsitoPagamento esito = EsitoPagamento::fallito;
            const int altrove = insiemeaqui(
                [&] {
                    if (revisione)
                        return registrarevisione(rivista, id, letto, [] { return false; }).esito ==
                                       EsitoRevisione::registrato
                                   ? 0
                                   : 1;
                    return annulladocumento(8, numero.toInt()) == EsitoAnnullamento::annullato ? 0 : 1;
                },
                [&] { esito = pagascadenza(false, chiavi[0], "20030401"); });
            // The other workstation always does its work.
            EXPECT_EQ(altrove, 0);
            const auto sd = archivi().sd;
            const auto rimasta = sd.find(chiavi[0]);
            if (esito == EsitoPagamento::pagata) {
                ++pagate;
                EXPECT_TRUE(r.ricevuti.isEmpty()) << r.ricevuti.join('|').toStdString();
                // Taken by the cancellation with its payment, or kept paid
                // by the revision.
                if (revisione) {
                    ASSERT_NE(rimasta, sd.end());
                    EXPECT_EQ(rimasta->second.datapagamento, "20030401");
                }
            } else {
                EXPECT_EQ(esito, EsitoPagamento::eliminata);
                ++eliminate;
                EXPECT_EQ(r.ricevuti, QStringList({scadenzaeliminata}));
                // Nothing written: the deadline is not there again, and no
                // deadline of the invoice holds a payment.
                EXPECT_EQ(rimasta, sd.end());
                for (const auto& [k, s] : sd) {
                    if (s.numerofattura == numerocinque(numero.toInt())) {
                        EXPECT_EQ(s.datapagamento, "") << k.toStdString();
                    }
                }
            }
            if (HasFailure()) return;
        }
        EXPECT_GT(pagate, 0);
        EXPECT_GT(eliminate, 0);
    }
}

// "Revisione documenti", "&Registra" on a delivery note while the other
// workstation cancels it: registered first, the cancellation takes the
// revised note; cancelled first, the revision is told so and writes nothing.
TEST_F(EliminatiAltrove, RevisioneMentreIlDocumentoVieneAnnullato) {
    int registrate = 0, eliminate = 0, n = 0;
    while ((registrate == 0 || eliminate == 0) && n < 150) {
        ++n;
        const auto movimentiprima = archivi().mm;
        emetti(4, QString::number(n));
        ASSERT_FALSE(HasFailure());
        QString id;
        Emissione e = caricata(4, 4, n, &id);
        const recdocumento letto = caricato(id);
        e.editor.righe[1].quantita = 5;
        e.editor.righe[1].importo = 50;

        Registra r;
        EsitoRevisione esito = EsitoRevisione::fallito;
        const int altrove = insiemeaqui([&] { return annulladocumento(4, n) == EsitoAnnullamento::annullato ? 0 : 1; },
                                        [&] { esito = registrarevisione(e, id, letto, [] { return false; }).esito; });
        EXPECT_EQ(altrove, 0);
        const Archivi dopo = archivi();
        // Cancelled in both orderings: nothing of the note is left.
        EXPECT_EQ(dopo.xx.count(id), 0u);
        EXPECT_EQ(differenze(movimentiprima, dopo.mm), QStringList());
        if (esito == EsitoRevisione::registrato) {
            ++registrate;
            EXPECT_TRUE(r.ricevuti.isEmpty()) << r.ricevuti.join('|').toStdString();
        } else {
            EXPECT_EQ(esito, EsitoRevisione::eliminato);
            ++eliminate;
            EXPECT_EQ(r.ricevuti, QStringList({documentoeliminato}));
        }
        if (HasFailure()) return;
    }
    EXPECT_GT(registrate, 0);
    EXPECT_GT(eliminate, 0);
}
