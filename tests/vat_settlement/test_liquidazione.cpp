// The settlement's shared rules: period, carried balance, lire rounding,
// sums per slot, ventilation, the balances record and the VAT position.
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "companies/parges.h"
#include "archives/aliquote.h"
#include "platform/controls/camponumerico.h"
#include "platform/isam/guasti.h"
#include "vat_registers/registriprova.h"
#include "vat_settlement/liquidazione.h"
#include "vat_settlement/righeregistri.h"

using namespace liquidazione;

namespace {

const char* const titoloarchivi = "Errore durante operazione sugli archivi";

// The field the period kind does not use is filled with 1: the quarter number here, the month in
// trimestre. The leading flag tells the two kinds apart.
Periodo mese(int m) { return {false, m, 1}; }
Periodo trimestre(int q) { return {true, 1, q}; }

// ---- rules without archives -----------------------------------------------

TEST(LiquidazioneRegole, SaldoPortatoDalPeriodoPrima) {
    // Each slot from 1 to 13 holds its own number times 100, so an expected value names the slot
    // it came from: 1300 can only be slot 13. Slot 0 stays at zero.
    Saldi s{};
    for (int k = 1; k <= 13; ++k) s[std::size_t(k)] = k * 100;
    // January and the first quarter have no earlier period in the year, so both take slot 13. The
    // other periods take the slot one below their own: December reads slot 11, the fourth quarter
    // slot 3.
    EXPECT_EQ(saldoprecedente(mese(1), s), 1300);
    EXPECT_EQ(saldoprecedente(mese(2), s), 100);
    EXPECT_EQ(saldoprecedente(mese(12), s), 1100);
    EXPECT_EQ(saldoprecedente(trimestre(1), s), 1300);
    EXPECT_EQ(saldoprecedente(trimestre(2), s), 100);
    EXPECT_EQ(saldoprecedente(trimestre(3), s), 200);
    EXPECT_EQ(saldoprecedente(trimestre(4), s), 300);
    // Months and quarters share the same low slots: the third quarter is stored in slot 3, just
    // like March.
    EXPECT_EQ(slotperiodo(mese(5)), 5);
    EXPECT_EQ(slotperiodo(trimestre(3)), 3);
}

TEST(LiquidazioneRegole, PeriodoEBaseDellaVentilazione) {
    // March must belong to the first quarter and to no other; the streamed q tells which quarter
    // failed.
    for (int q = 1; q <= 4; ++q) EXPECT_EQ(nelperiodo(trimestre(q), "03"), q == 1) << q;
    EXPECT_TRUE(nelperiodo(mese(3), "03"));
    EXPECT_FALSE(nelperiodo(mese(4), "03"));
    EXPECT_EQ(mesescelto(mese(3)), "03");
    // October: the base runs from January to the period's end.
    EXPECT_TRUE(finoalperiodo(mese(10), "09"));
    EXPECT_TRUE(finoalperiodo(mese(10), "10"));
    EXPECT_FALSE(finoalperiodo(mese(10), "11"));
    // A quarter counts up to its last month: the fourth reaches "12", while the third stops at
    // "09" and leaves out "10".
    EXPECT_TRUE(finoalperiodo(trimestre(4), "09"));
    EXPECT_TRUE(finoalperiodo(trimestre(4), "12"));
    EXPECT_TRUE(finoalperiodo(trimestre(3), "09"));
    EXPECT_FALSE(finoalperiodo(trimestre(3), "10"));
}

TEST(LiquidazioneRegole, MigliaiaDiLire) {
    // An exact half goes to the lower thousand on the number line: 2500 gives 2000 and -1500 gives
    // -2000. The fraction of a lira does not tip a half upwards: 57500.7 still gives 57000, while
    // a whole lira more does, as 2501 gives 3000. Neither round-half-up nor round-half-to-even
    // passes, since 999500 must give 999000.
    const std::pair<double, double> casi[] = {{2500, 2000},     {2501, 3000},      {-499, 0},
                                              {-501, -1000},    {999500, 999000}, {57500.7, 57000},
                                              {-1500, -2000},   {177123.53, 177000}};
    for (const auto& [x, atteso] : casi) EXPECT_EQ(arrotondamigliaia(x), atteso) << x;
    // A whole rate comes out without decimals, and a fractional one with a point rather than the
    // Italian comma.
    EXPECT_EQ(aliquotasenzaspazio(22), "22");
    EXPECT_EQ(aliquotasenzaspazio(4.5), "4.5");
}

// Builds a table from the listed slots alone; the others keep their default content, so their code
// is empty. That matters for the lookups of an empty code below.
TabellaIva tabella(std::initializer_list<std::tuple<int, const char*, double, qint16>> slot) {
    TabellaIva t;
    for (const auto& [n, codice, aliquota, indetraibile] : slot) {
        t[std::size_t(n)].codice = codice;
        t[std::size_t(n)].aliquota = aliquota;
        t[std::size_t(n)].indetraibile = indetraibile;
    }
    return t;
}

TEST(LiquidazioneRegole, OgniSlotDelCodiceInMaiuscolo) {
    // "N1" is in two slots on purpose, with different rates, so a row with that code has to be
    // added to both.
    Voci v = voci(tabella({{2, "N1", 20, 0}, {5, "N1", 10, 0}, {7, "B", 4, 0}}));
    // Case is ignored in the match, so "n1" reaches slots 2 and 5. The two calls after it must add
    // nothing: a trailing blank makes a different code, and an empty code must not match the slots
    // whose code is empty.
    aggiungi(v, "n1", 1000, 200);
    aggiungi(v, "N1 ", 50, 5);
    aggiungi(v, "", 70, 7);
    EXPECT_EQ(v[2].imponibile.adouble(), 1000);
    EXPECT_EQ(v[2].imposta.adouble(), 200);
    EXPECT_EQ(v[5].imponibile.adouble(), 1000);
    EXPECT_EQ(v[5].imposta.adouble(), 200);
    for (int n : {0, 1, 3, 4, 6, 7}) EXPECT_EQ(v[std::size_t(n)].imponibile, Importo{}) << n;
    // With a repeated code the lowest slot wins. A code that matches no slot, the empty one
    // included, gives -1, so the result has to be tested before it is used as an index.
    EXPECT_EQ(primoslot(v, "n1"), 2);
    EXPECT_EQ(primoslot(v, "N1 "), -1);
    EXPECT_EQ(primoslot(v, ""), -1);

    // Exact sums: three cents that cancel leave exactly 0.
    aggiungi(v, "b", 0.10, 0.10);
    aggiungi(v, "b", 0.20, 0.20);
    aggiungi(v, "b", -0.30, -0.30);
    EXPECT_EQ(v[7].imponibile, Importo{});
    EXPECT_EQ(v[7].imposta.adouble(), 0.0);
    // Clearing resets the sums but keeps the table's slots, so the same Voci can be filled again
    // without another read of the table.
    azzera(v);
    EXPECT_EQ(v[2].imponibile, Importo{});
    EXPECT_EQ(v[2].slot.codice, "N1");
}

// Builds the sums that ventila takes, without archives. Each slot's code is its own number, so a
// row is added to that slot alone, and an amount can be negative.
Voci base(std::initializer_list<std::tuple<int, double, double, double>> righe) {
    TabellaIva t;
    for (const auto& [n, aliquota, imponibile, imposta] : righe) {
        t[std::size_t(n)].codice = QString::number(n);
        t[std::size_t(n)].aliquota = aliquota;
    }
    Voci v = voci(t);
    for (const auto& [n, aliquota, imponibile, imposta] : righe) aggiungi(v, QString::number(n), imponibile, imposta);
    return v;
}

// The base holds only the slots that get a line: a rate with more credit
// notes than purchases takes no share of the takings and does not shrink the
// others' base. 1,000,000 lire of takings over 22 % alone (100,000 + 22,000;
// the 10 % slot at -110,000 - 12,000 stays out): share 1,000,000, net
// 819,672.13..., VAT 180,327.87... to the lira 180,328.
TEST(LiquidazioneRegole, VentilazioneSoloSugliSlotConRiga) {
    // Both amounts would break a base that counted every slot. The 22 % slot weighs 122,000;
    // adding -110,000 - 12,000 would give a base of 0, and adding -150,000 - 12,000 would give
    // -40,000.
    for (double imponibile : {-110000.0, -150000.0}) {
        const Ventilazione v = ventila(base({{1, 22, 100000, 22000}, {2, 10, imponibile, -12000}}), 1000000, false);
        EXPECT_FALSE(v.impossibile) << imponibile;
        ASSERT_EQ(v.voci.size(), 1u);
        EXPECT_EQ(v.voci[0].aliquota, 22);
        EXPECT_EQ(v.voci[0].quota, 1000000);
        EXPECT_EQ(v.voci[0].imposta, 180328);
        EXPECT_EQ(v.totale, 180328);
    }
    // A slot with a line whose VAT is below minus its taxable leaves no
    // positive base: no share can be computed.
    for (double imposta : {-100.0, -150.0}) {
        const Ventilazione v = ventila(base({{1, 22, 100, imposta}, {2, 10, -500, -50}}), 1000, true);
        EXPECT_TRUE(v.impossibile) << imposta;
        EXPECT_TRUE(v.voci.empty());
        EXPECT_EQ(v.totale, 0);
    }
    // No slot above 0: the empty block, not a failure.
    const Ventilazione vuota = ventila(base({{1, 22, -100, -22}}), 1000, true);
    EXPECT_FALSE(vuota.impossibile);
    EXPECT_TRUE(vuota.voci.empty());
    EXPECT_EQ(vuota.totale, 0);
    EXPECT_EQ(messaggioventilazioneimpossibile,
              "Impossibile calcolare la ventilazione: l'ammontare degli acquisti non è positivo");
}

// Two positive rates and a negative one, 1.234,57 of takings: the base is
// 1.220,00 + 550,00 = 1.770,00 (the 4 % slot's -312,00 left out), the shares
// 850,9465... and 383,6234... add up to the takings to the cent, the VAT
// 153,449... and 34,874... to the cent.
TEST(LiquidazioneRegole, VentilazioneQuoteSommanoAiCorrispettivi) {
    const double incassi = 1234.57;
    const Ventilazione v =
        ventila(base({{1, 22, 1000, 220}, {2, 4, -300, -12}, {3, 10, 500, 50}}), incassi, true);
    ASSERT_FALSE(v.impossibile);
    ASSERT_EQ(v.voci.size(), 2u);
    // Lines follow slot order with no gap for a slot left out, so the second entry is slot 3.
    // Entries are told apart by their rate, not by their position in the table.
    EXPECT_EQ(v.voci[0].aliquota, 22);
    EXPECT_EQ(v.voci[1].aliquota, 10);
    // The shares stay unrounded: 1234.57 * 1220 / 1770 for the first and 1234.57 * 550 / 1770 for
    // the second. Rounding them here would change the VAT worked out from them.
    EXPECT_NEAR(v.voci[0].quota, 850.9465536723, 1e-9);
    EXPECT_NEAR(v.voci[1].quota, 383.6234463277, 1e-9);
    // Both sides are brought to exact amounts, because two doubles that stand for the same cents
    // can differ in their last bits.
    EXPECT_EQ(Importo::dadouble(arrotondaadecimali(v.voci[0].quota + v.voci[1].quota, 2)),
              Importo::dadouble(incassi));
    // The VAT is taken out of the share, not added to it: 850.9465 * 22 / 122 = 153.449, to the
    // cent 153.45. The total adds the rounded lines, 153.45 + 34.87.
    EXPECT_EQ(v.voci[0].imposta, 153.45);
    EXPECT_EQ(v.voci[1].imposta, 34.87);
    EXPECT_EQ(v.totale, 188.32);
    // No rate's VAT beyond what its share holds.
    for (const VoceVentilata& e : v.voci) EXPECT_LE(e.imposta, e.quota * e.aliquota / (100 + e.aliquota) + 0.005);
}

TEST(LiquidazioneRegole, Risultato) {
    // Purchases add to the balance, sales and takings subtract from it. In lire each of the three
    // is rounded to thousands before the sum: 30000 + 88000 - 123000 - 45000 = -50000. The 45500
    // of takings is an exact half and goes down.
    const Risultato r = risultato(30000, 87654, 123456, 45500, false);
    EXPECT_EQ(r.saldoprecedente, 30000);
    EXPECT_EQ(r.ivaacquisti, 88000);
    EXPECT_EQ(r.ivavendite, 123000);
    EXPECT_EQ(r.ivacorrispettivi, 45000);
    EXPECT_EQ(r.saldoliquidazione, -50000);
    // The carried balance is not rounded; euro rounds nothing.
    EXPECT_EQ(risultato(1234, 0, 0, 0, false).saldoliquidazione, 1234);
    // The same three amounts summed as plain doubles would leave a tiny remainder; the result must
    // be exactly 0, or a settled period would show as a credit.
    const Risultato e = risultato(0.10, 0.20, 0.30, 0, true);
    EXPECT_EQ(e.ivaacquisti, 0.20);
    EXPECT_EQ(e.saldoliquidazione, 0.0);
    // A total that is not exact keeps its fraction of a cent.
    EXPECT_DOUBLE_EQ(risultato(0, 0, 0, 585.5782710280374, true).saldoliquidazione, -585.5782710280374);

    // A negative balance is a debit. Below the minimum it is carried forward as it stands; at the
    // minimum or above it is paid, so nothing is carried. The comparison includes equality: -50000
    // against 50000 gives 0.
    EXPECT_EQ(saldodefinitivo(-50000, 60000), -50000);
    EXPECT_EQ(saldodefinitivo(-50000, 50000), 0);
    EXPECT_EQ(saldodefinitivo(-80000, 50000), 0);
    EXPECT_EQ(saldodefinitivo(0, 50000), 0);
    // The minimum concerns debits alone: a credit is kept even when it is smaller than the
    // minimum.
    EXPECT_EQ(saldodefinitivo(10000, 50000), 10000);
    EXPECT_EQ(saldodefinitivo(0, 0), 0);
    // With a minimum of 0 even one cent of debit counts as paid and leaves nothing to carry.
    EXPECT_EQ(saldodefinitivo(-0.01, 0), 0);
}

// ---- with the archives -----------------------------------------------------

// The fixture's table: "E" 0 %, "A1" 22 %, "B" 10 %, "N" 20 % non-deductible,
// "Q" 4 %; record "1" of "si" with saldo(k) = k and saldo(2) = 12,345.
class LiquidazioneArchivi : public RegistriProva {
public:
    void SetUp() override {
        // The base fixture goes first, since the writes that follow need its archives.
        RegistriProva::SetUp();
        slot(1, "A1", 22, 0, "Iva 22%");
        slot(4, "Q", 4, 0, "Iva 4%");
        recsaldiiva s;
        for (int k = 1; k <= 13; ++k) s.saldo[std::size_t(k)] = k;
        // A value out of the k sequence makes slot 2 easy to recognise when a settlement
        // overwrites it or fails to. attesi repeats these values, so the two must change together.
        s.saldo[2] = 12345;
        scrivi("si", "1", s);
        // The parameters buffer is global; without this reset a minimum set by one test would rule
        // the next one's store.
        bufparamr = recparametri{};
        attesablocco = 200;
    }
    void TearDown() override {
        // Faults are disarmed before the base teardown, so one that did not fire cannot hit a
        // later archive call.
        VmxDisarmaGuasti();
        RegistriProva::TearDown();
    }
    // Reads the balances back from the archive, not from a buffer. The checks on size and key also
    // prove that a store rewrote record "1" and did not add a second one.
    std::array<double, 14> saldi() {
        const auto letti = tutti<recsaldiiva>("si");
        EXPECT_EQ(letti.size(), 1u);
        EXPECT_EQ(letti.at(0).chiave, "1");
        return letti.at(0).record.saldo;
    }
    // Gives the whole record as SetUp wrote it, with just the named slots replaced. Comparing all
    // 14 values shows that a store left the other slots alone.
    static std::array<double, 14> attesi(std::initializer_list<std::pair<int, double>> cambiati) {
        std::array<double, 14> s{};
        for (int k = 1; k <= 13; ++k) s[std::size_t(k)] = k;
        s[2] = 12345;
        for (const auto& [k, v] : cambiati) s[std::size_t(k)] = v;
        return s;
    }
    // Queues the message box an archive error must raise. It has to be called before the operation
    // that fails; risposte.verifica() then checks that the messages came.
    void attesoarchivi(int stato, const char* operazione, const char* archivio, int posizione) {
        risposte.atteso(ui::esclamazione, titoloarchivi, rapporto(stato, operazione, archivio, posizione));
    }
    TabellaIva tabellaletta() { return leggitabellaiva(posizioneslotperiodica); }
};

TEST_F(LiquidazioneArchivi, VentilazioneAnnualeInLire) {
    righe<recivaacquisti>("ia", {acquisto("01", "A1", 300000, 66000), acquisto("02", "A1", -50000, -11000),
                                 acquisto("03", "B", 100000, 10000), acquisto("04", "Q", 50000, 2000),
                                 // outside the base: non-deductible, rate 0, excluded, out of VAT
                                 acquisto("05", "N", 10000, 2000), acquisto("05", "E", 5000, 0),
                                 acquisto("06", "b", 70000, 7000), acquisto("06", "", 900, 0)});
    OpzioniVentilazione o;
    o.importo = 1234567;
    o.esclusi = {"", "q", "b", "", ""};  // exact: "b" leaves out the "b" row, "q" none of "Q"
    // With no month filter the whole year counts. The last argument is the position that would
    // appear in an error report.
    const Voci b = baseventilazione(tabellaletta(), o, 1026);
    EXPECT_EQ(b[1].imponibile.adouble(), 250000);
    EXPECT_EQ(b[1].imposta.adouble(), 55000);
    EXPECT_EQ(b[2].imponibile.adouble(), 100000);
    EXPECT_EQ(b[3].imponibile, Importo{});
    EXPECT_EQ(b[0].imponibile, Importo{});
    EXPECT_EQ(b[4].imposta.adouble(), 2000);

    // The base is 305,000 + 110,000 + 52,000 = 467,000. The 22 % share is 1,234,567 * 305 / 467 =
    // 806,301.79, and its VAT, 22/122 of it, is 145,398.68, to the lira 145,399.
    const Ventilazione v = ventila(b, o.importo, false);
    ASSERT_FALSE(v.impossibile);
    ASSERT_EQ(v.voci.size(), 3u);
    const QString lire = "##,###,###,###";
    EXPECT_EQ(v.voci[0].aliquota, 22);
    EXPECT_EQ(formattanumero(v.voci[0].imposta, lire), "145.399");
    EXPECT_EQ(v.voci[1].aliquota, 10);
    EXPECT_EQ(formattanumero(v.voci[1].imposta, lire), "26.436");
    EXPECT_EQ(v.voci[2].aliquota, 4);
    EXPECT_EQ(formattanumero(v.voci[2].imposta, lire), "5.287");
    EXPECT_EQ(formattanumero(v.totale, lire), "177.122");
    // Each line to the whole lira, the total their exact sum.
    EXPECT_EQ(v.voci[0].imposta, 145399);
    EXPECT_EQ(v.totale, 145399 + 26436 + 5287);
    EXPECT_EQ(arrotondamigliaia(v.totale), 177000);
}

TEST_F(LiquidazioneArchivi, VentilazioneMensileInEuro) {
    righe<recivaacquisti>("ia", {acquisto("03", "A1", 1500, 330), acquisto("02", "Q", 812.50, 32.50),
                                 acquisto("04", "A1", 999, 219.78)});  // the next month: outside
    OpzioniVentilazione o;
    o.importo = 4321.09;
    const Periodo marzo = mese(3);
    // The filter accepts months up to March, not March alone, so February's "Q" row is in the
    // base: 1830.00 + 845.00 = 2675.00. The 22 % line is then 4321.09 * 1830 / 2675 * 22 / 122 =
    // 533.07.
    const Voci b = baseventilazione(tabellaletta(), o, 995, [&](const QString& m) { return finoalperiodo(marzo, m); });
    EXPECT_EQ(b[1].imponibile.adouble(), 1500);
    const Ventilazione v = ventila(b, o.importo, true);
    ASSERT_EQ(v.voci.size(), 2u);
    const QString euro = "###,###,##0.00";
    EXPECT_EQ(formattanumero(v.voci[0].imposta, euro), "533,07");
    EXPECT_EQ(formattanumero(v.voci[1].imposta, euro), "52,50");
    EXPECT_EQ(formattanumero(v.totale, euro), "585,57");
}

TEST_F(LiquidazioneArchivi, VentilazioneCodiceMancanteSegnalatoEPoiAvanti) {
    // "a1" under the table's "A1" counts; "Z" is not in the table, reported
    // at each of its rows, and the rows after it still count.
    righe<recivaacquisti>("ia", {acquisto("04", "a1", 1000, 220), acquisto("04", "Z", 500, 50),
                                 acquisto("05", "B", 2000, 200), acquisto("05", "Z", 1, 0),
                                 acquisto("06", "A1", 100, 22)});
    // The same report is expected twice because "Z" has two rows; a report given once per code
    // would leave the second unanswered.
    attesoarchivi(1, "lettura dati", "codici iva", 997);
    attesoarchivi(1, "lettura dati", "codici iva", 997);
    // Default options are enough here: the base does not depend on the takings, which come in
    // later with ventila.
    const Voci b = baseventilazione(tabellaletta(), {}, 997);
    EXPECT_EQ(b[1].imponibile.adouble(), 1100);
    EXPECT_EQ(b[1].imposta.adouble(), 242);
    EXPECT_EQ(b[2].imponibile.adouble(), 2000);
    risposte.verifica();
}

TEST_F(LiquidazioneArchivi, SommaregistroConLaScelta) {
    righe<recivavendite>("iv", {vendita("04", "A1", 1000, 220), vendita("05", "a1", -100, -22),
                                vendita("07", "A1", 5, 1), vendita("05", "N", 300, 60)});
    Voci v = voci(tabellaletta());
    const Periodo q2 = trimestre(2);
    // The second quarter takes 1000 - 100 from April and May and leaves July out. Code "a1" adds
    // to the "A1" slot, as it does in the settlement.
    sommaregistro(Registro::vendite, v, [&](const QString& m) { return nelperiodo(q2, m); });
    EXPECT_EQ(v[1].imponibile.adouble(), 900);
    EXPECT_EQ(v[1].imposta.adouble(), 198);
    // Non-deductible limits purchases; on sales the slot's VAT is summed like the others.
    EXPECT_EQ(v[3].imposta.adouble(), 60);
    Voci tutte = voci(tabellaletta());
    // Without a filter every month counts, so July's 5 brings the 900 up to 905.
    sommaregistro(Registro::vendite, tutte);
    EXPECT_EQ(tutte[1].imponibile.adouble(), 905);
}

TEST_F(LiquidazioneArchivi, SlotIlleggibileVuotoNonRipetuto) {
    // Slots are read in order from "00", one get each, so the fourth get is slot 3 and the ninth
    // slot 8. A second try after the first failure would shift the count and move the second fault
    // to another slot.
    VmxArmaGuasto(dirdati + "civa", VmxChiamata::get, 4, 7);   // slot "03"
    VmxArmaGuasto(dirdati + "civa", VmxChiamata::get, 9, 7);   // slot "08"
    attesoarchivi(7, "lettura dati", "codici iva", 974);
    attesoarchivi(7, "lettura dati", "codici iva", 978);
    slot(7, "S", 21, 0, "Iva 21%");
    const TabellaIva t = tabellaletta();
    risposte.verifica();
    // A slot that cannot be read stays empty. Had it kept the buffer of the slot before, slot 3
    // would repeat "B" and slot 8 would repeat "S".
    EXPECT_EQ(t[3].codice, "");
    EXPECT_EQ(t[8].codice, "");
    EXPECT_EQ(t[7].codice, "S");
    Voci v = voci(t);
    // This shows why the copy matters: with "B" also in slot 3, the same row would be added twice.
    aggiungi(v, "B", 100, 10);
    aggiungi(v, "S", 100, 21);
    EXPECT_EQ(v[2].imponibile.adouble(), 100);
    EXPECT_EQ(v[3].imponibile, Importo{});
    EXPECT_EQ(v[8].imponibile, Importo{});

    VmxArmaGuasto(dirdati + "civa", VmxChiamata::get, 4, 7);
    attesoarchivi(7, "lettura dati", "codici iva", 1004);
    EXPECT_EQ(leggitabellaiva(posizioneslotannuale)[3].codice, "");
    EXPECT_EQ(posizioneslotperiodica(0), 971);
    EXPECT_EQ(posizioneslotperiodica(6), 977);
    // Slots 7 and 8 report the same position, 978, and slot 10 reports 979. The periodic number is
    // thus 971 + n up to slot 7 and 969 + n from slot 10, while the annual one is 1001 + n in the
    // cases tested here.
    EXPECT_EQ(posizioneslotperiodica(7), 978);
    EXPECT_EQ(posizioneslotperiodica(10), 979);
    EXPECT_EQ(posizioneslotperiodica(11), 980);
    EXPECT_EQ(posizioneslotperiodica(24), 993);
    EXPECT_EQ(posizioneslotannuale(24), 1025);
}

TEST_F(LiquidazioneArchivi, SaldiLettiOMancanti) {
    const std::optional<Saldi> s = leggisaldi(994);
    ASSERT_TRUE(s);
    EXPECT_EQ((*s)[0], 0);
    EXPECT_EQ((*s)[2], 12345);
    EXPECT_EQ((*s)[13], 13);

    // A failed read gives no balances, never the buffer's previous ones.
    VmxArmaGuasto(nomearchivio("si"), VmxChiamata::get, 1, 7);
    attesoarchivi(7, "lettura dati", "saldi iva", 994);
    EXPECT_FALSE(leggisaldi(994));
    risposte.verifica();
}

TEST_F(LiquidazioneArchivi, MemorizzazioneDefinitiva) {
    Risultato r;
    r.saldoliquidazione = -50000;
    // The debit of 50,000 is below this minimum, so it is stored as it is in slot 2.
    bufparamr.minimoiva = 60000;
    EXPECT_TRUE(memorizzaliquidazione(mese(2), r));
    EXPECT_EQ(saldi(), attesi({{2, -50000}}));

    // A debit at or above the minimum is paid: 0, not the earlier 12,345.
    scrivi("si", "1", recsaldiiva{attesi({})});
    bufparamr.minimoiva = 40000;
    // The second quarter writes slot 2 as February did, so the record was put back first to make
    // the change visible.
    EXPECT_TRUE(memorizzaliquidazione(trimestre(2), r));
    EXPECT_EQ(saldi(), attesi({{2, 0}}));
}

// A minimum of 50.000 lire typed in "Parametri gestione" is stored whole and
// rules the definitive store: a debit of 30.000 lire is carried, one of
// 50.000 is paid.
TEST_F(LiquidazioneArchivi, MinimoInLireDaiParametri) {
    const VoceCatalogo* v = vocecatalogo("param");
    // The archive is created from its catalogue entry, so key length, options and layout are those
    // the program itself uses.
    ASSERT_EQ(VmxCreate(nomearchivio("param"), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica), 0);
    recparametri p;
    p.descrizionecontoricavi = "Merci c/vendite";
    // The starting minimum differs from the one typed below, so finding 50000 later proves that
    // the window stored it.
    p.minimoiva = 5000;
    scrivi("param", "1", p);
    conto("00070", "Merci c/vendite");
    QTemporaryDir programma;
    ui::impostacartellaprogramma(programma.path());
    {
        Parges w;
        auto* minimo = w.findChild<controlli::CampoNumerico*>("text1");
        ASSERT_NE(minimo, nullptr);
        // The field is emptied first, because the stored 5000 would otherwise mix with the typed
        // digits.
        minimo->clear();
        QTest::keyClicks(minimo, "50000");
        EXPECT_EQ(minimo->text(), "50000");
        QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    }
    // The global folder is reset before the temporary directory goes out of scope, so no later
    // test is left with a path that no longer exists.
    ui::impostacartellaprogramma(QString());
    EXPECT_EQ(risposte.beeps, 0);
    // The buffer must change along with the archive, because the stores below take the minimum
    // from it.
    EXPECT_EQ(bufparamr.minimoiva, 50000);
    EXPECT_EQ(bufparamr.euro, 0);
    EXPECT_EQ(tutti<recparametri>("param").at(0).record.minimoiva, 50000);

    Risultato r;
    r.saldoliquidazione = -30000;
    EXPECT_TRUE(memorizzaliquidazione(mese(4), r));
    r.saldoliquidazione = -50000;
    EXPECT_TRUE(memorizzaliquidazione(mese(5), r));
    EXPECT_EQ(saldi(), attesi({{4, -30000}, {5, 0}}));
}

TEST_F(LiquidazioneArchivi, CreditoScrittoDuranteIlCalcoloResta) {
    // The balances are read first, as at the start of a run, and the credit is written afterwards.
    // The store has to read the record again and change its own slot alone: writing this earlier
    // copy back would return slot 13 to 13 and lose the 777.5.
    const std::optional<Saldi> letti = leggisaldi(994);
    ASSERT_TRUE(letti);
    EXPECT_TRUE(registracredito(777.5));  // another window, while the run prints
    Risultato r;
    r.saldoliquidazione = 1500;
    EXPECT_TRUE(memorizzaliquidazione(mese(5), r));
    EXPECT_EQ(saldi(), attesi({{13, 777.5}, {5, 1500}}));
}

TEST_F(LiquidazioneArchivi, CreditoNonScrittoSeLaLetturaFallisce) {
    // If the write went ahead after a failed read, it would replace the whole record with whatever
    // the buffer held and lose the other periods' balances. The record is therefore compared in
    // full.
    VmxArmaGuasto(nomearchivio("si"), VmxChiamata::get, 1, 7);
    attesoarchivi(7, "lettura dati", "saldi iva", 449);
    EXPECT_FALSE(registracredito(5000));
    risposte.verifica();
    EXPECT_EQ(saldi(), attesi({}));

    // Here the read succeeds and the write fails: the caller gets false and the archive still has
    // the old values.
    VmxArmaGuasto(nomearchivio("si"), VmxChiamata::put, 1, 7);
    attesoarchivi(7, "registrazione dati", "saldi iva", 448);
    EXPECT_FALSE(registracredito(5000));
    risposte.verifica();
    EXPECT_EQ(saldi(), attesi({}));

    // An armed fault fires once, so this call goes through. The amount replaces slot 13 and is not
    // added to its 13, and a negative one is accepted.
    EXPECT_TRUE(registracredito(-25));
    EXPECT_EQ(saldi(), attesi({{13, -25}}));
}

TEST_F(LiquidazioneArchivi, SaldoNonScrittoSeIlRecordEBloccato) {
    // A second handle on the same archive plays the part of another user holding the record
    // locked.
    qint32 altro = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("si"), 0, 3, altro, VmxPassword), 0);
    ASSERT_EQ(VmxLock(altro, "1"), 0);
    risposte.atteso(ui::esclamazione, titoloarchivi, rapportoattesa(3, "registrazione dati", "saldi iva"));
    EXPECT_FALSE(scrivisaldo(4, 99, 1000));
    risposte.verifica();
    // Closing the handle releases the lock before the record is read back and the fixture is taken
    // down.
    VmxClose(altro);
    EXPECT_EQ(saldi(), attesi({}));
}

TEST_F(LiquidazioneArchivi, SituazioneIva) {
    righe<recivaacquisti>("ia", {acquisto("04", "A1", 1000, 220), acquisto("05", "Z", 500, 50),  // unknown code
                                 acquisto("05", "N", 100, 20),                                    // non-deductible
                                 acquisto("06", "a1", 50, 11), acquisto("07", "A1", 9, 2),
                                 acquisto("06", "", 70, 0)});
    righe<recivavendite>("iv", {vendita("04", "A1", 2000, 440), vendita("05", "N", 200, 40),
                                vendita("06", "A1", -100, -22)});
    righe<recivacorrispettivi>("ic", {corrispettivo("04", "A1", 500, 110), corrispettivo("05", "E", 300, 0),
                                      corrispettivo("03", "A1", 1, 1)});
    // The row of a code no slot holds counts as the settlement counts it:
    // deductible, under the rate it stores (none here, its VAT all the same).
    const Situazione s = situazioneiva(trimestre(2));
    // The second quarter carries slot 1, which the fixture sets to 1.
    EXPECT_EQ(s.saldoprecedente, 1);
    // 220 + 50 + 11 = 281: the non-deductible 20 and July's 2 stay out. The figures are not
    // rounded to thousands, as risultato does in lire, or 281 would become 0.
    EXPECT_EQ(s.ivaacquisti, 281);
    // 440 + 40 - 22 = 458: on sales the "N" row counts, and the credit note reduces the sum.
    EXPECT_EQ(s.ivavendite, 458);
    EXPECT_EQ(s.ivacorrispettivi, 110);
    EXPECT_EQ(s.saldoliquidazione, 1 + 281 - 458 - 110);

    VmxArmaGuasto(nomearchivio("si"), VmxChiamata::get, 1, 7);
    attesoarchivi(7, "lettura dati", "saldi iva", 447);
    // After the reported failure the position is still worked out, with a carried balance of 0 in
    // place of the 13 that January would take from slot 13.
    const Situazione g = situazioneiva(mese(1));
    risposte.verifica();
    EXPECT_EQ(g.saldoprecedente, 0);
    EXPECT_EQ(g.ivaacquisti, 0);

    // A stored balance that is not exact keeps its fraction of a cent.
    recsaldiiva v;
    v.saldo[13] = -585.5782710280374;
    scrivi("si", "1", v);
    // No rows fall in January, so the result is the carried balance alone, and it must come back
    // identical to the last bit.
    EXPECT_EQ(situazioneiva(mese(1)).saldoliquidazione, -585.5782710280374);
}

}  // namespace
