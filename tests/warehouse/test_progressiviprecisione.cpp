// Stock progressives at the precision the program enters them, through the
// windows: goods sold by weight, loaded, sold, returned and cancelled in
// euro and in lire, leave every progressive equal to the bit to the sum of
// the article's movements, each at its precision; a rebuild changes nothing;
// averages, deletion and the below-minimum print see a nought as nought,
// residues written before included.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <bit>
#include <cmath>
#include <map>
#include <memory>

#include "articles/annmag.h"
#include "articles/articoliprova.h"
#include "articles/reges.h"
#include "articles/regsm.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/print/superficie.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"
#include "warehouse/annmovm.h"
#include "warehouse/elencomovimentiprova.h"
#include "warehouse/fuoriscorta.h"
#include "warehouse/inventario.h"
#include "warehouse/movimentiprova.h"
#include "warehouse/regmovm.h"
#include "warehouse/ricostruzione.h"
#include "warehouse/stascor.h"
#include "warehouse/staparm.h"

namespace {

QString incolonna(const QString& s, int n) { return s.rightJustified(n); }

class Precisione : public MovimentiProva {
public:
    void SetUp() override {
        MovimentiProva::SetUp();
        oggi = "15/03/2003";
        mascheradata = "__/__/2003";
        bufparamr = recparametri{};
        bufparamr.decimaliprezzo = 2;
        euro = 1;
        stampa::installadestinazione(
            [this](const stampa::Documento& d, stampa::Modo) { documenti.push_back(d.pagine); });
    }
    void TearDown() override {
        stampa::installadestinazione({});
        MovimentiProva::TearDown();
    }

    void nuovo(const QString& codice, const QString& descrizione) {
        scrivi("ma", codice, articolonuovo(codice, descrizione));
    }

    // A movement typed into "Registrazione movimenti di magazzino" dated
    // 15/03/2003: kind option 1 "ca", 2 "sc", 3 "rc", 4 "rf", 5 "sg", the
    // party a supplier or a customer as the kind takes, quantity and value
    // as typed.
    void registra(int opzione, const QString& codice, const QString& quantita, const QString& valore) {
        RisponditoreScriptato r;
        REGMOVM w;
        attiva(w);
        w.Option[size_t(opzione)]->click();
        digita(w.text1, opzione == 1 || opzione == 4 ? "Fornitore Uno" : "Rossi Mario");
        esci(w.text1);
        w.text2->impostamaschera("%%/%%/%%%%");
        w.text2->impostatesto("15/03/2003");
        esci(w.text2);
        digita(w.text4, codice);
        esci(w.text4);
        digita(w.text5, quantita);
        esci(w.text5);
        digita(w.text7, valore);
        const size_t prima = movimenti().size();
        w.Command1->click();
        r.verifica();
        EXPECT_EQ(r.beeps, 0);
        ASSERT_EQ(movimenti().size(), prima + 1);
        ultimo = tutti<recmovimento>("mm").back().chiave;
    }

    // The movements of keys `chiavi` cancelled in "Annullamento movimenti di
    // magazzino", listed from 15/03/2003.
    void annulla(const QStringList& chiavi) {
        RisponditoreScriptato r;
        ANNMOVM w;
        dalladata(figlio<controlli::CampoTesto>(w, "text1"), "15/03/2003");
        auto* lista = figlio<QListWidget>(w, "List1");
        int scelti = 0;
        for (int i = 0; i < lista->count(); ++i)
            if (chiavi.contains(lista->item(i)->text().right(8))) {
                lista->item(i)->setSelected(true);
                ++scelti;
            }
        ASSERT_EQ(scelti, chiavi.size());
        r.atteso(ui::domanda, "Vesko", "Annullare i movimenti selezionati  ?", ui::rsi);
        figlio<QPushButton>(w, "Command1")->click();
        r.verifica();
        for (const QString& k : chiavi)
            for (const auto& l : tutti<recmovimento>("mm")) EXPECT_NE(l.chiave, k);
    }

    // Every progressive of `codice` against its movements as "mm" holds
    // them: each quantity counted in hundredths, each value in cents (or in
    // lire), the sums then compared bit for bit.
    void comeimovimenti(const QString& codice, double esistenzainiziale = 0) {
        const qint64 scala = euro == 1 ? 100 : 1;
        std::map<QString, std::pair<qint64, qint64>> somme;
        for (const auto& l : tutti<recmovimento>("mm")) {
            if (l.record.codicearticolo != codice) continue;
            auto& s = somme[l.record.tipomovimento == "sg" ? QString("sc") : l.record.tipomovimento];
            s.first += std::llround(l.record.quantita * 100);
            s.second += std::llround(l.record.valore * double(scala));
        }
        const recarticolo a = articolo(codice);
        const auto uguale = [](const char* nome, double trovato, double atteso) {
            EXPECT_EQ(std::bit_cast<quint64>(trovato), std::bit_cast<quint64>(atteso))
                << nome << ": " << trovato << " invece di " << atteso;
        };
        const auto q = [&](const char* t) { return double(somme[t].first) / 100; };
        const auto v = [&](const char* t) { return double(somme[t].second) / double(scala); };
        uguale("carico", a.carico, q("ca"));
        uguale("valorecarico", a.valorecarico, v("ca"));
        uguale("scarico", a.scarico, q("sc"));
        uguale("valorescarico", a.valorescarico, v("sc"));
        uguale("resoclienti", a.resoclienti, q("rc"));
        uguale("valoreresoclienti", a.valoreresoclienti, v("rc"));
        uguale("resofornitori", a.resofornitori, q("rf"));
        uguale("valoreresofornitori", a.valoreresofornitori, v("rf"));
        const qint64 esistenza = std::llround(esistenzainiziale * 100) + somme["ca"].first + somme["rc"].first -
                                 somme["sc"].first - somme["rf"].first;
        uguale("esistenza", a.esistenza, double(esistenza) / 100);
        uguale("disponibilita", a.disponibilita, double(esistenza) / 100);
    }

    // The rebuild finds the article as the postings left it.
    void ricostruzioneinvariata(const QString& codice) {
        const recarticolo prima = articolo(codice);
        RisponditoreScriptato r;
        ASSERT_TRUE(ricostruisciprogressivi({}));
        EXPECT_TRUE(stessoarticolo(articolo(codice), prima));
    }

    // The line of `codice` in the first document printed.
    QString riga(const QString& codice) {
        EXPECT_FALSE(documenti.empty());
        if (documenti.empty()) return {};
        for (const QStringList& pagina : documenti.back())
            for (const QString& r : pagina)
                if (r.startsWith(codice.leftJustified(14))) return r;
        return {};
    }

    // "Stampa parametrica di magazzino" of code, loads, sales and the two
    // average prices.
    void parametrica() {
        STAPARM w;
        for (int c : {1, 14, 15, 18, 19, 26, 27})
            figlio<QCheckBox>(w, QString("Check2(%1)").arg(c).toLatin1().constData())->click();
        QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
    }

    std::vector<std::vector<QStringList>> documenti;
    QString ultimo;  // the key of the last movement registered
};

const QString rigaacquistivenditenulli = QString("AC").leftJustified(14) + incolonna("0,00", 14) +
                                         incolonna("0,00", 14) + incolonna("0,00", 14) + incolonna("0,00", 14) +
                                         incolonna("0,00", 11) + incolonna("0,00", 11);

}  // namespace

// Loads of 0,1 for 0,70 and 0,2 for 1,40, sales of 0,1 for 0,90 and 0,2 for
// 1,80, all four cancelled: nothing loaded or sold, and the average prices
// of the parametric print are 0,00, not -8,00 and 8,00.
TEST_F(Precisione, MovimentiAnnullatiPrezziMediNulli) {
    nuovo("AC", "Farina sfusa");
    QStringList chiavi;
    for (const auto& [opzione, q, v] : {std::tuple{1, "0,1", "0,70"}, std::tuple{1, "0,2", "1,40"},
                                        std::tuple{2, "0,1", "0,90"}, std::tuple{2, "0,2", "1,80"}}) {
        registra(opzione, "AC", q, v);
        chiavi << ultimo;
    }
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(articolo("AC").carico, 0.3);
    EXPECT_EQ(articolo("AC").valorecarico, 2.1);
    annulla(chiavi);
    comeimovimenti("AC");
    const recarticolo a = articolo("AC");
    for (double x : {a.carico, a.valorecarico, a.scarico, a.valorescarico, a.esistenza, a.disponibilita})
        EXPECT_EQ(std::bit_cast<quint64>(x), 0u) << x;
    parametrica();
    EXPECT_EQ(riga("AC"), rigaacquistivenditenulli);
    ricostruzioneinvariata("AC");
}

// A new article loaded with 0,1 and 0,2 at 1 and both loads cancelled holds
// nothing: "Annullamento articolo di magazzino" deletes it without a word.
TEST_F(Precisione, ArticoloSvuotatoSiAnnulla) {
    nuovo("A3", "Semola");
    QStringList chiavi;
    registra(1, "A3", "0,1", "1");
    chiavi << ultimo;
    registra(1, "A3", "0,2", "1");
    chiavi << ultimo;
    annulla(chiavi);
    comeimovimenti("A3");
    EXPECT_TRUE(articoloannullabile(articolo("A3")));
    RisponditoreScriptato r;
    ANNMAG w;
    attiva(w);
    scegli(w, "A3");
    EXPECT_EQ(figlio<QLabel>(w, "Label2")->text(), "Semola");
    QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(r.beeps, 0);
    for (const auto& l : tutti<recarticolo>("ma")) EXPECT_NE(l.chiave, "A3");
}

// Opening stock 0,7, a sale of 0,4, minimum 0,3: availability 0,3, equal to
// the minimum, so the below-minimum print does not list the article; one
// hundredth more sold and it is listed, 0,01 short.
TEST_F(Precisione, AllaScortaMinimaNonEFuoriScorta) {
    nuovo("F1", "Farina");
    {
        RisponditoreScriptato r;
        REGES w;
        attiva(w);
        scegli(w, "F1");
        digita(figlio<QLineEdit>(w, "text2"), "0,7");
        QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
        r.verifica();
    }
    {
        RisponditoreScriptato r;
        REGSM w;
        attiva(w);
        scegli(w, "F1");
        digita(figlio<QLineEdit>(w, "text2"), "0,3");
        QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
        r.verifica();
    }
    registra(2, "F1", "0,4", "2,80");
    comeimovimenti("F1", 0.7);
    EXPECT_EQ(articolo("F1").disponibilita, 0.3);
    STASCOR w;
    QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
    EXPECT_EQ(riga("F1"), "");
    EXPECT_EQ(documenti.back().back().back(), "Totale: 0,00");

    registra(2, "F1", "0,01", "0,07");
    QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
    EXPECT_EQ(riga("F1"),
              QString("F1").leftJustified(14) + QString("Farina").leftJustified(31) + incolonna("0,01", 14));
    ricostruzioneinvariata("F1");
}

// Fractional loads, sales, returns and cancellations, in euro and in lire:
// after each step every progressive equals its movements, each at its
// precision, and a rebuild changes nothing. 0,70 + 30,85 - 30,85 is 0,70.
TEST_F(Precisione, OgniPassoUgualeAiMovimenti) {
    struct Passo {
        int opzione;             // 0: cancel the movement of step `annullato`
        const char* quantita;
        const char* valore;
        int annullato;
    };
    const struct {
        const char* nome;
        bool ineuro;
        std::vector<Passo> passi;
    } valute[] = {
        {"euro",
         true,
         {{1, "0,1", "0,70", 0},
          {1, "1", "30,85", 0},
          {0, "", "", 2},
          {1, "0,2", "1,40", 0},
          {2, "0,1", "0,90", 0},
          {3, "0,03", "0,27", 0},
          {4, "0,07", "0,49", 0},
          {5, "0,11", "0,99", 0},
          {2, "0,2", "1,80", 0},
          {0, "", "", 5},
          {0, "", "", 1},
          {1, "-0,05", "-0,35", 0},
          {0, "", "", 6},
          {0, "", "", 7},
          {0, "", "", 8},
          {0, "", "", 9},
          {0, "", "", 4},
          {0, "", "", 12}}},
        {"lire",
         false,
         {{1, "0,1", "1355", 0},
          {1, "0,2", "2710", 0},
          {2, "0,1", "1743", 0},
          {3, "0,07", "1221", 0},
          {4, "0,03", "407", 0},
          {0, "", "", 1},
          {2, "0,33", "5749", 0},
          {0, "", "", 3},
          {0, "", "", 2},
          {0, "", "", 4},
          {0, "", "", 5},
          {0, "", "", 7}}},
    };
    for (const auto& v : valute) {
        SCOPED_TRACE(v.nome);
        euro = v.ineuro ? 1 : 0;
        const QString codice = v.ineuro ? "E1" : "L1";
        nuovo(codice, "Zucchero sfuso");
        std::vector<QString> chiavi;
        for (size_t i = 0; i < v.passi.size(); ++i) {
            const Passo& p = v.passi[i];
            SCOPED_TRACE(i + 1);
            chiavi.emplace_back();
            if (p.opzione == 0) {
                annulla({chiavi[size_t(p.annullato - 1)]});
            } else {
                registra(p.opzione, codice, p.quantita, p.valore);
                chiavi.back() = ultimo;
            }
            ASSERT_FALSE(HasFailure());
            comeimovimenti(codice);
            ricostruzioneinvariata(codice);
            if (v.ineuro && i == 2) {
                EXPECT_EQ(articolo(codice).valorecarico, 0.7);
            }
        }
        // Every movement cancelled: the article is as it was made.
        const recarticolo a = articolo(codice);
        for (double x : {a.carico, a.valorecarico, a.scarico, a.valorescarico, a.resoclienti, a.valoreresoclienti,
                         a.resofornitori, a.valoreresofornitori, a.esistenza, a.disponibilita})
            EXPECT_EQ(std::bit_cast<quint64>(x), 0u) << x;
    }
}

// An archive written before: residues of binary sums where nought is meant.
// The averages of the parametric print and of the inventory are 0,00, the
// article at its minimum is not below it, and the article is deleted.
TEST_F(Precisione, ResiduiDiPrimaSonoNulla) {
    recarticolo a;
    a.codice = "AC";
    a.descrizione = "Farina sfusa";
    a.carico = 2.7755575615628914e-17;
    a.valorecarico = -2.220446049250313e-16;
    a.scarico = 2.7755575615628914e-17;
    a.valorescarico = 2.220446049250313e-16;
    a.esistenza = 2.7755575615628914e-17;
    a.disponibilita = 0.29999999999999993;
    a.scortaminima = 0.3;
    scrivi("ma", a.codice, a);
    recarticolo b;
    b.codice = "A3";
    b.descrizione = "Semola";
    b.carico = b.esistenza = b.valorecarico = 2.7755575615628914e-17;
    b.esistenzainiziale = -1.1102230246251565e-16;
    b.impegnato = b.ordinato = 5.551115123125783e-17;
    b.disponibilita = 2.7755575615628914e-17;
    scrivi("ma", b.codice, b);

    parametrica();
    EXPECT_EQ(riga("AC"), rigaacquistivenditenulli);
    for (Valorizzazione v : {Valorizzazione::mediaacquisto, Valorizzazione::mediavendita}) {
        EXPECT_EQ(valoreinventario(articolo("AC"), v), 0);
        SceltaInventario s;
        s.valorizzazione = v;
        bool trovata = false;
        for (const QStringList& pagina : pagine_inventario(s))
            for (const QString& r : pagina)
                if (r.startsWith("AC ")) {
                    trovata = true;
                    EXPECT_EQ(parole(r).mid(parole(r).size() - 2), (QStringList{"0,00", "0,00"})) << r.toStdString();
                }
        EXPECT_TRUE(trovata);
    }

    STASCOR w;
    QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
    EXPECT_EQ(riga("AC"), "");

    RisponditoreScriptato r;
    ANNMAG m;
    attiva(m);
    for (const char* codice : {"AC", "A3"}) {
        scegli(m, codice);
        QTest::mouseClick(figlio<QPushButton>(m, "Command1"), Qt::LeftButton);
    }
    r.verifica();
    EXPECT_EQ(r.beeps, 0);
    for (const auto& l : tutti<recarticolo>("ma")) {
        EXPECT_NE(l.chiave, "AC");
        EXPECT_NE(l.chiave, "A3");
    }
}
