/*
 * Checks the receipt code in two stages. The first tests call the calculation and text functions
 * on values built by hand: VAT split per slot, line amounts, list columns, totals in lire and
 * euro. The fixture tests then fill a receipt, pass it to registracorrispettivo and read back what
 * reached the archives: movements in "mm", the document in "xx", counters in "pr", article totals.
 * The refusal and failure tests take stato() before the call and compare it afterwards, since a
 * receipt is written whole or not at all. The expected messages are queued on the scripted
 * responder before the call that raises them.
 */
#include <gtest/gtest.h>

#include "documents/corrispettivoprova.h"
#include "support/comuni.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"

namespace {

// Only the amount and the VAT code vary from line to line; the other fields set here are fixed, as
// the expected sums below do not depend on them.
RigaDocumento rigaiva(double importo, const QString& codiceiva) {
    RigaDocumento r;
    r.codice = "A1";
    r.quantita = 1;
    r.importo = importo;
    r.codiceiva = codiceiva;
    return r;
}

}  // namespace

TEST(Calcola3, ScorporoPerSlotComeTabella) {
    struct Caso {
        bool ineuro;
        double importo;
        double aliquota;
        double imponibile;
        double imposta;
    };
    // Amounts include VAT, and net plus tax must give them back. In euro 10.00 / 1.20 = 8.333
    // becomes 8.33 and leaves 1.67; in lire the split is in whole lire, so 999 / 1.04 = 960.58
    // becomes 961 and leaves 38.
    const Caso casi[] = {
        {true, 10.00, 20, 8.33, 1.67},
        {true, 12.20, 22, 10.00, 2.20},
        {false, 10000, 20, 8333, 1667},
        {false, 999, 4, 961, 38},
        // 0.29 a time: exact sums, no 0.28 after a cut.
        {true, 0.29, 0, 0.29, 0},
    };
    for (const Caso& c : casi) {
        // Lines count from 1 and element 0 stays blank, so 101 elements hold 100 lines.
        std::array<RigaDocumento, 101> righe;
        righe[1] = rigaiva(c.importo, "X");
        std::array<SlotIva, 25> iva;
        // The code sits in slot 3 with empty slots before it, so the amounts get there by matching
        // the code and not by the line's position.
        iva[3].codice = "X";
        iva[3].aliquota = Importo::dadouble(c.aliquota);
        // EXPECT_EQ on doubles is exact: the result must be the very double the literal gives,
        // with no tolerance for an error left by summing.
        EXPECT_EQ(calcola3(righe, iva, c.ineuro), c.importo);
        EXPECT_EQ(iva[3].imponibile.adouble(), c.imponibile) << c.importo;
        EXPECT_EQ(iva[3].imposta.adouble(), c.imposta) << c.importo;
        EXPECT_EQ(iva[3].codice, "X");
    }
}

TEST(Calcola3, DueAliquoteESenzaCodice) {
    std::array<RigaDocumento, 101> righe;
    righe[1] = rigaiva(10, "20");
    righe[2] = rigaiva(5.5, "10");
    righe[3] = rigaiva(2.2, "20");
    righe[4] = rigaiva(7, "");  // no VAT code: in the total, in no slot
    std::array<SlotIva, 25> iva;
    // The two 99 are left over from an earlier calculation: calcola3 has to replace them, not add
    // to them.
    iva[1] = {"20", Importo::dadouble(20), Importo::dadouble(99), Importo::dadouble(99)};
    iva[2] = {"10", Importo::dadouble(10), {}, {}};
    iva[5].imponibile = Importo::dadouble(3);  // an empty slot left with amounts
    // 10 + 5.50 + 2.20 + 7, the line without a VAT code included.
    EXPECT_EQ(calcola3(righe, iva, true), 24.7);
    // The lines of one rate are added first and split once. Splitting each line would give 8.33 +
    // 1.83 = 10.16, a cent less.
    EXPECT_EQ(iva[1].imponibile.adouble(), 10.17);  // 12,20 / 1,2 = 10,1666
    EXPECT_EQ(iva[1].imposta.adouble(), 2.03);
    EXPECT_EQ(iva[2].imponibile.adouble(), 5);
    EXPECT_EQ(iva[2].imposta.adouble(), 0.5);
    for (size_t j = 0; j < 25; ++j) {
        if (j == 1 || j == 2) continue;
        EXPECT_EQ(iva[j].imponibile, Importo{}) << j;
        EXPECT_EQ(iva[j].imposta, Importo{}) << j;
    }
}

TEST(RigaCorrispettivo, ImportoScontoEColonne) {
    // 2 x 1,50 less 10%: 2,70; the discount stored signed.
    const RigaDocumento r = rigacorrispettivo("B2", "Bullone", 2, 1.5, 10, true);
    EXPECT_EQ(r.importo, 2.7);
    EXPECT_EQ(r.prezzo, 1.5);
    // The discount goes in as 10 and is kept as -10; the list text below shows it without the
    // sign.
    EXPECT_EQ(r.sconto1, -10);
    EXPECT_EQ(r.sconto2, 0);
    const QString l = rigalistacorrispettivo(r, true);
    EXPECT_EQ(l, "B2            Bullone                       2             1,50  10     2,70");
    // The columns are 14 for the code, 30 for the description, 9 for the quantity, 9 for the
    // price, 4 for the discount and 9 for the amount: 75 in all.
    EXPECT_EQ(l.size(), 75);
    // On the unrounded price, then to the cent as the list shows it.
    const RigaDocumento p = rigacorrispettivo("A1", "Vite", 3, 1.23456, 0, true);
    EXPECT_EQ(p.prezzo, 1.23);
    // 3 x 1.23456 = 3.70368, so 3.70; starting from the stored price of 1.23 it would be 3.69.
    EXPECT_EQ(p.importo, 3.70);
    // The last 22 characters are price, discount and amount (9 + 4 + 9); with no discount the
    // middle four are blank.
    EXPECT_EQ(rigalistacorrispettivo(p, true).right(22), "     1,23" + QString(4, ' ') + "     3,70");
    // Lire: whole lire; no discount shows two blanks.
    const RigaDocumento q = rigacorrispettivo("C3", "Una descrizione lunga più di trenta", 3, 999.6, 5, false);
    // The price shows as 1000, but the amount comes from 999.6: from the rounded price it would be
    // 3000 - 150 = 2850.
    EXPECT_EQ(q.importo, 2849);  // 2998,8 - 149,94 = 2848,86
    // The description is cut at its 30 characters, so the quantity follows it with no blank
    // between.
    EXPECT_EQ(rigalistacorrispettivo(q, false),
              "C3            Una descrizione lunga più di t3             1000   5     2849");
}

TEST(RigaCorrispettivo, ValoreOltreLaColonnaRestaEsattoNellaRiga) {
    const RigaDocumento r = rigacorrispettivo("A1", "Vite", 1, 1500000, 0, true);
    EXPECT_EQ(r.importo, 1500000);
    EXPECT_EQ(r.prezzo, 1500000);
    const QString l = rigalistacorrispettivo(r, true);
    EXPECT_EQ(l.size(), 75);
    // The text is cut to keep the columns in place, so it cannot serve as a source for the amount;
    // the total below is taken from the lines' own numbers.
    EXPECT_EQ(l.mid(53, 9), "1500000,0");  // the leftmost characters of "1500000,00"
    EXPECT_EQ(l.right(9), "1500000,0");
    std::array<RigaDocumento, 101> righe;
    righe[1] = r;
    righe[2] = rigacorrispettivo("B2", "Bullone", 1, 0.29, 0, true);
    EXPECT_EQ(testototalecorrispettivo(totalecorrispettivo(righe), true), "1.500.000,29");
}

TEST(RigaCorrispettivo, TotaliInLireConEuro) {
    // The exchange rate is a global that the euro text depends on, so it is set before the calls:
    // 1936270 / 1936.27 = 1000. A receipt already in euro gets an empty text.
    cambiolire = 1936.27;
    EXPECT_EQ(testototalecorrispettivo(1936270, false), "1.936.270");
    EXPECT_EQ(testoeurocorrispettivo(1936270, false), "(Euro: 1.000,00)");
    EXPECT_EQ(testoeurocorrispettivo(12.5, true), "");
    EXPECT_EQ(testototalecorrispettivo(12.5, true), "12,50");
}

using Corrispettivi = CorrispettivoProva;

TEST_F(Corrispettivi, RegistraRigheMovimentiRecordEContatori) {
    RisponditoreScriptato r;
    // Both counters hold the last value used: 4 makes 5 the next receipt number, and 7 makes
    // 00000008 the next document key.
    scriviprogressivo("co1", 4);
    scriviprogressivo("xx", 7);
    Corrispettivo c = corrispettivo("5");
    c.righe[1] = rigacorrispettivo("A1", "Vite", 1, 10, 0, true);
    c.righe[2] = rigacorrispettivo("B2", "Bullone", 2, 1.5, 10, true);
    // The first article again: its two lines must give two movements but add up in one article
    // record.
    c.righe[3] = rigacorrispettivo("A1", "Vite", 1, 12.2, 0, true);
    const auto commit = VmxCommitCount();
    const RegistrazioneCorrispettivo esito = registracorrispettivo(c, true);
    // One commit covers movements, articles, document and counters together, which is what lets a
    // failure undo them all.
    EXPECT_EQ(VmxCommitCount(), commit + 1);
    ASSERT_TRUE(esito.registrato);
    EXPECT_EQ(esito.iddocumento, "00000008");
    EXPECT_EQ(iddocumento, "00000008");
    EXPECT_EQ(r.beeps, 0);

    const auto mm = tutti<recmovimento>("mm");
    ASSERT_EQ(mm.size(), 3u);
    // Each line's amount net of its VAT, to the ten-thousandth: 10 / 1,2 =
    // 8,3333; 2,70 / 1,1 = 2,4545; 12,20 / 1,2 = 10,1667.
    const double netti[] = {8.3333, 2.4545, 10.1667};
    for (size_t i = 0; i < 3; ++i) {
        const recmovimento& m = mm[i].record;
        EXPECT_EQ(m.tipomovimento, "sc");
        EXPECT_EQ(m.datamovimento, "20030315");
        EXPECT_EQ(m.numerodocumento, "5");
        EXPECT_EQ(m.codicearticolo, i == 1 ? "B2" : "A1");
        EXPECT_EQ(m.categoria, i == 1 ? "KB" : "KA");
        EXPECT_EQ(m.intestatario, "");
        EXPECT_EQ(m.valore, netti[i]);
    }
    const recarticolo a = articolo("A1");
    EXPECT_EQ(a.scarico, 2);
    // What the two movements carry, net of VAT.
    EXPECT_EQ(a.valorescarico, 18.5);
    EXPECT_EQ(a.esistenza, 8);
    EXPECT_EQ(a.disponibilita, 8);
    EXPECT_EQ(a.ultimadatavendita, "20030315");
    EXPECT_EQ(articolo("B2").scarico, 2);

    const auto xx = tutti<recdocumento>("xx");
    ASSERT_EQ(xx.size(), 1u);
    EXPECT_EQ(xx[0].chiave, "00000008");
    // Fields not filled in below keep their defaults, so the comparison also catches a field that
    // registration should have left alone.
    recdocumento atteso;
    // The document keeps the number padded to five digits, while the movements above carry it as
    // typed, "5".
    atteso.numero[12] = "00005";
    atteso.data[12] = "20030315";
    atteso.riservato28 = "      ";
    atteso.numreg = "0";
    atteso.totalemerce = 24.9;
    atteso.porto = 1;
    atteso.amezzo = 3;
    atteso.causale = "Vendita";
    const char* codici[] = {"", "A1", "B2", "A1"};
    const char* descrizioni[] = {"", "Vite", "Bullone", "Vite"};
    const double quantita[] = {0, 1, 2, 1}, prezzi[] = {0, 10, 1.5, 12.2}, importi[] = {0, 10, 2.7, 12.2};
    const char* iva[] = {"", "20", "10", "20"};
    for (size_t i = 1; i <= 3; ++i) {
        atteso.codice[i] = codici[i];
        atteso.descrizione[i] = descrizioni[i];
        atteso.quantita[i] = quantita[i];
        atteso.prezzo[i] = prezzi[i];
        atteso.importo[i] = importi[i];
        atteso.codiceiva[i] = iva[i];
        // Each document line holds the key of its own movement, in the order of the lines.
        atteso.idmovimento[i] = mm[i - 1].chiave;
    }
    atteso.sconto1[2] = -10;
    // The two slots account for the whole total: 18.50 + 3.70 + 2.45 + 0.25 = 24.90.
    atteso.ivacodice[1] = "20";
    atteso.ivaaliquota[1] = 20;
    atteso.ivaimponibile[1] = 18.5;  // 22,20 / 1,2
    atteso.ivaimposta[1] = 3.7;
    atteso.ivacodice[2] = "10";
    atteso.ivaaliquota[2] = 10;
    atteso.ivaimponibile[2] = 2.45;  // 2,70 / 1,1 = 2,4545
    atteso.ivaimposta[2] = 0.25;
    EXPECT_EQ(campidiversi(xx[0].record, atteso), QStringList());
    EXPECT_EQ(progressivo("xx"), 8);
    EXPECT_EQ(progressivo("co1"), 5);
    for (const auto& p : tutti<recprogressivo>("pr")) {
        if (p.chiave == "co1") {
            // Besides the number, the receipts' counter carries the date of the last receipt
            // registered.
            EXPECT_EQ(p.record.testo, "20030315");
        }
    }
    // The lines hand back their movements and VAT codes.
    EXPECT_EQ(c.righe[2].idmovimento, mm[1].chiave);
    EXPECT_EQ(c.righe[2].codiceiva, "10");
    EXPECT_TRUE(xxlibero());
}

TEST_F(Corrispettivi, NumeroPresoSiPrendeIlLiberoSenzaDomandaEContatoreSoloSeMaggiore) {
    RisponditoreScriptato r;
    scriviprogressivo("co1", 9);
    preso(12, "00003", 1);
    preso(12, "00004", 2);
    // Number 5 is used here in series 4, which must not block it in series 12: from 3 the search
    // passes over 4 and stops at 5.
    preso(4, "00005", 3);  // another series
    Corrispettivo c = corrispettivo("3");
    c.righe[1] = rigacorrispettivo("A1", "Vite", 1, 10, 0, true);
    const RegistrazioneCorrispettivo esito = registracorrispettivo(c, true);
    ASSERT_TRUE(esito.registrato);
    // The number found is handed back in the receipt itself, so the caller sees what was
    // registered.
    EXPECT_EQ(c.numero, "5");
    EXPECT_EQ(tutti<recdocumento>("xx")[3].record.numero[12], "00005");
    EXPECT_EQ(tutti<recmovimento>("mm")[0].record.numerodocumento, "5");
    // 5 is below the counter's 9; lowering the counter would propose numbers already passed.
    EXPECT_EQ(progressivo("co1"), 9);
    EXPECT_EQ(r.beeps, 0);
    EXPECT_TRUE(r.ricevuti.empty());
}

TEST_F(Corrispettivi, NumeroCheNonEUnInteroDa1a99999Rifiutato) {
    for (const QString numero : {"0", "", "100000", "-3", "1,5"}) {
        SCOPED_TRACE(numero.toStdString());
        RisponditoreScriptato r;
        const auto prima = stato();
        Corrispettivo c = corrispettivo(numero);
        c.righe[1] = rigacorrispettivo("A1", "Vite", 1, 10, 0, true);
        const RegistrazioneCorrispettivo esito = registracorrispettivo(c, true);
        EXPECT_FALSE(esito.registrato);
        // This flag tells a refused number from the other refusals, such as a bad date, where it
        // stays false.
        EXPECT_TRUE(esito.numerorifiutato);
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(stato(), prima);
        EXPECT_TRUE(xxlibero());
    }
    // 99999 taken: no free number up to 99999, nothing written.
    RisponditoreScriptato r;
    // The next number would be 100000, which does not fit the five digits of the document's
    // number.
    preso(12, "99999", 1);
    const auto prima = stato();
    Corrispettivo c = corrispettivo("99999");
    c.righe[1] = rigacorrispettivo("A1", "Vite", 1, 10, 0, true);
    const RegistrazioneCorrispettivo esito = registracorrispettivo(c, true);
    EXPECT_FALSE(esito.registrato);
    EXPECT_TRUE(esito.numerorifiutato);
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(stato(), prima);
    EXPECT_EQ(c.numero, "99999");
    EXPECT_TRUE(xxlibero());
}

TEST_F(Corrispettivi, DataCheIlCalendarioNonHaRifiutata) {
    // 2003 is not a leap year, so 29 February is refused in both notations; "5/3/2003" is a real
    // day but is refused in this unpadded form.
    for (const QString data : {"29/02/2003", "20030229", "5/3/2003", ""}) {
        SCOPED_TRACE(data.toStdString());
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Errore", "La data inserita non è valida");
        const auto prima = stato();
        Corrispettivo c = corrispettivo("1");
        c.data = data;
        c.righe[1] = rigacorrispettivo("A1", "Vite", 1, 10, 0, true);
        const RegistrazioneCorrispettivo esito = registracorrispettivo(c, true);
        r.verifica();
        EXPECT_FALSE(esito.registrato);
        EXPECT_FALSE(esito.numerorifiutato);
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(stato(), prima);
        EXPECT_TRUE(xxlibero());
    }
}

TEST_F(Corrispettivi, ArticoloSenzaCodiceIvaEUnMilioneEMezzo) {
    RisponditoreScriptato r;
    Corrispettivo c = corrispettivo("1");
    c.righe[1] = rigacorrispettivo("C3", "Rondella", 2, 3.5, 0, true);
    c.righe[2] = rigacorrispettivo("A1", "Vite", 1, 1500000, 0, true);
    ASSERT_TRUE(registracorrispettivo(c, true).registrato);
    const auto mm = tutti<recmovimento>("mm");
    ASSERT_EQ(mm.size(), 2u);
    EXPECT_EQ(mm[0].record.valore, 7);  // at its amount: rate 0
    EXPECT_EQ(articolo("C3").valorescarico, 7);
    const recdocumento d = tutti<recdocumento>("xx")[0].record;
    EXPECT_EQ(d.codiceiva[1], "");
    EXPECT_EQ(d.importo[2], 1500000);
    EXPECT_EQ(d.prezzo[2], 1500000);
    // 1500000 + 7: the line without a VAT code counts in the total, while slot 1 splits only the
    // other one, 1500000 / 1.2 = 1250000.
    EXPECT_EQ(d.totalemerce, 1500007);
    EXPECT_EQ(d.ivaimponibile[0], 0);  // the table's empty slot 0 counts nothing
    EXPECT_EQ(d.ivaimponibile[1], 1250000);
    EXPECT_EQ(d.ivaimposta[1], 250000);
    EXPECT_EQ(d.ivaimponibile[3], 0);
}

TEST_F(Corrispettivi, ArticoloMancanteNonScriveNulla) {
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, errorearchivi, rapporto(1, "lettura dati", "magazzino", 1215));
    const auto prima = stato();
    Corrispettivo c = corrispettivo("1");
    // The good line comes first, so nothing done for it may remain once the second one fails.
    c.righe[1] = rigacorrispettivo("A1", "Vite", 1, 10, 0, true);
    c.righe[2] = rigacorrispettivo("ZZ", "Sparito", 1, 10, 0, true);
    const RegistrazioneCorrispettivo esito = registracorrispettivo(c, true);
    EXPECT_FALSE(esito.registrato);
    // The line at fault is reported by its index in righe, counted from 1.
    EXPECT_EQ(esito.riga, 2);
    EXPECT_EQ(stato(), prima);
    EXPECT_TRUE(xxlibero());
}

// A failure at each write of a receipt, and at its commit: every archive
// stays as it was, the report comes, "xx" is free, the lines as they were.
TEST_F(Corrispettivi, TuttoONiente) {
    struct Guasto {
        const char* archivio;
        VmxChiamata chiamata;
        // Which call of that kind on that archive fails: 2 on "mm" lets the first line's movement
        // through, so there is already something to undo.
        int ennesima;
        QString rapporto;
    };
    const std::vector<Guasto> guasti = {
        {"mm", VmxChiamata::put, 2, rapporto(13, "registrazione dati", "movim. magazzino", 60)},
        {"ma", VmxChiamata::put, 2, rapporto(13, "registrazione dati", "magazzino", 1217)},
        {"xx", VmxChiamata::put, 1, rapporto(13, "registrazione dati", "documenti", 84)},
        {"pr", VmxChiamata::put, 1, rapporto(13, "registrazione dati", "progressivi", 59)},
        {"pr", VmxChiamata::put, 3, rapporto(13, "registrazione dati", "progressivi", 1211)},
        {"pr", VmxChiamata::put, 4, rapporto(13, "registrazione dati", "progressivi", 1262)},
        {"xx", VmxChiamata::commit, 1, rapporto(13, "registrazione dati", "documenti", 84)},
    };
    // Receipt 7 is above 3, so this counter is due for a write too. One setup serves all rounds
    // because each must leave the archives as it found them.
    scriviprogressivo("co1", 3);
    for (const Guasto& g : guasti) {
        SCOPED_TRACE(std::string(g.archivio) + " " + std::to_string(int(g.chiamata)) + " " +
                     std::to_string(g.ennesima));
        RisponditoreScriptato r;
        r.atteso(ui::critico, "Errore", "ERRORE DOS");
        r.atteso(ui::esclamazione, errorearchivi, g.rapporto);
        const auto prima = stato();
        Corrispettivo c = corrispettivo("7");
        c.righe[1] = rigacorrispettivo("A1", "Vite", 1, 10, 0, true);
        c.righe[2] = rigacorrispettivo("B2", "Bullone", 3, 1.5, 0, true);
        // Armed after the setup and the snapshot, so the calls counted are those of the
        // registration.
        VmxArmaGuasto(nomearchivio(g.archivio), g.chiamata, g.ennesima, 13);
        const auto commit = VmxCommitCount();
        const RegistrazioneCorrispettivo esito = registracorrispettivo(c, true);
        EXPECT_EQ(VmxCommitCount(), commit);
        // Disarmed before the checks below, which use the archives themselves and could otherwise
        // run into the fault.
        VmxDisarmaGuasti();
        EXPECT_FALSE(esito.registrato);
        EXPECT_TRUE(esito.iddocumento.isEmpty());
        // Success fills these fields in; after a failure they would name movements that do not
        // exist.
        EXPECT_TRUE(c.righe[1].idmovimento.isEmpty());
        EXPECT_TRUE(c.righe[1].codiceiva.isEmpty());
        EXPECT_TRUE(c.iva[1].imponibile == Importo{});
        EXPECT_FALSE(VmxInTrans());
        r.verifica();
        EXPECT_EQ(stato(), prima);
        EXPECT_TRUE(xxlibero());
    }
}

// A receipt line's movement carries the amount the receipt shows net of its
// VAT, to the ten-thousandth: 2 x 3,33 at -10 % is 5,99 (not 5,994), and
// 5,99 / 1,22 = 4,9098; in lire 2 x 3.333 at -10 % is 5.999 (not 5.999,4),
// and 5.999 / 1,22 = 4.917,2131. The article's sales value adds the same.
TEST_F(Corrispettivi, MovimentoNettoDellImportoMostrato) {
    struct Caso {
        bool ineuro;
        double prezzo, importo, netto;
    };
    for (const Caso& c : {Caso{true, 3.33, 5.99, 4.9098}, Caso{false, 3333, 5999, 4917.2131}}) {
        SCOPED_TRACE(c.ineuro);
        // The global currency setting must agree with the flag passed to the functions below.
        euro = c.ineuro ? 1 : 0;
        scrivi("civa", "03", reccodiceiva{"22", 22, 0, "Aliquota 22"});
        // A separate article for each round, so its sales value holds that round's movement alone.
        const QString codice = c.ineuro ? "D4" : "E5";
        articolo(codice, "Dado", "22", "", 0, 0);
        Corrispettivo r = corrispettivo(c.ineuro ? "5" : "6");
        r.iva[3].codice = "22";
        r.iva[3].aliquota = Importo::dadouble(22);
        r.righe[1] = rigacorrispettivo(codice, "Dado", 2, c.prezzo, 10, c.ineuro);
        ASSERT_EQ(r.righe[1].importo, c.importo);
        RisponditoreScriptato risposte;
        ASSERT_TRUE(registracorrispettivo(r, c.ineuro).registrato);
        risposte.verifica();
        const auto mm = tutti<recmovimento>("mm");
        ASSERT_FALSE(mm.empty());
        // Movements of the earlier round are still in the archive; the last one belongs to this
        // receipt.
        EXPECT_EQ(mm.back().record.codicearticolo, codice);
        // Working from the unrounded amount would show here: 5.994 / 1.22 = 4.9131 and 5999.4 /
        // 1.22 = 4917.5410.
        EXPECT_EQ(mm.back().record.valore, c.netto);
        EXPECT_EQ(articolo(codice).valorescarico, c.netto);
    }
}
