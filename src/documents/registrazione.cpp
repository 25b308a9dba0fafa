#include "documents/registrazione.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "archives/aliquote.h"
#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/progressivi.h"
#include "archives/scadenze.h"
#include "archives/variabili.h"
#include "articles/articoli.h"
#include "documents/tipi.h"
#include "platform/controls/camponumerico.h"
#include "platform/ui/ui.h"

namespace {

constexpr qint32 numeromassimo = 99999;
constexpr qint16 opzioneofferta = 1;
constexpr qint16 opzioneconferma = 2;
constexpr qint16 opzionefattura = 9;
constexpr qint16 opzionenotacredito = 10;
constexpr qint16 opzioneordine = 11;
constexpr qint16 opzionecorrispettivo = 13;

bool conpercentuali(const RigaDocumento& r) { return r.sconto1 != 0 || r.sconto2 != 0 || r.sconto3 != 0; }

EsitoControllo errore(const QString& messaggio, CampoEmissione campo, int riga = 0) {
    EsitoControllo c;
    c.superato = false;
    c.messaggio = messaggio;
    c.campo = campo;
    c.riga = riga;
    return c;
}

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

// A text field's number rounded as a 16-bit field takes it (halves to even).
double arrotondato(const QString& testo) { return std::nearbyint(controlli::valoretesto(testo)); }

// The locks of one posting, released all together.
struct Blocchi {
    std::vector<std::pair<qint32, QString>> presi;

    bool prendi(qint32 handle, const QString& chiave, qint16 archivio, qint16 posizione) {
        statoisam = bloccarecord(handle, chiave);
        if (statoisam != 0) {
            // A lock of another workstation that outlived the wait: given up
            // before anything is written.
            erroriarchivi(5, archivio, posizione);
            return false;
        }
        presi.emplace_back(handle, chiave);
        return true;
    }
    // Inside a transaction each unlock waits for its end.
    void rilascia() {
        const qint16 stato = statoisam;
        for (const auto& [h, k] : presi) VmxUnlock(h, k);
        presi.clear();
        statoisam = stato;
    }
};

// The archives a posting writes, on handles of its own.
struct Archivi {
    qint32 ma = 0, xx = 0, mm = 0, iv = 0, sd = 0;

    bool apri() {
        // At the positions of the shared open procedures of each archive.
        struct Voce {
            const char* codice;
            qint32* handle;
            qint16 posizione;
        };
        const Voce voci[] = {{"ma", &ma, 26}, {"xx", &xx, 37}, {"mm", &mm, 28}, {"iv", &iv, 25}, {"sd", &sd, 32}};
        for (const Voce& v : voci) {
            const VoceCatalogo& c = *vocecatalogo(QString::fromLatin1(v.codice));
            apriarchivio(nomearchivio(c.codice), *v.handle, c.numero, v.posizione);
            if (statoisam != 0) return false;
        }
        return true;
    }
    void chiudi() {
        const qint16 stato = statoisam;
        for (qint32* h : {&ma, &xx, &mm, &iv, &sd})
            if (*h != 0) VmxClose(*h);
        ma = xx = mm = iv = sd = 0;
        statoisam = stato;
    }
};

// What the posting needs besides the window's values.
struct Posta {
    Emissione& e;
    const OpzioneEmissione& o;
    Archivi& a;
    qint32 numero = 0;
    QString codiceintestatario;
    QString provincia;
    QString pagamento;
    Registrazione& esito;

    bool offerta() const { return o.indice == opzioneofferta; }

    // The rate of a receipt line's VAT code; a code the table does not hold
    // values the line at its amount, as the VAT slots leave it out.
    bool aliquotariga(const QString& codiceiva, double& aliquota) {
        aliquota = 0;
        if (codiceiva.isEmpty()) return true;
        QString trovata, chiave;
        statoisam = VmxGet(hciva, 1, 1, codiceiva, trovata, chiave, bufcivar);
        if (statoisam == 1) return true;
        if (statoisam != 0) {
            erroriarchivi(5, 9, 1215);
            return false;
        }
        aliquota = bufcivar.aliquota;
        return true;
    }

    bool riga(int i) {
        RigaDocumento& r = e.editor.righe[size_t(i)];
        if (offerta()) {
            // Read for the report alone: an offer posts nothing.
            QString trovata, chiave;
            statoisam = VmxGet(a.ma, 0, 1, r.codice, trovata, chiave, bufmar);
            erroriarchivi(5, 14, 1215);
            return true;
        }
        const QString data = dataachiave(e.data);
        double valore = r.importo;
        if (o.indice == opzionecorrispettivo) {
            double aliquota = 0;
            if (!aliquotariga(r.codiceiva, aliquota)) return false;
            valore = r.importo / (1 + aliquota / 100);
        }
        // The article first: read under its lock, it is the check that
        // counts, and the movement takes its category from that read.
        const double quantita = r.quantita;
        const qint16 indice = o.indice;
        const QString tipo = o.tipomovimento;
        const qint16 stato = cambiaarticolo(
            a.ma, r.codice,
            [&](recarticolo& art) {
                if (indice == opzioneconferma)
                    variaimpegnato(art, quantita);
                else if (indice == opzioneordine)
                    variaordinato(art, quantita);
                else
                    postamovimento(art, tipo, quantita, valore, data);
            },
            1216, 1217);
        if (stato == 1) {
            statoisam = 1;
            erroriarchivi(5, 14, 1215);
            esito.riga = i;
        }
        if (stato != 0) return false;
        if (o.tipomovimento.isEmpty()) return true;
        bufmmw = recmovimento{};
        bufmmw.tipomovimento = o.tipomovimento;
        bufmmw.datamovimento = data;
        bufmmw.numerodocumento = e.numero;
        bufmmw.codicearticolo = r.codice;
        bufmmw.quantita = r.quantita;
        bufmmw.valore = valore;
        bufmmw.intestatario = codiceintestatario;
        bufmmw.provincia = provincia;
        bufmmw.categoria = bufmar.categoria;
        if (!registramovimento(a.mm)) return false;
        r.idmovimento = appoggio;
        return true;
    }

    bool righeiva() {
        qint32 valore = 0;
        if (!prendiprogressivo(QStringLiteral("iv"), 244, 245, valore)) return false;
        const QString numreg = chiaveotto(valore);
        const bool negativi = o.indice == opzionenotacredito;
        for (const SlotIva& s : e.editor.iva) {
            if (s.imponibile.decimillesimi == 0) continue;
            if (!prendiprogressivo(QStringLiteral("iv"), 1251, 1252, valore)) return false;
            recivavendite r;
            r.mese = e.data.mid(3, 2);
            r.numerodocumento = numerocinque(numero);
            r.datadocumento = e.data;
            r.intestatario = codiceintestatario;
            r.imponibile = negativi ? 0.0 - s.imponibile.adouble() : s.imponibile.adouble();
            r.codiceiva = s.codice;
            r.aliquota = aliquotaregistro(s.aliquota.adouble());
            r.imposta = negativi ? 0.0 - s.imposta.adouble() : s.imposta.adouble();
            r.datareg = e.data;
            r.contropartita = contoricavi;
            r.chiavedata = dataachiave(e.data) + numerocinque(numero);
            r.numreg = numreg;
            r.origine = 2;
            bufivw = r;
            statoisam = VmxPut(a.iv, strnumero(valore), bufivw, 1);
            if (statoisam != 0) {
                erroriarchivi(4, 5, 1253);
                return false;
            }
            esito.numreg = numreg;
        }
        return true;
    }

    bool documento() {
        const QString xx = QStringLiteral("xx");
        QString trovata, chiave;
        statoisam = VmxGet(hpr, 0, 1, xx, trovata, chiave, bufprr);
        if (statoisam != 0) {
            erroriarchivi(5, 4, 1210);
            return false;
        }
        iddocumento = chiaveotto(bufprr.valore + 1);
        bufxxw = recorddocumento(e, codiceintestatario, esito.numreg);
        if (!scrivixx()) return false;
        // The id written, also when scrivixx had to pass a taken one.
        bufprw = bufprr;
        bufprw.valore = iddocumento.toInt();
        statoisam = VmxPut(hpr, xx, bufprw, 0);
        if (statoisam != 0) {
            erroriarchivi(4, 4, 1211);
            return false;
        }
        esito.iddocumento = iddocumento;
        return true;
    }

    bool contatore() {
        QString trovata, chiave;
        statoisam = VmxGet(hpr, 0, 1, o.contatore, trovata, chiave, bufprr);
        if (statoisam != 0) {
            erroriarchivi(5, 4, 1261);
            return false;
        }
        if (numero <= bufprr.valore) return true;
        bufprw = bufprr;
        bufprw.valore = numero;
        bufprw.testo = dataachiave(e.data);
        statoisam = VmxPut(hpr, o.contatore, bufprw, 2);
        if (statoisam != 0) {
            erroriarchivi(4, 4, 1262);
            return false;
        }
        return true;
    }

    // Everything the document writes, inside the transaction.
    bool scrivi() {
        for (int i = 1; i <= 100; ++i)
            if (rigaarticolo(e.editor.righe[size_t(i)]) && !riga(i)) return false;
        if (o.indice == opzionefattura) {
            bufcpagr.tipo.clear();
            if (!pagamento.isEmpty() &&
                !generascadenze(e.intestatario, e.editor.totalefattura, numerocinque(numero), dataachiave(e.data)))
                return false;
        }
        if ((o.tipodocumento == 6 || o.tipodocumento == 9) && !righeiva()) return false;
        return documento() && contatore();
    }
};

// The article codes of the lines, each once, in the archive's key order.
std::vector<QString> codiciordinati(const EditorDocumento& d) {
    std::vector<QByteArray> codici;
    for (int i = 1; i <= 100; ++i)
        if (rigaarticolo(d.righe[size_t(i)])) codici.push_back(d.righe[size_t(i)].codice.toUtf8());
    std::sort(codici.begin(), codici.end());
    codici.erase(std::unique(codici.begin(), codici.end()), codici.end());
    std::vector<QString> risultato;
    for (const QByteArray& c : codici) risultato.push_back(QString::fromUtf8(c));
    return risultato;
}

}  // namespace

EsitoControllo controllaemissione(const Emissione& e) {
    const bool corrispettivo = e.opzione == opzionecorrispettivo;
    if (!corrispettivo) {
        QString trovata, chiave;
        statoisam = VmxGet(hpc, 1, 1, e.intestatario, trovata, chiave, bufpcr);
        if (statoisam != 0) {
            if (statoisam != 1) erroriarchivi(5, 1, 1213);
            EsitoControllo c = errore(QString(), CampoEmissione::intestatario);
            return c;
        }
    }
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
    if (controlli::valoretesto(e.numero) == 0)
        return errore(QStringLiteral("Non è stato inserito il numero del documento"), CampoEmissione::numero);
    if (!corrispettivo && e.intestatario.isEmpty())
        return errore(QStringLiteral("Non è stato inserito il cliente/fornitore"), CampoEmissione::intestatario);
    bool codici = false;
    for (int i = 1; i <= 100 && !codici; ++i) codici = !e.editor.righe[size_t(i)].codice.isEmpty();
    if (!codici) return errore(QStringLiteral("Non è stato inserito nessun codice"), CampoEmissione::nessuno);
    if ((e.opzione == opzionefattura || e.opzione == opzionenotacredito) && e.editor.totalefattura == 0)
        return errore(QString(), CampoEmissione::nessuno);
    const double colli = arrotondato(e.spedizione.colli);
    if (colli > std::numeric_limits<qint16>::max() || colli < std::numeric_limits<qint16>::min())
        return errore(QString(), CampoEmissione::colli);
    return {};
}

bool domandanumerosuccessivo() {
    ui::beep();
    return ui::messaggio(QStringLiteral("Un'altra registrazione è stata nel frattempo effettuata con il numero di "
                                        "documento inserito. Si vuole effettuare la registrazione con il primo "
                                        "numero successivo disponibile ?"),
                         ui::sino, ui::domanda, ui::titoloapplicazione()) == ui::rsi;
}

Registrazione registradocumento(Emissione& e, const std::function<bool()>& domandanumero) {
    Registrazione esito;
    const OpzioneEmissione* o = opzioneemissione(e.opzione);
    if (!o) return esito;
    ui::impostapuntatore(ui::clessidra);
    struct Puntatore {
        ~Puntatore() { ui::impostapuntatore(ui::normale); }
    } puntatore;

    const bool offerta = o->indice == opzioneofferta;
    const qint16 tipo = o->tipodocumento;
    Archivi a;
    Blocchi blocchi;
    const auto abbandona = [&]() {
        blocchi.rilascia();
        a.chiudi();
        return esito;
    };
    if (!a.apri()) return abbandona();

    // Every article before any lock: a code that is gone is shown on its
    // line, and nothing is written. An offer only reads them. The reads go
    // through a transaction of "ma" that writes nothing: one look at the
    // archive for all the lines, not one for each.
    if (!offerta) {
        statoisam = VmxBeginTrans({a.ma});
        for (int i = 1; i <= 100 && statoisam == 0; ++i) {
            const RigaDocumento& r = e.editor.righe[size_t(i)];
            if (!rigaarticolo(r)) continue;
            QString trovata, chiave;
            statoisam = VmxGet(a.ma, 0, 1, r.codice, trovata, chiave, bufmar);
            if (statoisam != 0) esito.riga = i;
        }
        const qint16 stato = statoisam;
        if (VmxInTrans()) VmxRollbackTrans();
        statoisam = stato;
        if (statoisam != 0) {
            erroriarchivi(5, 14, 1215);
            return abbandona();
        }
    }

    if (!blocchi.prendi(hpr, QStringLiteral("xx"), 4, 1210)) return abbandona();

    // The series again under the lock; the question waits with "xx" alone
    // held, before anything else is locked or written.
    qint32 numero = qint32(controlli::valoretesto(e.numero));
    if (numerooccupato(tipo, numero)) {
        if (!domandanumero()) {
            esito.esito = EsitoRegistrazione::rinunciato;
            return abbandona();
        }
        do {
            ++numero;
        } while (numero <= numeromassimo && numerooccupato(tipo, numero));
        if (numero > numeromassimo) {
            ui::beep();
            return abbandona();
        }
        e.numero = QString::number(numero);
    }

    Posta p{e, *o, a, numero, {}, {}, {}, esito};
    if (!e.intestatario.isEmpty()) {
        QString trovata;
        statoisam = VmxGet(hpc, 1, 1, e.intestatario, trovata, p.codiceintestatario, bufpcr);
        if (statoisam != 0) {
            erroriarchivi(5, 1, 1213);
            return abbandona();
        }
        p.provincia = bufpcr.provincia;
        p.pagamento = bufpcr.pagamento;
    }

    if (!offerta)
        for (const QString& codice : codiciordinati(e.editor))
            if (!blocchi.prendi(a.ma, codice, 14, 1216)) return abbandona();
    if (!o->tipomovimento.isEmpty() && !blocchi.prendi(hpr, QStringLiteral("mm"), 4, 58)) return abbandona();
    if ((tipo == 6 || tipo == 9) && !blocchi.prendi(hpr, QStringLiteral("iv"), 4, 244)) return abbandona();
    if (o->indice == opzionefattura && !p.pagamento.isEmpty() &&
        !blocchi.prendi(hpr, QStringLiteral("scaclird"), 4, 66))
        return abbandona();

    statoisam = VmxBeginTrans({hpr, a.xx, a.mm, a.ma, a.iv, a.sd});
    if (statoisam != 0) {
        erroriarchivi(4, 12, 84);
        return abbandona();
    }
    std::array<QString, 101> movimenti;
    for (int i = 1; i <= 100; ++i) movimenti[size_t(i)] = e.editor.righe[size_t(i)].idmovimento;
    const QString idprima = iddocumento;

    bool fatto = p.scrivi();
    // Released with the end of the transaction, before any report held
    // inside it is shown.
    blocchi.rilascia();
    if (fatto) {
        statoisam = VmxCommitTrans();
        fatto = statoisam == 0;
        if (!fatto) erroriarchivi(4, 12, 84);
    } else {
        const qint16 stato = statoisam;
        VmxRollbackTrans();
        statoisam = stato;
    }
    a.chiudi();
    if (fatto) {
        esito.esito = EsitoRegistrazione::registrato;
        return esito;
    }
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

    const DatiSpedizione& s = e.spedizione;
    d.amezzo = s.amezzo;
    d.porto = s.porto;
    if (s.amezzo == 2) {
        d.vettorenome = s.vettorenome;
        d.vettorevia = s.vettorevia;
    }
    d.aspetto = s.aspetto;
    d.colli = qint16(std::clamp(arrotondato(s.colli), double(std::numeric_limits<qint16>::min()),
                                double(std::numeric_limits<qint16>::max())));
    d.pesonetto = controlli::valoretesto(s.pesonetto);
    d.pesolordo = controlli::valoretesto(s.pesolordo);
    d.causale = s.causale;
    d.datatrasporto = dataachiave(s.datatrasporto);
    d.oratrasporto = s.oratrasporto;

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
    for (size_t j = 0; j < 25; ++j) {
        const SlotIva& s = e.editor.iva[j];
        d.ivacodice[j] = s.codice;
        d.ivaaliquota[j] = s.aliquota.adouble();
        d.ivaimponibile[j] = s.imponibile.adouble();
        d.ivaimposta[j] = s.imposta.adouble();
    }
    return d;
}

void valorispedizione(const Emissione& e) {
    const OpzioneEmissione* o = opzioneemissione(e.opzione);
    if (!o || !o->spedizione) {
        for (QString* v : {&spedporto, &spedamezzo, &spedaspetto, &spedcolli, &spedpesonetto, &spedpesolordo,
                           &spedcausale, &speddata, &spedora, &spedvettore, &spedvettorevia})
            v->clear();
        return;
    }
    const DatiSpedizione& s = e.spedizione;
    // An option group with nothing selected keeps what it held.
    if (s.amezzo == 1) spedamezzo = QStringLiteral("Mittente");
    if (s.amezzo == 2) spedamezzo = QStringLiteral("Vettore");
    if (s.amezzo == 3) spedamezzo = QStringLiteral("Destinatario");
    if (s.porto == 1) spedporto = QStringLiteral("Porto franco");
    if (s.porto == 2) spedporto = QStringLiteral("Porto assegnato");
    const auto senzablanchi = [](const QString& t) {
        qsizetype i = 0;
        while (i < t.size() && t[i] == u' ') ++i;
        return t.mid(i);
    };
    spedcausale = s.causale;
    spedvettore = s.amezzo == 2 ? s.vettorenome : QString();
    spedvettorevia = s.amezzo == 2 ? s.vettorevia : QString();
    spedaspetto = s.aspetto;
    spedcolli = senzablanchi(s.colli);
    spedpesonetto = senzablanchi(s.pesonetto);
    spedpesolordo = senzablanchi(s.pesolordo);
    speddata = s.datatrasporto;
    spedora = s.oratrasporto;
}
