// The price-list prints: their lines read back character for character, the
// option rules of the windows, the list-number refusals and a failing archive.
#include <QAction>
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "articles/calclist.h"
#include "articles/stalist.h"
#include "articles/stampalistino.h"
#include "articoliprova.h"
#include "platform/controls/camponumerico.h"
#include "platform/print/superficie.h"
#include "printing/antep.h"
#include "support/comuni.h"
#include "support/risponditore.h"

namespace {

// The rule is 65 characters wide, longer than the article lines, which take 59.
const QString regola = QString(65, QChar(0xAF));
const QString colonne = "Codice        Descrizione                            Prezzo";

// Fixture for the prints: it fixes what would change the printed text (date, company name, lines a
// page, price decimals) and collects each finished document in memory, so that the tests can
// compare whole pages line by line.
class Listino : public ArticoliProva {
public:
    void SetUp() override {
        ArticoliProva::SetUp();
        // The headings carry the current date, so it is fixed here and released in TearDown.
        ui::impostaoggi(QDate(2003, 5, 14));
        bufdatazr.ragionesociale = "Azienda di prova";
        // A small page, so that three articles are enough to fill one and reach the page break.
        righepagina = 7;
        bufparamr.decimaliprezzo = 3;
        stampa::installadestinazione([this](const stampa::Documento& d, stampa::Modo) { documenti.push_back(d.pagine); });
    }
    void TearDown() override {
        // The destination installed in SetUp captures this fixture, so it must be removed before
        // the fixture is destroyed.
        stampa::installadestinazione({});
        ui::impostaoggi(QDate());
        righepagina = 60;
        ArticoliProva::TearDown();
    }
    // Stores an article priced in list 3 only, which is why the tests that print prices type "3"
    // as the list number.
    void prezzo(const QString& codice, const QString& descrizione, double listino3, const QString& categoria = {},
                const QString& alternativa = {}) {
        recarticolo a;
        a.codice = codice;
        a.descrizione = descrizione;
        a.descrizionealternativa = alternativa;
        a.categoria = categoria;
        a.listino[3] = listino3;
        scriviarticolo(a);
    }
    // One entry for each print, holding its pages, each page holding its lines.
    std::vector<std::vector<QStringList>> documenti;
};

// The five lines that open each page; the line counts in the tests below start from this 5.
QStringList testa(const QString& intestazione) { return {regola, intestazione, "Azienda di prova", regola, colonne}; }

// After the list number come two blanks and the category, then the texts of text3 and text4, each
// after one blank. Those blanks stay when the texts are empty: with category "V" alone the heading
// ends in two blanks, and with nothing typed four blanks follow the "3".
const QString testastalist = "Data: 14/05/2003        LISTINO PREZZI:3  V  ";

// Columns of 14, 31 and 14 characters, 59 in all. Nothing is cut here, so it suits only values
// that fit their columns.
QString riga(const char* codice, const char* descrizione, const char* prezzo) {
    return QString(codice).leftJustified(14) + QString(descrizione).leftJustified(31) + QString(prezzo).rightJustified(14);
}

void ok(QWidget& w) { QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton); }

}  // namespace

TEST_F(Listino, StalistPagineEPaginaPienaInOrdineDiCodice) {
    prezzo("A1", "Vite", 1234.5, "V");
    prezzo("A2", "Bullone", 2, "V");
    prezzo("A3", "Dado", 0.25, "V");
    // Ten asterisks as category keep an article out of the prints. Here the selection "V" would
    // leave it out anyway; the CALCLIST test below covers it with no selection.
    prezzo("A4", "Escluso", 9, "**********");
    prezzo("B1", "Altra categoria", 9, "X");
    STALIST w;
    EXPECT_EQ(w.windowTitle(), "Stampa listino prezzi");
    figlio<QLineEdit>(w, "text1")->setText("3");
    figlio<QLineEdit>(w, "text2")->setText("V");
    ok(w);
    ASSERT_EQ(documenti.size(), 1u);
    const QStringList t = testa(testastalist);
    // Three lines a page: the third fills the first page, and the rule
    // closes a page of heading alone.
    const std::vector<QStringList> attese{
        t + QStringList{riga("A1", "Vite", "1.234,500"), riga("A2", "Bullone", "2,000"), riga("A3", "Dado", "0,250"),
                        regola},
        t + QStringList{regola}};
    EXPECT_EQ(documenti[0], attese);
    EXPECT_EQ(riga("A1", "Vite", "1.234,500").size(), 59);
}

TEST_F(Listino, StalistSelezioneVuotaEOrdinePerDescrizione) {
    prezzo("A1", "Vite", 1, "V");
    prezzo("A2", "Bullone", 2, "V");
    STALIST w;
    figlio<QLineEdit>(w, "text1")->setText("3");
    // No article has category "Z": the print still comes out, as one page with the heading and the
    // closing rule.
    figlio<QLineEdit>(w, "text2")->setText("Z");
    figlio<QLineEdit>(w, "text3")->setText("uno");
    figlio<QLineEdit>(w, "text4")->setText("due");
    ok(w);
    const QString h = "Data: 14/05/2003        LISTINO PREZZI:3  Z uno due";
    ASSERT_EQ(documenti.size(), 1u);
    EXPECT_EQ(documenti[0], (std::vector<QStringList>{testa(h) + QStringList{regola}}));

    // The list number is not typed again: the window keeps its fields after a print and can print
    // once more.
    figlio<QLineEdit>(w, "text2")->setText("V");
    figlio<QLineEdit>(w, "text3")->clear();
    figlio<QLineEdit>(w, "text4")->clear();
    // By description "Bullone" comes before "Vite", the reverse of their codes A2 and A1.
    figlio<QRadioButton>(w, "Option5")->setChecked(true);
    ok(w);
    ASSERT_EQ(documenti.size(), 2u);
    EXPECT_EQ(documenti[1], (std::vector<QStringList>{testa(testastalist) +
                                                      QStringList{riga("A2", "Bullone", "2,000"),
                                                                  riga("A1", "Vite", "1,000"), regola}}));
}

TEST_F(Listino, RigaTagliaCodiceEDescrizioneMaNonIlPrezzo) {
    // The code is cut from 16 to 14 characters and the description from 40 to 31, but the price
    // takes 21 characters in a column of 14 and is printed whole: a line too long is preferred to
    // a wrong price.
    EXPECT_EQ(rigaarticololistino("ABCDEFGHIJKLMNOP", QString(40, 'd'), 1e12, 3),
              "ABCDEFGHIJKLMN" + QString(31, 'd') + "1.000.000.000.000,000");
    EXPECT_EQ(rigaarticololistino("A", "B", 1234.5, 3), riga("A", "B", "1.234,500"));
}

// Half of what the title leaves of 30 characters, with halves rounded to the even number: 5
// characters give 12.5 and so 12, 7 give 11.5 and also 12. A title of 30 or more gets 0, never a
// negative count. The heading then adds 7 fixed blanks: 7 + 12 = 19 for "Prova".
TEST_F(Listino, SpaziIntestazioneCalcolata) {
    EXPECT_EQ(spaziintestazione(0), 15);
    EXPECT_EQ(spaziintestazione(5), 12);
    EXPECT_EQ(spaziintestazione(7), 12);
    EXPECT_EQ(spaziintestazione(30), 0);
    EXPECT_EQ(spaziintestazione(40), 0);
    EXPECT_EQ(intestazionecalcolato("14/05/2003", "Prova"), "Data: 14/05/2003" + QString(19, ' ') + "Prova");
}

TEST_F(Listino, CalclistIntestazioneEPrezziCalcolatiSenzaScrivere) {
    prezzo("A1", "Vite", 100, "", "Vite lunga");
    // Outside every list, even with no selection.
    prezzo("A2", "Nascosto", 100, "**********", "Nascosto");
    CALCLIST w;
    EXPECT_EQ(w.windowTitle(), "Stampa listino calcolato");
    EXPECT_TRUE(figlio<QRadioButton>(w, "Option20")->isChecked());
    figlio<QLineEdit>(w, "text1")->setText("3");
    figlio<QLineEdit>(w, "text6")->setText("Estate");
    // 10 in this field raises the price: the stored 100 is printed as 110,000.
    figlio<QLineEdit>(w, "Sconto1")->setText("10");
    figlio<QRadioButton>(w, "Option2")->click();
    ok(w);
    ASSERT_EQ(documenti.size(), 1u);
    // "Estate" has 6 characters, so (30 - 6) / 2 = 12 blanks follow the 7 fixed ones.
    const QString h = "Data: 14/05/2003" + QString(7 + 12, ' ') + "Estate";
    EXPECT_EQ(documenti[0], (std::vector<QStringList>{testa(h) + QStringList{riga("A1", "Vite lunga", "110,000"),
                                                                              regola}}));
    // The calculated price exists on paper only; the stored list keeps its 100.
    EXPECT_EQ(leggiarticolo("A1")->listino[3], 100);
}

// Choosing the alternative description forces the order by code and disables the one by
// description. Going back to the main description enables it again but does not restore it, so the
// order by code stays chosen.
TEST_F(Listino, AlternativaSceglieIlCodicePrincipaleNonCambiaOrdine) {
    STALIST w;
    auto* o4 = figlio<QRadioButton>(w, "Option4");
    auto* o5 = figlio<QRadioButton>(w, "Option5");
    EXPECT_TRUE(figlio<QRadioButton>(w, "Option1")->isChecked());
    EXPECT_TRUE(o4->isChecked());
    o5->setChecked(true);
    figlio<QRadioButton>(w, "Option2")->click();
    EXPECT_FALSE(o5->isEnabled());
    EXPECT_TRUE(o4->isChecked());
    figlio<QRadioButton>(w, "Option1")->click();
    EXPECT_TRUE(o5->isEnabled());
    EXPECT_TRUE(o4->isChecked());
    EXPECT_FALSE(o5->isChecked());
}

TEST_F(Listino, NumeroListinoFuoriDa1a50RifiutatoAlCampoEAOk) {
    prezzo("A1", "Vite", 1);
    for (const char* numero : {"0", "51", ""}) {
        // Made anew in each round, so that the beeps are counted from 0 for each number.
        RisponditoreScriptato r;
        STALIST w;
        attiva(w);
        auto* t = figlio<QLineEdit>(w, "text1");
        t->setFocus();
        t->setText(numero);
        // Moving the focus away runs the check of the field, which beeps and takes the focus back.
        figlio<QLineEdit>(w, "text2")->setFocus();
        EXPECT_EQ(r.beeps, 1) << numero;
        EXPECT_TRUE(t->hasFocus()) << numero;
        // Enter with the focus in the field: its leave refuses it again.
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Return);
        EXPECT_EQ(r.beeps, 2) << numero;
        EXPECT_TRUE(t->hasFocus()) << numero;
        EXPECT_TRUE(documenti.empty()) << numero;
    }
}

// Enter, by Return or by the keypad, leaves the list number as a click on
// "OK" does: a number the field refuses (a point or a comma where no
// decimals go) prints nothing, though its value would name a list.
TEST_F(Listino, InvioConNumeroRifiutatoNonStampa) {
    prezzo("A1", "Vite", 1);
    for (const char* nome : {"STALIST", "CALCLIST"}) {
        for (const char* numero : {"1.5", "2,5"}) {
            for (const Qt::Key tasto : {Qt::Key_Return, Qt::Key_Enter}) {
                SCOPED_TRACE(std::string(nome) + " " + numero + (tasto == Qt::Key_Enter ? " tastierino" : ""));
                RisponditoreScriptato r;
                // Held through the base class so that the same steps run on both windows.
                std::unique_ptr<FinestraListino> w;
                if (QString(nome) == "STALIST") w = std::make_unique<STALIST>();
                else w = std::make_unique<CALCLIST>();
                attiva(*w);
                auto* t = figlio<QLineEdit>(*w, "text1");
                t->setFocus();
                t->setText(numero);
                // Qt reports the keypad key as Key_Enter with the keypad modifier, unlike Return,
                // so both have to be tried.
                QTest::keyClick(t, tasto, tasto == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
                EXPECT_EQ(r.beeps, 1);
                EXPECT_TRUE(t->hasFocus());
                EXPECT_TRUE(w->isVisible());
                EXPECT_TRUE(documenti.empty());
            }
        }
    }
}

TEST_F(Listino, ArchivioCheNonRispondeFermaLaStampaUnaVolta) {
    prezzo("A1", "Vite", 1);
    prezzo("A2", "Bullone", 2);
    prezzo("A3", "Dado", 3);
    RisponditoreScriptato r;
    STALIST w;
    figlio<QLineEdit>(w, "text1")->setText("3");
    // The second read fails with error 15, after A1 has been read and before A2.
    VmxArmaGuasto(nomearchivio("ma"), VmxChiamata::get, 2, 15);
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapportoattesa(15, "lettura dati", "magazzino"));
    ok(w);
    r.verifica();
    // The print is not thrown away: the article read before the failure comes out, followed by the
    // closing rule, and the failure is reported once rather than for each article left.
    ASSERT_EQ(documenti.size(), 1u);
    const QString h = "Data: 14/05/2003        LISTINO PREZZI:3    ";
    EXPECT_EQ(documenti[0], (std::vector<QStringList>{testa(h) + QStringList{riga("A1", "Vite", "1,000"), regola}}));
    // The archive was closed: it opens again and is read whole.
    ok(w);
    ASSERT_EQ(documenti.size(), 2u);
    // Heading, three articles and rule: the second print starts again from A1 instead of going on
    // from where the first stopped.
    EXPECT_EQ(documenti[1][0].size(), 5 + 3 + 1);
}

TEST_F(Listino, AnteprimaAttesaDallaFinestra) {
    prezzo("A1", "Vite", 1);
    fontstampa = "Courier New";
    dimensionefont = 10;
    STALIST w;
    figlio<QLineEdit>(w, "text1")->setText("3");
    figlio<QCheckBox>(w, "Check1")->setChecked(true);
    int righe = 0;
    // Must be set before OK is pressed: the preview is modal and holds the print until it is
    // closed, so the count is ready when ok returns.
    almodale([&righe](QWidget* m) {
        auto* a = qobject_cast<ANTEP*>(m);
        ASSERT_NE(a, nullptr);
        righe = int(a->vsPrinter->documento().pagine.at(0).size());
        m->close();
    });
    ok(w);
    // Heading, one article and rule, the same lines a print would have. Closing the preview sends
    // nothing to the destination, so the list of documents stays empty.
    EXPECT_EQ(righe, 5 + 1 + 1);
    EXPECT_TRUE(documenti.empty());
}

TEST_F(Listino, VociDelMenuApronoLeDueStampe) {
    RisponditoreScriptato r;
    MDIForm1 f;
    for (const char* voce : {"ma15b", "ma15d"}) {
        f.findChild<QAction*>(voce)->trigger();
        const char* nome = voce == QString("ma15b") ? "STALIST" : "CALCLIST";
        QWidget* w = finestracaricata(nome);
        ASSERT_NE(w, nullptr) << nome;
        // Opened from the menu, the window sits inside a subwindow of the main area, and it is
        // that frame which must lack the maximize button.
        auto* cornice = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(cornice, nullptr) << nome;
        EXPECT_FALSE(cornice->windowFlags() & Qt::WindowMaximizeButtonHint) << nome;
        // The list number starts at 1, a valid list, so the window can print without anything
        // typed.
        EXPECT_EQ(figlio<QLineEdit>(*w, "text1")->text(), "1") << nome;
        EXPECT_EQ(figlio<QCheckBox>(*w, "Check1")->text(), "Anteprima:") << nome;
        EXPECT_FALSE(figlio<QCheckBox>(*w, "Check1")->isChecked()) << nome;
        EXPECT_EQ(figlio<QRadioButton>(*w, "Option2")->text(), "Alternativa ") << nome;
        EXPECT_EQ(figlio<QRadioButton>(*w, "Option5")->text(), "Per descrizione") << nome;
    }
}
