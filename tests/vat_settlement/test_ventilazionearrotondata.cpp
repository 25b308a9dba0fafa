// The ventilated VAT of each rate is rounded once, to the cent or to the
// lira: the periodic and the annual settlement ask for the VAT in the takings
// and not a cent more.
#include "vat_registers/registriprova.h"
#include "vat_settlement/liquidazione.h"
#include "vat_settlement/righeregistri.h"

namespace ventilazionearrotondata {

// Slots "20", "10" and "4" besides the fixture's; an empty balances record.
class Ventilazione : public RegistriProva {
public:
    void SetUp() override {
        RegistriProva::SetUp();
        slot(5, "20", 20, 0, "Iva 20%");
        slot(6, "10", 10, 0, "Iva 10%");
        slot(7, "4", 4, 0, "Iva 4%");
        scrivi("si", "1", recsaldiiva{});
    }

    inline static const QString corta = QString(50, QChar(0x00AF));
    inline static const QString titolo = QString(11, ' ') + "VENTILAZIONE IVA CORRISPETTIVI";
    static QString sp(int n) { return QString(n, ' '); }
    static QString d14(const QString& s) { return s.rightJustified(14); }
    static QString aliquota(const char* a, const QString& iva) { return QString(a).leftJustified(4) + sp(13) + d14(iva); }
    static QString corrispettivi(const QString& iva) { return "Iva corrispettivi: " + iva.rightJustified(15); }

    // The ventilation block as it should print: title to its total line.
    static QStringList blocco(const QStringList& aliquote, const QString& totale) {
        return QStringList{titolo, corta, "Aliquota                Imposta"} + aliquote +
               QStringList{corta, sp(17) + d14(totale)};
    }
    // The ventilation block of a settlement.
    static QStringList bloccodi(const QStringList& righe) {
        const qsizetype i = righe.indexOf(titolo);
        if (i < 0) return {};
        const qsizetype fine = righe.indexOf(corta, i + 3);
        return righe.mid(i, fine + 2 - i);
    }

    static liquidazione::OpzioniLiquidazione opzioni(double incassi, bool ineuro) {
        liquidazione::OpzioniLiquidazione o;
        o.conventilazione = true;
        o.ventilazione.importo = incassi;
        o.ineuro = ineuro;
        return o;
    }
};

}  // namespace ventilazionearrotondata

using VentilazioneArrotondata = ventilazionearrotondata::Ventilazione;

// Purchases of 1.000,00 at 20 % (200,00 VAT), takings of 720,00: the VAT in
// them is 120,00, in the periodic and in the annual settlement; in lire
// 720.000 gives 120.000.
TEST_F(VentilazioneArrotondata, UnaAliquota) {
    for (const bool ineuro : {true, false}) {
        SCOPED_TRACE(ineuro ? "euro" : "lire");
        const double k = ineuro ? 1 : 1000;
        const QString iva = ineuro ? "120,00" : "120.000";
        svuota("ia");
        righe<recivaacquisti>("ia", {acquisto("03", "20", 1000 * k, 200 * k)});
        liquidazione::OpzioniLiquidazione o = opzioni(720 * k, ineuro);
        o.periodo.mese = 3;
        for (const liquidazione::Liquidazione& l :
             {liquidazione::liquidazioneperiodica(o), liquidazione::liquidazioneannuale(o)}) {
            EXPECT_EQ(bloccodi(l.righe), blocco({aliquota("20", iva)}, iva));
            EXPECT_TRUE(l.righe.contains(corrispettivi(iva)));
            EXPECT_EQ(l.risultato.ivacorrispettivi, 120 * k);
        }
    }
}

// A quarter of three rates: purchases of 1.000,00 at 20 % in January, 500,00
// at 10 % in February, 250,00 at 4 % in March (gross 1.200, 550, 260); the
// base runs from January to the period's end. For each rate, the takings'
// share is gross x takings / base, its VAT share / (1 + rate) x rate, to the
// nearest cent:
// January, 1.500,00 over 1.200: 20 % 250,00.
// February, 2.000,00 over 1.750: 20 % 1.371,43 -> 228,571 -> 228,57;
//   10 % 628,57 -> 57,143 -> 57,14.
// March, 2.500,00 over 2.010: 20 % 1.492,54 -> 248,756 -> 248,76;
//   10 % 684,08 -> 62,189 -> 62,19; 4 % 323,38 -> 12,438 -> 12,44.
// The quarter, 6.000,00 over 2.010: 20 % 3.582,09 -> 597,015 -> 597,01;
//   10 % 1.641,79 -> 149,254 -> 149,25; 4 % 776,12 -> 29,851 -> 29,85.
TEST_F(VentilazioneArrotondata, TrimestreDiTreAliquote) {
    righe<recivaacquisti>("ia", {acquisto("01", "20", 1000, 200), acquisto("02", "10", 500, 50),
                                 acquisto("03", "4", 250, 10)});
    struct Caso {
        int mese;  // 0: the first quarter
        double incassi;
        QStringList aliquote;
        QString totale;
    };
    const Caso casi[] = {
        {1, 1500, {aliquota("20", "250,00")}, "250,00"},
        {2, 2000, {aliquota("20", "228,57"), aliquota("10", "57,14")}, "285,71"},
        {3, 2500, {aliquota("20", "248,76"), aliquota("10", "62,19"), aliquota("4", "12,44")}, "323,39"},
        {0, 6000, {aliquota("20", "597,01"), aliquota("10", "149,25"), aliquota("4", "29,85")}, "776,11"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.mese);
        liquidazione::OpzioniLiquidazione o = opzioni(c.incassi, true);
        o.periodo.trimestrale = c.mese == 0;
        o.periodo.mese = c.mese == 0 ? 12 : c.mese;
        o.periodo.trimestre = 1;
        const liquidazione::Liquidazione l = liquidazione::liquidazioneperiodica(o);
        EXPECT_EQ(bloccodi(l.righe), blocco(c.aliquote, c.totale));
        EXPECT_TRUE(l.righe.contains(corrispettivi(c.totale)));
        EXPECT_EQ(formattanumero(l.risultato.ivacorrispettivi, "###,###,##0.00"), c.totale);
        // The VAT asked for holds no fraction of a cent.
        EXPECT_EQ(Importo::dadouble(l.risultato.ivacorrispettivi).adouble(), l.risultato.ivacorrispettivi);
    }
    // The annual settlement over the year's base with the quarter's takings
    // gives the quarter's lines.
    const liquidazione::Liquidazione a = liquidazione::liquidazioneannuale(opzioni(6000, true));
    EXPECT_EQ(bloccodi(a.righe), blocco({aliquota("20", "597,01"), aliquota("10", "149,25"), aliquota("4", "29,85")},
                                        "776,11"));
    EXPECT_EQ(a.risultato.ivacorrispettivi, 776.11);
}
