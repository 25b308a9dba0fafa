// The four listings read back line for line: heading, lines of both kinds in
// both money modes, texts cut and numbers whole, the period rule, the scan
// and its page breaks, a failing read.
#include "statisticheprova.h"

namespace {

// The captions sit on the same columns as vendita() below: Quantità ends at column 81 and Valore
// at 94. Widening a column means changing the caption and the padding together.
const QString colonnevendite =
    "Data       Cliente                         Città                         Quantità       Valore";
const QString colonneacquisti =
    "Data       Fornitore                       Città                         Quantità       Valore";
// Here Quantità ends at column 69 and Valore at 83, matching the padding of movimentoconto().
const QString colonneconto = "Data       Codice        Descrizione                         Quantità        Valore";

// The heading is five lines, which is why the tests look for the first body line at index 5 and
// count page lengths from 5. The title carries its own leading spaces, since each listing starts
// it at a different distance from the date.
QStringList testa(int regolalunga, const QString& titolo, const QString& colonne) {
    return {regola(regolalunga), "Data: 14/05/2003" + titolo, "Azienda di prova", regola(regolalunga), colonne};
}

// Widths are 10 for the date, a space, 31 for the name, a space, 25 for the city and 13 for each
// number: 10+1+31+1+25+13+13 = 94, one less than the rule of 95. The justified calls pad but do
// not cut, so a longer text given here would give a longer expected line.
QString vendita(const char* data, const QString& nome, const QString& citta, const char* q, const char* v) {
    return QString(data) + ' ' + nome.leftJustified(31) + ' ' + citta.leftJustified(25) + QString(q).rightJustified(13) +
           QString(v).rightJustified(13);
}

// Widths are 10, a space, 14, 30, 14 and 14, which makes 83, as long as the rule. No space
// separates code from description, so a code of 14 characters touches the text after it.
QString movimentoconto(const char* data, const QString& codice, const QString& descrizione, const char* q,
                       const char* v) {
    return QString(data) + ' ' + codice.leftJustified(14) + descrizione.leftJustified(30) +
           QString(q).rightJustified(14) + QString(v).rightJustified(14);
}

// TEST_F takes the suite name from its fixture class, so this empty subclass names the suite and
// keeps the base's setup. GoogleTest builds a fresh fixture object for each test.
class Elenchi : public StatisticheProva {};

}  // namespace

// Only movements 1, 2 and 8 may appear. Number 3 has another article, 4 and 5 are of types this
// listing leaves out, 6 falls a day before the period and 7 a day after it. The return "rc" counts
// negative, so the totals are 3+2-1 = 4,00 and 30+4-10,50 = 23,50. Lines come out by date, not by
// number: 8 is printed before 2.
TEST_F(Elenchi, VendutoPerArticoloInEuro) {
    movimento(1, "sc", "20030301", "1", "A1", 3, 30, "00001");
    movimento(2, "rc", "20030310", "2", "A1", 1, 10.5, "00001");
    movimento(3, "sc", "20030305", "3", "B2", 1, 1, "00001");
    movimento(4, "ca", "20030305", "4", "A1", 1, 1, "00002");
    movimento(5, "sg", "20030305", "5", "A1", 1, 1, "00001");
    movimento(6, "sc", "20030228", "6", "A1", 1, 1, "00001");
    movimento(7, "sc", "20030311", "7", "A1", 1, 1, "00001");
    movimento(8, "sc", "20030306", "8", "A1", 2, 4, "00009");
    FinestraStatistica w(statistica("STVXART"));
    EXPECT_EQ(w.windowTitle(), "Venduto per articolo");
    esegui(w, "A1", "01/03/2003", "10/03/2003");
    const auto pagine = stampato(documenti);
    // An ASSERT, not an EXPECT: the lines below index pagine[0], which would be out of bounds if
    // nothing had been printed.
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0], testa(95, QString(18, ' ') + "VENDUTO: A1 Vite", colonnevendite) +
                             QStringList({vendita("01/03/2003", "Rossi Mario", "Bergamo", "3,00", "30,00"),
                                          // An account that is not there: no name, no city.
                                          vendita("06/03/2003", "", "", "2,00", "4,00"),
                                          vendita("10/03/2003", "Rossi Mario", "Bergamo", "-1,00", "-10,50")}) +
                             fine(95, "4,00", "23,50"));
    EXPECT_EQ(pagine[0][5].size(), 94);
}

// Purchases mirror sales: "ca" adds, "rf" subtracts and "sc" stays out. The quantity total is
// 12-0,50 = 11,50 and the value total 0-1.500 = -1.500.
TEST_F(Elenchi, AcquistatoPerArticoloInLire) {
    euro = 0;
    movimento(1, "ca", "20030301", "1", "A1", 12, 0, "00002");
    movimento(2, "rf", "20030301", "2", "A1", 0.5, 1500, "00002");
    movimento(3, "sc", "20030301", "3", "A1", 1, 1, "00001");
    FinestraStatistica w(statistica("STAQXART"));
    esegui(w, "A1", "01/03/2003", "01/03/2003");
    const auto pagine = stampato(documenti);
    ASSERT_EQ(pagine.size(), 1u);
    // A value of 0 blank beside a quantity of "0,00"-style decimals; the
    // quantity total 11,50 with its decimals, as its lines.
    EXPECT_EQ(pagine[0], testa(95, QString(20, ' ') + "ACQUISTATO: A1 Vite", colonneacquisti) +
                             QStringList({vendita("01/03/2003", "Bianchi Forniture", "Milano", "12,00", ""),
                                          vendita("01/03/2003", "Bianchi Forniture", "Milano", "-0,50", "-1.500")}) +
                             fine(95, "11,50", "-1.500"));
}

TEST_F(Elenchi, TotaliInLireQuantitaConDecimaliEValoreZeroInBianco) {
    euro = 0;
    movimento(1, "sc", "20030301", "1", "A1", 12.5, 0, "00001");
    FinestraStatistica w(statistica("STVXART"));
    esegui(w, "A1", "01/03/2003", "01/03/2003");
    // A second run on the same window adds a second document rather than replacing the first. No
    // movement falls on this day, so its totals follow the heading directly.
    esegui(w, "A1", "02/03/2003", "02/03/2003");
    ASSERT_EQ(documenti.size(), 2u);
    EXPECT_EQ(documenti[0][0].mid(6), fine(95, "12,50", ""));
    EXPECT_EQ(documenti[1][0].mid(5), fine(95, "0,00", ""));
    EXPECT_EQ(documenti[1][0][6], "Totale quantità:           0,00");
}

// With no movements at all the page is still printed, heading and totals only. In euro the zero
// value is written out as "0,00", unlike in lire.
TEST_F(Elenchi, TotaliInEuroZeroFinisceInColonna31) {
    FinestraStatistica w(statistica("STVXclix"));
    esegui(w, "Rossi Mario", "01/03/2003", "01/03/2003");
    const auto pagine = stampato(documenti);
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0], testa(83, QString(13, ' ') + "VENDUTO CLIENTE: Rossi Mario", colonneconto) +
                             fine(83, "0,00", "0,00"));
    EXPECT_EQ(pagine[0][6], "Totale quantità:           0,00");
    EXPECT_EQ(pagine[0][6].size(), 31);
}

// Account 00003 fills both columns exactly, 31 and 25 characters; 00004 has one more in each. Both
// must give the same line, so the limit is tested from either side: nothing lost at full width,
// and the extra character dropped.
TEST_F(Elenchi, NomiECittaTagliatiAlleLoroColonne) {
    parte("00003", QString(31, 'N'), "c", QString(25, 'C'));
    parte("00004", QString(31, 'N') + "X", "c", QString(25, 'C') + "Y");
    movimento(1, "sc", "20030301", "1", "A1", 1, 1, "00003");
    movimento(2, "sc", "20030301", "2", "A1", 1, 1, "00004");
    FinestraStatistica w(statistica("STVXART"));
    esegui(w, "A1", "01/03/2003", "01/03/2003");
    const auto pagine = stampato(documenti);
    ASSERT_EQ(pagine.size(), 1u);
    const QString riga = vendita("01/03/2003", QString(31, 'N'), QString(25, 'C'), "1,00", "1,00");
    EXPECT_EQ(pagine[0][5], riga);
    EXPECT_EQ(pagine[0][6], riga);
}

// Texts are cut to their columns, but numbers never lose digits: one that is too wide is printed
// whole after a single space and pushes the line longer. The code of 15 characters keeps 14 and
// the description of 31 keeps 30.
TEST_F(Elenchi, VendutoPerClienteArticoloMancanteENumeriInteri) {
    recarticolo lungo;
    lungo.codice = "L" + QString(14, '7');
    lungo.descrizione = QString(30, 'D') + "E";
    scriviarticolo(lungo);
    parte("00005", "Verdi Rosa", "f");
    movimento(1, "sc", "20030301", "1", "A1", 2, 5, "00001");
    // Gone from "ma": its own code and no description, not the line before's.
    movimento(2, "sc", "20030301", "2", "Z9", 1, 1, "00001");
    movimento(3, "rc", "20030302", "3", lungo.codice, 100000000, 10000000000.0, "00001");
    movimento(4, "sc", "20030302", "4", "A1", 1, 1, "00005");
    movimento(5, "ca", "20030302", "5", "A1", 1, 1, "00001");
    FinestraStatistica w(statistica("STVXclix"));
    esegui(w, "Rossi Mario", "01/03/2003", "02/03/2003");
    // Lire: the value of the return is wider than its column.
    euro = 0;
    // The window was built while euro was in force, yet this run must print lire: the money mode
    // counts at the time of printing. Starting on 02/03 leaves the return as the only line, at
    // index 5.
    esegui(w, "Rossi Mario", "02/03/2003", "02/03/2003");
    ASSERT_EQ(documenti.size(), 2u);
    EXPECT_EQ(documenti[0][0],
              testa(83, QString(13, ' ') + "VENDUTO CLIENTE: Rossi Mario", colonneconto) +
                  QStringList({movimentoconto("01/03/2003", "A1", "Vite", "2,00", "5,00"),
                               movimentoconto("01/03/2003", "Z9", "", "1,00", "1,00"),
                               "02/03/2003 " + QString(14, '7').prepend('L').left(14) + QString(30, 'D') +
                                   " -100.000.000,00" + " -10.000.000.000,00"}) +
                  fine(83, "-99.999.997,00", "-9.999.999.994,00"));
    EXPECT_EQ(documenti[1][0][5], "02/03/2003 " + ("L" + QString(13, '7')) + QString(30, 'D') + " -100.000.000,00" +
                                      " -10.000.000.000");
}

// The third movement has the right account, article and date, so only its type keeps it out. The
// totals are 4-1 = 3,00 and 8-2 = 6,00.
TEST_F(Elenchi, AcquistatoPerFornitore) {
    movimento(1, "ca", "20030301", "1", "B2", 4, 8, "00002");
    movimento(2, "rf", "20030301", "2", "B2", 1, 2, "00002");
    movimento(3, "sc", "20030301", "3", "B2", 1, 2, "00002");
    FinestraStatistica w(statistica("STAQXFOR"));
    EXPECT_EQ(w.windowTitle(), "Acquistato per fornitore");
    esegui(w, "Bianchi Forniture", "01/03/2003", "01/03/2003");
    const auto pagine = stampato(documenti);
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0], testa(83, QString(10, ' ') + "ACQUISTATO FORNITORE: Bianchi Forniture", colonneconto) +
                             QStringList({movimentoconto("01/03/2003", "B2", "Bullone", "4,00", "8,00"),
                                          movimentoconto("01/03/2003", "B2", "Bullone", "-1,00", "-2,00")}) +
                             fine(83, "3,00", "6,00"));
}

// ---- the period ------------------------------------------------------------

TEST_F(Elenchi, RegolaDelPeriodo) {
    RisponditoreScriptato r;
    // An outcome of 0 accepts the period, 2 refuses the start and 3 refuses the end. The two
    // "dopo" texts are compared only for outcome 0, so the refused cases leave them empty.
    struct Caso {
        QString dalla, alla;
        int esito;
        QString dopodalla, dopoalla;
        // A real date of another year names the working one.
        const char* testo = "La data inserita non è valida";
    };
    // Blank masks count as empty. An empty start becomes today, 14/05/2003, and an empty end takes
    // the start, not today: "03/02/2003" with no end gives 03/02/2003 twice.
    const Caso casi[] = {
        {"", "", 0, "14/05/2003", "14/05/2003"},
        {"__/__/2003", "__/__/2003", 0, "14/05/2003", "14/05/2003"},
        {"__/__/____", "__/__/____", 0, "14/05/2003", "14/05/2003"},
        {"03/02/2003", "", 0, "03/02/2003", "03/02/2003"},
        // No end-after-start check.
        {"10/03/2003", "01/03/2003", 0, "10/03/2003", "01/03/2003"},
        {"31/06/2003", "", 2, "", ""},
        {"01/03/2002", "", 2, "", "", "La data deve essere dell'anno 2003"},
        {"01/03/2003", "29/02/2003", 3, "", ""},
        {"01/03/2003", "01/01/2004", 3, "", "", "La data deve essere dell'anno 2003"},
    };
    for (const Caso& c : casi) {
        // Copies, because controllaperiodo() writes the completed dates back into its arguments
        // and the cases are const.
        QString dalla = c.dalla, alla = c.alla;
        if (c.esito != 0) r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(c.testo));
        EXPECT_EQ(controllaperiodo(dalla, alla), c.esito) << c.dalla.toStdString() << " " << c.alla.toStdString();
        r.verifica();
        if (c.esito == 0) {
            EXPECT_EQ(dalla, c.dopodalla);
            EXPECT_EQ(alla, c.dopoalla);
        }
    }
    // Today outside the working year: the empty start is refused.
    ui::impostaoggi(QDate(2004, 1, 10));
    QString dalla, alla;
    r.atteso(ui::esclamazione, "Errore", "La data deve essere dell'anno 2003");
    EXPECT_EQ(controllaperiodo(dalla, alla), 2);
    r.verifica();
}

// The working year and the mask have to change together, as both hold the year. The end comes back
// as 29/02/2024, so the leap day is accepted as a start and then copied.
TEST_F(Elenchi, VentinoveFebbraioDiUnAnnoBisestile) {
    annolavoro = "2024";
    mascheradata = "__/__/2024";
    QString dalla = "29/02/2024", alla;
    EXPECT_EQ(controllaperiodo(dalla, alla), 0);
    EXPECT_EQ(alla, "29/02/2024");
}

// The refused field gets the focus, text2 for the start and text3 for the end, so the user can
// correct it at once. The second run has a valid start, which shows that the end is judged after
// it.
TEST_F(Elenchi, DataRifiutataFocusNelCampoNienteStampato) {
    RisponditoreScriptato r;
    FinestraStatistica w(statistica("STVXclix"));
    attiva(w);
    r.atteso(ui::esclamazione, "Errore", "La data inserita non è valida");
    esegui(w, "Rossi Mario", "31/06/2003", "");
    r.verifica();
    EXPECT_EQ(w.focusWidget(), w.text2);
    r.atteso(ui::esclamazione, "Errore", "La data deve essere dell'anno 2003");
    esegui(w, "Rossi Mario", "01/03/2003", "01/03/2002");
    r.verifica();
    EXPECT_EQ(w.focusWidget(), w.text3);
    EXPECT_TRUE(documenti.empty());
}

// ---- the scan --------------------------------------------------------------

TEST_F(Elenchi, PrimoEUltimoGiornoDentroIGiorniAttornoFuori) {
    movimento(1, "sc", "20030228", "1", "A1", 1, 1, "00001");
    movimento(2, "sc", "20030301", "2", "A1", 2, 2, "00001");
    movimento(3, "sc", "20030331", "3", "A1", 3, 3, "00001");
    movimento(4, "sc", "20030401", "4", "A1", 4, 4, "00001");
    movimento(5, "sc", "20030315", "5", "A1", 5, 5, "00002");
    FinestraStatistica w(statistica("STVXclix"));
    esegui(w, "Rossi Mario", "01/03/2003", "31/03/2003");
    const auto pagine = stampato(documenti);
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0].mid(5, 2), QStringList({movimentoconto("01/03/2003", "A1", "Vite", "2,00", "2,00"),
                                                movimentoconto("31/03/2003", "A1", "Vite", "3,00", "3,00")}));
    EXPECT_EQ(pagine[0].size(), 5 + 2 + 4);
}

// The limit of 5 is already used up by the heading, so every line that is checked ends its page.
// The first movement, found by the seek, is not checked and shares page one with the second; the
// third fills page two alone, and the totals go on a third page with a heading of its own.
TEST_F(Elenchi, IlMovimentoDelPosizionamentoSenzaControlloDiPagina) {
    righepagina = 5;
    for (int i = 1; i <= 3; ++i) movimento(i, "sc", "20030301", QString::number(i), "A1", i, i, "00001");
    FinestraStatistica w(statistica("STVXclix"));
    esegui(w, "Rossi Mario", "01/03/2003", "01/03/2003");
    const auto pagine = stampato(documenti);
    const QString titolo = QString(13, ' ') + "VENDUTO CLIENTE: Rossi Mario";
    ASSERT_EQ(pagine.size(), 3u);
    // The seek's line stays on the page; the next one breaks it.
    EXPECT_EQ(pagine[0], testa(83, titolo, colonneconto) +
                             QStringList({movimentoconto("01/03/2003", "A1", "Vite", "1,00", "1,00"),
                                          movimentoconto("01/03/2003", "A1", "Vite", "2,00", "2,00"), regola(83)}));
    EXPECT_EQ(pagine[1], testa(83, titolo, colonneconto) +
                             QStringList({movimentoconto("01/03/2003", "A1", "Vite", "3,00", "3,00"), regola(83)}));
    EXPECT_EQ(pagine[2], testa(83, titolo, colonneconto) + fine(83, "6,00", "6,00"));
}

// Page one has 5 heading lines, 56 movements and the closing rule. The other 4 movements go on
// page two, so its totals begin at index 5+4 = 9. They cover both pages: 60,00, not 4,00.
TEST_F(Elenchi, SessantaRigheASessantaPagineDa56E4) {
    for (int i = 1; i <= 60; ++i) movimento(i, "sc", "20030302", QString::number(i), "A1", 1, 1, "00001");
    FinestraStatistica w(statistica("STVXART"));
    esegui(w, "A1", "01/03/2003", "02/03/2003");
    const auto pagine = stampato(documenti);
    ASSERT_EQ(pagine.size(), 2u);
    EXPECT_EQ(pagine[0].size(), 5 + 56 + 1);
    EXPECT_EQ(pagine[0].last(), regola(95));
    EXPECT_EQ(pagine[1].size(), 5 + 4 + 4);
    EXPECT_EQ(pagine[1].mid(9), fine(95, "60,00", "60,00"));
}

// The scan may stop once past the end date only if that loses nothing, so it is compared with a
// scan of everything. The days run round from 1 to 28, so numbers do not follow dates. Movement 5,
// for example, is an "sc" of 06/03 for account 00001 and must be in both results.
TEST_F(Elenchi, FermataDopoLaDataFinaleUgualeAllaScansioneIntera) {
    const char* tipi[] = {"sc", "rc", "ca", "rf", "sg"};
    for (int i = 1; i <= 200; ++i)
        movimento(i, tipi[i % 5], QStringLiteral("200303%1").arg(1 + i % 28, 2, 10, QChar('0')), QString::number(i),
                  i % 3 ? "A1" : "B2", i, i * 1.5, i % 2 ? "00001" : "00002");
    // The period is given twice and must agree: yyyymmdd, as the movements hold it, and
    // dd/mm/yyyy.
    SceltaStatistica scelta{"20030305", "20030312", "00001", "Rossi Mario", "05/03/2003", "12/03/2003"};
    // pagine_elenco() is called directly here, without a window, so the test opens the two
    // archives before it and closes them after.
    aprimm();
    aprima();
    const auto presto = pagine_elenco(statistica("STVXclix"), scelta);
    const auto tutto = pagine_elenco(statistica("STVXclix"), scelta, true);
    chiudimm();
    chiudima();
    ASSERT_EQ(presto, tutto);
    // Heading and totals alone make 9 lines. More than that proves movements were listed,
    // otherwise two empty listings would pass as equal.
    EXPECT_GT(presto[0].size(), 5 + 4);
}

// A read error ends the scan but not the print: the two movements already read stay on the page,
// and the totals cover just those, 2,00 of the 4,00 stored. The code 13 given to the armed fault
// must come back in the report.
TEST_F(Elenchi, LetturaCheFallisceUnSoloAvvisoEChiusura) {
    for (int i = 1; i <= 4; ++i) movimento(i, "sc", "20030301", QString::number(i), "A1", 1, 1, "00001");
    RisponditoreScriptato r;
    VmxArmaGuasto(nomearchivio("mm"), VmxChiamata::get, 3, 13);
    r.atteso(ui::critico, "Errore", "ERRORE DOS");
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapporto(13, "lettura dati", "movim. magazzino", posizioneletturastatistiche));
    FinestraStatistica w(statistica("STVXclix"));
    esegui(w, "Rossi Mario", "01/03/2003", "01/03/2003");
    r.verifica();
    const auto pagine = stampato(documenti);
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0].mid(5), QStringList({movimentoconto("01/03/2003", "A1", "Vite", "1,00", "1,00"),
                                             movimentoconto("01/03/2003", "A1", "Vite", "1,00", "1,00")}) +
                                    fine(83, "2,00", "2,00"));
}

// Every statistic in lire: the quantity total keeps the quantities'
// decimals and is the sum of the lines, 9.999.999,99 + 9.999.999,99 - 0,50 =
// 19.999.999,48 (not "19.999.999"); the value total the sum of the lines.
TEST_F(Elenchi, InLireOgniTotaleQuantitaComeLeRighe) {
    // Sales and purchases get the same amounts, so one set of expected totals serves all six
    // statistics. The value is 1000+1000-500 = 1.500; a listing that mixed the two kinds would
    // show twice these totals.
    euro = 0;
    movimento(1, "sc", "20030301", "1", "A1", 9999999.99, 1000, "00001");
    movimento(2, "sc", "20030301", "2", "A1", 9999999.99, 1000, "00001");
    movimento(3, "rc", "20030301", "3", "A1", 0.5, 500, "00001");
    movimento(4, "ca", "20030301", "4", "A1", 9999999.99, 1000, "00002");
    movimento(5, "ca", "20030301", "5", "A1", 9999999.99, 1000, "00002");
    movimento(6, "rf", "20030301", "6", "A1", 0.5, 500, "00002");
    struct Caso {
        const char* nome;
        const char* soggetto;
        int righe;  // the body lines: three movements, or one article
    };
    const Caso casi[] = {{"STVXART", "A1", 3},          {"STAQXART", "A1", 3},
                         {"STVXclix", "Rossi Mario", 3}, {"STAQXFOR", "Bianchi Forniture", 3},
                         {"STAXCLI", "Rossi Mario", 1},  {"STAXper", "", 1}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Runs add to documenti, so without clearing it the page count would include the earlier
        // statistics.
        documenti.clear();
        FinestraStatistica w(statistica(c.nome));
        esegui(w, c.soggetto, "01/03/2003", "01/03/2003");
        const auto pagine = stampato(documenti);
        ASSERT_EQ(pagine.size(), 1u);
        ASSERT_EQ(pagine[0].size(), 5 + c.righe + 4);
        QStringList quantita;
        for (int i = 5; i < 5 + c.righe; ++i) {
            const QStringList p = parole(pagine[0][i]);
            // The value is the last word of a line and the quantity the one before it. Counting
            // from the end works whatever number of words the name or description has, but needs a
            // value that is not blank, as here.
            quantita << p[p.size() - 2];
        }
        // The listings by movement show the three quantities one by one, while STAXCLI and STAXper
        // show a single line that already holds their sum.
        EXPECT_EQ(quantita, c.righe == 3 ? QStringList({"9.999.999,99", "9.999.999,99", "-0,50"})
                                         : QStringList({"19.999.999,48"}));
        // The first line of a page is its rule, so its length gives the width for the expected
        // totals, which differs between statistics.
        EXPECT_EQ(pagine[0].mid(5 + c.righe), fine(int(pagine[0][0].size()), "19.999.999,48", "1.500"));
    }
}
