// The article progressives after revisions and cancellations equal what
// the movements and the open confirmations and orders give, as the rebuild
// computes them: a rebuild afterwards changes nothing.
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>

#include "document_maint/annullamento.h"
#include "document_maint/revisioneprova.h"
#include "support/risponditore.h"
#include "warehouse/inventario.h"
#include "warehouse/ricostruzione.h"

namespace {

class Progressivi : public RevisioneProva {
public:
    // Revises what the window holds over stage `tipo` number `numero`.
    void revisiona(qint16 opzione, int tipo, qint32 numero, const std::function<void(Emissione&)>& cambia) {
        QString chiave;
        Emissione e = caricata(opzione, tipo, numero, &chiave);
        cambia(e);
        RisponditoreScriptato r;
        ASSERT_EQ(registrarevisione(e, chiave, caricato(chiave), maichiesto()).esito, EsitoRevisione::registrato);
        r.verifica();
        EXPECT_EQ(r.beeps, 0);
    }

    // The rebuild run: it must find every article as the postings left it.
    void ricostruzioneinvariata() {
        const auto prima = archivi().ma;
        RisponditoreScriptato r;
        ASSERT_TRUE(ricostruisciprogressivi({}));
        EXPECT_EQ(differenze(prima, archivi().ma), QStringList());
    }

    // Each article's unloads and customer returns against its movements,
    // each value (net of VAT) counted at the precision of values (ten
    // millionths of a euro, ten thousandths of a lira).
    void comeimovimenti() {
        const Archivi a = archivi();
        const double unita = std::pow(10.0, decimalivalori(euro == 1));
        for (const auto& [codice, art] : a.ma) {
            SCOPED_TRACE(codice.toStdString());
            double scarico = 0, resi = 0;
            qint64 valorescarico = 0, valoreresi = 0;
            for (const auto& [k, m] : a.mm) {
                if (m.codicearticolo != codice) continue;
                if (m.tipomovimento == "sc") {
                    scarico += m.quantita;
                    valorescarico += std::llround(m.valore * unita);
                } else if (m.tipomovimento == "rc") {
                    resi += m.quantita;
                    valoreresi += std::llround(m.valore * unita);
                } else {
                    ADD_FAILURE() << m.tipomovimento.toStdString();
                }
            }
            EXPECT_EQ(art.scarico, scarico);
            EXPECT_EQ(art.valorescarico, double(valorescarico) / unita);
            EXPECT_EQ(art.resoclienti, resi);
            EXPECT_EQ(art.valoreresoclienti, double(valoreresi) / unita);
            EXPECT_EQ(art.esistenza, art.esistenzainiziale + resi - scarico);
        }
    }

    // A counter receipt of "Solo registrazione" dated 15/03/2003: lines of
    // code, quantity and price.
    void scontrino(const QString& numero, std::initializer_list<std::tuple<const char*, double, double>> righe,
                   bool ineuro) {
        Corrispettivo c = corrispettivo(numero);
        size_t i = 0;
        for (const auto& [codice, quantita, prezzo] : righe)
            c.righe[++i] = rigacorrispettivo(codice, codice, quantita, prezzo, 0, ineuro);
        RisponditoreScriptato r;
        ASSERT_TRUE(registracorrispettivo(c, ineuro).registrato);
    }

    // Receipt 5: A1 (VAT 20) 1 x 12 and B2 (VAT 10) 2 x 6.10; receipt 6: A1
    // 3 x 12; in lire a thousand times those. Then 5 cancelled and 6 revised
    // to 2 pieces.
    void corrispettivi(bool ineuro) {
        euro = ineuro ? 1 : 0;
        const double unita = ineuro ? 1 : 1000;
        scontrino("5", {{"A1", 1, 12 * unita}, {"B2", 2, 6.1 * unita}}, ineuro);
        scontrino("6", {{"A1", 3, 12 * unita}}, ineuro);
        ASSERT_FALSE(HasFailure());
        EXPECT_NEAR(articolo("A1").valorescarico, 40 * unita, 1e-9);
        // 12.20 / 1.1 is 11.0909...: the movement carries it to the
        // ten-thousandth, as money is counted; shown and printed, it is
        // 11,09 (11.091 lire).
        EXPECT_EQ(articolo("B2").valorescarico, ineuro ? 11.0909 : 11090.9091);
        comeimovimenti();

        {
            RisponditoreScriptato r;
            ASSERT_EQ(annulladocumento(12, 5), EsitoAnnullamento::annullato);
            EXPECT_EQ(r.beeps, 0);
        }
        EXPECT_NEAR(articolo("A1").valorescarico, 30 * unita, 1e-9);
        EXPECT_EQ(articolo("B2").valorescarico, 0);
        EXPECT_EQ(articolo("B2").scarico, 0);
        comeimovimenti();

        revisiona(13, 12, 6, [&](Emissione& e) {
            e.editor.righe[1].quantita = 2;
            e.editor.righe[1].importo = 24 * unita;
        });
        EXPECT_NEAR(articolo("A1").valorescarico, 20 * unita, 1e-9);
        EXPECT_EQ(articolo("A1").scarico, 2);
        comeimovimenti();

        ricostruzioneinvariata();
        comeimovimenti();
    }
};

}  // namespace

TEST_F(Progressivi, RevisioneDiUnoStadioNonToccaImpegnatoEOrdinatoDellaFonte) {
    using Cambio = std::function<void(Emissione&)>;
    const struct {
        const char* nome;
        Cambio cambia;
    } cambi[] = {
        {"articolo cambiato",
         [](Emissione& e) {
             e.editor.righe[1].codice = "C3";
             e.editor.righe[1].descrizione = "Riga C3";
         }},
        {"prima riga tolta", [](Emissione& e) { e.editor.righe[1] = RigaDocumento{}; }},
        {"righe ordinate", [](Emissione& e) { std::swap(e.editor.righe[1], e.editor.righe[3]); }},
        {"quantita cambiata",
         [](Emissione& e) {
             e.editor.righe[1].quantita = 5;
             e.editor.righe[1].importo = 50;
         }},
    };
    using Catena = std::function<void(Progressivi&, const QString&)>;
    const struct {
        const char* nome;
        Catena emetti;
        qint16 opzione;
        int tipo;
    } stadi[] = {
        {"bolla da conferma",
         [](Progressivi& t, const QString& n) {
             t.emetti(2, n);
             t.segui(2, n, 4, n);
         },
         4, 4},
        {"fattura accompagnatoria da conferma",
         [](Progressivi& t, const QString& n) {
             t.emetti(2, n);
             t.segui(2, n, 6, n);
         },
         9, 6},
        {"bolla carico da ordine",
         [](Progressivi& t, const QString& n) {
             t.emetti(11, n, "Fornitore Uno");
             t.segui(6, n, 7, n);
         },
         12, 11},
    };
    // An open confirmation and an open order, which every revision leaves
    // as they are: A1 2 and B2 3 committed and ordered.
    emetti(2, "90");
    emetti(11, "90", "Fornitore Uno");
    ASSERT_FALSE(HasFailure());
    qint32 n = 0;
    for (const auto& s : stadi)
        for (const auto& c : cambi) {
            SCOPED_TRACE(std::string(s.nome) + ", " + c.nome);
            ++n;
            s.emetti(*this, QString::number(n));
            ASSERT_FALSE(HasFailure());
            revisiona(s.opzione, s.tipo, n, c.cambia);
            for (const auto& [codice, impegnato, ordinato] :
                 {std::tuple{"A1", 2, 2}, std::tuple{"B2", 3, 3}, std::tuple{"C3", 0, 0}}) {
                const recarticolo a = articolo(codice);
                EXPECT_EQ(a.impegnato, impegnato) << codice;
                EXPECT_EQ(a.ordinato, ordinato) << codice;
                EXPECT_EQ(a.disponibilita, a.esistenza - impegnato + ordinato) << codice;
            }
            ricostruzioneinvariata();
        }
}

TEST_F(Progressivi, NotaCreditoRevisionataResiEsistenzaEInventarioComeIMovimenti) {
    // As every installation has it: no window sets it.
    bufparamr.notacreditomagazzino = 0;
    const struct {
        const char* nome;
        std::function<void(Emissione&)> cambia;
        double resia1, valorea1, resib2, valoreb2, resic3, valorec3;
    } casi[] = {
        {"quantita",
         [](Emissione& e) {
             e.editor.righe[1].quantita = 4;
             e.editor.righe[1].importo = 40;
         },
         4, 40, 3, 15, 0, 0},
        {"articolo",
         [](Emissione& e) {
             e.editor.righe[3].codice = "C3";
             e.editor.righe[3].descrizione = "Riga C3";
         },
         2, 20, 0, 0, 3, 15},
        {"prezzo",
         [](Emissione& e) {
             e.editor.righe[1].prezzo = 12.5;
             e.editor.righe[1].importo = 25;
         },
         2, 25, 3, 15, 0, 0},
    };
    // Each case on a credit note of its own, 2 x A1 at 10 and 3 x B2 at 5:
    // what it returns is added to what the earlier ones did.
    double resi[3] = {}, valori[3] = {};
    qint32 n = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ++n;
        emetti(10, QString::number(n));
        ASSERT_FALSE(HasFailure());
        EXPECT_EQ(articolo("B2").resoclienti, resi[1] + 3);
        EXPECT_EQ(articolo("B2").esistenza, 10 + resi[1] + 3);
        revisiona(10, 9, n, c.cambia);
        const double nuovi[3] = {c.resia1, c.resib2, c.resic3}, nuovivalori[3] = {c.valorea1, c.valoreb2, c.valorec3};
        const char* const codici[3] = {"A1", "B2", "C3"};
        const char* const descrizioni[3] = {"Vite", "Bullone", "Rondella"};
        double totale = 0;
        for (size_t j = 0; j < 3; ++j) {
            resi[j] += nuovi[j];
            valori[j] += nuovivalori[j];
            totale += 10 + resi[j];
            const recarticolo a = articolo(codici[j]);
            EXPECT_EQ(a.resoclienti, resi[j]) << codici[j];
            EXPECT_EQ(a.valoreresoclienti, valori[j]) << codici[j];
            EXPECT_EQ(a.esistenza, 10 + resi[j]) << codici[j];
        }
        comeimovimenti();
        // One page of the inventory, whatever the company's page length.
        const int righe = righepagina;
        righepagina = 60;
        const std::vector<QStringList> inventario = pagine_inventario(SceltaInventario{});
        ASSERT_EQ(inventario.size(), 1u);
        for (size_t j = 0; j < 3; ++j)
            EXPECT_TRUE(inventario[0].contains(rigainventario(codici[j], descrizioni[j], 10 + resi[j], 0)))
                << inventario[0].join('\n').toStdString();
        EXPECT_TRUE(inventario[0].contains(totaleinventario(totale, 0)));
        ricostruzioneinvariata();
        EXPECT_EQ(pagine_inventario(SceltaInventario{}), inventario);
        righepagina = righe;
    }
}

TEST_F(Progressivi, CorrispettivoValoreScaricoNettoInEuro) { corrispettivi(true); }

TEST_F(Progressivi, CorrispettivoValoreScaricoNettoInLire) { corrispettivi(false); }
