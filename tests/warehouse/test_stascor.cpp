// The below-minimum-stock print: its lines read back character for
// character, which articles it lists, its pages, a failing archive and the
// window.
#include <QAction>
#include <QMdiSubWindow>

#include "stampearticoliprova.h"
#include "support/risponditore.h"
#include "warehouse/fuoriscorta.h"
#include "warehouse/stascor.h"

namespace {

// The rule is 65 characters wide, six more than an article line, and it both opens the heading and
// closes the articles of a page.
const QString regolascorta = QString(65, macron);
const QString colonnescorta = "Codice        Descrizione                          Quantità";

// The five lines expected at the top of each page, even one without articles. Articles therefore
// start at index 5, which is where the 5 in the index and size checks comes from.
QStringList testascorta() {
    return {regolascorta, "Data: 14/05/2003        ARTICOLI FUORI SCORTA  Magazzino: ", "Azienda di prova", regolascorta, colonnescorta};
}

// Builds an expected line of 14 + 31 + 14 = 59 columns. The justified calls pad but do not cut, so
// this only suits texts that fit their column; longer ones are spelled out in full where they are
// tested.
QString rigascorta(const char* codice, const char* descrizione, const char* quantita) {
    return QString(codice).leftJustified(14) + QString(descrizione).leftJustified(31) +
           QString(quantita).rightJustified(14);
}

class FuoriScorta : public StampeArticoli {
public:
    // The printed quantity is `minima` less `disponibilita`, so each call fixes both whether the
    // article is listed and what it adds to the total.
    void scorta(const QString& codice, const QString& descrizione, double disponibilita, double minima,
                const QString& categoria = {}) {
        recarticolo a;
        a.codice = codice;
        a.descrizione = descrizione;
        a.disponibilita = disponibilita;
        a.scortaminima = minima;
        a.categoria = categoria;
        scriviarticolo(a);
    }
};

}  // namespace

TEST_F(FuoriScorta, ElencaSottoLaScortaConLaQuantitaMancanteInEntrambeLeValute) {
    // Five short of its minimum, yet not expected in the print: a minimum of zero leaves the
    // article out.
    scorta("A1", "Minima zero", -5, 0);
    scorta("A2", "Pari alla scorta", 5, 5);
    scorta("A3", "Vite", 2, 5, "V");
    // A negative minimum still counts: -2 - (-5) = 3,00. The next article, at -1, is above its -2
    // and stays out.
    scorta("A4", "Scorta negativa", -5, -2, "V");
    scorta("A5", "Scorta negativa coperta", -1, -2, "V");
    // A category made of asterisks does not keep an article out of this print.
    scorta("A6", "Esclusa altrove", 0, 1.5, "**********");
    STASCOR w;
    EXPECT_EQ(w.windowTitle(), "Stampa articoli fuori scorta");
    EXPECT_EQ(figlio<QCheckBox>(w, "Check1")->text(), "Anteprima:");
    // One page; the total is 3,00 + 3,00 + 1,50 = 7,50.
    const std::vector<QStringList> attese{testascorta() + QStringList{rigascorta("A3", "Vite", "3,00"),
                                                                rigascorta("A4", "Scorta negativa", "3,00"),
                                                                rigascorta("A6", "Esclusa altrove", "1,50"), regolascorta,
                                                                "Totale: 7,50"}};
    premiok(w);
    ASSERT_EQ(documenti.size(), 1u);
    EXPECT_EQ(documenti[0], attese);
    EXPECT_EQ(documenti[0][0][5].size(), 59);
    // Lire: the same quantities, with two decimals.
    euro = 0;
    premiok(w);
    ASSERT_EQ(documenti.size(), 2u);
    EXPECT_EQ(documenti[1], attese);

    // The selection ignores letter case and compares whole texts.
    figlio<QLineEdit>(w, "text2")->setText("v");
    premiok(w);
    ASSERT_EQ(documenti.size(), 3u);
    EXPECT_EQ(documenti[2], (std::vector<QStringList>{testascorta() + QStringList{rigascorta("A3", "Vite", "3,00"),
                                                                            rigascorta("A4", "Scorta negativa", "3,00"),
                                                                            regolascorta, "Totale: 6,00"}}));
    // The trailing space is not trimmed, so no category matches. A document still comes out, with
    // the heading, the rule and a zero total.
    figlio<QLineEdit>(w, "text2")->setText("v ");
    premiok(w);
    ASSERT_EQ(documenti.size(), 4u);
    EXPECT_EQ(documenti[3], (std::vector<QStringList>{testascorta() + QStringList{regolascorta, "Totale: 0,00"}}));
}

TEST_F(FuoriScorta, LaPaginaSiChiudeDopoLaRigaCheSuperaIlConto) {
    // Zero-padded codes, A000 to A055, keep text order equal to numeric order, so A055 is the last
    // line. Each article lacks 1.
    for (int i = 0; i < 56; ++i) scorta(QString("A%1").arg(i, 3, 10, QChar('0')), "Vite", 0, 1);
    STASCOR w;
    premiok(w);
    ASSERT_EQ(documenti.size(), 1u);
    const auto& pagine = documenti[0];
    // 56 lines take the count to 61: the page closes even after the last.
    ASSERT_EQ(pagine.size(), 2u);
    // Heading, articles and closing rule: the total is missing here because it goes only on the
    // last page.
    EXPECT_EQ(pagine[0].size(), 5 + 56 + 1);
    EXPECT_EQ(pagine[0].mid(0, 5), testascorta());
    EXPECT_EQ(pagine[0][60], rigascorta("A055", "Vite", "1,00"));
    EXPECT_EQ(pagine[0].last(), regolascorta);
    EXPECT_EQ(pagine[1], (testascorta() + QStringList{regolascorta, "Totale: 56,00"}));
}

TEST_F(FuoriScorta, TestiTagliatiNumeriInteri) {
    // Code and description are cut to 14 and 31 characters, while the quantity is never shortened
    // and runs past its column.
    EXPECT_EQ(rigafuoriscorta("ABCDEFGHIJKLMNOP", QString(40, 'd'), 1e12),
              "ABCDEFGHIJKLMN" + QString(31, 'd') + " 1.000.000.000.000,00");
    // The shortage is 1 - (-1e12) = 1.000.000.000.001: the units must survive, with no exponent in
    // the print.
    scorta("A1", "Vite", -1e12, 1);
    scorta("A2", "Dado", -2e12, 1);
    STASCOR w;
    premiok(w);
    ASSERT_EQ(documenti.size(), 1u);
    EXPECT_EQ(documenti[0][0].mid(5), (QStringList{"A1            Vite                           1.000.000.000.001,00",
                                                   "A2            Dado                           2.000.000.000.001,00",
                                                   regolascorta, "Totale: 3.000.000.000.002,00"}));
}

TEST_F(FuoriScorta, LetturaCheFallisceFermaLaStampaUnaVolta) {
    scorta("A1", "Vite", 0, 1);
    scorta("A2", "Dado", 0, 2);
    scorta("A3", "Bullone", 0, 3);
    RisponditoreScriptato r;
    STASCOR w;
    // The second read of the article archive fails with status 15, after A1 has been read.
    VmxArmaGuasto(nomearchivio("ma"), VmxChiamata::get, 2, 15);
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapportoattesa(15, "lettura dati", "magazzino"));
    premiok(w);
    r.verifica();
    ASSERT_EQ(documenti.size(), 1u);
    // What was read before the failure is still printed and closed properly, with a total covering
    // A1 alone.
    EXPECT_EQ(documenti[0], (std::vector<QStringList>{testascorta() + QStringList{rigascorta("A1", "Vite", "1,00"), regolascorta,
                                                                            "Totale: 1,00"}}));
    // The archive was closed: the next print opens it again and reads it whole.
    premiok(w);
    ASSERT_EQ(documenti.size(), 2u);
    // Heading, three articles, rule and total.
    EXPECT_EQ(documenti[1][0].size(), 5 + 3 + 2);
}

TEST_F(FuoriScorta, AnteprimaEMenu) {
    scorta("A1", "Vite", 0, 1);
    RisponditoreScriptato r;
    MDIForm1 f;
    f.findChild<QAction*>("ma12")->trigger();
    QWidget* w = finestracaricata("STASCOR");
    ASSERT_NE(w, nullptr);
    auto* cornice = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(cornice, nullptr);
    // The frame must offer neither button; the test fails if either flag is set.
    EXPECT_FALSE(cornice->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(paginaanteprima(*w), (testascorta() + QStringList{rigascorta("A1", "Vite", "1,00"), regolascorta, "Totale: 1,00"}));
    // The preview shows the same page as the print but sends no document to the printer.
    EXPECT_TRUE(documenti.empty());
}
