// "Riepilogo corrispettivi": a date typed stays as typed when the focus
// leaves its field for the edit menu or for another window and comes back,
// and "OK" sums from it.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/controls/campotesto.h"
#include "registriprova.h"
#include "support/gesti.h"
#include "vat_registers/riepcorr.h"

namespace datenonentrateriepilogo {

// Number and date go at index 12, the amounts at index 1 with rate 20, so each receipt adds to a
// single line of the summary.
recdocumento corrispettivo(const char* numero, const char* data, double imponibile, double imposta) {
    recdocumento d;
    d.numero[12] = numero;
    d.data[12] = data;
    d.ivaaliquota[1] = 20;
    d.ivaimponibile[1] = imponibile;
    d.ivaimposta[1] = imposta;
    return d;
}

class RiepilogoDateNonEntrate : public RegistriProva {
public:
    void SetUp() override {
        RegistriProva::SetUp();
        // Set after the base SetUp. The total expected below, "183,00", has the two decimals shown
        // in euro.
        euro = 1;
        // From 01/03/2003 both, 183,00; from today (14/05/2003) 61,00.
        righe<recdocumento>("xx", {corrispettivo("00001", "20030305", 101.67, 20.33),
                                   corrispettivo("00002", "20030514", 50.83, 10.17)});
    }
};

}  // namespace datenonentrateriepilogo

using namespace datenonentrateriepilogo;

TEST_F(RiepilogoDateNonEntrate, OKSommaDalleDateDigitate) {
    for (Ritorno r : {Ritorno::menu, Ritorno::finestra, Ritorno::figlia}) {
        SCOPED_TRACE(nomeritorno(r));
        AreaAperta area;
        ASSERT_TRUE(area.attiva());
        // A new window for each way of leaving the field, so dates typed in one pass cannot
        // satisfy the next.
        RIEPCORR& w = *area.apri(new RIEPCORR);
        for (const auto& [nome, data] : {std::pair{"text1", "01/03/2003"}, std::pair{"text2", "31/05/2003"}}) {
            auto* c = w.findChild<controlli::CampoTesto*>(nome);
            ASSERT_NE(c, nullptr);
            QTest::mouseClick(c, Qt::LeftButton);
            ASSERT_TRUE(c->hasFocus());
            EXPECT_EQ(c->displayText(), "__/__/2003");
            // The mask supplies the slashes, so "01/03/2003" is typed as 01032003, its last four
            // digits going over the year already shown.
            QTest::keyClicks(c, QString(data).remove('/'));
            ritornanelcampo(c, r);
            // Checked before "OK", so that a date lost on the way back is told apart from a wrong
            // sum.
            EXPECT_EQ(c->displayText(), data) << nome;
        }
        QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        risposte.verifica();
        EXPECT_EQ(w.findChild<controlli::CampoTesto*>("text1")->testo(), "01/03/2003");
        // Taxable plus tax of both receipts: 101,67 + 20,33 = 122,00 and 50,83 + 10,17 = 61,00.
        EXPECT_EQ(w.findChild<QLabel*>("Label3")->text(), "183,00");
    }
}
