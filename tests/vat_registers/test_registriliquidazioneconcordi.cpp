// The purchases and receipts registers against the settlement and the VAT
// position: a rate-0 code that carries VAT, and a code whose taxable nets to
// 0, are totalled as the settlement totals them, in euro and in lire.
#include "registriprova.h"
#include "vat_registers/registri.h"
#include "vat_settlement/liquidazione.h"

namespace registriconcordi {

// The fixture's table and "20" 20 %, "E8", "N8" and "FC" at rate 0, "IN"
// 20 % non-deductible, "10" 10 %; an empty balances record.
class Concordi : public RegistriProva {
public:
    void SetUp() override {
        RegistriProva::SetUp();
        slot(5, "20", 20, 0, "Iva 20%");
        slot(6, "E8", 0, 0, "Esente art.10");
        slot(7, "N8", 0, 0, "Non imponibile");
        slot(8, "FC", 0, 0, "Fuori campo");
        slot(9, "IN", 20, 100, "Indetraibile");
        slot(10, "10", 10, 0, "Iva 10%");
        scrivi("si", "1", recsaldiiva{});
    }
    inline static const QString corta = QString(50, QChar(0x00AF));
    inline static const QString corta65 = QString(65, QChar(0x00AF));
    inline static const QString intesta = "Aliquota             Imponibile       Imposta";
    static QString sp(int n) { return QString(n, ' '); }
    static QString d14(const QString& s) { return s.rightJustified(14); }

    // An amount of the case in euro ("1.000,00") or in lire, a thousand times
    // as much ("1.000.000"); the euro text with its two decimals.
    static QString cifra(const char* euro, bool ineuro) {
        if (ineuro) return euro;
        QString t = QString(euro).chopped(3);
        if (t.isEmpty() || t == "-") return t;
        const bool meno = t.startsWith('-');
        if (meno) t.remove(0, 1);
        t = QLocale(QLocale::Italian).toString(t.remove('.').toLongLong() * 1000);
        return meno ? "-" + t : t;
    }

    static recivaacquisti acquisto(const char* protocollo, double imponibile, const char* codice, const char* aliquota,
                            double imposta) {
        recivaacquisti r;
        r.mese = "03";
        r.protocollo = protocollo;
        r.numerodocumento = "1";
        r.datadocumento = r.datareg = "10/03/2003";
        r.intestatario = "00052";
        r.imponibile = imponibile;
        r.codiceiva = codice;
        r.aliquota = aliquota;
        r.imposta = imposta;
        r.chiavedata = QString("20030310") + protocollo;
        return r;
    }

    static recivacorrispettivi corrispettivo(const char* giorno, double imponibile, const char* codice, const char* aliquota,
                                      double imposta) {
        recivacorrispettivi r;
        r.mese = "03";
        r.datareg = QString("200303") + giorno;
        r.descrizione = "Corrispettivo";
        r.imponibile = imponibile;
        r.codiceiva = codice;
        r.aliquota = aliquota;
        r.imposta = imposta;
        return r;
    }
    // March's settlement, periodic and annual, in euro or in lire.
    static liquidazione::OpzioniLiquidazione marzo(bool ineuro) {
        liquidazione::OpzioniLiquidazione o;
        o.periodo.mese = 3;
        o.ineuro = ineuro;
        return o;
    }
};

}  // namespace registriconcordi

using RegistriLiquidazioneConcordi = registriconcordi::Concordi;

// One invoice of 1.000,00 at "20", 300,00 at "E8" with 15,00 of VAT typed,
// 100,00 at "N8", 50,00 at "FC", 200,00 at "IN" (40,00 non-deductible), and
// a credit note of 100,00 at "20": the register's deductible VAT is 195,00,
// the settlement's and the position's; every VAT printed lies in a total,
// 195,00 + 40,00 = 235,00, the VAT of the entries.
TEST_F(RegistriLiquidazioneConcordi, AcquistiAliquotaZeroConIva) {
    for (const bool ineuro : {true, false}) {
        SCOPED_TRACE(ineuro ? "euro" : "lire");
        const double k = ineuro ? 1 : 1000;
        svuota("ia");
        righe<recivaacquisti>("ia", {acquisto("00001", 1000 * k, "20", " 20", 200 * k),
                                     acquisto("00001", 300 * k, "E8", " 0", 15 * k),
                                     acquisto("00001", 100 * k, "N8", " 0", 0),
                                     acquisto("00001", 50 * k, "FC", " 0", 0),
                                     acquisto("00001", 200 * k, "IN", " 20", 40 * k),
                                     acquisto("00002", -100 * k, "20", " 20", -20 * k)});
        auto c = [ineuro](const char* euro) { return cifra(euro, ineuro); };
        OpzioniRegistro o;
        o.mese = 3;
        o.ineuro = ineuro;
        const QStringList s = registroacquisti(o).pagine.back();
        const QStringList attese{"IVA NORMALE",
                                 intesta,
                                 "20" + sp(15) + d14(c("900,00")) + d14(c("180,00")),
                                 "Esente art.10" + sp(4) + d14(c("300,00")) + d14(c("15,00")),
                                 corta,
                                 sp(17) + d14(c("1.200,00")) + d14(c("195,00")),
                                 corta,
                                 "  ",
                                 "  ",
                                 "IVA INDETRAIBILE",
                                 intesta,
                                 "20" + sp(15) + d14(c("200,00")) + d14(c("40,00")),
                                 corta,
                                 sp(17) + d14(c("200,00")) + d14(c("40,00")),
                                 corta,
                                 "  ",
                                 "  ",
                                 "ESENTE - NON SOGGETTO",
                                 "Articolo           Imponibile  ",
                                 "Non imponibile " + d14(c("100,00")),
                                 "Fuori campo    " + d14(c("50,00")),
                                 corta,
                                 sp(15) + d14(c("150,00")),
                                 corta};
        EXPECT_EQ(s.mid(s.indexOf("IVA NORMALE")), attese);

        // The settlement prints the same deductible VAT and counts it, as the
        // position does.
        const liquidazione::Situazione p = liquidazione::situazioneiva(marzo(ineuro).periodo);
        EXPECT_EQ(p.ivaacquisti, 195 * k);
        for (const liquidazione::Liquidazione& l :
             {liquidazione::liquidazioneperiodica(marzo(ineuro)), liquidazione::liquidazioneannuale(marzo(ineuro))}) {
            EXPECT_EQ(l.risultato.ivaacquisti, 195 * k);
            const qsizetype normale = l.righe.indexOf("IVA NORMALE");
            ASSERT_GE(normale, 0);
            EXPECT_EQ(l.righe[normale + 5], sp(17) + d14(c("1.200,00")) + d14(c("195,00")));
            EXPECT_TRUE(l.righe.contains("Iva acquisti:      " + c("195,00").rightJustified(15)));
        }
    }
}

// Takings of 100,00 at "20", then -100,00 with -18,00 typed, 60,00 at "E8"
// with 3,00 typed and 1.000,00 at "10": "20" nets to 0 taxable and keeps its
// 2,00 of VAT in the totals; the grand VAT 105,00 is the settlement's and the
// position's.
TEST_F(RegistriLiquidazioneConcordi, CorrispettiviImponibileCheSiAnnulla) {
    for (const bool ineuro : {true, false}) {
        SCOPED_TRACE(ineuro ? "euro" : "lire");
        const double k = ineuro ? 1 : 1000;
        svuota("ic");
        righe<recivacorrispettivi>("ic", {corrispettivo("03", 100 * k, "20", " 20", 20 * k),
                                          corrispettivo("04", -100 * k, "20", " 20", -18 * k),
                                          corrispettivo("05", 60 * k, "E8", " 0", 3 * k),
                                          corrispettivo("10", 1000 * k, "10", " 10", 100 * k)});
        auto c = [ineuro](const char* euro) { return cifra(euro, ineuro); };
        // The row columns of the register: 9, 10 and 10 wide, no grouping.
        auto r = [ineuro](double x) {
            return formattanumero(x, ineuro ? QStringLiteral("######0.00") : QStringLiteral("##########"));
        };
        OpzioniRegistro o;
        o.mese = 3;
        o.ineuro = ineuro;
        const QStringList s = registrocorrispettivi(o).pagine.back();
        const QStringList righe{
            "03/03  " + QString("Corrispettivo").leftJustified(30) + r(100 * k).rightJustified(9) + "  20 " +
                r(20 * k).rightJustified(9) + r(120 * k).rightJustified(10) + "  " + QString("Iva 20%").leftJustified(15) +
                sp(10),
            "04/03  " + QString("Corrispettivo").leftJustified(30) + r(-100 * k).rightJustified(9) + "  20 " +
                r(-18 * k).rightJustified(9) + r(-118 * k).rightJustified(10) + "  " +
                QString("Iva 20%").leftJustified(15) + sp(10),
            "05/03  " + QString("Corrispettivo").leftJustified(30) + r(60 * k).rightJustified(9) + sp(5) +
                r(3 * k).rightJustified(9) + r(63 * k).rightJustified(10) + "  " +
                QString("Esente art.10").leftJustified(15) + sp(10),
            "10/03  " + QString("Corrispettivo").leftJustified(30) + r(1000 * k).rightJustified(9) + "  10 " +
                r(100 * k).rightJustified(9) + r(1100 * k).rightJustified(10) + "  " +
                QString("Iva 10%").leftJustified(15) + sp(10)};
        const qsizetype prima = s.indexOf(righe[0]);
        ASSERT_GE(prima, 0) << s.join('\n').toStdString();
        EXPECT_EQ(s.mid(prima, 4), righe);
        const QStringList totali{"T O T A L I",
                                 intesta + "        Totale",
                                 "20" + sp(15) + d14("") + d14(c("2,00")) + d14(c("2,00")),
                                 "Esente art.10" + sp(4) + d14(c("60,00")) + d14(c("3,00")) + d14(c("63,00")),
                                 "10" + sp(15) + d14(c("1.000,00")) + d14(c("100,00")) + d14(c("1.100,00")),
                                 corta65,
                                 sp(17) + d14(c("1.060,00")) + d14(c("105,00")) + d14(c("1.165,00")),
                                 corta65};
        EXPECT_EQ(s.mid(s.indexOf("T O T A L I")), totali);

        EXPECT_EQ(liquidazione::situazioneiva(marzo(ineuro).periodo).ivacorrispettivi, 105 * k);
        for (const liquidazione::Liquidazione& l :
             {liquidazione::liquidazioneperiodica(marzo(ineuro)), liquidazione::liquidazioneannuale(marzo(ineuro))}) {
            EXPECT_EQ(l.risultato.ivacorrispettivi, 105 * k);
            EXPECT_TRUE(l.righe.contains("Iva corrispettivi: " + c("105,00").rightJustified(15)));
        }
    }
}
