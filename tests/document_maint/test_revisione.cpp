// Registering a revised document: the stored stage taken back, the revised
// one posted, the record rewritten under its key; all or nothing.
#include "document_maint/revisione.h"

#include <functional>
#include <map>
#include <set>

#include "archives/scadenze.h"
#include "document_maint/annullamento.h"
#include "document_maint/revisioneprova.h"
#include "documents/nonammessiprova.h"
#include "support/comuni.h"
#include "support/risponditore.h"

namespace {

void impostanotacredito(qint16 valore) { bufparamr.notacreditomagazzino = valore; }

// The deadlines of invoice `numero` without their keys, in key order; with
// `altre` those of every other number, keys included.
QStringList scadenzefattura(const QString& numero, bool altre = false) {
    QStringList l;
    for (const QString& r : righescadenze<recscadenzacliente>(nomearchivio("sd")))
        if (altre ? r.section(' ', 1, 1) != numero : r.section(' ', 1, 1) == numero) l << (altre ? r : r.mid(9));
    return l;
}

// The sales register rows of registration `numreg` deleted: its number is
// then free there, as when the rows were renumbered away.
void togliiva(const QString& numreg) {
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("iv"), 0, 3, h, VmxPassword), 0);
    for (const auto& l : tutti<recivavendite>(nomearchivio("iv")))
        if (l.record.numreg == numreg) {
            EXPECT_EQ(VmxDelete(h, l.chiave), 0);
        }
    VmxClose(h);
}

// Registration `numreg` of invoice `numero` of 15/03/2003 to Rossi Mario
// for `totale`, as an invoice registration writes it: its register row and
// its deadlines, which carry its mark.
void registrazionedi(const QString& numero, double totale, const QString& numreg) {
    recivavendite riga;
    riga.numerodocumento = numero;
    riga.datadocumento = "15/03/2003";
    riga.intestatario = "00001";
    riga.imposta = totale / 5;
    riga.imponibile = totale - riga.imposta;
    riga.numreg = numreg;
    AziendaProva::scrivi("iv", numreg.right(4), riga);
    ASSERT_TRUE(generascadenze("Rossi Mario", totale, numero, "20030315", numreg));
}

// The first `quante` deadlines of invoice `numero` paid on 10/04/2003.
void pagaprime(qint32 numero, int quante) {
    for (auto& l : tutti<recscadenzacliente>(nomearchivio("sd")))
        if (l.record.numerofattura == numerocinque(numero) && quante-- > 0) {
            l.record.datapagamento = "20030410";
            AziendaProva::scrivi("sd", l.chiave, l.record);
        }
}

}  // namespace

using Revisione = RevisioneProva;

TEST_F(Revisione, DocumentoInvariatoLasciaGliArchiviComePrima) {
    using Passo = std::function<void(Revisione&, const QString&)>;
    const struct {
        const char* nome;
        Passo emetti;
        qint16 opzione;
        int tipo;
    } casi[] = {
        {"offerta", [](Revisione& t, const QString& n) { t.emetti(1, n); }, 1, 1},
        {"conferma", [](Revisione& t, const QString& n) { t.emetti(2, n); }, 2, 2},
        {"bolla da conferma",
         [](Revisione& t, const QString& n) {
             t.emetti(2, n);
             t.segui(2, n, 4, n);
         },
         4, 4},
        {"bolla reso", [](Revisione& t, const QString& n) { t.emetti(5, n, "Fornitore Uno"); }, 5, 7},
        {"fattura accompagnatoria", [](Revisione& t, const QString& n) { t.emetti(9, n); }, 9, 6},
        {"fattura da conferma",
         [](Revisione& t, const QString& n) {
             t.emetti(2, n);
             t.segui(2, n, 6, n);
         },
         9, 6},
        {"nota credito", [](Revisione& t, const QString& n) { t.emetti(10, n); }, 10, 9},
        {"ordine fornitore", [](Revisione& t, const QString& n) { t.emetti(11, n, "Fornitore Uno"); }, 11, 10},
        {"bolla carico da ordine",
         [](Revisione& t, const QString& n) {
             t.emetti(11, n, "Fornitore Uno");
             t.segui(6, n, 7, n);
         },
         12, 11},
        {"corrispettivo", [](Revisione& t, const QString& n) { t.ricevuta(n); }, 13, 12},
    };
    impostanotacredito(1);
    int n = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ++n;
        c.emetti(*this, QString::number(n));
        ASSERT_FALSE(HasFailure());
        if (c.tipo != 6 && c.tipo != 9) {
            // The registration number of an invoice revised elsewhere stays.
            auto [k, d] = documento(c.tipo, n);
            d.numreg = "00000077";
            scrivi("xx", k, d);
        }
        const Archivi prima = archivi();
        QString chiave;
        const Emissione e = caricata(c.opzione, c.tipo, n, &chiave);
        RisponditoreScriptato r;
        const RegistrazioneRevisione esito = registrarevisione(e, chiave, caricato(chiave), maichiesto());
        r.verifica();
        EXPECT_EQ(esito.esito, EsitoRevisione::registrato);
        EXPECT_EQ(r.beeps, 0);
        const Archivi dopo = archivi();
        EXPECT_EQ(cambiamenti(prima, dopo), QStringList());
        EXPECT_EQ(dopo.xx.at(chiave).numreg, esito.numreg);
        if (c.tipo == 6 || c.tipo == 9) {
            EXPECT_NE(esito.numreg, prima.xx.at(chiave).numreg);
            for (const auto& [k, riga] : dopo.iv) {
                if (riga.numerodocumento == numerocinque(n)) {
                    EXPECT_EQ(riga.numreg, esito.numreg);
                }
            }
            // The deadlines carry the mark of the renewed registration.
            for (const auto& [k, s] : dopo.sd) {
                if (s.numerofattura == numerocinque(n)) {
                    EXPECT_EQ(s.riservato9, "2003" + esito.numreg);
                }
            }
        } else {
            EXPECT_EQ(esito.numreg, prima.xx.at(chiave).numreg);
        }
        // The movements renewed are the record's.
        for (size_t i = 1; i <= 100; ++i) {
            const QString& id = dopo.xx.at(chiave).idmovimento[i];
            if (!id.isEmpty()) {
                EXPECT_EQ(dopo.mm.count(id), 1u) << i;
            }
        }
    }
}

TEST_F(Revisione, ValoriNonAmmessiRifiutatiSenzaScrivereNulla) {
    emetti(9, "1");
    ASSERT_FALSE(HasFailure());
    ognunorifiutato(*this, [&](const NonAmmesso& c) {
        QString chiave;
        Emissione e = caricata(9, 6, 1, &chiave);
        applica(c, e);
        const RegistrazioneRevisione esito = registrarevisione(e, chiave, caricato(chiave), maichiesto());
        EXPECT_EQ(esito.campo, c.campo);
        return esito.esito == EsitoRevisione::rifiutato;
    });
}

TEST_F(Revisione, QuantitaCambiataSecondoIlTipo) {
    // Confirmation: 2 -> 5 of A1 commits 5.
    emetti(2, "1");
    Emissione e = caricata(2, 2, 1);
    e.editor.righe[1].quantita = 5;
    QString chiave = documento(2, 1).first;
    {
        RisponditoreScriptato r;
        ASSERT_EQ(registrarevisione(e, chiave, caricato(chiave), maichiesto()).esito, EsitoRevisione::registrato);
    }
    EXPECT_EQ(articolo("A1").impegnato, 5);
    EXPECT_EQ(documento(2, 1).second.quantita[1], 5);

    // Delivery note of that confirmation (A1 5 committed, then delivered):
    // 5 -> 7 unloads 7 and takes the stored 5 off the commitment.
    segui(2, "1", 4, "1");
    EXPECT_EQ(articolo("A1").impegnato, 0);
    e = caricata(4, 4, 1, &chiave);
    e.editor.righe[1].quantita = 7;
    e.editor.righe[1].importo = 70;
    {
        RisponditoreScriptato r;
        ASSERT_EQ(registrarevisione(e, chiave, caricato(chiave), maichiesto()).esito, EsitoRevisione::registrato);
    }
    EXPECT_EQ(articolo("A1").scarico, 7);
    EXPECT_EQ(articolo("A1").valorescarico, 70);
    EXPECT_EQ(articolo("A1").impegnato, 0);
    EXPECT_EQ(articolo("A1").esistenza, 3);

    // Goods-in note of an order: quantity 0 keeps the last purchase price,
    // 4 for 50 makes it 12.5; the order's quantity stored there leaves
    // `ordinato`.
    emetti(11, "2", "Fornitore Uno");
    segui(6, "2", 7, "2");
    const double prezzo = articolo("B2").ultimoprezzoacquisto;
    e = caricata(12, 11, 2, &chiave);
    e.editor.righe[3].quantita = 0;
    e.editor.righe[3].prezzo = 0;
    e.editor.righe[3].importo = 50;
    e.editor.righe[1].quantita = 4;
    e.editor.righe[1].importo = 50;
    {
        RisponditoreScriptato r;
        ASSERT_EQ(registrarevisione(e, chiave, caricato(chiave), maichiesto()).esito, EsitoRevisione::registrato);
    }
    EXPECT_EQ(articolo("B2").ultimoprezzoacquisto, prezzo);
    EXPECT_EQ(articolo("A1").ultimoprezzoacquisto, 12.5);
    EXPECT_EQ(articolo("A1").ordinato, 0);
    EXPECT_EQ(articolo("B2").ordinato, 0);
    EXPECT_EQ(articolo("A1").carico, 4);
}

TEST_F(Revisione, NotaCreditoAlleRimanenzeQualunqueIlParametro) {
    for (qint16 parametro : {qint16(0), qint16(1)}) {
        SCOPED_TRACE(parametro);
        impostanotacredito(parametro);
        const qint32 n = parametro + 1;
        emetti(10, QString::number(n));
        const double resi = articolo("A1").resoclienti;
        QString chiave;
        Emissione e = caricata(10, 9, n, &chiave);
        e.editor.righe[1].quantita = 4;
        e.editor.righe[1].importo = 40;
        RisponditoreScriptato r;
        ASSERT_EQ(registrarevisione(e, chiave, caricato(chiave), maichiesto()).esito, EsitoRevisione::registrato);
        // The stored 2 taken off, the revised 4 returned, as its movement
        // says, whatever the parameter.
        EXPECT_EQ(articolo("A1").resoclienti, resi - 2 + 4);
        int rc = 0;
        for (const auto& [k, m] : archivi().mm)
            if (m.tipomovimento == "rc" && m.numerodocumento == QString::number(n) && m.codicearticolo == "A1") {
                ++rc;
                EXPECT_EQ(m.quantita, 4);
            }
        EXPECT_EQ(rc, 1);
        int righe = 0;
        for (const auto& [k, riga] : archivi().iv)
            if (riga.numerodocumento == numerocinque(n)) {
                ++righe;
                EXPECT_EQ(riga.imponibile, -35);
            }
        EXPECT_EQ(righe, 1);
    }
}

TEST_F(Revisione, FatturaConDueAliquoteNumerazioneIvaEScadenze) {
    emetti(9, "1");
    scriviprogressivo("iv", 40);
    QString chiave;
    Emissione e = caricata(9, 6, 1, &chiave);
    slot(e, 2, 10, 1);
    e.editor.totalefattura = 53;
    RisponditoreScriptato r;
    const RegistrazioneRevisione esito = registrarevisione(e, chiave, caricato(chiave), maichiesto());
    ASSERT_EQ(esito.esito, EsitoRevisione::registrato);
    EXPECT_EQ(esito.numreg, "00000041");
    const Archivi a = archivi();
    EXPECT_EQ(a.xx.at(chiave).numreg, "00000041");
    ASSERT_EQ(a.iv.size(), 2u);
    EXPECT_EQ(a.iv.count(" 42"), 1u);
    EXPECT_EQ(a.iv.count(" 43"), 1u);
    EXPECT_EQ(a.iv.at(" 43").imponibile, 10);
    EXPECT_EQ(a.iv.at(" 43").numreg, "00000041");
    ASSERT_EQ(a.sd.size(), 2u);
    double totale = 0;
    for (const auto& [k, s] : a.sd) totale += s.importo;
    EXPECT_DOUBLE_EQ(totale, 53);
}

TEST_F(Revisione, CorrispettivoNettoEIvaSconosciutaRifiutata) {
    ricevuta("1");
    QString chiave;
    Emissione e = caricata(13, 12, 1, &chiave);
    e.editor.righe[1].importo = 120;
    {
        // A code the table does not hold would leave the line out of the
        // receipt's VAT: refused, nothing written.
        Emissione x = e;
        x.editor.righe[2].codiceiva = "99";
        const Archivi prima = archivi();
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Errore", "Il codice iva 99 della riga 2 non è presente nella tabella iva");
        const RegistrazioneRevisione esito = registrarevisione(x, chiave, caricato(chiave), maichiesto());
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(esito.esito, EsitoRevisione::rifiutato);
        EXPECT_EQ(esito.campo, CampoEmissione::codice);
        EXPECT_EQ(esito.riga, 2);
        const Archivi dopo = archivi();
        EXPECT_TRUE(differenze(prima.xx, dopo.xx).isEmpty());
        EXPECT_TRUE(differenze(prima.mm, dopo.mm).isEmpty());
        EXPECT_TRUE(differenze(prima.ma, dopo.ma).isEmpty());
    }
    RisponditoreScriptato r;
    ASSERT_EQ(registrarevisione(e, chiave, caricato(chiave), maichiesto()).esito, EsitoRevisione::registrato);
    for (const auto& [k, m] : archivi().mm) {
        if (m.codicearticolo == "A1") {
            EXPECT_DOUBLE_EQ(m.valore, 100);
        }
        // The article's own code, "10", as the receipt's posting takes it.
        if (m.codicearticolo == "B2") {
            EXPECT_EQ(m.valore, 21.8182);  // 24 / 1,1 to the ten-thousandth
        }
    }
}

TEST_F(Revisione, IntestatarioOArticoloScomparsiNienteScritto) {
    emetti(4, "1");
    const Archivi prima = archivi();
    QString chiave;
    Emissione e = caricata(4, 4, 1, &chiave);
    {
        Emissione x = e;
        x.intestatario = "Verdi Anna";
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, errorearchivi, rapporto(1, "lettura dati", "piano conti", 2500));
        const RegistrazioneRevisione esito = registrarevisione(x, chiave, caricato(chiave), maichiesto());
        r.verifica();
        EXPECT_EQ(esito.esito, EsitoRevisione::fallito);
        EXPECT_EQ(esito.campo, CampoEmissione::intestatario);
    }
    {
        Emissione x = e;
        riga(x, 25, "Z9", 1, 1);
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, errorearchivi, rapporto(1, "lettura dati", "magazzino", 2502));
        const RegistrazioneRevisione esito = registrarevisione(x, chiave, caricato(chiave), maichiesto());
        r.verifica();
        EXPECT_EQ(esito.esito, EsitoRevisione::fallito);
        EXPECT_EQ(esito.campo, CampoEmissione::codice);
        EXPECT_EQ(esito.riga, 25);
    }
    EXPECT_EQ(cambiamenti(prima, archivi()), QStringList());
    EXPECT_EQ(differenze(prima.mm, archivi().mm), QStringList());
}

TEST_F(Revisione, StadioSuccessivoEmessoNelFrattempoRifiutato) {
    emetti(2, "1");
    QString chiave;
    Emissione e = caricata(2, 2, 1, &chiave);
    e.editor.righe[1].quantita = 9;
    // Another workstation delivers the confirmation after the load.
    segui(2, "1", 4, "1");
    const Archivi prima = archivi();
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Errore", QString::fromUtf8("Non è possibile revisionare il documento selezionato"));
    EXPECT_EQ(registrarevisione(e, chiave, caricato(chiave), maichiesto()).esito, EsitoRevisione::rifiutato);
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(cambiamenti(prima, archivi()), QStringList());
    EXPECT_EQ(differenze(prima.mm, archivi().mm), QStringList());

    // Cancelled meanwhile: told in words, not as an archive error. The
    // record gone with its only stage, or kept for the stage before it.
    emetti(4, "2");
    e = caricata(4, 4, 2, &chiave);
    recdocumento letto = caricato(chiave);
    ASSERT_EQ(annulladocumento(4, 2), EsitoAnnullamento::annullato);
    Archivi dopo = archivi();
    r.atteso(ui::esclamazione, "Errore", QString::fromUtf8("Il documento è stato eliminato da un'altra postazione"));
    EXPECT_EQ(registrarevisione(e, chiave, letto, maichiesto()).esito, EsitoRevisione::eliminato);
    r.verifica();
    EXPECT_EQ(r.beeps, 2);
    EXPECT_EQ(cambiamenti(dopo, archivi()), QStringList());

    emetti(2, "3");
    segui(2, "3", 4, "3");
    e = caricata(4, 4, 3, &chiave);
    letto = caricato(chiave);
    ASSERT_EQ(annulladocumento(4, 3), EsitoAnnullamento::annullato);
    dopo = archivi();
    r.atteso(ui::esclamazione, "Errore", QString::fromUtf8("Il documento è stato eliminato da un'altra postazione"));
    EXPECT_EQ(registrarevisione(e, chiave, letto, maichiesto()).esito, EsitoRevisione::eliminato);
    r.verifica();
    EXPECT_EQ(r.beeps, 3);
    EXPECT_EQ(cambiamenti(dopo, archivi()), QStringList());
}

TEST_F(Revisione, UnaScritturaFallitaLasciaTuttoComePrima) {
    emetti(9, "1");
    const Archivi prima = archivi();
    const auto stato = this->stato();
    QString chiave;
    Emissione e = caricata(9, 6, 1, &chiave);
    e.editor.righe[1].quantita = 3;
    e.editor.righe[1].importo = 30;
    const struct {
        const char* archivio;
        VmxChiamata chiamata;
        int ennesima;
        const char* operazione;
        const char* nome;
        int posizione;
    } casi[] = {
        {"iv", VmxChiamata::del, 1, "cancellazione dati", "iva vendite", 601},
        {"sd", VmxChiamata::del, 2, "cancellazione dati", "scad. clienti rd", 601},
        {"mm", VmxChiamata::del, 1, "cancellazione dati", "movim. magazzino", 601},
        {"ma", VmxChiamata::put, 2, "registrazione dati", "magazzino", 2601},
        {"ma", VmxChiamata::put, 3, "registrazione dati", "magazzino", 2504},
        {"iv", VmxChiamata::put, 1, "registrazione dati", "iva vendite", 1253},
        {"xx", VmxChiamata::put, 1, "registrazione dati", "documenti", 2599},
        {"xx", VmxChiamata::commit, 1, "registrazione dati", "documenti", 84},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.archivio) + " " + std::to_string(c.ennesima));
        VmxArmaGuasto(nomearchivio(c.archivio), c.chiamata, c.ennesima, 13);
        RisponditoreScriptato r;
        r.atteso(ui::critico, "Errore", "ERRORE DOS");
        r.atteso(ui::esclamazione, errorearchivi, rapporto(13, c.operazione, c.nome, c.posizione));
        EXPECT_EQ(registrarevisione(e, chiave, caricato(chiave), maichiesto()).esito, EsitoRevisione::fallito);
        r.verifica();
        VmxDisarmaGuasti();
        EXPECT_TRUE(this->stato() == stato);
    }
    RisponditoreScriptato r;
    ASSERT_EQ(registrarevisione(e, chiave, caricato(chiave), maichiesto()).esito, EsitoRevisione::registrato);
    EXPECT_EQ(articolo("A1").scarico, 3);
    EXPECT_NE(cambiamenti(prima, archivi()), QStringList());
}

TEST_F(Revisione, NotaCreditoRevisionataEAnnullataLasciaLeScadenzeDellaFattura) {
    // Invoice 7 and credit note 7 of the same customer and day; the
    // invoice's first deadline paid. The issue refuses a number the sales
    // register holds: the credit note takes 7 afterwards, as numbers given
    // outside the issue can meet.
    emetti(9, "7", "Rossi Mario", "20/03/2003");
    emetti(10, "8", "Rossi Mario", "20/03/2003");
    auto [nota, d] = documento(9, 8);
    d.numero[9] = "00007";
    scrivi("xx", nota, d);
    auto sd = tutti<recscadenzacliente>("sd");
    ASSERT_EQ(sd.size(), 2u);
    sd[0].record.datapagamento = "20030418";
    scrivi("sd", sd[0].chiave, sd[0].record);
    const QStringList scadenze{"00000001 00007 20030320 00001 21 20030420 20030418 rd",
                               "00000002 00007 20030320 00001 21 20030520  rd"};
    ASSERT_EQ(righescadenze<recscadenzacliente>(nomearchivio("sd")), scadenze);
    const QString fattura = documento(6, 7).second.numreg;

    QString chiave;
    Emissione e = caricata(10, 9, 7, &chiave);
    e.editor.righe[3].quantita = 1;
    e.editor.righe[3].importo = 5;
    slot(e, 1, 25, 5);
    e.editor.totalefattura = 30;
    RisponditoreScriptato r;
    // The invoice holds 7 in the sales register: the revision asks, and Yes
    // gives the credit note the first free number, 8.
    int domande = 0;
    ASSERT_EQ(registrarevisione(e, chiave, caricato(chiave), [&] { return ++domande > 0; }).esito, EsitoRevisione::registrato);
    EXPECT_EQ(domande, 1);
    EXPECT_EQ(righescadenze<recscadenzacliente>(nomearchivio("sd")), scadenze);
    EXPECT_EQ(annulladocumento(9, 8), EsitoAnnullamento::annullato);
    r.verifica();
    EXPECT_EQ(righescadenze<recscadenzacliente>(nomearchivio("sd")), scadenze);
    // Only the invoice's register rows are left.
    const Archivi a = archivi();
    ASSERT_EQ(a.iv.size(), 1u);
    EXPECT_EQ(a.iv.begin()->second.numreg, fattura);
}

TEST_F(Revisione, FatturaRevisionataTieneIPagamentiDelleSueScadenze) {
    scrivi("cpag", "02", condizioneprova("60-90 gg", 2, 2));
    // Invoices 1 and 2 of the same customer and day, 42 each in two
    // instalments; the first of each paid.
    emetti(9, "1");
    emetti(9, "2");
    auto sd = tutti<recscadenzacliente>("sd");
    ASSERT_EQ(sd.size(), 4u);
    for (size_t i : {size_t(0), size_t(2)}) {
        sd[i].record.datapagamento = "20030410";
        scrivi("sd", sd[i].chiave, sd[i].record);
    }
    const QStringList altra{"00000003 00002 20030315 00001 21 20030415 20030410 rd",
                            "00000004 00002 20030315 00001 21 20030515  rd"};
    ASSERT_EQ(righescadenze<recscadenzacliente>(nomearchivio("sd")),
              QStringList({"00000001 00001 20030315 00001 21 20030415 20030410 rd",
                           "00000002 00001 20030315 00001 21 20030515  rd"}) +
                  altra);
    const struct {
        const char* nome;
        const char* pagamento;            // the customer's condition
        std::function<void(Emissione&)> cambia;
        QStringList attese;               // invoice 1's deadlines after the revision
    } passi[] = {
        // The paid deadline stays as it was; what is still owed goes on the
        // instalments left (under a condition with no instalment on its day
        // it stands for the first).
        {"stesso totale", "30-60 gg", {},
         {"00000001 00001 20030315 00001 21 20030415 20030410 rd", "00000005 00001 20030315 00001 21 20030515  rd"}},
        {"altro totale", "30-60 gg",
         [](Emissione& e) {
             slot(e, 2, 10, 1);
             e.editor.totalefattura = 53;
         },
         {"00000001 00001 20030315 00001 21 20030415 20030410 rd", "00000006 00001 20030315 00001 32 20030515  rd"}},
        {"altra condizione", "60-90 gg", {},
         {"00000001 00001 20030315 00001 21 20030415 20030410 rd", "00000007 00001 20030315 00001 32 20030615  rd"}},
        {"condizione di prima", "30-60 gg", {},
         {"00000001 00001 20030315 00001 21 20030415 20030410 rd", "00000008 00001 20030315 00001 32 20030515  rd"}},
    };
    for (const auto& p : passi) {
        SCOPED_TRACE(p.nome);
        conto("00001", "Rossi Mario", "c", "MI", p.pagamento);
        QString chiave;
        Emissione e = caricata(9, 6, 1, &chiave);
        if (p.cambia) p.cambia(e);
        RisponditoreScriptato r;
        ASSERT_EQ(registrarevisione(e, chiave, caricato(chiave), maichiesto()).esito, EsitoRevisione::registrato);
        r.verifica();
        QStringList attese = p.attese;
        attese += altra;
        attese.sort();
        EXPECT_EQ(righescadenze<recscadenzacliente>(nomearchivio("sd")), attese);
    }
    // Cancelling the invoice takes its deadlines, the paid one too.
    RisponditoreScriptato r;
    EXPECT_EQ(annulladocumento(8, 1), EsitoAnnullamento::annullato);
    EXPECT_EQ(righescadenze<recscadenzacliente>(nomearchivio("sd")), altra);
}

TEST_F(Revisione, PagamentoRiportatoNellaStessaTransazione) {
    emetti(9, "1");
    auto sd = tutti<recscadenzacliente>("sd");
    ASSERT_EQ(sd.size(), 2u);
    sd[0].record.datapagamento = "20030410";
    scrivi("sd", sd[0].chiave, sd[0].record);
    const auto stato = this->stato();
    QString chiave;
    const Emissione e = caricata(9, 6, 1, &chiave);
    // The open deadline taken back, the new one for what is still owed.
    const struct {
        VmxChiamata chiamata;
        int ennesima;
        const char* operazione;
        int posizione;
    } casi[] = {
        {VmxChiamata::del, 1, "cancellazione dati", 601},
        {VmxChiamata::put, 1, "registrazione dati", 71},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.operazione);
        VmxArmaGuasto(nomearchivio("sd"), c.chiamata, c.ennesima, 13);
        RisponditoreScriptato r;
        r.atteso(ui::critico, "Errore", "ERRORE DOS");
        r.atteso(ui::esclamazione, errorearchivi, rapporto(13, c.operazione, "scad. clienti rd", c.posizione));
        EXPECT_EQ(registrarevisione(e, chiave, caricato(chiave), maichiesto()).esito, EsitoRevisione::fallito);
        r.verifica();
        VmxDisarmaGuasti();
        EXPECT_TRUE(this->stato() == stato);
    }
}

// The invoice's number taken in the sales VAT register by an invoice
// registration (the invoice's own rows gone from there): the revision asks
// with every lock released; No writes nothing, Yes gives the invoice the
// first number after it free in the series and in the register.
TEST_F(Revisione, NumeroPresoNelRegistroDaUnaRegistrazione) {
    emetti(9, "1");
    emetti(9, "2");
    const recdocumento prima1 = documento(6, 1).second;
    togliiva(prima1.numreg);
    // Registered by hand: numbers 1 and 3.
    const struct {
        const char* chiave;
        const char* numero;
        const char* numreg;
    } registrate[] = {{" 901", "00001", "00000901"}, {" 903", "00003", "00000903"}};
    for (const auto& g : registrate) {
        recivavendite r;
        r.numerodocumento = g.numero;
        r.numreg = g.numreg;
        scrivi("iv", g.chiave, r);
    }
    QString chiave;
    const Emissione e = caricata(9, 6, 1, &chiave);
    for (const bool risposta : {false, true}) {
        SCOPED_TRACE(risposta);
        const Archivi prima = archivi();
        int volte = 0;
        const auto domanda = [&] {
            EXPECT_TRUE(nessunblocco());
            ++volte;
            return risposta;
        };
        RisponditoreScriptato r;
        const RegistrazioneRevisione esito = registrarevisione(e, chiave, caricato(chiave), domanda);
        EXPECT_EQ(volte, 1);
        if (!risposta) {
            EXPECT_EQ(esito.esito, EsitoRevisione::rinunciato);
            EXPECT_EQ(cambiamenti(prima, archivi()), QStringList());
            EXPECT_EQ(differenze(prima.mm, archivi().mm), QStringList());
            EXPECT_EQ(progressivo("fv1"), 2);
            continue;
        }
        ASSERT_EQ(esito.esito, EsitoRevisione::registrato);
        const Archivi a = archivi();
        EXPECT_EQ(a.xx.at(chiave).numero[6], "00004");
        EXPECT_EQ(a.xx.at(chiave).numreg, esito.numreg);
        std::map<QString, std::set<QString>> numeri;
        for (const auto& [k, riga] : a.iv) numeri[riga.numerodocumento].insert(riga.numreg);
        EXPECT_EQ(numeri["00001"], std::set<QString>{"00000901"});
        EXPECT_EQ(numeri["00003"], std::set<QString>{"00000903"});
        EXPECT_EQ(numeri["00004"], std::set<QString>{esito.numreg});
        std::map<QString, int> scadenze;
        for (const auto& [k, s] : a.sd) ++scadenze[s.numerofattura];
        EXPECT_EQ(scadenze, (std::map<QString, int>{{"00002", 2}, {"00004", 2}}));
        for (const QString& id : a.xx.at(chiave).idmovimento)
            if (!id.isEmpty()) {
                EXPECT_EQ(a.mm.at(id).numerodocumento, "4");
            }
        EXPECT_EQ(progressivo("fv1"), 4);
    }
}

// Without the revenue account the revision of an accompanying invoice or of
// a credit note, which writes its VAT rows again, is refused before anything
// is locked; a delivery note is revised as ever.
TEST_F(Revisione, FatturaENotaCreditoSoloConIlContoRicavi) {
    emetti(9, "1");
    emetti(10, "2");
    emetti(4, "3");
    const struct { qint16 opzione; int tipo; qint32 numero; } rifiutate[] = {{9, 6, 1}, {10, 9, 2}};
    for (const QString conto : {"", "00077"}) {
        for (const auto& c : rifiutate) {
            SCOPED_TRACE(conto.toStdString() + " opzione " + std::to_string(c.opzione));
            QString chiave;
            const Emissione e = caricata(c.opzione, c.tipo, c.numero, &chiave);
            senzaricavi(conto, [&] { EXPECT_EQ(registrarevisione(e, chiave, caricato(chiave), maichiesto()).esito, EsitoRevisione::rifiutato); });
        }
    }
    contoricavi.clear();
    QString chiave;
    Emissione e = caricata(4, 4, 3, &chiave);
    e.editor.righe[1].quantita = 1;
    e.editor.righe[1].importo = 10;
    const Archivi prima = archivi();
    RisponditoreScriptato r;
    EXPECT_EQ(registrarevisione(e, chiave, caricato(chiave), maichiesto()).esito, EsitoRevisione::registrato);
    EXPECT_EQ(r.beeps, 0);
    const Archivi dopo = archivi();
    EXPECT_EQ(dopo.xx.at(chiave).quantita[1], 1);
    EXPECT_EQ(dopo.ma.at("A1").scarico, prima.ma.at("A1").scarico - 1);
}


// A paid instalment is a fact: the revision keeps it as it was; what is
// still owed goes on the instalments not paid, by the condition's rule;
// with none left, or paid beyond the total, the difference is one deadline
// on the last due date. The deadlines always add up to the total.
TEST_F(Revisione, RatePagateTenuteIlRestoSulleAltre) {
    scrivi("cpag", "02", condizioneprova("30-60-90 gg", 3, 1));
    const auto rivedi = [&](qint32 numero, double imponibile, double imposta) {
        QString chiave;
        Emissione e = caricata(9, 6, numero, &chiave);
        slot(e, 1, imponibile, imposta);
        e.editor.totalefattura = imponibile + imposta;
        RisponditoreScriptato r;
        ASSERT_EQ(registrarevisione(e, chiave, caricato(chiave), maichiesto()).esito, EsitoRevisione::registrato);
        r.verifica();
    };
    const struct {
        const char* nome;
        const char* pagamento;
        int pagate;  // the first ones paid
        double imponibile, imposta;
        QStringList attese;
    } casi[] = {
        {"tre rate, prima pagata, totale alzato", "30-60-90 gg", 1, 220, 48.40,
         {"00001 20030315 00001 81.34 20030415 20030410 rd", "00001 20030315 00001 93.53 20030515  rd",
          "00001 20030315 00001 93.53 20030615  rd"}},
        {"tre rate, prima pagata, totale abbassato", "30-60-90 gg", 1, 160, 40,
         {"00002 20030315 00001 81.34 20030415 20030410 rd", "00002 20030315 00001 59.33 20030515  rd",
          "00002 20030315 00001 59.33 20030615  rd"}},
        {"due rate, prima pagata, totale alzato", "30-60 gg", 1, 220, 48.40,
         {"00003 20030315 00001 122 20030415 20030410 rd", "00003 20030315 00001 146.4 20030515  rd"}},
        {"due rate, prima pagata, totale abbassato", "30-60 gg", 1, 160, 40,
         {"00004 20030315 00001 122 20030415 20030410 rd", "00004 20030315 00001 78 20030515  rd"}},
        {"pagato più del nuovo totale", "30-60 gg", 1, 80, 20,
         {"00005 20030315 00001 122 20030415 20030410 rd", "00005 20030315 00001 -22 20030515  rd"}},
        {"tutte pagate, totale alzato", "30-60-90 gg", 3, 220, 48.40,
         {"00006 20030315 00001 81.34 20030415 20030410 rd", "00006 20030315 00001 81.33 20030515 20030410 rd",
          "00006 20030315 00001 81.33 20030615 20030410 rd", "00006 20030315 00001 24.4 20030615  rd"}},
    };
    qint32 numero = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ++numero;
        conto("00001", "Rossi Mario", "c", "MI", c.pagamento);
        emetti(9, QString::number(numero));
        // Issued for 244,00, then its first instalments paid.
        rivedi(numero, 200, 44);
        pagaprime(numero, c.pagate);
        const QStringList altre = scadenzefattura(numerocinque(numero), true);
        rivedi(numero, c.imponibile, c.imposta);
        EXPECT_EQ(scadenzefattura(numerocinque(numero)), c.attese);
        Importo somma;
        for (const auto& l : tutti<recscadenzacliente>("sd"))
            if (l.record.numerofattura == numerocinque(numero)) somma = somma + Importo::dadouble(l.record.importo);
        EXPECT_EQ(somma, Importo::dadouble(c.imponibile) + Importo::dadouble(c.imposta));
        // The other invoices' deadlines as they were.
        EXPECT_EQ(scadenzefattura(numerocinque(numero), true), altre);
    }
}

// Invoice 7 issued with its first deadline paid, its register rows gone;
// invoice 7 then registered by hand for the same customer and day (its
// rows and deadlines written as the registration writes them). Revised with
// Yes to the number question, the issued invoice becomes 8 with its own
// deadlines and payment; the registration keeps all of its own, paid or not.
TEST_F(Revisione, RinumerataLasciaLeScadenzeDellAltraFatturaConLoStessoNumero) {
    for (const bool registrazionepagata : {false, true}) {
        SCOPED_TRACE(registrazionepagata);
        const qint32 numero = registrazionepagata ? 17 : 7;
        const QString vecchio = numerocinque(numero), nuovo = numerocinque(numero + 1);
        emetti(9, QString::number(numero));
        const recdocumento emessa = documento(6, numero).second;
        for (auto& l : tutti<recscadenzacliente>("sd"))
            if (l.record.numerofattura == vecchio && l.record.datascadenza == "20030415") {
                l.record.datapagamento = "20030410";
                scrivi("sd", l.chiave, l.record);
            }
        togliiva(emessa.numreg);
        const QString numreg = registrazionepagata ? "00000911" : "00000901";
        recivavendite riga;
        riga.numerodocumento = vecchio;
        riga.datadocumento = "15/03/2003";
        riga.intestatario = "00001";
        riga.imponibile = 80;
        riga.imposta = 20;
        riga.numreg = numreg;
        scrivi("iv", numreg.right(4), riga);
        const QString k1 = registrazionepagata ? "00000911" : "00000901";
        const QString k2 = registrazionepagata ? "00000912" : "00000902";
        scrivi("sd", k1, scadenzaprova<recscadenzacliente>(vecchio, "20030315", "00001", 50, "20030415",
                                                           registrazionepagata ? "20030412" : "", "rd"));
        scrivi("sd", k2, scadenzaprova<recscadenzacliente>(vecchio, "20030315", "00001", 50, "20030515", "", "rd"));
        QStringList registrata;
        for (const QString& r : righescadenze<recscadenzacliente>(nomearchivio("sd")))
            if (r.startsWith(k1) || r.startsWith(k2)) registrata << r;
        ASSERT_EQ(registrata.size(), 2);

        QString chiave;
        const Emissione e = caricata(9, 6, numero, &chiave);
        RisponditoreScriptato r;
        int domande = 0;
        ASSERT_EQ(registrarevisione(e, chiave, caricato(chiave), [&] { return ++domande > 0; }).esito, EsitoRevisione::registrato);
        r.verifica();
        EXPECT_EQ(domande, 1);
        EXPECT_EQ(documento(6, numero + 1).second.numreg.isEmpty(), false);
        QStringList dopo;
        for (const QString& l : righescadenze<recscadenzacliente>(nomearchivio("sd")))
            if (l.startsWith(k1) || l.startsWith(k2)) dopo << l;
        EXPECT_EQ(dopo, registrata);
        EXPECT_EQ(scadenzefattura(vecchio), QStringList({registrata[0].mid(9), registrata[1].mid(9)}));
        EXPECT_EQ(scadenzefattura(nuovo),
                  QStringList({nuovo + " 20030315 00001 21 20030415 20030410 rd",
                               nuovo + " 20030315 00001 21 20030515  rd"}));
    }
}

namespace {

// The deadlines as stored, field 9 (the mark) after the others.
QStringList scadenzesegnate() {
    QStringList l;
    const QStringList righe = righescadenze<recscadenzacliente>(nomearchivio("sd"));
    const auto letti = tutti<recscadenzacliente>(nomearchivio("sd"));
    for (std::size_t i = 0; i < letti.size(); ++i) l << righe[qsizetype(i)] + " |" + letti[i].record.riservato9;
    return l;
}

}  // namespace

// Invoice 7 issued for 42,00 under "30-60 gg", its first deadline paid, its
// register rows gone; invoice 7 registered by hand for the same customer and
// day (100,00, or 42,00 as the issued one); the customer's condition then
// "90-120 gg". Revised (Yes to the number: it becomes 8), the issued invoice
// takes back only the deadlines it wrote: its payment stays, what it still
// owes goes on the new condition, the registration's stay as they were;
// cancelled, it takes only its own, the paid one too.
TEST_F(Revisione, RevisioneEAnnullamentoPrendonoSoloLeScadenzeCheHaScritto) {
    scrivi("cpag", "03", condizioneprova("90-120 gg", 2, 3));
    const struct {
        qint32 numero;
        double registrata;
        qint32 chiave;  // the first deadline's key
    } casi[] = {{7, 100, 1}, {17, 42, 6}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.numero);
        const QString vecchio = numerocinque(c.numero), nuovo = numerocinque(c.numero + 1);
        const auto k = [&](qint32 i) { return chiaveotto(c.chiave + i); };
        const auto segnate = [&] {
            QStringList l;
            for (const QString& r : scadenzesegnate())
                if (r.section(' ', 1, 1) == vecchio || r.section(' ', 1, 1) == nuovo) l << r;
            return l;
        };
        conto("00001", "Rossi Mario", "c", "MI", "30-60 gg");
        emetti(9, QString::number(c.numero));
        const recdocumento emessa = documento(6, c.numero).second;
        pagaprime(c.numero, 1);
        togliiva(emessa.numreg);
        const QString registrazione = QStringLiteral("0000090%1").arg(c.chiave);
        registrazionedi(vecchio, c.registrata, registrazione);
        const QString meta = c.registrata == 42 ? "21" : "50";
        const QString segno = " |2003" + registrazione;
        const QStringList dellaregistrazione{k(2) + " " + vecchio + " 20030315 00001 " + meta + " 20030415  rd" + segno,
                                             k(3) + " " + vecchio + " 20030315 00001 " + meta + " 20030515  rd" + segno};
        ASSERT_EQ(segnate(),
                  QStringList({k(0) + " " + vecchio + " 20030315 00001 21 20030415 20030410 rd |2003" + emessa.numreg,
                               k(1) + " " + vecchio + " 20030315 00001 21 20030515  rd |2003" + emessa.numreg}) +
                      dellaregistrazione);
        conto("00001", "Rossi Mario", "c", "MI", "90-120 gg");

        QString chiave;
        const Emissione e = caricata(9, 6, c.numero, &chiave);
        RisponditoreScriptato r;
        int domande = 0;
        ASSERT_EQ(registrarevisione(e, chiave, caricato(chiave), [&] { return ++domande > 0; }).esito, EsitoRevisione::registrato);
        EXPECT_EQ(domande, 1);
        const QString numreg = documento(6, c.numero + 1).second.numreg;
        ASSERT_FALSE(numreg.isEmpty());
        EXPECT_EQ(segnate(),
                  QStringList({k(0) + " " + nuovo + " 20030315 00001 21 20030415 20030410 rd |2003" + numreg}) +
                      dellaregistrazione +
                      QStringList({k(4) + " " + nuovo + " 20030315 00001 21 20030715  rd |2003" + numreg}));
        EXPECT_EQ(annulladocumento(8, c.numero + 1), EsitoAnnullamento::annullato);
        r.verifica();
        EXPECT_EQ(segnate(), dellaregistrazione);
    }
}

// Deadlines written before they carried the mark of their document: when
// another document under the same party, number and date may have written
// them, the revision and the cancellation say so and write nothing; when
// none can, they are the invoice's as before.
TEST_F(Revisione, ScadenzeSenzaSegnoDiUnAltroDocumentoFermanoTutto) {
    const auto senzasegno = [&] {
        for (auto& l : tutti<recscadenzacliente>("sd")) {
            l.record.riservato9.clear();
            scrivi("sd", l.chiave, l.record);
        }
    };
    emetti(9, "7");
    const recdocumento emessa = documento(6, 7).second;
    togliiva(emessa.numreg);
    registrazionedi("00007", 100, "00000901");
    senzasegno();
    const auto prima = archivi();
    QString chiave;
    const Emissione e = caricata(9, 6, 7, &chiave);
    const QString testo =
        "Non è possibile distinguere le scadenze della fattura n. 7 del 15/03/2003 da quelle di un altro "
        "documento con lo stesso numero, la stessa data e lo stesso intestatario: l'operazione non è stata eseguita";
    {
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Errore", testo);
        EXPECT_EQ(registrarevisione(e, chiave, caricato(chiave), [] { return true; }).esito, EsitoRevisione::fallito);
        r.atteso(ui::esclamazione, "Errore", testo);
        EXPECT_EQ(annulladocumento(8, 7), EsitoAnnullamento::fallito);
        r.verifica();
    }
    const auto dopo = archivi();
    EXPECT_EQ(differenze(prima.sd, dopo.sd), QStringList());
    EXPECT_EQ(differenze(prima.xx, dopo.xx), QStringList());
    EXPECT_EQ(differenze(prima.mm, dopo.mm), QStringList());
    EXPECT_EQ(differenze(prima.ma, dopo.ma), QStringList());
    // The registration's rows gone, nobody else can have written them.
    togliiva("00000901");
    RisponditoreScriptato r;
    EXPECT_EQ(annulladocumento(8, 7), EsitoAnnullamento::annullato);
    r.verifica();
    EXPECT_TRUE(tutti<recscadenzacliente>("sd").empty());
}

// The customer's condition cleared after the first instalment was paid: the
// revised invoice keeps its payment and owes the rest on its latest due
// date; one that had no deadline gets none.
TEST_F(Revisione, CondizioneToltaIlRestoSullUltimaScadenza) {
    const struct {
        const char* nome;
        const char* pagamento;  // when issued
        int pagate;
        double imponibile, imposta;
        QStringList attese;
    } casi[] = {
        {"prima pagata, totale alzato", "30-60 gg", 1, 100, 20,
         {"00001 20030315 00001 21 20030415 20030410 rd", "00001 20030315 00001 99 20030515  rd"}},
        {"prima pagata, totale uguale", "30-60 gg", 1, 35, 7,
         {"00002 20030315 00001 21 20030415 20030410 rd", "00002 20030315 00001 21 20030515  rd"}},
        {"prima pagata, sotto il pagato", "30-60 gg", 1, 15, 3,
         {"00003 20030315 00001 21 20030415 20030410 rd", "00003 20030315 00001 -3 20030515  rd"}},
        {"nessuna pagata", "30-60 gg", 0, 100, 20, {"00004 20030315 00001 120 20030515  rd"}},
        {"tutte pagate, totale uguale", "30-60 gg", 2, 35, 7,
         {"00005 20030315 00001 21 20030415 20030410 rd", "00005 20030315 00001 21 20030515 20030410 rd"}},
        {"mai avute", "", 0, 100, 20, {}},
    };
    qint32 numero = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ++numero;
        conto("00001", "Rossi Mario", "c", "MI", c.pagamento);
        emetti(9, QString::number(numero));
        pagaprime(numero, c.pagate);
        const QStringList altre = scadenzefattura(numerocinque(numero), true);
        conto("00001", "Rossi Mario", "c", "MI", "");
        QString chiave;
        Emissione e = caricata(9, 6, numero, &chiave);
        slot(e, 1, c.imponibile, c.imposta);
        e.editor.totalefattura = c.imponibile + c.imposta;
        RisponditoreScriptato r;
        ASSERT_EQ(registrarevisione(e, chiave, caricato(chiave), maichiesto()).esito, EsitoRevisione::registrato);
        r.verifica();
        EXPECT_EQ(scadenzefattura(numerocinque(numero)), c.attese);
        EXPECT_EQ(scadenzefattura(numerocinque(numero), true), altre);
    }
}

// The revision gives the invoice to another customer: the old customer's
// open deadlines go; the new customer's own condition gives what is still
// owed, as an issue to it would, and one without a condition gets none.
// Never the old customer's due dates or kind.
TEST_F(Revisione, ClienteCambiatoLaCondizioneDelNuovo) {
    reccondizionepagamento rb = condizioneprova("RB 30-60-90", 3, 1);
    rb.tipo = "rb";
    scrivi("cpag", "02", rb);
    conto("00004", "Verdi Anna", "c", "PV", "RB 30-60-90");
    const struct {
        const char* nome;
        const char* nuovo;
        int pagate;
        QStringList attese;
    } casi[] = {
        {"cliente senza condizione", "Bianchi Luca", 0, {}},
        {"cliente con condizione", "Verdi Anna", 0,
         {"00002 20030315 00004 14 20030415  rb", "00002 20030315 00004 14 20030515  rb",
          "00002 20030315 00004 14 20030615  rb"}},
        {"prima pagata, cliente con condizione", "Verdi Anna", 1,
         {"00003 20030315 00004 21 20030415 20030410 rd", "00003 20030315 00004 10.5 20030515  rb",
          "00003 20030315 00004 10.5 20030615  rb"}},
    };
    qint32 numero = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ++numero;
        emetti(9, QString::number(numero));
        ASSERT_EQ(scadenzefattura(numerocinque(numero)).size(), 2);
        pagaprime(numero, c.pagate);
        const QStringList altre = scadenzefattura(numerocinque(numero), true);
        QString chiave;
        Emissione e = caricata(9, 6, numero, &chiave);
        e.intestatario = c.nuovo;
        RisponditoreScriptato r;
        ASSERT_EQ(registrarevisione(e, chiave, caricato(chiave), maichiesto()).esito, EsitoRevisione::registrato);
        r.verifica();
        EXPECT_EQ(scadenzefattura(numerocinque(numero)), c.attese);
        EXPECT_EQ(scadenzefattura(numerocinque(numero), true), altre);
    }
}
