// Movement values at the edge of what money holds (+-99,999,999,999.9999),
// in euro and in lire, through the registration of a manual movement and its
// window: refused with "Importo troppo grande" and every archive unchanged,
// or registered whole in the movement, and in its article at the precision
// the article keeps values.
#include <QPushButton>
#include <QRadioButton>

#include "articles/articoliprova.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "support/risponditore.h"
#include "warehouse/movimentimanuali.h"
#include "warehouse/movimentiprova.h"
#include "warehouse/progressivi.h"
#include "warehouse/regmovm.h"

namespace {

const QString troppo = QStringLiteral("Importo troppo grande");

struct Caso {
    const char* nome;
    bool ineuro;
    double valore;
    bool registrato;
    double progressivo;  // the article's value after it, at the precision of values
};

const Caso casi[] = {
    {"euro al massimo", true, 99999999999.9999, true, 99999999999.9999},
    {"euro al massimo, negativo", true, -99999999999.9999, true, -99999999999.9999},
    {"euro appena sotto", true, 99999999999.99, true, 99999999999.99},
    {"euro appena oltre", true, 100000000000.0, false, 0},
    {"euro appena oltre, negativo", true, -100000000000.0, false, 0},
    {"euro 2 x 60 miliardi", true, 120000000000.0, false, 0},
    {"lire alla lira massima", false, 99999999999.0, true, 99999999999.0},
    {"lire alla lira massima, negativo", false, -99999999999.0, true, -99999999999.0},
    {"lire appena oltre", false, 100000000000.0, false, 0},
    {"lire appena oltre, negativo", false, -100000000000.0, false, 0},
};

class MovimentoAlLimite : public MovimentiProva, public testing::WithParamInterface<Caso> {};

// A load of 1 "V1" from "Fornitore Uno" at the case's value, as "&Registra"
// hands it over.
TEST_P(MovimentoAlLimite, RifiutatoORegistratoIntero) {
    const Caso& c = GetParam();
    SCOPED_TRACE(c.nome);
    euro = c.ineuro ? 1 : 0;
    RisponditoreScriptato r;
    SchedaMovimento s;
    s.tipo = "ca";
    s.intestatario = "Fornitore Uno";
    s.data = "15/03/2003";
    s.numero = "12";
    s.codice = "V1";
    s.quantita = "1";
    s.valorequantita = 1;
    s.valore = c.valore;
    const auto prima = stato();
    if (!c.registrato) r.atteso(ui::esclamazione, "Errore", troppo);
    const EsitoMovimento esito = registramovimentomanuale(s);
    r.verifica();
    EXPECT_EQ(esito.registrato, c.registrato);
    if (!c.registrato) {
        EXPECT_EQ(esito.fuoco, CampoMovimento::valore);
        EXPECT_EQ(stato(), prima);
        // The posting of every warehouse window refuses it too.
        MovimentoMagazzino m;
        m.tipo = "ca";
        m.data = "20030315";
        m.codicearticolo = "V1";
        m.quantita = 1;
        m.valore = c.valore;
        r.atteso(ui::esclamazione, "Errore", troppo);
        EXPECT_FALSE(registramovimenti({m}));
        EXPECT_EQ(stato(), prima);
        return;
    }
    const auto m = movimenti();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].valore, c.valore);
    EXPECT_EQ(articolo("V1").valorecarico, c.progressivo);
}

INSTANTIATE_TEST_SUITE_P(Importi, MovimentoAlLimite, testing::ValuesIn(casi));

using FinestraMovimenti = MovimentoAlLimite;

// Quantity times price beyond the range, typed into fields that take both:
// refused as the price is left and at "&Registra", then a value within the
// range typed into "Valore" registers.
TEST_F(FinestraMovimenti, ValoreOltreRifiutatoNeiDueModi) {
    const struct {
        bool ineuro;
        const char* quantita;
        const char* prezzo;
        double valore;
        const char* corretto;
        double registrato;
    } modi[] = {
        {true, "20000", "9999999", 199999980000, "9999999,99", 9999999.99},
        {false, "200", "600000000", 120000000000, "99999999999", 99999999999},
    };
    bufparamr = recparametri{};
    bufparamr.decimaliprezzo = 2;
    for (const auto& m : modi) {
        SCOPED_TRACE(m.ineuro ? "euro" : "lire");
        euro = m.ineuro ? 1 : 0;
        RisponditoreScriptato r;
        REGMOVM w;
        attiva(w);
        intestazione(w);
        digita(w.text4, "V1");
        esci(w.text4);
        w.text5->setFocus();
        digita(w.text5, m.quantita);
        QTest::keyClick(w.text5, Qt::Key_Tab);
        ASSERT_TRUE(w.text6->hasFocus());
        digita(w.text6, m.prezzo);
        r.atteso(ui::esclamazione, "Errore", troppo);
        QTest::keyClick(w.text6, Qt::Key_Tab);
        r.verifica();
        EXPECT_TRUE(w.text6->hasFocus());
        EXPECT_EQ(w.text7->valore(), m.valore);  // shown whole, not cut

        const auto prima = stato();
        r.atteso(ui::esclamazione, "Errore", troppo);
        w.Command1->click();
        r.verifica();
        EXPECT_EQ(stato(), prima);
        EXPECT_TRUE(w.text7->hasFocus());

        digita(w.text7, m.corretto);
        w.Command1->click();
        r.verifica();
        const auto movimenti = this->movimenti();
        ASSERT_FALSE(movimenti.empty());
        EXPECT_EQ(movimenti.back().valore, m.registrato);
        EXPECT_EQ(r.beeps, 2);
    }
}

}  // namespace
