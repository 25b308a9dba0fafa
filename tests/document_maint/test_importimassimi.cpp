// Amounts at the edge of what money holds, in euro and in lire, through the
// revision of an issued invoice and its window: each refused with "Importo
// troppo grande" and every archive as before, or registered with lines, VAT
// slots, register rows and deadlines that add up.
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "articles/articoliprova.h"
#include "document_maint/revdoc.h"
#include "document_maint/revisioneprova.h"
#include "documents/importimassimiprova.h"
#include "documents/righeprova.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "support/comuni.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"

namespace {

class RevisioneAlLimite : public RevisioneProva, public testing::WithParamInterface<CasoLimite> {
public:
    void SetUp() override {
        RevisioneProva::SetUp();
        scrivi("civa", "03", reccodiceiva{"00", 0, 0, "Esente"});
    }
};

// Invoice 1 (A1 2 x 10, B2 3 x 5) revised into one line at the case's amount.
TEST_P(RevisioneAlLimite, RifiutataORegistrataCheQuadra) {
    const CasoLimite& c = GetParam();
    SCOPED_TRACE(c.nome);
    emetti(9, "1");
    euro = c.ineuro ? 1 : 0;
    QString chiave;
    Emissione e = caricata(9, 6, 1, &chiave);
    EXPECT_EQ(rigaallimite(e.editor, c), c.registrato);
    const EsitoControllo controllo = controllarevisione(e);
    RisponditoreScriptato r;
    if (!c.registrato) {
        EXPECT_FALSE(controllo.superato);
        EXPECT_EQ(controllo.messaggio, importotroppo);
        EXPECT_EQ(controllo.campo, CampoEmissione::quantita);
        EXPECT_EQ(controllo.riga, 1);
        const Archivi prima = archivi();
        const auto scritti = stato();
        r.atteso(ui::esclamazione, "Errore", importotroppo);
        const RegistrazioneRevisione esito = registrarevisione(e, chiave, caricato(chiave), maichiesto());
        EXPECT_EQ(esito.esito, EsitoRevisione::rifiutato);
        EXPECT_EQ(esito.campo, CampoEmissione::quantita);
        EXPECT_EQ(esito.riga, 1);
        EXPECT_EQ(cambiamenti(prima, archivi()), QStringList());
        EXPECT_EQ(stato(), scritti);
        EXPECT_TRUE(xxlibero());
        return;
    }
    EXPECT_TRUE(controllo.superato) << controllo.messaggio.toStdString();
    ASSERT_EQ(registrarevisione(e, chiave, caricato(chiave), maichiesto()).esito, EsitoRevisione::registrato);
    verificaquadra(archivi().xx.at(chiave), c, e.editor.totalefattura);
}

INSTANTIATE_TEST_SUITE_P(Importi, RevisioneAlLimite, testing::ValuesIn(casilimite()));

using FinestraRevisione = RevisioneProva;

// The revision window refuses the line as it is left and at "&Registra".
TEST_F(FinestraRevisione, RifiutaLaRigaETieneIlFuoco) {
    emetti(9, "1");
    RisponditoreScriptato r;
    REVDOC w;
    attiva(w);
    caricafattura(w);
    if (HasFatalFailure()) return;
    digita(w.prezzo[1], "60000000000");
    r.atteso(ui::esclamazione, "Errore", importotroppo);
    QTest::keyClick(w.prezzo[1], Qt::Key_Tab);
    r.verifica();
    EXPECT_TRUE(w.prezzo[1]->hasFocus());
    EXPECT_EQ(w.importo[1]->valore(), 120000000000);

    // "&Registra" clicked, or Alt+R: leaving the price is refused again,
    // its box the only answer, nothing written.
    const Archivi prima = archivi();
    r.atteso(ui::esclamazione, "Errore", importotroppo);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(cambiamenti(prima, archivi()), QStringList());
    EXPECT_TRUE(w.prezzo[1]->hasFocus());
    r.atteso(ui::esclamazione, "Errore", importotroppo);
    premiconalt(w.Command1);
    r.verifica();
    EXPECT_EQ(cambiamenti(prima, archivi()), QStringList());
    EXPECT_TRUE(w.prezzo[1]->hasFocus());
    EXPECT_EQ(w.prezzo[1]->text(), "60000000000");
    EXPECT_FALSE(w.Command3->isEnabled());  // still loaded
}

}  // namespace
