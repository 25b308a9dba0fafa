// The annual supplier and customer lists as printed: every line in lire and
// in euro, the closing of each party, the two sets of years, the columns,
// pages and carried totals, the document counts, and a failing reading.
#include <QFile>

#include "annual_lists/elencoannuale.h"
#include "elenchiprova.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"

namespace {

// The first three codes feed column C and the fourth feeds column D of the supplier list. The
// customer list has no column D and ignores the fourth.
const CodiciColonne caselle{"E1", "E2", "E3", "N8"};

// Builds the options for one run; a test passes its own codes only when the boxes themselves are
// what it checks.
OpzioniElenco opzioni(Elenco e, bool ineuro, const CodiciColonne& codici = caselle) {
    OpzioniElenco o;
    o.elenco = e;
    o.ineuro = ineuro;
    o.codici = codici;
    return o;
}

// The title expected on the reports that the lists raise when an archive fails or an account is
// missing.
const char* rapportotitolo = "Errore durante operazione sugli archivi";

class Elenchi : public ElenchiProva {};

}  // namespace

// Covers both years, a negative party and a row that fits no column. The row with code X and rate
// 0 adds no amount to any column, yet its document is counted: Rossi has 2 documents in 2003,
// numbers 12 and 14, and 1 in the earlier year.
TEST_F(Elenchi, FornitoriRigaPerRigaInLireEInEuro) {
    conto("00001", "Rossi Spa", "01234567890");
    conto("00002", "Bianchi", "11111111111", "Corso Italia 7", "Torino");
    acquisto("00001", "000012", "10/01/2003", 1000400, "20", " 20", 200080);
    acquisto("00001", "000012", "10/01/2003", 500600, "E1", " 0", 0);
    acquisto("00001", "000013", "05/12/2002", 300000, "N8", " 0", 0);
    acquisto("00001", "000014", "02/02/2003", 100000, "X", " 0", 0);
    acquisto("00002", "000001", "03/03/2003", -1500, "20", " 20", -300);
    registra();

    // Each party takes four lines: name, working year, earlier years after "PF", and a rule. In
    // lire -1.500 rounds down to -2.000 and -300 rounds to 0, so Bianchi totals -2.000. The final
    // total adds the rounded columns of both years: 998.000 + 200.000 + 501.000 + 300.000 =
    // 1.999.000.
    const std::vector<QStringList> lire{
        testatafornitori(1) +
        QStringList{rigaNome("Rossi Spa"),
                    "   1 01234567890   2" + d("1.000.000") + d("200.000") + d("501.000") + d("0") + d("1.701.000"),
                    "     PF            1" + d("0") + d("0") + d("0") + d("300.000") + d("300.000"),
                    doppia,
                    rigaNome("Bianchi", "Corso Italia 7", "Torino"),
                    "   2 11111111111   1" + d("-2.000") + d("0") + d("0") + d("0") + d("-2.000"),
                    "     PF            0" + d("0") + d("0") + d("0") + d("0") + d("0"),
                    doppia,
                    "Dati relativi import.",
                    "Riporti prec.      0" + d("0") + d("0") + d("0") + d("0") + d("0"),
                    "Totali             4" + d("998.000") + d("200.000") + d("501.000") + d("300.000") + d("1.999.000"),
                    doppia}};
    EXPECT_EQ(pagine_elencoannuale(opzioni(Elenco::fornitori, false)), lire);
    // The name line is 5 blanks plus three fields of 30 with a blank between them: 5 + 30 + 1 + 30
    // + 1 + 30 = 97.
    EXPECT_EQ(lire[0][12].size(), 97);
    // The first 20 characters hold the progressive number, the VAT number and the document count;
    // five amounts of 15 follow, 95 in all.
    EXPECT_EQ(lire[0][13].size(), 95);

    // Nothing is rounded in euro, so the same rows close at 998.900 + 199.780 + 500.600 + 300.000
    // = 1.999.280.
    const std::vector<QStringList> ineuro{
        testatafornitori(1) +
        QStringList{rigaNome("Rossi Spa"),
                    "   1 01234567890   2" + d("1.000.400,00") + d("200.080,00") + d("500.600,00") + d("0,00") +
                        d("1.701.080,00"),
                    "     PF            1" + d("0,00") + d("0,00") + d("0,00") + d("300.000,00") + d("300.000,00"),
                    doppia,
                    rigaNome("Bianchi", "Corso Italia 7", "Torino"),
                    "   2 11111111111   1" + d("-1.500,00") + d("-300,00") + d("0,00") + d("0,00") + d("-1.800,00"),
                    "     PF            0" + d("0,00") + d("0,00") + d("0,00") + d("0,00") + d("0,00"),
                    doppia,
                    "Dati relativi import.",
                    "Riporti prec.      0" + d("0,00") + d("0,00") + d("0,00") + d("0,00") + d("0,00"),
                    "Totali             4" + d("998.900,00") + d("199.780,00") + d("500.600,00") + d("300.000,00") +
                        d("1.999.280,00"),
                    doppia}};
    EXPECT_EQ(pagine_elencoannuale(opzioni(Elenco::fornitori, true)), ineuro);
}

// The customer list counts no documents and has no "Dati relativi import." line before its totals.
TEST_F(Elenchi, ClientiRigaPerRigaInLireEInEuro) {
    conto("00001", "Rossi Spa", "01234567890");
    vendita("00001", "10/01/2003", 1000400, "20", " 20", 200080);
    vendita("00001", "10/01/2003", 500600, "E1", " 0", 0);
    // A code in no box with rate 0, and an empty code: no column.
    vendita("00001", "05/12/2002", 300000, "N8", " 0", 0);
    // With no column for the row, its VAT is left out as well: column B stays at 200.080, without
    // these 20.000.
    vendita("00001", "02/02/2003", 100000, "", " 20", 20000);
    // Only the last two digits of the date tell the year.
    vendita("00001", "02/02/1903", 2750, "E2", " 0", 0);
    registra();

    // Lays out the four amounts of a customer line, the first 15 wide and the others 20.
    auto righe = [](const char* a, const char* b, const char* c, const char* t) {
        return d(a) + d(b, 20) + d(c, 20) + d(t, 20);
    };
    // Column C adds 500.600 and the 2.750 dated 1903, 503.350 in all, which prints as 503.000 in
    // lire. The PF line is all zeros because the one row of 2002 fits no column.
    EXPECT_EQ(pagine_elencoannuale(opzioni(Elenco::clienti, false)),
              (std::vector<QStringList>{
                  testataclienti(1) +
                  QStringList{rigaNome("Rossi Spa"),
                              "   1 01234567890    " + righe("1.000.000", "200.000", "503.000", "1.703.000"),
                              "     PF             " + righe("0", "0", "0", "0"), doppia,
                              "Riporti prec.       " + righe("0", "0", "0", "0"),
                              "Totali              " + righe("1.000.000", "200.000", "503.000", "1.703.000"),
                              doppia}}));
    EXPECT_EQ(pagine_elencoannuale(opzioni(Elenco::clienti, true)),
              (std::vector<QStringList>{
                  testataclienti(1) +
                  QStringList{rigaNome("Rossi Spa"),
                              "   1 01234567890    " +
                                  righe("1.000.400,00", "200.080,00", "503.350,00", "1.703.830,00"),
                              "     PF             " + righe("0,00", "0,00", "0,00", "0,00"), doppia,
                              "Riporti prec.       " + righe("0,00", "0,00", "0,00", "0,00"),
                              "Totali              " +
                                  righe("1.000.400,00", "200.080,00", "503.350,00", "1.703.830,00"),
                              doppia}}));
}

// Pins the order in which a row finds its column: first the three C boxes, then for suppliers the
// D box, then the rate, where anything but zero means taxable. A zero or empty rate with no
// matching box leaves the row out. Codes are compared by exact case, so e1 misses the box E1 and
// falls through to its rate.
TEST_F(Elenchi, RegoleDelleColonnePerModo) {
    struct Caso {
        Elenco elenco;
        CodiciColonne codici;
        const char* codice;
        const char* aliquota;
        Colonna colonna;
    };
    // A repeated code and two blank boxes. A blank box matches a row with an empty code, so such a
    // row goes to column C here even at rate 20.
    const CodiciColonne doppio{"N8", "", "", "N8"};
    // With the boxes all blank, a row without a code still lands in column C in both lists. With
    // the boxes filled, the same row at rate 20 is taxable for suppliers and has no column for
    // customers.
    const CodiciColonne vuote{"", "", "", ""};
    const Caso casi[] = {
        {Elenco::fornitori, caselle, "E1", " 0", Colonna::senzaimposta},
        {Elenco::fornitori, caselle, "E3", " 20", Colonna::senzaimposta},
        {Elenco::fornitori, caselle, "N8", " 20", Colonna::nonimponibili},
        {Elenco::fornitori, caselle, "20", " 20", Colonna::imponibili},
        {Elenco::fornitori, caselle, "45", "4.5", Colonna::imponibili},
        {Elenco::fornitori, caselle, "10", " 0", Colonna::nessuna},
        {Elenco::fornitori, caselle, "e1", " 20", Colonna::imponibili},
        {Elenco::fornitori, caselle, "", " 20", Colonna::imponibili},
        {Elenco::fornitori, caselle, "", "", Colonna::nessuna},
        // A code in both a C box and the D box goes to C alone.
        {Elenco::fornitori, doppio, "N8", " 20", Colonna::senzaimposta},
        {Elenco::fornitori, doppio, "", " 20", Colonna::senzaimposta},
        {Elenco::fornitori, vuote, "", " 0", Colonna::senzaimposta},
        {Elenco::clienti, caselle, "E1", " 20", Colonna::senzaimposta},
        {Elenco::clienti, caselle, "N8", " 20", Colonna::imponibili},
        {Elenco::clienti, caselle, "N8", " 0", Colonna::nessuna},
        {Elenco::clienti, caselle, "", " 20", Colonna::nessuna},
        {Elenco::clienti, caselle, "n8", "4.5", Colonna::imponibili},
        {Elenco::clienti, doppio, "", " 20", Colonna::senzaimposta},
        {Elenco::clienti, vuote, "", " 20", Colonna::senzaimposta},
    };
    // On a mismatch the message names the list, the code, the rate and the first box, enough to
    // find the failing case in the table.
    for (const Caso& c : casi)
        EXPECT_EQ(colonnariga(c.elenco, c.codici, c.codice, c.aliquota), c.colonna)
            << int(c.elenco) << " " << c.codice << " " << c.aliquota << " " << c.codici[0].toStdString();
}

// The N8 row matches both its C box and the D box, and the row with the empty code matches the
// blank C boxes.
TEST_F(Elenchi, CodiceInCeInDContatoUnaVolta) {
    conto("00001", "Rossi Spa", "01234567890");
    acquisto("00001", "000001", "10/01/2003", 1000000, "N8", " 0", 0);
    acquisto("00001", "000002", "10/01/2003", 2000000, "", " 0", 0);
    registra();
    const auto pagine = pagine_elencoannuale(opzioni(Elenco::fornitori, false, {"N8", "", "", "N8"}));
    ASSERT_EQ(pagine.size(), 1u);
    // Both rows go to column C, 1.000.000 + 2.000.000. Column D stays at 0 and the total is
    // 3.000.000; counting N8 twice would give 4.000.000.
    EXPECT_EQ(pagine[0][13], "   1 01234567890   2" + d("0") + d("0") + d("3.000.000") + d("0") + d("3.000.000"));
    // The page closes with a rule, so the totals are the last line but one.
    EXPECT_EQ(pagine[0].at(pagine[0].size() - 2),
              "Totali             2" + d("0") + d("0") + d("3.000.000") + d("0") + d("3.000.000"));
}

TEST_F(Elenchi, ArrotondamentoAlleMigliaiaSullaSommaDellaPartita) {
    // An exact half goes down, towards the lower thousand: 500 gives 0, 1.500 gives 1.000 and -500
    // gives -1.000. Anything above the half goes up, so 501 gives 1.000, 1.500,5 gives 2.000 and
    // -499 gives 0.
    const std::pair<double, double> casi[] = {{500, 0},      {501, 1000},   {-499, 0},       {-500, -1000},
                                              {1500, 1000},  {1500.5, 2000}, {-1501, -2000}, {0, 0},
                                              {999.9999, 1000}, {1000, 1000}};
    for (const auto& [lire, migliaia] : casi)
        EXPECT_EQ(migliaiadilire(Importo::dadouble(lire)).adouble(), migliaia) << lire;

    // Two rows of 400 make 800, rounded to 1.000 (not two roundings to 0);
    // the totals add the rounded amounts of the parties.
    conto("00001", "Rossi Spa", "01234567890");
    conto("00002", "Bianchi", "11111111111");
    acquisto("00001", "000001", "10/01/2003", 400, "20", " 20", 0);
    // Code 21 is in no box, so like code 20 it goes by its rate to column A, where the two rows
    // are added before rounding.
    acquisto("00001", "000001", "10/01/2003", 400, "21", " 20", 0);
    // An exact half for the second party, which prints as 1.000 and not 2.000.
    acquisto("00002", "000001", "10/01/2003", 1500, "20", " 20", 0);
    registra();
    const auto pagine = pagine_elencoannuale(opzioni(Elenco::fornitori, false));
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0][13], "   1 01234567890   1" + d("1.000") + d("0") + d("0") + d("0") + d("1.000"));
    EXPECT_EQ(pagine[0][17], "   2 11111111111   1" + d("1.000") + d("0") + d("0") + d("0") + d("1.000"));
    EXPECT_EQ(pagine[0].at(pagine[0].size() - 2),
              "Totali             2" + d("2.000") + d("0") + d("0") + d("0") + d("2.000"));
}

TEST_F(Elenchi, DocumentiDistintiPerInsieme) {
    conto("00001", "Rossi Spa", "01234567890");
    // One invoice of three rows; the same number in the other year; any
    // number, "99999999" too, a document of its own registration; "00007"
    // a document of its own.
    acquisto("00001", "000007", "10/01/2003", 100, "20", " 20", 20);
    acquisto("00001", "000007", "10/01/2003", 200, "E1", " 0", 0);
    // Code 10 at rate 0 fits no column: its 300 appear nowhere, and the invoice it belongs to is
    // counted once through its three rows.
    acquisto("00001", "000007", "10/01/2003", 300, "10", " 0", 0);
    acquisto("00001", "99999999", "11/01/2003", 400, "20", " 20", 80);
    // The fixture's key includes the date, so the same number in another year gets a registration
    // of its own and counts on the PF line.
    acquisto("00001", "000007", "31/12/2002", 500, "20", " 20", 100);
    acquisto("00001", "00007", "31/12/2002", 600, "20", " 20", 120);
    registra();
    const auto pagine = pagine_elencoannuale(opzioni(Elenco::fornitori, true));
    ASSERT_EQ(pagine.size(), 1u);
    // Working year: 100 + 400 taxable, 20 + 80 VAT and 200 in column C make 800, over documents
    // 000007 and 99999999.
    EXPECT_EQ(pagine[0][13], "   1 01234567890   2" + d("500,00") + d("100,00") + d("200,00") + d("0,00") + d("800,00"));
    // Earlier year: 500 + 600 taxable and 100 + 120 VAT make 1.320. The numbers 000007 and 00007
    // are two documents.
    EXPECT_EQ(pagine[0][14],
              "     PF            2" + d("1.100,00") + d("220,00") + d("0,00") + d("0,00") + d("1.320,00"));
    // The totals join the two years, both in the count, 2 + 2, and in the amounts, 800 + 1.320 =
    // 2.120.
    EXPECT_EQ(pagine[0].at(pagine[0].size() - 2),
              "Totali             4" + d("1.600,00") + d("320,00") + d("200,00") + d("0,00") + d("2.120,00"));
}

// One document per registration, whatever its number: two invoices
// registered without a number and one numbered 0 are three; an invoice and
// a credit note both numbered 12 are two; the two rows of one registration
// are one.
TEST_F(Elenchi, UnDocumentoPerRegistrazione) {
    // The rows below pass their registration number themselves. Left to acquisto, the first three
    // would share one, having the same supplier, empty number and date, and the invoice and credit
    // note of Bianchi would merge too.
    conto("00001", "Rossi Spa", "01234567890");
    conto("00002", "Bianchi", "11111111111");
    acquisto("00001", "", "10/01/2003", 100000, "20", " 20", 20000, "00000001");
    acquisto("00001", "", "10/01/2003", 50000, "E1", " 0", 0, "00000001");
    acquisto("00001", "", "10/01/2003", 200000, "20", " 20", 40000, "00000002");
    acquisto("00001", "000000", "15/01/2003", 300000, "20", " 20", 60000, "00000003");
    acquisto("00002", "000012", "20/01/2003", 1000000, "20", " 20", 200000, "00000004");
    acquisto("00002", "000012", "20/01/2003", -100000, "20", " 20", -20000, "00000005");
    registra();
    const auto pagine = pagine_elencoannuale(opzioni(Elenco::fornitori, false));
    ASSERT_EQ(pagine.size(), 1u);
    // Registrations 1, 2 and 3 give 3 documents. Column A is 100.000 + 200.000 + 300.000, and the
    // 50.000 of the second row is in column C.
    EXPECT_EQ(pagine[0][13], "   1 01234567890   3" + d("600.000") + d("120.000") + d("50.000") + d("0") + d("770.000"));
    // The credit note lowers the amounts but raises the count: 1.000.000 - 100.000 = 900.000 over
    // 2 documents.
    EXPECT_EQ(pagine[0][17], "   2 11111111111   2" + d("900.000") + d("180.000") + d("0") + d("0") + d("1.080.000"));
    EXPECT_EQ(pagine[0].at(pagine[0].size() - 2),
              "Totali             5" + d("1.500.000") + d("300.000") + d("50.000") + d("0") + d("1.850.000"));
}

TEST_F(Elenchi, CentesimiEsatti) {
    conto("00001", "Rossi Spa", "01234567890");
    acquisto("00001", "000001", "10/01/2003", 1000, "20", " 20", 0);
    acquisto("00001", "000001", "10/01/2003", 1749.95, "20", " 20", 0);
    // Seven rows of one document, at ten cents each, must add up to exactly 0,70. Such amounts
    // have no exact binary form, so a careless sum could drift by a cent.
    for (int i = 0; i < 7; ++i) acquisto("00001", "000002", "10/01/2003", 0.10, "E1", " 0", 0);
    registra();
    const auto pagine = pagine_elencoannuale(opzioni(Elenco::fornitori, true));
    ASSERT_EQ(pagine.size(), 1u);
    // 1.000 + 1.749,95 = 2.749,95 in column A, and with the 0,70 of column C the total is
    // 2.750,65.
    EXPECT_EQ(pagine[0][13], "   1 01234567890   2" + d("2.749,95") + d("0,00") + d("0,70") + d("0,00") + d("2.750,65"));
}

// A register without rows is a normal case: one page with heading and zero totals, no message and
// no beep. The closing lines differ between the lists, so both are compared whole.
TEST_F(Elenchi, RegistroVuotoSenzaRapporto) {
    RisponditoreScriptato r;
    for (bool ineuro : {false, true}) {
        const QString zero = ineuro ? "0,00" : "0";
        EXPECT_EQ(pagine_elencoannuale(opzioni(Elenco::fornitori, ineuro)),
                  (std::vector<QStringList>{testatafornitori(1) +
                                            QStringList{"Dati relativi import.",
                                                        "Riporti prec.      0" + zero.rightJustified(15).repeated(5),
                                                        "Totali             0" + zero.rightJustified(15).repeated(5),
                                                        doppia}}));
        // The customer form of the zero line, one amount of 15 and three of 20.
        const QString righe = zero.rightJustified(15) + zero.rightJustified(20).repeated(3);
        EXPECT_EQ(pagine_elencoannuale(opzioni(Elenco::clienti, ineuro)),
                  (std::vector<QStringList>{testataclienti(1) + QStringList{"Riporti prec.       " + righe,
                                                                           "Totali              " + righe, doppia}}));
    }
    EXPECT_TRUE(r.ricevuti.empty());
    EXPECT_EQ(r.beeps, 0);
}

namespace {

// Supplier `codice` printed as the `progressivo`-th: one document of 10.000
// and VAT 2.000 in the working year.
QStringList blocco(int progressivo, const QString& codice) {
    // The VAT number is six zeros and the five digits of the code, eleven in all, the same that
    // the tests write in the accounts. The block is four lines long, which the page counts below
    // rely on.
    return {rigaNome("Fornitore " + codice),
            QString::number(progressivo).rightJustified(4) + " 000000" + codice + "   1" + d("10.000") + d("2.000") +
                d("0") + d("0") + d("12.000"),
            "     PF            0" + d("0").repeated(5), doppia};
}

// Totals of `parti` equal parties, each with one document of 10.000 + 2.000 = 12.000. The
// thousands are made by appending ".000", which works from 1 to 83 parties: at 84 the total would
// reach 1.008.000 and need a second dot. Thirteen give 130.000, 26.000 and 156.000.
QString totali(const char* etichetta, int parti) {
    const QString n = QString::number(parti);
    return QString(etichetta) + n.rightJustified(4) + QString::number(parti * 10).append(".000").rightJustified(15) +
           QString::number(parti * 2).append(".000").rightJustified(15) + d("0") + d("0") +
           QString::number(parti * 12).append(".000").rightJustified(15);
}

// Kept apart from totali because zero parties print a plain 0, where appending would give "0.000".
QString totalivuoti(const char* etichetta) { return QString(etichetta) + "   0" + d("0").repeated(5); }

}  // namespace

TEST_F(Elenchi, TrediciPartitePerPaginaConRiporti) {
    // 30 suppliers: 00005 has no account, 00010 no VAT number, 00030 (the
    // last) no account: 27 printed.
    QStringList stampati;
    for (int i = 1; i <= 30; ++i) {
        const QString codice = QString::number(i).rightJustified(5, '0');
        // Suppliers 5 and 30 get rows in the register but no account, while supplier 10 has an
        // account with an empty VAT number.
        if (i != 5 && i != 30) conto(codice, "Fornitore " + codice, i == 10 ? QString() : "000000" + codice);
        acquisto(codice, "000001", "01/02/2003", 10000, "20", " 20", 2000);
        if (i != 5 && i != 10 && i != 30) stampati << codice;
    }
    registra();
    // Checks the setup itself: 30 suppliers less the three left out.
    ASSERT_EQ(stampati.size(), 27);
    RisponditoreScriptato r;
    // Two reports are expected, one for each missing account, 00005 and 00030. The supplier
    // without a VAT number is skipped with no report.
    r.atteso(ui::esclamazione, rapportotitolo, rapporto(1, "lettura dati", "piano conti", 1097));
    r.atteso(ui::esclamazione, rapportotitolo, rapporto(1, "lettura dati", "piano conti", 1098));
    const auto pagine = pagine_elencoannuale(opzioni(Elenco::fornitori, false));
    // Checks the reports before the pages are looked at.
    r.verifica();

    std::vector<QStringList> attese(3);
    for (int p = 0; p < 3; ++p) attese[p] = testatafornitori(p + 1);
    // Thirteen parties fit a page, so i / 13 gives the page: 0 to 12 on the first, 13 to 25 on the
    // second, 26 on the third. The progressive number counts printed parties, so supplier 00006 is
    // number 5.
    for (int i = 0; i < 27; ++i) attese[i / 13] << blocco(i + 1, stampati[i]);
    // Each page opens its closing lines with what came from the pages before, zero on the first,
    // and ends with the running total.
    attese[0] << totalivuoti("Riporti prec.   ") << totali("Totali          ", 13) << doppia;
    attese[1] << totali("Riporti prec.   ", 13) << totali("Totali          ", 26) << doppia;
    // "Dati relativi import." stands on the last page alone. 26 parties are carried and one is
    // added, 27.
    attese[2] << "Dati relativi import." << totali("Riporti prec.   ", 26) << totali("Totali          ", 27) << doppia;
    ASSERT_EQ(pagine.size(), 3u);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(pagine[p], attese[p]) << "pagina " << p + 1;
    // 12 heading lines, 13 blocks of 4 and 3 closing lines: 12 + 52 + 3 = 67.
    EXPECT_EQ(pagine[0].size(), 67);
    EXPECT_EQ(pagine[1].size(), 67);
    EXPECT_EQ(pagine[0][0].right(6), "Pag. 1");
    EXPECT_EQ(pagine[1][60], blocco(26, "00028")[0]);
}

// Exactly one full page of parties. The end of the list must be noticed before a new page starts,
// or an empty second page would follow.
TEST_F(Elenchi, LaTredicesimaUltimaNonSpezzaLaPagina) {
    QStringList codici;
    for (int i = 1; i <= 13; ++i) {
        const QString codice = QString::number(i).rightJustified(5, '0');
        conto(codice, "Fornitore " + codice, "000000" + codice);
        acquisto(codice, "000001", "01/02/2003", 10000, "20", " 20", 2000);
        codici << codice;
    }
    registra();
    QStringList attesa = testatafornitori(1);
    for (int i = 0; i < 13; ++i) attesa << blocco(i + 1, codici[i]);
    attesa << "Dati relativi import." << totalivuoti("Riporti prec.   ") << totali("Totali          ", 13) << doppia;
    EXPECT_EQ(pagine_elencoannuale(opzioni(Elenco::fornitori, false)), std::vector<QStringList>{attesa});
    // One line more than a full page in the middle of a list, because the last page adds "Dati
    // relativi import.": 12 + 52 + 4 = 68.
    EXPECT_EQ(attesa.size(), 68);
}

TEST_F(Elenchi, TestiTagliatiNumeriInteri) {
    // The heading has room for 40 characters of the company name and cuts the rest; name, address
    // and town of a party are cut at 30.
    bufdatazr.ragionesociale = "Ragione sociale dell'azienda lunga oltre quaranta";
    conto("00001", "Nome del fornitore di 35 caratteri.", "IT01234567890", "Indirizzo del fornitore lungo oltre",
          "Citta' del fornitore lunga oltre");
    acquisto("00001", "000001", "10/01/2003", 1e9, "20", " 20", 0);
    // The year 1999 goes to the PF line as 2002 does: that line takes rows outside the working
    // year, not just those of the year before.
    acquisto("00001", "000002", "10/01/1999", -1e9, "20", " 20", 0);
    registra();
    const auto pagine = pagine_elencoannuale(opzioni(Elenco::fornitori, true));
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0][1], "Dichiarante: Ragione sociale dell'azienda lunga oltre" + QString(15, ' ') +
                                "Partita iva: 09876543210");
    // The address is cut just after "lungo", on a blank, so two blanks stand before the town.
    EXPECT_EQ(pagine[0][12], "     Nome del fornitore di 35 carat Indirizzo del fornitore lungo  Citta' del fornitore lunga olt");
    // An amount wider than its column keeps a blank from the count of
    // documents and from the amount before it.
    // The VAT number whole, the line two columns longer.
    EXPECT_EQ(pagine[0][13], "   1 IT01234567890   1" + QString(" 1.000.000.000,00") + d("0,00") + d("0,00") +
                                 d("0,00") + " 1.000.000.000,00");
    // The negative amount is 17 characters in a column of 15. It is printed whole with one blank
    // before it, and the line grows.
    EXPECT_EQ(pagine[0][14], "     PF            1" + QString(" -1.000.000.000,00") + d("0,00") + d("0,00") +
                                 d("0,00") + " -1.000.000.000,00");
}

// A VAT number longer than its eleven columns prints whole in both lists:
// the rest of its line moves right, the other parties' lines stay as ever.
TEST_F(Elenchi, PartitaIvaLungaStampataIntera) {
    conto("00001", "Rossi Spa", "01234567890");
    conto("00002", "Van Dijk BV", "NL123456789B01");
    for (const char* codice : {"00001", "00002"}) {
        // The same party and amounts go into both registers, so the two lists can be compared side
        // by side.
        acquisto(codice, "000001", "10/01/2003", 10000, "20", " 20", 2000);
        vendita(codice, "10/01/2003", 10000, "20", " 20", 2000);
    }
    registra();
    const auto fornitori = pagine_elencoannuale(opzioni(Elenco::fornitori, false));
    ASSERT_EQ(fornitori.size(), 1u);
    EXPECT_EQ(fornitori[0][13], "   1 01234567890   1" + d("10.000") + d("2.000") + d("0") + d("0") + d("12.000"));
    // 12 heading lines, 4 of the first party and the name line put this at index 17. Its VAT
    // number has 14 characters, so the amounts start three columns further right.
    EXPECT_EQ(fornitori[0][17], "   2 NL123456789B01   1" + d("10.000") + d("2.000") + d("0") + d("0") + d("12.000"));
    // The PF line carries no VAT number and keeps its usual width.
    EXPECT_EQ(fornitori[0][18], "     PF            0" + d("0").repeated(5));
    const auto clienti = pagine_elencoannuale(opzioni(Elenco::clienti, false));
    ASSERT_EQ(clienti.size(), 1u);
    const QString importi = d("10.000") + d("2.000", 20) + d("0", 20) + d("12.000", 20);
    EXPECT_EQ(clienti[0][13], "   1 01234567890    " + importi);
    EXPECT_EQ(clienti[0][17], "   2 NL123456789B01    " + importi);
}

// Many rows in one party: the sums and the document count must not depend on a fixed number of
// rows or of distinct documents.
TEST_F(Elenchi, PartitaDiQuattrocentoRigheEDuecentocinquantaNumeri) {
    conto("00001", "Rossi Spa", "01234567890");
    for (int i = 0; i < 400; ++i)
        acquisto("00001", QString::number(i % 250).rightJustified(6, '0'), "10/01/2003", 1, "20", " 20", 0);
    // Same number and date for 300 rows, so they are one document of the earlier year, 300 x 2 =
    // 600 in column C.
    for (int i = 0; i < 300; ++i) acquisto("00001", "000001", "10/01/2002", 2, "E1", " 0", 0);
    registra();
    const auto pagine = pagine_elencoannuale(opzioni(Elenco::fornitori, true));
    ASSERT_EQ(pagine.size(), 1u);
    // The numbers repeat after 250, and rows 250 to 399 reuse the first 150 with the same date. So
    // 400 rows of 1 make 250 documents, and the count takes three of its four places.
    EXPECT_EQ(pagine[0][13], "   1 01234567890 250" + d("400,00") + d("0,00").repeated(3) + d("400,00"));
    EXPECT_EQ(pagine[0][14], "     PF            1" + d("0,00") + d("0,00") + d("600,00") + d("0,00") + d("600,00"));
}

TEST_F(Elenchi, LetturaCheFallisceSiFermaConUnRapporto) {
    conto("00001", "Rossi Spa", "01234567890");
    conto("00002", "Bianchi", "11111111111");
    acquisto("00001", "000001", "10/01/2003", 1000, "20", " 20", 200);
    acquisto("00001", "000002", "10/01/2003", 1000, "20", " 20", 200);
    acquisto("00002", "000001", "10/01/2003", 1000, "20", " 20", 200);
    vendita("00001", "10/01/2003", 1000, "20", " 20", 200);
    vendita("00002", "10/01/2003", 1000, "20", " 20", 200);
    registra();
    RisponditoreScriptato r;
    // The seek, two rows, then the failing read: the first supplier alone,
    // closed as the last.
    VmxArmaGuasto(nomearchivio("ia"), VmxChiamata::get, 4, 13);
    // Status 13 raises two messages in this order: the critical box first, then the list's own
    // report with the archive and the operation.
    r.atteso(ui::critico, "Errore", "ERRORE DOS");
    r.atteso(ui::esclamazione, rapportotitolo, rapporto(13, "lettura dati", "iva acquisti", 1101));
    auto pagine = pagine_elencoannuale(opzioni(Elenco::fornitori, true));
    r.verifica();
    ASSERT_EQ(pagine.size(), 1u);
    // Only the part after the heading is compared. The two rows read before the failure are closed
    // and totalled, 2 documents for 2.400,00; Bianchi is missing though his row is in the
    // register.
    EXPECT_EQ(pagine[0].mid(12), (QStringList{rigaNome("Rossi Spa"),
                                              "   1 01234567890   2" + d("2.000,00") + d("400,00") + d("0,00") +
                                                  d("0,00") + d("2.400,00"),
                                              "     PF            0" + d("0,00").repeated(5), doppia,
                                              "Dati relativi import.", "Riporti prec.      0" + d("0,00").repeated(5),
                                              "Totali             2" + d("2.000,00") + d("400,00") + d("0,00") +
                                                  d("0,00") + d("2.400,00"),
                                              doppia}));

    // A failing seek: nothing read, one report.
    VmxArmaGuasto(nomearchivio("iv"), VmxChiamata::get, 1, 15);
    // Status 15 raises the report alone, worded by rapportoattesa, with no critical box before it.
    r.atteso(ui::esclamazione, rapportotitolo, rapportoattesa(15, "lettura dati", "iva vendite"));
    pagine = pagine_elencoannuale(opzioni(Elenco::clienti, false));
    r.verifica();
    ASSERT_EQ(pagine.size(), 1u);
    // The heading and the three closing lines of the customer list, with no party between them.
    EXPECT_EQ(pagine[0].size(), 12 + 3);

    // The register reads whole once the failure is gone.
    pagine = pagine_elencoannuale(opzioni(Elenco::clienti, false));
    ASSERT_EQ(pagine.size(), 1u);
    // The same list read again now has two customers of four lines each, which shows that the
    // failed run left nothing behind.
    EXPECT_EQ(pagine[0].size(), 12 + 8 + 3);
}

TEST_F(Elenchi, RegistroCheNonSiApreUnSoloRapporto) {
    conto("00001", "Rossi Spa", "01234567890");
    acquisto("00001", "000001", "10/01/2003", 1000, "20", " 20", 200);
    registra();
    // Asserted because with the file still in place the register would open and the test would
    // prove nothing.
    ASSERT_TRUE(QFile::remove(nomearchivio("ia") + ".isd"));
    RisponditoreScriptato r;
    qint32 h = 0;
    const qint16 stato = VmxOpen(nomearchivio("ia"), 0, 3, h, VmxPassword);
    // Opens the register directly to pin the status that the expected report below must show.
    ASSERT_EQ(stato, 13);
    r.atteso(ui::critico, "Errore", "ERRORE DOS");
    // After the failed opening no reading is attempted, or a second report would arrive and
    // verifica would fail.
    r.atteso(ui::esclamazione, rapportotitolo, rapporto(stato, "apertura file", "iva acquisti", 23));
    const auto pagine = pagine_elencoannuale(opzioni(Elenco::fornitori, false));
    r.verifica();
    ASSERT_EQ(pagine.size(), 1u);
    // The list still yields its page, with heading, zero totals and the closing rule.
    EXPECT_EQ(pagine[0].mid(12), (QStringList{"Dati relativi import.", totalivuoti("Riporti prec.   "),
                                              totalivuoti("Totali          "), doppia}));
}

TEST_F(Elenchi, ClientiSuDuePagineDallaChiaveZero) {
    QStringList attese[2] = {testataclienti(1), testataclienti(2)};
    for (int i = 1; i <= 14; ++i) {
        const QString codice = QString::number(i).rightJustified(5, '0');
        conto(codice, "Cliente " + codice, "000000" + codice);
        vendita(codice, "01/02/2003", 10000, "20", " 20", 2000);
        // (i - 1) / 13 puts customers 1 to 13 on the first page and the fourteenth alone on the
        // second.
        attese[(i - 1) / 13] << rigaNome("Cliente " + codice)
                             << QString::number(i).rightJustified(4) + " 000000" + codice + "    " + d("10.000") +
                                    d("2.000", 20) + d("0", 20) + d("12.000", 20)
                             << "     PF             " + d("0") + d("0", 20).repeated(3) << doppia;
    }
    // A row without customer sorts before the seek's "0"; the row the seek
    // finds is not the list's.
    vendita("", "01/02/2003", 1000000, "20", " 20", 200000);
    // The real codes, such as 00001, begin with 0 and are longer, so they sort after this one. The
    // 1.000.000 of this row and of the one above would show at once in the totals if either were
    // taken.
    vendita("0", "01/02/2003", 1000000, "20", " 20", 200000);
    registra();
    const QString zeri = d("0") + d("0", 20).repeated(3);
    // Thirteen customers at 10.000 and 2.000: 130.000 + 26.000 = 156.000, with neither of the two
    // stray rows in it.
    attese[0] << "Riporti prec.       " + zeri
              << "Totali              " + d("130.000") + d("26.000", 20) + d("0", 20) + d("156.000", 20) << doppia;
    // What the first page totalled is carried here unchanged, and the fourteenth customer brings
    // it to 140.000 + 28.000 = 168.000.
    attese[1] << "Riporti prec.       " + d("130.000") + d("26.000", 20) + d("0", 20) + d("156.000", 20)
              << "Totali              " + d("140.000") + d("28.000", 20) + d("0", 20) + d("168.000", 20) << doppia;
    RisponditoreScriptato r;
    EXPECT_EQ(pagine_elencoannuale(opzioni(Elenco::clienti, false)),
              (std::vector<QStringList>{attese[0], attese[1]}));
}
