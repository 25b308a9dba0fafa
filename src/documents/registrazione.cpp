/*
 * Checks a document about to be issued and stores it with what depends on it: the stock effect of
 * its lines, VAT rows, deadlines and the counter. controllaemissione judges the entered values,
 * while registradocumento repeats the checks that must hold for any caller, opens the archives,
 * takes the locks, settles the number and runs Posta::scrivi in a transaction. Results travel in a
 * Registrazione, and after a failed transaction the movement keys and the shared iddocumento get
 * their old values back. recorddocumento builds the stored record and valorispedizione the shared
 * texts for the print. The buffers filled by archive reads are shared, so a read must come before
 * the code that uses its buffer.
 */
#include "documents/registrazione.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "companies/scelta.h"
#include "archives/aliquote.h"
#include "archives/ammissibili.h"
#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/progressivi.h"
#include "archives/scadenze.h"
#include "archives/variabili.h"
#include "articles/articoli.h"
#include "documents/posta.h"
#include "documents/tipi.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/finestre.h"
#include "platform/ui/ui.h"

namespace {

// Options that Posta treats apart: the first posts no stock, the second commits the quantity and
// the third puts it on order. The values must agree with the indexes in the table behind
// opzioneemissione.
constexpr qint16 opzioneofferta = 1;
constexpr qint16 opzioneconferma = 2;
constexpr qint16 opzioneordine = 11;

bool conpercentuali(const RigaDocumento& r) { return r.sconto1 != 0 || r.sconto2 != 0 || r.sconto3 != 0; }

EsitoControllo errore(const QString& messaggio, CampoEmissione campo, int riga = 0) {
    EsitoControllo c;
    c.superato = false;
    c.messaggio = messaggio;
    c.campo = campo;
    c.riga = riga;
    return c;
}

// A text field's number rounded as a 16-bit field takes it (halves to even).
double arrotondato(const QString& testo) { return std::nearbyint(controlli::valoretesto(testo)); }

// What the posting needs besides the window's values.
struct Posta {
    // These references, and esito below, belong to the caller, so a Posta must not outlive the
    // registration that made it.
    Emissione& e;
    const OpzioneEmissione& o;
    posta::Archivi& a;
    qint32 numero = 0;
    // This and the next two are filled from the party's record by blocca in registradocumento, and
    // must be set before scrivi runs. Without a party they stay empty.
    QString codiceintestatario;
    QString provincia;
    QString pagamento;
    Registrazione& esito;

    bool offerta() const { return o.indice == opzioneofferta; }

    bool riga(int i) {
        RigaDocumento& r = e.editor.righe[size_t(i)];
        if (offerta()) {
            // Read for the report alone: an offer posts nothing.
            QString trovata, chiave;
            statoisam = VmxGet(a.ma, 0, 1, r.codice, trovata, chiave, bufmar);
            erroriarchivi(5, 14, 1215);
            return true;
        }
        posta::EffettoRiga f;
        f.data = dataachiave(e.data);
        f.numerodocumento = e.numero;
        f.intestatario = codiceintestatario;
        f.provincia = provincia;
        f.valore = valoremovimentoriga(r, euro == 1);
        // For this option the value just computed is handed on to valorenettoriga, so it has to be
        // set first; a failure there ends the posting.
        if (o.indice == opzionecorrispettivo && !posta::valorenettoriga(r, f.valore, 1215)) return false;
        // A line has one effect only: it commits, it orders, or it makes a movement of the
        // option's type. Ten pieces under opzioneconferma set impegnato to 10 and leave ordinato
        // and tipomovimento at their defaults.
        if (o.indice == opzioneconferma)
            f.impegnato = r.quantita;
        else if (o.indice == opzioneordine)
            f.ordinato = r.quantita;
        else
            f.tipomovimento = o.tipomovimento;
        const qint16 stato = posta::postariga(a, r, f);
        // Status 1 concerns the line itself, so its number goes back to the caller. Any other
        // status except 0 fails without naming a line.
        if (stato == 1) esito.riga = i;
        return stato == 0;
    }

    // Stores esito.numreg in the record, so it has to run after the VAT rows, and receives the key
    // of the new record in esito.iddocumento.
    bool documento() {
        return posta::aggiungidocumento(a.xx, recorddocumento(e, codiceintestatario, esito.numreg), esito.iddocumento);
    }

    // Everything the document writes, inside the transaction.
    bool scrivi() {
        // Lines that are no article lines are passed over; the first one that fails ends the
        // transaction's work.
        for (int i = 1; i <= 100; ++i)
            if (rigaarticolo(e.editor.righe[size_t(i)]) && !riga(i)) return false;
        // The register rows first: the deadlines carry their number.
        if ((o.tipodocumento == 6 || o.tipodocumento == 9) &&
            !posta::righeiva(a, e.editor.iva, e.data, numero, codiceintestatario,
                             o.indice == opzionenotacredito, esito.numreg))
            return false;
        if (o.indice == opzionefattura) {
            // The buffer is shared and outlives the call, so a type left by an earlier read is
            // dropped first. A party without payment terms gets no deadlines, and that is no
            // failure.
            bufcpagr.tipo.clear();
            if (!pagamento.isEmpty() && !generascadenze(e.intestatario, e.editor.totalefattura, numerocinque(numero),
                                                        dataachiave(e.data), esito.numreg, nullptr, {a.sd, 0}))
                return false;
        }
        // The counter comes last and is raised only if the record was added.
        return documento() &&
               posta::alzacontatore(o.contatore, numero, dataachiave(e.data), 1261, 1262);
    }
};

}  // namespace

// Reports the first fault of one line; a wholly empty line passes. An amount may stand alone:
// code, quantity 0, price 0 and importo 100 is accepted. A price needs a quantity and a discount
// needs a price, but quantity 5 without a price passes.
EsitoControllo controllariga(const RigaDocumento& r, int i) {
    const bool valori = r.quantita != 0 || r.prezzo != 0 || conpercentuali(r) || r.importo != 0;
    if (r.codice.isEmpty() && (valori || !r.descrizione.isEmpty()))
        return errore(QStringLiteral("Non è stato inserito il codice"), CampoEmissione::codice, i);
    if (rigatesto(r) && valori)
        return errore(QStringLiteral("Non è possibile inserire quantità, prezzo,sconti con il codice * o **"),
                      CampoEmissione::codice, i);
    if (r.prezzo != 0 && r.quantita == 0)
        return errore(QStringLiteral("Non è stato inserita la quantità"), CampoEmissione::quantita, i);
    if (r.prezzo == 0 && conpercentuali(r))
        return errore(QStringLiteral("Non è stato inserito il prezzo"), CampoEmissione::prezzo, i);
    return {};
}

EsitoControllo controllaemissione(const Emissione& e) {
    const bool corrispettivo = e.opzione == opzionecorrispettivo;
    // This option alone may go without a party, so it skips both the lookup and the test of the
    // party's type.
    if (!corrispettivo) {
        QString trovata, chiave;
        // The read also fills bufpcr, which partedeltipo looks at below, so the two must stay in
        // this order.
        statoisam = VmxGet(hpc, 1, 1, e.intestatario, trovata, chiave, bufpcr);
        if (statoisam != 0) {
            // Status 1 goes back as a plain failed check; any other error is reported through
            // erroriarchivi first.
            if (statoisam != 1) erroriarchivi(5, 1, 1213);
            EsitoControllo c = errore(QString(), CampoEmissione::intestatario);
            return c;
        }
        if (!partedeltipo(e)) return errore(QString(), CampoEmissione::intestatario);
    }
    // Checked on a copy, so whatever the check does to the text does not reach e.
    QString data = e.data;
    if (!controlladataanno(data)) {
        // The check beeped and showed its box itself.
        EsitoControllo c = errore(QString(), CampoEmissione::data);
        c.segnale = false;
        return c;
    }
    for (int i = 1; i <= 100; ++i) {
        const EsitoControllo c = controllariga(e.editor.righe[size_t(i)], i);
        if (!c.superato) return c;
    }
    // Comes after the line checks, so that a missing code, quantity or price is told before an
    // amount that is too large.
    if (const EsitoControllo c = controllaimporti(e.editor); !c.superato) return c;
    if (controlli::valoretesto(e.numero) == 0)
        return errore(QStringLiteral("Non è stato inserito il numero del documento"), CampoEmissione::numero);
    if (!corrispettivo && e.intestatario.isEmpty())
        return errore(QStringLiteral("Non è stato inserito il cliente/fornitore"), CampoEmissione::intestatario);
    bool codici = false;
    // Stops at the first code found. Text lines have a code as well, so a document made of them
    // alone passes here.
    for (int i = 1; i <= 100 && !codici; ++i) codici = !e.editor.righe[size_t(i)].codice.isEmpty();
    if (!codici) return errore(QStringLiteral("Non è stato inserito nessun codice"), CampoEmissione::nessuno);
    // An invoice or credit note with total 0 is refused with an empty message, which the window
    // can answer with a beep.
    if ((e.opzione == opzionefattura || e.opzione == opzionenotacredito) && e.editor.totalefattura == 0)
        return errore(QString(), CampoEmissione::nessuno);
    if (!colliammessi(e.spedizione.colli)) return errore(testonumerononvalido(), CampoEmissione::colli);
    return {};
}

EsitoControllo controllaimporti(const EditorDocumento& d) {
    const int i = rigaimportofuori(d);
    if (i == 0) return {};
    const RigaDocumento& r = d.righe[size_t(i)];
    // Points to the entry that causes the amount: quantity 3 with a price leads to the quantity,
    // while an amount typed alone leads to the amount itself.
    const bool calcolato = r.quantita != 0 || r.prezzo != 0 || conpercentuali(r);
    return errore(QString::fromLatin1(importotroppogrande),
                  calcolato ? CampoEmissione::quantita : CampoEmissione::importo, i);
}

// Judges whatever record bufpcr holds, so the party must have been read just before. An unknown
// option is refused.
bool partedeltipo(const Emissione& e) {
    const OpzioneEmissione* o = opzioneemissione(e.opzione);
    return o && intestatarioaccettato(o->intestatario, bufpcr.tipo);
}

// Empty is allowed. Otherwise the text must be a whole number that fits 16 bits: 32767 passes,
// while 40000 fails although it has five digits. Without this test collirecord would store 32767
// in its place.
bool colliammessi(const QString& colli) {
    const QString t = colli.trimmed();
    return t.isEmpty() || controlli::statonumero(t, 5, 0, std::numeric_limits<qint16>::min(),
                                                 std::numeric_limits<qint16>::max()) == QValidator::Acceptable;
}

EsitoControllo controllaammessi(const QString& numero, const QString& data, const DatiSpedizione& spedizione) {
    if (!numeroammesso(numero, 5)) return errore(testonumerononvalido(), CampoEmissione::numero);
    if (!dataammessa(data)) return errore(testodatanonvalida(), CampoEmissione::data);
    // The transport date is optional and tested only if given; its refusal names no field, unlike
    // that of the document date.
    if (!spedizione.datatrasporto.isEmpty() && !dataammessa(spedizione.datatrasporto))
        return errore(testodatanonvalida(), CampoEmissione::nessuno);
    if (!colliammessi(spedizione.colli)) return errore(testonumerononvalido(), CampoEmissione::colli);
    return {};
}

bool domandanumerosuccessivo() {
    ui::beep();
    return ui::messaggio(QStringLiteral("Un'altra registrazione è stata nel frattempo effettuata con il numero di "
                                        "documento inserito. Si vuole effettuare la registrazione con il primo "
                                        "numero successivo disponibile ?"),
                         ui::sino, ui::domanda, ui::titoloapplicazione()) == ui::rsi;
}

// The checks down to the test of the sales account come before the pointer changes and before any
// archive is opened, so they can return directly. Later failures must leave through abbandona.
// Callers tell success by esito.esito alone.
Registrazione registradocumento(Emissione& e, const std::function<bool()>& domandanumero) {
    Registrazione esito;
    const OpzioneEmissione* o = opzioneemissione(e.opzione);
    if (!o) return esito;
    if (const EsitoControllo c = controllaammessi(e.numero, e.data, e.spedizione); !c.superato) {
        controlli::rifiuto(c.messaggio);
        return esito;
    }
    // An amount money cannot hold is never stored, whoever calls.
    if (const EsitoControllo c = controllaimporti(e.editor); !c.superato) {
        controlli::rifiuto(c.messaggio);
        esito.riga = c.riga;
        return esito;
    }
    // A line whose VAT code has no slot would be left out of the totals.
    if (QString messaggio; !posta::codiciivapresenti(e.editor.righe, e.editor.iva, 1215, esito.riga, messaggio)) {
        if (!messaggio.isEmpty()) controlli::rifiuto(messaggio);
        return esito;
    }
    // Sales VAT rows without their counterpart would never reach the
    // accounts: refused before anything is locked.
    if ((o->tipodocumento == 6 || o->tipodocumento == 9) && !contoricaviregistrato()) return esito;

    ui::impostapuntatore(ui::clessidra);
    // A local object whose destructor puts the normal pointer back on each way out below, early
    // returns included.
    struct Puntatore {
        ~Puntatore() { ui::impostapuntatore(ui::normale); }
    } puntatore;

    const bool offerta = o->indice == opzioneofferta;
    const qint16 tipo = o->tipodocumento;
    posta::Archivi a;
    posta::Blocchi blocchi;
    // The way out for failures once the archives exist: locks are given up before the archives are
    // closed. It also serves a failed a.apri(), when nothing is locked yet.
    const auto abbandona = [&]() {
        blocchi.rilascia();
        a.chiudi();
        return esito;
    };
    if (!a.apri()) return abbandona();

    // Every article before any lock: a code that is gone is shown on its
    // line, and nothing is written. An offer only reads them.
    if (!offerta && !posta::articolipresenti(a, e.editor.righe, esito.riga)) {
        erroriarchivi(5, 14, 1215);
        return abbandona();
    }

    Posta p{e, *o, a, 0, {}, {}, {}, esito};
    // Takes the locks in one fixed order: "xx", the articles, "mm", "iv", "scaclird", then the VAT
    // codes. The fixed order keeps two registrations from each holding what the other waits for. A
    // step the document does not need is skipped, and false means that not all were obtained.
    const auto blocca = [&] {
        if (!blocchi.prendi(hpr, QStringLiteral("xx"), 4, 1210)) return false;
        if (!e.intestatario.isEmpty()) {
            QString trovata;
            // Read again under the lock, since the record may have changed after the window's
            // check. The key, province and payment terms that are posted come from this reading.
            statoisam = VmxGet(hpc, 1, 1, e.intestatario, trovata, p.codiceintestatario, bufpcr);
            if (statoisam != 0) {
                blocchi.rilascia();
                erroriarchivi(5, 1, 1213);
                return false;
            }
            p.provincia = bufpcr.provincia;
            p.pagamento = bufpcr.pagamento;
        }
        // An offer posts no stock, so it locks no article.
        if (!offerta)
            for (const QString& codice : posta::codiciordinati(e.editor.righe))
                if (!blocchi.prendi(a.ma, codice, 14, 1216)) return false;
        if (!o->tipomovimento.isEmpty() && !blocchi.prendi(hpr, QStringLiteral("mm"), 4, 58)) return false;
        if ((tipo == 6 || tipo == 9) && !blocchi.prendi(hpr, QStringLiteral("iv"), 4, 244)) return false;
        if (o->indice == opzionefattura && !p.pagamento.isEmpty() &&
            !blocchi.prendi(hpr, QStringLiteral("scaclird"), 4, 66))
            return false;
        // Last, and looked at again: the table's save may have removed a
        // code since the check above.
        return posta::codiciivabloccati(blocchi, e.editor.righe, e.editor.iva, 1215, esito.riga);
    };
    // The number checked once every lock is held, among them "iv" for the
    // series that the invoice registrations write too.
    qint32 numero = qint32(controlli::valoretesto(e.numero));
    bool rinunciato = false;
    if (!posta::numerolibero(a, blocchi, tipo, numero, blocca, domandanumero, rinunciato)) {
        // Sets the user's own refusal apart from a failure, so that the caller can tell them.
        if (rinunciato) esito.esito = EsitoRegistrazione::rinunciato;
        return abbandona();
    }
    // The number may come back changed. If 120 was taken and the user accepts 121, e.numero
    // becomes "121", and recorddocumento, which reads that text, stores the number that was found
    // free.
    if (numero != qint32(controlli::valoretesto(e.numero))) e.numero = QString::number(numero);
    p.numero = numero;

    // Posting may write movement keys into the lines, so the old ones are kept, with the shared
    // iddocumento, for the case that the transaction fails.
    std::array<QString, 101> movimenti;
    for (int i = 1; i <= 100; ++i) movimenti[size_t(i)] = e.editor.righe[size_t(i)].idmovimento;
    const QString idprima = iddocumento;

    const bool fatto = posta::transazione(a, blocchi, [&] { return p.scrivi(); });
    a.chiudi();
    if (fatto) {
        esito.esito = EsitoRegistrazione::registrato;
        return esito;
    }
    // Nothing was stored, so keys handed out during the attempt would point to movements that do
    // not exist. The lines and the result must not carry them into another try.
    for (int i = 1; i <= 100; ++i) e.editor.righe[size_t(i)].idmovimento = movimenti[size_t(i)];
    iddocumento = idprima;
    esito.iddocumento.clear();
    esito.numreg.clear();
    return esito;
}

recdocumento recorddocumento(const Emissione& e, const QString& codiceintestatario, const QString& numreg) {
    recdocumento d;
    const OpzioneEmissione* o = opzioneemissione(e.opzione);
    const qint16 tipo = o ? o->tipodocumento : 0;
    // The type is the index into the number and date arrays, and only its own slot is filled. An
    // unknown option gives 0 and fills none.
    if (tipo > 0) {
        d.numero[size_t(tipo)] = numerocinque(qint32(controlli::valoretesto(e.numero)));
        d.data[size_t(tipo)] = dataachiave(e.data);
    }
    d.fatturaaccomp = e.opzione == opzionefattura ? 1 : 0;
    d.intestatario = codiceintestatario;
    d.riservato28 = QStringLiteral("      ");
    d.scontocassa = e.scontocassa;
    d.numreg = numreg;
    d.riganote = e.riganote;
    d.totalemerce = e.editor.totalemerce;
    d.destinazione = e.destinazione;

    d.amezzo = e.spedizione.amezzo;
    d.porto = e.spedizione.porto;
    spedizionerecord(e.spedizione, d);

    size_t n = 0;
    for (size_t i = 1; i <= 100; ++i) {
        const RigaDocumento& r = e.editor.righe[i];
        if (r.codice.isEmpty()) continue;
        ++n;
        d.codice[n] = r.codice;
        d.descrizione[n] = r.descrizione;
        d.quantita[n] = r.quantita;
        d.prezzo[n] = r.prezzo;
        d.sconto1[n] = r.sconto1;
        d.sconto2[n] = r.sconto2;
        d.sconto3[n] = r.sconto3;
        d.importo[n] = r.importo;
        d.codiceiva[n] = r.codiceiva;
        d.idmovimento[n] = r.idmovimento;
    }
    // The VAT slots count from 0, unlike the lines, and keep their position, empty ones included.
    for (size_t j = 0; j < 25; ++j) {
        const SlotIva& s = e.editor.iva[j];
        d.ivacodice[j] = s.codice;
        d.ivaaliquota[j] = s.aliquota.adouble();
        d.ivaimponibile[j] = s.imponibile.adouble();
        d.ivaimposta[j] = s.imposta.adouble();
    }
    return d;
}

namespace {

qint16 collirecord(const QString& colli) {
    // Limited before the cast, because a double outside the range has no defined conversion to
    // qint16. 40000 becomes 32767, and 2.5 becomes 2 since halves go to the even number.
    return qint16(std::clamp(arrotondato(colli), double(std::numeric_limits<qint16>::min()),
                             double(std::numeric_limits<qint16>::max())));
}

}  // namespace

// Carrier name and address are stored only when amezzo is 2; left over from another choice they
// are dropped. amezzo and porto are not written here, so the caller sets them itself.
void spedizionerecord(const DatiSpedizione& s, recdocumento& d) {
    d.vettorenome = s.amezzo == 2 ? s.vettorenome : QString();
    d.vettorevia = s.amezzo == 2 ? s.vettorevia : QString();
    d.aspetto = s.aspetto;
    d.colli = collirecord(s.colli);
    d.pesonetto = controlli::valoretesto(s.pesonetto);
    d.pesolordo = controlli::valoretesto(s.pesolordo);
    d.causale = s.causale;
    d.datatrasporto = dataachiave(s.datatrasporto);
    d.oratrasporto = s.oratrasporto;
}

// Takes from the option whether shipping applies; an unknown option therefore empties the texts.
void valorispedizione(const Emissione& e) {
    const OpzioneEmissione* o = opzioneemissione(e.opzione);
    valorispedizione(e.spedizione, o && o->spedizione);
}

QString testopeso(double peso) {
    if (peso == 0) return QString();
    QString t = controlli::testovalore(peso, 2);
    // Zeros are cut only behind a decimal comma: "12,50" becomes "12,5" and "12,00" becomes "12",
    // while a text such as "100" without a comma keeps its zeros.
    if (t.contains(u',')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u',')) t.chop(1);
    }
    return t;
}

void valorispedizione(const DatiSpedizione& s, bool attiva) {
    // The texts are shared between documents, so without shipping they are emptied; otherwise
    // those of the document before would be printed again.
    if (!attiva) {
        for (QString* v : {&spedporto, &spedamezzo, &spedaspetto, &spedcolli, &spedpesonetto, &spedpesolordo,
                           &spedcausale, &speddata, &spedora, &spedvettore, &spedvettorevia})
            v->clear();
        return;
    }
    // An option group with nothing selected keeps what it held.
    if (s.amezzo == 1) spedamezzo = QStringLiteral("Mittente");
    if (s.amezzo == 2) spedamezzo = QStringLiteral("Vettore");
    if (s.amezzo == 3) spedamezzo = QStringLiteral("Destinatario");
    if (s.porto == 1) spedporto = QStringLiteral("Porto franco");
    if (s.porto == 2) spedporto = QStringLiteral("Porto assegnato");
    spedcausale = s.causale;
    // Unlike the two choices above, the carrier is emptied whenever amezzo is not 2, in line with
    // what spedizionerecord stores.
    spedvettore = s.amezzo == 2 ? s.vettorenome : QString();
    spedvettorevia = s.amezzo == 2 ? s.vettorevia : QString();
    spedaspetto = s.aspetto;
    // As stored, so that the issue, a revision and a reprint print alike; a
    // stored 0 is the field left empty, and prints blank.
    const qint16 colli = collirecord(s.colli);
    spedcolli = colli == 0 ? QString() : QString::number(colli);
    spedpesonetto = testopeso(controlli::valoretesto(s.pesonetto));
    spedpesolordo = testopeso(controlli::valoretesto(s.pesolordo));
    speddata = s.datatrasporto;
    spedora = s.oratrasporto;
}
