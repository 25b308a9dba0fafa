// Leaving a revision: Escape and the close box leave the registration, its
// deadlines and their payments exactly as they were; "&Elimina" ("&Annulla"
// in the takings) still annuls, by click or by its access key. And a
// registration revised or annulled elsewhere since the revision loaded it is
// told so at the first "&Registra", before any number check.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <type_traits>

#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "registrations/mcco.h"
#include "registrations/mcfv2.h"
#include "registrations/revisionefatturaprova.h"
#include "registrations/revisioni.h"
#include "support/comuni.h"

namespace {

using registrazioni::Genere;

const QString modificato = "Il documento è stato modificato da un'altra postazione: caricarlo di nuovo";

// One revision window as the test drives it.
struct Finestra {
    std::unique_ptr<QDialog> w;
    QWidget* campo = nullptr;           // the registration date
    QPushButton* registra = nullptr;
    QPushButton* elimina = nullptr;     // "&Elimina", the takings' "&Annulla"
    controlli::CampoNumerico* imponibile = nullptr;  // the first row's taxable amount
    QWidget* numero = nullptr;          // the protocol of a purchase, the number of a sale; none in the takings
};

template <class F>
Finestra finestra(const QString& numreg) {
    chiavericerca = numreg;
    auto w = std::make_unique<F>();
    Finestra f{nullptr, w->text1, w->Command1, w->Command4, w->corpo->imponibile[0]};
    if constexpr (std::is_base_of_v<FinestraRevisione, F>) f.numero = w->text7 ? w->text7 : w->text2;
    f.w = std::move(w);
    attiva(*f.w);
    return f;
}

class UscitaRevisioni : public RevisioneFatturaProva {
protected:
    // Beside the sales invoice "00000058" of the fixture, with its paid
    // deadline: customer credit note 4, purchase invoice 315 with its paid
    // deadline, and the takings of 28/02/2025.
    void SetUp() override {
        RevisioneFatturaProva::SetUp();
        auto nota = fattura();
        nota.numero = "4";
        const auto n = registrazioni::registra(registrazioni::tipo(Genere::notacreditocliente), nota);
        ASSERT_TRUE(n.registrata);
        notacredito = n.numreg;
        const auto a = registrazioni::registra(tipoacquisto, fatturaacquisto());
        ASSERT_TRUE(a.registrata);
        acquisto = a.numreg;
        auto sf = tutti<recscadenzafornitore>("sf");
        ASSERT_EQ(sf.size(), 2u);
        sf[0].record.datapagamento = "20250301";
        scrivi("sf", sf[0].chiave, sf[0].record);
        const auto c = registrazioni::registra(registrazioni::tipo(Genere::corrispettivo), corrispettivo());
        ASSERT_TRUE(c.registrata);
        incassi = c.numreg;
    }

    static registrazioni::Immissione corrispettivo() {
        registrazioni::Immissione r;
        r.datareg = "28/02/2025";
        r.descrizione = "Corrispettivo";
        r.righe[0] = {"RICAVI VENDITE", "100,00", "22", "22,00", 100, 22};
        return r;
    }

    // The register rows of registration `numreg`, in any register.
    int righe(const QString& numreg) {
        int n = 0;
        for (const auto& l : tutti<recivavendite>("iv")) n += l.record.numreg == numreg;
        for (const auto& l : tutti<recivaacquisti>("ia")) n += l.record.numreg == numreg;
        for (const auto& l : tutti<recivacorrispettivi>("ic")) n += l.record.numreg == numreg;
        return n;
    }

    QString notacredito, acquisto, incassi;
};

// The sales invoice, the customer credit note and the takings revisions, each
// opened and left by Escape and then by the close box: nothing is written,
// the paid deadline keeps its payment. "&Elimina" by its access key still
// annuls (the paid deadline told first).
TEST_F(UscitaRevisioni, EscapeEChiusuraNonEliminano) {
    struct Caso {
        const char* nome;
        std::function<Finestra()> apri;
        QString numreg;
        Qt::Key accesso;
        QString pagata;  // the warning of a paid deadline, "" none
    };
    const Caso casi[] = {
        {"fattura vendita", [] { return finestra<mcfv2>("00000058"); }, "00000058", Qt::Key_E,
         "1 scadenza già pagata, per 615,23, sarà eliminata con il suo pagamento"},
        {"nota credito cliente", [this] { return finestra<mccv2>(notacredito); }, notacredito, Qt::Key_E, ""},
        {"corrispettivo", [this] { return finestra<mcco2>(incassi); }, incassi, Qt::Key_A, ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_GT(righe(c.numreg), 0);
        const auto prima = stato();
        const auto commit = VmxCommitCount();
        {
            Finestra f = c.apri();
            QTest::keyClick(f.campo, Qt::Key_Escape);
            EXPECT_FALSE(f.w->isVisible());
            EXPECT_EQ(f.w->result(), QDialog::Rejected);
        }
        EXPECT_EQ(VmxCommitCount(), commit);
        EXPECT_EQ(stato(), prima);
        {
            Finestra f = c.apri();
            f.w->close();
            EXPECT_FALSE(f.w->isVisible());
        }
        EXPECT_EQ(VmxCommitCount(), commit);
        EXPECT_EQ(stato(), prima);
        risposte.verifica();
        EXPECT_TRUE(risposte.ricevuti.empty());

        Finestra f = c.apri();
        if (!c.pagata.isEmpty()) risposte.atteso(ui::esclamazione, "ATTENZIONE", c.pagata);
        QTest::keyClick(f.campo, c.accesso, Qt::AltModifier);
        risposte.verifica();
        EXPECT_FALSE(f.w->isVisible());
        EXPECT_EQ(VmxCommitCount(), commit + 1);
        EXPECT_EQ(righe(c.numreg), 0);
        risposte.ricevuti.clear();
    }
}

// Revised, then annulled, elsewhere after the sales invoice, purchase
// invoice and takings revisions loaded their registration: the first
// "&Registra" with a changed amount says so, and nothing is written. When
// revised, the number (the protocol) is the new copy's: left for
// "&Registra", it tells the change too, not the number.
TEST_F(UscitaRevisioni, CambiataAltroveDettoPrimaDelNumero) {
    struct Caso {
        const char* nome;
        std::function<Finestra(const QString&)> apri;
        Genere genere;
        QString numreg;
        registrazioni::Immissione immissione;
    };
    Caso casi[] = {
        {"fattura vendita", finestra<mcfv2>, Genere::fatturavendita, "00000058", fattura()},
        {"fattura acquisto", finestra<MCFA2>, Genere::fatturaacquisto, acquisto, fatturaacquisto()},
        {"corrispettivo", finestra<mcco2>, Genere::corrispettivo, incassi, corrispettivo()},
    };
    for (Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto& t = registrazioni::tipo(c.genere);
        for (const bool annullata : {false, true}) {
            SCOPED_TRACE(annullata ? "annullata" : "rivista");
            Finestra f = c.apri(c.numreg);
            // Elsewhere: revised as it stands, or annulled.
            const FatturaRevisione caricata = c.genere == Genere::corrispettivo
                                                  ? caricarevisionecorrispettivo(c.numreg)
                                                  : caricarevisione(c.genere, c.numreg);
            ASSERT_TRUE(caricata.trovata);
            const registrazioni::Sostituita s = sostituita(caricata);
            QString altrove;
            if (annullata) {
                ASSERT_TRUE(registrazioni::annulla(t, s));
            } else {
                const auto r = registrazioni::registra(t, c.immissione, &s);
                ASSERT_TRUE(r.registrata);
                altrove = r.numreg;
            }
            const auto dopo = stato();
            const auto commit = VmxCommitCount();
            attiva(*f.w);
            f.imponibile->setFocus();
            f.imponibile->setText("200,00");
            if (!annullata && f.numero) f.numero->setFocus();
            risposte.atteso(ui::esclamazione, "Errore", modificato);
            f.registra->click();
            risposte.verifica();
            EXPECT_TRUE(f.w->isVisible());
            EXPECT_EQ(VmxCommitCount(), commit);
            EXPECT_EQ(stato(), dopo);
            // The next round loads the registration as it is now.
            if (!annullata) c.numreg = altrove;
        }
    }
}

}  // namespace
