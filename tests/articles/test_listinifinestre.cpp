// The price-list windows: one price, a list copied, a list computed again.
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include "archives/progressivi.h"
#include "articles/agglist.h"
#include "articles/copialis.h"
#include "articles/listini.h"
#include "articles/varlist.h"
#include "articoliprova.h"
#include "support/osservatore.h"
#include "support/risponditore.h"

namespace {

// The three price-list windows are driven as a user would, by typing in fields and pressing "OK",
// and the stored articles are then read back and compared whole. A scripted responder supplies the
// answer to each expected question and counts the beeps, so it must exist before the window is
// used and be told of a question before the press that raises it. Some tests call aggiornalistino
// or copialistino directly, to look at failures, commits, locks and progress without a window.
// Articles come from one builder whose prices differ by list, which makes a write to the wrong
// list visible.
const char* const titoloarchivi = "Errore durante operazione sugli archivi";

recarticolo conprezzi(const QString& codice, const QString& categoria, double prezzo) {
    recarticolo a;
    a.codice = codice;
    a.descrizione = "Articolo " + codice;
    a.categoria = categoria;
    a.esistenza = 7;
    // Each list gets its own price, the base plus its number: with base 100, list 3 holds 103 and
    // list 50 holds 150. Lists are counted from 1.
    for (size_t i = 1; i <= 50; ++i) a.listino[i] = prezzo + double(i);
    return a;
}

// A mouse press goes through Qt's event handling, as a user's would. Tests that call click() on
// the button instead press it without moving the focus, as when Enter is used inside a field.
void premi(QWidget& w) { QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton); }

}  // namespace

// ---- AGGLIST ----------------------------------------------------------------

TEST_F(ArticoliProva, AgglistCambiaSoloGliArticoliScelti) {
    RisponditoreScriptato r;
    // List 3 holds 100 + 3 = 103 for every article.
    const recarticolo esatto = conprezzi("A1", "ABC", 100);
    // Three of these must not match the filter "abc": the longer category, the asterisks and the
    // one with a trailing space. The lower-case one must match, as must A1.
    const recarticolo piulungo = conprezzi("A2", "ABCD", 100);
    const recarticolo minuscolo = conprezzi("A3", "abc", 200);
    const recarticolo stelle = conprezzi("A4", "**********", 100);
    const recarticolo spazio = conprezzi("A5", "ABC ", 100);
    for (const auto* a : {&esatto, &piulungo, &minuscolo, &stelle, &spazio}) scriviarticolo(*a);
    AGGLIST w;
    attiva(w);
    EXPECT_EQ(w.windowTitle(), "Aggiorna listino ");
    EXPECT_EQ(figlio<QLineEdit>(w, "text1")->text(), "1");
    EXPECT_TRUE(figlio<QRadioButton>(w, "Option20")->isChecked());
    EXPECT_EQ(figlio<QRadioButton>(w, "Option6")->text(), "Nessuno");
    EXPECT_EQ(figlio<QRadioButton>(w, "Option15")->text(), "nn500,00");
    digita(figlio<QLineEdit>(w, "text1"), "3");
    digita(figlio<QLineEdit>(w, "text2"), "abc");
    digita(figlio<QLineEdit>(w, "Sconto1"), "10");
    digita(figlio<QLineEdit>(w, "sconto2"), "5");
    figlio<QRadioButton>(w, "Option11")->setChecked(true);  // "nnnn5,00"

    // No: nothing changes.
    r.atteso(ui::domanda, "Vesko", "Sostituire i prezzi con i nuovi calcolati ?", ui::rno);
    premi(w);
    r.verifica();
    ASSERT_EQ(r.ricevuti.size(), 1u);
    EXPECT_EQ(r.ricevuti[0].pulsanti, ui::sino);
    // The second button, "No", is the default, so a hasty Enter leaves the prices alone.
    EXPECT_EQ(r.ricevuti[0].predefinito, 2);
    for (const auto* a : {&esatto, &piulungo, &minuscolo, &stelle, &spazio})
        EXPECT_TRUE(stessoarticolo(*leggiarticolo(a->codice), *a)) << a->codice.toStdString();

    r.atteso(ui::domanda, "Vesko", "Sostituire i prezzi con i nuovi calcolati ?", ui::rsi);
    premi(w);
    r.verifica();
    // 103 * 1.1 * 1.05 = 118.965 -> 120; 203 * 1.155 = 234.465 -> 235.
    recarticolo atteso = esatto;
    // With multiples of 5 the units decide: 118.965 has 8 and goes up to the next ten, while
    // 234.465 has 4 and goes to 235. Comparing the whole record also shows that the other 49 lists
    // and the stock did not move.
    atteso.listino[3] = 120;
    EXPECT_TRUE(stessoarticolo(*leggiarticolo("A1"), atteso));
    atteso = minuscolo;
    atteso.listino[3] = 235;
    EXPECT_TRUE(stessoarticolo(*leggiarticolo("A3"), atteso));
    for (const auto* a : {&piulungo, &stelle, &spazio})
        EXPECT_TRUE(stessoarticolo(*leggiarticolo(a->codice), *a)) << a->codice.toStdString();
    // The fields stay: a second "OK" with every article applies them again,
    // "**********" included.
    EXPECT_EQ(figlio<QLineEdit>(w, "Sconto1")->text(), "10");
    EXPECT_TRUE(figlio<QLineEdit>(w, "text1")->hasFocus());
    // An empty category selects every article. A1 starts from the 120 stored by the first run, so
    // the percentages build up, while A2 and A4 start from their original 103.
    figlio<QLineEdit>(w, "text2")->clear();
    r.atteso(ui::domanda, "Vesko", "Sostituire i prezzi con i nuovi calcolati ?", ui::rsi);
    premi(w);
    r.verifica();
    EXPECT_EQ(leggiarticolo("A1")->listino[3], 140);  // 120 * 1.155 = 138.6
    EXPECT_EQ(leggiarticolo("A4")->listino[3], 120);
    EXPECT_EQ(leggiarticolo("A2")->listino[3], 120);
    // The neighbouring list still holds 100 + 2.
    EXPECT_EQ(leggiarticolo("A4")->listino[2], 102);
    EXPECT_EQ(leggiarticolo("A4")->esistenza, 7);
    EXPECT_EQ(r.beeps, 0);
}

// Enter on the list number reaches "OK" before its check: outside 1 to 50
// (a negative one too) nothing is asked, read or written.
TEST_F(ArticoliProva, AgglistListaFuoriIntervalloRifiutataAOk) {
    RisponditoreScriptato r;
    const recarticolo a = conprezzi("A1", "", 100);
    scriviarticolo(a);
    AGGLIST w;
    attiva(w);
    digita(figlio<QLineEdit>(w, "Sconto1"), "10");
    // An empty number is refused like 0. No question is scripted in this test, since the number
    // must be checked before the window asks anything.
    for (const char* numero : {"0", "51", "-3", ""}) {
        figlio<QLineEdit>(w, "Sconto1")->setFocus();
        digita(figlio<QLineEdit>(w, "text1"), numero);
        const int prima = r.beeps;
        figlio<QPushButton>(w, "Command1")->click();
        // Exactly one beep for each refusal, and the focus returns to the number to be corrected.
        EXPECT_EQ(r.beeps, prima + 1) << numero;
        EXPECT_TRUE(figlio<QLineEdit>(w, "text1")->hasFocus()) << numero;
    }
    EXPECT_TRUE(stessoarticolo(*leggiarticolo("A1"), a));
}

// A read or a rewrite failing ends the walk, reported once: what was
// rewritten before stays, nothing after is written, no lock stays behind.
TEST_F(ArticoliProva, AgglistGuastoFermaIlPercorsoRiferitoUnaVolta) {
    const std::pair<VmxChiamata, const char*> casi[] = {{VmxChiamata::get, "lettura dati"},
                                                        {VmxChiamata::put, "registrazione dati"}};
    for (const auto& [chiamata, operazione] : casi) {
        RisponditoreScriptato r;
        // Writing the articles again at each turn undoes the price changed by the previous one, so
        // both failures start from 101 on list 1.
        for (const char* c : {"A1", "A2", "A3"}) scriviarticolo(conprezzi(c, "", 100));
        // The second call of the chosen kind fails with 15, which falls on A2. It is armed after
        // the setup, whose own writes would otherwise be counted.
        VmxArmaGuasto(nomearchivio("ma"), chiamata, 2, 15);
        r.atteso(ui::esclamazione, titoloarchivi, rapportoattesa(15, operazione, "magazzino"));
        RichiestaListino q;
        q.numero = 1;
        q.sconto1 = "100";
        EXPECT_EQ(aggiornalistino(q), 15);
        r.verifica();
        // A1 was done before the failure and is kept: 101 + 100 % = 202. The group still open must
        // therefore be committed, not rolled back, when the walk stops.
        EXPECT_EQ(leggiarticolo("A1")->listino[1], 202);
        EXPECT_EQ(leggiarticolo("A2")->listino[1], 101);
        EXPECT_EQ(leggiarticolo("A3")->listino[1], 101);
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword), 0);
        // A lock can be taken from a new handle only if the walk released it, including the one on
        // the article that failed.
        for (const char* c : {"A1", "A2", "A3"}) EXPECT_EQ(VmxLock(h, c), 0);
        VmxClose(h);
        // Faults are cleared before the next turn, which writes and reads the same archive.
        VmxDisarmaGuasti();
    }
}

// Thousands of articles are rewritten in few transactions: one durable
// commit per two thousand, every price changed, every lock given back.
TEST_F(ArticoliProva, AgglistRiscriveAGruppiDiDuemilaArticoli) {
    RisponditoreScriptato r;
    constexpr int articoli = 2500;
    // The number is padded to five digits so that the order of the codes as text is also the
    // numeric order. Articles 2000 and 2001 then sit on the two sides of the first commit.
    const auto codice = [](int i) { return QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')); };
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword), 0);
    // One transaction around the setup avoids a durable commit for each of the 2500 articles.
    ASSERT_EQ(VmxBeginTrans({h}), 0);
    for (int i = 1; i <= articoli; ++i) ASSERT_EQ(VmxPut(h, codice(i), conprezzi(codice(i), "", 100), 1), 0);
    ASSERT_EQ(VmxCommitTrans(), 0);
    ASSERT_EQ(VmxClose(h), 0);
    RichiestaListino q;
    q.numero = 4;
    q.sconto1 = "100";
    // Read after the setup has committed, so the difference counts the update alone: 2000 articles
    // in the first commit and the remaining 500 in the second.
    const std::uint64_t prima = VmxCommitCount();
    EXPECT_EQ(aggiornalistino(q), 0);
    EXPECT_EQ(VmxCommitCount() - prima, 2u);
    // First and last article, and the two around the group boundary, where one could be skipped or
    // done twice. List 4 goes from 104 to 208; done twice it would be 416.
    for (const int i : {1, 2000, 2001, articoli}) {
        const auto a = leggiarticolo(codice(i));
        ASSERT_TRUE(a) << i;
        EXPECT_EQ(a->listino[4], 208) << i;
        EXPECT_EQ(a->listino[3], 103) << i;
    }
    ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword), 0);
    // Locks must be released at the end of both groups, the short last one included.
    for (const int i : {1, 2000, 2001, articoli}) EXPECT_EQ(VmxLock(h, codice(i)), 0) << i;
    VmxClose(h);
}

// ---- COPIALIS ---------------------------------------------------------------

TEST_F(ArticoliProva, CopialisCopiaEScambia) {
    RisponditoreScriptato r;
    const recarticolo a = conprezzi("A1", "X", 100);
    const recarticolo b = conprezzi("B1", "**********", 10);
    scriviarticolo(a);
    scriviarticolo(b);
    COPIALIS w;
    attiva(w);
    EXPECT_EQ(w.windowTitle(), "Copia listino prezzi");
    digita(figlio<QLineEdit>(w, "text1"), "2");
    digita(figlio<QLineEdit>(w, "text2"), "5");
    r.atteso(ui::domanda, "Vesko", "Copiare il listino prezzi indicato ?", ui::rsi);
    premi(w);
    r.verifica();
    EXPECT_EQ(r.ricevuti.back().predefinito, 2);
    // The expected record takes its price from the original in memory: list 5 of A1 goes from 105
    // to 102, and list 2 stays at 102. The category of asterisks is copied like any other.
    for (const auto* x : {&a, &b}) {
        recarticolo atteso = *x;
        atteso.listino[5] = x->listino[2];
        EXPECT_TRUE(stessoarticolo(*leggiarticolo(x->codice), atteso));
    }
    // Unlike the update window, this one empties its numbers after a copy, so a second press
    // cannot repeat it by accident.
    EXPECT_EQ(figlio<QLineEdit>(w, "text1")->text(), "");
    EXPECT_EQ(figlio<QLineEdit>(w, "text2")->text(), "");
    EXPECT_TRUE(figlio<QLineEdit>(w, "text1")->hasFocus());

    // The originals are put back because after the copy lists 2 and 5 are equal, and a swap of
    // equal prices would prove nothing.
    scriviarticolo(a);
    scriviarticolo(b);
    // With the box ticked the two lists are exchanged: for A1, 102 and 105 change places.
    figlio<QCheckBox>(w, "Check1")->setChecked(true);
    digita(figlio<QLineEdit>(w, "text1"), "2");
    digita(figlio<QLineEdit>(w, "text2"), "5");
    r.atteso(ui::domanda, "Vesko", "Copiare il listino prezzi indicato ?", ui::rsi);
    premi(w);
    r.verifica();
    for (const auto* x : {&a, &b}) {
        recarticolo atteso = *x;
        std::swap(atteso.listino[2], atteso.listino[5]);
        EXPECT_TRUE(stessoarticolo(*leggiarticolo(x->codice), atteso));
    }
    // The box keeps its state, so the pass below is a swap too, of list 4 with itself.
    EXPECT_TRUE(figlio<QCheckBox>(w, "Check1")->isChecked());

    // The same list both ways rewrites every article unchanged.
    scriviarticolo(a);
    digita(figlio<QLineEdit>(w, "text1"), "4");
    digita(figlio<QLineEdit>(w, "text2"), "4");
    r.atteso(ui::domanda, "Vesko", "Copiare il listino prezzi indicato ?", ui::rsi);
    premi(w);
    r.verifica();
    EXPECT_TRUE(stessoarticolo(*leggiarticolo("A1"), a));
    EXPECT_EQ(r.beeps, 0);
}

TEST_F(ArticoliProva, CopialisListaFuoriIntervalloNonChiede) {
    RisponditoreScriptato r;
    const recarticolo a = conprezzi("A1", "", 100);
    scriviarticolo(a);
    COPIALIS w;
    attiva(w);
    // One number is wrong in each pair, first the source and then the destination, so the field
    // that gets the focus can be told apart.
    const std::pair<const char*, const char*> casi[] = {{"", "5"}, {"-2", "5"}, {"0", "5"}, {"2", "51"}, {"2", "-1"}};
    int beep = 0;
    for (const auto& [dal, al] : casi) {
        digita(figlio<QLineEdit>(w, "text1"), dal);
        digita(figlio<QLineEdit>(w, "text2"), al);
        figlio<QPushButton>(w, "Command1")->click();
        // The running count goes up by one at each press: a refusal beeps once, even with two
        // fields to check.
        EXPECT_EQ(r.beeps, ++beep) << dal << " " << al;
        // An empty text converts to 0, which is not a valid list, so the empty source counts as
        // wrong along with "-2" and "0".
        const bool primo = !listinovalido(QString(dal).toDouble());
        EXPECT_TRUE(figlio<QLineEdit>(w, primo ? "text1" : "text2")->hasFocus()) << dal << " " << al;
    }
    EXPECT_TRUE(stessoarticolo(*leggiarticolo("A1"), a));
}

// ---- VARLIST ----------------------------------------------------------------

TEST_F(ArticoliProva, VarlistCambiaUnPrezzoDiUnListino) {
    RisponditoreScriptato r;
    // The number of price decimals comes from the shared parameters and is set before the window
    // opens. With 3 of them list 4, 1000 + 4, is shown as "1.004,000".
    bufparamr.decimaliprezzo = 3;
    const recarticolo a = conprezzi("A1", "", 1000);
    scriviarticolo(a);
    VARLIST w;
    attiva(w);
    EXPECT_EQ(w.windowTitle(), "Variazione prezzo di listino");
    EXPECT_EQ(figlio<QLineEdit>(w, "text3")->text(), "1");
    digita(figlio<QLineEdit>(w, "text3"), "4");
    digita(figlio<QLineEdit>(w, "text1"), "A1");
    // Leaving the code field is what looks up the article and shows its description and current
    // price. The list number is typed first because the price shown depends on it.
    esci(figlio<QLineEdit>(w, "text1"));
    EXPECT_EQ(figlio<QLabel>(w, "Label2")->text(), "Articolo A1");
    EXPECT_EQ(figlio<QLabel>(w, "Label4")->text(), "1.004,000");
    digita(figlio<QLineEdit>(w, "text2"), "12,125");
    // No question is scripted here: this window writes a single price at once. The value 12.125
    // has an exact binary form, so the record can be compared without tolerance.
    premi(w);
    recarticolo atteso = a;
    atteso.listino[4] = 12.125;
    EXPECT_TRUE(stessoarticolo(*leggiarticolo("A1"), atteso));
    EXPECT_EQ(figlio<QLineEdit>(w, "text1")->text(), "");
    EXPECT_EQ(figlio<QLabel>(w, "Label4")->text(), "");
    // The list number stays while the code and price are cleared, ready for the next article of
    // the same list.
    EXPECT_EQ(figlio<QLineEdit>(w, "text3")->text(), "4");
    // An empty new price is 0.
    digita(figlio<QLineEdit>(w, "text1"), "A1");
    // The code was typed but its field not explicitly left, so "OK" has to find the article by
    // itself.
    premi(w);
    EXPECT_EQ(leggiarticolo("A1")->listino[4], 0);
    EXPECT_EQ(r.beeps, 0);
}

TEST_F(ArticoliProva, VarlistCodiceMancanteOListaFuoriIntervalloNonScrive) {
    RisponditoreScriptato r;
    const recarticolo a = conprezzi("A1", "", 100);
    scriviarticolo(a);
    VARLIST w;
    attiva(w);
    // Enter on a code no article has, before the field was left.
    digita(figlio<QLineEdit>(w, "text2"), "5");
    digita(figlio<QLineEdit>(w, "text1"), "ZZ");
    // Counting the clicks shows that Enter really reached "OK", and that the refusal is not merely
    // the key being ignored.
    QSignalSpy premuto(figlio<QPushButton>(w, "Command1"), &QPushButton::clicked);
    QTest::keyClick(figlio<QLineEdit>(w, "text1"), Qt::Key_Return);
    EXPECT_EQ(premuto.count(), 1);
    EXPECT_EQ(r.beeps, 1);
    EXPECT_TRUE(figlio<QLineEdit>(w, "text1")->hasFocus());
    // No record may be created for the unknown code; the count would become 2.
    EXPECT_EQ(quanti(), 1);
    EXPECT_TRUE(stessoarticolo(*leggiarticolo("A1"), a));
    // A list number outside 1 to 50 at "OK".
    for (const char* numero : {"0", "51", "-1"}) {
        // The focus starts on the price, so finding it on the list number afterwards is the effect
        // of the refusal. The article code is valid here, leaving the number as the one thing
        // wrong.
        figlio<QLineEdit>(w, "text2")->setFocus();
        digita(figlio<QLineEdit>(w, "text1"), "A1");
        digita(figlio<QLineEdit>(w, "text3"), numero);
        const int prima = r.beeps;
        figlio<QPushButton>(w, "Command1")->click();
        EXPECT_EQ(r.beeps, prima + 1) << numero;
        EXPECT_TRUE(figlio<QLineEdit>(w, "text3")->hasFocus()) << numero;
        EXPECT_TRUE(stessoarticolo(*leggiarticolo("A1"), a)) << numero;
    }
}

// ---- progress of the recomputation ---------------------------------------------

// Every article read is reported, up to the end; the window shows the count
// over itself while it runs, serves its events, and does nothing more for a
// second "OK", Escape or a close; the prices are those of a run that reports
// to nobody.
TEST_F(ArticoliProva, AgglistMostraLAvanzamento) {
    constexpr int articoli = 300;
    const auto codice = [](int i) { return QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')); };
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxBeginTrans({h}), 0);
    for (int i = 1; i <= articoli; ++i) ASSERT_EQ(VmxPut(h, codice(i), conprezzi(codice(i), "", 100), 1), 0);
    ASSERT_EQ(VmxCommitTrans(), 0);
    ASSERT_EQ(VmxClose(h), 0);
    {
        // This direct run has its own responder, which goes out of scope before the window's one
        // is created.
        RisponditoreScriptato r;
        RichiestaListino q;
        q.numero = 4;
        q.sconto1 = "100";
        Ascolto a;
        EXPECT_EQ(aggiornalistino(q, a.avanzamento()), 0);
        // The listener passed to the update must have heard of all 300 articles. The direct run
        // also gives the reference price, 104 doubled to 208.
        a.verifica(articoli);
        EXPECT_EQ(leggiarticolo(codice(1))->listino[4], 208);
    }
    const OgniPasso ognipasso;
    RisponditoreScriptato r;
    AGGLIST w;
    attiva(w);
    digita(figlio<QLineEdit>(w, "text1"), "4");
    digita(figlio<QLineEdit>(w, "Sconto1"), "100");
    r.atteso(ui::domanda, "Vesko", "Sostituire i prezzi con i nuovi calcolati ?", ui::rsi);
    // The observer must be in place before the press, because the whole update runs inside that
    // call and has ended when it returns.
    Osservatore o(&w, "Command1", QDir::tempPath() + "/vesko-agglist");
    premi(w);
    r.verifica();
    // The observer must have been served while the work was going on; a window that processed no
    // events until the end would leave this at 0.
    EXPECT_GT(o.inmezzo, 0);
    EXPECT_TRUE(o.provato);
    EXPECT_TRUE(o.conteggio.endsWith(" di 300")) << o.conteggio.toStdString();
    // The last progress reported is the full count out of the full count, so the display does not
    // stop short of the end.
    EXPECT_EQ(ui::Progresso::ultimo(), std::make_pair(qint64(articoli), qint64(articoli)));
    EXPECT_TRUE(w.isVisible());
    // The window starts from the 208 left by the direct run and doubles it once. Had the second
    // "OK" started another update, the price would be 832.
    for (const int i : {1, articoli}) EXPECT_EQ(leggiarticolo(codice(i))->listino[4], 416) << i;
}

// The copy of a list over many articles: counted over the window while it
// runs, nothing else of the window answers meanwhile, the prices those of a
// copy that reports to nobody.
TEST_F(ArticoliProva, CopialisMostraLAvanzamento) {
    constexpr int articoli = 300;
    const auto codice = [](int i) { return QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')); };
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxBeginTrans({h}), 0);
    // Every list differs by its number, so list 2 holds 102 and list 5 holds 105 before the first
    // swap.
    for (int i = 1; i <= articoli; ++i) ASSERT_EQ(VmxPut(h, codice(i), conprezzi(codice(i), "", 100), 1), 0);
    ASSERT_EQ(VmxCommitTrans(), 0);
    ASSERT_EQ(VmxClose(h), 0);
    {
        RisponditoreScriptato r;
        Ascolto a;
        // The third argument asks for a swap rather than a copy, which is why list 2 also changes,
        // from 102 to 105.
        EXPECT_EQ(copialistino(2, 5, true, a.avanzamento()), 0);
        a.verifica(articoli);
        EXPECT_EQ(leggiarticolo(codice(1))->listino[5], 102);
        EXPECT_EQ(leggiarticolo(codice(1))->listino[2], 105);
    }
    const OgniPasso ognipasso;
    RisponditoreScriptato r;
    COPIALIS w;
    attiva(w);
    digita(figlio<QLineEdit>(w, "text1"), "2");
    digita(figlio<QLineEdit>(w, "text2"), "5");
    // The box is ticked so that this run is a swap as well and undoes the direct one. A plain copy
    // would leave both lists at 105.
    figlio<QCheckBox>(w, "Check1")->setChecked(true);
    r.atteso(ui::domanda, "Vesko", "Copiare il listino prezzi indicato ?", ui::rsi);
    Osservatore o(&w, "Command1", QDir::tempPath() + "/vesko-copialis");
    premi(w);
    r.verifica();
    // As with the update, events must be served during the copy, and the attempts made meanwhile
    // must have taken place for the checks on the result to mean anything.
    EXPECT_GT(o.inmezzo, 0);
    EXPECT_TRUE(o.provato);
    EXPECT_TRUE(o.conteggio.endsWith(" di 300")) << o.conteggio.toStdString();
    EXPECT_EQ(ui::Progresso::ultimo(), std::make_pair(qint64(articoli), qint64(articoli)));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(figlio<QLineEdit>(w, "text1")->hasFocus());
    // Swapped back.
    for (const int i : {1, articoli}) {
        // A second swap started during the first would put 102 back in list 5, so these prices
        // also show that the copy ran once.
        EXPECT_EQ(leggiarticolo(codice(i))->listino[5], 105) << i;
        EXPECT_EQ(leggiarticolo(codice(i))->listino[2], 102) << i;
    }
}
