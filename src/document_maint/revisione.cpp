#include "document_maint/revisione.h"

#include <algorithm>
#include <vector>

#include "companies/scelta.h"
#include "archives/ammissibili.h"
#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/date.h"
#include "archives/riporti.h"
#include "archives/scadenze.h"
#include "archives/variabili.h"
#include "document_maint/annullamento.h"
#include "document_maint/storno.h"
#include "documents/posta.h"
#include "documents/tipi.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/finestre.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"
#include "vat_deadlines/scadenzari.h"

namespace {

// Where the reversal of each stage reports.
PosizioniStorno posizionistorno(const QString& sigla) {
    if (sigla == QLatin1String("co")) return {2576, 2577, 601};
    if (sigla == QLatin1String("br")) return {2580, 2581, 601};
    if (sigla == QLatin1String("or")) return {2582, 2583, 601};
    if (sigla == QLatin1String("bc")) return {2584, 2585, 601};
    if (sigla == QLatin1String("nc")) return {2586, 2587, 601};
    return {2600, 2601, 601};
}

// The article codes of both lists, each once, in the archive's key order.
std::vector<QString> unione(const std::vector<QString>& a, const std::vector<QString>& b) {
    std::vector<QByteArray> codici;
    for (const auto* v : {&a, &b})
        for (const QString& c : *v) codici.push_back(c.toUtf8());
    std::sort(codici.begin(), codici.end());
    codici.erase(std::unique(codici.begin(), codici.end()), codici.end());
    std::vector<QString> risultato;
    for (const QByteArray& c : codici) risultato.push_back(QString::fromUtf8(c));
    return risultato;
}

struct Revisione {
    Emissione e;                 // a copy: the movements' keys go into its lines
    const OpzioneEmissione& o;
    posta::Archivi& a;
    const recdocumento& stored;  // the record as read again under the locks
    const QString& id;
    qint32 numero = 0;
    QString codiceintestatario;
    QString provincia;
    QString pagamento;
    RegistrazioneRevisione& esito;
    bool rinumerato = false;    // Yes to the question: the document takes `numero`

    bool riga(size_t i) {
        RigaDocumento& r = e.editor.righe[i];
        posta::EffettoRiga f;
        f.data = dataachiave(e.data);
        f.numerodocumento = e.numero;
        f.intestatario = codiceintestatario;
        f.provincia = provincia;
        f.valore = valoremovimentoriga(r, euro == 1);
        f.lettura = 2503;
        f.scrittura = 2504;
        f.mancante = 2502;
        switch (o.indice) {
        case 2:
            f.impegnato = r.quantita;
            break;
        case 11:
            f.ordinato = r.quantita;
            break;
        default:
            f.tipomovimento = o.tipomovimento;
        }
        if (o.indice == opzionecorrispettivo && !posta::valorenettoriga(r, f.valore, 2503)) return false;
        return posta::postariga(a, r, f) == 0;
    }

    bool scrivi() {
        // An invoice's paid deadlines stay as they were: the new ones are
        // what is still owed.
        ScadenzeRiprese riprese;
        const PosizioniStorno posizioni = posizionistorno(o.codicestampa);
        // The source of a chain stays closed: what it committed or ordered
        // is neither given back nor taken again, whatever the lines became.
        if (!stornamovimenti(a, stored, o.codicestampa, posizioni, &riprese, false)) return false;
        if (o.indice != 1)
            for (size_t i = 1; i <= 100; ++i)
                if (rigaarticolo(e.editor.righe[i]) && !riga(i)) return false;
        QString numreg = stored.numreg;
        // The register rows first: the deadlines carry their number.
        if ((o.indice == opzionefattura || o.indice == opzionenotacredito) &&
            !posta::righeiva(a, e.editor.iva, e.data, numero, codiceintestatario, o.indice == opzionenotacredito,
                             numreg))
            return false;
        if (o.indice == opzionefattura) {
            // A condition no longer registered gives no deadlines.
            bufcpagr.tipo.clear();
            if (!generascadenze(e.intestatario, e.editor.totalefattura, numerocinque(numero), dataachiave(e.data),
                                numreg, &riprese, {a.sd, 0}))
                return false;
            if (!riportapagamenti(a.sd, codiceintestatario, numerocinque(numero), dataachiave(e.data), numreg,
                                  riprese.pagate, posizioni.scadenze))
                return false;
        }
        esito.numreg = numreg;
        bufxxw = recordrevisione(e, stored, codiceintestatario, numreg);
        statoisam = VmxPut(a.xx, id, bufxxw, 2);
        if (statoisam != 0) {
            erroriarchivi(4, 12, 2599);
            return false;
        }
        // A number given at the question raises the kind's counter as an
        // issue does.
        return !rinumerato || posta::alzacontatore(o.contatore, numero, dataachiave(e.data), 1261, 1262);
    }
};

}  // namespace

CaricamentoRevisione caricarevisione(qint16 opzione, qint64 numero) {
    CaricamentoRevisione c;
    const OpzioneEmissione* o = opzioneemissione(opzione);
    if (!o || numero <= 0 || numero > 99999) return c;
    const QString cercato = numerocinque(qint32(numero));
    aprixx();
    QString trovata;
    const qint16 stato = VmxGet(hxx, o->tipodocumento, 1, cercato, trovata, c.chiave, c.d);
    chiudixx();
    if (stato != 0 || trovata != cercato) return c;
    if (opzione == opzionefattura && c.d.fatturaaccomp != 1) return c;
    if (catenaseguita(c.d, o->codicestampa)) {
        ui::beep();
        ui::messaggio(QStringLiteral("Non è possibile revisionare il documento selezionato"), ui::ok, ui::esclamazione,
                      QStringLiteral("Errore"));
        c.esito = EsitoCaricamento::catena;
        return c;
    }
    c.esito = EsitoCaricamento::caricato;
    return c;
}

EsitoControllo controllarevisione(const Emissione& e, const QString& datapropria) {
    EsitoControllo c;
    c.superato = false;
    QString data = e.data;
    if (!controlladata(data)) {
        // The check beeped and showed its box itself.
        c.segnale = false;
        c.campo = CampoEmissione::data;
        return c;
    }
    // A document carried from the year before keeps its own date, and is
    // revised in the year that holds it; a date typed belongs to this year.
    const bool propria = !datapropria.isEmpty() && dataachiave(data) == datapropria;
    if (!propria && data.mid(6, 4) != annolavoro) {
        c.messaggio = testodatafuorianno();
        c.campo = CampoEmissione::data;
        return c;
    }
    for (int i = 1; i <= 100; ++i) {
        const EsitoControllo r = controllariga(e.editor.righe[size_t(i)], i);
        if (!r.superato) return r;
    }
    if (const EsitoControllo r = controllaimporti(e.editor); !r.superato) return r;
    if (e.opzione != opzionecorrispettivo && e.intestatario.isEmpty()) {
        c.messaggio = QStringLiteral("Non è stato inserito il cliente/fornitore");
        c.campo = CampoEmissione::intestatario;
        return c;
    }
    if (e.opzione != opzionecorrispettivo) {
        // A party of the wrong kind only beeps; one no account has is told
        // by the posting.
        QString trovata, chiave;
        if (VmxGet(hpc, 1, 1, e.intestatario, trovata, chiave, bufpcr) == 0 && !partedeltipo(e)) {
            c.campo = CampoEmissione::intestatario;
            return c;
        }
    }
    bool codici = false;
    for (int i = 1; i <= 100 && !codici; ++i) codici = !e.editor.righe[size_t(i)].codice.isEmpty();
    if (!codici) {
        c.messaggio = QStringLiteral("Non è stato inserito nessun codice");
        return c;
    }
    if ((e.opzione == opzionefattura || e.opzione == opzionenotacredito) && e.editor.totalefattura == 0) return c;
    if (!colliammessi(e.spedizione.colli)) {
        c.messaggio = testonumerononvalido();
        c.campo = CampoEmissione::colli;
        return c;
    }
    return {};
}

recdocumento recordrevisione(const Emissione& e, const recdocumento& d, const QString& codiceintestatario,
                             const QString& numreg) {
    recdocumento w = recorddocumento(e, codiceintestatario, numreg);
    // What no window fills stays as stored.
    w.riservato27 = d.riservato27;
    w.riservato28 = d.riservato28;
    w.importoaggiuntivo1 = d.importoaggiuntivo1;
    w.importoaggiuntivo2 = d.importoaggiuntivo2;
    w.importoaggiuntivo3 = d.importoaggiuntivo3;
    w.importoaggiuntivo4 = d.importoaggiuntivo4;
    w.codiceesenzione = d.codiceesenzione;
    w.riservato38 = d.riservato38;
    w.prefissomagazzino = d.prefissomagazzino;
    w.riservato41 = d.riservato41;
    w.riservato42 = d.riservato42;
    w.riservato43 = d.riservato43;
    w.riservato78 = d.riservato78;
    w.riservato80 = d.riservato80;
    // The chain's other stages as stored, only the revised one from the window.
    const OpzioneEmissione* o = opzioneemissione(e.opzione);
    for (size_t k = 1; k <= 12; ++k) {
        if (o && k == size_t(o->tipodocumento)) continue;
        w.numero[k] = d.numero[k];
        w.data[k] = d.data[k];
    }
    return w;
}

namespace {

// The closed-month warnings of avvisirevisione.
QStringList avvisimesirevisione(const Emissione& e, const recdocumento& caricato) {
    const OpzioneEmissione* o = opzioneemissione(e.opzione);
    if (!o || (o->indice != opzionefattura && o->indice != opzionenotacredito)) return {};
    const QString prima = formattadata(chiaveadata(caricato.data[size_t(o->tipodocumento)]));
    const bool stessomese = !caricato.numreg.isEmpty() && prima.mid(3, 7) == e.data.mid(3, 7);
    bool cambiati = false;
    for (size_t j = 0; j < 25; ++j) {
        const SlotIva& s = e.editor.iva[j];
        const bool pieno = s.imponibile.decimillesimi != 0 || s.imposta.decimillesimi != 0;
        const bool pienoprima = caricato.ivaimponibile[j] != 0 || caricato.ivaimposta[j] != 0;
        if (pieno != pienoprima ||
            (pieno && (s.codice != caricato.ivacodice[j] || s.imponibile != Importo::dadouble(caricato.ivaimponibile[j]) ||
                       s.imposta != Importo::dadouble(caricato.ivaimposta[j]))))
            cambiati = true;
    }
    if (stessomese && !cambiati) return {};
    QStringList avvisi;
    const QString registro = QStringLiteral("regiv1");
    if (!caricato.numreg.isEmpty()) avvisi << avvisimesechiuso(registro, true, prima);
    if (!stessomese) avvisi << avvisimesechiuso(registro, true, e.data);
    avvisi.removeDuplicates();
    return avvisi;
}

}  // namespace

QStringList avvisirevisione(const Emissione& e, const recdocumento& caricato) {
    const OpzioneEmissione* o = opzioneemissione(e.opzione);
    return avvisimesirevisione(e, caricato) << avvisoannoaperto(generatidocumento(o ? o->tipodocumento : 0));
}

namespace {

// The checks made before anything is opened: the numbers the archives
// admit, the amounts money holds, a slot for every VAT code and, for the
// rewritten VAT rows, their counterpart. False after the refusal was told.
bool ammissibile(const Emissione& e, const OpzioneEmissione& o, RegistrazioneRevisione& esito) {
    if (const EsitoControllo c = controllaammessi(e.numero, e.data, e.spedizione); !c.superato) {
        controlli::rifiuto(c.messaggio);
        esito.esito = EsitoRevisione::rifiutato;
        esito.campo = c.campo;
        return false;
    }
    // An amount money cannot hold is never stored, whoever calls.
    if (const EsitoControllo c = controllaimporti(e.editor); !c.superato) {
        controlli::rifiuto(c.messaggio);
        esito.esito = EsitoRevisione::rifiutato;
        esito.campo = c.campo;
        esito.riga = c.riga;
        return false;
    }
    // A line whose VAT code has no slot would be left out of the totals.
    if (QString messaggio; !posta::codiciivapresenti(e.editor.righe, e.editor.iva, 2503, esito.riga, messaggio)) {
        if (!messaggio.isEmpty()) controlli::rifiuto(messaggio);
        esito.esito = EsitoRevisione::rifiutato;
        esito.campo = CampoEmissione::codice;
        return false;
    }
    // The rewritten VAT rows need their counterpart: refused before any lock.
    if ((o.indice == opzionefattura || o.indice == opzionenotacredito) && !contoricaviregistrato()) {
        esito.esito = EsitoRevisione::rifiutato;
        return false;
    }
    return true;
}

// The party read for its key, province and payment, and every article of
// the lines looked up, before any lock. False after a report.
bool leggiparteearticoli(const Emissione& e, Revisione& r) {
    RegistrazioneRevisione& esito = r.esito;
    if (!e.intestatario.isEmpty()) {
        QString trovata;
        statoisam = VmxGet(hpc, 1, 1, e.intestatario, trovata, r.codiceintestatario, bufpcr);
        if (statoisam != 0) {
            // A party gone since the load: nothing stored under a stale key.
            erroriarchivi(5, 1, 2500);
            esito.campo = CampoEmissione::intestatario;
            return false;
        }
        r.provincia = bufpcr.provincia;
        r.pagamento = bufpcr.pagamento;
    }
    if (!posta::articolipresenti(r.a, e.editor.righe, esito.riga)) {
        erroriarchivi(5, 14, 2502);
        if (esito.riga != 0) esito.campo = CampoEmissione::codice;
        return false;
    }
    return true;
}

// What the locks found that gives the revision up, each told in its own
// words once they are released.
struct Ritrovato {
    bool rifiutato = false;    // its chain went on since the load
    bool modificato = false;   // another workstation changed it since the load
    bool codicetolto = false;  // a VAT code of its lines left the table
    bool eliminato = false;    // gone, or its stage cancelled
    QString riportato;         // carried into the next year: the refusal
};

// Every lock of the revision, in the fixed order, and under the first the
// record read again (into `stored`, the one `r` writes over) and compared with the one the window
// loaded (`caricato`). False when a lock was refused or the record may not
// be revised (`t` says why).
bool bloccarevisione(const Emissione& e, Revisione& r, recdocumento& stored, const recdocumento& caricato,
                     posta::Blocchi& blocchi, posta::Proprio& proprio, Ritrovato& t) {
    const OpzioneEmissione& o = r.o;
    // The lock every posting of "xx" takes: the record read under it stays
    // as read until the rewrite.
    if (!blocchi.prendi(hpr, QStringLiteral("xx"), 4, 2605)) return false;
    QString trovata, chiave;
    statoisam = VmxGet(r.a.xx, 0, 1, r.id, trovata, chiave, stored);
    const size_t tipo = size_t(o.tipodocumento);
    // Gone, or its stage cancelled, since the window loaded it: another
    // workstation's cancellation, told in words.
    if (statoisam == 1 || (statoisam == 0 && stored.numero[tipo].isEmpty())) {
        t.eliminato = true;
        blocchi.rilascia();
        return false;
    }
    if (statoisam != 0) {
        blocchi.rilascia();
        erroriarchivi(5, 12, 2605);
        return false;
    }
    if (catenaseguita(stored, o.codicestampa)) {
        t.rifiutato = true;
        return false;
    }
    // Carried into the next year since it was loaded: revised there.
    t.riportato = rifiutodocumentoriportato(stored, AzioneRiportata::revisione);
    if (!t.riportato.isEmpty()) return false;
    // Registered only over the record the window loaded: another
    // workstation's change in between would be undone without a word.
    if (codifica(stored).dati != codifica(caricato).dati) {
        t.modificato = true;
        return false;
    }
    proprio.numreg = stored.numreg;
    for (const QString& codice : unione(articolidastornare(stored), posta::codiciordinati(e.editor.righe)))
        if (!blocchi.prendi(r.a.ma, codice, 14, 2503)) return false;
    if (!o.tipomovimento.isEmpty() && !blocchi.prendi(hpr, QStringLiteral("mm"), 4, 58)) return false;
    if ((o.indice == opzionefattura || o.indice == opzionenotacredito) &&
        !blocchi.prendi(hpr, QStringLiteral("iv"), 4, 244))
        return false;
    // Without a condition the balance of deadlines taken back may still be
    // written.
    if (o.indice == opzionefattura) {
        if (!blocchi.prendi(hpr, QStringLiteral("scaclird"), 4, 66)) return false;
        // The deadlines it takes back or rewrites: no payment or change comes
        // between their read and the commit.
        if (!bloccascadenzefattura(r.a.sd, stored.intestatario, stored.numero[6], stored.data[6],
                                   posizionistorno(o.codicestampa).scadenze, false, blocchi.presi))
            return false;
    }
    // The codes looked at again last, under the VAT table's lock: a save of
    // the table may have removed one since the check above.
    t.codicetolto = !posta::codiciivabloccati(blocchi, e.editor.righe, e.editor.iva, 2503, r.esito.riga);
    return !t.codicetolto;
}

// A revision given up under the locks, told once they are released.
void diciabbandono(const Ritrovato& t, bool rinunciato, RegistrazioneRevisione& esito) {
    if (rinunciato) esito.esito = EsitoRevisione::rinunciato;
    if (t.codicetolto) {
        esito.esito = EsitoRevisione::rifiutato;
        esito.campo = CampoEmissione::codice;
    }
    if (t.eliminato) {
        controlli::rifiuto(testodocumentoeliminato());
        esito.esito = EsitoRevisione::eliminato;
    } else if (t.rifiutato || t.modificato) {
        ui::beep();
        ui::messaggio(t.modificato ? testodocumentomodificato()
                                   : QStringLiteral("Non è possibile revisionare il documento selezionato"),
                      ui::ok, ui::esclamazione, QStringLiteral("Errore"));
        esito.esito = EsitoRevisione::rifiutato;
    } else if (!t.riportato.isEmpty()) {
        controlli::rifiuto(t.riportato);
        esito.esito = EsitoRevisione::rifiutato;
    }
}

}  // namespace

RegistrazioneRevisione registrarevisione(const Emissione& e, const QString& documentocaricato,
                                         const recdocumento& caricato, const std::function<bool()>& domandanumero) {
    RegistrazioneRevisione esito;
    const OpzioneEmissione* o = opzioneemissione(e.opzione);
    if (!o || !ammissibile(e, *o, esito)) return esito;
    ui::impostapuntatore(ui::clessidra);
    struct Puntatore {
        ~Puntatore() { ui::impostapuntatore(ui::normale); }
    } puntatore;

    posta::Archivi a;
    posta::Blocchi blocchi;
    const auto abbandona = [&]() {
        blocchi.rilascia();
        a.chiudi();
        return esito;
    };
    if (!a.apri()) return abbandona();
    recdocumento stored;
    Revisione r{e, *o, a, stored, documentocaricato, qint32(controlli::valoretesto(e.numero)), {}, {}, {}, esito,
                false};
    if (!leggiparteearticoli(e, r)) return abbandona();

    Ritrovato ritrovato;
    posta::Proprio proprio{documentocaricato, {}};
    const auto blocca = [&] { return bloccarevisione(e, r, stored, caricato, blocchi, proprio, ritrovato); };
    // The number an invoice or a credit note gives its register rows checked
    // under "iv" with every other lock, its own rows aside: an invoice
    // registration may have taken it meanwhile.
    bool pronta = false, rinunciato = false;
    if (o->indice == opzionefattura || o->indice == opzionenotacredito) {
        pronta = posta::numerolibero(a, blocchi, o->tipodocumento, r.numero, blocca, domandanumero, rinunciato,
                                     proprio);
        r.rinumerato = r.numero != qint32(controlli::valoretesto(e.numero));
        if (r.rinumerato) r.e.numero = QString::number(r.numero);
    } else {
        pronta = blocca();
    }
    if (!pronta) {
        abbandona();
        diciabbandono(ritrovato, rinunciato, esito);
        return esito;
    }

    // The window's lines carry no movement of their own: the keys are the
    // ones this posting writes.
    for (RigaDocumento& riga : r.e.editor.righe) riga.idmovimento.clear();
    const bool fatto = posta::transazione(a, blocchi, [&] { return r.scrivi(); });
    a.chiudi();
    if (fatto) {
        esito.esito = EsitoRevisione::registrato;
    } else {
        esito.numreg.clear();
    }
    return esito;
}
