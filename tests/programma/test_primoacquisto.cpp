// The sample company's first purchase invoice, registered as a new shop
// registers it: a supplier added, then the invoice on the cost account the
// installation gives the company, with no account made first.
#include "archives/aziendaprova.h"
#include "finestreprova.h"
#include "platform/controls/campotesto.h"
#include "support/comuni.h"

namespace {

class PrimoAcquisto : public FinestreProva {
public:
    // Puts the supplier straight into "pc" under key "00101". The invoice names it only by
    // description, so the "00101" expected in the "ia" and "sf" records shows that the name was
    // resolved to this account.
    void primadellavvio() override {
        recconto fornitore;
        fornitore.descrizione = "Forniture Bianchi";
        fornitore.tipo = "f";
        fornitore.pagamento = "Rimessa diretta a vista";
        metti(nomearchivio("pc", anno(), "AB"), "00101", fornitore);
    }

    // Finds the field by name, then hands over to the global function. The leading :: is required:
    // inside the class this three-argument member hides the global one, and the call would not
    // compile.
    static void immetti(QWidget* w, const char* nome, const QString& testo) {
        ::immetti(trova<controlli::CampoTesto>(w, nome), testo);
    }
};

}  // namespace

TEST_F(PrimoAcquisto, FatturaSulContoAcquistiMerciDellInstallazione) {
    RisponditoreScriptato r;
    scegli("mbb3");
    QWidget* w = finestracaricata("MCFA");
    ASSERT_NE(w, nullptr);
    attiva(w);
    const QString oggi = QDate::currentDate().toString("dd/MM/yyyy");
    immetti(w, "text1", oggi);
    // The window already proposes 1 as the number; it is stored padded to five digits, "00001".
    EXPECT_EQ(trova<controlli::CampoTesto>(w, "text7")->text(), "1");
    immetti(w, "text7", "1");
    immetti(w, "text2", "27");
    immetti(w, "text3", oggi);
    immetti(w, "text5", "Forniture Bianchi");
    immetti(w, "text6", "122,00");
    immetti(w, "controp(0)", "Acquisti merci");
    immetti(w, "imponibile(0)", "100,00");
    immetti(w, "codiva(0)", "22");
    // The tax is worked out on entry, before Command1 is clicked: 22% of 100,00 is 22,00, which
    // matches the 122,00 total typed above.
    EXPECT_EQ(trova<controlli::CampoTesto>(w, "importoiva(0)")->testo(), "22,00");
    QTest::mouseClick(trova<QPushButton>(w, "Command1"), Qt::LeftButton);
    r.verifica();

    const auto ia = tutti<recivaacquisti>(nomearchivio("ia", anno(), "AB"));
    // Stops the test here when the count is wrong, since ia[0] is read next.
    ASSERT_EQ(ia.size(), 1u);
    const recivaacquisti& a = ia[0].record;
    EXPECT_EQ(a.contropartita, "00021");
    EXPECT_EQ(a.intestatario, "00101");
    EXPECT_EQ(a.protocollo, "00001");
    EXPECT_EQ(a.numerodocumento, "000027");
    EXPECT_EQ(a.datareg, oggi);
    EXPECT_EQ(a.imponibile, 100);
    EXPECT_EQ(a.codiceiva, "22");
    EXPECT_EQ(a.imposta, 22);
    const auto sf = tutti<recscadenzafornitore>(nomearchivio("sf", anno(), "AB"));
    // One due record carries the whole 122, tax included.
    ASSERT_EQ(sf.size(), 1u);
    EXPECT_EQ(sf[0].record.intestatario, "00101");
    EXPECT_EQ(sf[0].record.numerofattura, "000027");
    EXPECT_EQ(sf[0].record.importo, 122);
}
