// The list of contradictions a restore prints once the years are agreed:
// each line in the money of the year that holds its amount, whatever year
// is in use, and the print at the print font, long lines parted and kept
// together on their page.
#include <set>

#include "year_end/accordoanni.h"
#include "year_end/finanno.h"
#include "archives/denaro.h"
#include "archives/riporti.h"
#include "companies/installazioneprova.h"
#include "platform/print/superficie.h"
#include "printing/documento.h"
#include "printing/pagine.h"
#include "support/risponditore.h"

namespace {

// Company "AB" with 2001 kept in lire and 2002 in euro (besides 2003).
class ListaContraddizioni : public InstallazioneProva {
public:
    static void SetUpTestSuite() {
        preparamodello([] {
            for (const char* anno : {"2001", "2002"}) EXPECT_EQ(creaarchiviazienda(dirdati, anno, "AB"), 0);
        });
    }
    void SetUp() override {
        InstallazioneProva::SetUp();
        europrima = euro;
    }
    void TearDown() override {
        euro = europrima;
        InstallazioneProva::TearDown();
    }

protected:
    // The working year `anno`, its "ct", "pc" and "pr" open in the shared
    // handles, its money by the parameters.
    static void lavorain(const QString& anno, bool ineuro) {
        for (qint32* h : {&hct, &hpc, &hpr}) {
            VmxClose(*h);
            *h = 0;
        }
        annolavoro = anno;
        euro = ineuro ? 1 : 0;
        ASSERT_EQ(VmxOpen(nomearchivio("ct"), 0, 3, hct, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword), 0);
    }

    // The lines of the list of the agreement of 2001 with 2002, with the
    // shared handles closed as the restore closes them.
    static QStringList contraddizioni() {
        for (qint32* h : {&hct, &hpc, &hpr}) {
            VmxClose(*h);
            *h = 0;
        }
        const std::vector<EsercizioAzienda> anni{{"AB", "2001"}};
        std::vector<AccordoAnni> esiti;
        QString rifiuto;
        EXPECT_TRUE(accordaanni(dirdati, anni, statoriporti(dirdati, anni), esiti, rifiuto))
            << rifiuto.toStdString();
        return contraddizioniaccordo(esiti);
    }

    qint16 europrima = 0;
};

}  // namespace

// 2001 in lire: invoice 4 of 15/11/2001, one instalment of 1.032.128 lire
// due 01/01/2002, carried into 2002 with "Converti in Euro" as 533,05; then
// paid in both years. Confirmation 5 of 10/12/2001, 1.032.128 lire, its copy
// in 2002 of 436,93 + 96,12 = 533,05, continued in both years. The list
// names each amount in euro, the money of 2002 that holds it, whether the
// restore runs while 2001 (the parameters in lire) or 2002 (in euro) is in
// use.
TEST_F(ListaContraddizioni, OgniImportoNellaMonetaDellAnnoCheLoTiene) {
    lavorain("2001", false);
    metti(dirdati + "2001ABsd", "00000001",
          scadenzaprova<recscadenzacliente>("4", "20011115", "00051", 1032128, "20020101", "", "rd"));
    recdocumento conferma;
    conferma.numero[2] = "00005";
    conferma.data[2] = "20011210";
    conferma.intestatario = "00051";
    conferma.ivaimponibile[1] = 846007;
    conferma.ivaimposta[1] = 186121;
    conferma.riservato28 = "      ";
    metti(dirdati + "2001ABxx", "00000001", conferma);

    lavorain("2002", true);
    progressivo("scaclird", 0);
    progressivo("scafornrd", 0);
    {
        RisponditoreScriptato r;
        ASSERT_EQ(trasferiscescadenze("2001", true), EsitoTrasferimento::trasferito);
        r.verifica();
    }
    auto copie = tutti<recscadenzacliente>(dirdati + "2002ABsd");
    ASSERT_EQ(copie.size(), 1u);
    EXPECT_DOUBLE_EQ(copie[0].record.importo, 533.05);
    copie[0].record.datapagamento = "20020110";
    metti(dirdati + "2002ABsd", copie[0].chiave, copie[0].record, 2);
    auto originale = tutti<recscadenzacliente>(dirdati + "2001ABsd").at(0);
    originale.record.datapagamento = "20011220";
    metti(dirdati + "2001ABsd", originale.chiave, originale.record, 2);
    // The confirmation's copy as a carry-over wrote it, in euro, then
    // delivered in 2002 as its original was in 2001.
    const QStringList corse = riportidellanno(tutti<recesercizio>(dirdati + "2002ABct").at(0).record);
    ASSERT_FALSE(corse.isEmpty());
    recdocumento copia = conferma;
    copia.ivaimponibile[1] = 436.93;
    copia.ivaimposta[1] = 96.12;
    impostaorigine(copia.riservato43,
                   origineriporto("00000001", improntariporto(conferma), corse.last(), improntavoce(conferma)));
    copia.numero[4] = "00001";
    copia.data[4] = "20020115";
    metti(dirdati + "2002ABxx", "00000001", copia);
    conferma.numero[4] = "00009";
    conferma.data[4] = "20011220";
    metti(dirdati + "2001ABxx", "00000001", conferma, 2);

    const QStringList attese = {
        QString::fromUtf8("Scadenza del cliente 00051, fattura n. 4 del 15/11/2001, 533,05 al 01/01/2002: nel 2001 "
                          "pagata il 20/12/2001, nel 2002 pagata il 10/01/2002; da correggere con Variazione "
                          "scadenzario nel 2002"),
        QString::fromUtf8("Conferma ordine n. 5 del 10/12/2001 di 00051, 533,05: nel 2001 proseguito, nel 2002 "
                          "proseguito; da correggere con Annullamento documento nel 2002"),
    };
    for (const auto& [anno, ineuro] : {std::pair{"2001", false}, std::pair{"2002", true}}) {
        SCOPED_TRACE(anno);
        lavorain(anno, ineuro);
        EXPECT_EQ(contraddizioni(), attese);
    }
}

// The money of a year: the parameters' for the year in use, the law's for
// the others (lire up to 2001, euro after).
TEST_F(ListaContraddizioni, LaMonetaDiUnAnno) {
    const struct {
        const char* inuso;
        bool ineuro;
        const char* anno;
        bool atteso;
    } casi[] = {
        {"2001", false, "2002", true}, {"2001", false, "2001", false}, {"2002", true, "2001", false},
        {"2001", true, "2001", true},  {"2003", false, "2003", false}, {"2003", false, "2000", false},
        {"2003", true, "2004", true},
    };
    for (const auto& c : casi) {
        annolavoro = c.inuso;
        euro = c.ineuro ? 1 : 0;
        EXPECT_EQ(annoineuro(c.anno), c.atteso) << c.inuso << " " << c.ineuro << " " << c.anno;
    }
}

namespace {

// The contradiction `i` of a long list, as long as such lines run (about
// 160 to 210 characters): deadlines and confirmations of several parties.
QString voce(int i) {
    static const char* parti[] = {"Rossi Mario", "Ferramenta Bianchi & Figli s.n.c.", "Verdi Giuseppe",
                                  "Commerciale Adriatica s.r.l."};
    const QString parte = QString::fromLatin1(parti[i % 4]);
    if (i % 3 == 2)
        return QStringLiteral("Conferma ordine n. %1 del 10/11/2003 di %2, %3: nel 2003 proseguito, nel 2004 aperto "
                              "e modificato; da correggere con Annullamento documento nel 2004")
            .arg(i + 1)
            .arg(parte, importomostrato(1000.5 * (i + 1), true));
    return QStringLiteral("Scadenza del cliente %1, fattura n. %2 del 10/11/2003, %3 al 31/01/2004: nel 2003 pagata "
                          "il 21/12/2003, nel 2004 pagata il 10/02/2004; da correggere con Variazione scadenzario "
                          "nel 2004")
        .arg(parte)
        .arg(i + 1)
        .arg(importomostrato(18.25 * (i + 1), true));
}

}  // namespace

// 300 contradictions at the default print font (Courier New, 10 points:
// 89 characters across A4) and 65 lines a page: every line within the
// page's width, so nothing is narrowed; each contradiction parted at its
// blanks, its parts after the first indented, all on one page; each once
// and in order; pages numbered; the surface keeps the pages as built.
TEST(StampaContraddizioni, OgniVoceACapoSullaSuaPagina) {
    fontstampa = "Courier New";
    dimensionefont = 10;
    ASSERT_EQ(colonnepagina(), 89);
    QStringList voci;
    for (int i = 0; i < 300; ++i) voci << voce(i);
    const auto pagine = paginecontraddizioni(voci, 65, colonnepagina());

    // The first two as they print.
    ASSERT_GE(pagine.size(), 2u);
    EXPECT_EQ(pagine[0].mid(0, 8),
              QStringList({
                  "Ripristino archivi: voci in contraddizione tra gli anni - pagina 1",
                  "",
                  "Scadenza del cliente Rossi Mario, fattura n. 1 del 10/11/2003, 18,25 al 31/01/2004: nel",
                  "  2003 pagata il 21/12/2003, nel 2004 pagata il 10/02/2004; da correggere con Variazione",
                  "  scadenzario nel 2004",
                  "Scadenza del cliente Ferramenta Bianchi & Figli s.n.c., fattura n. 2 del 10/11/2003,",
                  "  36,50 al 31/01/2004: nel 2003 pagata il 21/12/2003, nel 2004 pagata il 10/02/2004; da",
                  "  correggere con Variazione scadenzario nel 2004",
              }));

    QStringList lette;
    std::set<int> lunghezze;
    std::vector<int> primaparti(pagine.size());  // the parts of each page's first contradiction
    for (size_t p = 0; p < pagine.size(); ++p) {
        const QStringList& righe = pagine[p];
        SCOPED_TRACE(p + 1);
        ASSERT_GE(righe.size(), 3);
        EXPECT_EQ(righe[0], QStringLiteral("Ripristino archivi: voci in contraddizione tra gli anni - pagina %1")
                                .arg(p + 1));
        EXPECT_EQ(righe[1], "");
        EXPECT_LE(righe.size(), 65);
        // A page begins with a contradiction, never with the rest of one.
        EXPECT_FALSE(righe[2].startsWith(' '));
        for (qsizetype i = 2; i < righe.size(); ++i) {
            EXPECT_LE(righe[i].size(), 89) << righe[i].toStdString();
            if (i == 2 || (primaparti[p] == i - 2 && righe[i].startsWith(' '))) ++primaparti[p];
            if (righe[i].startsWith("  "))
                lette.last() += ' ' + righe[i].mid(2);
            else
                lette << righe[i];
        }
    }
    for (const QString& v : voci) lunghezze.insert(int(v.size()));
    EXPECT_GE(*lunghezze.begin(), 160);
    EXPECT_GE(*lunghezze.rbegin(), 200);
    EXPECT_EQ(lette, voci);
    // A page breaks only where the next contradiction would not fit whole.
    for (size_t p = 0; p + 1 < pagine.size(); ++p)
        EXPECT_GT(pagine[p].size() + primaparti[p + 1], 65) << p + 1;
    EXPECT_GE(pagine.size(), 14u);

    SuperficieStampa superficie;
    superficie.iniziadocumento();
    superficie.impostacarattere(fontstampa);
    superficie.impostadimensione(dimensionefont);
    for (size_t p = 0; p < pagine.size(); ++p) {
        if (p > 0) superficie.nuovapagina();
        superficie.scrivirighe(pagine[p]);
    }
    EXPECT_EQ(superficie.documento().pagine, pagine);
}
