// The transfer of open documents from a year kept in lire into one kept in
// euro: the window's "Converti in Euro" box, and the copies it converts.
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "documents/seguito.h"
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

    // The working year with its own document alone, its mark unset; no
    // previous year.
    void daccapo() {
        soloproprio();
        esercizio.documentitrasferiti = "";
        scrivi("ct", "1", esercizio);
        for (const char* codice : {"ct", "xx"}) VmxKill(nomearchivio(codice, "2002", "AB"));
    }

    // The one open document of the previous year transferred in euro at
    // `decimali` price decimals, the count its box shows: its copy.
    recdocumento copia(qint16 decimali) {
        bufparamr.decimaliprezzo = decimali;
        RisponditoreScriptato r;
        r.atteso(ui::informazione, "Trasferimento documenti sospesi", "Documenti trasferiti: 1");
        trasferisci(true);
        r.verifica();
        const auto xx = tutti<recdocumento>("xx");
        if (xx.size() != 2u) ADD_FAILURE() << "copie: " << xx.size();
        return xx.size() == 2u ? xx[1].record : recdocumento{};
    }

    // The next stage `emissione` (a Seguito's kind to issue) of number
    // `numero`, dated 20/03/2003, continued from the document of kind
    // option `precedente` and number `numeroprecedente`, with no box.
    static void prosegui(qint16 precedente, int numeroprecedente, qint16 emissione, int numero) {
        RisponditoreScriptato r;
        Seguito s;
        s.precedente = precedente;
        s.numeroprecedente = QString::number(numeroprecedente);
        s.emissione = emissione;
        s.numero = QString::number(numero);
        s.data = "20/03/2003";
        s.spedizioneattiva = false;
        ASSERT_EQ(registraseguito(s, [] { return false; }).esito, EsitoRegistrazione::registrato);
        r.verifica();
    }

    recdocumento conferma, ordine;
};

}  // namespace tradocsineuro

using namespace tradocsineuro;

// Ticked: each copy in euro, prices to the price decimals (two, as the
// parameters leave them unset), every amount its own lire figure converted
// to the cent: 30.000 lire are 15,49, though 2 × 7,75 would be 15,50;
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
    EXPECT_EQ(campidiversi(c, suggellato(c, copiadi(conferma, "00000100"))),
              QStringList({"prezzo", "importo", "totalemerce", "ivaimponibile", "ivaimposta"}));
    EXPECT_EQ(c.prezzo[1], 7.75);
    EXPECT_EQ(c.quantita[1], 2);
    EXPECT_EQ(c.importo[1], 15.49);
    EXPECT_EQ(c.totalemerce, 15.49);
    EXPECT_EQ(c.ivaimponibile[0], 15.49);
    EXPECT_EQ(c.ivaimposta[0], 1.55);
    const recdocumento& o = xx[2].record;
    EXPECT_EQ(campidiversi(o, suggellato(o, copiadi(ordine, "00000101"))),
              QStringList({"prezzo", "importo", "totalemerce", "ivaimponibile", "ivaimposta"}));
    EXPECT_EQ(o.prezzo[1], 1.29);
    EXPECT_EQ(o.importo[1], 5.16);
    EXPECT_EQ(o.totalemerce, 5.16);
    EXPECT_EQ(o.ivaimponibile[0], 5.16);
    EXPECT_EQ(o.ivaimposta[0], 1.03);
    const auto dopo = ::tutti<recdocumento>(nomearchivio("xx", "2002", "AB"));
    ASSERT_EQ(dopo.size(), prima.size());
    // But for the mark of each record carried, naming its copy.
    for (size_t i = 0; i < dopo.size(); ++i) {
        EXPECT_EQ(campidiversi(dopo[i].record, prima[i].record), QStringList({"riservato43"}));
        EXPECT_EQ(dopo[i].record.riservato43, segnoriporto("2003", ultimacorsa(), xx[i + 1].chiave));
    }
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
    EXPECT_EQ(campidiversi(xx[1].record, suggellato(xx[1].record, copiadi(conferma, "00000100"))), QStringList());
    EXPECT_EQ(campidiversi(xx[2].record, suggellato(xx[2].record, copiadi(ordine, "00000101"))), QStringList());
}

// Prices keep the decimals prices have in the new year; the lines and the
// slots are their lire figures converted, the goods total the sum of the
// lines as they show, whatever the price decimals: at two, 1000 × 0,01
// would be 10,00 for the 10.000 lire (5,16) of the line.
TEST_F(TrasferimentoInEuro, IPrezziConvertitiTengonoIDecimaliDelPrezzo) {
    struct Caso {
        qint16 decimali;
        double prezzo1, prezzo2, importo1, importo2, merce, imponibile04, imposta04, imponibile20, imposta20;
    };
    // 10 / 1936,27 = 0,0051645...; 15.000 / 1936,27 = 7,7468534...; the
    // lines 10.000 and 30.000 lire, each its slot; the goods 5,16 + 15,49
    // (the 40.000 lire alone would be 20,66, a cent more than the lines
    // print); the VAT 400 and 6.000 lire, 0,21 and 3,10, as 4 % of 5,16 and
    // 20 % of 15,49.
    const Caso casi[] = {
        {5, 0.00516, 7.74685, 5.16, 15.49, 20.65, 5.16, 0.21, 15.49, 3.10},
        {2, 0.01, 7.75, 5.16, 15.49, 20.65, 5.16, 0.21, 15.49, 3.10},
    };
    const qint16 decimaliprima = bufparamr.decimaliprezzo;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.decimali);
        daccapo();
        confermaduealiquote();
        const recdocumento d = copia(c.decimali);
        EXPECT_EQ(campidiversi(d, suggellato(d, copiadi(conferma, "00000100"))),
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

// What the customer agreed keeps its value through "Converti in Euro".
// Confirmation 1 to customer 00051, A1 12 × 12.345 = 148.140 lire, VAT
// 29.628, total 177.768: at two price decimals 6,38 a piece, the line and
// the goods 76,51 (12 × 6,38 would be 76,56), VAT 15,30, total 91,81. At
// five, A1 4 × 12.259 = 49.036 lire, VAT 9.807: 6,33125 a piece, the line
// 25,32 (4 × 6,33125 = 25,325 would be 25,33), VAT 5,06, total 30,38.
TEST_F(TrasferimentoInEuro, IlValoreConcordatoInLireResta) {
    struct Caso {
        qint16 decimali;
        double quantita, prezzolire;
        double prezzo, importo, iva, totale;
    };
    const Caso casi[] = {
        {2, 12, 12345, 6.38, 76.51, 15.30, 91.81},
        {5, 4, 12259, 6.33125, 25.32, 5.06, 30.38},
    };
    const qint16 decimaliprima = bufparamr.decimaliprezzo;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.decimali);
        daccapo();
        archiviprecedenti();
        conferma = documento({{2, "00001", "20021210"}}, "00051");
        rigainlire(conferma, c.quantita, c.prezzolire, "20", 1, 20);
        precedente("00000100", conferma);
        const recdocumento d = copia(c.decimali);
        EXPECT_EQ(d.numero[2], "00001");
        EXPECT_EQ(d.intestatario, "00051");
        EXPECT_EQ(d.quantita[1], c.quantita);
        EXPECT_EQ(d.prezzo[1], c.prezzo);
        EXPECT_EQ(d.importo[1], c.importo);
        EXPECT_EQ(d.totalemerce, c.importo);
        EXPECT_EQ(d.ivaimponibile[1], c.importo);
        EXPECT_EQ(d.ivaimposta[1], c.iva);
        double totale = 0;
        for (size_t j = 0; j < 25; ++j) totale += d.ivaimponibile[j] + d.ivaimposta[j];
        EXPECT_DOUBLE_EQ(totale, c.totale);
    }
    bufparamr.decimaliprezzo = decimaliprima;
}

// A confirmation of five lines of 2 × 15.000 lire at 20 % (30.000 each,
// 15,49 alone) carried into euro, its lines a split of the 150.000 lire of
// their slot (77,47): 15,50, 15,50, 15,49, 15,49, 15,49, VAT 15,49. Invoiced
// in the new year, the invoice carries the lines' amounts as stored, none
// valued again from 7,75 × 2: the lines, the slot, the movements' values,
// the VAT register (77,47 and 15,49) and the deadlines (92,96 in two
// instalments of 46,48) all show the one figure.
TEST_F(TrasferimentoInEuro, UnaConfermaDiPiuRigheConvertitaSiFatturaConISuoiImporti) {
    daccapo();
    archiviprecedenti();
    conferma = documento({{2, "00005", "20021210"}}, "00001");
    righe(conferma, {{"A1", 2}, {"B2", 2}, {"C3", 2}, {"A1", 2}, {"B2", 2}});
    for (size_t i = 1; i <= 5; ++i) {
        conferma.prezzo[i] = 15000;
        conferma.importo[i] = 30000;
        conferma.codiceiva[i] = "20";
    }
    conferma.totalemerce = 150000;
    conferma.ivacodice[1] = "20";
    conferma.ivaaliquota[1] = 20;
    conferma.ivaimponibile[1] = 150000;
    conferma.ivaimposta[1] = 30000;
    precedente("00000100", conferma);
    const recdocumento c = copia(2);
    const std::vector<double> importi = {15.50, 15.50, 15.49, 15.49, 15.49};
    for (size_t i = 1; i <= 5; ++i) {
        EXPECT_EQ(c.importo[i], importi[i - 1]) << i;
        EXPECT_EQ(c.prezzo[i], 7.75) << i;
        EXPECT_EQ(c.quantita[i], 2) << i;
    }
    EXPECT_EQ(c.totalemerce, 77.47);
    EXPECT_EQ(c.ivaimponibile[1], 77.47);
    EXPECT_EQ(c.ivaimposta[1], 15.49);

    prosegui(2, 5, 6, 1);

    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 2u);
    const recdocumento& fattura = xx[1].record;
    EXPECT_FALSE(fattura.numero[6].isEmpty());
    // The stage, its registration, movements and shipping written; not a
    // figure of the lines or the slots.
    EXPECT_EQ(campidiversi(fattura, c), QStringList({"numero(6)", "data(6)", "fatturaaccomp", "numreg",
                                                      "idmovimento", "porto", "amezzo"}));
    std::vector<double> valori;
    for (const auto& m : tutti<recmovimento>("mm")) valori.push_back(m.record.valore);
    std::sort(valori.begin(), valori.end());
    EXPECT_EQ(valori, std::vector<double>({15.49, 15.49, 15.49, 15.50, 15.50}));
    const auto iv = tutti<recivavendite>("iv");
    ASSERT_EQ(iv.size(), 1u);
    EXPECT_EQ(iv[0].record.imponibile, 77.47);
    EXPECT_EQ(iv[0].record.imposta, 15.49);
    std::vector<double> rate;
    for (const auto& d : tutti<recscadenzacliente>("sd")) rate.push_back(d.record.importo);
    EXPECT_EQ(rate, std::vector<double>({46.48, 46.48}));
}

// Each VAT code's taxable amount of the copy is its lire taxable amount
// converted to the cent, whatever cash discount or charges made it, the VAT
// the VAT on it; the lines split the code's converted goods; the charges are
// their lire figures converted. A delivery note continued from the copy,
// and the deferred invoice continued from that, carry the same amounts
// into the record, the VAT register and the deadlines.
// - A1 1 × 10.000 at 20 %, cash discount 2 %: discount 200, taxable 9.800
//   lire. The line and the goods 5,16; taxable 5,06 (9.800 / 1936,27 =
//   5,0613; 5,16 less 2 % would be cut to 5,05), VAT 1,012, 1,01; total 6,07.
// - A1 2 × 25.000 = 50.000 at 20 % and B2 1 × 30.000 at 10 %, charges of
//   5.000 and 2.000 lire in the taxable amounts: 55.000 and 32.000 lire.
//   Prices 12,91 and 15,49, lines 25,82 and 15,49, goods 41,31; charges 2,58
//   and 1,03; taxable 28,41 (28,4051; the line and the charge make 28,40),
//   VAT 5,682, 5,68; taxable 16,53 (16,5266; 16,52), VAT 1,653, 1,65; total
//   52,27.
// - At five price decimals A1 2 × 26.702 = 53.404 at 20 %, cash discount
//   2 %: discount 1.068, taxable 52.336 lire. Price 13,79043 (13,790432),
//   the line and the goods 27,58 (27,5809); taxable 27,03 (27,0293; 27,58
//   less 2 % would be cut to 27,02), VAT 5,406, 5,41; total 32,44.
TEST_F(TrasferimentoInEuro, OgniImponibileEIlSuoImponibileInLireConvertito) {
    struct Riga {
        const char* codice;
        double quantita, prezzolire;
        const char* iva;
    };
    struct Caso {
        const char* nome;
        qint16 decimali, scontocassa;
        std::vector<Riga> righe;
        double imponibile20lire, imponibile10lire, aggiuntivo1lire, aggiuntivo2lire;
        std::vector<double> prezzi, importi;
        double merce, imponibile20, imposta20, imponibile10, imposta10, aggiuntivo1, aggiuntivo2, totale;
    };
    const Caso casi[] = {
        {"sconto cassa", 2, 2, {{"A1", 1, 10000, "20"}}, 9800, 0, 0, 0, {5.16}, {5.16},
         5.16, 5.06, 1.01, 0, 0, 0, 0, 6.07},
        {"spese e due aliquote", 2, 0, {{"A1", 2, 25000, "20"}, {"B2", 1, 30000, "10"}}, 55000, 32000, 5000, 2000,
         {12.91, 15.49}, {25.82, 15.49}, 41.31, 28.41, 5.68, 16.53, 1.65, 2.58, 1.03, 52.27},
        {"cinque decimali", 5, 2, {{"A1", 2, 26702, "20"}}, 52336, 0, 0, 0, {13.79043}, {27.58},
         27.58, 27.03, 5.41, 0, 0, 0, 0, 32.44},
    };
    // The figures of a record, in one line.
    const auto cifre = [](const recdocumento& d) {
        QStringList c;
        for (size_t i = 1; i <= 3; ++i) c << QString::number(d.prezzo[i]) << QString::number(d.importo[i]);
        for (size_t j = 1; j <= 2; ++j)
            c << QString::number(d.ivaimponibile[j]) << QString::number(d.ivaimposta[j]);
        c << QString::number(d.totalemerce) << QString::number(d.scontocassa) << QString::number(d.importoaggiuntivo1)
          << QString::number(d.importoaggiuntivo2);
        return c.join(' ');
    };
    const qint16 decimaliprima = bufparamr.decimaliprezzo;
    int numero = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ++numero;
        daccapo();
        archiviprecedenti();
        conferma = documento({{2, QString("%1").arg(numero, 5, 10, QChar('0')), "20021210"}}, "00001");
        conferma.totalemerce = 0;
        for (size_t i = 0; i < c.righe.size(); ++i) {
            const Riga& r = c.righe[i];
            conferma.codice[i + 1] = r.codice;
            conferma.descrizione[i + 1] = QString("Riga ") + r.codice;
            conferma.quantita[i + 1] = r.quantita;
            conferma.prezzo[i + 1] = r.prezzolire;
            conferma.importo[i + 1] = r.quantita * r.prezzolire;
            conferma.codiceiva[i + 1] = r.iva;
            conferma.totalemerce += r.quantita * r.prezzolire;
        }
        conferma.scontocassa = c.scontocassa;
        conferma.importoaggiuntivo1 = c.aggiuntivo1lire;
        conferma.importoaggiuntivo2 = c.aggiuntivo2lire;
        conferma.ivacodice[1] = "20";
        conferma.ivaaliquota[1] = 20;
        conferma.ivaimponibile[1] = c.imponibile20lire;
        conferma.ivaimposta[1] = std::round(c.imponibile20lire * 0.2);
        conferma.ivacodice[2] = "10";
        conferma.ivaaliquota[2] = 10;
        conferma.ivaimponibile[2] = c.imponibile10lire;
        conferma.ivaimposta[2] = std::round(c.imponibile10lire * 0.1);
        precedente("00000100", conferma);
        const recdocumento d = copia(c.decimali);
        for (size_t i = 0; i < c.righe.size(); ++i) {
            EXPECT_EQ(d.prezzo[i + 1], c.prezzi[i]) << i + 1;
            EXPECT_EQ(d.importo[i + 1], c.importi[i]) << i + 1;
            EXPECT_EQ(d.quantita[i + 1], c.righe[i].quantita) << i + 1;
        }
        EXPECT_EQ(d.totalemerce, c.merce);
        EXPECT_EQ(d.scontocassa, c.scontocassa);
        EXPECT_EQ(d.ivaimponibile[1], c.imponibile20);
        EXPECT_EQ(d.ivaimposta[1], c.imposta20);
        EXPECT_EQ(d.ivaimponibile[2], c.imponibile10);
        EXPECT_EQ(d.ivaimposta[2], c.imposta10);
        EXPECT_EQ(d.importoaggiuntivo1, c.aggiuntivo1);
        EXPECT_EQ(d.importoaggiuntivo2, c.aggiuntivo2);
        Importo totale;
        for (size_t j = 0; j < 25; ++j)
            totale = totale + Importo::dadouble(d.ivaimponibile[j]) + Importo::dadouble(d.ivaimposta[j]);
        EXPECT_EQ(totale.adouble(), c.totale);

        // The delivery note, then the deferred invoice, each of number
        // `seguito` (the working year holds delivery note 1).
        const int seguito = 10 + numero;
        for (auto [precedente, emissione] : {std::pair<qint16, qint16>{2, 4}, {5, 5}}) {
            prosegui(precedente, precedente == 2 ? numero : seguito, emissione, seguito);
            const auto xx = tutti<recdocumento>("xx");
            ASSERT_EQ(xx.size(), 2u);
            EXPECT_EQ(cifre(xx[1].record), cifre(d));
        }
        const recdocumento fattura = tutti<recdocumento>("xx")[1].record;
        EXPECT_EQ(fattura.numero[4].toInt(), seguito);
        EXPECT_EQ(fattura.numero[6].toInt(), seguito);
        QStringList registro;
        for (const auto& l : tutti<recivavendite>("iv"))
            if (l.record.numerodocumento.toInt() == seguito)
                registro << l.record.codiceiva + ": " + QString::number(l.record.imponibile) + " " +
                                QString::number(l.record.imposta);
        QStringList attese{"20: " + QString::number(c.imponibile20) + " " + QString::number(c.imposta20)};
        if (c.imponibile10 != 0)
            attese << "10: " + QString::number(c.imponibile10) + " " + QString::number(c.imposta10);
        registro.sort();
        attese.sort();
        EXPECT_EQ(registro, attese);
        Importo rate;
        for (const auto& l : tutti<recscadenzacliente>("sd"))
            if (l.record.numerofattura.toInt() == seguito) rate = rate + Importo::dadouble(l.record.importo);
        EXPECT_EQ(rate.adouble(), c.totale);
    }
    bufparamr.decimaliprezzo = decimaliprima;
}
