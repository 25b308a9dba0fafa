// The frame of the warehouse prints: the five heading lines, the rule at the
// foot of a broken page, and the cells that cut texts but never numbers.
#include <gtest/gtest.h>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/ui/ui.h"
#include "support/stampaqstring.h"
#include "warehouse/cornice.h"

// Builds the frame of a print and its pages, compares them line by line, then checks the cells
// that make up a row. The frame takes its date when it is made: the tests reset the day before
// they read a heading, and 14/05/2003 still shows. The company name sits in a shared buffer, so it
// is emptied at the end.
TEST(CorniceMagazzino, TestataConNumeroDiPaginaERegolaAPiedeDellaPaginaRotta) {
    ui::impostaoggi(QDate(2003, 5, 14));
    bufdatazr.ragionesociale = "Azienda di prova";
    const CorniceMagazzino c = cornicemagazzino(5, 2, "TITOLO", "Colonne", "  Pag.  ");
    ui::impostaoggi(QDate());
    const QString regola = QString(5, QChar(0xAF));
    auto testa = [&](int n) {
        return QStringList{regola, "Data: 14/05/2003  TITOLO  Pag.  " + QString::number(n), "Azienda di prova", regola,
                           "Colonne"};
    };
    stampa::Pagine p = paginemagazzino(c, 7);
    p.riga("uno");
    p.riga("due");
    p.riga("tre");
    p.riga("quattro");
    const auto pagine = p.chiudi({"fine"});
    ASSERT_EQ(pagine.size(), 2u);
    EXPECT_EQ(pagine[0], testa(1) + QStringList({"uno", "due", "tre", regola}));
    EXPECT_EQ(pagine[1], testa(2) + QStringList({"quattro", "fine"}));

    bufdatazr.ragionesociale.clear();
}

TEST(CorniceMagazzino, SenzaNumeroDiPagina) {
    ui::impostaoggi(QDate(2003, 5, 14));
    const CorniceMagazzino c = cornicemagazzino(3, 1, "T ", "C");
    ui::impostaoggi(QDate());
    EXPECT_EQ(c.testata(4)[1], "Data: 14/05/2003 T ");
}

// "12" is padded on the left to four columns and "x" on the right to two. "123.456" keeps all
// seven characters in a cell of 4, pushing "z" to the right.
TEST(CorniceMagazzino, TestiTagliatiNumeriMaiTagliati) {
    QString s;
    aggiungitesto(s, u"abcdef", 4);
    aggiunginumero(s, u"12", 4);
    aggiungitesto(s, u"x", 2);
    EXPECT_EQ(s, "abcd  12x ");
    s.clear();
    aggiunginumero(s, u"123.456", 4);
    aggiungitesto(s, u"z", 1);
    EXPECT_EQ(s, "123.456z");
}
