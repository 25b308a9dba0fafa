// The year-end procedures called directly, without their windows: the new
// year, the deadline carry-over and the archive copy, each over a table of
// cases.
#include "companies/archiviazienda.h"
#include "year_end/finanno.h"
#include "companies/registroaziende.h"

#include <QDir>
#include <QFileInfo>

#include "archives/progressivi.h"
#include "archives/riporti.h"
#include "platform/isam/guasti.h"
#include "companies/installazioneprova.h"
#include "support/risponditore.h"

namespace {

// A counter of the working year's "pr".
qint32 valore(const QString& nome) {
    for (const auto& l : tutti<recprogressivo>(nomearchivio("pr")))
        if (l.chiave == nome) return l.record.valore;
    return -1;
}

qint32 valoreconto(const QString& archivio) {
    for (const auto& l : tutti<recprogressivo>(archivio))
        if (l.chiave == "conto") return l.record.valore;
    return -1;
}

recconto conto(const QString& nome, const QString& tipo) {
    recconto c;
    c.descrizione = nome;
    c.tipo = tipo;
    return c;
}

recarticolo articolo(const QString& codice, double esistenza, double prezzo) {
    recarticolo a;
    a.codice = codice;
    a.esistenza = esistenza;
    a.carico = 20;
    a.ultimoprezzoacquisto = prezzo;
    return a;
}

QStringList codici(const QString& nome) {
    QStringList c;
    for (const auto& l : tutti<recconto>(nome)) c << l.chiave + " " + l.record.descrizione;
    return c;
}

class FineAnno : public InstallazioneProva {
public:
    void SetUp() override {
        InstallazioneProva::SetUp();
        progressivo("conto", 137);
        ASSERT_EQ(VmxPut(hpc, "00051", conto("Rossi", "c"), 0), 0);
        ASSERT_EQ(VmxPut(hpc, "00052", conto("Verdi", "f"), 0), 0);
        metti(nomearchivio("ma"), "A1", articolo("A1", 12, 10000));
    }
};

}  // namespace

TEST_F(FineAnno, AperturaDelNuovoAnno) {
    enum class Prima { niente, senzaconto, annocreato };
    struct Caso {
        Prima prima;
        bool converti;
        EsitoNuovoAnno esito;
        size_t archivi;  // of year 2004 afterwards
        double prezzo;   // the article's last purchase price in 2004
    };
    const Caso casi[] = {
        {Prima::niente, true, EsitoNuovoAnno::aperto, 13, 5.16},
        {Prima::niente, false, EsitoNuovoAnno::aperto, 13, 10000},
        {Prima::senzaconto, true, EsitoNuovoAnno::fallito, 0, 0},
        {Prima::annocreato, true, EsitoNuovoAnno::esistente, 1, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(int(c.prima) * 10 + c.converti);
        for (const QString& f : VmxArchivi(dirdati, "2004*")) ASSERT_EQ(VmxKill(f), 0);
        progressivo("conto", 137);
        RisponditoreScriptato r;
        if (c.prima == Prima::senzaconto) {
            ASSERT_EQ(VmxDelete(hpr, "conto"), 0);
            r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                     rapporto(1, "lettura dati", "progressivi", 900));
        }
        if (c.prima == Prima::annocreato) {
            const VoceCatalogo* v = vocecatalogo("ct");
            ASSERT_EQ(VmxCreate(nomearchivio("ct", "2004", "AB"), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica), 0);
        }
        EXPECT_EQ(esisteanno("2004", "AB"), c.prima == Prima::annocreato);
        EXPECT_EQ(aprinuovoanno("2004", c.converti), c.esito);
        r.verifica();
        EXPECT_EQ(VmxArchivi(dirdati, "2004*").size(), c.archivi);
        if (c.esito != EsitoNuovoAnno::aperto) {
            if (c.archivi) {
                EXPECT_TRUE(tutti<recesercizio>(dirdati + "2004ABct").empty());
            }
            continue;
        }
        EXPECT_TRUE(esisteanno("2004", "AB"));
        EXPECT_EQ(valoreconto(dirdati + "2004ABpr"), 137);
        EXPECT_EQ(codici(dirdati + "2004ABpc"), QStringList({"00051 Rossi", "00052 Verdi"}));
        const auto articoli = tutti<recarticolo>(dirdati + "2004ABma");
        ASSERT_EQ(articoli.size(), 1u);
        EXPECT_EQ(articoli[0].record.esistenzainiziale, 12);
        EXPECT_EQ(articoli[0].record.carico, 0);
        EXPECT_DOUBLE_EQ(articoli[0].record.ultimoprezzoacquisto, c.prezzo);
    }
}

// The new year's "conto" is the working year's, or the highest code its
// chart holds when that is past it (a counter set back by hand).
TEST_F(FineAnno, IlContoDelNuovoAnnoNonEDietroAiCodiciDelPiano) {
    struct Caso {
        qint32 contatore;
        qint32 nuovo;
    };
    const Caso casi[] = {{137, 319}, {400, 400}};
    ASSERT_EQ(VmxPut(hpc, "00319", conto("Bianchi", "c"), 0), 0);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.contatore);
        for (const QString& f : VmxArchivi(dirdati, "2004*")) ASSERT_EQ(VmxKill(f), 0);
        progressivo("conto", c.contatore);
        RisponditoreScriptato r;
        EXPECT_EQ(aprinuovoanno("2004", false), EsitoNuovoAnno::aperto);
        r.verifica();
        EXPECT_EQ(valoreconto(dirdati + "2004ABpr"), c.nuovo);
        EXPECT_EQ(valoreconto(dirdati + "2003ABpr"), c.contatore);
        EXPECT_EQ(codici(dirdati + "2004ABpc"), QStringList({"00051 Rossi", "00052 Verdi", "00319 Bianchi"}));
    }
}

// What a new year must hold after an opening, whatever happened before it:
// every archive, each account and article once, the counters seeded once.
void annocompleto(const QString& anno) {
    EXPECT_EQ(VmxArchivi(dirdati, anno + "*").size(), 13u);
    EXPECT_FALSE(QFileInfo::exists(cartellanuovoanno(anno, "AB")));
    EXPECT_TRUE(esisteanno(anno, "AB"));
    EXPECT_EQ(codici(dirdati + anno + "ABpc"), QStringList({"00051 Rossi", "00052 Verdi"}));
    QStringList articoli;
    for (const auto& l : tutti<recarticolo>(dirdati + anno + "ABma"))
        articoli << l.chiave + " " + QString::number(l.record.esistenzainiziale);
    EXPECT_EQ(articoli, QStringList({"A1 12", "B2 3"}));
    // The plan's 68 counters and the year's money.
    EXPECT_EQ(tutti<recprogressivo>(dirdati + anno + "ABpr").size(), 69u);
    EXPECT_EQ(valoreconto(dirdati + anno + "ABpr"), 137);
    EXPECT_EQ(tutti<recesercizio>(dirdati + anno + "ABct").size(), 1u);
    EXPECT_EQ(tutti<recsaldiiva>(dirdati + anno + "ABsi").size(), 1u);
}

// A write of the opening that fails, of each kind: the usual report, the
// run says it failed, nothing of the new year is left, and the next run
// carries everything once.
TEST_F(FineAnno, AperturaConUnaScritturaFallitaNonLasciaNullaESiRipete) {
    metti(nomearchivio("ma"), "B2", articolo("B2", 3, 500));
    struct Caso {
        const char* archivio;  // of the new year, as it is built
        VmxChiamata chiamata;
        int ennesima;
        const char* operazione;
        const char* nome;
        int posizione;
    };
    const Caso casi[] = {
        {"ct", VmxChiamata::crea, 1, "creazione archivi", "ct", 863},
        {"pr", VmxChiamata::crea, 1, "creazione archivi", "progressivi", 885},  // the last
        {"ct", VmxChiamata::put, 1, "registrazione dati", "ct", 865},
        {"si", VmxChiamata::put, 1, "registrazione dati", "saldi iva", 875},
        {"pr", VmxChiamata::put, 14, "registrazione dati", "progressivi", 901},  // "conto"
        {"pr", VmxChiamata::put, 69, "registrazione dati", "progressivi", 901},  // "conto" after the chart
        {"pc", VmxChiamata::put, 2, "registrazione dati", "piano conti", 952},
        {"ma", VmxChiamata::put, 2, "registrazione dati", "magazzino", 956},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.archivio) + " " + std::to_string(c.posizione));
        VmxArmaGuasto(cartellanuovoanno("2004", "AB") + "2004AB" + c.archivio, c.chiamata, c.ennesima, 13);
        {
            RisponditoreScriptato r;
            r.atteso(ui::critico, "Errore", "ERRORE DOS");
            r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                     rapporto(13, c.operazione, c.nome, c.posizione));
            EXPECT_EQ(aprinuovoanno("2004", false), EsitoNuovoAnno::fallito);
            r.verifica();
        }
        VmxDisarmaGuasti();
        EXPECT_EQ(VmxArchivi(dirdati, "2004*"), std::vector<QString>());
        EXPECT_FALSE(QFileInfo::exists(cartellanuovoanno("2004", "AB")));
        EXPECT_FALSE(esisteanno("2004", "AB"));
        {
            RisponditoreScriptato r;
            EXPECT_EQ(aprinuovoanno("2004", false), EsitoNuovoAnno::aperto);
            r.verifica();
        }
        annocompleto("2004");
        for (const QString& f : VmxArchivi(dirdati, "2004*")) ASSERT_EQ(VmxKill(f), 0);
    }
}

// An opening killed part-way left its folder and archives moved before
// "ct": the next run takes them away and builds the year whole. While
// another workstation is opening the year, nothing is touched.
TEST_F(FineAnno, AperturaDopoUnaInterrottaEDuranteUnAltra) {
    metti(nomearchivio("ma"), "B2", articolo("B2", 3, 500));
    const VoceCatalogo* pc = vocecatalogo("pc");
    const QString cartella = cartellanuovoanno("2004", "AB");
    ASSERT_TRUE(QDir().mkpath(cartella));
    for (const QString& nome : {cartella + "2004ABpc", dirdati + "2004ABpc"}) {
        ASSERT_EQ(VmxCreate(nome, pc->lunghezzachiave, pc->opzioni, 0, 0, pc->specifica), 0);
        metti(nome, "00099", conto("Avanzo", "c"));
    }
    {
        RisponditoreScriptato r;
        EXPECT_EQ(aprinuovoanno("2004", false), EsitoNuovoAnno::aperto);
        r.verifica();
    }
    annocompleto("2004");

    for (const QString& f : VmxArchivi(dirdati, "2004*")) ASSERT_EQ(VmxKill(f), 0);
    qint32 altra = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("ct"), 0, 3, altra, VmxPassword), 0);
    ASSERT_EQ(VmxLock(altra, "a"), 0);
    const int attesa = attesablocco;
    attesablocco = 30;
    {
        RisponditoreScriptato r;
        EXPECT_EQ(aprinuovoanno("2004", false), EsitoNuovoAnno::esistente);
        r.verifica();
    }
    attesablocco = attesa;
    VmxClose(altra);
    EXPECT_EQ(VmxArchivi(dirdati, "2004*"), std::vector<QString>());
    EXPECT_FALSE(QFileInfo::exists(cartella));
}

TEST_F(FineAnno, TrasferimentoDelleScadenze) {
    enum class Prima { niente, giafatto, senzafornitori };
    struct Caso {
        Prima prima;
        bool converti;
        EsitoTrasferimento esito;
        size_t clienti;  // deadlines of "sd" afterwards
        double importo;  // of the one carried
        const char* segno;
    };
    const Caso casi[] = {
        {Prima::niente, true, EsitoTrasferimento::trasferito, 1, 516.46, "n"},
        {Prima::niente, false, EsitoTrasferimento::trasferito, 1, 1000000, "n"},
        // The year's mark alone says only that a run was made: what no run
        // marked in the old year is carried.
        {Prima::giafatto, true, EsitoTrasferimento::trasferito, 1, 516.46, "n"},
        {Prima::senzafornitori, true, EsitoTrasferimento::fallito, 0, 0, ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(int(c.prima) * 10 + c.converti);
        for (const QString& f : VmxArchivi(dirdati, "2002*")) ASSERT_EQ(VmxKill(f), 0);
        ASSERT_EQ(creaarchiviazienda(dirdati, "2002", "AB"), 0);
        for (const auto& l : tutti<recscadenzacliente>(nomearchivio("sd"))) {
            qint32 h = 0;
            ASSERT_EQ(VmxOpen(nomearchivio("sd"), 0, 3, h, VmxPassword), 0);
            ASSERT_EQ(VmxDelete(h, l.chiave), 0);
            VmxClose(h);
        }
        progressivo("scaclird", 0);
        progressivo("scafornrd", 0);
        recesercizio e;
        e.scadenzetrasferite = c.prima == Prima::giafatto ? "n" : "";
        ASSERT_EQ(VmxPut(hct, "1", e, 0), 0);
        // Marked as written by registration 12 of 2002: the mark goes with
        // it, the other reserved fields stay empty.
        auto aperta = scadenzaprova<recscadenzacliente>("1", "20021115", "00051", 1000000, "20021231", "", "rb");
        aperta.riservato9 = "200200000012";
        aperta.riservato10 = "x";
        metti(dirdati + "2002ABsd", "00000001", aperta);
        metti(dirdati + "2002ABsd", "00000002",
              scadenzaprova<recscadenzacliente>("2", "20021115", "00051", 500, "20021231", "20021201", "rb"));
        RisponditoreScriptato r;
        if (c.prima == Prima::senzafornitori) {
            ASSERT_EQ(VmxKill(dirdati + "2002ABsf"), 0);
            r.atteso(ui::critico, "Errore", "ERRORE DOS");
            r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                     rapporto(13, "apertura file", "scad. fornitori", 2226));
        }
        qint64 riportate = -1;
        EXPECT_EQ(trasferiscescadenze("2002", c.converti, nullptr, {}, &riportate), c.esito);
        r.verifica();
        EXPECT_EQ(riportate, qint64(c.clienti));
        const auto clienti = tutti<recscadenzacliente>(nomearchivio("sd"));
        ASSERT_EQ(clienti.size(), c.clienti);
        if (c.clienti) {
            EXPECT_EQ(clienti[0].chiave, "00000001");
            EXPECT_DOUBLE_EQ(clienti[0].record.importo, c.importo);
            EXPECT_EQ(clienti[0].record.riservato9, "200200000012");
        }
        recesercizio letto;
        QString t, k;
        ASSERT_EQ(VmxGet(hct, 0, 1, "1", t, k, letto), 0);
        EXPECT_EQ(letto.scadenzetrasferite, c.segno);
        // The copy knows only where it came from: the old deadline's key and
        // fingerprint, the run, the year's first (its identity), what the
        // deadline held as carried, and its own fingerprint as written.
        if (c.clienti) {
            recscadenzacliente atteso = clienti[0].record;
            atteso.riservato10.clear();
            impostaorigine(atteso.riservato10, origineriporto("00000001", improntariporto(aperta), letto.riservato6,
                                                              improntavoce(aperta)));
            suggellacopia(atteso);
            EXPECT_EQ(clienti[0].record.riservato10, atteso.riservato10);
            EXPECT_EQ(originedi(atteso.riservato10).split(' ').size(), 5);
        }
        // The old year's deadline carried knows it, by the year, the run and
        // the key of its copy; the paid one is left as it was.
        const auto vecchie = tutti<recscadenzacliente>(dirdati + "2002ABsd");
        ASSERT_EQ(vecchie.size(), 2u);
        EXPECT_EQ(vecchie[0].record.riservato10,
                  c.clienti ? segnoriporto("2003", letto.riservato6, "00000001") : QString("x"));
        EXPECT_EQ(vecchie[1].record.riservato10, "");
        if (c.clienti) {
            EXPECT_EQ(letto.riservato6.size(), 36);
            EXPECT_EQ(letto.riservato3, "");
            EXPECT_TRUE(segnovalido(segnodi(vecchie[0].record.riservato10), "2003", letto));
            // A second run finds nothing left to carry, and leaves no trace:
            // the year's record as the first left it.
            EXPECT_EQ(trasferiscescadenze("2002", c.converti, nullptr, {}, &riportate), c.esito);
            EXPECT_EQ(riportate, 0);
            EXPECT_EQ(tutti<recscadenzacliente>(nomearchivio("sd")).size(), c.clienti);
            recesercizio ancora;
            ASSERT_EQ(VmxGet(hct, 0, 1, "1", t, k, ancora), 0);
            EXPECT_EQ(codifica(ancora).dati, codifica(letto).dati);
        }
    }
}

// The carry-over's numbers are taken with its deadlines: a failure at its
// last insert leaves the counters and both years as they were, and the rerun
// numbers on from the counters, past a number already in use.
TEST_F(FineAnno, TrasferimentoFallitoLasciaIContatori) {
    ASSERT_EQ(creaarchiviazienda(dirdati, "2002", "AB"), 0);
    for (int i = 1; i <= 4; ++i)
        metti(dirdati + "2002ABsd", QString("0000000%1").arg(i),
              scadenzaprova<recscadenzacliente>(QString::number(i), "20021115", "00051", 100 * i, "20021231",
                                                i == 2 ? "20021201" : "", "rd"));
    for (int i = 1; i <= 2; ++i)
        metti(dirdati + "2002ABsf", QString("0000000%1").arg(i),
              scadenzaprova<recscadenzafornitore>(QString::number(i), "20021110", "00052", 10 * i, "20021231", "",
                                                  "rb"));
    // An invoice of 2003 holds number 41 while its counter says 40.
    metti(nomearchivio("sd"), "00000041",
          scadenzaprova<recscadenzacliente>("1", "20030110", "00051", 5, "20030228", "", "rd"));
    progressivo("scaclird", 40);
    progressivo("scafornrd", 7);
    auto chiavi = [](const auto& righe) {
        QStringList c;
        for (const auto& l : righe) c << l.chiave + " " + QString::number(l.record.importo);
        return c;
    };
    auto segno = [] {
        recesercizio letto;
        QString t, k;
        EXPECT_EQ(VmxGet(hct, 0, 1, "1", t, k, letto), 0);
        return letto.scadenzetrasferite;
    };
    const QStringList primaclienti = chiavi(tutti<recscadenzacliente>(dirdati + "2002ABsd"));

    VmxArmaGuasto(nomearchivio("sf"), VmxChiamata::put, 2, 13);
    {
        RisponditoreScriptato r;
        r.atteso(ui::critico, "Errore", "ERRORE DOS");
        r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                 rapporto(13, "registrazione dati", "scad. fornitori", 2229));
        EXPECT_EQ(trasferiscescadenze("2002", false), EsitoTrasferimento::fallito);
        r.verifica();
    }
    VmxDisarmaGuasti();
    EXPECT_EQ(chiavi(tutti<recscadenzacliente>(nomearchivio("sd"))), QStringList({"00000041 5"}));
    EXPECT_TRUE(tutti<recscadenzafornitore>(nomearchivio("sf")).empty());
    EXPECT_EQ(valore("scaclird"), 40);
    EXPECT_EQ(valore("scafornrd"), 7);
    EXPECT_EQ(segno(), "");
    EXPECT_EQ(chiavi(tutti<recscadenzacliente>(dirdati + "2002ABsd")), primaclienti);

    {
        RisponditoreScriptato r;
        EXPECT_EQ(trasferiscescadenze("2002", false), EsitoTrasferimento::trasferito);
        r.verifica();
    }
    EXPECT_EQ(chiavi(tutti<recscadenzacliente>(nomearchivio("sd"))),
              QStringList({"00000041 5", "00000042 100", "00000043 300", "00000044 400"}));
    EXPECT_EQ(chiavi(tutti<recscadenzafornitore>(nomearchivio("sf"))), QStringList({"00000008 10", "00000009 20"}));
    EXPECT_EQ(valore("scaclird"), 44);
    EXPECT_EQ(valore("scafornrd"), 9);
    EXPECT_EQ(segno(), "n");
}

TEST_F(FineAnno, CopiaInUnAltraAzienda) {
    ASSERT_EQ(creaarchiviazienda(dirdati, "2003", "AC"), 0);
    ASSERT_EQ(VmxPut(hpc, "00001", conto("Attività", "m"), 0), 0);
    ASSERT_EQ(VmxPut(hpc, "00053", conto("Cassa", "cc"), 0), 0);
    ASSERT_EQ(VmxPut(hpc, "00054", conto("Agente", "ag"), 0), 0);
    struct Caso {
        SceltaCopia scelta;
        qint32 contodestinazione;
        EsitoCopia esito;
        QStringList codici;  // of the target's chart afterwards
        size_t articoli;
        qint32 contodopo;
    };
    const QStringList tutte = {"00001 Attività", "00051 Rossi", "00052 Verdi", "00053 Banca"};
    const Caso casi[] = {
        {{true, true, true, true}, 50, EsitoCopia::copiato, tutte, 1, 137},
        {{true, true, false, false}, 0, EsitoCopia::copiato, {"00001 Attività", "00051 Rossi", "00053 Banca"}, 0, 137},
        {{true, false, true, false}, 10, EsitoCopia::copiato, {"00001 Attività", "00052 Verdi", "00053 Banca"}, 0, 137},
        {{false, true, true, true}, 80, EsitoCopia::copiato, {"00053 Banca"}, 1, 80},
        {{true, true, true, true}, 51, EsitoCopia::noneffettuabile, {"00053 Banca"}, 0, 51},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.contodestinazione);
        for (const char* a : {"pc", "ma"}) ASSERT_EQ(VmxKill(nomearchivio(a, "2003", "AC")), 0);
        const VoceCatalogo* pc = vocecatalogo("pc");
        ASSERT_EQ(VmxCreate(nomearchivio("pc", "2003", "AC"), pc->lunghezzachiave, pc->opzioni, 0, 0, pc->specifica), 0);
        const VoceCatalogo* ma = vocecatalogo("ma");
        ASSERT_EQ(VmxCreate(nomearchivio("ma", "2003", "AC"), ma->lunghezzachiave, ma->opzioni, 0, 0, ma->specifica), 0);
        // The target has an account of its own under a copied code.
        metti(dirdati + "2003ACpc", "00053", conto("Banca", "cc"));
        recprogressivo p;
        p.valore = c.contodestinazione;
        metti(dirdati + "2003ACpr", "conto", p);
        RisponditoreScriptato r;
        EXPECT_EQ(copiaarchivi("2003", "AC", c.scelta), c.esito);
        r.verifica();
        EXPECT_EQ(codici(dirdati + "2003ACpc"), c.codici);
        EXPECT_EQ(tutti<recarticolo>(dirdati + "2003ACma").size(), c.articoli);
        EXPECT_EQ(valoreconto(dirdati + "2003ACpr"), c.contodopo);
    }
}
