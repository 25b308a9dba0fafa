// The inventory print read back line for line: its three valuations, both
// money modes, the selection, the page breaks, numbers wider than their
// column and a read that fails.
#include "provastampemovimenti.h"
#include "warehouse/inventario.h"
#include "warehouse/stainv.h"

namespace {

// Ends in a blank because testainventario appends the name of the valuation straight after it.
const QString colonne = "Codice        Descrizione                          Esistenza         Valore ";

// Gives the five lines that head each expected page, so the first article stands at index 5 and,
// with two articles, the rule at 7 and the totals at 8.
QStringList testainventario(const char* valore) {
    return {regolastampa(), "Data: 14/05/2003          INVENTARIO DI MAGAZZINO ", "Azienda di prova", regolastampa(),
            colonne + valore};
}

// Lays out 14 + 31 + 15 + 15 = 75 columns. The padding never cuts, so a text longer than its
// column would push the rest right without the blank the print puts before a wide number; those
// cases are written out as whole strings instead.
QString rigainventario(const char* codice, const char* descrizione, const char* esistenza, const char* valore) {
    return QString(codice).leftJustified(14) + QString(descrizione).leftJustified(31) +
           QString(esistenza).rightJustified(15) + QString(valore).rightJustified(15);
}

// The 45 blanks stand for the code and description columns, 14 + 31, which keeps both totals under
// the figures they add up.
QString totale(const char* esistenza, const char* valore) {
    return QString(45, ' ') + QString(esistenza).rightJustified(15) + QString(valore).rightJustified(15);
}

class Inventario : public ProvaStampeMagazzino {
public:
    // Stores one article. The defaults leave loads and sales at zero, so a test that gives only
    // `ultimo` has a value under the last purchase price alone; the two averages need a quantity
    // and its amount, as in 10 pieces loaded for 25000.
    void scorta(const QString& codice, const QString& descrizione, double esistenza, double ultimo,
                const QString& categoria = "V", double carico = 0, double valorecarico = 0, double scarico = 0,
                double valorescarico = 0) {
        recarticolo a;
        a.codice = codice;
        a.descrizione = descrizione;
        a.categoria = categoria;
        a.esistenza = esistenza;
        a.ultimoprezzoacquisto = ultimo;
        a.carico = carico;
        a.valorecarico = valorecarico;
        a.scarico = scarico;
        a.valorescarico = valorescarico;
        scriviarticolo(a);
    }
    // Goes through click(), which needs no visible window, so most tests never show theirs. The
    // same window can be run again, and each run adds one entry to `documenti`.
    void ok(STAINV& w) { figlio<QPushButton>(w, "Command1")->click(); }
};

}  // namespace

TEST_F(Inventario, UltimoPrezzoInEuroSenzaEsclusiEPrezzoNegativoAZero) {
    // Written before A1 and expected after it: the print follows the code, not the order of entry.
    scorta("B2", "Bullone", 3, 1.5);
    scorta("A1", "Vite", 10.5, 0.333);
    // The category of ten asterisks keeps the article out of the print, and its 7 pieces out of
    // the 16,50 total.
    scorta("C3", "Nascosto", 7, 2, "**********");
    // A negative stock is valued as it is, -2 x 4 = -8,00; it is a negative price that counts as
    // zero.
    scorta("D4", "Dado", -2, 4);
    // The price of -3 gives 0,00 and not -15,00, while the 5 pieces still enter the stock total.
    scorta("E5", "Rondella", 5, -3);
    STAINV w;
    EXPECT_EQ(w.windowTitle(), "Stampa inventario");
    attiva(w);
    // Puts the focus on the button first, so that finding it on text2 at the end shows that the
    // run moved it there.
    figlio<QPushButton>(w, "Command1")->setFocus();
    ok(w);
    const auto pagine = stampato(documenti);
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0], testainventario("(ult. prezzo acq.)") + QStringList({
                                                           rigainventario("A1", "Vite", "10,50", "3,50"),
                                                           rigainventario("B2", "Bullone", "3,00", "4,50"),
                                                           rigainventario("D4", "Dado", "-2,00", "-8,00"),
                                                           rigainventario("E5", "Rondella", "5,00", "0,00"),
                                                           regolastampa(),
                                                           totale("16,50", "0,00"),
                                                       }));
    // The totals: 10.5 + 3 - 2 + 5 and 3.4965 + 4.5 - 8 + 0.
    EXPECT_EQ(w.focusWidget(), figlio(w, "text2"));
}

TEST_F(Inventario, PrezziMediInLireValoriInteriEZeroSenzaCarichiNeScarichi) {
    // With `euro` at 0 values are printed as whole numbers with dotted thousands, while stocks
    // keep their two decimals.
    euro = 0;
    // Purchase average 25000 / 10 = 2500, times 4 in stock = 10.000; sale average 9000 / 2 = 4500,
    // times 4 = 18.000. The last price is 0, so neither figure can come from it.
    scorta("A1", "Vite", 4, 0, "V", 10, 25000, 2, 9000);
    // No loads and no sales means no quantity to divide by: both averages must give 0, and the
    // 3,25 in stock is still listed and totalled.
    scorta("A2", "Senza movimenti", 3.25, 0, "V");
    STAINV w;
    figlio<QRadioButton>(w, "Option2")->click();
    ok(w);
    figlio<QRadioButton>(w, "Option3")->click();
    ok(w);
    ASSERT_EQ(documenti.size(), 2u);
    EXPECT_EQ(documenti[0], (std::vector<QStringList>{
                                testainventario("(prezzo medio acq.)") + QStringList({
                                                                   rigainventario("A1", "Vite", "4,00", "10.000"),
                                                                   rigainventario("A2", "Senza movimenti", "3,25", "0"),
                                                                   regolastampa(),
                                                                   totale("7,25", "10.000"),
                                                               })}));
    EXPECT_EQ(documenti[1], (std::vector<QStringList>{
                                testainventario("(prezzo medio vend.)") + QStringList({
                                                                    rigainventario("A1", "Vite", "4,00", "18.000"),
                                                                    rigainventario("A2", "Senza movimenti", "3,25", "0"),
                                                                    regolastampa(),
                                                                    totale("7,25", "18.000"),
                                                                })}));
}

TEST_F(Inventario, SelezioneSenzaMaiuscoleEBlancoFinaleEValoreCheNessunoHa) {
    scorta("A1", "Vite", 1, 1, "VITI");
    scorta("A2", "Dado", 1, 2, "DADI");
    STAINV w;
    figlio<QLineEdit>(w, "text2")->setText("viti");
    ok(w);
    // Case is ignored but the trailing blank is not: "VITI " selects nothing, where "viti" found
    // the article of category VITI.
    figlio<QLineEdit>(w, "text2")->setText("VITI ");
    ok(w);
    figlio<QLineEdit>(w, "text2")->clear();
    // text2 is emptied first, so the empty result comes from text3 alone.
    figlio<QLineEdit>(w, "text3")->setText("nessuno");
    ok(w);
    // A selection that matches nothing still prints a document, with the heading, the rule and
    // zero totals.
    ASSERT_EQ(documenti.size(), 3u);
    const QStringList t = testainventario("(ult. prezzo acq.)");
    EXPECT_EQ(documenti[0],
              (std::vector<QStringList>{t + QStringList({rigainventario("A1", "Vite", "1,00", "1,00"), regolastampa(),
                                                         totale("1,00", "1,00")})}));
    EXPECT_EQ(documenti[1], (std::vector<QStringList>{t + QStringList({regolastampa(), totale("0,00", "0,00")})}));
    EXPECT_EQ(documenti[2], (std::vector<QStringList>{t + QStringList({regolastampa(), totale("0,00", "0,00")})}));
}

TEST_F(Inventario, ControlloDiPaginaDopoOgniRigaAncheLUltima) {
    // 60 lines a page: a full page is its heading, 56 lines and the rule.
    auto righe = [](int da, int a) {
        QStringList r;
        // The number is padded to three digits so that the order of the codes is the order of the
        // numbers; unpadded, A10 would come before A2. The range leaves out `a`.
        for (int i = da; i < a; ++i) r << rigainventario(qPrintable(QString("A%1").arg(i, 3, 10, QChar('0'))), "Vite", "1,00", "1,00");
        return r;
    };
    const QStringList t = testainventario("(ult. prezzo acq.)");
    const QStringList piena = t + righe(0, 56) + QStringList{regolastampa()};
    // One text serves both totals because every article here has stock 1 and price 1.
    auto chiusura = [](const char* n) { return QStringList{regolastampa(), totale(n, n)}; };
    const struct {
        int articoli;
        std::vector<QStringList> pagine;
    } casi[] = {
        // The totals take the place of the 56th line and the page's rule.
        {55, {t + righe(0, 55) + chiusura("55,00")}},
        {56, {piena, t + chiusura("56,00")}},
        {57, {piena, t + righe(56, 57) + chiusura("57,00")}},
    };
    // Kept across the cases, since the archive keeps its articles too: the first case writes A000
    // to A054, the second adds just A055, the third A056.
    int scritti = 0;
    for (const auto& c : casi) {
        for (; scritti < c.articoli; ++scritti) scorta(QString("A%1").arg(scritti, 3, 10, QChar('0')), "Vite", 1, 1);
        const auto pagine = pagine_inventario({});
        EXPECT_EQ(pagine, c.pagine) << c.articoli;
        // No page may outgrow a full one, 5 + 56 + 1 = 62 lines. With 55 articles the closing
        // reaches exactly that, 5 + 55 + 2.
        for (const QStringList& p : pagine) EXPECT_LE(p.size(), piena.size()) << c.articoli;
    }
}

TEST_F(Inventario, NumeriPiuLarghiDellaColonnaInteriENomeLungoTagliato) {
    euro = 0;
    // 1000000 x 1234567,891 = 1.234.567.891.000, which with its blank takes 18 columns instead of
    // 15, hence a line of 75 + 3 = 78. A2 adds 1 to both totals, and the total line widens in the
    // same way.
    scorta("A1", "Descrizione lunga di trentacinque car", 1000000, 1234567.891);
    scorta("A2", "Vite", 1, 1);
    const auto pagine = pagine_inventario({});
    ASSERT_EQ(pagine.size(), 1u);
    // The value needs 17 characters and a blank before them: the line grows
    // by three, nothing is cut; the description keeps its 31 columns.
    EXPECT_EQ(pagine[0][5], "A1            Descrizione lunga di trentacinq   1.000.000,00 1.234.567.891.000");
    EXPECT_EQ(pagine[0][5].size(), 78);
    EXPECT_EQ(pagine[0][7], regolastampa());
    EXPECT_EQ(pagine[0][8], QString(45, ' ') + "   1.000.001,00 1.234.567.891.001");
}

// The widest numbers the patterns allow, negative, fill the 15 columns: a
// blank stays before each and the line moves right; a usual line is as ever.
TEST_F(Inventario, ColonneMaiAccostate) {
    // The first case is the usual line, as a control. In the others the description fills its 31
    // columns, so the blank put before the stock is all that parts the two; -999.999.999,99 is
    // exactly 15 characters and takes 16 with its blank.
    const struct {
        bool ineuro;
        double esistenza, prezzo;
        const char* descrizione;
        const char* riga;
    } casi[] = {
        {true, 2, 1.5, "Vite", "A1            Vite                                      2,00           3,00"},
        {true, -999999999.99, 1, "Descrizione di trentuno caratte",
         "A1            Descrizione di trentuno caratte -999.999.999,99 -999.999.999,99"},
        {false, -99999999999, 1, "Descrizione di trentuno caratte",
         "A1            Descrizione di trentuno caratte -99.999.999.999,00 -99.999.999.999"},
    };
    for (const auto& c : casi) {
        euro = c.ineuro ? 1 : 0;
        // Each case writes A1 again, and the line at index 5 must show the new figures.
        scorta("A1", c.descrizione, c.esistenza, c.prezzo);
        const auto pagine = pagine_inventario({});
        ASSERT_EQ(pagine.size(), 1u);
        // Stops the test before the next line reads index 5 of a page that may be too short.
        ASSERT_GT(pagine[0].size(), 5);
        EXPECT_EQ(pagine[0][5], c.riga) << c.riga;
    }
}

TEST_F(Inventario, LetturaCheFallisceFermaLaStampaConUnSoloAvviso) {
    scorta("A1", "Vite", 1, 1);
    scorta("A2", "Dado", 2, 1);
    scorta("A3", "Bullone", 3, 1);
    RisponditoreScriptato r;
    // The second read of the archive fails with code 15: A1 has been read by then, A2 has not. The
    // fault and the expected message must both be set before the print starts.
    VmxArmaGuasto(nomearchivio("ma"), VmxChiamata::get, 2, 15);
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapportoattesa(15, "lettura dati", "magazzino"));
    const auto pagine = pagine_inventario({});
    r.verifica();
    ASSERT_EQ(pagine.size(), 1u);
    // What was read before the failure is still printed and closed with its own totals; A2 and A3
    // do not appear.
    EXPECT_EQ(pagine[0], testainventario("(ult. prezzo acq.)") + QStringList({rigainventario("A1", "Vite", "1,00", "1,00"),
                                                                      regolastampa(), totale("1,00", "1,00")}));
}

// The total of each valuation is the sum of its lines as printed, each line
// rounded once: 103 x 1,11116 = 114,44948 and twice 6 x 1,23456 = 7,40736
// print 114,45 + 7,41 + 7,41 = 129,27 (not 129,26 of the unrounded values);
// twice 2,5 x 1,23 = 3,075 prints 6,16; twice 2,5 x 1.237 lire = 3.092,5
// prints 6.186.
TEST_F(Inventario, TotaleSommaDelleRigheStampateAOgniValorizzazione) {
    struct Scorta {
        const char* codice;
        double esistenza, prezzo;
        const char* esistenzastampata;
        const char* valore;
    };
    struct Caso {
        bool ineuro;
        std::vector<Scorta> scorte;
        const char* esistenza;
        const char* totale;
    };
    // The lines of the last two cases fall on an exact half, 3,075 and 3092,5, and round up.
    // Adding the unrounded values would give 6,15 and 6.185, so these totals tell the two ways of
    // summing apart.
    const Caso casi[] = {
        {true,
         {{"A1", 103, 1.11116, "103,00", "114,45"}, {"A2", 6, 1.23456, "6,00", "7,41"}, {"A3", 6, 1.23456, "6,00", "7,41"}},
         "115,00",
         "129,27"},
        {true, {{"B1", 2.5, 1.23, "2,50", "3,08"}, {"B2", 2.5, 1.23, "2,50", "3,08"}}, "5,00", "6,16"},
        {false, {{"C1", 2.5, 1237, "2,50", "3.093"}, {"C2", 2.5, 1237, "2,50", "3.093"}}, "5,00", "6.186"},
    };
    // In the order of the option buttons: entry `v` is the heading expected after choosing Option
    // v + 1.
    const char* intestazioni[] = {"(ult. prezzo acq.)", "(prezzo medio acq.)", "(prezzo medio vend.)"};
    for (const Caso& c : casi) {
        euro = c.ineuro ? 1 : 0;
        SCOPED_TRACE(c.totale);
        // Each price is the last paid, the average of one load of one and
        // of one sale of one; each case its own category.
        const QString categoria = QString(c.scorte[0].codice).left(1);
        for (const Scorta& s : c.scorte)
            scorta(s.codice, s.codice, s.esistenza, s.prezzo, categoria, 1, s.prezzo, 1, s.prezzo);
        for (int v = 0; v < 3; ++v) {
            SCOPED_TRACE(v);
            // Drops the previous run, so that the comparison sees this valuation alone.
            documenti.clear();
            STAINV w;
            // Articles of earlier cases are still in the archive; without this selection the
            // second case would list A1 to A3 as well.
            figlio<QLineEdit>(w, "text2")->setText(categoria);
            figlio<QRadioButton>(w, QString("Option%1").arg(v + 1).toLatin1().constData())->click();
            ok(w);
            QStringList righe;
            for (const Scorta& s : c.scorte) righe << rigainventario(s.codice, s.codice, s.esistenzastampata, s.valore);
            EXPECT_EQ(stampato(documenti),
                      (std::vector<QStringList>{testainventario(intestazioni[v]) + righe +
                                                QStringList({regolastampa(), totale(c.esistenza, c.totale)})}));
        }
    }
}
