// The money a document shows is the money of the warehouse: an invoice and a
// goods-in note typed line by line, with line percentages and a cash
// discount, at five and two price decimals and in lire. Each movement and
// each article value carries the line's amount as shown, and the statistics
// and the movement print total what their lines print, which is what the
// invoice says; a rebuild from the movements changes nothing.
#include <QDate>

#include "documents/corrispettivoprova.h"
#include "documents/tipi.h"
#include "platform/print/superficie.h"
#include "statistics/finestrastatistica.h"
#include "statistics/registra.h"
#include "statistics/statistiche.h"
#include "support/comuni.h"
#include "warehouse/ricostruzioneprova.h"
#include "warehouse/stampamovimenti.h"

namespace importidocumenti {

struct Riga {
    const char* codice;
    double quantita;
    double prezzo;
    qint16 sconto1, sconto2;
    const char* importo;  // as the document shows it
};

struct Caso {
    const char* nome;
    int decimaliprezzo;
    bool ineuro;
    Riga righe[5];  // the first two (A1) are also the goods-in note's
    const char* merce;
    // Per article: what "Venduto articoli per cliente" prints, and its
    // sale value exactly.
    const char* venduto[3];
    double valori[3];
    const char* caricato;  // the goods-in note's A1, "Acquistato per fornitore"'s total
};

const Caso casi[] = {
    // 3 x 1,23456 -10 % = 3,333312; 7 x 0,33333 = 2,33331; 12,5 x 2,49999
    // +4 -3 % = 31,5248739; 1000 x 0,00333 = 3,33; 2 x 10,00501 = 20,01002:
    // 60,5315159 unrounded, 60,52 as invoiced.
    {"cinque decimali",
     5,
     true,
     {{"A1", 3, 1.23456, -10, 0, "3,33"},
      {"A1", 7, 0.33333, 0, 0, "2,33"},
      {"A2", 12.5, 2.49999, 4, -3, "31,52"},
      {"A3", 1000, 0.00333, 0, 0, "3,33"},
      {"A2", 2, 10.00501, 0, 0, "20,01"}},
     "60,52",
     {"5,66", "51,53", "3,33"},
     {5.66, 51.53, 3.33},
     "5,66"},
    // 3 x 1,23 -10 % = 3,321; 9 x 0,33 -10 % = 2,673; 12,5 x 2,49 +4 -3 % =
    // 31,3989: 50,0659 unrounded, 50,06 as invoiced.
    {"due decimali",
     2,
     true,
     {{"A1", 3, 1.23, -10, 0, "3,32"},
      {"A1", 9, 0.33, -10, 0, "2,67"},
      {"A2", 12.5, 2.49, 4, -3, "31,40"},
      {"A3", 1000, 0.01, 0, 0, "10,00"},
      {"A2", 9, 0.33, -10, 0, "2,67"}},
     "50,06",
     {"5,99", "34,07", "10,00"},
     {5.99, 34.07, 10},
     "5,99"},
    // 3 x 1.112 -10 % = 3.002,4; 12,5 x 2.499 +4 -3 % = 31.512,39: 42.848,19
    // unrounded, 42.847 as invoiced.
    {"lire",
     2,
     false,
     {{"A1", 3, 1112, -10, 0, "3.002"},
      {"A1", 7, 333, 0, 0, "2.331"},
      {"A2", 12.5, 2499, 4, -3, "31.512"},
      {"A3", 1000, 3, 0, 0, "3.000"},
      {"A2", 3, 1112, -10, 0, "3.002"}},
     "42.847",
     {"5.333", "34.514", "3.000"},
     {5333, 34514, 3000},
     "5.333"},
};

double cifra(const char* testo) {
    return QString(testo).remove('.').replace(',', '.').toDouble();
}

class ImportiDocumenti : public CorrispettivoProva {
public:
    void SetUp() override {
        CorrispettivoProva::SetUp();
        registrastatistics();
        articolo("A2", "Dado", "20", "", 0, 0);
        articolo("A3", "Rondella", "20", "", 0, 0);
        bufdatazr.ragionesociale = "Azienda di prova";
        righepagina = 60;
        stampa::installadestinazione(
            [this](const stampa::Documento& d, stampa::Modo) { documenti.push_back(d.pagine); });
    }
    void TearDown() override {
        stampa::installadestinazione({});
        bufparamr.decimaliprezzo = 2;
        CorrispettivoProva::TearDown();
    }

    // The document of option `opzione` dated 14/03/2003 with cash discount
    // 3, its lines computed as the issue window computes them, then posted.
    void posta(qint16 opzione, const QString& numero, const QString& intestatario, const Riga* righe, int quante,
               bool ineuro) {
        Emissione e = emissione(opzione, numero, intestatario);
        e.data = "14/03/2003";
        e.scontocassa = 3;
        for (int i = 1; i <= quante; ++i) {
            const Riga& g = righe[i - 1];
            RigaDocumento& r = e.editor.righe[size_t(i)];
            r.codice = g.codice;
            r.descrizione = "Riga " + r.codice;
            r.quantita = g.quantita;
            r.prezzo = g.prezzo;
            r.sconto1 = g.sconto1;
            r.sconto2 = g.sconto2;
            r.codiceiva = "20";
            ASSERT_TRUE(calcolariga(e.editor, i, e.scontocassa, false, ineuro));
            EXPECT_EQ(r.importo, cifra(g.importo)) << i;
        }
        RisponditoreScriptato r;
        ASSERT_EQ(registradocumento(e, [] { return false; }).esito, EsitoRegistrazione::registrato);
        r.verifica();
    }

    // The statistic `nome` of `soggetto` for March: its pages.
    std::vector<QStringList> statistica(const char* nome, const QString& soggetto) {
        documenti.clear();
        FinestraStatistica w(::statistica(nome));
        if (w.text1) w.text1->setText(soggetto);
        w.text2->impostatesto("01/03/2003");
        w.text3->impostatesto("31/03/2003");
        RisponditoreScriptato r;
        w.Command1->click();
        r.verifica();
        EXPECT_EQ(documenti.size(), 1u);
        return documenti.empty() ? std::vector<QStringList>{} : documenti.back();
    }

    std::vector<std::vector<QStringList>> documenti;
};

// The body lines of a one-page print of `corpo` lines after its five heading
// lines, each line's last figure; then the value total.
struct Figure {
    QStringList valori;
    QString totale;
};
Figure leggi(const std::vector<QStringList>& pagine, int corpo) {
    Figure l;
    if (pagine.size() != 1 || pagine[0].size() != 5 + corpo + 4) {
        ADD_FAILURE() << "pagine inattese";
        return l;
    }
    for (int i = 5; i < 5 + corpo; ++i) l.valori << parole(pagine[0][i]).last();
    const QString totale = pagine[0][5 + corpo + 2];
    EXPECT_TRUE(totale.startsWith("Totale valore:  ")) << totale.toStdString();
    l.totale = totale.mid(16).trimmed();
    return l;
}

}  // namespace importidocumenti

using namespace importidocumenti;

class ImportiDocumentiCasi : public ImportiDocumenti, public ::testing::WithParamInterface<int> {};

TEST_P(ImportiDocumentiCasi, MovimentiValoriEStatisticheComeLaFattura) {
    {
        const Caso& c = casi[GetParam()];
        SCOPED_TRACE(c.nome);
        euro = c.ineuro ? 1 : 0;
        bufparamr.decimaliprezzo = qint16(c.decimaliprezzo);
        posta(opzionefattura, "1", "Rossi Mario", c.righe, 5, c.ineuro);
        ASSERT_FALSE(HasFailure());

        // Each movement carries its line's amount, each article the sum.
        const auto mm = tutti<recmovimento>("mm");
        ASSERT_EQ(mm.size(), 5u);
        QStringList righe;
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(mm[i].record.codicearticolo, c.righe[i].codice);
            EXPECT_EQ(mm[i].record.valore, cifra(c.righe[i].importo)) << i;
            righe << c.righe[i].importo;
        }
        const char* codici[] = {"A1", "A2", "A3"};
        for (int a = 0; a < 3; ++a) EXPECT_EQ(articolo(codici[a]).valorescarico, c.valori[a]) << codici[a];

        // "Venduto per cliente": the five lines and their sum, the goods.
        const Figure perconto = leggi(statistica("STVXclix", "Rossi Mario"), 5);
        EXPECT_EQ(perconto.valori, righe);
        EXPECT_EQ(perconto.totale, c.merce);

        // "Venduto articoli per cliente": each article's sum, and the goods.
        const Figure totali = leggi(statistica("STAXCLI", "Rossi Mario"), 3);
        EXPECT_EQ(totali.valori, (QStringList{c.venduto[0], c.venduto[1], c.venduto[2]}));
        EXPECT_EQ(totali.totale, c.merce);
        // Printed from the run's figures in memory: the work fields stay as
        // a new article has them.
        for (int a = 0; a < 3; ++a) EXPECT_EQ(articolo(codici[a]).statvalore, 0) << codici[a];

        // The movement print of March.
        std::vector<QStringList> pagine;
        {
            RisponditoreScriptato r;
            pagine = pagine_movimenti({"", "20030301", "20030331", "", ""});
            r.verifica();
        }
        const Figure movimenti = leggi(pagine, 5);
        EXPECT_EQ(movimenti.valori, righe);
        EXPECT_EQ(movimenti.totale, c.merce);

        // The two A1 lines on a goods-in note: the purchase side the same.
        posta(12, "1", "Fornitore Uno", c.righe, 2, c.ineuro);
        const auto caricati = tutti<recmovimento>("mm");
        ASSERT_EQ(caricati.size(), 7u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(caricati[5 + i].record.tipomovimento, "ca");
            EXPECT_EQ(caricati[5 + i].record.valore, cifra(c.righe[i].importo)) << i;
        }
        EXPECT_EQ(articolo("A1").valorecarico, c.valori[0]);
        const Figure acquistato = leggi(statistica("STAQXFOR", "Fornitore Uno"), 2);
        EXPECT_EQ(acquistato.valori, righe.mid(0, 2));
        EXPECT_EQ(acquistato.totale, c.caricato);

        // A rebuild from the movements finds every article as posted.
        articoliinvariatidoporicostruzione();
    }
}

INSTANTIATE_TEST_SUITE_P(Casi, ImportiDocumentiCasi, ::testing::Range(0, 3));

// 9.999.999,99 x 0,50 is 4.999.999,995, invoiced 5.000.000,00: the movement,
// the article and the statistics say 5.000.000,00 too.
TEST_F(ImportiDocumenti, RigaPiuGrandeAlCentesimo) {
    const Riga riga{"A1", 9999999.99, 0.5, 0, 0, "5.000.000,00"};
    posta(opzionefattura, "1", "Rossi Mario", &riga, 1, true);
    ASSERT_FALSE(HasFailure());
    const auto mm = tutti<recmovimento>("mm");
    ASSERT_EQ(mm.size(), 1u);
    EXPECT_EQ(mm[0].record.valore, 5000000);
    EXPECT_EQ(articolo("A1").valorescarico, 5000000);
    const Figure perconto = leggi(statistica("STVXclix", "Rossi Mario"), 1);
    EXPECT_EQ(perconto.valori, QStringList{"5.000.000,00"});
    EXPECT_EQ(perconto.totale, "5.000.000,00");
    const Figure totali = leggi(statistica("STAXper", ""), 1);
    EXPECT_EQ(totali.totale, "5.000.000,00");
}
