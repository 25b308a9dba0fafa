// Average and last prices equal to the price paid, at three, four and five
// price decimals: loads typed in "Registrazione movimenti di magazzino", a
// goods-in note and its cancellation, then the card, the inventory at each
// valuation, the parametric print and a rebuild that changes nothing. The
// values of the movements keep the precision of quantity x price; what is
// shown and printed as money is rounded to the cent.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <bit>
#include <map>

#include "articles/articoliprova.h"
#include "articles/vismag.h"
#include "document_maint/anndoc.h"
#include "document_maint/annullamentoprova.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/print/superficie.h"
#include "support/risponditore.h"
#include "warehouse/inventario.h"
#include "warehouse/regmovm.h"
#include "warehouse/ricostruzioneprova.h"
#include "warehouse/staparm.h"

namespace prezzimediesatti {

// The prices of one precision: two loads of 3 at `prezzo` (and a goods-in
// note of 3 more, cancelled), ten loads of 7 at `piccolo`, a sale of 1 at
// `vendita`; what the card and the prints show of them.
struct Caso {
    int decimali;
    const char* prezzo;       // as typed
    double valoreprezzo;
    const char* piccolo;
    const char* vendita;
    // Card of P: value of the loads, last and average purchase price.
    const char* valorecarico;
    const char* mostrato;
    // Inventory of P (100 in stock) at the last and at the average purchase price.
    const char* inventario;
    // Card of T: the average of the ten loads of 7 and its value.
    const char* mediapiccolo;
    const char* valorepiccolo;
    // Card of S: the average sale price and the sale's value.
    const char* mediavendita;
    const char* valorevendita;
    // Inventory of S (99 in stock) at the average sale price.
    const char* inventariovendita;
    // Parametric print: P's value of the loads and its average purchase
    // price to the cent.
    const char* parametricavalore;
    const char* parametricamedia;
};

const Caso casi[] = {
    // 3 x 1,235 = 3,705; 6 at 7,41; 100 x 1,235 = 123,50; 70 x 0,003 =
    // 0,21; 99 x 0,005 = 0,495.
    {3, "1,235", 1.235, "0,003", "0,005", "7,41", "1,235", "123,50", "0,003", "0,21", "0,005", "0,01", "0,50",
     "7,41", "1,24"},
    // 3 x 1,2346 = 3,7038; 100 x 1,2346 = 123,46; 70 x 0,0033 = 0,231;
    // 99 x 0,0005 = 0,0495.
    {4, "1,2346", 1.2346, "0,0033", "0,0005", "7,41", "1,2346", "123,46", "0,0033", "0,23", "0,0005", "0,00",
     "0,05", "7,41", "1,23"},
    // 3 x 1,23456 = 3,70368; 100 x 1,23456 = 123,456; 70 x 0,00333 =
    // 0,2331; 99 x 0,00005 = 0,00495.
    {5, "1,23456", 1.23456, "0,00333", "0,00005", "7,41", "1,23456", "123,46", "0,00333", "0,23", "0,00005",
     "0,00", "0,00", "7,41", "1,23"},
};

class PrezziMediEsatti : public AnnullamentoProva {
public:
    void SetUp() override {
        AnnullamentoProva::SetUp();
        euro = 1;
        stampa::installadestinazione(
            [this](const stampa::Documento& d, stampa::Modo) { documenti.push_back(d.pagine); });
    }
    void TearDown() override {
        stampa::installadestinazione({});
        bufparamr.decimaliprezzo = 2;
        AnnullamentoProva::TearDown();
    }

    void nuovo(const QString& codice, double esistenza) {
        recarticolo a;
        a.codice = codice;
        a.descrizione = "Articolo " + codice;
        a.codiceiva = "20";
        a.esistenzainiziale = a.esistenza = a.disponibilita = esistenza;
        scrivi("ma", codice, a);
    }

    // A movement typed into "Registrazione movimenti di magazzino" dated
    // 15/03/2003: option 1 a load from the supplier, option 2 a sale to
    // Rossi Mario; quantity and price typed, the value as the window
    // computes it, which shows it to the cent.
    void registra(int opzione, const QString& codice, const QString& quantita, const QString& prezzo,
                  const QString& mostrato) {
        RisponditoreScriptato r;
        REGMOVM w;
        attiva(w);
        w.Option[size_t(opzione)]->click();
        digita(w.text1, opzione == 1 ? "Fornitore Uno" : "Rossi Mario");
        esci(w.text1);
        w.text2->impostamaschera("%%/%%/%%%%");
        w.text2->impostatesto("15/03/2003");
        esci(w.text2);
        digita(w.text4, codice);
        esci(w.text4);
        digita(w.text5, quantita);
        esci(w.text5);
        digita(w.text6, prezzo);
        esci(w.text6);
        EXPECT_EQ(w.text7->text(), mostrato);
        const size_t prima = tutti<recmovimento>("mm").size();
        w.Command1->click();
        r.verifica();
        EXPECT_EQ(r.beeps, 0);
        ASSERT_EQ(tutti<recmovimento>("mm").size(), prima + 1);
    }

    // Every value progressive of `codice` equals the sum of its movements'
    // values, each counted in ten-millionths, bit for bit.
    void comeimovimenti(const QString& codice) {
        std::map<QString, qint64> somme;
        for (const auto& l : tutti<recmovimento>("mm"))
            if (l.record.codicearticolo == codice)
                somme[l.record.tipomovimento == "sg" ? QString("sc") : l.record.tipomovimento] +=
                    std::llround(l.record.valore * 1e7);
        const recarticolo a = articolo(codice);
        const auto uguale = [](const char* nome, double trovato, double atteso) {
            EXPECT_EQ(std::bit_cast<quint64>(trovato), std::bit_cast<quint64>(atteso))
                << nome << ": " << trovato << " invece di " << atteso;
        };
        uguale("valorecarico", a.valorecarico, double(somme["ca"]) / 1e7);
        uguale("valorescarico", a.valorescarico, double(somme["sc"]) / 1e7);
    }

    // The card of `codice`: value of the loads and of the sales, last
    // price, average purchase and sale price.
    QStringList scheda(const QString& codice) {
        RisponditoreScriptato r;
        VISMAG w;
        attiva(w);
        w.text1->setText(codice);
        QTest::keyClick(w.text1, Qt::Key_Return);
        r.verifica();
        return {w.valori[0]->text(), w.valori[2]->text(), w.prezzi[0]->text(), w.prezzi[1]->text(),
                w.prezzi[2]->text()};
    }

    // The value the inventory prints for `codice` at valuation `v`.
    QString inventario(const QString& codice, Valorizzazione v) {
        SceltaInventario s;
        s.valorizzazione = v;
        for (const QStringList& pagina : pagine_inventario(s))
            for (const QString& r : pagina)
                if (r.startsWith(codice + " ")) return parole(r).last();
        ADD_FAILURE() << codice.toStdString();
        return {};
    }

    // "Stampa parametrica di magazzino" of code, loads, sales and the two
    // average prices: the line of `codice`.
    QString parametrica(const QString& codice) {
        documenti.clear();
        STAPARM w;
        for (int c : {1, 14, 15, 18, 19, 26, 27})
            figlio<QCheckBox>(w, QString("Check2(%1)").arg(c).toLatin1().constData())->click();
        QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
        for (const QStringList& pagina : documenti.empty() ? std::vector<QStringList>() : documenti.back())
            for (const QString& r : pagina)
                if (r.startsWith(codice.leftJustified(14))) return r;
        ADD_FAILURE() << codice.toStdString();
        return {};
    }

    recarticolo articolo(const QString& codice) {
        for (const auto& l : tutti<recarticolo>("ma"))
            if (l.chiave == codice) return l.record;
        ADD_FAILURE() << codice.toStdString();
        return {};
    }

    std::vector<std::vector<QStringList>> documenti;
};

QString colonna(const QString& s, int n) { return s.rightJustified(n); }

}  // namespace prezzimediesatti

using namespace prezzimediesatti;

TEST_F(PrezziMediEsatti, PrezziMediComeIlPrezzoPagato) {
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.decimali);
        bufparamr.decimaliprezzo = qint16(c.decimali);
        const QString d = QString::number(c.decimali);
        const QString p = "P" + d, t = "T" + d, s = "S" + d;
        nuovo(p, 94);
        nuovo(t, 0);
        nuovo(s, 100);

        // Two loads of 3 at the price: the value field shows 3,70 (or 3,71)
        // and the movement keeps 3 x price.
        const QString centesimi = c.decimali == 3 ? "3,71" : "3,70";
        registra(1, p, "3", c.prezzo, centesimi);
        registra(1, p, "3", c.prezzo, centesimi);
        EXPECT_EQ(tutti<recmovimento>("mm").back().record.valore, valoreesatto(3, c.valoreprezzo, {}, 7));
        for (int i = 0; i < 10; ++i) registra(1, t, "7", c.piccolo, "0,02");
        registra(2, s, "1", c.vendita, c.decimali == 3 ? "0,01" : "0,00");
        ASSERT_FALSE(HasFailure());
        const recarticolo caricato = articolo(p);
        EXPECT_EQ(caricato.ultimoprezzoacquisto, c.valoreprezzo);
        EXPECT_EQ(caricato.esistenza, 100);

        // A goods-in note of 1000 more at the same price, then cancelled:
        // the article is as the two loads left it, to the bit. The line's
        // amount, which its movement carries, is 1000 x the price, to the
        // cent exactly.
        Emissione e = emissione(12, "7" + d, "Fornitore Uno");
        riga(e, 1, p, 1000, c.valoreprezzo);
        e.editor.righe[1].importo = arrotondaacentesimi(1000 * c.valoreprezzo);
        slot(e, 1, e.editor.righe[1].importo, 0);
        ASSERT_EQ(registradocumento(e, [] { return false; }).esito, EsitoRegistrazione::registrato);
        EXPECT_EQ(tutti<recmovimento>("mm").back().record.valore, valoreesatto(1000, c.valoreprezzo, {}, 2));
        EXPECT_EQ(articolo(p).ultimoprezzoacquisto, c.valoreprezzo);
        EXPECT_EQ(scheda(p).at(3), c.mostrato);  // 1006 loaded, average the price
        comeimovimenti(p);
        {
            RisponditoreScriptato r;
            ANNDOC w;
            QTest::mouseClick(w.Option1[11], Qt::LeftButton);
            digita(w.text3, "7" + d);
            esci(w.text3);
            QTest::mouseClick(w.Command1, Qt::LeftButton);
            r.verifica();
            EXPECT_EQ(r.beeps, 0);
        }
        EXPECT_EQ(codifica(articolo(p)).dati, codifica(caricato).dati);
        comeimovimenti(p);
        comeimovimenti(t);
        comeimovimenti(s);

        // The card: the values to the cent, the prices as paid.
        EXPECT_EQ(scheda(p), (QStringList{c.valorecarico, "0,00", c.mostrato, c.mostrato, "0," + QString(c.decimali, '0')}));
        EXPECT_EQ(scheda(t).mid(2, 2), (QStringList{c.mediapiccolo, c.mediapiccolo}));
        EXPECT_EQ(scheda(t).at(0), c.valorepiccolo);
        EXPECT_EQ(scheda(s).at(1), c.valorevendita);
        EXPECT_EQ(scheda(s).at(4), c.mediavendita);

        // The inventory at each valuation.
        EXPECT_EQ(inventario(p, Valorizzazione::ultimoprezzo), c.inventario);
        EXPECT_EQ(inventario(p, Valorizzazione::mediaacquisto), c.inventario);
        EXPECT_EQ(inventario(p, Valorizzazione::mediavendita), "0,00");
        EXPECT_EQ(inventario(s, Valorizzazione::mediavendita), c.inventariovendita);

        // The parametric print: values and averages to the cent.
        EXPECT_EQ(parametrica(p), p.leftJustified(14) + colonna("6,00", 14) + colonna(c.parametricavalore, 14) +
                                      colonna("0,00", 14) + colonna("0,00", 14) + colonna(c.parametricamedia, 11) +
                                      colonna("0,00", 11));

        // A rebuild finds every article as the postings left it.
        articoliinvariatidoporicostruzione();
    }
}
