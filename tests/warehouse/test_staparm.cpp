// The parametric warehouse print: its columns, headings, lines and totals
// read back character for character in both currencies, the price lists
// chosen by text, numbers wider than their column, its pages, a failing
// archive and the window.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>

#include "stampearticoliprova.h"
#include "support/risponditore.h"
#include "warehouse/parametrica.h"
#include "warehouse/staparm.h"

namespace {

// The print's rule is 70 characters wide, or as wide as the chosen columns when they take more.
QString regola(int n = 70) { return QString(n, macron); }
// t() and d() pad text and number cells without cutting them, so the texts and numbers passed in
// must already have the form the print gives them.
QString t(const QString& s, int n) { return s.leftJustified(n); }
QString d(const QString& s, int n) { return s.rightJustified(n); }
QString b(int n) { return QString(n, ' '); }

// Five lines, with no page number: a second page opens with the same heading as the first. The
// title line does not move when the rule widens.
QStringList testaparametrica(const QString& colonne, int larghezza = 70) {
    return {regola(larghezza), "Data: 14/05/2003        STAMPA MAGAZZINO ", "Azienda di prova", regola(larghezza),
            colonne};
}

class Parametrica : public StampeArticoli {
public:
    // A click toggles the box, so naming a box that is already ticked unticks it. The tests use
    // this to take columns away again.
    static void spunta(STAPARM& w, std::initializer_list<int> caselle) {
        for (int c : caselle) figlio<QCheckBox>(w, QString("Check2(%1)").arg(c).toLatin1().constData())->click();
    }
    // Writes into the editable boxes instead of choosing an entry, so that texts not in the list,
    // such as "51" or "abc", can be tried too.
    static void listini(STAPARM& w, const QString& uno, const QString& due) {
        figlio<QComboBox>(w, "Combo1")->setEditText(uno);
        figlio<QComboBox>(w, "Combo2")->setEditText(due);
    }
    void codici(int quanti) {
        // The number is padded to three digits, A000, A001 and so on, so that the order of the
        // codes is also the order of the numbers.
        for (int i = 0; i < quanti; ++i) articolo(QString("A%1").arg(i, 3, 10, QChar('0')), "Vite");
    }
};

}  // namespace

TEST_F(Parametrica, FinestraCaselleLarghezzaEListini) {
    STAPARM w;
    EXPECT_EQ(w.windowTitle(), "Stampa parametrica di magazzino");
    const QStringList didascalie{"Codice", "Codice barre", "Codice forn.", "Descrizione", "Descr. altern.",
                                 "Categoria", "Campo libero 1", "Campo libero 2", "Unità misura", "Codice iva",
                                 "Esist.iniziale", "Carico", "Valore carico", "Reso clienti", "Val. reso clienti",
                                 "Scarico", "Valore scarico", "Reso fornitore", "Val. reso forn.", "Esistenza",
                                 "Impegnato", "Ordinato", "Disponibilità", "Prezzo medio acq.", "Prezzo medio vend.",
                                 "Scorta", "Listino", "Listino"};
    QStringList trovate;
    for (int i = 1; i <= 30; ++i) {
        auto* c = w.findChild<QCheckBox*>(QString("Check2(%1)").arg(i));
        // The numbering of the boxes has two gaps, 6 and 12, which leaves 28 boxes for the 28
        // captions. The print picks its columns by these numbers, so the gaps must not be closed
        // up.
        if (i == 6 || i == 12) {
            EXPECT_EQ(c, nullptr) << i;
            continue;
        }
        ASSERT_NE(c, nullptr) << i;
        EXPECT_FALSE(c->isChecked()) << i;
        trovate << c->text();
    }
    EXPECT_EQ(trovate, didascalie);
    auto* l4 = figlio<QLabel>(w, "Label4");
    EXPECT_EQ(l4->text(), "");
    for (auto* c : {figlio<QComboBox>(w, "Combo1"), figlio<QComboBox>(w, "Combo2")}) {
        EXPECT_TRUE(c->isEditable());
        ASSERT_EQ(c->count(), 50);
        // The entries begin with a blank, which goes on into the column heading: " 3" gives
        // "Listino 3", while a typed "51" gives "Listino51".
        EXPECT_EQ(c->itemText(0), " 1");
        EXPECT_EQ(c->itemText(49), " 50");
        EXPECT_EQ(c->currentText(), " 1");
    }
    EXPECT_EQ(figlio<QCheckBox>(w, "Check1")->text(), "Anteprima di stampa");
    spunta(w, {4});
    // Label4 shows the total width of the ticked columns: 31 for the description alone.
    EXPECT_EQ(l4->text(), "31");
    // Box 4 is left out because it is ticked already and a click would clear it. Unticking it
    // afterwards takes its 31 columns off again: 389 - 31 = 358.
    spunta(w, {1, 2, 3, 5, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30});
    EXPECT_EQ(l4->text(), "389");
    spunta(w, {4});
    EXPECT_EQ(l4->text(), "358");
}

TEST_F(Parametrica, ColonneScelteETotaliNelleDueValute) {
    recarticolo a;
    a.codice = "A1";
    a.descrizione = "Vite";
    a.esistenzainiziale = 10;
    a.carico = 4;
    a.valorecarico = 10;
    a.listino[3] = 1.5;
    a.listino[12] = 2.25;
    scriviarticolo(a);
    // A copy of A1 with another code, the excluded category and larger figures. If it were
    // counted, the totals would jump by 100 and 1.000.
    recarticolo x = a;
    x.codice = "A2";
    x.categoria = "**********";
    x.esistenzainiziale = 100;
    x.valorecarico = 1000;
    scriviarticolo(x);
    recarticolo c;
    c.codice = "A3";
    c.descrizione = "Dado";
    c.esistenzainiziale = 5;
    c.valorecarico = 1234.5;
    c.scarico = 2;
    c.valorescarico = 5;
    c.listino[3] = 1000;
    scriviarticolo(c);
    // List prices follow this setting in euro, hence "1,5000"; the averages in the same line keep
    // two decimals.
    bufparamr.decimaliprezzo = 4;

    STAPARM w;
    // Adds up to 14 + 31 + 14 + 14 + 11 + 11 + 14 + 14 = 123 columns, more than 70, so the rules
    // widen to 123.
    spunta(w, {1, 4, 13, 15, 26, 27, 29, 30});
    listini(w, " 3", " 12");
    const QString colonne = t("Codice", 14) + t("Descrizione", 31) + d("Esist.iniz.", 14) + d("Val. carico", 14) +
                            d("Prez.m.a.", 11) + d("Prez.m.v.", 11) + "    Listino 3" + "    Listino 12";
    premiok(w);
    ASSERT_EQ(documenti.size(), 1u);
    // The averages divide value by quantity: 10 / 4 = 2,50 for the purchases of A1 and 5 / 2 =
    // 2,50 for the sales of A3. Where the quantity is zero the average prints 0,00. The total line
    // stays blank under the texts (14 + 31 = 45), the averages and the price lists, which have no
    // meaningful sum.
    EXPECT_EQ(documenti[0],
              (std::vector<QStringList>{testaparametrica(colonne, 123) +
                                        QStringList{t("A1", 14) + t("Vite", 31) + d("10,00", 14) + d("10,00", 14) +
                                                        d("2,50", 11) + d("0,00", 11) + d("1,5000", 14) +
                                                        d("2,2500", 14),
                                                    t("A3", 14) + t("Dado", 31) + d("5,00", 14) + d("1.234,50", 14) +
                                                        d("0,00", 11) + d("2,50", 11) + d("1.000,0000", 14) +
                                                        d("0,0000", 14),
                                                    regola(123),
                                                    b(45) + d("15,00", 14) + d("1.244,50", 14) + b(11 + 11 + 14 + 14)}}));

    // Lire: whole values and average prices, list prices with two decimals.
    euro = 0;
    premiok(w);
    ASSERT_EQ(documenti.size(), 2u);
    // Halves round up in lire: 2,5 prints 3 and 1.234,5 prints 1.235. The value total is 10 +
    // 1.235 = 1.245, the sum of the rounded lines, while the quantities keep their two decimals.
    EXPECT_EQ(documenti[1],
              (std::vector<QStringList>{testaparametrica(colonne, 123) +
                                        QStringList{t("A1", 14) + t("Vite", 31) + d("10,00", 14) + d("10", 14) +
                                                        d("3", 11) + d("0", 11) + d("1,50", 14) + d("2,25", 14),
                                                    t("A3", 14) + t("Dado", 31) + d("5,00", 14) + d("1.235", 14) +
                                                        d("0", 11) + d("3", 11) + d("1.000,00", 14) + d("0,00", 14),
                                                    regola(123),
                                                    b(45) + d("15,00", 14) + d("1.245", 14) + b(11 + 11 + 14 + 14)}}));
}

TEST_F(Parametrica, TutteLeColonneLarghe389) {
    recarticolo a;
    a.codice = "A1";
    a.descrizione = "Vite";
    a.scortaminima = 3;
    scriviarticolo(a);
    STAPARM w;
    spunta(w, {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
               30});
    premiok(w);
    ASSERT_EQ(documenti.size(), 1u);
    const QStringList& p = documenti[0].at(0);
    // Five heading lines, the article, the rule and the totals, so index 5 is the article and
    // index 7 the totals.
    ASSERT_EQ(p.size(), 5 + 1 + 2);
    EXPECT_EQ(p[0], regola(389));
    // The price-list headings are not padded: 13 characters for list 1.
    EXPECT_EQ(p[4].size(), 387);
    EXPECT_TRUE(p[4].endsWith(d("Scorta", 14) + "    Listino 1    Listino 1"));
    EXPECT_EQ(p[5].size(), 389);
    EXPECT_TRUE(p[5].endsWith(d("3,00", 14) + d("0,00", 14) + d("0,00", 14)));
    EXPECT_EQ(p[7].size(), 389);
    // The minimum stock is summed; the 28 blanks stand under the two price lists.
    EXPECT_TRUE(p[7].endsWith(d("3,00", 14) + b(28)));
}

TEST_F(Parametrica, ListinoFuoriDa0a50StampaSpaziEIlRestoNonSiSposta) {
    recarticolo a;
    a.codice = "A1";
    a.esistenza = 7;
    a.listino[1] = 4;
    scriviarticolo(a);
    STAPARM w;
    spunta(w, {22, 29, 30});
    // "51" lies outside the lists and prints 14 blanks, which keeps the next column in place.
    // "abc" counts as 0, which is a valid list, and so prints a price of 0,00.
    listini(w, "51", "abc");
    premiok(w);
    ASSERT_EQ(documenti.size(), 1u);
    EXPECT_EQ(documenti[0], (std::vector<QStringList>{testaparametrica(d("Esistenza", 14) + "    Listino51" + "    Listinoabc") +
                                                      QStringList{d("7,00", 14) + b(14) + d("0,00", 14), regola(),
                                                                  d("7,00", 14) + b(28)}}));
    listini(w, "0", "1");
    premiok(w);
    ASSERT_EQ(documenti.size(), 2u);
    // List 0 has no price and prints 0,00; list 1 holds 4.
    EXPECT_EQ(documenti[1][0][5], d("7,00", 14) + d("0,00", 14) + d("4,00", 14));
    EXPECT_EQ(listinoscelto(" 50"), 50);
    EXPECT_EQ(listinoscelto("-1"), std::nullopt);
    // The number at the start of the text counts and the rest is dropped, with either decimal
    // sign: "2.5" gives 2 and "3,5" gives 3.
    EXPECT_EQ(listinoscelto("2.5"), 2);
    EXPECT_EQ(listinoscelto("3,5"), 3);
}

TEST_F(Parametrica, NumeriInteriTestiTagliati) {
    recarticolo a;
    a.codice = "A1";
    a.carico = 1e9;
    a.esistenza = 5;
    a.valorecarico = 6e11;
    scriviarticolo(a);
    a.codice = "A2";
    a.carico = 1;
    scriviarticolo(a);
    euro = 0;
    STAPARM w;
    spunta(w, {14, 15, 22});
    premiok(w);
    ASSERT_EQ(documenti.size(), 1u);
    // A number wider than its column is printed whole, a blank before it,
    // and the line grows.
    EXPECT_EQ(documenti[0][0].mid(5), (QStringList{"1.000.000.000,00" + QString(" 600.000.000.000") + d("5,00", 14),
                                                   d("1,00", 14) + " 600.000.000.000" + d("5,00", 14), regola(),
                                                   "1.000.000.001,00" + QString(" 1.200.000.000.000") + d("10,00", 14)}));

    recarticolo l;
    l.codice = "ABCDEFGHIJKLMNOP";
    l.descrizione = QString(40, 'x');
    l.campolibero2 = "Libero";
    SceltaParametrica s;
    s.spunte[1] = s.spunte[4] = s.spunte[9] = true;
    // Texts are cut where numbers are not: the code of 16 letters to 14 and the description of 40
    // to 31, while "Libero" is padded to the 11 columns of its field. The line is built straight
    // from the record, without the archive or the window.
    EXPECT_EQ(rigaparametrica(l, s), "ABCDEFGHIJKLMN" + QString(31, 'x') + t("Libero", 11));
}

TEST_F(Parametrica, SelezioneEsclusiTotaliENessunaColonna) {
    // "ABC" and "Abc" match the typed "abc" whatever their case, while "ABC1" and "AB" do not: the
    // whole category has to agree, not just its beginning. The codes carry the category behind a
    // "C", so a wrong line shows which one slipped through.
    for (const char* c : {"ABC", "Abc", "ABC1", "AB", "**********"}) {
        recarticolo a;
        a.codice = QString("C") + c;
        a.categoria = c;
        a.scortaminima = 1;
        scriviarticolo(a);
    }
    STAPARM w;
    spunta(w, {1, 28});
    figlio<QLineEdit>(w, "text2")->setText("abc");
    premiok(w);
    ASSERT_EQ(documenti.size(), 1u);
    EXPECT_EQ(documenti[0], (std::vector<QStringList>{testaparametrica(t("Codice", 14) + d("Scorta", 14)) +
                                                      QStringList{t("CABC", 14) + d("1,00", 14),
                                                                  t("CAbc", 14) + d("1,00", 14), regola(),
                                                                  b(14) + d("2,00", 14)}}));
    // The excluded category is never printed, even when asked for.
    figlio<QLineEdit>(w, "text2")->setText("**********");
    premiok(w);
    ASSERT_EQ(documenti.size(), 2u);
    // Nothing is selected, yet the print is still made: the rule follows the heading directly and
    // the total reads 0,00.
    EXPECT_EQ(documenti[1], (std::vector<QStringList>{testaparametrica(t("Codice", 14) + d("Scorta", 14)) +
                                                      QStringList{regola(), b(14) + d("0,00", 14)}}));
    // No box ticked: empty heading, an empty line per article, an empty total.
    figlio<QLineEdit>(w, "text2")->clear();
    // The second click on both boxes clears them, leaving no column ticked.
    spunta(w, {1, 28});
    premiok(w);
    ASSERT_EQ(documenti.size(), 3u);
    // Four empty lines for the five articles, since the excluded category is left out here as
    // well.
    EXPECT_EQ(documenti[2], (std::vector<QStringList>{testaparametrica("") + QStringList{"", "", "", "", regola(), ""}}));
}

TEST_F(Parametrica, ControlloDiPaginaDopoOgniRigaAncheLUltima) {
    // 60 lines a page: a full page is its heading, 56 lines and the rule.
    auto righe = [](int da, int a) {
        QStringList r;
        for (int i = da; i < a; ++i) r << t(QString("A%1").arg(i, 3, 10, QChar('0')), 14);
        return r;
    };
    // Five heading lines, 56 articles and the rule: 62 entries, the longest page the checks below
    // allow.
    const QStringList piena = testaparametrica(t("Codice", 14)) + righe(0, 56) + QStringList{regola()};
    // The total line holds 14 blanks because the code is the one column printed and has no sum.
    const QStringList chiusura{regola(), b(14)};
    struct Caso {
        int articoli;
        std::vector<QStringList> pagine;
    };
    const std::vector<Caso> casi{
        // The totals take the place of the 56th line and the page's rule.
        {55, {testaparametrica(t("Codice", 14)) + righe(0, 55) + chiusura}},
        {56, {piena, testaparametrica(t("Codice", 14)) + chiusura}},
        {57, {piena, testaparametrica(t("Codice", 14)) + righe(56, 57) + chiusura}},
    };
    STAPARM w;
    spunta(w, {1});
    int scritti = 0;
    for (const Caso& c : casi) {
        // Articles are added to those of the case before, so the archive grows from 55 to 56 and
        // then 57. The cases must therefore stay in ascending order.
        for (; scritti < c.articoli; ++scritti) articolo(QString("A%1").arg(scritti, 3, 10, QChar('0')), "Vite");
        premiok(w);
        // Calling back() on an empty vector is undefined, so the test stops here if nothing was
        // printed.
        ASSERT_FALSE(documenti.empty());
        EXPECT_EQ(documenti.back(), c.pagine) << c.articoli;
        for (const QStringList& p : documenti.back()) EXPECT_LE(p.size(), piena.size()) << c.articoli;
    }
}

TEST_F(Parametrica, LetturaCheFallisceFermaLaStampaUnaVolta) {
    codici(3);
    RisponditoreScriptato r;
    STAPARM w;
    spunta(w, {1});
    // Armed once the window is set up, just before the print, whose second read then fails with
    // error 15. A000 is already printed, the other two articles are not, and the rule and the
    // total line still close the page.
    VmxArmaGuasto(nomearchivio("ma"), VmxChiamata::get, 2, 15);
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapportoattesa(15, "lettura dati", "magazzino"));
    premiok(w);
    r.verifica();
    ASSERT_EQ(documenti.size(), 1u);
    EXPECT_EQ(documenti[0], (std::vector<QStringList>{testaparametrica(t("Codice", 14)) +
                                                      QStringList{t("A000", 14), regola(), b(14)}}));
    // The fault is not armed again and no longer strikes: the same window prints all three
    // articles, in 5 + 3 + 2 lines.
    premiok(w);
    ASSERT_EQ(documenti.size(), 2u);
    EXPECT_EQ(documenti[1][0].size(), 5 + 3 + 2);
}

TEST_F(Parametrica, AnteprimaEMenu) {
    codici(1);
    RisponditoreScriptato r;
    MDIForm1 f;
    f.findChild<QAction*>("ma11")->trigger();
    auto* w = qobject_cast<STAPARM*>(finestracaricata("STAPARM"));
    ASSERT_NE(w, nullptr);
    auto* cornice = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(cornice, nullptr);
    // Neither button may be present; the test fails if just one of the two flags is set.
    EXPECT_FALSE(cornice->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    spunta(*w, {1});
    EXPECT_EQ(paginaanteprima(*w), (testaparametrica(t("Codice", 14)) + QStringList{t("A000", 14), regola(), b(14)}));
    // The preview shows the lines of the print but leaves no printed document behind.
    EXPECT_TRUE(documenti.empty());
}

// Values kept beyond the cent by loads typed at five price decimals print to
// the cent, and each total is the sum of its lines as printed: 3,70368 +
// 2,33331 + 1,11114 print 3,70 + 2,33 + 1,11 = 7,14 (not 7,15 of the
// unrounded 7,14813); in lire 3.703,5 + 3.703,5 + 0,4 print 3.704 + 3.704 +
// 0 = 7.408 (not 7.407).
TEST_F(Parametrica, TotaliSommaDelleRigheStampate) {
    // Both sets go into the same three articles, one as load value and one as unload value, so
    // that each print shows how either set behaves in its currency.
    const double euro5[] = {3.70368, 2.33331, 1.11114};
    const double lire[] = {3703.5, 3703.5, 0.4};
    for (int i = 0; i < 3; ++i) {
        recarticolo a;
        a.codice = QString("A%1").arg(i + 1);
        a.descrizione = "Vite";
        a.carico = 1;
        a.valorecarico = euro5[i];
        a.scarico = 1;
        a.valorescarico = lire[i];
        scriviarticolo(a);
    }
    STAPARM w;
    spunta(w, {1, 15, 19});
    const QString colonne = t("Codice", 14) + d("Val. carico", 14) + d("Val. scarico", 14);
    premiok(w);
    // Only the currency changes between the two prints; articles, window and ticked columns stay
    // the same.
    euro = 0;
    premiok(w);
    ASSERT_EQ(documenti.size(), 2u);
    // The unload values need no rounding at two decimals, so their total is the plain sum:
    // 3.703,50 + 3.703,50 + 0,40 = 7.407,40.
    EXPECT_EQ(documenti[0], (std::vector<QStringList>{testaparametrica(colonne) +
                                                      QStringList{t("A1", 14) + d("3,70", 14) + d("3.703,50", 14),
                                                                  t("A2", 14) + d("2,33", 14) + d("3.703,50", 14),
                                                                  t("A3", 14) + d("1,11", 14) + d("0,40", 14), regola(),
                                                                  b(14) + d("7,14", 14) + d("7.407,40", 14)}}));
    // In lire the load values round to 4 + 2 + 1 = 7. The 0,4 of the third article prints as "0"
    // and adds nothing to the other total.
    EXPECT_EQ(documenti[1], (std::vector<QStringList>{testaparametrica(colonne) +
                                                      QStringList{t("A1", 14) + d("4", 14) + d("3.704", 14),
                                                                  t("A2", 14) + d("2", 14) + d("3.704", 14),
                                                                  t("A3", 14) + d("1", 14) + d("0", 14), regola(),
                                                                  b(14) + d("7", 14) + d("7.408", 14)}}));
}
