// The Alt key of a revision form leaves the field first, as a click on its
// button: what the field's leave computes is stored, and a field refusing
// its text holds the command back. Choosing a register beside an empty or
// refused field is never held back, and the register chosen is the one the
// command stores into.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "registrations/ann.h"
#include "registrations/mcco.h"
#include "registrations/mcyy.h"
#include "registrations/mcyy2.h"
#include "registrations/nonsoggetti.h"
#include "registrations/registrazioniprova.h"
#include "support/comandi.h"
#include "support/comuni.h"

namespace tastiescelte {

class TastiEScelte : public RegistrazioniProva {
protected:
    // Takings of 14/02/2025, 100,00 at code 22 with VAT 22,00; the number of
    // the registration stored.
    QString incasso() {
        const QString numreg = QStringLiteral("%1").arg(progressivo("iv") + 1, 8, 10, QLatin1Char('0'));
        mcco w;
        attiva(w);
        w.text1->impostatesto("14/02/2025");
        w.controp[0]->setText("RICAVI VENDITE");
        esci(w.controp[0]);
        w.imponibile[0]->setText("100,00");
        w.codiva[0]->setText("22");
        esci(w.codiva[0]);
        EXPECT_EQ(w.importoiva[0]->text(), "22,00");
        w.Command1->click();
        return numreg;
    }
    // The receipts rows as "taxable/VAT".
    QStringList corrispettivi() {
        QStringList s;
        for (const auto& l : tutti<recivacorrispettivi>("ic"))
            s << QString::number(l.record.imponibile) + '/' + QString::number(l.record.imposta);
        return s;
    }
    // The out-of-VAT rows of the sales and the purchases register, as
    // "register:amount".
    QStringList nonsoggetti() {
        QStringList s;
        for (const auto& l : tutti<recivavendite>("iv")) s << "vendite:" + QString::number(l.record.altriimporti);
        for (const auto& l : tutti<recivaacquisti>("ia")) s << "acquisti:" + QString::number(l.record.altriimporti);
        return s;
    }
    static nonsoggetti::Immissione rimborso(nonsoggetti::Registro registro) {
        nonsoggetti::Immissione r;
        r.datareg = "05/02/2025";
        r.causale = "RIMBORSO SPESE";
        r.importo = "-250,00";
        r.valore = -250;
        r.conto = "COSTI ACQUISTI";
        r.registro = registro;
        return r;
    }
};

// Types `testo` over what the field shows, the focus staying in it.
void sopra(QLineEdit* campo, const QString& testo) {
    campo->setFocus();
    campo->selectAll();
    QTest::keyClicks(campo, testo);
}

}  // namespace tastiescelte

using tastiescelte::TastiEScelte;

// "Revisione corrispettivo": 80,00 typed over the taxable amount, Tab, the
// code 22 typed again, and "&Registra" pressed with the focus still in the
// code, by Alt+R or by a click: the code's leave recomputes the VAT first,
// and 80,00 with 17,60 is stored.
TEST_F(TastiEScelte, RevisioneCorrispettivoAltRComeIlClic) {
    for (const Comando c : {Comando::clic, Comando::tasto}) {
        SCOPED_TRACE(nomecomando(c));
        chiavericerca = incasso();
        mcco2 w;
        attiva(w);
        ASSERT_EQ(w.corpo->importoiva[0]->text(), "22,00");
        tastiescelte::sopra(w.corpo->imponibile[0], "80,00");
        QTest::keyClick(w.corpo->imponibile[0], Qt::Key_Tab);
        ASSERT_TRUE(w.corpo->codiva[0]->hasFocus());
        QTest::keyClicks(w.corpo->codiva[0], "22");
        comanda(c, w.Command1, w.corpo->codiva[0]);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(risposte.beeps, 0);
    }
    EXPECT_EQ(corrispettivi(), QStringList({"80/17.6", "80/17.6"}));
}

// The modal windows with a command on an access key: after a field changed
// by keys, the command by its Alt key does what its click does; a field
// refusing its text holds either back, with its own answer only.
TEST_F(TastiEScelte, FinestreModaliAltComeIlClic) {
    struct Caso {
        const char* nome;
        std::function<void(Comando)> prova;
    };
    const Caso casi[] = {
        {"mcco2",
         [this](Comando c) {
             chiavericerca = incasso();
             const QStringList prima = corrispettivi();
             {
                 mcco2 w;
                 attiva(w);
                 // A code not found: its beep, nothing stored.
                 tastiescelte::sopra(w.corpo->codiva[0], "ZZ");
                 comanda(c, w.Command1, w.corpo->codiva[0]);
                 EXPECT_EQ(risposte.beeps, 1);
                 EXPECT_EQ(corrispettivi(), prima);
                 EXPECT_TRUE(w.isVisible());
                 EXPECT_TRUE(w.corpo->codiva[0]->hasFocus());
                 EXPECT_EQ(w.corpo->codiva[0]->text(), "ZZ");
                 tastiescelte::sopra(w.corpo->codiva[0], "20");
                 comanda(c, w.Command1, w.corpo->codiva[0]);
                 EXPECT_EQ(w.result(), QDialog::Accepted);
             }
             EXPECT_EQ(corrispettivi().last(), "100/20");
         }},
        {"mcyy2",
         [this](Comando c) {
             ASSERT_TRUE(nonsoggetti::registra(rimborso(nonsoggetti::Registro::vendite)).registrata);
             chiavericerca = tutti<recivavendite>("iv").back().record.numreg;
             appoggio2 = "2";
             const QStringList prima = nonsoggetti();
             mcyy2 w;
             attiva(w);
             // An account that is no cost or revenue account: its beep.
             tastiescelte::sopra(w.corpo->text5, "CARTOLERIA NERI");
             comanda(c, w.Command1, w.corpo->text5);
             EXPECT_EQ(risposte.beeps, 1);
             EXPECT_EQ(nonsoggetti(), prima);
             EXPECT_TRUE(w.isVisible());
             EXPECT_TRUE(w.corpo->text5->hasFocus());
             tastiescelte::sopra(w.corpo->text5, "RICAVI VENDITE");
             tastiescelte::sopra(w.corpo->text6, "-300,00");
             comanda(c, w.Command1, w.corpo->text6);
             EXPECT_EQ(w.result(), QDialog::Accepted);
             EXPECT_FALSE(nonsoggetti().contains("vendite:-250"));
             EXPECT_EQ(nonsoggetti().last(), "vendite:-300");
             EXPECT_EQ(tutti<recivavendite>("iv").back().record.contropartita, "00070");
         }},
        {"ANN",
         [this](Comando c) {
             scrivi("ic", "       1", [] {
                 recivacorrispettivi r;
                 r.mese = "02";
                 r.datareg = "20250203";
                 r.imponibile = 100;
                 r.numreg = "00000020";
                 return r;
             }());
             ANN w;
             attiva(w);
             w.Option3->click();
             // A date that does not exist: its box only, "&Varia" held back.
             tastiescelte::sopra(w.text1, "31022025");
             risposte.atteso(ui::esclamazione, "Errore", "La data inserita non è valida");
             comanda(c, w.Command1, w.text1);
             risposte.verifica();
             EXPECT_EQ(risposte.beeps, 1);
             EXPECT_TRUE(w.text1->hasFocus());
             EXPECT_TRUE(w.isVisible());
             // The date typed is listed on leaving it, before "&Varia"
             // reads the list: no line chosen, its beep.
             w.text1->setCursorPosition(0);
             QTest::keyClicks(w.text1, "03022025");
             comanda(c, w.Command1, w.text1);
             EXPECT_EQ(w.List1->count(), 1);
             EXPECT_EQ(risposte.beeps, 2);
             EXPECT_TRUE(w.isVisible());
         }},
    };
    for (const Caso& k : casi)
        for (const Comando c : {Comando::clic, Comando::tasto}) {
            SCOPED_TRACE(std::string(k.nome) + " " + nomecomando(c));
            risposte.beeps = 0;
            k.prova(c);
            risposte.verifica();
        }
}

// "Registrazione importi non soggetti a registrazione iva" opens with the
// focus in the empty date: a click on "Vendite" chooses the register, with
// no box, the date taking today's as on any leave; "&Registra" stores into
// the sales register.
TEST_F(TastiEScelte, VenditeConLaDataVuota) {
    auto* w = new mcyy;
    NellArea area(w);
    ASSERT_TRUE(area.attiva());
    ASSERT_TRUE(w->text1->hasFocus());
    scegli(w->Option[1]);
    EXPECT_TRUE(w->Option[1]->isChecked());
    EXPECT_EQ(w->text1->testo(), "14/02/2025");
    EXPECT_EQ(risposte.beeps, 0);
    EXPECT_TRUE(nonsoggetti().isEmpty());
    immetti(w->text20, "RIMBORSO SPESE");
    immetti(w->text6, "-250,00");
    immetti(w->text5, "COSTI ACQUISTI");
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(nonsoggetti(), QStringList({"vendite:-250"}));
    EXPECT_EQ(tutti<recivavendite>("iv").back().record.datareg, "14/02/2025");
}

// With an account of the wrong kind in "Conto:", a click on "Vendite"
// beeps for the account and chooses the register; the account corrected,
// "&Registra" stores into the register chosen.
TEST_F(TastiEScelte, ContoRifiutatoEVendite) {
    auto* w = new mcyy;
    NellArea area(w);
    ASSERT_TRUE(area.attiva());
    immetti(w->text1, "05/02/2025");
    immetti(w->text20, "RIMBORSO SPESE");
    immetti(w->text6, "-250,00");
    tastiescelte::sopra(w->text5, "CARTOLERIA NERI");
    scegli(w->Option[1]);
    EXPECT_EQ(risposte.beeps, 1);
    EXPECT_TRUE(w->Option[1]->isChecked());
    EXPECT_TRUE(w->text5->hasFocus());
    EXPECT_EQ(w->text5->text(), "CARTOLERIA NERI");
    EXPECT_TRUE(nonsoggetti().isEmpty());
    tastiescelte::sopra(w->text5, "COSTI ACQUISTI");
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(nonsoggetti(), QStringList({"vendite:-250"}));
    EXPECT_EQ(risposte.beeps, 1);
}
