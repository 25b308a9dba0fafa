// Open documents of a year kept in lire carried into the working year, kept
// in euro, with "Converti in Euro", then carried on through the windows as
// a shop does: the confirmation invoiced, the supplier order received. The
// invoice, its VAT row, its deadline, the VAT position and the article's last
// purchase price are in euro, to the cent.
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include "archives/aziendaprova.h"
#include "finestreprova.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "support/comuni.h"
#include "support/rigainlire.h"

namespace documentiinlire {

class DocumentiInLire : public FinestreProva {
public:
    static QString precedente() { return QString::number(anno().toInt() - 1); }

    void primadellavvio() override {
        recconto fornitore;
        fornitore.descrizione = "Forniture Bianchi";
        fornitore.tipo = "f";
        metti(nomearchivio("pc", anno(), "AB"), "00101", fornitore);
        // As the opening with "Converti in Euro" left it: 2.500 lire paid
        // last, 1,29 €; the previous year's 2 committed and 4 ordered.
        recarticolo a;
        a.codice = "A1";
        a.descrizione = "Vite";
        a.codiceiva = "10";
        a.esistenzainiziale = a.esistenza = 10;
        a.impegnato = 2;
        a.ordinato = 4;
        a.disponibilita = 12;
        a.ultimoprezzoacquisto = 1.29;
        metti(nomearchivio("ma", anno(), "AB"), "A1", a);

        // The previous year, kept in lire: confirmation 5 of 2 × 15.000 at
        // 10 % for Rossi Mario, supplier order 6 of 4 × 2.500 at 22 %.
        for (const char* codice : {"ct", "xx"}) {
            const VoceCatalogo& v = *vocecatalogo(codice);
            ASSERT_EQ(VmxCreate(nomearchivio(codice, precedente(), "AB"), v.lunghezzachiave, v.opzioni, 0, 0,
                                v.specifica),
                      0);
        }
        metti(nomearchivio("xx", precedente(), "AB"), "00000001",
              documento(2, "00005", "00100", 2, 15000, "10", 1, 10));
        metti(nomearchivio("xx", precedente(), "AB"), "00000002",
              documento(10, "00006", "00101", 4, 2500, "22", 0, 22));
    }

    static recdocumento documento(int tipo, const QString& numero, const QString& intestatario, double quantita,
                                  double prezzo, const QString& codiceiva, size_t slot, double aliquota) {
        recdocumento d;
        d.numero[size_t(tipo)] = numero;
        d.data[size_t(tipo)] = precedente() + "1210";
        d.intestatario = intestatario;
        d.riservato28 = "      ";
        rigainlire(d, quantita, prezzo, codiceiva, slot, aliquota);
        return d;
    }

    static const VoceMenu& voce(const char* nome) {
        for (const VoceMenu& v : vocimenu())
            if (QLatin1String(v.nome) == QLatin1String(nome)) return v;
        ADD_FAILURE() << nome;
        return vocimenu().front();
    }

    // The next stage of document `numero` of previous kind `precedente`
    // (Option1), issued as kind `emissione` (Option2) under the number the
    // window proposes, dated today, by "&Registra".
    void seguito(int precedente, const QString& numero, int emissione) {
        scegli("doc2");
        QWidget* w = finestracaricata("PREDOC");
        ASSERT_NE(w, nullptr);
        attiva(w);
        QTest::mouseClick(trova<QRadioButton>(w, controlli::nomeriga("Option1", precedente)), Qt::LeftButton);
        auto* text1 = trova<QLineEdit>(w, "text1");
        text1->setFocus();
        digita(text1, numero);
        QTest::mouseClick(trova<QRadioButton>(w, controlli::nomeriga("Option2", emissione)), Qt::LeftButton);
        EXPECT_FALSE(trova<QLabel>(w, "Label7")->text().isEmpty());
        // Entered, the number field proposes the kind's next number.
        auto* text2 = trova<QLineEdit>(w, "text2");
        QTest::mouseClick(text2, Qt::LeftButton);
        EXPECT_EQ(text2->text(), "1");
        QTest::mouseClick(trova<QPushButton>(w, "Command1"), Qt::LeftButton);
        chiudi(w);
    }
};

}  // namespace documentiinlire

using namespace documentiinlire;

TEST_F(DocumentiInLire, ConfermaFatturataEOrdineRicevutoInEuro) {
    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Trasferimento documenti sospesi", "Documenti trasferiti: 2");
    // "T&rasferimento documenti" with "Converti in Euro" ticked.
    ASSERT_TRUE(usa(voce("mf66"), [](QWidget* w) {
        auto* converti = trova<QCheckBox>(w, "Check2");
        EXPECT_FALSE(converti->isChecked());
        QTest::mouseClick(converti, Qt::LeftButton, {}, QPoint(5, converti->height() / 2));
        ASSERT_TRUE(converti->isChecked());
        QTest::mouseClick(trova<QPushButton>(w, "Command1"), Qt::LeftButton);
    }));
    r.verifica();
    ASSERT_EQ(tutti<recdocumento>(nomearchivio("xx", anno(), "AB")).size(), 2u);

    // The confirmation invoiced (accompanying invoice), the order received
    // (goods-in note).
    seguito(2, "5", 6);
    r.verifica();
    seguito(6, "6", 7);
    r.verifica();

    const auto xx = tutti<recdocumento>(nomearchivio("xx", anno(), "AB"));
    ASSERT_EQ(xx.size(), 2u);
    const recdocumento& fattura = xx[0].record;
    EXPECT_FALSE(fattura.numero[6].isEmpty());
    // 30.000 lire are 15,49, though 2 × 7,75 would be 15,50.
    EXPECT_EQ(fattura.prezzo[1], 7.75);
    EXPECT_EQ(fattura.importo[1], 15.49);
    EXPECT_EQ(fattura.totalemerce, 15.49);
    EXPECT_EQ(fattura.ivaimponibile[1], 15.49);
    EXPECT_EQ(fattura.ivaimposta[1], 1.55);
    EXPECT_FALSE(xx[1].record.numero[11].isEmpty());
    EXPECT_EQ(xx[1].record.prezzo[1], 1.29);
    EXPECT_EQ(xx[1].record.importo[1], 5.16);

    const auto iv = tutti<recivavendite>(nomearchivio("iv", anno(), "AB"));
    ASSERT_EQ(iv.size(), 1u);
    EXPECT_EQ(iv[0].record.imponibile, 15.49);
    EXPECT_EQ(iv[0].record.imposta, 1.55);
    const auto sd = tutti<recscadenzacliente>(nomearchivio("sd", anno(), "AB"));
    ASSERT_EQ(sd.size(), 1u);
    EXPECT_EQ(sd[0].record.importo, 17.04);
    EXPECT_EQ(sd[0].record.intestatario, "00100");

    const auto ma = tutti<recarticolo>(nomearchivio("ma", anno(), "AB"));
    ASSERT_EQ(ma.size(), 1u);
    EXPECT_EQ(ma[0].record.ultimoprezzoacquisto, 1.29);
    EXPECT_EQ(ma[0].record.esistenza, 12);
    EXPECT_EQ(ma[0].record.impegnato, 0);
    EXPECT_EQ(ma[0].record.ordinato, 0);

    // "&Situazione iva" of this month: the invoice's VAT, 1,55.
    ASSERT_TRUE(usa(voce("me7"), [](QWidget* w) {
        QTest::mouseClick(trova<QPushButton>(w, "Command1"), Qt::LeftButton);
        EXPECT_EQ(trova<QLabel>(w, "Label8")->text(), "1,55");
        EXPECT_EQ(trova<QLabel>(w, "Label7")->text(), "0,00");
        EXPECT_EQ(trova<QLabel>(w, "Label5")->text(), "Iva a debito:");
    }));
    r.verifica();
}
