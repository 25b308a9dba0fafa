// The periodic and the annual settlement line by line, in lire and euro.

#include "platform/isam/guasti.h"
#include "vat_registers/registriprova.h"
#include "vat_settlement/liquidazione.h"
#include "vat_settlement/righeregistri.h"

using namespace liquidazione;

namespace {

// Checks the text lines and the numeric result of the periodic and annual settlement against lists
// built by hand. Small helpers compose the expected lines with the column widths of the layout.
// The fixture starts each test with zero balances, and the tests then add purchase, sale and
// receipt rows, set options and call liquidazioneperiodica or liquidazioneannuale. Later tests
// cover the spreading of takings over the purchase rates, failed reads, amounts wider than their
// column and codes changed in the table after use. Balances and rows must be written before the
// settlement call, as it reads them from the archives.
const QString lunga(95, QChar(0x00AF));
const QString corta(50, QChar(0x00AF));
const QString testa = "Aliquota             Imponibile       Imposta";
QString sp(int n) { return QString(n, ' '); }
// rightJustified does not cut a longer text and adds no blank before it, so a text of 14 or more
// characters would touch its left neighbour. The tests on wide amounts therefore spell those
// blanks out instead of relying on this helper.
QString d14(const QString& s) { return s.rightJustified(14); }

// A rate row, a totals row, an exempt row and its total, a receipts row of
// rate 0, a result row.
QString aliq(const QString& a, const QString& imp, const QString& iva) {
    // 4 for the rate plus 13 blanks make the 17 that a totals row leaves empty, so both kinds of
    // row line up. A rate of five characters such as "12.75" is not cut and moves its row one
    // place to the right.
    return a.leftJustified(4) + sp(13) + d14(imp) + d14(iva);
}
QString tot(const QString& imp, const QString& iva) { return sp(17) + d14(imp) + d14(iva); }
// The exempt block gives the description 15 columns and has no VAT column. Longer descriptions are
// not cut here, so a test that needs the cut form must pass or write it already cut.
QString es(const QString& descrizione, const QString& imp) { return descrizione.leftJustified(15) + d14(imp); }
QString estot(const QString& imp) { return sp(15) + d14(imp); }
// In the receipts block the description takes 17 columns, the rate and its blanks together, so the
// amounts stay under those of the rate rows. An empty `iva` still fills its 14 columns with
// blanks.
QString corr0(const QString& descrizione, const QString& imp, const QString& iva) {
    return descrizione.leftJustified(17) + d14(imp) + d14(iva);
}
// Each label passed in is already padded to 19 characters, trailing blanks included. The amount
// gets 15 columns here, one more than in the blocks above.
QString ris(const QString& etichetta, const QString& importo) { return etichetta + importo.rightJustified(15); }

QStringList azienda(bool intestazione = true) {
    // Without the heading the four lines remain as empty strings, so the number and the position
    // of the lines that follow do not change.
    if (!intestazione) return {QString(), QString(), QString(), QString()};
    return {"Ditta Prova Srl", "Via Roma 1", "Milano", "P.IVA 01234567890"};
}
QStringList testataperiodica(const QString& periodo, bool intestazione = true) {
    // The last line of the heading is one blank, not an empty string. The lists are compared
    // exactly, so the two are not interchangeable.
    return QStringList{lunga, sp(28) + "LIQUIDAZIONE IVA  " + periodo + "  Anno: 2003"} + azienda(intestazione) +
           QStringList{lunga, " "};
}
QStringList testataannuale(bool intestazione = true) {
    return QStringList{lunga, sp(35) + "LIQUIDAZIONE IVA Anno: 2003"} + azienda(intestazione) + QStringList{lunga, " "};
}
const QStringList esente{"ESENTE - NON SOGGETTO", "Articolo           Imponibile  "};
// Copies `corta` during static initialisation, which runs in order of declaration within a source
// file: `corta` must stay above it, or the copy would be taken from a string not yet constructed.
const QStringList fineesente{corta};

// Slots "E" (0, "Art. 10"), "A1" (20), "B" (10), "N" (20, non-deductible),
// "Q" (4.5); record "1" of "si" with the balances given.
class Stampa : public RegistriProva {
public:
    // The base SetUp runs first, then the balances are written as zeros. A test that says nothing
    // about balances thus starts from "Credito precedente" 0; one that needs others calls saldi
    // again before the settlement.
    void SetUp() override {
        RegistriProva::SetUp();
        saldi(Saldi{});
    }
    // Puts the whole array in the one record "1", so a call sets all the balances together.
    // Callers start from `Saldi s{}`, which zeroes the entries they do not assign.
    static void saldi(const Saldi& s) {
        recsaldiiva r;
        r.saldo = s;
        scrivi("si", "1", r);
    }
    // Only the month and the currency are set and the other options keep their defaults. The
    // expected lists show that the company heading is on by default, as tests that want it off
    // clear `intestazione` themselves.
    static OpzioniLiquidazione mese(int m, bool ineuro) {
        OpzioniLiquidazione o;
        o.periodo.mese = m;
        o.ineuro = ineuro;
        return o;
    }
    // Month 12 lies outside the 2nd and 3rd quarters, the ones asked for in these tests. A
    // settlement that went by the month instead of the quarter would pick other rows and fail the
    // comparison.
    static OpzioniLiquidazione trimestre(int q, bool ineuro) {
        OpzioniLiquidazione o;
        o.periodo.trimestrale = true;
        o.periodo.mese = 12;  // taken, not used
        o.periodo.trimestre = q;
        o.ineuro = ineuro;
        return o;
    }
};

TEST_F(Stampa, PeriodicaLireSecondoTrimestre) {
    // Only April to June may count: the March and July rows carry small odd amounts that would
    // show in the totals. "b" in lower case must land on slot "B", and the 7777 of the row without
    // a code must not appear in any line.
    righe<recivaacquisti>("ia", {acquisto("04", "A1", 1000000, 200000), acquisto("05", "b", 500000, 50000),
                                 acquisto("06", "N", 100000, 20000), acquisto("05", "E", 300000, 0),
                                 acquisto("03", "A1", 999, 199), acquisto("07", "B", 1000, 100),
                                 acquisto("05", "", 0, 0, 7777)});
    // The credit note of 500.000 is netted within its rate, 2.000.000 - 500.000 = 1.500.000, while
    // slot "B" is left with a negative sum and still gets its row, -30.000 and -3.000.
    righe<recivavendite>("iv", {vendita("04", "A1", 2000000, 400000), vendita("05", "A1", -500000, -100000),
                                vendita("05", "B", -30000, -3000), vendita("06", "Q", 100000, 4500),
                                vendita("04", "N", 50000, 10000), vendita("06", "E", 70000, 0)});
    righe<recivacorrispettivi>("ic", {corrispettivo("04", "A1", 800000, 160000), corrispettivo("06", "E", 40000, 0),
                                      corrispettivo("06", "N", 10000, 2000), corrispettivo("01", "A1", 5, 1)});
    Saldi s{};
    // The 2nd quarter carries forward entry 1, the quarter before it. The 777 in entry 13 is there
    // to show that this entry is not taken here; it serves the first period and the annual
    // settlement.
    s[1] = -20000;
    s[13] = 777;
    saldi(s);
    OpzioniLiquidazione o = trimestre(2, false);
    o.nota1 = "Versamento entro il 16";

    const Liquidazione l = liquidazioneperiodica(o);

    // The whole list is compared, so a missing, extra or displaced line fails as much as a wrong
    // amount. Rows follow the order of the table's slots, not that of the registers: sales under
    // "Q" are printed after "N" although stored before.
    const QStringList attese =
        testataperiodica("2° Trimestre") +
        QStringList{sp(19) + "IVA ACQUISTI", corta, "IVA NORMALE", testa,
                    aliq("20", "1.000.000", "200.000"), aliq("10", "500.000", "50.000"), corta,
                    tot("1.500.000", "250.000"), corta,
                    "IVA INDETRAIBILE", testa, aliq("20", "100.000", "20.000"), corta, tot("100.000", "20.000"),
                    corta} +
        esente + QStringList{es("Art. 10", "300.000"), corta, estot("300.000"), corta, " ", " "} +
        QStringList{sp(19) + "IVA VENDITE ", corta, "IVA NORMALE", testa,
                    aliq("20", "1.500.000", "300.000"), aliq("10", "-30.000", "-3.000"),
                    aliq("20", "50.000", "10.000"),  // a sale's VAT is owed whatever the code's marker
                    aliq("4.5", "100.000", "4.500"), corta, tot("1.620.000", "311.500"), corta} +
        esente + QStringList{es("Art. 10", "70.000"), corta, estot("70.000"), corta, " ", " "} +
        QStringList{sp(18) + "CORRISPETTIVI", corta, testa,
                    corr0("Art. 10", "40.000", ""), aliq("20", "800.000", "160.000"), aliq("20", "10.000", "2.000"),
                    corta, tot("850.000", "162.000"), corta, "  "} +
        QStringList{ris("Debito precedente :", "20.000"), ris("Iva acquisti:      ", "250.000"),
                    ris("Iva vendite:       ", "311.000"), ris("Iva corrispettivi: ", "162.000"), corta,
                    ris("Iva a debito:      ", "243.000"), corta, " ", "Versamento entro il 16", ""};
    EXPECT_EQ(l.righe, attese);
    EXPECT_FALSE(l.ventilazioneimpossibile);
    // The sign tells debit from credit, while the printed amount has none. In lire: -20.000 +
    // 250.000 - 311.000 - 162.000 = -243.000, where the sales VAT of 311.500 has already been
    // brought to 311.000.
    EXPECT_EQ(l.risultato.saldoliquidazione, -243000);
}

TEST_F(Stampa, PeriodicaEuroMeseSenzaIntestazione) {
    // 0,10 + 0,20 - 0,30 is exactly 0: no "0,00" row for "B".
    righe<recivaacquisti>("ia", {acquisto("03", "A1", 1234.56, 246.91), acquisto("03", "B", 0.10, 0.01),
                                 acquisto("03", "B", 0.20, 0.02), acquisto("03", "B", -0.30, -0.03),
                                 acquisto("03", "E", 100, 0), acquisto("02", "A1", 50, 10)});
    righe<recivavendite>("iv", {vendita("03", "A1", 2000, 400), vendita("03", "Q", 0.10, 0.10),
                                vendita("03", "q", 0.20, 0.20), vendita("03", "Q", -0.30, -0.30)});
    righe<recivacorrispettivi>("ic", {corrispettivo("03", "A1", 500, 100)});
    Saldi s{};
    // March takes its opening balance from entry 2, the month before. The result is 10,50 + 246,91
    // - 400,00 - 100,00 = -242,59, printed as a debit without its sign.
    s[2] = 10.5;
    saldi(s);
    OpzioniLiquidazione o = mese(3, true);
    o.intestazione = false;
    o.nota2 = "Nota due";

    const Liquidazione l = liquidazioneperiodica(o);

    // A block with no rows still prints its headings and a totals row with blank amounts, as the
    // non-deductible purchases and the exempt sales do here. The first note is unset but keeps its
    // line as an empty string, so the second note stays last.
    const QStringList attese =
        testataperiodica("Mese: Marzo", false) +
        QStringList{sp(19) + "IVA ACQUISTI", corta, "IVA NORMALE", testa, aliq("20", "1.234,56", "246,91"), corta,
                    tot("1.234,56", "246,91"), corta, "IVA INDETRAIBILE", testa, corta, tot("", ""), corta} +
        esente + QStringList{es("Art. 10", "100,00"), corta, estot("100,00"), corta, " ", " "} +
        QStringList{sp(19) + "IVA VENDITE ", corta, "IVA NORMALE", testa, aliq("20", "2.000,00", "400,00"), corta,
                    tot("2.000,00", "400,00"), corta} +
        esente + QStringList{corta, estot(""), corta, " ", " "} +
        QStringList{sp(18) + "CORRISPETTIVI", corta, testa, aliq("20", "500,00", "100,00"), corta,
                    tot("500,00", "100,00"), corta, "  "} +
        QStringList{ris("Credito precedente:", "10,50"), ris("Iva acquisti:      ", "246,91"),
                    ris("Iva vendite:       ", "400,00"), ris("Iva corrispettivi: ", "100,00"), corta,
                    ris("Iva a debito:      ", "242,59"), corta, " ", "", "Nota due"};
    EXPECT_EQ(l.righe, attese);
}

TEST_F(Stampa, RisultatoArrotondatoAlleMigliaia) {
    righe<recivaacquisti>("ia", {acquisto("01", "A1", 438270, 87654)});
    righe<recivavendite>("iv", {vendita("01", "A1", 617280, 123456)});
    righe<recivacorrispettivi>("ic", {corrispettivo("01", "A1", 227500, 45500)});
    Saldi s{};
    // January has no earlier month in the year, so its opening balance comes from entry 13.
    s[13] = 30000;
    saldi(s);

    const Liquidazione l = liquidazioneperiodica(mese(1, false));

    // Each VAT is rounded to thousands before the sum: 30.000 + 88.000 - 123.000 - 45.000 =
    // -50.000. Rounding only the final figure would give 51.000, from 30.000 + 87.654 - 123.456 -
    // 45.500 = -51.302. An exact half goes down, 45.500 to 45.000. Two of the amounts are typed
    // with their blanks, so the width of 15 is also checked without the helper.
    const QStringList attese{ris("Credito precedente:", "30.000"),
                             "Iva acquisti:      " + QString("         88.000"),
                             ris("Iva vendite:       ", "123.000"),
                             ris("Iva corrispettivi: ", "45.000"),
                             corta,
                             "Iva a debito:      " + QString("         50.000"),
                             corta,
                             " ",
                             "",
                             ""};
    EXPECT_EQ(l.righe.mid(l.righe.size() - 10), attese);
    // The unrounded sums stay in their blocks.
    EXPECT_TRUE(l.righe.contains(tot("438.270", "87.654")));
    EXPECT_TRUE(l.righe.contains(tot("227.500", "45.500")));
    EXPECT_EQ(l.risultato.saldoliquidazione, -50000);
}

// 0,30 - 0,10 - 0,20 is exactly 0: a credit of 0,00, not a debit.
TEST_F(Stampa, RisultatoZeroEsattoInEuro) {
    // As raw doubles 0.30 - 0.10 - 0.20 ends slightly below zero, about -2.8e-17, and would be
    // labelled a debit. The label must come from the exact decimal result.
    righe<recivavendite>("iv", {vendita("01", "A1", 0.50, 0.10)});
    righe<recivacorrispettivi>("ic", {corrispettivo("01", "A1", 1, 0.20)});
    Saldi s{};
    s[13] = 0.30;
    saldi(s);

    const Liquidazione l = liquidazioneperiodica(mese(1, true));

    EXPECT_TRUE(l.righe.contains(ris("Iva a credito:     ", "0,00")));
    EXPECT_EQ(l.risultato.saldoliquidazione, 0);
}

TEST_F(Stampa, VentilazioneNellaPeriodica) {
    slot(1, "A1", 22, 0, "Iva 22%");
    slot(5, "C", 4, 0, "Iva 4%");
    // The takings are shared out by gross purchases: 1.830,00 at 22 % and 845,00 at 4 %, together
    // 2.675,00. The first share is 4.321,09 x 1.830 / 2.675 = 2.956,11, whose VAT is x 22 / 122 =
    // 533,07; the other 1.364,98 hold x 4 / 104 = 52,50.
    righe<recivaacquisti>("ia", {acquisto("03", "A1", 1500, 330), acquisto("03", "C", 812.50, 32.50)});
    // This receipt has to stay out of the result: with the spreading on, the VAT on receipts comes
    // from `importo` alone, 585,57, and the usual receipts block is not printed.
    righe<recivacorrispettivi>("ic", {corrispettivo("03", "A1", 100, 22)});
    OpzioniLiquidazione o = mese(3, true);
    o.conventilazione = true;
    o.ventilazione.importo = 4321.09;

    const Liquidazione l = liquidazioneperiodica(o);

    const QString titolo = sp(11) + "VENTILAZIONE IVA CORRISPETTIVI";
    const qsizetype i = l.righe.indexOf(titolo);
    // indexOf gives -1 when the title is missing. ASSERT ends the test there, before `i - 1` is
    // used as an index.
    ASSERT_GT(i, 0);
    EXPECT_EQ(l.righe[i - 1], " ");  // right after the sales block
    const QStringList attese{titolo,
                             corta,
                             "Aliquota                Imposta",
                             "22  " + sp(13) + d14("533,07"),
                             "4   " + sp(13) + d14("52,50"),
                             corta,
                             sp(17) + d14("585,57"),
                             " ",
                             " ",
                             ris("Credito precedente:", "0,00")};
    EXPECT_EQ(l.righe.mid(i, attese.size()), attese);
    EXPECT_FALSE(l.righe.contains(sp(18) + "CORRISPETTIVI"));
    EXPECT_TRUE(l.righe.contains(ris("Iva corrispettivi: ", "585,57")));
}

// No purchase in the base: the empty block, its total "0,00" in euro and
// blank in lire; the receipts register unread.
TEST_F(Stampa, VentilazioneSenzaAcquisti) {
    // Non-deductible and exempt purchases do not enter the base. With only these two rows there is
    // nothing to spread over, yet this counts as an empty block and not as an impossible one.
    righe<recivaacquisti>("ia", {acquisto("03", "N", 1000, 200), acquisto("03", "E", 500, 0)});
    righe<recivacorrispettivi>("ic", {corrispettivo("03", "A1", 100, 20)});
    for (bool ineuro : {false, true}) {
        OpzioniLiquidazione o = mese(1, ineuro);
        o.conventilazione = true;
        o.ventilazione.importo = 1000;

        const Liquidazione l = liquidazioneannuale(o);

        const QString titolo = sp(11) + "VENTILAZIONE IVA CORRISPETTIVI";
        const QStringList attese{titolo,
                                 corta,
                                 "Aliquota                Imposta",
                                 corta,
                                 sp(17) + d14(ineuro ? "0,00" : ""),
                                 " ",
                                 " ",
                                 ris("Credito precedente:", ineuro ? "0,00" : "0")};
        EXPECT_EQ(l.righe.mid(l.righe.indexOf(titolo), attese.size()), attese) << ineuro;
        // filter looks for a substring and respects case: it finds the title of this block but not
        // "Iva corrispettivi:" in the result. A count of 1 therefore means that the ordinary
        // receipts block is absent.
        EXPECT_EQ(l.righe.filter("CORRISPETTIVI").size(), 1) << ineuro;
    }
}

// A code the table lacks is reported at the quarter's position (998 for the
// 3rd, 1026 in the annual); an unreadable "si" at 994 or 1027 carries 0.
TEST_F(Stampa, PosizioniDeiRapportiESaldiIlleggibili) {
    const char* titolo = "Errore durante operazione sugli archivi";
    // 1.200 of takings over the 1.200 gross of "A1" give 1.200 x 20 / 120 = 200, the figure
    // checked below. If the 550 gross of the unknown "Z" entered the base, the 20 % row would drop
    // to about 137.
    righe<recivaacquisti>("ia", {acquisto("07", "A1", 1000, 200), acquisto("08", "Z", 500, 50)});
    Saldi s{};
    // Both balances that could be carried forward are set to non-zero values, so the "0" checked
    // after each call can only come from the failed read.
    s[2] = 5000;
    s[13] = 7000;
    saldi(s);
    OpzioniLiquidazione o = trimestre(3, false);
    o.conventilazione = true;
    o.ventilazione.importo = 1200;

    // The expected reports are registered and the fault is armed before the call, as both arise
    // while the settlement runs. The 5 given to VmxArmaGuasto is the code that the report on the
    // balances carries.
    risposte.atteso(ui::esclamazione, titolo, rapporto(5, "lettura dati", "saldi iva", 994));
    risposte.atteso(ui::esclamazione, titolo, rapporto(1, "lettura dati", "codici iva", 998));
    VmxArmaGuasto(nomearchivio("si"), VmxChiamata::get, 1, 5);
    const Liquidazione p = liquidazioneperiodica(o);
    risposte.verifica();
    EXPECT_TRUE(p.righe.contains(ris("Credito precedente:", "0")));
    EXPECT_TRUE(p.righe.contains("20  " + sp(13) + d14("200")));  // the ventilated VAT

    risposte.atteso(ui::esclamazione, titolo, rapporto(1, "lettura dati", "codici iva", 1026));
    risposte.atteso(ui::esclamazione, titolo, rapporto(5, "lettura dati", "saldi iva", 1027));
    // The fault is armed again for the second settlement, so that the annual one meets an
    // unreadable record too.
    VmxArmaGuasto(nomearchivio("si"), VmxChiamata::get, 1, 5);
    const Liquidazione a = liquidazioneannuale(o);
    risposte.verifica();
    EXPECT_TRUE(a.righe.contains(ris("Credito precedente:", "0")));
}

// A rate with more credit notes than purchases stays out of the base as it
// gets no line: 500.000 lire over 20 % alone (100.000 + 22.000) is a VAT of
// 500.000 / 1,2 x 0,2 = 83.333,33, the lira 83.333. Only a base that is not
// above 0 while a slot has a line (a VAT below minus its taxable) cannot be
// spread: nothing at all is printed.
TEST_F(Stampa, VentilazioneImpossibileNessunaRiga) {
    // The two gross amounts cancel out, 122.000 and -122.000. If the credit notes under "B" were
    // counted, the base would be 0 and the spreading would be refused, so this pair tells the two
    // behaviours apart. The VAT taken out of the takings follows the slot's 20 %, not the 22.000
    // stored on the row.
    righe<recivaacquisti>("ia", {acquisto("03", "A1", 100000, 22000), acquisto("03", "B", -110000, -12000)});
    OpzioniLiquidazione o = mese(3, false);
    o.conventilazione = true;
    o.ventilazione.importo = 500000;
    // Both settlements are computed when the list is built, before the first check, and are
    // therefore made from the same rows. The annual one has to give the same figures, since every
    // row falls in March.
    for (const Liquidazione& l : {liquidazioneperiodica(o), liquidazioneannuale(o)}) {
        EXPECT_FALSE(l.ventilazioneimpossibile);
        EXPECT_TRUE(l.righe.contains("20  " + sp(13) + d14("83.333")));
        EXPECT_TRUE(l.righe.contains(sp(17) + d14("83.333")));
        EXPECT_TRUE(l.righe.contains(ris("Iva corrispettivi: ", "83.000")));
    }

    // This row is added to the earlier ones and does not replace them. "A1" now has a taxable of
    // 100.000 - 1.000 = 99.000 and a VAT of 22.000 - 130.000 = -108.000, so its gross is -9.000:
    // the taxable is above 0 but the base is not.
    righe<recivaacquisti>("ia", {acquisto("03", "A1", -1000, -130000)});
    const Liquidazione p = liquidazioneperiodica(o);
    EXPECT_TRUE(p.ventilazioneimpossibile);
    EXPECT_TRUE(p.righe.isEmpty());

    const Liquidazione a = liquidazioneannuale(o);
    EXPECT_TRUE(a.ventilazioneimpossibile);
    EXPECT_TRUE(a.righe.isEmpty());
}

// Euro, January: 1.000,00 bought at 20 % and a supplier's credit note of
// 100,00 at 10 %. 1.320,00 of takings hold at most 1.320 x 20 / 120 = 220,00
// of VAT; the 10 % slot gets no line and does not shrink the base.
TEST_F(Stampa, VentilazioneConNotaDiCreditoSuAltraAliquota) {
    // If the credit note entered the base, it would be 1.200 - 110 = 1.090 and the 20 % share
    // would be 1.320 x 1.200 / 1.090 = 1.453,21, more than the takings themselves, with a VAT of
    // 242,20.
    righe<recivaacquisti>("ia", {acquisto("01", "A1", 1000, 200), acquisto("01", "B", -100, -10)});
    OpzioniLiquidazione o = mese(1, true);
    o.conventilazione = true;
    o.ventilazione.importo = 1320;
    for (const Liquidazione& l : {liquidazioneperiodica(o), liquidazioneannuale(o)}) {
        const QString titolo = sp(11) + "VENTILAZIONE IVA CORRISPETTIVI";
        const QStringList attese{titolo,
                                 corta,
                                 "Aliquota                Imposta",
                                 "20  " + sp(13) + d14("220,00"),
                                 corta,
                                 sp(17) + d14("220,00"),
                                 " ",
                                 " "};
        EXPECT_EQ(l.righe.mid(l.righe.indexOf(titolo), attese.size()), attese);
        EXPECT_TRUE(l.righe.contains(ris("Iva corrispettivi: ", "220,00")));
        EXPECT_EQ(l.risultato.ivacorrispettivi, 220);
        // The credit note stays out of the base for the spreading but still lowers the deductible
        // VAT: 200 - 10 = 190 on purchases, against 220 on takings, leaves a debit of 30.
        EXPECT_EQ(l.risultato.saldoliquidazione, 190 - 220);
    }
}

TEST_F(Stampa, AnnualeLire) {
    // The rows run from January to December although the options below name May: the annual
    // settlement takes the whole year. "a1" joins "A1", giving 1.500.000 and 300.000.
    righe<recivaacquisti>("ia", {acquisto("01", "A1", 1000000, 200000), acquisto("12", "a1", 500000, 100000),
                                 acquisto("06", "N", 200000, 40000), acquisto("03", "E", 80000, 0),
                                 acquisto("04", "", 0, 0, 5000)});
    righe<recivavendite>("iv", {vendita("02", "A1", 3000000, 600000), vendita("11", "B", 100000, 10000),
                                vendita("05", "E", 25000, 0), vendita("05", "N", 1000, 200)});
    // The VAT is summed from the rows and not worked out again from the rate: 4,5 % of 200.000
    // would be 9.000, but the row stores 9.400 and that is what must be printed.
    righe<recivacorrispettivi>("ic",
                               {corrispettivo("08", "A1", 120000, 24000), corrispettivo("09", "Q", 200000, 9400)});
    Saldi s{};
    // A decoy: the annual settlement carries forward entry 13, so 999 must not appear.
    s[1] = 999;
    s[13] = 250000;
    saldi(s);

    const Liquidazione l = liquidazioneannuale(mese(5, false));

    // The annual layout differs from the periodic one in small ways. A line of two blanks follows
    // the normal and the non-deductible blocks, and the list ends after the result with a single
    // blank, without the two lines for notes.
    const QStringList attese =
        testataannuale() +
        QStringList{sp(19) + "IVA ACQUISTI", corta, "IVA NORMALE", testa, aliq("20", "1.500.000", "300.000"), corta,
                    tot("1.500.000", "300.000"), corta, "  ",
                    "IVA INDETRAIBILE", testa, aliq("20", "200.000", "40.000"), corta, tot("200.000", "40.000"), corta,
                    "  "} +
        esente + QStringList{es("Art. 10", "80.000"), corta, estot("80.000"), corta, " ", " "} +
        QStringList{sp(19) + "IVA VENDITE ", corta, "IVA NORMALE", testa, aliq("20", "3.000.000", "600.000"),
                    aliq("10", "100.000", "10.000"), aliq("20", "1.000", "200"), corta, tot("3.101.000", "610.200"),
                    corta, "  "} +
        esente + QStringList{es("Art. 10", "25.000"), corta, estot("25.000"), corta, " ", " "} +
        QStringList{sp(18) + "CORRISPETTIVI", corta, testa, aliq("20", "120.000", "24.000"),
                    aliq("4.5", "200.000", "9.400"), corta, tot("320.000", "33.400"), corta, "  "} +
        QStringList{ris("Credito precedente:", "250.000"), ris("Iva acquisti:      ", "300.000"),
                    ris("Iva vendite:       ", "610.000"), ris("Iva corrispettivi: ", "33.000"), corta,
                    ris("Iva a debito:      ", "93.000"), corta, " "};
    EXPECT_EQ(l.righe, attese);
    // The sum again uses the amounts in thousands: 250.000 + 300.000 - 610.000 - 33.000 = -93.000.
    EXPECT_EQ(l.risultato.saldoliquidazione, -93000);
}

TEST_F(Stampa, AnnualeEuro) {
    righe<recivaacquisti>("ia", {acquisto("04", "A1", 1000, 200), acquisto("09", "A1", -100, -20),
                                 acquisto("10", "N", 50, 10)});
    righe<recivavendite>("iv", {vendita("06", "A1", 1500.25, 300.05), vendita("07", "E", 99.99, 0)});
    righe<recivacorrispettivi>("ic", {corrispettivo("03", "E", 10, 0)});
    Saldi s{};
    // A negative balance is a debit brought forward: the label changes and the amount is printed
    // without its sign. It adds to what is owed, -12,34 + 180,00 - 300,05 = -132,39.
    s[13] = -12.34;
    saldi(s);
    OpzioniLiquidazione o = mese(1, true);
    o.intestazione = false;
    // The annual settlement has no lines for notes. The text is set so that the full comparison
    // fails if it is ever printed.
    o.nota1 = "non stampata";

    const Liquidazione l = liquidazioneannuale(o);

    const QStringList attese =
        testataannuale(false) +
        QStringList{sp(19) + "IVA ACQUISTI", corta, "IVA NORMALE", testa, aliq("20", "900,00", "180,00"), corta,
                    tot("900,00", "180,00"), corta, "  ",
                    "IVA INDETRAIBILE", testa, aliq("20", "50,00", "10,00"), corta, tot("50,00", "10,00"), corta,
                    "  "} +
        esente + QStringList{corta, estot(""), corta, " ", " "} +
        QStringList{sp(19) + "IVA VENDITE ", corta, "IVA NORMALE", testa, aliq("20", "1.500,25", "300,05"), corta,
                    tot("1.500,25", "300,05"), corta, "  "} +
        esente + QStringList{es("Art. 10", "99,99"), corta, estot("99,99"), corta, " ", " "} +
        QStringList{sp(18) + "CORRISPETTIVI", corta, testa, corr0("Art. 10", "10,00", ""), corta, tot("10,00", ""),
                    corta, "  "} +
        QStringList{ris("Debito precedente :", "12,34"), ris("Iva acquisti:      ", "180,00"),
                    ris("Iva vendite:       ", "300,05"), ris("Iva corrispettivi: ", "0,00"), corta,
                    ris("Iva a debito:      ", "132,39"), corta, " "};
    EXPECT_EQ(l.righe, attese);
}

// Every block with its headings and blank totals; the closing block in 0.
QStringList annualevuota(const QString& zero) {
    // Zero is shown in two ways: totals rows of the blocks leave their amounts blank, the closing
    // block writes `zero` in the form of the currency. A balance of exactly 0 is labelled as a
    // credit, both for the one brought forward and for the result.
    return testataannuale() +
           QStringList{sp(19) + "IVA ACQUISTI", corta, "IVA NORMALE", testa, corta, tot("", ""), corta, "  ",
                       "IVA INDETRAIBILE", testa, corta, tot("", ""), corta, "  "} +
           esente + QStringList{corta, estot(""), corta, " ", " "} +
           QStringList{sp(19) + "IVA VENDITE ", corta, "IVA NORMALE", testa, corta, tot("", ""), corta, "  "} +
           esente + QStringList{corta, estot(""), corta, " ", " "} +
           QStringList{sp(18) + "CORRISPETTIVI", corta, testa, corta, tot("", ""), corta, "  "} +
           QStringList{ris("Credito precedente:", zero), ris("Iva acquisti:      ", zero),
                       ris("Iva vendite:       ", zero), ris("Iva corrispettivi: ", zero), corta,
                       ris("Iva a credito:     ", zero), corta, " "};
}

TEST_F(Stampa, RegistriVuoti) {
    // The lists are complete, so this also fixes which headings appear when there are no rows at
    // all.
    EXPECT_EQ(liquidazioneannuale(mese(1, false)).righe, annualevuota("0"));
    EXPECT_EQ(liquidazioneannuale(mese(1, true)).righe, annualevuota("0,00"));
}

TEST_F(Stampa, ImportoPiuLargoDellaColonnaMaiTagliato) {
    slot(5, "X", 12.75, 0, "Iva 12,75%");
    righe<recivaacquisti>("ia", {acquisto("02", "A1", 99999999999, 19999999999),
                                 acquisto("02", "B", -12345678901, -1234567890), acquisto("02", "X", 1000, 127.5)});

    const Liquidazione l = liquidazioneannuale(mese(1, false));

    // The line grows: every digit and the minus sign stay, a blank between
    // two amounts that fill their columns.
    EXPECT_TRUE(l.righe.contains("20  " + sp(13) + "99.999.999.999" + " 19.999.999.999"));
    EXPECT_TRUE(l.righe.contains("10  " + sp(13) + "-12.345.678.901" + " -1.234.567.890"));
    EXPECT_TRUE(l.righe.contains("12.75" + sp(13) + d14("1.000") + d14("128")));
    EXPECT_TRUE(l.righe.contains(sp(17) + "87.654.322.098" + " 18.765.432.237"));
    EXPECT_TRUE(l.righe.contains(ris("Iva acquisti:      ", "18.765.432.000")));

    // The same in euro: wider than the block's 14 and the result's 15.
    const Liquidazione e = liquidazioneannuale(mese(1, true));
    EXPECT_TRUE(e.righe.contains("20  " + sp(13) + "99.999.999.999,00" + " 19.999.999.999,00"));
    // This amount has 17 characters against the 15 of its column. Nothing is inserted before it,
    // since the label already ends in blanks.
    EXPECT_TRUE(e.righe.contains("Iva acquisti:      18.765.432.236,50"));
    EXPECT_TRUE(e.righe.contains("Iva a credito:     18.765.432.236,50"));
}

// The widest amounts "##,###,###,###" and "###,###,##0.00" allow fill the
// 14 columns: a blank stays between two of them and between a description
// cut to its 15 and its amount, the rest of the line moving right; the usual
// rows stand as before.
TEST_F(Stampa, ColonneMaiAccostate) {
    slot(5, "F", 0, 0, "Fuori campo art. 2 x");
    righe<recivaacquisti>("ia", {acquisto("02", "A1", 99999999999, 99999999999), acquisto("02", "B", 1000, 100),
                                 acquisto("02", "F", 99999999999, 0)});
    // The two sales use the widest euro amounts. The second one has no VAT, so the test also
    // covers a full column followed by an empty one.
    righe<recivavendite>("iv", {vendita("02", "A1", 999999999.99, 199999999.99), vendita("02", "B", -999999999.99, 0)});

    const Liquidazione l = liquidazioneperiodica(mese(2, false));
    const QStringList attese{"20  " + sp(13) + "99.999.999.999" + " 99.999.999.999", aliq("10", "1.000", "100"),
                             sp(17) + "100.000.000.999" + " 100.000.000.099",
                             "Fuori campo art" + QString(" 99.999.999.999")};
    for (const QString& r : attese) EXPECT_TRUE(l.righe.contains(r)) << r.toStdString();

    const Liquidazione e = liquidazioneperiodica(mese(2, true));
    // In the "B" row the taxable is one character too wide and the VAT is blank. Its 14 blanks
    // follow directly, with no extra one, because there is no second amount to keep apart.
    const QStringList ineuro{"20  " + sp(13) + "999.999.999,99" + " 199.999.999,99",
                             "10  " + sp(13) + "-999.999.999,99" + sp(14),
                             "Fuori campo art" + QString(" 99.999.999.999,00")};
    for (const QString& r : ineuro) EXPECT_TRUE(e.righe.contains(r)) << r.toStdString();
}

TEST_F(Stampa, DescrizioneTagliataAllaColonna) {
    slot(5, "F", 0, 0, "Fuori campo art. 2 x");
    righe<recivaacquisti>("ia", {acquisto("02", "F", 1500, 0)});
    righe<recivacorrispettivi>("ic", {corrispettivo("02", "f", 2500, 0)});

    const Liquidazione l = liquidazioneperiodica(mese(2, false));

    // The same description is cut at 15 in the exempt block and at 17 in the receipts block, where
    // the full stop and the blank after "art" still fit. The receipt uses "f" in lower case and
    // must take the description of slot "F".
    EXPECT_TRUE(l.righe.contains("Fuori campo art" + d14("1.500")));
    EXPECT_TRUE(l.righe.contains("Fuori campo art. " + d14("2.500") + sp(14)));
}

// A code renamed or emptied in the table while March's rows use it (the
// table window refuses it; an older folder may hold it so): the periodic
// and the annual settlement still count those rows, under their code and
// the rate they store, and equal the VAT position. `codice` and `aliquota`
// stand over "20" and its rate in the table's slot.
class CodiceCambiato : public Stampa {
public:
    // Runs the same check for both ways a code can vanish from the table. A null `aliquota` leaves
    // the slot's rate at 20, so only the code changes.
    void prova(const char* codice, const char* aliquota);
};

void CodiceCambiato::prova(const char* codice, const char* aliquota) {
    // Gives a copy of any of the three record types the rate as text. The leading blank is part of
    // the stored value, while the printed rows show "20" without it.
    auto conaliquota = [](auto r) {
        r.aliquota = " 20";
        return r;
    };
    slot(5, "20", 20, 0, "Iva 20%");
    righe("ia", std::vector{conaliquota(acquisto("03", "20", 50, 10))});
    righe("iv", std::vector{conaliquota(vendita("03", "20", 35, 7))});
    righe("ic", std::vector{conaliquota(corrispettivo("03", "20", 10, 2))});
    // Checks the starting point: with the code still in the table the sale is counted, so a
    // failure further down is due to the change of the slot.
    EXPECT_EQ(situazioneiva(mese(3, true).periodo).ivavendite, 7);

    slot(5, codice, aliquota ? QString(aliquota).toDouble() : 20, 0, "Iva 20%");
    // Makes sure that the change really reached the table. Without it the checks below could pass
    // with the old code still in place and prove nothing.
    ASSERT_EQ(leggitabellaiva(114)[5].codice, codice);

    const Situazione s = situazioneiva(mese(3, true).periodo);
    EXPECT_EQ(s.ivaacquisti, 10);
    EXPECT_EQ(s.ivavendite, 7);
    EXPECT_EQ(s.ivacorrispettivi, 2);
    // The opening balance is 0, so 10 - 7 - 2 leaves a credit of 1. The loop below requires both
    // settlements to reach the same four figures.
    EXPECT_EQ(s.saldoliquidazione, 1);
    const QStringList acquisti{"IVA NORMALE", testa, aliq("20", "50,00", "10,00"), corta, tot("50,00", "10,00")};
    const QStringList vendite{"IVA NORMALE", testa, aliq("20", "35,00", "7,00"), corta, tot("35,00", "7,00")};
    const QStringList corrispettivi{testa, aliq("20", "10,00", "2,00"), corta, tot("10,00", "2,00")};
    for (const Liquidazione& l :
         {liquidazioneperiodica(mese(3, true)), liquidazioneannuale(mese(3, true))}) {
        // "IVA NORMALE" heads both the purchases and the sales block. The first hit is the
        // purchases, and searching again from `primo + 1` gives the sales. For receipts the + 2
        // skips the title and the rule under it.
        const qsizetype primo = l.righe.indexOf("IVA NORMALE");
        EXPECT_EQ(l.righe.mid(primo, 5), acquisti);
        EXPECT_EQ(l.righe.mid(l.righe.indexOf("IVA NORMALE", primo + 1), 5), vendite);
        EXPECT_EQ(l.righe.mid(l.righe.indexOf(sp(18) + "CORRISPETTIVI") + 2, 4), corrispettivi);
        EXPECT_EQ(l.risultato.ivaacquisti, s.ivaacquisti);
        EXPECT_EQ(l.risultato.ivavendite, s.ivavendite);
        EXPECT_EQ(l.risultato.ivacorrispettivi, s.ivacorrispettivi);
        EXPECT_EQ(l.risultato.saldoliquidazione, s.saldoliquidazione);
        EXPECT_TRUE(l.righe.contains(ris("Iva a credito:     ", "1,00")));
    }

    // More rows of the code and its rate, and a sale that stores no rate:
    // one entry each, in the order first met.
    righe("iv", std::vector{conaliquota(vendita("03", "20", 5, 1)), vendita("03", "20", 10, 1)});
    const Liquidazione l = liquidazioneperiodica(mese(3, true));
    EXPECT_EQ(l.righe.mid(l.righe.indexOf("IVA NORMALE", l.righe.indexOf("IVA NORMALE") + 1), 6),
              (QStringList{"IVA NORMALE", testa, aliq("20", "40,00", "8,00"), aliq("0", "10,00", "1,00"), corta,
                           tot("50,00", "9,00")}));
    EXPECT_EQ(l.risultato.ivavendite, 9);
    EXPECT_EQ(situazioneiva(mese(3, true).periodo).ivavendite, 9);
}

// After the rename no slot holds "20" as its code, and the slot's rate is 22. The rows must still
// print 20, the rate they stored themselves.
TEST_F(CodiceCambiato, RinominatoContatoComeLaSituazione) { prova("22", "22"); }
TEST_F(CodiceCambiato, SvuotatoContatoComeLaSituazione) { prova("", nullptr); }

}  // namespace
