// Amounts at the edge of what money holds, in euro and in lire, through the
// line editor, the checks of "&Registra", the posting of an issued invoice,
// the issue window and the counter receipt: each refused with "Importo
// troppo grande" and every archive unchanged, or registered with lines, VAT
// slots, register rows and deadlines that add up.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "articles/articoliprova.h"
#include "documents/corrispettivoprova.h"
#include "documents/docdoc.h"
#include "documents/emdoc.h"
#include "documents/importimassimiprova.h"
#include "documents/righeprova.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"

namespace {

class ImportiMassimi : public CorrispettivoProva {
public:
    void SetUp() override {
        CorrispettivoProva::SetUp();
        scrivi("civa", "03", reccodiceiva{"00", 0, 0, "Esente"});
    }
};

class FatturaAlLimite : public ImportiMassimi, public testing::WithParamInterface<CasoLimite> {};

// An accompanying invoice to the customer with two instalments.
TEST_P(FatturaAlLimite, RifiutataORegistrataCheQuadra) {
    const CasoLimite& c = GetParam();
    SCOPED_TRACE(c.nome);
    euro = c.ineuro ? 1 : 0;
    RisponditoreScriptato r;
    Emissione e = emissione(9, "1", "Rossi Mario");
    EXPECT_EQ(rigaallimite(e.editor, c), c.registrato);
    const EsitoControllo controllo = controllaemissione(e);
    if (!c.registrato) {
        // Never cut: the line or the total shows what it comes to.
        EXPECT_FALSE(importovalido(e.editor.righe[1].importo) && importovalido(e.editor.totalefattura));
        EXPECT_FALSE(controllo.superato);
        EXPECT_EQ(controllo.messaggio, importotroppo);
        EXPECT_EQ(controllo.campo, CampoEmissione::quantita);
        EXPECT_EQ(controllo.riga, 1);
        // The posting refuses it too, whoever calls it.
        const auto prima = stato();
        r.atteso(ui::esclamazione, "Errore", importotroppo);
        const Registrazione esito = registradocumento(e, [] { return false; });
        EXPECT_EQ(esito.esito, EsitoRegistrazione::fallito);
        EXPECT_EQ(esito.riga, 1);
        EXPECT_EQ(stato(), prima);
        EXPECT_TRUE(xxlibero());
        return;
    }
    EXPECT_TRUE(controllo.superato) << controllo.messaggio.toStdString();
    ASSERT_EQ(registradocumento(e, [] { return false; }).esito, EsitoRegistrazione::registrato);
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 1u);
    verificaquadra(xx[0].record, c, e.editor.totalefattura);
    EXPECT_EQ(tutti<recmovimento>("mm").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Importi, FatturaAlLimite, testing::ValuesIn(casilimite()));

// The total beyond the range with every line within it: refused on the last
// line that has an amount; a typed amount gets the focus itself.
TEST_F(ImportiMassimi, TotaleOltreSullUltimaRiga) {
    RisponditoreScriptato r;
    Emissione e = emissione(9, "1", "Rossi Mario");
    ASSERT_TRUE(rigaallimite(e.editor, {"", true, 1, 60000000000, "00", true, 0}));
    e.editor.righe[3] = e.editor.righe[1];
    EXPECT_FALSE(calcolariga(e.editor, 3, 0, false, true));
    EXPECT_EQ(e.editor.righe[3].importo, 60000000000);
    EXPECT_EQ(e.editor.totalemerce, 120000000000);
    EXPECT_EQ(e.editor.totalefattura, 120000000000);
    const EsitoControllo c = controllaemissione(e);
    EXPECT_EQ(c.messaggio, importotroppo);
    EXPECT_EQ(c.campo, CampoEmissione::quantita);
    EXPECT_EQ(c.riga, 3);
    e.editor.righe[3] = RigaDocumento{"B2", "Bullone", 0, 0, 0, 0, 0, 39999999999.99, "00", ""};
    EXPECT_TRUE(calcolariga(e.editor, 3, 0, false, true));
    e.editor.righe[3].importo = 100000000000;
    EXPECT_FALSE(calcolariga(e.editor, 3, 0, false, true));
    EXPECT_EQ(controllaemissione(e).campo, CampoEmissione::importo);
}

// The counter receipt: a line money cannot hold is refused before anything.
TEST_F(ImportiMassimi, CorrispettivoRifiutato) {
    RisponditoreScriptato r;
    Corrispettivo c = corrispettivo("1");
    c.righe[1] = rigacorrispettivo("A1", "Vite", 2, 60000000000, 0, true);
    c.righe[1].codiceiva = "20";
    EXPECT_EQ(c.righe[1].importo, 120000000000);
    EXPECT_FALSE(importicorrispettivo(c.righe, c.iva, true));
    const auto prima = stato();
    r.atteso(ui::esclamazione, "Errore", importotroppo);
    EXPECT_FALSE(registracorrispettivo(c, true).registrato);
    EXPECT_EQ(stato(), prima);
    c.righe[1] = rigacorrispettivo("A1", "Vite", 1, 99999999999.99, 0, true);
    c.righe[1].codiceiva = "20";
    EXPECT_TRUE(importicorrispettivo(c.righe, c.iva, true));
}

// The counter document window: the line is not added and its quantity
// keeps the focus.
TEST_F(ImportiMassimi, FinestraCorrispettivoRifiutaLaRiga) {
    articolo("G9", "Gru", "20", "", 60000000000, 0);
    RisponditoreScriptato r;
    DOCDOC w;
    attiva(w);
    w.Codice->setFocus();
    digita(w.Codice, "G9");
    QTest::keyClick(w.Codice, Qt::Key_Tab);
    ASSERT_TRUE(w.Quantita->hasFocus());
    digita(w.Quantita, "2");
    r.atteso(ui::esclamazione, "Errore", importotroppo);
    QTest::keyClick(w.Quantita, Qt::Key_Tab);
    r.verifica();
    EXPECT_TRUE(w.Quantita->hasFocus());
    EXPECT_EQ(w.List1->count(), 0);
    digita(w.Quantita, "1");
    QTest::keyClick(w.Quantita, Qt::Key_Tab);
    ASSERT_EQ(w.List1->count(), 1);
    EXPECT_EQ(w.Label50->text(), "60.000.000.000,00");
    EXPECT_EQ(r.beeps, 1);
}

// The issue window: quantity 2 at 60,000,000,000, values the fields take.
TEST_F(ImportiMassimi, FinestraEmissioneRifiutaLaRigaETieneIlFuoco) {
    modulodocumenti({});
    bufparamr = recparametri{};
    RisponditoreScriptato r;
    EMDOC w;
    attiva(w);
    iniziafattura(w, "A1", "2");
    if (HasFatalFailure()) return;
    digita(w.prezzo[1], "60000000000");
    EXPECT_EQ(w.prezzo[1]->valore(), 60000000000);
    r.atteso(ui::esclamazione, "Errore", importotroppo);
    QTest::keyClick(w.prezzo[1], Qt::Key_Tab);
    r.verifica();
    EXPECT_TRUE(w.prezzo[1]->hasFocus());
    EXPECT_EQ(w.importo[1]->valore(), 120000000000);  // shown whole, not cut
    EXPECT_EQ(r.beeps, 1);

    // "&Registra" clicked, or Alt+R: leaving the price is refused again,
    // its box the only answer, nothing written.
    const auto prima = stato();
    r.atteso(ui::esclamazione, "Errore", importotroppo);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(stato(), prima);
    EXPECT_TRUE(w.prezzo[1]->hasFocus());
    r.atteso(ui::esclamazione, "Errore", importotroppo);
    premiconalt(w.Command1);
    r.verifica();
    EXPECT_EQ(stato(), prima);
    EXPECT_TRUE(w.prezzo[1]->hasFocus());
    EXPECT_EQ(w.prezzo[1]->text(), "60000000000");

    // Within the range it registers.
    digita(w.prezzo[1], "30000000000");
    QTest::keyClick(w.prezzo[1], Qt::Key_Tab);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 1u);
    EXPECT_EQ(xx[0].record.importo[1], 60000000000);
    EXPECT_EQ(r.beeps, 3);
}

}  // namespace
