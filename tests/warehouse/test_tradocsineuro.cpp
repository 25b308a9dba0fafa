// The transfer of open documents from a year kept in lire into one kept in
// euro: the window's "Converti in Euro" box, and the copies it converts.
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "support/comuni.h"
#include "support/rigainlire.h"
#include "support/risponditore.h"
#include "warehouse/tradocsprova.h"

namespace tradocsineuro {

class TrasferimentoInEuro : public TrasferimentoProva {
protected:
    // 2002, kept in lire: confirmation 5 of 2 × 15.000 at 10 % and supplier
    // order 6 of 4 × 2.500 at 20 %, both open.
    void annoinlire() {
        archiviprecedenti();
        conferma = documento({{2, "00005", "20021210"}}, "00001");
        rigainlire(conferma, 2, 15000, "10", 0, 10);
        precedente("00000100", conferma);
        ordine = documento({{10, "00006", "20021201"}}, "00003");
        rigainlire(ordine, 4, 2500, "20", 0, 20);
        precedente("00000101", ordine);
    }
    // The window's "OK", the box "Converti in Euro" ticked by a click when
    // `converti`.
    static void trasferisci(bool converti) {
        TRADOCS w;
        w.show();
        auto* box = w.findChild<QCheckBox*>("Check2");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Converti in Euro");
        EXPECT_FALSE(box->isChecked());
        if (converti) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        EXPECT_EQ(box->isChecked(), converti);
        QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    }

    // 2002, kept in lire: confirmation 5 of 10/12/2002 to customer 00051,
    // C3 1000 x 10 at 4 % and A1 2 x 15.000 at 20 %, open.
    void confermaduealiquote() {
        archiviprecedenti();
        conferma = documento({{2, "00005", "20021210"}}, "00051");
        righe(conferma, {{"C3", 1000}, {"A1", 2}});
        conferma.prezzo[1] = 10;
        conferma.importo[1] = 10000;
        conferma.codiceiva[1] = "04";
        conferma.prezzo[2] = 15000;
        conferma.importo[2] = 30000;
        conferma.codiceiva[2] = "20";
        conferma.totalemerce = 40000;
        conferma.ivacodice[1] = "04";
        conferma.ivaaliquota[1] = 4;
        conferma.ivaimponibile[1] = 10000;
        conferma.ivaimposta[1] = 400;
        conferma.ivacodice[2] = "20";
        conferma.ivaaliquota[2] = 20;
        conferma.ivaimponibile[2] = 30000;
        conferma.ivaimposta[2] = 6000;
        precedente("00000100", conferma);
    }

    recdocumento conferma, ordine;
};

}  // namespace tradocsineuro

using namespace tradocsineuro;

// Ticked: each copy in euro, prices to the price decimals (two, as the
// parameters leave them unset) and every amount computed again from them;
// everything else as it was. The previous year unchanged.
TEST_F(TrasferimentoInEuro, ConvertiInEuroConverteLeCopie) {
    annoinlire();
    const auto prima = ::tutti<recdocumento>(nomearchivio("xx", "2002", "AB"));
    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Trasferimento documenti sospesi", "Documenti trasferiti: 2");
    trasferisci(true);
    r.verifica();
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 3u);
    const recdocumento& c = xx[1].record;
    EXPECT_EQ(campidiversi(c, conferma),
              QStringList({"prezzo", "importo", "totalemerce", "ivaimponibile", "ivaimposta"}));
    EXPECT_EQ(c.prezzo[1], 7.75);
    EXPECT_EQ(c.importo[1], 15.5);
    EXPECT_EQ(c.totalemerce, 15.5);
    EXPECT_EQ(c.ivaimponibile[0], 15.5);
    EXPECT_EQ(c.ivaimposta[0], 1.55);
    const recdocumento& o = xx[2].record;
    EXPECT_EQ(campidiversi(o, ordine),
              QStringList({"prezzo", "importo", "totalemerce", "ivaimponibile", "ivaimposta"}));
    EXPECT_EQ(o.prezzo[1], 1.29);
    EXPECT_EQ(o.importo[1], 5.16);
    EXPECT_EQ(o.totalemerce, 5.16);
    EXPECT_EQ(o.ivaimponibile[0], 5.16);
    EXPECT_EQ(o.ivaimposta[0], 1.03);
    const auto dopo = ::tutti<recdocumento>(nomearchivio("xx", "2002", "AB"));
    ASSERT_EQ(dopo.size(), prima.size());
    // But for the mark of each record carried.
    for (size_t i = 0; i < dopo.size(); ++i)
        EXPECT_EQ(campidiversi(dopo[i].record, prima[i].record), QStringList({"riservato43"}));
}

// Unticked: the copies are the records whole, as before.
TEST_F(TrasferimentoInEuro, SenzaConvertireLeCopieRestanoIntere) {
    annoinlire();
    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Trasferimento documenti sospesi", "Documenti trasferiti: 2");
    trasferisci(false);
    r.verifica();
    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 3u);
    EXPECT_EQ(campidiversi(xx[1].record, conferma), QStringList());
    EXPECT_EQ(campidiversi(xx[2].record, ordine), QStringList());
}

// Prices keep the decimals prices have in the new year, and the lines, the
// slots and the goods total follow from them as an issue computes them. At
// two decimals the cent is all a price can hold.
TEST_F(TrasferimentoInEuro, IPrezziConvertitiTengonoIDecimaliDelPrezzo) {
    struct Caso {
        qint16 decimali;
        double prezzo1, prezzo2, importo1, importo2, merce, imponibile04, imposta04, imponibile20, imposta20;
    };
    // 10 / 1936,27 = 0,0051645...; 15.000 / 1936,27 = 7,7468534...
    const Caso casi[] = {
        {5, 0.00516, 7.74685, 5.16, 15.49, 20.65, 5.16, 0.21, 15.49, 3.10},
        {2, 0.01, 7.75, 10.00, 15.50, 25.50, 10.00, 0.40, 15.50, 3.10},
    };
    const qint16 decimaliprima = bufparamr.decimaliprezzo;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.decimali);
        soloproprio();
        esercizio.documentitrasferiti = "";
        scrivi("ct", "1", esercizio);
        for (const char* codice : {"ct", "xx"}) VmxKill(nomearchivio(codice, "2002", "AB"));
        confermaduealiquote();
        bufparamr.decimaliprezzo = c.decimali;
        RisponditoreScriptato r;
        r.atteso(ui::informazione, "Trasferimento documenti sospesi", "Documenti trasferiti: 1");
        trasferisci(true);
        r.verifica();
        const auto xx = tutti<recdocumento>("xx");
        ASSERT_EQ(xx.size(), 2u);
        const recdocumento& d = xx[1].record;
        EXPECT_EQ(campidiversi(d, conferma),
                  QStringList({"prezzo", "importo", "totalemerce", "ivaimponibile", "ivaimposta"}));
        EXPECT_EQ(d.prezzo[1], c.prezzo1);
        EXPECT_EQ(d.prezzo[2], c.prezzo2);
        EXPECT_EQ(d.importo[1], c.importo1);
        EXPECT_EQ(d.importo[2], c.importo2);
        EXPECT_EQ(d.totalemerce, c.merce);
        EXPECT_EQ(d.ivaimponibile[1], c.imponibile04);
        EXPECT_EQ(d.ivaimposta[1], c.imposta04);
        EXPECT_EQ(d.ivaimponibile[2], c.imponibile20);
        EXPECT_EQ(d.ivaimposta[2], c.imposta20);
    }
    bufparamr.decimaliprezzo = decimaliprima;
}
