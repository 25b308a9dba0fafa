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

// An unpaid deadline of the previous year the run deals with, known by its
// key there: carried (`segno` empty), or only marked with `segno` (its copy
// found in the working year already). The record itself is read again when
// it is written: a run keeps the keys of a year's deadlines, not the
// deadlines.
struct DaRiportare {
    QString chiave;
    QString segno;
};

// Whether deadline `r` of the previous year is left to carry: unpaid, and
// no run the working year holds (`corse`) carried it.
template <class R>
bool dariportare(const R& r, const QStringList& corse) {
    return r.datapagamento.isEmpty() && !segnovalido(segnodi(r.riservato10), annolavoro, corse);
}

// What a run does with the deadline `r` left to carry, under `chiave`: the
// mark it only sets when its copy is here already (the previous year
// restored from before the run that carried it, say), "" when it carries
// it. Only its own copy: one another item left under the same key, or
// another instalment alike, is no copy of it. With `anteriore`
// (riportoanteriore) an unmarked deadline whose copy the working year
// holds by the earlier version's rule (copiaanteriore) is only marked too.
template <class R>
QString segnosolo(const R& r, const QString& chiave, bool anteriore, const CopieRiportate& copie,
                  const QString& corsa, const QStringList& corse) {
    if (const CopiaRiportata* c = copiadi(copie, chiave, r, annolavoro, corse))
        return segnoriporto(annolavoro, corsadellacopia(*c, corse, corsa), c->chiave);
    const qint32 hcorrente = std::is_same_v<R, recscadenzafornitore> ? hsf : hsd;
    if (anteriore && segnodi(r.riservato10).isEmpty() && copiaanteriore(hcorrente, r))
        return segnoriporto(annolavoro, corsa);
    return {};
}

// The unpaid deadlines of the previous year's archive `hprecedente` not yet
// carried into the working year (their mark names no run of it that record
// "1" `ct` holds), in its key order, each with what the run does with it
// (segnosolo), into `voci`. The archive's carry-over lock (chiaveriporto)
// is taken first and held to the end of the run, so a payment that takes a
// deadline lock meanwhile is refused (bloccascadenza); one that held a lock
// before is waited for, deadline by deadline, and the choice is made again
// on what the archive holds now when anybody wrote it since the walk. The
// deadlines are not held to the commit: thousands of locks held at once
// would make every lock of the file slow. False after a reported failure;
// false with `statoisam` 3 and no report when a lock of the archive stayed
// held elsewhere past the wait (the caller says so in words).
template <class R>
bool raccogli(qint32 hprecedente, qint16 archivio, qint16 posizionelettura, const recesercizio& ct,
              const QString& corsa, bool anteriore, const CopieRiportate& copie, std::vector<DaRiportare>& voci,
              const std::function<void()>& passo) {
    statoisam = bloccarecord(hprecedente, chiaveriporto);
    if (statoisam != 0) {
        if (statoisam != 3) erroriarchivi(5, archivio, posizionelettura);
        return false;
    }
    const quint32 versione = VmxVersione(hprecedente);
    // The year's runs, read once for the walk.
    const QStringList corse = riportidellanno(ct);
    R r;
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
        if (!dariportare(r, corse)) return true;
        const QString chiave = QString::fromUtf8(primaria);
        voci.push_back({chiave, segnosolo(r, chiave, anteriore, copie, corsa, corse)});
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
    std::vector<QString> parte;
    for (std::size_t inizio = 0; inizio < voci.size(); inizio += gruppo) {
        parte.clear();
        for (std::size_t i = inizio; i < std::min(voci.size(), inizio + gruppo); ++i) parte.push_back(voci[i].chiave);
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
    std::vector<QString> chiavi;
    chiavi.reserve(voci.size());
    for (const DaRiportare& v : voci) chiavi.push_back(v.chiave);
    voci.clear();
    statoisam = VmxGetChiavi(hprecedente, chiavi, [&](const QString& chiave, QByteArrayView dati) {
        if (!decodifica(dati, r))
            leggibili = false;
        else if (dariportare(r, corse))
            voci.push_back({chiave, segnosolo(r, chiave, anteriore, copie, corsa, corse)});
    });
    if (statoisam == 0 && !leggibili) statoisam = 7;
    if (statoisam != 0) {
        erroriarchivi(5, archivio, posizionelettura);
        return false;
    }
    return true;
}

// The deadlines of `voci` from `inizio`, a pass's worth, read from the
// previous year's archive `hprecedente` as it stands inside the run's
// transaction: `trovata` gets each one still left to carry (dariportare)
// with its place in `voci`; one paid or deleted since the walk stays
// behind. False after a failed read, reported as a read of that archive at
// `posizionelettura`. The next pass's start in `inizio`.
template <class R, class F>
bool leggipassata(qint32 hprecedente, const std::vector<DaRiportare>& voci, std::size_t& inizio,
                  const QStringList& corse, qint16 archivio, qint16 posizionelettura, F trovata) {
    constexpr std::size_t passata = 1024;
    const std::size_t fine = std::min(voci.size(), inizio + passata);
    std::vector<QString> chiavi;
    chiavi.reserve(fine - inizio);
    for (std::size_t i = inizio; i < fine; ++i) chiavi.push_back(voci[i].chiave);
    std::size_t i = inizio;
    bool leggibili = true;
    R r;
    statoisam = VmxGetChiavi(hprecedente, chiavi, [&](const QString& chiave, QByteArrayView dati) {
        while (i < fine && voci[i].chiave != chiave) ++i;
        if (!decodifica(dati, r))
            leggibili = false;
        else if (i < fine && dariportare(r, corse))
            trovata(i, r);
    });
    inizio = fine;
    if (statoisam == 0 && !leggibili) statoisam = 7;
    if (statoisam == 0) return true;
    erroriarchivi(5, archivio, posizionelettura);
    return false;
}

// The invoices of the deadlines carried into euro (scadenzeineuro): what
// the converted amounts of an invoice's deadlines miss of their lire sum
// converted goes on the one due first (the first in key order among equal
// dates), where the deadline schedule puts its remainder; so an invoice's
// carried deadlines add up to what it still owes, converted. A deadline that
// names no invoice is converted alone.
struct Fattura {
    Importo lire, euro;
    QString prima, scadenza;  // the key and due date of the one due first
};
using FattureInEuro = std::map<std::tuple<QString, QString, QString>, Fattura>;

template <class R>
void aggiungiineuro(FattureInEuro& fatture, const QString& chiave, R s) {
    if (s.numerofattura.trimmed().isEmpty() && s.datafattura.trimmed().isEmpty()) return;
    Fattura& f = fatture[{s.numerofattura, s.datafattura, s.intestatario}];
    f.lire = f.lire + Importo::dadouble(s.importo);
    if (f.prima.isEmpty() || s.datascadenza < f.scadenza) {
        f.prima = chiave;
        f.scadenza = s.datascadenza;
    }
    f.euro = f.euro + Importo::dadouble(lireineuro(s.importo));
}

template <class R>
void ineuro(const FattureInEuro& fatture, const QString& chiave, R& s) {
    lireineuro(s.importo);
    if (s.numerofattura.trimmed().isEmpty() && s.datafattura.trimmed().isEmpty()) return;
    const auto f = fatture.find({s.numerofattura, s.datafattura, s.intestatario});
    if (f == fatture.end() || f->second.prima != chiave) return;
    double totale = f->second.lire.adouble();
    lireineuro(totale);
    s.importo = (Importo::dadouble(s.importo) + (Importo::dadouble(totale) - f->second.euro)).adouble();
}

// One half of the carry-over, inside the caller's transaction: the
// deadlines raccogli chose, in passes of a thousand read again by their
// keys, each carried one copied (copiascadenza), given its origin (where it
// came from: its original's key and what that held) and sealed, inserted
// into the open current archive under the next numbers of its counter
// (NumerazioneInCorso), in euro when `converti`; and each one marked in the
// previous year's archive (`hprecedente`): a carried one with run `corsa`
// and the key of its copy, so the old year knows from the deadline itself
// that it lives here now and a later run passes it over. `riportate` counts
// the copies, `segnate` tells whether any mark names `corsa`. False after
// a reported failure; a failed mark is reported as a read of that archive
// at `posizionelettura`. `sentito` is called at each deadline sealed,
// written and marked: the run's window is served while it writes.
template <class R>
bool trasferiscimeta(qint32 hcorrente, const std::vector<DaRiportare>& voci, const char* contatore,
                     const PosizioniNumerazione& posizioni, bool converti, qint32 hprecedente,
                     const QStringList& corse, const QString& corsa, qint16 posizionelettura,
                     const std::function<void()>& sentito, qint64& riportate, bool& segnate) {
    const qint16 archivio = posizioni.archivio;
    // In euro, the invoices' remainders first: a pass over what is carried.
    FattureInEuro fatture;
    for (std::size_t inizio = 0; converti && inizio < voci.size();)
        if (!leggipassata<R>(hprecedente, voci, inizio, corse, archivio, posizionelettura,
                             [&](std::size_t i, const R& r) {
                                 if (voci[i].segno.isEmpty()) aggiungiineuro(fatture, voci[i].chiave, r);
                             }))
            return false;
    NumerazioneInCorso numerazione(hcorrente, QString::fromLatin1(contatore), posizioni);
    if (!numerazione.apri()) return false;
    struct Letta {
        std::size_t voce;
        R r;
        R copia;
        VmxRecord record;
    };
    std::vector<Letta> lette;
    for (std::size_t inizio = 0; inizio < voci.size();) {
        lette.clear();
        if (!leggipassata<R>(hprecedente, voci, inizio, corse, archivio, posizionelettura,
                             [&](std::size_t i, const R& r) { lette.push_back({i, r, R{}, {}}); }))
            return false;
        // Each copy as written, its own fingerprint in its origin: acted on
        // in this year, it no longer matches. Each depends on its own
        // deadline alone: made side by side.
        perognuno(lette.size(), [&](std::size_t i) {
            Letta& l = lette[i];
            if (!voci[l.voce].segno.isEmpty()) return;
            copiascadenza(l.r, l.copia);
            // The mark of the document that wrote it names that year's
            // registration: carried as it is, it never passes for one of
            // the new year's documents.
            l.copia.riservato9 = l.r.riservato9;
            if (converti) ineuro(fatture, voci[l.voce].chiave, l.copia);
            impostaorigine(l.copia.riservato10,
                           origineriporto(voci[l.voce].chiave, improntariporto(l.r), corsa, improntavoce(l.r)));
            l.record = copiasuggellata(l.copia);
        }, sentito);
        for (Letta& l : lette) {
            sentito();
            QString segno = voci[l.voce].segno;
            if (segno.isEmpty()) {
                QString copia;
                if (!numerazione.inserisci(l.record, copia)) return false;
                ++riportate;
                // The mark names the copy too: an item carried on from
                // there is followed to the year where it lives.
                segno = segnoriporto(annolavoro, corsa, copia);
            }
            impostasegno(l.r.riservato10, segno);
            segnate = segnate || segnatodallacorsa(l.r.riservato10, corsa);
            statoisam = VmxPut(hprecedente, voci[l.voce].chiave, l.r, 2);
            if (statoisam != 0) {
                erroriarchivi(4, archivio, posizionelettura);
                return false;
            }
        }
    }
    return numerazione.chiudi();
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

// What the carry-over read to carry, in both halves: the keys of the
// previous year's deadlines to carry or mark (raccogli).
struct Raccolta {
    std::vector<DaRiportare> clienti, fornitori;
    // The working year's runs, as the walks read them.
    QStringList corse;
    // What the writes did: the copies written, whether a mark names the run.
    qint64 riportate = 0;
    bool segnate = false;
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
    raccolta.corse = riportidellanno(esercizio);
    if (!raccogli<recscadenzacliente>(archivi.hsdprec, 17, 2221, esercizio, corsa, anteriore, copieclienti,
                                      raccolta.clienti, passo) ||
        !raccogli<recscadenzafornitore>(archivi.hsfprec, 19, 2226, esercizio, corsa, anteriore, copiefornitori,
                                        raccolta.fornitori, passo))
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
    bool fatto = trasferiscimeta<recscadenzacliente>(hsd, raccolta.clienti, "scaclird", {2222, 2223, 17, 2224},
                                                     converti, archivi.hsdprec, raccolta.corse, corsa, 2221,
                                                     sentito, raccolta.riportate, raccolta.segnate) &&
                 trasferiscimeta<recscadenzafornitore>(hsf, raccolta.fornitori, "scafornrd",
                                                       {2227, 2228, 19, 2229}, converti, archivi.hsfprec,
                                                       raccolta.corse, corsa, 2226, sentito, raccolta.riportate,
                                                       raccolta.segnate);
    if (fatto) {
        // The year records the run with what it carried; one that marked
        // nothing leaves the year's runs as they were.
        bufctw = scritto;
        if (!raccolta.segnate) senzacorsa(bufctw, esercizio);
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
    if (riportate) *riportate = raccolta.riportate;
    return EsitoTrasferimento::trasferito;
}
