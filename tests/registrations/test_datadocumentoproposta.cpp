// The registration date is only proposed as the invoice date when the number
// is left: it fills an empty date or one still holding the last proposal,
// never a date the user typed, and never on the way to "&Registra", which
// would store it unseen.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "registrations/mccv.h"
#include "registrations/mcfv.h"
#include "registrations/mcfv2.h"
#include "registrations/revisionefatturaprova.h"
#include "support/comandi.h"
#include "support/comuni.h"

namespace datadocumentoproposta {

// Typed into a date field from its start, the field not left.
void digitadata(controlli::CampoTesto* data, const QString& testo) {
    data->setFocus();
    data->setCursorPosition(0);
    QTest::keyClicks(data, QString(testo).remove(u'/'));
}

// Sales invoice (or credit note) `numero` of 13/02/2025 registered on
// 14/02/2025 to "CARTOLERIA NERI", 122,00 on one row of 100,00 at "22",
// typed by keys; the focus then clicked back into the number.
void compila(FinestraRegistrazione& w, const QString& numero) {
    immetti(w.text1, "14/02/2025");
    immetti(w.text2, numero);
    ASSERT_TRUE(w.text3->hasFocus());
    immetti(w.text3, "13/02/2025");
    immetti(w.text5, "CARTOLERIA NERI");
    immetti(w.text6, "122,00");
    immetti(w.controp[0], "RICAVI VENDITE");
    immetti(w.imponibile[0], "100,00");
    immetti(w.codiva[0], "22");
    ASSERT_EQ(w.importoiva[0]->text(), "22,00");
    ASSERT_EQ(w.text3->testo(), "13/02/2025");
    QTest::mouseClick(w.text2, Qt::LeftButton);
    ASSERT_TRUE(w.text2->hasFocus());
}

}  // namespace datadocumentoproposta

class DataDocumentoProposta : public RevisioneFatturaProva {};

// Clicked back into the number, then "&Registra" by click or Alt+R: the
// register row and the deadlines carry the invoice date typed.
TEST_F(DataDocumentoProposta, RegistraDalNumeroTieneLaDataDigitata) {
    struct Caso {
        const char* nome;
        std::function<FinestraRegistrazione*()> finestra;
        bool scadenze;
    };
    const Caso casi[] = {{"fattura vendita", [] { return new mcfv; }, true},
                         {"nota credito cliente", [] { return new mccv; }, false}};
    int numero = 20;
    for (const Caso& c : casi)
        for (const Comando comando : {Comando::clic, Comando::tasto}) {
            SCOPED_TRACE(std::string(c.nome) + " " + nomecomando(comando));
            const auto ivprima = tutti<recivavendite>("iv").size();
            const auto sdprima = tutti<recscadenzacliente>("sd").size();
            FinestraRegistrazione* w = c.finestra();
            NellArea area(w);
            ASSERT_TRUE(area.attiva());
            const QString n = QString::number(++numero);
            datadocumentoproposta::compila(*w, n);
            comanda(comando, w->Command1, w->text2);
            risposte.verifica();
            const auto iv = tutti<recivavendite>("iv");
            ASSERT_EQ(iv.size(), ivprima + 1);
            EXPECT_EQ(iv.back().record.numerodocumento, "000" + n);
            EXPECT_EQ(iv.back().record.datareg, "14/02/2025");
            EXPECT_EQ(iv.back().record.datadocumento, "13/02/2025");
            auto sd = tutti<recscadenzacliente>("sd");
            ASSERT_EQ(sd.size(), sdprima + (c.scadenze ? 2 : 0));
            sd.erase(sd.begin(), sd.begin() + std::ptrdiff_t(sdprima));
            QStringList scadenze;
            for (const auto& s : sd)
                scadenze << s.record.numerofattura + ' ' + s.record.datafattura + ' ' + s.record.datascadenza;
            if (c.scadenze) {
                EXPECT_EQ(scadenze, QStringList({"000" + n + " 20250213 20250313", "000" + n + " 20250213 20250413"}));
            }
        }
}

// Leaving the number fills an empty invoice date, and again one that still
// holds that proposal when the registration date changed; a date typed
// stays whenever the number is left.
TEST_F(DataDocumentoProposta, LaDataDigitataNonSiSostituisce) {
    mcfv w;
    attiva(w);
    immetti(w.text1, "14/02/2025");
    ASSERT_TRUE(w.text2->hasFocus());
    QTest::keyClicks(w.text2, "21");
    QTest::mouseClick(w.text5, Qt::LeftButton);
    EXPECT_EQ(w.text3->testo(), "14/02/2025");
    // The proposal follows the registration date while it is one.
    immetti(w.text1, "12/02/2025");
    QTest::mouseClick(w.text5, Qt::LeftButton);
    EXPECT_EQ(w.text3->testo(), "12/02/2025");
    // Typed, it stays.
    datadocumentoproposta::digitadata(w.text3, "13/02/2025");
    QTest::keyClick(w.text3, Qt::Key_Tab);
    QTest::mouseClick(w.text2, Qt::LeftButton);
    QTest::mouseClick(w.text5, Qt::LeftButton);
    EXPECT_EQ(w.text3->testo(), "13/02/2025");
    immetti(w.text1, "11/02/2025");
    QTest::mouseClick(w.text5, Qt::LeftButton);
    EXPECT_EQ(w.text3->testo(), "13/02/2025");
    EXPECT_EQ(risposte.ricevuti.size(), 0u);
}

// The sales revision: the invoice date loaded or typed stays when the
// number is left by Tab, and "&Registra" by a click or Alt+R from the
// number stores it.
TEST_F(DataDocumentoProposta, RevisioneTieneLaDataDellaFattura) {
    // The date each revision stored is the one the next one loads.
    QString caricata = "31/01/2025";
    for (const bool digitata : {false, true})
    for (const Comando c : {Comando::clic, Comando::tasto}) {
        SCOPED_TRACE(std::string(digitata ? "data digitata " : "data caricata ") + nomecomando(c));
        QString numreg;
        for (const auto& l : tutti<recivavendite>("iv"))
            if (l.record.numerodocumento == "00007") numreg = l.record.numreg;
        chiavericerca = numreg;
        mcfv2 w;
        attiva(w);
        ASSERT_EQ(w.text3->testo(), caricata);
        const QString data = !digitata ? caricata : caricata == "30/01/2025" ? "29/01/2025" : "30/01/2025";
        if (digitata) datadocumentoproposta::digitadata(w.text3, data);
        QTest::mouseClick(w.text2, Qt::LeftButton);
        QTest::keyClick(w.text2, Qt::Key_Tab);
        ASSERT_TRUE(w.text3->hasFocus());
        EXPECT_EQ(w.text3->testo(), data);
        QTest::keyClick(w.text3, Qt::Key_Backtab);
        ASSERT_TRUE(w.text2->hasFocus());
        comanda(c, w.Command1, w.text2);
        risposte.verifica();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        const auto iv = tutti<recivavendite>("iv");
        ASSERT_FALSE(iv.empty());
        for (const auto& l : iv) {
            EXPECT_NE(l.record.numreg, numreg);
            EXPECT_EQ(l.record.datareg, "03/02/2025");
            EXPECT_EQ(l.record.datadocumento, data);
        }
        caricata = data;
    }
}
