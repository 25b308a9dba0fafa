// A company keeping its books in lire (year 2024, today 11/03/2024): the
// fields' digits, the takings and an amount outside VAT registered, and a
// takings revision, each stored in whole lire.
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "registrations/mcco.h"
#include "registrations/mcyy.h"
#include "registrations/registrazioniprova.h"
#include "support/comuni.h"
#include "support/stampaqstring.h"

namespace {

class Lire : public RegistrazioniProva {
public:
    static void SetUpTestSuite() {
        // The counters start at 300 and 20, so the first number taken from "iv" is 301 and the
        // first "tt" row is 21. The keys expected in the tests follow from these two values.
        prepara("2024", [] {
            scrivi("civa", "07", reccodiceiva{"10", 10, 0, "IVA 10%"});
            conto("00081", "INCASSI BANCO", "cc", "");
            conto("00082", "SERVIZI VARI", "cc", "");
            scriviprogressivo("iv", 300);
            scriviprogressivo("dati", 20);
        });
    }
    void SetUp() override {
        // The currency flag is global and is set to 0 before a test builds its window, whose
        // fields are then expected to take no decimals.
        apriazienda(QDate(2024, 3, 11));
        euro = 0;
    }
    // The receipts rows as "key|numreg|datareg|imponibile|codiceiva|imposta|altriimporti".
    QStringList righeic() {
        QStringList s;
        // Amounts are printed with two decimals on purpose: a fraction of a lira left in a row
        // would show, as 200.20 instead of 201.00.
        for (const auto& l : tutti<recivacorrispettivi>("ic"))
            s << QStringList{l.chiave, l.record.numreg, l.record.datareg, QString::number(l.record.imponibile, 'f', 2),
                             l.record.codiceiva, QString::number(l.record.imposta, 'f', 2),
                             QString::number(l.record.altriimporti, 'f', 2)}
                     .join('|');
        return s;
    }
    QStringList righett() {
        QStringList s;
        // Here the amounts are text in the record, so they are compared as stored, with no
        // formatting.
        for (const auto& l : tutti<recrigaregistrazione>("tt"))
            s << QStringList{l.chiave, l.record.numreg, l.record.nomeconto, l.record.imponibile, l.record.codiceiva,
                             l.record.importoiva}
                     .join('|');
        return s;
    }
    // 29/02/2024: 1001 at 20 by the code's exit, gross 25000 at 10 by F6.
    static void compila(FinestraCorrispettivo& w) {
        w.text1->impostatesto("29/02/2024");
        w.controp[0]->setText("INCASSI BANCO");
        w.imponibile[0]->setText("1001");
        w.codiva[0]->setText("20");
        // Leaving the code computes the VAT: 20% of 1001 is 200.2, which becomes 201, rounded up
        // to the whole lira.
        esci(w.codiva[0]);
        w.controp[1]->setText("SERVIZI VARI");
        w.imponibile[1]->setText("25000");
        w.codiva[1]->setText("10");
        esci(w.codiva[1]);
        // F6 in the VAT field splits the gross amount typed as taxable: 25000 / 1.10 = 22727.27
        // gives 22727, and the VAT is the rest, 2273, so the two still add up to 25000.
        QTest::keyClick(w.importoiva[1], Qt::Key_F6);
    }
};

TEST_F(Lire, CorrispettivoCifreEImporti) {
    mcco w;
    attiva(w);
    for (size_t n = 0; n < 9; ++n) {
        EXPECT_EQ(w.imponibile[n]->cifreintere(), 9);
        EXPECT_EQ(w.imponibile[n]->cifredecimali(), 0);
        EXPECT_EQ(w.importoiva[n]->cifreintere(), 11);
        EXPECT_EQ(w.importoiva[n]->cifredecimali(), 0);
    }
    // Digits beyond the field's stay as typed, never cut from a number
    // typed: the whole value is refused when the field is left.
    w.imponibile[2]->setFocus();
    // Ten digits in a field of nine.
    QTest::keyClicks(w.imponibile[2], "1234567890");
    EXPECT_EQ(w.imponibile[2]->text(), "1234567890");
    EXPECT_TRUE(w.imponibile[2]->oltremisura());
    EXPECT_EQ(w.imponibile[2]->testomassimo(), "999.999.999");
    // Emptied so that the row takes no part in the registration made further down.
    w.imponibile[2]->clear();
    w.importoiva[2]->setFocus();
    QTest::keyClicks(w.importoiva[2], "123456789012");
    EXPECT_EQ(w.importoiva[2]->text(), "123456789012");
    EXPECT_TRUE(w.importoiva[2]->oltremisura());
    EXPECT_EQ(w.importoiva[2]->testomassimo(), "99.999.999.999");
    w.importoiva[2]->clear();

    compila(w);
    EXPECT_EQ(w.importoiva[0]->valore(), 201);
    EXPECT_EQ(w.imponibile[1]->valore(), 22727);
    EXPECT_EQ(w.importoiva[1]->valore(), 2273);
    w.Command1->click();
    // The registration takes 301 and its two rows the numbers after it, 302 and 303, all from the
    // same counter. The date is stored as year, month, day.
    EXPECT_EQ(righeic(), QStringList({" 302|00000301|20240229|1001.00|20|201.00|0.00",
                                      " 303|00000301|20240229|22727.00|10|2273.00|0.00"}));
    EXPECT_EQ(righett(), QStringList({" 21|00000301|INCASSI BANCO|1001|20|201",
                                      " 22|00000301|SERVIZI VARI|22727|10|2273"}));
    EXPECT_EQ(progressivo("iv"), 303);
    EXPECT_EQ(progressivo("dati"), 22);
}

TEST_F(Lire, NonSoggettoInLire) {
    mcyy w;
    attiva(w);
    EXPECT_EQ(w.text6->cifreintere(), 9);
    EXPECT_EQ(w.text6->cifredecimali(), 0);
    w.text1->impostatesto("29/02/2024");
    w.text20->setText("RIMBORSO SPESE");
    w.text6->setFocus();
    // The minus sign does not count among the nine digits, and the odd last lira shows that
    // nothing is rounded away.
    QTest::keyClicks(w.text6, "-2500001");
    EXPECT_EQ(w.text6->valore(), -2500001);
    w.text5->setText("SERVIZI VARI");
    w.Option[1]->setChecked(true);
    w.Command1->click();
    const auto iv = tutti<recivavendite>("iv");
    ASSERT_EQ(iv.size(), 1u);
    // Unlike the takings, the row's key and the registration number are the same number, 301. The
    // amount keeps its sign, and the account typed by name is stored by its code.
    EXPECT_EQ(iv[0].chiave, " 301");
    EXPECT_EQ(iv[0].record.numreg, "00000301");
    EXPECT_EQ(iv[0].record.chiavedata, "20240229");
    EXPECT_EQ(iv[0].record.altriimporti, -2500001);
    EXPECT_EQ(iv[0].record.contropartita, "00082");
}

TEST_F(Lire, RevisioneCorrispettivoInLire) {
    {
        // The first window is gone before the revision opens; its registration is 00000301, with
        // rows 302 and 303.
        mcco w;
        attiva(w);
        compila(w);
        w.Command1->click();
    }
    // The revision finds its registration through this global, so it must be set before the window
    // is built.
    chiavericerca = "00000301";
    mcco2 w;
    attiva(w);
    EXPECT_EQ(w.corpo->imponibile[0]->cifreintere(), 9);
    EXPECT_EQ(w.corpo->importoiva[0]->cifreintere(), 11);
    EXPECT_EQ(w.corpo->imponibile[1]->text(), "22727");
    EXPECT_EQ(w.corpo->importoiva[1]->text(), "2273");
    // 2270 is not 10% of 22727: the VAT typed must be stored as it is, not computed again.
    w.corpo->importoiva[1]->setText("2270");
    w.Command1->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The registration gets a new number, 304, and new rows 305 and 306; the old rows 302 and 303
    // are no longer in the archive.
    EXPECT_EQ(righeic(), QStringList({" 305|00000304|20240229|1001.00|20|201.00|0.00",
                                      " 306|00000304|20240229|22727.00|10|2270.00|0.00"}));
    EXPECT_EQ(progressivo("iv"), 306);
}

}  // namespace
