#include "registrations/registrazioni.h"

#include <cmath>
#include <vector>

#include "accounts/variazioneconto.h"
#include "archives/ammissibili.h"
#include "archives/avvisi.h"
#include "archives/archivi.h"
#include "archives/colonne.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/progressivi.h"
#include "archives/riporti.h"
#include "archives/scadenze.h"
#include "archives/variabili.h"
#include "documents/posta.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/finestre.h"
#include "platform/ui/ui.h"
#include "registrations/righe.h"
#include "vat_deadlines/scadenzari.h"

namespace registrazioni {

namespace {

const QString errore = QStringLiteral("Errore");

Esito rifiuto(const QString& messaggio, Fuoco campo, int riga = -1) {
    Esito e;
    e.superato = false;
    e.messaggio = messaggio;
    e.titolo = errore;
    e.campo = campo;
    e.riga = riga;
    return e;
}

// A refusal whose beep and box the check gave already, or a beep alone.
Esito silenzioso(Fuoco campo, int riga, bool segnale) {
    Esito e = rifiuto(QString(), campo, riga);
    e.titolo.clear();
    e.segnale = segnale;
    return e;
}

bool mascheravuota(const QString& data) {
    return data.isEmpty() || data == mascheradata || data == QLatin1String("__/__/____");
}

// The account of exactly that name, into `conto` (the read's status).
qint16 leggiconto(const QString& nome, QString& codice, recconto& conto) {
    QString trovata;
    const qint16 stato = VmxGet(hpc, 1, 1, nome, trovata, codice, conto);
    if (stato == 0 && conto.descrizione != nome) return 1;
    return stato;
}

// The VAT code of exactly that user's code.
bool leggicodice(const QString& codice, reccodiceiva& c) {
    QString trovata, chiave;
    return VmxGet(hciva, 1, 1, codice, trovata, chiave, c) == 0 && c.codice == codice;
}

// Whether key `chiave` of the register `codice` holds `valore`, rows of
// `escluso` aside. Opened for the look-up and closed after it.
template <class R>
bool registrato(const char* codice, qint16 posizioneapri, qint16 posizionechiudi, const QString& valore,
                const QString& escluso) {
    const VoceCatalogo& v = *vocecatalogo(QString::fromLatin1(codice));
    qint32 h = 0;
    apriarchivio(nomearchivio(v.codice), h, v.numero, posizioneapri);
    if (statoisam != 0) return false;
    R r;
    QString trovata, chiave;
    bool trovato = false;
    qint16 stato = VmxGet(h, 2, 1, valore, trovata, chiave, r);
    while (stato == 0 && trovata == valore) {
        if (escluso.isEmpty() || r.numreg != escluso) {
            trovato = true;
            break;
        }
        stato = VmxGet(h, 2, 2, QString(), trovata, chiave, r);
    }
    chiudiarchivio(h, v.numero, posizionechiudi);
    return trovato;
}

Importo valore(double d) { return Importo::dadouble(d); }

// The register of a window, its key by registration number and where its
// opening is reported.
struct Registro {
    const char* codice;
    qint16 chiavenumreg;
    qint16 posizioneapri;
};
Registro registro(const Tipo& t) {
    if (registrocorrispettivi(t)) return {"ic", 10, 24};
    return t.acquisti ? Registro{"ia", 15, 23} : Registro{"iv", 14, 25};
}

}  // namespace

const Tipo& tipo(Genere genere) {
    static const Posizioni vendite{235, 244, 245, 244, 245, 236, 246, 247, 248, 250, 273, 601};
    static const Posizioni acquisti{235, 244, 245, 267, 268, 260, 268, 269, 270, 271, 273, 601};
    static const Posizioni corrispettivi{0, 295, 296, 295, 296, 286, 297, 298, 299, 300, 0, 0};
    static const Tipo tipi[] = {
        {Genere::fatturavendita, "mcfv", "Registrazione fattura vendita", "mbb2", "pn2", "N. fattura:",
         "Data fattura:", "Cliente:", "Importo fattura:", "Conto ", "c", "ricerca2",
         "NON E' STATO INSERITO IL CLIENTE", false, false, true, 5, 5, vendite, ""},
        {Genere::notacreditocliente, "mccv", "Registrazione nota credito cliente", "mbb5", "pn4",
         "N. nota credito:", "Data nota credito:", "Cliente:", "Importo n.c.:", "Conto ", "c", "ricerca2",
         "NON E' STATO INSERITO IL CLIENTE", false, true, false, 5, 5, vendite, ""},
        {Genere::fatturaacquisto, "MCFA", "Registrazione fattura acquisto", "mbb3", "pn3", "N. fattura:",
         "Data fatt.:", "Fornitore:", "Importo fattura:", "Conto", "f", "ricerca3",
         "NON E' STATO INSERITO IL FORNITORE", true, false, true, 6, 6, acquisti, "prot1"},
        {Genere::notacreditofornitore, "MCCA", "Registrazione nota di credito fornitore", "mbb6", "pn5",
         "N. nota cr.:", "Data n.c.:", "Fornitore:", "Importo n.c.:", "Conto", "f", "ricerca3",
         "NON E' STATO INSERITO IL FORNITORE", true, true, false, 6, 6, acquisti, "prot1"},
        {Genere::corrispettivo, "mcco", "Registrazione corrispettivo", "mbb4", "pn8", "", "", "", "", "Conto", "",
         "", "", false, false, false, 0, 7, corrispettivi, ""},
    };
    return tipi[int(genere)];
}

void mostra(const Esito& e) {
    if (e.superato) return;
    if (e.segnale) ui::beep();
    if (!e.messaggio.isEmpty()) ui::messaggio(e.messaggio, ui::ok, ui::esclamazione, e.titolo);
}

bool escedatareg(QString& data) {
    // Today's date fills a date left empty for the next field, where the user
    // sees it; a command leaving the field would store it unseen: refused.
    if (data == mascheradata || data == QLatin1String("__/__/____")) {
        if (controlli::versocomando()) {
            QString vuota = data;  // the box, and the field keeps its mask
            return controlladataanno(vuota);
        }
        data = oggi;
    }
    return controlladataanno(data);
}

bool escedatadocumento(QString& data, const QString& datareg) {
    if (data == mascheradata || data == QLatin1String("__/__/____")) data = datareg;
    return controlladata(data);
}

bool propostadatadocumento(const QString& data, const QString& proposta) {
    return mascheravuota(data) || (!proposta.isEmpty() && data == proposta);
}

bool intestatarioammesso(const Tipo& t, const QString& nome, QString* codice) {
    if (codice) codice->clear();
    if (nome.isEmpty()) return true;
    QString trovato;
    recconto c;
    if (leggiconto(nome, trovato, c) != 0 || c.tipo != t.tipoconto) return false;
    if (codice) *codice = trovato;
    return true;
}

bool contoammesso(const QString& nome) {
    if (nome.isEmpty()) return true;
    QString codice;
    recconto c;
    return leggiconto(nome, codice, c) == 0 && c.tipo == QLatin1String("cc");
}

bool codiceammesso(const Tipo& t, const QString& codice) {
    reccodiceiva c;
    if (!leggicodice(codice, c)) return false;
    return t.acquisti || c.indetraibile <= 0;
}

bool numeroregistrato(const QString& numero, const QString& numregescluso) {
    return registrato<recivavendite>("iv", 25, 44, numerovendite(numero), numregescluso);
}

bool protocolloregistrato(const QString& protocollo, const QString& numregescluso) {
    return registrato<recivaacquisti>("ia", 23, 42, numeroprotocollo(protocollo), numregescluso);
}

void impostacontatoreprotocollo(const Tipo& t) {
    if (!t.protocollo.isEmpty()) contatoreprotocollo = t.protocollo;
}

qint32 propostaprotocollo() {
    impostacontatoreprotocollo(tipo(Genere::fatturaacquisto));
    QString trovata, chiave;
    statoisam = VmxGet(hpr, 0, 1, contatoreprotocollo, trovata, chiave, bufprr);
    if (statoisam != 0) {
        erroriarchivi(5, 4, 274);
        bufprr.valore = 0;
    }
    ultimoprotocollo = bufprr.valore;
    protocolloproposto = ultimoprotocollo + 1;
    // A counter behind the register never proposes a protocol taken: the
    // one after the highest registered.
    if (protocolloregistrato(QString::number(protocolloproposto))) {
        qint32 h = 0;
        apriarchivio(nomearchivio(QStringLiteral("ia")), h, numeroarchivio::ivaacquisti, 23);
        if (statoisam == 0) {
            const qint32 ultimo = ultimonumero(h, 2, 5);
            if (ultimo >= protocolloproposto) protocolloproposto = ultimo + 1;
            chiudiarchivio(h, numeroarchivio::ivaacquisti, 42);
        }
    }
    return protocolloproposto;
}

bool alzacontatoreprotocollo(const QString& contatore, qint32 protocollo, qint16 posizione) {
    QString trovata, chiave;
    statoisam = VmxGet(hpr, 0, 1, contatore, trovata, chiave, bufprr);
    if (statoisam != 0 && statoisam != 1) {
        erroriarchivi(5, 4, posizione);
        return false;
    }
    if (statoisam == 0 && protocollo <= bufprr.valore) return true;
    // Raised only, and only under its lock: never back below a protocol
    // another workstation registered meanwhile.
    bufprw = statoisam == 0 ? bufprr : recprogressivo{};
    bufprw.valore = protocollo;
    statoisam = VmxPut(hpr, contatore, bufprw, 0);
    if (statoisam != 0) {
        erroriarchivi(4, 4, posizione);
        return false;
    }
    return true;
}

QStringList avvisispostamento(const PostoNelRegistro& da, const std::optional<PostoNelRegistro>& a,
                              bool importicambiati) {
    const bool stessomese = a && a->acquisti == da.acquisti && a->corrispettivi == da.corrispettivi &&
                            a->data.mid(3, 2) == da.data.mid(3, 2);
    if (stessomese && !importicambiati) return {};
    QStringList avvisi;
    const auto avvisa = [&avvisi](const PostoNelRegistro& c) {
        QString segno;
        if (c.acquisti) {
            impostacontatoreprotocollo(tipo(Genere::fatturaacquisto));
            segno = segnoacquisti();
        } else if (!c.corrispettivi) {
            segno = QStringLiteral("regiv1");
        }
        avvisi << avvisimesechiuso(segno, !c.acquisti, c.data);
    };
    avvisa(da);
    if (a && !stessomese) avvisa(*a);
    avvisi.removeDuplicates();
    return avvisi;
}

CalcoloIva calcolaiva(const Tipo& t, const QString& codice, double imponibile) {
    CalcoloIva c;
    if (codice.isEmpty()) return c;
    reccodiceiva iva;
    if (!leggicodice(codice, iva)) {
        c.accettato = false;
        return c;
    }
    if (iva.indetraibile > 0) {
        if (!t.acquisti) {
            c.accettato = false;
            return c;
        }
        c.informazioni << QStringLiteral("Iva indetraibile");
    }
    c.cambia = true;
    c.aliquota = iva.aliquota;
    if (iva.aliquota == 0) {
        c.informazioni << iva.descrizione;
        return c;
    }
    c.iva = ivasuimponibile(imponibile, iva.aliquota, euro == 1);
    return c;
}

std::optional<double> aliquotacodice(const QString& codice) {
    reccodiceiva c;
    if (codice.isEmpty() || !leggicodice(codice, c)) return std::nullopt;
    return c.aliquota;
}

bool scorporariga(const QString& codice, double lordo, double& imponibile, double& iva, double* aliquota) {
    // Never the rate of whatever code was read last.
    const std::optional<double> a = aliquotacodice(codice);
    if (!a) return false;
    const Scorporo s = scorporoiva(lordo, *a, euro == 1);
    imponibile = s.imponibile;
    iva = s.iva;
    if (aliquota) *aliquota = *a;
    return true;
}

Esito aliquotacambiata(const QString& codice, int riga) {
    return rifiuto(QStringLiteral("L'aliquota del codice iva ") + codice +
                       QStringLiteral(" è stata modificata: inserire di nuovo il codice"),
                   Fuoco::codiceiva, riga);
}

QString testoiva(double iva) { return iva == 0 ? QString() : controlli::testovalore(iva, decimaliimporti(euro == 1)); }

QString sbilancio(const Immissione& r) {
    Importo somma;
    for (const RigaImmessa& riga : r.righe) somma = somma + valore(riga.valoreimponibile) + valore(riga.valoreiva);
    Importo d = valore(r.valoretotale) - somma;
    if (d.decimillesimi < 0) d.decimillesimi = -d.decimillesimi;
    // The difference as the program shows amounts: "1.000" in lire (whole,
    // as the amounts typed), "1.234,56" in euro.
    if (euro == 1) d = arrotondamezzosu(d, true);
    if (d.decimillesimi == 0) return QString();
    return importomostrato(d.adouble(), euro == 1);
}

Esito controllaimporti(const Immissione& r) {
    const auto troppo = [](Fuoco campo, int riga = -1) {
        return rifiuto(QString::fromLatin1(importotroppogrande), campo, riga);
    };
    if (!importovalido(r.valoretotale)) return troppo(Fuoco::totale);
    for (int i = 0; i < 9; ++i) {
        const RigaImmessa& g = r.righe[size_t(i)];
        if (!importovalido(g.valoreimponibile)) return troppo(Fuoco::imponibile, i);
        if (!importovalido(g.valoreiva)) return troppo(Fuoco::importoiva, i);
    }
    return {};
}

namespace {

// The rows' checks of "&Registra", row by row.
Esito controllarighe(const Immissione& r) {
    // Any value other than 0, below zero too: a negative row without an
    // account would be written with none.
    for (int i = 0; i < 9; ++i) {
        const RigaImmessa& g = r.righe[size_t(i)];
        const bool imponibile = g.valoreimponibile != 0, iva = g.valoreiva != 0;
        if (!imponibile && !g.conto.isEmpty())
            return rifiuto(QStringLiteral("E' STATO INSERITO IL CONTO MA NON L'IMPONIBILE"), Fuoco::imponibile, i);
        if (imponibile && g.conto.isEmpty())
            return rifiuto(QStringLiteral("E' STATO INSERITO L'IMPONIBILE MA NON IL CONTO "), Fuoco::conto, i);
        if (imponibile && g.codiceiva.isEmpty())
            return rifiuto(QStringLiteral("E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA"), Fuoco::codiceiva, i);
        if (iva && g.conto.isEmpty())
            return rifiuto(QStringLiteral("E' STATO INSERITO UN IMPORTO IVA MA NON IL CONTO"), Fuoco::conto, i);
        if (iva && g.codiceiva.isEmpty())
            return rifiuto(QStringLiteral("E' STATO INSERITO UN IMPORTO IVA MA NON IL CODICE IVA"), Fuoco::codiceiva,
                           i);
    }
    return {};
}

// The rows' fields checked again, in tab order.
Esito ricontrollarighe(const Tipo& t, const Immissione& r) {
    for (int i = 0; i < 9; ++i) {
        const RigaImmessa& g = r.righe[size_t(i)];
        if (!contoammesso(g.conto)) return silenzioso(Fuoco::conto, i, true);
        if (!g.codiceiva.isEmpty() && !codiceammesso(t, g.codiceiva)) return silenzioso(Fuoco::codiceiva, i, true);
    }
    return {};
}

// The party the field took (`r.codiceintestatario`, "" not known) and the
// party its name names now, of the window's kind (`trovato`, "" none): given
// another name or deleted at another workstation since, told in words, the
// focus on the party to choose again. Passed when they are the one party, or
// when a party is found and the field's is not known.
Esito intestatariocambiato(const Tipo& t, const Immissione& r, const QString& trovato) {
    if (!trovato.isEmpty() && (r.codiceintestatario.isEmpty() || trovato == r.codiceintestatario)) return {};
    const QString soggetto = soggettoconto(t.tipoconto);
    QString chiave, primaria;
    recconto c;
    const bool eliminato =
        !r.codiceintestatario.isEmpty() && VmxGet(hpc, 0, 1, r.codiceintestatario, chiave, primaria, c) == 1;
    return rifiuto(eliminato ? testoeliminato(soggetto) : testomodificato(soggetto, QStringLiteral("sceglierlo di nuovo")),
                   Fuoco::intestatario);
}

}  // namespace

Esito controlla(const Tipo& t, Immissione& r, const QString& numregescluso) {
    if (registrocorrispettivi(t)) {
        // The takings: the amounts and the rows, then the date and the rows'
        // fields again.
        if (const Esito e = controllaimporti(r); !e.superato) return e;
        const Esito e = controllarighe(r);
        if (!e.superato) return e;
        if (!controlladataanno(r.datareg)) return silenzioso(Fuoco::datareg, -1, false);
        return ricontrollarighe(t, r);
    }
    if (mascheravuota(r.datadocumento)) r.datadocumento = r.datareg;
    if (r.intestatario.isEmpty()) return rifiuto(t.mancaintestatario, Fuoco::intestatario);
    if (t.acquisti) {
        if (valnumero(r.protocollo) == 0)
            return rifiuto(QStringLiteral("NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO"), Fuoco::protocollo);
        if (protocolloregistrato(r.protocollo, numregescluso))
            return rifiuto(QStringLiteral("Protocollo già registrato"), Fuoco::protocollo);
    } else {
        if (valnumero(r.numero) == 0)
            return rifiuto(QStringLiteral("NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO"), Fuoco::numero);
        if (numeroregistrato(r.numero, numregescluso))
            return rifiuto(QStringLiteral("Fattura già registrata"), Fuoco::numero);
    }
    if (r.totale.trimmed().isEmpty() || r.valoretotale == 0)
        return rifiuto(QStringLiteral("NON E' STATO INSERITO L'IMPORTO DELLA FATTURA"), Fuoco::totale);
    // A balance is only told between amounts money holds.
    if (const Esito e = controllaimporti(r); !e.superato) return e;
    const QString d = sbilancio(r);
    if (!d.isEmpty()) {
        Esito e = rifiuto(d, Fuoco::nessuno);
        e.titolo = QStringLiteral("SBILANCIO");
        return e;
    }
    const Esito righe = controllarighe(r);
    if (!righe.superato) return righe;
    // The field checks again: a field may have been changed or an account
    // renamed, retyped or removed since it was left. A registration date
    // never typed is refused, not taken as today's.
    if (!controlladataanno(r.datareg)) return silenzioso(Fuoco::datareg, -1, false);
    if (!escedatadocumento(r.datadocumento, r.datareg)) return silenzioso(Fuoco::datadocumento, -1, false);
    // The party's own check beeps alone; a party the field took, changed
    // elsewhere since, is told in words.
    QString intestatario;
    const bool ammesso = intestatarioammesso(t, r.intestatario, &intestatario);
    if (!ammesso && r.codiceintestatario.isEmpty()) return silenzioso(Fuoco::intestatario, -1, true);
    if (const Esito e = intestatariocambiato(t, r, intestatario); !e.superato) return e;
    return ricontrollarighe(t, r);
}

// ---- posting --------------------------------------------------------------

namespace {

// What the register's keys and fields cannot hold, whoever hands it over:
// a date the calendar lacks, a number or protocol beyond its digits, an
// amount beyond what money holds.
Esito nonammessi(const Tipo& t, const Immissione& r) {
    if (!dataammessa(r.datareg)) return rifiuto(testodatanonvalida(), Fuoco::datareg);
    if (registrocorrispettivi(t)) return {};
    if (!dataammessa(r.datadocumento)) return rifiuto(testodatanonvalida(), Fuoco::datadocumento);
    // The supplier's number may be missing, or 0; the sales number may not.
    const bool senzanumero = t.acquisti && r.numero.isEmpty();
    if (!senzanumero && !numeroammesso(r.numero, t.cifrenumero, t.acquisti ? 0 : 1))
        return rifiuto(testonumerononvalido(), Fuoco::numero);
    if (t.acquisti && !numeroammesso(r.protocollo, 5)) return rifiuto(testonumerononvalido(), Fuoco::protocollo);
    return controllaimporti(r);
}

struct Scrittura {
    Scrittura(const Tipo& tipo, const Immissione& immissione, const Sostituita* sostituita)
        : t(tipo), r(immissione), s(sostituita) {}

    const Tipo& t;
    const Immissione& r;
    const Sostituita* s;
    qint32 registro = 0, tt = 0, scadenze = 0;
    qint32 documenti = 0;  // "xx", read by a sales invoice's revision: an issued invoice may share its number
    Testata testata;
    std::array<ValoriRiga, 9> valori;
    QString pagamento;
    bool condizione = false;   // the party's condition is there and valid
    QString numreg;

    // The next value of a counter locked by the caller, inserted under as a
    // row key; a key taken already (a counter behind its archive) takes the
    // next one.
    template <class R>
    bool inserisci(qint32 handle, const QString& contatore, qint16 lettura, qint16 scrittura, qint16 archivio,
                   qint16 posizione, const R& riga) {
        for (int tentativo = 0; tentativo < 100; ++tentativo) {
            qint32 v = 0;
            if (!prendiprogressivo(contatore, lettura, scrittura, v)) return false;
            statoisam = VmxPut(handle, chiaveriga(v), riga, 1);
            if (statoisam != 2) break;
        }
        if (statoisam != 0) {
            erroriarchivi(4, archivio, posizione);
            return false;
        }
        return true;
    }

    // The keys of the replaced registration's rows; the status that ended.
    template <class R>
    qint16 chiavidi(qint16 numerochiave, std::vector<QString>& chiavi) {
        QString trovata, chiave;
        R a;
        qint16 stato = VmxGet(registro, numerochiave, 1, s->numreg, trovata, chiave, a);
        while (stato == 0 && a.numreg == s->numreg) {
            chiavi.push_back(chiave);
            stato = VmxGet(registro, numerochiave, 2, QString(), trovata, chiave, a);
        }
        return stato;
    }

    // The replaced registration's rows and deadlines; false when it is gone
    // (reported). With `riprese` (a revision) its paid deadlines stay, listed.
    bool eliminavecchia(ScadenzeRiprese* riprese = nullptr) {
        std::vector<QString> chiavi;
        const qint16 numerochiave = registrazioni::registro(t).chiavenumreg;
        const qint16 stato = registrocorrispettivi(t) ? chiavidi<recivacorrispettivi>(numerochiave, chiavi)
                             : t.acquisti ? chiavidi<recivaacquisti>(numerochiave, chiavi)
                                          : chiavidi<recivavendite>(numerochiave, chiavi);
        if (stato != 0 && stato != 1) {
            statoisam = stato;
            erroriarchivi(5, t.archivioregistro, s->posizionemancante);
            return false;
        }
        if (chiavi.empty()) {
            // Revised or annulled on another workstation since it was loaded;
            // its deadlines are no longer this registration's.
            if (!s->trovata) return true;
            statoisam = 1;
            erroriarchivi(6, t.archivioregistro, s->posizionemancante);
            return false;
        }
        for (const QString& k : chiavi) {
            statoisam = VmxDelete(registro, k);
            if (statoisam != 0) {
                erroriarchivi(6, t.archivioregistro, s->posizionemancante);
                return false;
            }
        }
        if (t.scadenze && scadenze != 0 && !s->intestatario.isEmpty()) {
            // Another invoice under the same party, number and date keeps
            // its deadlines: only this one's own are taken.
            if (!eliminascadenzeproprie(scadenze, registro, documenti, s->intestatario, s->numerodocumento,
                                        dataachiave(s->datadocumento), s->numreg, t.posizioni.eliminazione,
                                        t.acquisti, riprese))
                return false;
        }
        statoisam = 0;
        return true;
    }

    // The replaced registration's deadlines locked last, after the
    // counters, as a change or a payment locks each: none of them paid or
    // changed between the look at them and their deletion.
    bool bloccascadenze(posta::Blocchi& blocchi) const {
        if (!s || !t.scadenze || scadenze == 0 || s->intestatario.isEmpty()) return true;
        return bloccascadenzefattura(scadenze, s->intestatario, s->numerodocumento, dataachiave(s->datadocumento),
                                     t.posizioni.eliminazione, t.acquisti, blocchi.presi);
    }

    // The paid ones among the deadlines eliminavecchia would take.
    std::vector<ScadenzaPagata> pagate() const {
        if (!t.scadenze || scadenze == 0 || s->intestatario.isEmpty()) return {};
        return scadenzepagateproprie(scadenze, registro, documenti, s->intestatario, s->numerodocumento,
                                     dataachiave(s->datadocumento), s->numreg, t.posizioni.eliminazione,
                                     t.acquisti);
    }

    template <class A>
    bool apridocumenti(A& aperti) {
        if (t.acquisti) return true;
        documenti = aperti.apri("xx", 37);
        return documenti != 0;
    }

    bool protocollo() {
        return alzacontatoreprotocollo(contatoreprotocollo, qint32(valnumero(r.protocollo)), t.posizioni.protocollo);
    }

    bool scrivi() {
        // The new deadlines take the payments of the replaced ones.
        ScadenzeRiprese riprese;
        if (s && !eliminavecchia(&riprese)) return false;
        const Posizioni& p = t.posizioni;
        qint32 v = 0;
        if (!prendiprogressivo(QStringLiteral("iv"), p.numregl, p.numregs, v)) return false;
        numreg = chiaveotto(v);
        testata.numreg = numreg;
        for (size_t i = 0; i < 9; ++i) {
            if (r.righe[i].valoreimponibile == 0) continue;
            const bool fatto =
                registrocorrispettivi(t)
                    ? inserisci(registro, QStringLiteral("iv"), p.rigal, p.rigas, t.archivioregistro, p.inserimento,
                                rigacorrispettivi(testata, r.descrizione, valori[i]))
                : t.acquisti ? inserisci(registro, QStringLiteral("iv"), p.rigal, p.rigas, t.archivioregistro,
                                       p.inserimento, rigaacquisti(testata, valori[i], t.negativa))
                           : inserisci(registro, QStringLiteral("iv"), p.rigal, p.rigas, t.archivioregistro,
                                       p.inserimento, rigavendite(testata, valori[i], t.negativa));
            if (!fatto) return false;
        }
        for (const RigaImmessa& g : r.righe) {
            if (g.conto.isEmpty()) continue;
            if (!inserisci(tt, QStringLiteral("dati"), p.datil, p.datis, 25, p.tt,
                           rigaregistrazione(numreg, g.conto, g.imponibile, g.codiceiva, g.importoiva)))
                return false;
        }
        // A revision keeps its protocol, checked again: the counter stays.
        if (t.acquisti && !s && !protocollo()) return false;
        const QString numero = t.acquisti ? numeroacquisti(r.numero) : numerovendite(r.numero);
        // Without a condition a revision still writes the balance of the
        // deadlines it took back.
        if (t.scadenze && (!pagamento.isEmpty() || !riprese.ultimascadenza.isEmpty())) {
            bufcpagr.tipo.clear();
            // A condition gone or not valid is told after the transaction
            // (generascadenze's box is held) and the invoice registers without
            // deadlines.
            if (!generascadenze(r.intestatario, r.valoretotale, numero, dataachiave(r.datadocumento), numreg,
                                &riprese, t.acquisti ? ArchiviScadenze{0, scadenze} : ArchiviScadenze{scadenze, 0}) &&
                (condizione || pagamento.isEmpty()))
                return false;
        }
        if (!riportapagamenti(scadenze, testata.intestatario, numero, dataachiave(r.datadocumento), numreg,
                              riprese.pagate, t.posizioni.eliminazione, t.acquisti))
            return false;
        statoisam = 0;
        return true;
    }
};

// Whether the payment condition `codice` is there and valid: when not,
// generascadenze tells so and writes nothing, and the registration goes on.
bool condizionevalida(const QString& codice) {
    apricpag();
    if (statoisam != 0) return true;
    QString trovata, chiave;
    reccondizionepagamento c;
    const qint16 stato = VmxGet(hcpag, 1, 1, codice, trovata, chiave, c);
    chiudicpag();
    return stato == 0 && (c.tipo.isEmpty() || (c.numerorate >= 0 && c.numerorate <= 4));
}

// The keys and stored bytes of every row of `numreg` on key `numerochiave`
// of archive `codice` (opened here, failure reported at `posizione`), in key
// order, after `impronta`; false when it could not be opened.
bool righedi(const QString& codice, qint16 posizione, qint16 numerochiave, const QString& numreg,
             QByteArray& impronta) {
    const VoceCatalogo& v = *vocecatalogo(codice);
    qint32 h = 0;
    apriarchivio(nomearchivio(v.codice), h, v.numero, posizione);
    if (statoisam != 0) return false;
    QString trovata, chiave;
    QByteArrayView dati;
    qint16 stato = VmxGetVista(h, numerochiave, 1, numreg, trovata, chiave, dati);
    while (stato == 0 && trovata == numreg) {
        impronta += chiave.toUtf8() + '|' + dati.toByteArray() + '\n';
        stato = VmxGetVista(h, numerochiave, 2, QString(), trovata, chiave, dati);
    }
    // A failed read leaves a mark no loading gives.
    if (stato != 0 && stato != 1) impronta += "?" + QByteArray::number(stato);
    VmxClose(h);
    return true;
}

}  // namespace

QByteArray impronta(const Tipo& t, const QString& numreg) {
    QByteArray risultato;
    const Registro g = registro(t);
    if (!righedi(QString::fromLatin1(g.codice), g.posizioneapri, g.chiavenumreg, numreg, risultato)) return "?";
    risultato += '#';
    if (!righedi(QStringLiteral("tt"), 36, 1, numreg, risultato)) return "?";
    return risultato;
}

QString rifiutoriportata(const Tipo& t, const Sostituita* s) {
    if (!s || !s->trovata || !t.scadenze || s->intestatario.isEmpty()) return {};
    const QString anno =
        fatturariportata(t.acquisti, s->intestatario, s->numerodocumento, dataachiave(s->datadocumento));
    return anno.isEmpty() ? QString() : testofatturariportata(anno);
}

namespace {

// The first row whose VAT code the table no longer holds, or holds at
// another rate than the row was computed at, refused.
Esito codiciivacambiati(const std::array<ValoriRiga, 9>& valori) {
    for (size_t i = 0; i < valori.size(); ++i) {
        const ValoriRiga& v = valori[i];
        if (v.imponibile == 0 || v.codiceiva.isEmpty()) continue;
        reccodiceiva c;
        if (!leggicodice(v.codiceiva, c))
            return rifiuto(QStringLiteral("Il codice iva ") + v.codiceiva + QStringLiteral(" della riga ") +
                               QString::number(i + 1) + QStringLiteral(" non è presente nella tabella iva"),
                           Fuoco::codiceiva, int(i));
        if (c.aliquota != v.aliquota) return aliquotacambiata(v.codiceiva, int(i));
    }
    return {};
}

}  // namespace

Esito caricatacambiata(const Tipo& t, const Sostituita* s) {
    if (const QString riportata = rifiutoriportata(t, s); !riportata.isEmpty())
        return rifiuto(riportata, Fuoco::nessuno);
    if (!s || !s->trovata || impronta(t, s->numreg) == s->impronta) return {};
    return rifiuto(testodocumentomodificato(), Fuoco::nessuno);
}

namespace {

struct Aperti {
    std::vector<qint32> handles;
    qint32 apri(const char* codice, qint16 posizione) {
        const VoceCatalogo& v = *vocecatalogo(QString::fromLatin1(codice));
        qint32 h = 0;
        apriarchivio(nomearchivio(v.codice), h, v.numero, posizione);
        if (statoisam != 0) return 0;
        handles.push_back(h);
        return h;
    }
    ~Aperti() {
        const qint16 stato = statoisam;
        for (qint32 h : handles) VmxClose(h);
        statoisam = stato;
    }
};

// The register and, for an invoice, its deadlines and documents opened into
// `w`, as annulla reads and deletes them: false when one could not be
// (reported).
bool apriannullamento(Aperti& aperti, Scrittura& w) {
    const Tipo& t = w.t;
    w.registro = aperti.apri(registro(t).codice, registro(t).posizioneapri);
    if (w.registro == 0) return false;
    if (!t.scadenze) return true;
    w.scadenze = t.acquisti ? aperti.apri("sf", 33) : aperti.apri("sd", 32);
    return w.scadenze != 0 && w.apridocumenti(aperti);
}

// Everything read before any lock: the party, the accounts, the rates, into
// `w`. False when the registration stops (a refusal in `esito.rifiuto`, or
// reported).
bool leggiprima(Scrittura& w, Registrazione& esito) {
    const Tipo& t = w.t;
    const Immissione& r = w.r;
    const Posizioni& p = t.posizioni;
    recconto conto;
    statoisam = registrocorrispettivi(t) ? 0 : leggiconto(r.intestatario, w.testata.intestatario, conto);
    if (!registrocorrispettivi(t) && (statoisam == 0 || statoisam == 1)) {
        // The party renamed or deleted elsewhere while the user was asked.
        const qint16 stato = statoisam;
        esito.rifiuto =
            intestatariocambiato(t, r, stato == 0 && conto.tipo == t.tipoconto ? w.testata.intestatario : QString());
        statoisam = stato;
        if (!esito.rifiuto.superato) return false;
    }
    if (statoisam != 0) {
        erroriarchivi(5, 1, p.intestatario);
        return false;
    }
    w.pagamento = conto.pagamento;
    w.testata.datareg = r.datareg;
    w.testata.numero = r.numero;
    w.testata.protocollo = r.protocollo;
    w.testata.datadocumento = r.datadocumento;
    for (size_t i = 0; i < 9; ++i) {
        const RigaImmessa& g = r.righe[i];
        ValoriRiga& v = w.valori[i];
        if (g.valoreimponibile == 0) continue;
        v.imponibile = g.valoreimponibile;
        v.imposta = g.valoreiva;
        v.codiceiva = g.codiceiva;
        if (!posta::aliquotariga(g.codiceiva, v.aliquota, p.conto)) return false;
        // The VAT typed stands at the rate it was computed at: never stored
        // beside another.
        if (g.aliquota && *g.aliquota != v.aliquota) {
            esito.rifiuto = aliquotacambiata(g.codiceiva, int(i));
            return false;
        }
        statoisam = leggiconto(g.conto, v.contropartita, conto);
        if (statoisam != 0) {
            erroriarchivi(5, 1, p.conto);
            return false;
        }
    }
    if (t.scadenze && !w.pagamento.isEmpty()) w.condizione = condizionevalida(w.pagamento);
    return true;
}

// The register, the rows' archive and, where the registration gives or
// takes back deadlines, the deadlines (and the documents of a replaced
// invoice) opened into `w`: false when one could not be (reported).
bool apriregistrazione(Aperti& aperti, Scrittura& w) {
    const Tipo& t = w.t;
    w.registro = aperti.apri(registro(t).codice, registro(t).posizioneapri);
    if (w.registro == 0) return false;
    w.tt = aperti.apri("tt", 36);
    if (w.tt == 0) return false;
    const bool scadenze = t.scadenze && (!w.pagamento.isEmpty() || w.s);
    if (scadenze) {
        w.scadenze = aperti.apri(t.acquisti ? "sf" : "sd", t.acquisti ? 33 : 32);
        if (w.scadenze == 0) return false;
    }
    return !(scadenze && w.s && !w.apridocumenti(aperti));
}

// Every lock of the registration in the fixed order: the register's
// counters, the deadlines' counter and deadlines, the VAT table last. A lock
// not granted within the wait gives up the others before its report: nobody
// waits on a person reading it. False after the report.
bool bloccaregistrazione(Scrittura& w, posta::Blocchi& blocchi) {
    const Tipo& t = w.t;
    const Posizioni& p = t.posizioni;
    const auto blocca = [&](const QString& chiave, qint16 posizione) {
        const qint16 stato = bloccarecord(hpr, chiave);
        if (stato == 0) {
            blocchi.presi.emplace_back(hpr, chiave);
            return true;
        }
        blocchi.rilascia();
        statoisam = stato;
        erroriarchivi(5, 4, posizione);
        return false;
    };
    impostacontatoreprotocollo(t);
    if (!blocca(QStringLiteral("iv"), p.numregl) || !blocca(QStringLiteral("dati"), p.datil) ||
        (t.acquisti && !blocca(contatoreprotocollo, p.protocollo)) ||
        (t.scadenze && (!w.pagamento.isEmpty() || w.s) &&
         !blocca(t.acquisti ? QStringLiteral("scafornrd") : QStringLiteral("scaclird"), t.acquisti ? 78 : 66)) ||
        !w.bloccascadenze(blocchi))
        return false;
    // The rows' VAT codes are looked at again under the VAT table's lock,
    // held to the commit; and a save after this one counts this
    // registration as a use.
    return blocchi.prendi(hciva, bloccotabellaiva, 9, p.conto);
}

// The checks made again under the locks, which are released when one
// refuses (the refusal in `esito.rifiuto`): a save of the table may have
// removed a code, or changed its rate, since the rows were read; the
// replaced registration must be still as loaded, and the number free again,
// under the lock every writer of the register holds: another workstation
// may have revised, annulled or registered it since the checks, and its
// change would be undone without a word.
bool ancoraammessa(const Scrittura& w, posta::Blocchi& blocchi, Registrazione& esito) {
    const Tipo& t = w.t;
    const Immissione& r = w.r;
    if (const Esito e = codiciivacambiati(w.valori); !e.superato) {
        blocchi.rilascia();
        statoisam = 0;
        esito.rifiuto = e;
        return false;
    }
    if (const Esito e = caricatacambiata(t, w.s); !e.superato) {
        blocchi.rilascia();
        statoisam = 0;
        esito.rifiuto = e;
        return false;
    }
    const QString escluso = w.s ? w.s->numreg : QString();
    if (!registrocorrispettivi(t) &&
        (t.acquisti ? protocolloregistrato(r.protocollo, escluso) : numeroregistrato(r.numero, escluso))) {
        blocchi.rilascia();
        esito.rifiuto = t.acquisti ? rifiuto(QStringLiteral("Protocollo già registrato"), Fuoco::protocollo)
                                   : rifiuto(QStringLiteral("Fattura già registrata"), Fuoco::numero);
        return false;
    }
    return true;
}

}  // namespace

Registrazione registra(const Tipo& t, const Immissione& r, const Sostituita* sostituita) {
    Registrazione esito;
    esito.rifiuto = nonammessi(t, r);
    if (!esito.rifiuto.superato) return esito;
    Scrittura w{t, r, sostituita};
    if (!leggiprima(w, esito)) return esito;
    Aperti aperti;
    if (!apriregistrazione(aperti, w)) return esito;
    posta::Blocchi blocchi;
    if (!bloccaregistrazione(w, blocchi) || !ancoraammessa(w, blocchi, esito)) return esito;

    std::vector<qint32> handles{w.registro, w.tt};
    if (w.scadenze != 0) handles.push_back(w.scadenze);
    esito.registrata = posta::transazione(handles, blocchi, [&] { return w.scrivi(); }, t.archivioregistro,
                                          t.posizioni.inserimento);
    if (esito.registrata) {
        esito.numreg = w.numreg;
        if (t.acquisti) protocolloproposto = qint32(valnumero(r.protocollo));
    }
    return esito;
}

std::vector<ScadenzaPagata> scadenzepagate(const Tipo& t, const Sostituita& s) {
    if (!t.scadenze || s.intestatario.isEmpty()) return {};
    Aperti aperti;
    const Immissione vuota;
    Scrittura w{t, vuota, &s};
    if (!apriannullamento(aperti, w)) return {};
    return w.pagate();
}

bool annulla(const Tipo& t, const Sostituita& s, const std::vector<ScadenzaPagata>* pagate) {
    Aperti aperti;
    const Immissione vuota;
    Scrittura w{t, vuota, &s};
    if (!apriannullamento(aperti, w)) return false;
    posta::Blocchi blocchi;
    if (!blocchi.prendi(hpr, QStringLiteral("iv"), 4, t.posizioni.numregl)) {
        blocchi.rilascia();
        return false;
    }
    if (!w.bloccascadenze(blocchi)) return false;
    // An instalment carried into the next year since the user was told:
    // corrected there.
    if (const QString riportata = rifiutoriportata(t, &s); !riportata.isEmpty()) {
        blocchi.rilascia();
        statoisam = 0;
        mostra(rifiuto(riportata, Fuoco::nessuno));
        return false;
    }
    // A payment registered elsewhere since the user was told: never taken
    // unannounced.
    if (pagate && t.scadenze && !stessepagate(w.pagate(), *pagate)) {
        blocchi.rilascia();
        statoisam = 0;
        mostra(rifiuto(testodocumentomodificato(), Fuoco::nessuno));
        return false;
    }
    // Gone meanwhile: nothing left to annul.
    Sostituita senza = s;
    senza.trovata = false;
    w.s = &senza;
    std::vector<qint32> handles{w.registro};
    if (w.scadenze != 0) handles.push_back(w.scadenze);
    return posta::transazione(handles, blocchi, [&] { return w.eliminavecchia(); },
                              t.archivioregistro, s.posizionemancante);
}

}  // namespace registrazioni
