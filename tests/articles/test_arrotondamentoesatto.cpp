// The rounding rules of the price lists on prices of five decimals: each
// rule works on the price at every decimal it has and rounds it once, on
// both sides of each cut point, in euro and in lire, through "Aggiorna
// listino" too.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "articles/agglist.h"
#include "articles/listini.h"
#include "articoliprova.h"
#include "support/risponditore.h"

namespace arrotondamentoesatto {

struct Caso {
    int regola;
    double prezzo;
    double atteso;
};

// Each rule just below and at (or just past) its cut point; the first of
// each pair went the other way when the price was first taken to four
// decimals.
const Caso tabella[] = {
    {arrotondacentesimi, 0.004995, 0},       // 0.00333 + 50 %
    {arrotondacentesimi, 0.005, 0.01},
    {arrotondacentesimi, 1.00499, 1},
    {arrotondacentesimi, 1.005, 1.01},
    {arrotonda5centesimi, 2.02999, 2},
    {arrotonda5centesimi, 2.03, 2.05},
    {arrotonda5centesimi, 2.07999, 2.05},
    {arrotonda5centesimi, 2.08, 2.1},
    {arrotonda10centesimi, 2.34999, 2.3},
    {arrotonda10centesimi, 2.35, 2.4},
    {arrotonda50centesimi, 7.25, 7},
    {arrotonda50centesimi, 7.25001, 7.5},
    {arrotonda50centesimi, 7.75, 7.5},
    {arrotonda50centesimi, 7.75001, 8},
    {arrotondaunita, 4.49999, 4},
    {arrotondaunita, 4.5, 5},
    {arrotonda5unita, 232.99999, 230},
    {arrotonda5unita, 233, 235},
    {arrotonda5unita, 237.99999, 235},
    {arrotonda5unita, 238, 240},
    {arrotonda10unita, 234.99999, 230},
    {arrotonda10unita, 235, 240},
    {arrotonda50unita, 225.99999, 200},
    {arrotonda50unita, 226, 250},
    {arrotonda50unita, 275.99999, 250},
    {arrotonda50unita, 276, 300},
    {arrotonda100unita, 249.99999, 200},
    {arrotonda100unita, 250, 300},
    {arrotonda500unita, 1250.99999, 1000},
    {arrotonda500unita, 1251, 1500},
    {arrotonda500unita, 1750.99999, 1500},
    {arrotonda500unita, 1751, 2000},
    {arrotondanessuno, 0.004995, 0.004995},
};

TEST(ArrotondamentoEsatto, OgniRegolaAiDueLatiDelTaglio) {
    for (const Caso& c : tabella)
        EXPECT_EQ(arrotondaprezzo(c.prezzo, c.regola), c.atteso) << "regola " << c.regola << " prezzo " << c.prezzo;
    // The percentages first, at full precision: 0.00333 + 50 % is 0.004995,
    // which "nnnnn,nn" takes to 0.00, not through 0.0050 to 0.01.
    EXPECT_EQ(calcolaprezzolistino(0.00333, "50", "", "", false, arrotondacentesimi), 0);
    EXPECT_EQ(calcolaprezzolistino(0.00334, "50", "", "", false, arrotondacentesimi), 0.01);
}

class ListinoCinqueDecimali : public ArticoliProva {
public:
    void SetUp() override {
        ArticoliProva::SetUp();
        bufparamr.decimaliprezzo = 5;
    }
    void TearDown() override {
        euro = 1;
        ArticoliProva::TearDown();
    }

    // One article a case, list 1 at the case's price, category `categoria`.
    void articoli(const std::vector<Caso>& casi, const QString& categoria) {
        for (size_t i = 0; i < casi.size(); ++i) {
            recarticolo a = articolonuovo(categoria + QString::number(i), "Articolo");
            a.categoria = categoria;
            a.listino[1] = casi[i].prezzo;
            a.listino[2] = casi[i].prezzo;
            scriviarticolo(a);
        }
    }
    // "Aggiorna listino" of list 1 on category `categoria` with the option
    // `opzione` of "Arrotondamento" and the first percentage.
    void aggiorna(const QString& categoria, const char* opzione, const QString& percentuale = {}) {
        RisponditoreScriptato r;
        AGGLIST w;
        attiva(w);
        digita(figlio<QLineEdit>(w, "text1"), "1");
        digita(figlio<QLineEdit>(w, "text2"), categoria);
        digita(figlio<QLineEdit>(w, "Sconto1"), percentuale);
        figlio<QRadioButton>(w, opzione)->click();
        r.atteso(ui::domanda, "Vesko", "Sostituire i prezzi con i nuovi calcolati ?", ui::rsi);
        QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(r.beeps, 0);
    }
    void verifica(const std::vector<Caso>& casi, const QString& categoria) {
        for (size_t i = 0; i < casi.size(); ++i) {
            const auto a = leggiarticolo(categoria + QString::number(i));
            ASSERT_TRUE(a);
            EXPECT_EQ(a->listino[1], casi[i].atteso) << casi[i].prezzo;
            EXPECT_EQ(a->listino[2], casi[i].prezzo) << "un altro listino resta";
        }
    }
};

// The four prices of the complaint and their neighbours across the cut
// point, recomputed through the window, in euro and in lire.
TEST_F(ListinoCinqueDecimali, AggiornaListinoArrotondaUnaVolta) {
    struct Gruppo {
        const char* opzione;
        const char* percentuale;
        std::vector<Caso> casi;
    };
    const Gruppo gruppi[] = {
        {"Option10", "", {{0, 4.49999, 4}, {0, 4.5, 5}}},                  // nnnnn,00
        {"Option9", "", {{0, 7.25001, 7.5}, {0, 7.25, 7}}},                // nnnnn,50
        {"Option8", "", {{0, 2.34999, 2.3}, {0, 2.35, 2.4}}},              // nnnnn,10
        {"Option20", "50", {{0, 0.00333, 0}, {0, 0.00334, 0.01}}},         // nnnnn,nn
        {"Option11", "", {{0, 232.99999, 230}, {0, 233, 235}}},            // nnnn5,00
        {"Option12", "", {{0, 234.99999, 230}, {0, 235, 240}}},            // nnn10,00
        {"Option13", "", {{0, 225.99999, 200}, {0, 226, 250}}},            // nnn50,00
        {"Option14", "", {{0, 249.99999, 200}, {0, 250, 300}}},            // nn100,00
        {"Option15", "", {{0, 1250.99999, 1000}, {0, 1251, 1500}}},        // nn500,00
        {"Option7", "", {{0, 2.02999, 2}, {0, 2.03, 2.05}}},               // nnnnn,n5
    };
    for (int valuta : {1, 0}) {
        SCOPED_TRACE(valuta == 1 ? "euro" : "lire");
        euro = qint16(valuta);
        int n = 0;
        for (const Gruppo& g : gruppi) {
            const QString categoria = QStringLiteral("%1%2").arg(valuta == 1 ? "E" : "L").arg(++n);
            articoli(g.casi, categoria);
            aggiorna(categoria, g.opzione, g.percentuale);
            verifica(g.casi, categoria);
        }
    }
}

}  // namespace arrotondamentoesatto
