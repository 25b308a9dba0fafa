#include "documents/seguito.h"

#include <algorithm>

#include "companies/scelta.h"
#include "archives/ammissibili.h"
#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/progressivi.h"
#include "archives/riporti.h"
#include "archives/scadenze.h"
#include "archives/variabili.h"
#include "documents/posta.h"
#include "documents/tipi.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/finestre.h"
#include "platform/ui/ui.h"

namespace {

const QString nonemettibile = QStringLiteral("Non è possibile emettere il documento selezionato");

EsitoControllo rifiuto(const QString& messaggio, CampoEmissione campo = CampoEmissione::nessuno) {
    EsitoControllo c;
    c.superato = false;
    c.messaggio = messaggio;
    c.campo = campo;
    return c;
}

bool contiene(const std::vector<qint16>& v, qint16 x) { return std::find(v.begin(), v.end(), x) != v.end(); }

bool presente(const recdocumento& d, const std::vector<qint16>& tipi) {
    return std::any_of(tipi.begin(), tipi.end(), [&d](qint16 k) { return !d.numero[size_t(k)].isEmpty(); });
}

// The kinds whose number in the record means the stage was issued.
std::vector<qint16> stadio(const TipoSeguito& t) {
    if (t.codice == QLatin1String("bv")) return {4, 6};
    return {t.tipodocumento};
}

// Checks 3.1 and 3.2 on the record read, and the look-up's own: a chain
// that went on past the previous document meanwhile (a delivery note
// issued elsewhere after a confirmation was looked up) is not followed
// twice. "" when it may be followed.
QString controllacatena(const TipoPrecedente& p, const TipoSeguito& t, const recdocumento& d) {
    if (t.codice == QLatin1String("fv")) {
        Importo totale;
        for (double v : d.ivaimponibile) totale = totale + Importo::dadouble(v);
        if (totale.decimillesimi == 0) return QStringLiteral("Il documento precedente ha per importo totale zero");
    }
    if (presente(d, stadio(t)) || presente(d, p.successivi)) return nonemettibile;
    return {};
}

// The previous document by its kind's number key, on handle `h`.
qint16 leggiprecedente(qint32 h, qint16 tipo, qint32 numero, QString& id, recdocumento& d) {
    if (numero < 1 || numero > posta::numeromassimo) return 1;
    QString trovata;
    return VmxGet(h, tipo, 1, numerocinque(numero), trovata, id, d);
}

qint32 numerotesto(const QString& testo) {
    const double n = controlli::valoretesto(testo);
    return n > posta::numeromassimo ? posta::numeromassimo + 1 : n < 0 ? 0 : qint32(n);
}

// The window's shipping values into the record: an option group with
// nothing selected leaves the record's value.
void copiaspedizione(const Seguito& s, recdocumento& d) {
    if (s.spedizione.amezzo != 0) d.amezzo = s.spedizione.amezzo;
    if (s.spedizione.porto != 0) d.porto = s.spedizione.porto;
    spedizionerecord(s.spedizione, d);
    d.riganote = s.riganote;
}

// What the posting needs besides the window's values.
struct PostaSeguito {
    Seguito& s;
    const TipoSeguito& t;
    posta::Archivi& a;
    qint32 numero = 0;
    QString id;
    recdocumento letto;
    std::array<RigaDocumento, 101> righe;
    QString nomeintestatario;
    QString provincia;
    QString pagamento;
    Registrazione& esito;

    bool fattura() const { return t.codice == QLatin1String("fv"); }

    bool iva() {
        Importo totale;
        for (size_t j = 0; j < 25; ++j)
            totale = totale + Importo::dadouble(letto.ivaimponibile[j]) + Importo::dadouble(letto.ivaimposta[j]);
        // The register rows first: the deadlines carry their number.
        if (!posta::righeiva(a, posta::slotdocumento(letto), s.data, numero, letto.intestatario, false, esito.numreg,
                             {1460, 1461, 1462}))
            return false;
        bufcpagr.tipo.clear();
        return pagamento.isEmpty() ||
               generascadenze(nomeintestatario, totale.adouble(), numerocinque(numero), dataachiave(s.data),
                              esito.numreg, nullptr, {a.sd, 0});
    }

    bool articoli() {
        for (int i = 1; i <= 100; ++i) {
            RigaDocumento& r = righe[size_t(i)];
            if (!rigaarticolo(r)) continue;
            posta::EffettoRiga f;
            f.tipomovimento = t.tipomovimento;
            f.valore = valoremovimentoriga(r, euro == 1);
            // A delivery releases what a confirmation committed; goods in
            // always what was ordered.
            if (t.tipomovimento == QLatin1String("sc") && !letto.numero[2].isEmpty()) f.impegnato = -r.quantita;
            if (t.tipomovimento == QLatin1String("ca")) f.ordinato = -r.quantita;
            f.data = dataachiave(s.data);
            f.numerodocumento = numero == numerotesto(s.numero) ? s.numero : QString::number(numero);
            f.intestatario = letto.intestatario;
            f.provincia = provincia;
            f.mancante = t.letturaarticolo;
            f.lettura = t.riletturaarticolo;
            f.scrittura = t.scritturaarticolo;
            const qint16 stato = posta::postariga(a, r, f);
            if (stato == 1) esito.riga = i;
            if (stato != 0) return false;
        }
        return true;
    }

    bool documento() {
        bufxxr = letto;
        copiadocumento();
        copiaspedizione(s, bufxxw);
        const size_t k = size_t(t.tipodocumento);
        bufxxw.numero[k] = numerocinque(numero);
        bufxxw.data[k] = dataachiave(s.data);
        if (fattura()) bufxxw.numreg = esito.numreg;
        if (t.accompagnatoria) bufxxw.fatturaaccomp = 1;
        if (!t.tipomovimento.isEmpty())
            for (size_t i = 1; i <= 100; ++i) bufxxw.idmovimento[i] = righe[i].idmovimento;
        statoisam = VmxPut(a.xx, id, bufxxw, 2);
        if (statoisam != 0) {
            erroriarchivi(4, 12, 1411);
            return false;
        }
        return true;
    }

    bool scrivi() {
        if (fattura() && !iva()) return false;
        if (!t.tipomovimento.isEmpty() && !articoli()) return false;
        return documento() && posta::alzacontatore(t.contatore, numero, dataachiave(s.data), 1472, 1473);
    }
};

}  // namespace

const std::vector<TipoPrecedente>& tipiprecedenti() {
    static const std::vector<TipoPrecedente> tipi = {
        {1, "Offerta", 1, {2, 4, 6}, {4, 6}, false},
        {2, "Conferma ordine", 2, {4, 6}, {4, 6}, false},
        {5, "Bolla vendita", 4, {6}, {5}, false},
        {6, "Ordine fornitore", 10, {11}, {7}, true},
    };
    return tipi;
}

const TipoPrecedente* tipoprecedente(qint16 indice) {
    for (const auto& t : tipiprecedenti())
        if (t.indice == indice) return &t;
    return nullptr;
}

const std::vector<TipoSeguito>& tipiseguito() {
    static const std::vector<TipoSeguito> tipi = {
        {4, "Bolla vendita", "bv", 4, "bv", "bv", true, false, "sc", 1421, 1422, 1423},
        {5, "Fattura differita", "fv", 6, "fv1", "fv", false, false, "", 0, 0, 0},
        {6, "Fattura accompagn.", "fv", 6, "fv1", "fa", true, true, "sc", 1469, 1470, 1471},
        {7, "Bolla carico", "bc", 11, "bc", "bc", false, false, "ca", 1424, 1425, 1426},
    };
    return tipi;
}

const TipoSeguito* tiposeguito(qint16 indice) {
    for (const auto& t : tipiseguito())
        if (t.indice == indice) return &t;
    return nullptr;
}

Precedente cercaprecedente(qint16 tipo, qint32 numero) {
    Precedente p;
    const TipoPrecedente* k = nullptr;
    for (const auto& t : tipiprecedenti())
        if (t.tipodocumento == tipo) k = &t;
    if (!k) return p;
    aprixx();
    const qint16 stato = leggiprecedente(hxx, tipo, numero, p.id, p.documento);
    chiudixx();
    if (stato != 0) return p;
    if (presente(p.documento, k->successivi)) {
        p.esito = EsitoPrecedente::successivo;
        return p;
    }
    QString trovata, chiave;
    statoisam = VmxGet(hpc, 0, 1, p.documento.intestatario, trovata, chiave, bufpcr);
    if (statoisam != 0) {
        p.esito = EsitoPrecedente::senzaconto;
        return p;
    }
    p.esito = EsitoPrecedente::trovato;
    p.nome = bufpcr.descrizione.left(23);
    p.data = formattadata(chiaveadata(p.documento.data[size_t(tipo)]));
    return p;
}

qint32 numeroproposto(const TipoSeguito& t) {
    QString trovata, chiave;
    statoisam = VmxGet(hpr, 0, 1, t.contatore, trovata, chiave, bufprr);
    if (statoisam != 0) {
        erroriarchivi(5, 4, 1474);
        return 0;
    }
    return numerodaproporre(t.tipodocumento, bufprr.valore);
}

EsitoControllo controllaseguito(const Seguito& s) {
    if (controlli::valoretesto(s.numero) > posta::numeromassimo) return rifiuto(QString(), CampoEmissione::numero);
    QString data = s.data;
    if (!controlladataanno(data)) {
        // The check beeped and showed its box itself.
        EsitoControllo c = rifiuto(QString(), CampoEmissione::data);
        c.segnale = false;
        return c;
    }
    const TipoPrecedente* p = tipoprecedente(s.precedente);
    const TipoSeguito* t = tiposeguito(s.emissione);
    if (!t || !p || !contiene(p->emissioni, t->indice))
        return rifiuto(QStringLiteral("Non è stato scelto il documento"));
    if (numerotesto(s.numero) == 0 || numerotesto(s.numeroprecedente) == 0)
        return rifiuto(QStringLiteral("Non è stato inserito il numero del documento"));
    if (!colliammessi(s.spedizione.colli)) return rifiuto(testonumerononvalido(), CampoEmissione::colli);
    QString id;
    recdocumento d;
    aprixx();
    const qint16 stato = leggiprecedente(hxx, p->tipodocumento, numerotesto(s.numeroprecedente), id, d);
    chiudixx();
    // A document cancelled meanwhile cannot be followed.
    if (stato != 0) return rifiuto(nonemettibile);
    const QString messaggio = controllacatena(*p, *t, d);
    if (!messaggio.isEmpty()) return rifiuto(messaggio);
    // A document carried into the next year goes on there.
    if (const QString riportato = rifiutodocumentoriportato(d, AzioneRiportata::prosecuzione); !riportato.isEmpty())
        return rifiuto(riportato);
    return {};
}

namespace {

// An invoice's VAT rows come from the stored slots: a line whose code the
// table or the slots lack would be left out of them. Looked at before any
// lock; a document gone meanwhile is the chain check's. False, with the
// refusal in `messaggio` where there is one, when a code lacks.
bool codiciprecedentepresenti(PostaSeguito& w, const TipoPrecedente& p, QString& messaggio) {
    QString id;
    recdocumento d;
    return !(leggiprecedente(w.a.xx, p.tipodocumento, numerotesto(w.s.numeroprecedente), id, d) == 0 &&
             !posta::codiciivapresenti(posta::righedocumento(d), posta::slotdocumento(d), 1416, w.esito.riga,
                                       messaggio));
}

// Why the locks gave the follow-up up: the chain went on or the document
// was cancelled (`rifiutato`), or it was carried into the next year
// (`riportato`, the refusal).
struct Abbandono {
    bool rifiutato = false;
    QString riportato;
};

// Every lock of the follow-up in the fixed order; under the first, the
// previous document read again and its chain checked, its party and its
// articles read into `w`. False when a lock was refused or the chain cannot
// go on (`abbandono` says why).
bool bloccaseguito(const TipoPrecedente& p, const TipoSeguito& t, PostaSeguito& w, posta::Blocchi& blocchi,
                   Abbandono& abbandono) {
    posta::Archivi& a = w.a;
    const Seguito& s = w.s;
    Registrazione& esito = w.esito;
    const bool movimenti = !t.tipomovimento.isEmpty();
    if (!blocchi.prendi(hpr, QStringLiteral("xx"), 4, 1210)) return false;
    // The chain as it stands now: another workstation may have issued the
    // stage, or cancelled the document, since the look-up.
    const qint16 stato = leggiprecedente(a.xx, p.tipodocumento, numerotesto(s.numeroprecedente), w.id, w.letto);
    if (stato != 0 || !controllacatena(p, t, w.letto).isEmpty()) {
        abbandono.rifiutato = true;
        return false;
    }
    // Carried into the next year since the check: it goes on there.
    abbandono.riportato = rifiutodocumentoriportato(w.letto, AzioneRiportata::prosecuzione);
    if (!abbandono.riportato.isEmpty()) return false;
    QString trovata, chiave;
    statoisam = VmxGet(hpc, 0, 1, w.letto.intestatario, trovata, chiave, bufpcr);
    if (statoisam != 0) {
        blocchi.rilascia();
        erroriarchivi(5, 1, 1416);
        return false;
    }
    w.nomeintestatario = bufpcr.descrizione;
    w.provincia = bufpcr.provincia;
    w.pagamento = bufpcr.pagamento;
    w.righe = posta::righedocumento(w.letto);
    // Every article before its lock: a code gone meanwhile stops it all.
    if (movimenti && !posta::articolipresenti(a, w.righe, esito.riga)) {
        blocchi.rilascia();
        erroriarchivi(5, 14, t.letturaarticolo);
        return false;
    }
    if (movimenti) {
        for (const QString& codice : posta::codiciordinati(w.righe))
            if (!blocchi.prendi(a.ma, codice, 14, t.riletturaarticolo)) return false;
        if (!blocchi.prendi(hpr, QStringLiteral("mm"), 4, 58)) return false;
    }
    if (!w.fattura()) return true;
    // The codes of the invoice's VAT rows looked at again last, under the
    // VAT table's lock.
    return blocchi.prendi(hpr, QStringLiteral("iv"), 4, 244) &&
           (w.pagamento.isEmpty() || blocchi.prendi(hpr, QStringLiteral("scaclird"), 4, 66)) &&
           posta::codiciivabloccati(blocchi, w.righe, posta::slotdocumento(w.letto), 1416, esito.riga);
}

}  // namespace

Registrazione registraseguito(Seguito& s, const std::function<bool()>& domandanumero) {
    Registrazione esito;
    const TipoPrecedente* p = tipoprecedente(s.precedente);
    const TipoSeguito* t = tiposeguito(s.emissione);
    if (!p || !t || !contiene(p->emissioni, t->indice)) return esito;
    if (const EsitoControllo c = controllaammessi(s.numero, s.data, s.spedizione); !c.superato) {
        controlli::rifiuto(c.messaggio);
        return esito;
    }
    // An invoice's VAT rows need their counterpart: refused before any lock.
    if (t->codice == QLatin1String("fv") && !contoricaviregistrato()) return esito;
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
    PostaSeguito w{s, *t, a, 0, {}, {}, {}, {}, {}, {}, esito};
    if (QString messaggio; w.fattura() && !codiciprecedentepresenti(w, *p, messaggio)) {
        abbandona();
        if (!messaggio.isEmpty()) controlli::rifiuto(messaggio);
        return esito;
    }
    Abbandono abbandono;
    const auto blocca = [&] { return bloccaseguito(*p, *t, w, blocchi, abbandono); };
    // The number checked once every lock is held, among them "iv" for an
    // invoice, whose series the invoice registrations write too.
    qint32 numero = numerotesto(s.numero);
    bool rinunciato = false;
    if (!posta::numerolibero(a, blocchi, t->tipodocumento, numero, blocca, domandanumero, rinunciato)) {
        if (rinunciato) esito.esito = EsitoRegistrazione::rinunciato;
        abbandona();
        if (abbandono.rifiutato) {
            ui::beep();
            ui::messaggio(nonemettibile, ui::ok, ui::esclamazione, QStringLiteral("Errore"));
        } else if (!abbandono.riportato.isEmpty()) {
            controlli::rifiuto(abbandono.riportato);
        }
        return esito;
    }
    w.numero = numero;

    const QString idprima = iddocumento;
    const bool fatto = posta::transazione(a, blocchi, [&] { return w.scrivi(); });
    a.chiudi();
    if (!fatto) {
        iddocumento = idprima;
        esito.numreg.clear();
        return esito;
    }
    esito.esito = EsitoRegistrazione::registrato;
    if (numero != numerotesto(s.numero)) s.numero = QString::number(numero);
    esito.iddocumento = w.id;
    iddocumento = w.id;
    return esito;
}
