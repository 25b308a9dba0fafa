#include "year_end/finanno.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "companies/archiviazienda.h"
#include "year_end/ordineriporti.h"
#include "archives/archivi.h"
#include "archives/denaro.h"
#include "archives/moneta.h"
#include "archives/progressivi.h"
#include "archives/riporti.h"
#include "archives/scadenze.h"
#include "archives/variabili.h"
#include "platform/file/privato.h"

template <class R>
bool prossimorecord(qint32 handle, R& buffer, QString& chiave, qint16 archivio, qint16 posizione, int tentativi) {
    QString trovata;
    for (int fallite = 0;;) {
        statoisam = VmxGet(handle, 0, 2, QString(), trovata, chiave, buffer);
        if (statoisam == 0) return true;
        if (statoisam == 1) return false;
        if (++fallite >= tentativi) {
            erroriarchivi(5, archivio, posizione);
            return false;
        }
    }
}
template bool prossimorecord(qint32, recconto&, QString&, qint16, qint16, int);
template bool prossimorecord(qint32, recarticolo&, QString&, qint16, qint16, int);
template bool prossimorecord(qint32, recscadenzacliente&, QString&, qint16, qint16, int);
template bool prossimorecord(qint32, recscadenzafornitore&, QString&, qint16, qint16, int);

// ---- new year -------------------------------------------------------------------

namespace {

// A key of the working year's "ct" that holds no record: its lock lets one
// opening of the next year run at a time on all the workstations.
const QString chiaveapertura = QStringLiteral("a");

// Every record of `sorgente` in key order into the open archive `hnuovo`
// under its own key, the write buffer made by `prepara` (given that key)
// from an empty one; then `hnuovo` is closed. The archive is built in the
// opening's own folder and takes its place only with the whole year, so its
// writes go in one transaction, one sync for the archive rather than one
// for each record. Failures are reported at `posizione` (read), the next
// (write), the one after (the transaction's begin and commit) and the fourth
// (close). False at the first one: a walk that stops part-way carries part
// of the archive.
template <class R, class F>
bool riporta(qint32 hnuovo, qint32 sorgente, R& letto, R& scritto, qint16 archivio, qint16 posizione, F prepara,
             const std::function<void()>& passo) {
    statoisam = VmxBeginTrans({hnuovo});
    erroriarchivi(4, archivio, posizione + 2);
    if (statoisam != 0) return false;
    QString chiave;
    VmxBOF(sorgente, 0);
    bool fatto = true;
    while (fatto && prossimorecord(sorgente, letto, chiave, archivio, posizione)) {
        scritto = R{};
        prepara(chiave);
        statoisam = VmxPut(hnuovo, chiave, scritto, 1);
        erroriarchivi(4, archivio, posizione + 1);
        fatto = statoisam == 0;
        if (fatto) passo();
    }
    // Only a walk that reached the end is a whole archive.
    if (!chiuditransazione(fatto && statoisam == 1, archivio, posizione + 2)) return false;
    statoisam = VmxClose(hnuovo);
    erroriarchivi(3, archivio, posizione + 3);
    return statoisam == 0;
}

// The archive of the new year as it is built in `cartella`.
QString provvisorio(const QString& cartella, const QString& codice, const QString& anno) {
    return cartella + QFileInfo(nomearchivio(codice, anno, codazienda)).fileName();
}

// The new year's "conto" once its chart is carried: the working year's value
// read again now, since accounts registered there during the walk may have
// been carried, and never behind `piualto`, the highest code carried, whatever
// the counter says. A new code is the counter raised by one, so it can never
// fall on a carried one. The year's money goes beside it (moneta.h). False
// after a reported failure.
bool riportaconto(const QString& cartella, const QString& anno, qint32 piualto, bool ineuro) {
    QString trovata, chiave;
    statoisam = VmxGet(hpr, 0, 1, QStringLiteral("conto"), trovata, chiave, bufprr);
    erroriarchivi(5, 4, 900);
    if (statoisam != 0) return false;
    bufprw = recprogressivo{};
    bufprw.valore = std::max(bufprr.valore, piualto);
    qint32 hnuovo = 0;
    statoisam = VmxOpen(provvisorio(cartella, QStringLiteral("pr"), anno), 0, 3, hnuovo, VmxPassword);
    erroriarchivi(2, 4, 886);
    if (statoisam != 0) return false;
    statoisam = VmxPut(hnuovo, QStringLiteral("conto"), bufprw, 0);
    erroriarchivi(4, 4, 901);
    if (statoisam == 0) {
        bufprw.valore = ineuro ? 1 : 0;
        statoisam = VmxPut(hnuovo, contatoremoneta, bufprw, 0);
        erroriarchivi(4, 4, 901);
    }
    if (statoisam != 0) {
        VmxClose(hnuovo);
        return false;
    }
    statoisam = VmxClose(hnuovo);
    erroriarchivi(3, 4, 950);
    return statoisam == 0;
}

// The whole archive set of the year in `cartella`, with the chart and the
// articles carried. False after the report of the first failure.
bool costruisci(const PianoCreazione& piano, const QString& anno, const QString& cartella, bool converti,
                const std::function<void()>& passo) {
    if (!QDir().mkpath(cartella)) {
        statoisam = 13;
        erroriarchivi(1, 2, piano.creazione.at(QStringLiteral("ct")));
        return false;
    }
    try {
        const CartellaDati qui(cartella);
        creaannoazienda(piano, anno, codazienda, [](const PassoCreazione& p) { throw p; });
    } catch (const PassoCreazione& p) {
        erroriarchivi(p.operazione, p.archivio, p.posizione);
        return false;
    }

    // The chart, under its own codes.
    qint32 hnuovo = 0;
    qint32 piualto = 0;
    statoisam = VmxOpen(provvisorio(cartella, QStringLiteral("pc"), anno), 0, 3, hnuovo, VmxPassword);
    erroriarchivi(2, 1, 951);
    if (statoisam != 0 || !riporta(hnuovo, hpc, bufpcr, bufpcw, 1, 951, [&piualto](const QString& codice) {
            copiaconto();
            piualto = std::max(piualto, codice.trimmed().toInt());
        }, passo))
        return false;
    // Converted now, or carried from a year already in euro: the new year's money.
    if (!riportaconto(cartella, anno, piualto, converti || euro == 1)) return false;

    // The articles: stock on hand becomes the opening stock, the movement
    // totals start at 0; only the last purchase price may be converted.
    statoisam = VmxOpen(provvisorio(cartella, QStringLiteral("ma"), anno), 0, 3, hnuovo, VmxPassword);
    erroriarchivi(2, 14, 955);
    if (statoisam != 0) return false;
    aprima();
    const bool fatto = riporta(hnuovo, hma, bufmar, bufmaw, 14, 955, [converti](const QString&) {
        copiaarticolo();
        bufmaw.esistenzainiziale = bufmar.esistenza;
        bufmaw.esistenza = bufmar.esistenza;
        bufmaw.carico = bufmaw.valorecarico = bufmaw.scarico = bufmaw.valorescarico = 0;
        bufmaw.resoclienti = bufmaw.valoreresoclienti = bufmaw.resofornitori = bufmaw.valoreresofornitori = 0;
        if (converti)
            bufmaw.ultimoprezzoacquisto = prezzolireineuro(bufmaw.ultimoprezzoacquisto, bufparamr.decimaliprezzo);
    }, passo);
    chiudima();
    return fatto;
}

// The archives built in `cartella` take their places, "ct" last: the year
// is there only when all of them are. Built without a sync at each commit,
// they go on the disk all at once first, and "ct" moves once the others' new
// names are there. A move that fails is reported as the creation of its
// archive, and the ones moved before it go again; a folder that cannot be
// synced, as the creation of "ct", before anything moves.
bool pubblica(const PianoCreazione& piano, const QString& anno, const QString& cartella) {
    statoisam = VmxSincronizzaCartella(cartella, true);
    if (statoisam != 0) {
        erroriarchivi(1, vocecatalogo(QStringLiteral("ct"))->numero, piano.creazione.at(QStringLiteral("ct")));
        return false;
    }
    QStringList spostati;
    const QString dati = QFileInfo(nomearchivio(QStringLiteral("ct"), anno, codazienda)).absolutePath();
    for (const QString& codice : piano.ordinepubblicazione()) {
        const QString finale = nomearchivio(codice, anno, codazienda);
        if (codice == QLatin1String("ct")) VmxSincronizzaCartella(dati);
        statoisam = VmxRinomina(provvisorio(cartella, codice, anno), finale);
        if (statoisam != 0) {
            const qint16 stato = statoisam;
            for (const QString& a : spostati) VmxKill(a);
            statoisam = stato;
            erroriarchivi(1, vocecatalogo(codice)->numero, piano.creazione.at(codice));
            return false;
        }
        spostati << finale;
    }
    VmxSincronizzaCartella(dati);
    return true;
}

// Takes away the folder of an opening and every archive in it.
void sgombera(const QString& cartella) {
    for (const QString& a : VmxArchivi(cartella)) VmxKill(a);
    rimuovialbero(cartella, false);
}

}  // namespace

void sgomberaapertura(const QString& anno) {
    // Not waited for: while another workstation holds it, the folder is the
    // one it is building, and its run takes it away.
    if (VmxLock(hct, chiaveapertura) != 0) return;
    sgombera(cartellanuovoanno(anno, codazienda));
    VmxUnlock(hct, chiaveapertura);
}

EsitoNuovoAnno aprinuovoanno(const QString& anno, bool converti, const ui::Avanzamento& avanzamento) {
    ui::Clessidra clessidra;

    statoisam = bloccarecord(hct, chiaveapertura);
    // Held elsewhere past the wait: another workstation is opening the year.
    if (statoisam == 3) return EsitoNuovoAnno::esistente;
    if (statoisam != 0) {
        // The working year's "ct" cannot be locked: reported as its reading.
        erroriarchivi(5, 2, 863);
        return EsitoNuovoAnno::fallito;
    }
    struct Sblocco {
        ~Sblocco() { VmxUnlock(hct, chiaveapertura); }
    } sblocco;
    // Its data file, not whether it opens: a damaged "ct" is still a year.
    // A run killed after its "ct" took its place left its folder, perhaps
    // holding a second name of that "ct": only the name in the folder goes.
    const QString cartella = cartellanuovoanno(anno, codazienda);
    if (archiviopresente(nomearchivio(QStringLiteral("ct"), anno, codazienda))) {
        sgombera(cartella);
        return EsitoNuovoAnno::esistente;
    }

    // A counter that cannot be read stops the run before anything is built;
    // its final value is set once the chart is carried (riportaconto).
    QString trovata, chiave;
    statoisam = VmxGet(hpr, 0, 1, QStringLiteral("conto"), trovata, chiave, bufprr);
    if (statoisam != 0) {
        erroriarchivi(5, 4, 900);
        return EsitoNuovoAnno::fallito;
    }
    const PianoCreazione piano = pianonuovoanno(bufprr.valore);

    // The year is built aside and moved into place whole. An opening killed
    // part-way left its folder, perhaps some archives moved before "ct":
    // with no "ct" they are no year, and go.
    sgombera(cartella);
    // The folder read once for them all.
    const VmxElenco elenco(dirdati);
    for (const QString& codice : piano.ordine) {
        const QString nome = nomearchivio(codice, anno, codazienda);
        if (elenco.presente(nome)) VmxKill(nome);
    }
    // Nothing of the folder is used before the whole year moves out of it.
    VmxCartellaProvvisoria(cartella, true);
    struct Provvisoria {
        const QString& cartella;
        ~Provvisoria() { VmxCartellaProvvisoria(cartella, false); }
    } provvisoria{cartella};
    // What the run will carry: the working year's accounts and articles.
    const qint64 totale =
        avanzamento ? quantirecord(hpc) + quantirecord(nomearchivio(QStringLiteral("ma"))) : 0;
    qint64 fatti = 0;
    ui::avanza(avanzamento, 0, totale);
    const bool fatto = costruisci(piano, anno, cartella, converti, [&] { ui::avanza(avanzamento, ++fatti, totale); }) &&
                       pubblica(piano, anno, cartella);
    if (fatto) ui::avanza(avanzamento, totale, totale);
    sgombera(cartella);
    return fatto ? EsitoNuovoAnno::aperto : EsitoNuovoAnno::fallito;
}

// ---- deadline carry-over ----------------------------------------------------------

namespace {

// The unpaid deadlines carried into euro, invoice by invoice (number, date
// and party): each converted, and what their
// converted amounts miss of their lire sum converted goes on the one due
// first (the first in key order among equal dates), where the deadline
// schedule puts its remainder; so an invoice's carried deadlines add up to
// what it still owes, converted. A deadline that names no invoice is
// converted alone.
template <class R>
void scadenzeineuro(std::vector<R>& scadenze) {
    std::map<std::tuple<QString, QString, QString>, std::vector<size_t>> fatture;
    for (size_t i = 0; i < scadenze.size(); ++i) {
        const R& s = scadenze[i];
        if (s.numerofattura.trimmed().isEmpty() && s.datafattura.trimmed().isEmpty()) {
            lireineuro(scadenze[i].importo);
            continue;
        }
        fatture[{s.numerofattura, s.datafattura, s.intestatario}].push_back(i);
    }
    for (const auto& [fattura, rate] : fatture) {
        Importo lire, euro;
        size_t prima = rate.front();
        for (size_t i : rate) {
            lire = lire + Importo::dadouble(scadenze[i].importo);
            euro = euro + Importo::dadouble(lireineuro(scadenze[i].importo));
            if (scadenze[i].datascadenza < scadenze[prima].datascadenza) prima = i;
        }
        double totale = lire.adouble();
        lireineuro(totale);
        const Importo resto = Importo::dadouble(totale) - euro;
        scadenze[prima].importo = (Importo::dadouble(scadenze[prima].importo) + resto).adouble();
    }
}

// An unpaid deadline of the previous year the run marks, under its key
// there: carried (`copia`, its place among the deadlines written), or its
// mark set already (a copy found in the working year).
template <class R>
struct DaSegnare {
    QString chiave;
    R r;
    std::ptrdiff_t copia = -1;
};

// The unpaid deadlines of the previous year's archive `hprecedente` not yet
// carried into the working year (their mark names no run of it that record
// "1" `ct` holds), in its key order, as the carry-over of run `corsa`
// writes them, their origins still to be made (`aperte`), and each as it
// stands there under its key (`originali`), to be marked. One whose copy the working
// year holds already (`copie`, copieriportate) is only marked. The archive's
// carry-over lock (chiaveriporto) is taken first and held to the end of the
// run, so a payment that takes a deadline lock meanwhile is refused
// (bloccascadenza); one that held a lock before is waited for, deadline by
// deadline, and what the walk read is read again when anybody wrote the
// archive since: a deadline paid in the old year before the commit is not
// carried. The deadlines are not held to the commit: thousands of locks held
// at once would make every lock of the file slow. False after a reported
// failure; false with `statoisam` 3 and no report when a lock of the
// archive stayed held elsewhere past the wait (the caller says so in words).
//
// With `anteriore` (riportoanteriore) the previous year was carried by the
// earlier version: an unpaid deadline without the mark whose copy the
// working year holds by that version's rule (copiaanteriore) is only
// marked, not carried again.
template <class R>
bool raccogli(qint32 hprecedente, qint16 archivio, qint16 posizionelettura, const recesercizio& ct,
              const QString& corsa, bool anteriore, const CopieRiportate& copie,
              std::vector<R>& aperte, std::vector<DaSegnare<R>>& originali, const std::function<void()>& passo) {
    statoisam = bloccarecord(hprecedente, chiaveriporto);
    if (statoisam != 0) {
        if (statoisam != 3) erroriarchivi(5, archivio, posizionelettura);
        return false;
    }
    const quint32 versione = VmxVersione(hprecedente);
    // The year's runs, read once for the walk.
    const QStringList corse = riportidellanno(ct);
    std::vector<QString> chiavi;
    R r;
    const qint32 hcorrente = std::is_same_v<R, recscadenzafornitore> ? hsf : hsd;
    auto aperta = [&r, &aperte, &originali, anteriore, hcorrente, &copie, &corsa, &corse](const QString& chiave) {
        // Its copy is here already (the previous year restored from before
        // the run that carried it, say): only marked, never carried twice.
        // Only its own copy: one another item left under the same key, or
        // another instalment alike, is no copy of it.
        if (const CopiaRiportata* c = copiadi(copie, chiave, r, annolavoro, corse)) {
            originali.push_back({chiave, r, -1});
            impostasegno(originali.back().r.riservato10,
                         segnoriporto(annolavoro, corsadellacopia(*c, corse, corsa), c->chiave));
            return;
        }
        if (anteriore && segnodi(r.riservato10).isEmpty() && copiaanteriore(hcorrente, r)) {
            originali.push_back({chiave, r, -1});
            impostasegno(originali.back().r.riservato10, segnoriporto(annolavoro, corsa));
            return;
        }
        R scritto;
        copiascadenza(r, scritto);
        // The mark of the document that wrote it names that year's
        // registration: carried as it is, it never passes for one of the new
        // year's documents.
        scritto.riservato9 = r.riservato9;
        originali.push_back({chiave, r, std::ptrdiff_t(aperte.size())});
        aperte.push_back(std::move(scritto));
    };
    bool leggibili = true;
    // In short reads: the deadlines found open are locked and marked under
    // the transaction below, so the walk needs no single moment, and a
    // payment at another workstation does not wait for all of it.
    statoisam = VmxScorriBreve(hprecedente, [&](QByteArrayView primaria, QByteArrayView dati) {
        passo();
        r.datapagamento.clear();
        if (!decodifica(dati, r, &R::datapagamento)) return leggibili = false;
        if (!r.datapagamento.isEmpty()) return true;
        if (!decodifica(dati, r)) return leggibili = false;
        // Carried by an earlier run this year holds: it lives here already.
        if (segnovalido(segnodi(r.riservato10), annolavoro, corse)) return true;
        chiavi.push_back(QString::fromUtf8(primaria));
        aperta(chiavi.back());
        return true;
    });
    if (statoisam == 0 && !leggibili) statoisam = 7;
    if (statoisam != 0) {
        erroriarchivi(5, archivio, posizionelettura);
        return false;
    }
    // Locked and released again a few hundred at a time: a lock each, in
    // key order, is one call for neighbouring keys.
    constexpr std::size_t gruppo = 512;
    for (std::size_t inizio = 0; inizio < chiavi.size(); inizio += gruppo) {
        const std::vector<QString> parte(chiavi.begin() + qsizetype(inizio),
                                         chiavi.begin() + qsizetype(std::min(chiavi.size(), inizio + gruppo)));
        std::size_t presi = 0;
        statoisam = bloccarecords(hprecedente, parte, presi);
        const qint16 stato = statoisam;
        VmxUnlockTutti(hprecedente, parte, presi);
        statoisam = stato;
        if (statoisam != 0) {
            if (statoisam != 3) erroriarchivi(5, archivio, posizionelettura);
            return false;
        }
    }
    if (versione != 0 && VmxVersione(hprecedente) == versione) return true;
    // Written meanwhile: what they hold now. A deadline paid or deleted since
    // the walk stays behind.
    aperte.clear();
    originali.clear();
    statoisam = VmxGetChiavi(hprecedente, chiavi, [&](const QString& chiave, QByteArrayView dati) {
        if (!decodifica(dati, r))
            leggibili = false;
        else if (r.datapagamento.isEmpty() && !segnovalido(segnodi(r.riservato10), annolavoro, corse))
            aperta(chiave);
    });
    if (statoisam == 0 && !leggibili) statoisam = 7;
    if (statoisam != 0) {
        erroriarchivi(5, archivio, posizionelettura);
        return false;
    }
    return true;
}

// One half of the carry-over: the deadlines raccogli gathered, each given
// its origin (where it came from: its original's key and what that held)
// and sealed, inserted into the open current archive under the next numbers
// of its counter (inseriscinumerati, inside the caller's transaction); with
// `converti`, in euro by scadenzeineuro. False after a reported failure. `sentito` is
// called at each deadline sealed, written and marked: the run's window is
// served while it writes.
//
// Each deadline carried is marked in the previous year's archive with run
// `corsa` and the key of its copy (`hprecedente`, in the same transaction),
// and so is each one found here already: the old year knows from the
// deadline itself that it lives here now, and a later run passes it over. A
// failed mark is reported as a read of that archive at `posizionelettura`.
template <class R>
bool trasferiscimeta(qint32 hcorrente, std::vector<R>& aperte, const char* contatore,
                     const PosizioniNumerazione& posizioni, bool converti, qint32 hprecedente,
                     std::vector<DaSegnare<R>>& originali, const QString& corsa, qint16 posizionelettura,
                     const std::function<void()>& sentito) {
    if (converti) scadenzeineuro(aperte);
    std::vector<const DaSegnare<R>*> da(aperte.size());
    for (const DaSegnare<R>& o : originali)
        if (o.copia >= 0) da[size_t(o.copia)] = &o;
    // Each copy as written, its own fingerprint in its origin: acted on in
    // this year, it no longer matches. Each depends on its own deadline
    // alone: made side by side.
    std::vector<VmxRecord> records(aperte.size());
    perognuno(aperte.size(), [&](std::size_t i) {
        const DaSegnare<R>& o = *da[i];
        impostaorigine(aperte[i].riservato10,
                       origineriporto(o.chiave, improntariporto(o.r), corsa, improntavoce(o.r)));
        records[i] = copiasuggellata(aperte[i]);
    }, sentito);
    std::vector<QString> copie;
    if (!inseriscinumerati(hcorrente, QString::fromLatin1(contatore), records, posizioni, &copie, sentito))
        return false;
    for (auto& [chiave, r, copia] : originali) {
        sentito();
        // The mark names the copy too: an item carried on from there is
        // followed to the year where it lives.
        if (copia >= 0) impostasegno(r.riservato10, segnoriporto(annolavoro, corsa, copie[size_t(copia)]));
        statoisam = VmxPut(hprecedente, chiave, r, 2);
        if (statoisam != 0) {
            erroriarchivi(4, posizioni.archivio, posizionelettura);
            return false;
        }
    }
    return true;
}

// A lock of the carry-over held at another workstation past the wait, in
// the archives of year `anno`: said in words, nothing written.
EsitoTrasferimento inuso(const QString& anno, QString* rifiuto) {
    if (rifiuto) *rifiuto = testoscadenzarioinuso(anno);
    return EsitoTrasferimento::inuso;
}

// Record "1" of the working year's "ct" in `bufctr`, read, and on the first
// run written, under its lock, held to the commit: the year's identity is
// known, and two workstations never carry the same deadlines twice.
class EsercizioBloccato {
public:
    EsercizioBloccato() = default;
    EsercizioBloccato(const EsercizioBloccato&) = delete;
    EsercizioBloccato& operator=(const EsercizioBloccato&) = delete;
    ~EsercizioBloccato() {
        if (preso_) VmxUnlock(hct, uno);
    }
    // None when the record is locked and read; else how the run ends.
    std::optional<EsitoTrasferimento> prendi(QString* rifiuto) {
        statoisam = bloccarecord(hct, uno);
        // Another workstation carrying into this year holds it past the wait.
        if (statoisam == 3) return inuso(annolavoro, rifiuto);
        if (statoisam != 0) {
            erroriarchivi(5, 2, 1077);
            return EsitoTrasferimento::fallito;
        }
        preso_ = true;
        QString trovata, chiave;
        statoisam = VmxGet(hct, 0, 1, uno, trovata, chiave, bufctr);
        if (statoisam != 0) {
            erroriarchivi(5, 2, 1077);
            return EsitoTrasferimento::fallito;
        }
        return std::nullopt;
    }
    const QString uno = QStringLiteral("1");

private:
    bool preso_ = false;
};

// The archives of the carry-over: the working year's deadlines (the shared
// handles) and the previous year's, under handles of their own; each closed
// at the end, a close reported.
struct ArchiviTrasferimento {
    qint32 hsdprec = 0, hsfprec = 0;
    bool sdaperto = false, sfaperto = false;
    ArchiviTrasferimento() = default;
    ArchiviTrasferimento(const ArchiviTrasferimento&) = delete;
    ArchiviTrasferimento& operator=(const ArchiviTrasferimento&) = delete;
    ~ArchiviTrasferimento() {
        if (hsdprec) {
            statoisam = VmxClose(hsdprec);
            erroriarchivi(3, 17, 2225);
        }
        if (hsfprec) {
            statoisam = VmxClose(hsfprec);
            erroriarchivi(3, 19, 2230);
        }
        if (sdaperto) chiudisd();
        if (sfaperto) chiudisf();
    }
    // Every archive open before anything is written: a half that cannot be
    // read stops the whole run. False after a reported failure.
    bool apri(const QString& annoprecedente) {
        aprisd();
        if (statoisam != 0) return false;
        sdaperto = true;
        aprisf();
        if (statoisam != 0) return false;
        sfaperto = true;
        statoisam =
            VmxOpen(nomearchivio(QStringLiteral("sd"), annoprecedente, codazienda), 0, 3, hsdprec, VmxPassword);
        erroriarchivi(2, 17, 2221);
        if (statoisam != 0) return false;
        statoisam =
            VmxOpen(nomearchivio(QStringLiteral("sf"), annoprecedente, codazienda), 0, 3, hsfprec, VmxPassword);
        erroriarchivi(2, 19, 2226);
        return statoisam == 0;
    }
};

// What the carry-over read to carry, in both halves: the copies to write
// (raccogli's `aperte`) and the previous year's deadlines to mark.
struct Raccolta {
    std::vector<recscadenzacliente> clienti;
    std::vector<recscadenzafornitore> fornitori;
    std::vector<DaSegnare<recscadenzacliente>> clientiprecedenti;
    std::vector<DaSegnare<recscadenzafornitore>> fornitoriprecedenti;
};

// The carry-over's progress: the walks over the previous year are the
// run's length.
struct ConteggioTrasferimento {
    const ui::Avanzamento& avanzamento;
    qint64 totale = 0, fatti = 0;
    // A deadline of the walks dealt with.
    void passo() { ui::avanza(avanzamento, ++fatti, totale); }
    // The figures the walks reached told again while the writes go on.
    void sentito() const { ui::avanza(avanzamento, fatti, totale); }
};

// The read of the carry-over: the copies the working year holds already,
// then each half of the previous year walked for its unpaid deadlines not
// yet carried (raccogli) into `raccolta`, the walks reported to `conteggio`.
// A posting of the previous year holding a deadline is waited for; one held
// past the wait stops the run before anything is written. None when all
// was read; else how the run ends.
std::optional<EsitoTrasferimento> leggidariportare(const ArchiviTrasferimento& archivi,
                                                   const QString& annoprecedente, const recesercizio& esercizio,
                                                   const QString& corsa, bool anteriore,
                                                   ConteggioTrasferimento& conteggio, Raccolta& raccolta,
                                                   QString* rifiuto) {
    // The copies this year holds already, by the key of their originals.
    CopieRiportate copieclienti, copiefornitori;
    statoisam = copieriportate(hsd, QStringLiteral("sd"), copieclienti);
    erroriarchivi(5, 17, 2224);
    if (statoisam != 0) return EsitoTrasferimento::fallito;
    statoisam = copieriportate(hsf, QStringLiteral("sf"), copiefornitori);
    erroriarchivi(5, 19, 2229);
    if (statoisam != 0) return EsitoTrasferimento::fallito;
    conteggio.totale =
        conteggio.avanzamento ? quantirecord(archivi.hsdprec) + quantirecord(archivi.hsfprec) : 0;
    const std::function<void()> passo = [&conteggio] { conteggio.passo(); };
    ui::avanza(conteggio.avanzamento, 0, conteggio.totale);
    if (!raccogli(archivi.hsdprec, 17, 2221, esercizio, corsa, anteriore, copieclienti, raccolta.clienti,
                  raccolta.clientiprecedenti, passo) ||
        !raccogli(archivi.hsfprec, 19, 2226, esercizio, corsa, anteriore, copiefornitori, raccolta.fornitori,
                  raccolta.fornitoriprecedenti, passo))
        return statoisam == 3 ? inuso(annoprecedente, rifiuto) : EsitoTrasferimento::fallito;
    return std::nullopt;
}

// The counters' locks before the transaction, as every posting takes
// its locks: waited for inside it, with the archives held, a posting of
// this year holding a counter (and the VAT table's lock, which postings
// of every year wait for) would wait in turn for the transaction to end,
// and both would give up. Released at the end.
struct ContatoriBloccati {
    std::vector<QString> presi;
    ContatoriBloccati() = default;
    ContatoriBloccati(const ContatoriBloccati&) = delete;
    ContatoriBloccati& operator=(const ContatoriBloccati&) = delete;
    ~ContatoriBloccati() {
        const qint16 stato = statoisam;
        for (const QString& c : presi) VmxUnlock(hpr, c);
        statoisam = stato;
    }
    // None when both are held; else how the run ends.
    std::optional<EsitoTrasferimento> prendi(QString* rifiuto) {
        for (const auto& [contatore, posizione] : {std::pair{"scaclird", 2222}, std::pair{"scafornrd", 2227}}) {
            statoisam = bloccarecord(hpr, QString::fromLatin1(contatore));
            if (statoisam == 3) return inuso(annolavoro, rifiuto);
            if (statoisam != 0) {
                erroriarchivi(5, 4, qint16(posizione));
                return EsitoTrasferimento::fallito;
            }
            presi.push_back(QString::fromLatin1(contatore));
        }
        return std::nullopt;
    }
};

// The writes of the carry-over: deadlines, their numbers, their marks in
// the previous year and the year's mark all or nothing: a failure leaves
// the counters as they were and the previous year's deadlines to be carried
// by the next run. `esercizio` is record "1" of the working year as read,
// `scritto` as run `corsa` records itself in it. False after a reported
// failure.
bool scrivitrasferimento(const ArchiviTrasferimento& archivi, Raccolta& raccolta, bool converti,
                         const QString& corsa, const recesercizio& esercizio, const recesercizio& scritto,
                         const QString& uno, const ConteggioTrasferimento& conteggio) {
    statoisam = VmxBeginTrans({hsd, hsf, hct, hpr, archivi.hsdprec, archivi.hsfprec});
    erroriarchivi(4, 2, 1085);
    if (statoisam != 0) return false;
    // The writes hold the figures the walks reached, the window served.
    const std::function<void()> sentito = [&conteggio] { conteggio.sentito(); };
    bool fatto = trasferiscimeta(hsd, raccolta.clienti, "scaclird", {2222, 2223, 17, 2224}, converti,
                                 archivi.hsdprec, raccolta.clientiprecedenti, corsa, 2221, sentito) &&
                 trasferiscimeta(hsf, raccolta.fornitori, "scafornrd", {2227, 2228, 19, 2229}, converti,
                                 archivi.hsfprec, raccolta.fornitoriprecedenti, corsa, 2226, sentito);
    if (fatto) {
        // The year records the run with what it carried; one that marked
        // nothing leaves the year's runs as they were.
        bufctw = scritto;
        const auto segnata = [&corsa](const auto& d) { return segnatodallacorsa(d.r.riservato10, corsa); };
        if (std::none_of(raccolta.clientiprecedenti.begin(), raccolta.clientiprecedenti.end(), segnata) &&
            std::none_of(raccolta.fornitoriprecedenti.begin(), raccolta.fornitoriprecedenti.end(), segnata))
            senzacorsa(bufctw, esercizio);
        // "Run at least once", as before the runs could be repeated.
        bufctw.scadenzetrasferite = QStringLiteral("n");
        statoisam = VmxPut(hct, uno, bufctw, 2);
        erroriarchivi(4, 2, 1085);
        fatto = statoisam == 0;
    }
    return chiuditransazione(fatto, 2, 1085);
}

}  // namespace

QString testoscadenzarioinuso(const QString& anno) {
    return QStringLiteral("Lo scadenzario dell'anno ") + anno +
           QStringLiteral(" è in uso in un'altra postazione: riprovare tra poco");
}

EsitoTrasferimento trasferiscescadenze(const QString& annoprecedente, bool converti, QString* rifiuto,
                                       const ui::Avanzamento& avanzamento, qint64* riportate) {
    QString testo;
    QString& ordine = rifiuto ? *rifiuto : testo;
    if (riportate) *riportate = 0;
    switch (ordineriporti(Riporto::scadenze, annoprecedente, ordine)) {
    case OrdineRiporti::fuoriordine: return EsitoTrasferimento::fuoriordine;
    case OrdineRiporti::fallito: return EsitoTrasferimento::fallito;
    case OrdineRiporti::inordine:
    case OrdineRiporti::ripetere: break;
    }
    EsercizioBloccato uno;
    if (const auto esito = uno.prendi(rifiuto)) return *esito;
    // The run's id, in the mark each carried deadline gets in the previous
    // year: a later run carries only what is not marked by a run this year
    // holds.
    const recesercizio esercizio = bufctr;
    recesercizio scritto = bufctr;
    const QString corsa = nuovacorsa(scritto, false);
    // Carried by the earlier version: what it carried is recognised first.
    const bool anteriore = riportoanteriore(bufctr, false);

    ui::Clessidra clessidra;

    ArchiviTrasferimento archivi;
    if (!archivi.apri(annoprecedente)) return EsitoTrasferimento::fallito;
    Raccolta raccolta;
    ConteggioTrasferimento conteggio{avanzamento};
    if (const auto esito =
            leggidariportare(archivi, annoprecedente, esercizio, corsa, anteriore, conteggio, raccolta, rifiuto))
        return *esito;
    ContatoriBloccati contatori;
    if (const auto esito = contatori.prendi(rifiuto)) return *esito;
    if (!scrivitrasferimento(archivi, raccolta, converti, corsa, esercizio, scritto, uno.uno, conteggio))
        return EsitoTrasferimento::fallito;
    ui::avanza(avanzamento, conteggio.totale, conteggio.totale);
    if (riportate) *riportate = qint64(raccolta.clienti.size() + raccolta.fornitori.size());
    return EsitoTrasferimento::trasferito;
}
