#include "warehouse/tradocs.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "year_end/finanno.h"
#include "year_end/ordineriporti.h"
#include "companies/registroaziende.h"
#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/progressivi.h"
#include "archives/riporti.h"
#include "archives/variabili.h"
#include "documents/conversione.h"
#include "documents/docsosp.h"
#include "documents/posta.h"
#include "documents/tipi.h"
#include "platform/controls/finestre.h"
#include "platform/ui/ui.h"
#include "warehouse/ricostruzione.h"

namespace {

const QString contatorexx = QStringLiteral("xx");
const QString recordesercizio = QStringLiteral("1");

struct Passaggio {
    qint16 chiave;       // the number key walked
    qint16 aperto;       // the open documents' kind in the open-documents list
    qint16 lettura;      // open and read of the previous "xx" (archive 12)
    qint16 contatore;    // read of counter "xx"; its write at the next
};
constexpr Passaggio passaggioconferme{2, sospesiconferme, posizioneconfermetradocs, 2305};
constexpr Passaggio passaggioordini{10, sospesiordini, posizioneordinitradocs, 2314};

// The first number from `numero` on that key `tipo` of the working year's
// "xx" (`hcorrente`) does not hold and no copy of the run keeps
// (`riservati`); 0 when none is left.
qint32 primolibero(qint32 hcorrente, qint16 tipo, qint32 numero, const std::set<qint32>& riservati) {
    while (numero <= posta::numeromassimo &&
           (riservati.count(numero) || numerooccupato(hcorrente, 0, tipo, numero)))
        ++numero;
    return numero <= posta::numeromassimo ? numero : 0;
}

// An open record of the previous year the run carries (or recognises),
// under its key there: the mark a recognised one gets (a carried one is
// marked with the key of its copy), the key its copy takes in the working
// year; its number and date of the kind carried. The record itself is not
// kept: the run reads it again by its key, inside its transaction, where it
// copies and where it marks it, a few hundred at a time, so that a year of
// open documents takes the memory of their keys.
struct Portato {
    QString chiave;
    QString segno;
    QString copia;
    QString numero;
    QString data;
};

// The stored records of `portati` from `inizio`, `quanti` of them, read
// from the previous year's "xx" (`hprecedente`) by their keys into `dati`
// (an empty one where a key is not found). False after a failed read,
// reported at `posizione`.
bool rileggi(qint32 hprecedente, const std::vector<Portato>& portati, std::size_t inizio, std::size_t quanti,
             std::vector<QByteArray>& dati, qint16 posizione) {
    std::vector<QString> chiavi;
    chiavi.reserve(quanti);
    for (std::size_t i = 0; i < quanti; ++i) chiavi.push_back(portati[inizio + i].chiave);
    dati.assign(quanti, QByteArray());
    std::size_t i = 0;
    statoisam = VmxGetChiavi(hprecedente, chiavi, [&](const QString& chiave, QByteArrayView letti) {
        while (i < quanti && chiavi[i] != chiave) ++i;
        if (i < quanti) dati[i] = letti.toByteArray();
    });
    erroriarchivi(5, 12, posizione);
    return statoisam == 0;
}

// The stage numbers (its first twelve fields) of the stored document
// `dati` into `d`, the record checked whole as decodifica checks it, the
// rest left as it was: false when it is no document.
bool stadi(QByteArrayView dati, recdocumento& d) {
    VmxLettura l(dati);
    if (!l.scorri(tracciati_dettaglio::campivmx<recdocumento>(), nullptr)) return false;
    l.riposiziona(0);
    for (size_t k = 1; k <= 12; ++k) l.testo(d.numero[k]);
    return true;
}

bool giudicaaperti(std::vector<std::pair<QString, QByteArray>>& aperti, const Passaggio& p, const QStringList& corse,
                   const QString& corsa, const CopieRiportate& copie, std::set<QString>& presi, bool porta,
                   std::vector<Portato>& portati, qint32 hcorrente, bool anteriore,
                   std::vector<Portato>& riconosciuti);

// The open records of kind `p` in the previous year's "xx" (`hprecedente`)
// that no earlier run marked `segno` and this run does not carry already
// (`presi`, keys), in the key's order. With `anteriore` (riportoanteriore,
// the previous year carried by the earlier version) one without a mark whose
// copy the working year's "xx" (`hcorrente`) holds by that version's rule
// goes to `riconosciuti`, to be marked and not carried again; without
// `porta` (a kind the run is not asked to carry) only those are taken.
bool raccoglitipo(qint32 hprecedente, const Passaggio& p, const recesercizio& ct, const QString& corsa,
                  const CopieRiportate& copie, std::set<QString>& presi, bool porta,
                  std::vector<Portato>& portati, const std::function<void()>& passo, qint32 hcorrente,
                  bool anteriore, std::vector<Portato>& riconosciuti) {
    QString trovata, chiave;
    QByteArrayView dati;
    // The year's runs, read once for the walk.
    const QStringList corse = riportidellanno(ct);
    // The walk reads each record's stages and keeps, as stored, those whose
    // stage is open, a few hundred at a time; what they are judged by is
    // read then, side by side (each depends on its own record alone), and
    // they are taken in the key's order. A record is decoded whole only
    // where its copy stands here, or where its copy is made other than from
    // its bytes.
    std::vector<std::pair<QString, QByteArray>> aperti;
    const auto leggi = [&](qint16 operazione, const QString& cerca) {
        statoisam = VmxGetVista(hprecedente, p.chiave, operazione, cerca, trovata, chiave, dati);
        if (statoisam == 0 && !stadi(dati, bufxxr)) statoisam = 7;
    };
    constexpr std::size_t gruppo = 512;
    // Records without a number of the kind stand first in its key.
    leggi(1, QStringLiteral("0"));
    if (statoisam == 1) leggi(2, QString());
    for (; statoisam == 0; leggi(2, QString())) {
        passo();
        if (documentosospeso(bufxxr, p.aperto)) aperti.emplace_back(chiave, dati.toByteArray());
        if (aperti.size() < gruppo) continue;
        if (!giudicaaperti(aperti, p, corse, corsa, copie, presi, porta, portati, hcorrente, anteriore, riconosciuti))
            return false;
        aperti.clear();
    }
    // Only the end of the key ends a walk that found everything.
    if (statoisam != 1) {
        erroriarchivi(5, 12, p.lettura);
        return false;
    }
    return giudicaaperti(aperti, p, corse, corsa, copie, presi, porta, portati, hcorrente, anteriore, riconosciuti);
}

// The open records `aperti` (key and stored bytes) of raccoglitipo's walk
// judged: each to carry into `portati`, to mark only into `riconosciuti`,
// or left. False after a report.
bool giudicaaperti(std::vector<std::pair<QString, QByteArray>>& aperti, const Passaggio& p, const QStringList& corse,
                   const QString& corsa, const CopieRiportate& copie, std::set<QString>& presi, bool porta,
                   std::vector<Portato>& portati, qint32 hcorrente, bool anteriore,
                   std::vector<Portato>& riconosciuti) {
    struct Giudizio {
        bool letto = false;
        bool riportato = false;  // by an earlier run this year holds
        QString campo;           // its carry field
        QString segno;           // the mark of the copy this year holds of it
        QString numero, data;    // of the kind walked
    };
    std::vector<Giudizio> giudizi(aperti.size());
    // The fields read of each, as stored.
    const int camponumero = numerocampo(bufxxr, &bufxxr.numero[size_t(p.chiave)]),
              campodata = numerocampo(bufxxr, &bufxxr.data[size_t(p.chiave)]),
              campo = numerodelcampo<recdocumento, &recdocumento::riservato43>();
    perognuno(aperti.size(), [&](std::size_t i) {
        Giudizio& g = giudizi[i];
        RecordScritto<recdocumento> scritto;
        g.letto = scritto.leggi(QByteArrayView(aperti[i].second));
        if (!g.letto) return;
        g.campo = scritto.testo(campo);
        g.numero = scritto.testo(camponumero);
        g.data = scritto.testo(campodata);
        // Carried by an earlier run this year holds: it lives here already.
        g.riportato = segnovalido(segnodi(g.campo), annolavoro, corse);
        // Its copy is here already (the previous year restored from before
        // the run that carried it, say): only marked, never carried twice.
        // Only its own copy: one another document left under the same key,
        // or one alike with other lines, is no copy of it. What it held is
        // judged on the whole record, read only where a copy stands.
        if (!g.riportato && copie.find(aperti[i].first) != copie.end()) {
            thread_local recdocumento d;
            g.letto = decodifica(QByteArrayView(aperti[i].second), d);
            if (!g.letto) return;
            if (const CopiaRiportata* c = copiadi(copie, aperti[i].first, d, annolavoro, corse))
                g.segno = segnoriporto(annolavoro, corsadellacopia(*c, corse, corsa), c->chiave);
        }
    }, {});
    for (std::size_t i = 0; i < aperti.size(); ++i) {
        auto& [chiaveaperto, stored] = aperti[i];
        const Giudizio& g = giudizi[i];
        if (!g.letto) {
            statoisam = 7;
            erroriarchivi(5, 12, p.lettura);
            return false;
        }
        if (g.riportato) continue;
        QString segno = g.segno;
        if (segno.isEmpty() && anteriore && segnodi(g.campo).isEmpty()) {
            // Its own buffer: the walk's stages stand in the shared one.
            thread_local recdocumento d;
            if (!decodifica(QByteArrayView(stored), d)) {
                statoisam = 7;
                erroriarchivi(5, 12, p.lettura);
                return false;
            }
            if (copiaanteriore(hcorrente, d)) segno = segnoriporto(annolavoro, corsa);
        }
        if (segno.isEmpty() && !porta) continue;
        if (!presi.insert(chiaveaperto).second) continue;
        (segno.isEmpty() ? portati : riconosciuti).push_back({chiaveaperto, segno, {}, g.numero, g.data});
    }
    return true;
}

// The records `portati` of kind `p`, read again from the previous year's
// "xx" (`hprecedente`), copied under the next values of counter
// "xx" into the working year's "xx" (`hcorrente`) under a number of their
// kind that is free there, their figures turned from lire to euro when
// `converti`. A copy whose number the working year holds takes the first
// one held neither there nor by another copy of the run; the others keep
// theirs. The counter, whose lock the caller holds, is read once and
// written once, at the value of the last copy. False after a report.
// `sentito` is called as the copies are made and written.
bool trasferiscitipo(qint32 hprecedente, qint32 hcorrente, const Passaggio& p, std::vector<Portato>& portati,
                     bool converti,
                     const QString& corsa, std::vector<Rinumerazione>& rinumerati,
                     const std::function<void()>& sentito) {
    if (portati.empty()) return true;
    const auto k = size_t(p.chiave);
    std::set<qint32> numeri;
    for (const Portato& d : portati) numeri.insert(d.numero.toInt());
    // The numbers the copies of the run took so far.
    std::set<qint32> presi;
    // Its own buffer: raising a kind's number counter uses the shared ones.
    recprogressivo contatore;
    bool letto = false;
    qint32 valore = 0;
    // A few hundred at a time: the numbers in order, then the copies made
    // and sealed side by side (each depends on its own document alone),
    // then written in order.
    constexpr std::size_t gruppo = 256;
    std::vector<QString> rinumerato;
    std::vector<VmxRecord> records;
    std::vector<char> letti;
    std::vector<QByteArray> dati;
    for (std::size_t inizio = 0; inizio < portati.size(); inizio += gruppo) {
        const std::size_t quanti = std::min(gruppo, portati.size() - inizio);
        if (!rileggi(hprecedente, portati, inizio, quanti, dati, p.lettura)) return false;
        rinumerato.assign(quanti, QString());
        for (std::size_t i = 0; i < quanti; ++i) {
            const Portato& d = portati[inizio + i];
            // Two documents of one kind with one number could not be told
            // apart by the windows that look a document up by its number.
            const qint32 numero = d.numero.toInt();
            if (presi.count(numero) || numerooccupato(hcorrente, 0, p.chiave, numero)) {
                std::set<qint32> riservati = numeri;
                riservati.insert(presi.begin(), presi.end());
                const qint32 libero = primolibero(hcorrente, p.chiave, numero, riservati);
                if (libero == 0) {
                    ui::beep();
                    return false;
                }
                rinumerati.push_back({p.chiave, d.numero, d.data, numerocinque(libero)});
                rinumerato[i] = numerocinque(libero);
                // Reported where an issue reports its kind's counter.
                if (!posta::alzacontatore(tipidocumento()[k].contatore, libero, d.data, 1261, 1262))
                    return false;
            }
            presi.insert(rinumerato[i].isEmpty() ? numero : rinumerato[i].toInt());
            sentito();
        }
        records.assign(quanti, VmxRecord{});
        letti.assign(quanti, 0);
        perognuno(quanti, [&](std::size_t i) {
            const Portato& d = portati[inizio + i];
            RecordScritto<recdocumento> scritto;
            if (dati[i].isEmpty() || !scritto.leggi(QByteArrayView(dati[i]))) return;
            letti[i] = 1;
            // The copy is the working year's own: no mark of a carry-over,
            // only where it came from, its own fingerprint in it. One that
            // takes the original as it is stored is made from its bytes.
            if (!converti && rinumerato[i].isEmpty() && copiadocumentointera(scritto)) {
                records[i] = copiasuggellata(
                    scritto, origineriporto(d.chiave, improntariporto(scritto), corsa, improntavoce(scritto)));
                return;
            }
            thread_local recdocumento originale;
            decodifica(QByteArrayView(dati[i]), originale);
            recdocumento copia;
            copiadocumento(originale, copia);
            copia.riservato43.clear();
            impostaorigine(copia.riservato43, origineriporto(d.chiave, improntariporto(originale), corsa,
                                                             improntavoce(originale)));
            if (converti) documentoineuro(copia);
            if (!rinumerato[i].isEmpty()) copia.numero[k] = rinumerato[i];
            records[i] = copiasuggellata(copia);
        }, sentito);
        if (std::find(letti.begin(), letti.end(), 0) != letti.end()) {
            statoisam = 7;
            erroriarchivi(5, 12, p.lettura);
            return false;
        }
        for (std::size_t i = 0; i < quanti; ++i) {
            if (!letto) {
                QString trovata, primaria;
                statoisam = VmxGet(hpr, 0, 1, contatorexx, trovata, primaria, contatore);
                if (statoisam != 0) {
                    erroriarchivi(5, 4, p.contatore);
                    return false;
                }
                valore = contatore.valore;
                letto = true;
            }
            iddocumento = chiaveotto(++valore);
            if (!scrivixx(hcorrente, records[i])) return false;
            portati[inizio + i].copia = iddocumento;
            // An id already in use was passed: the counter follows the one
            // written.
            valore = iddocumento.toInt();
            sentito();
        }
    }
    contatore.valore = valore;
    statoisam = VmxPut(hpr, contatorexx, contatore, 0);
    if (statoisam != 0) {
        erroriarchivi(4, 4, qint16(p.contatore + 1));
        return false;
    }
    return true;
}

// Each record carried marked in the previous year's "xx" (`hprecedente`)
// with run `corsa` and the key of its copy, in the run's transaction, and
// each one recognised with the mark it was given: the old year knows from
// the document itself that it lives in the working year now. The mark is
// written into the record as stored (read again by its key), nothing else
// of it changed: a few hundred records made side by side, then written in
// order. `segnate` tells whether a mark names `corsa`.
bool segnatrasferiti(qint32 hprecedente, const std::vector<Portato>& portati, const QString& corsa,
                     qint16 posizione, const std::function<void()>& sentito, bool& segnate) {
    constexpr std::size_t gruppo = 256;
    const int campo = numerodelcampo<recdocumento, &recdocumento::riservato43>();
    std::vector<VmxRecord> segnati;
    std::vector<char> fatti, dellacorsa;
    std::vector<QByteArray> dati;
    for (std::size_t inizio = 0; inizio < portati.size(); inizio += gruppo) {
        const std::size_t quanti = std::min(gruppo, portati.size() - inizio);
        if (!rileggi(hprecedente, portati, inizio, quanti, dati, posizione)) return false;
        segnati.assign(quanti, VmxRecord{});
        fatti.assign(quanti, 0);
        dellacorsa.assign(quanti, 0);
        perognuno(quanti, [&](std::size_t i) {
            const Portato& d = portati[inizio + i];
            RecordScritto<recdocumento> scritto;
            if (dati[i].isEmpty() || !scritto.leggi(QByteArrayView(dati[i]))) return;
            QString carry = scritto.testo(campo);
            impostasegno(carry, d.copia.isEmpty() ? d.segno : segnoriporto(annolavoro, corsa, d.copia));
            dellacorsa[i] = segnatodallacorsa(carry, corsa) ? 1 : 0;
            fatti[i] = conilcampo<recdocumento>(dati[i], carry, segnati[i]);
        }, sentito);
        segnate = segnate || std::find(dellacorsa.begin(), dellacorsa.end(), 1) != dellacorsa.end();
        for (std::size_t i = 0; i < quanti; ++i) {
            statoisam = fatti[i] ? VmxPut(hprecedente, portati[inizio + i].chiave, segnati[i], 2) : qint16(7);
            if (statoisam != 0) {
                erroriarchivi(4, 12, posizione);
                return false;
            }
            sentito();
        }
    }
    return true;
}

using EsitoTrasferimento = EsitoTrasferimentoDocumenti;

// Every archive of the transfer, open before any lock is taken; closed at
// the end, the caller's status kept.
struct ArchiviTrasferimento {
    qint32 precedente = 0, corrente = 0, prprecedente = 0;
    bool articoli = false;
    ~ArchiviTrasferimento() {
        const qint16 stato = statoisam;
        if (precedente) VmxClose(precedente);
        if (corrente) VmxClose(corrente);
        if (prprecedente) VmxClose(prprecedente);
        if (articoli) VmxClose(hma);
        statoisam = stato;
    }
};

// The previous year's "xx" and counters when a kind is carried
// (`precedenti`), the current "xx" and the articles. False after a report.
bool apritrasferimento(ArchiviTrasferimento& archivi, const QString& annoprecedente, bool precedenti,
                       const Passaggio& primo) {
    if (precedenti) {
        statoisam = VmxOpen(nomearchivio(QStringLiteral("xx"), annoprecedente, codazienda), 0, 3,
                            archivi.precedente, VmxPassword);
        erroriarchivi(2, 12, primo.lettura);
        if (statoisam != 0) {
            archivi.precedente = 0;
            return false;
        }
        // The previous year's counters, for the lock of "xx" alone. A year
        // without them has no posting of documents to wait for.
        statoisam = VmxOpen(nomearchivio(QStringLiteral("pr"), annoprecedente, codazienda), 0, 3,
                            archivi.prprecedente, VmxPassword);
        if (statoisam != 0) archivi.prprecedente = 0;
        if (statoisam == 13) statoisam = 0;
        erroriarchivi(2, 4, primo.contatore);
        if (statoisam != 0) return false;
    }
    // The current "xx" in the transaction: every copy is written through it.
    apriarchivio(nomearchivio(QStringLiteral("xx")), archivi.corrente, 12, 37);
    if (statoisam != 0) {
        archivi.corrente = 0;
        return false;
    }
    // The articles too: their committed and ordered quantities are part of
    // the transfer.
    aprima();
    if (statoisam != 0) return false;
    archivi.articoli = true;
    return true;
}

// The locks, counter "xx" before "ct" as a document posting takes it, then
// the previous year's counter "xx", which every posting of that year's
// documents takes: no document of another workstation takes a key or a
// number meanwhile, no second run goes at the same time, and a posting of
// the previous year reads its document again after the marks are committed
// (and is refused), or ends before the walk reads it. No posting holds a
// lock of one year while it waits for one of the other. All are held to the
// end of the transaction; each is released before any box shows.
struct BlocchiTrasferimento {
    bool xx = false, ct = false;
    qint32 xxprecedente = 0;
    void rilascia() {
        const qint16 stato = statoisam;
        if (xx) VmxUnlock(hpr, contatorexx);
        if (ct) VmxUnlock(hct, recordesercizio);
        if (xxprecedente) VmxUnlock(xxprecedente, contatorexx);
        xx = ct = false;
        xxprecedente = 0;
        statoisam = stato;
    }
    ~BlocchiTrasferimento() { rilascia(); }
};

// Every lock taken and the year's record "1" read into `bufctr`: nothing
// when all went well, else the outcome, told.
//
// Against the deadline carry-over, which takes "ct" record "1" first and
// then the previous year's deadlines and this year's deadline counters: no
// posting that holds one of those counters waits for counter "xx" (an issue
// takes "xx" first, a registration never takes it), so the two runs never
// wait for each other in a ring. A lock held past the wait all the same (a
// posting kept open, a run at another workstation) is said in words, naming
// the year, and nothing is written.
std::optional<EsitoTrasferimento> bloccatrasferimento(BlocchiTrasferimento& blocchi,
                                                      const ArchiviTrasferimento& archivi, const Passaggio& primo,
                                                      const QString& annoprecedente, QString* rifiuto) {
    using E = EsitoTrasferimento;
    const auto rinuncia = [&blocchi, &rifiuto](qint16 archivio, qint16 posizione, const QString& anno) {
        blocchi.rilascia();
        if (statoisam == 3) {
            if (rifiuto) *rifiuto = testodocumentiinuso(anno);
            return E::inuso;
        }
        erroriarchivi(5, archivio, posizione);
        return E::fallito;
    };
    statoisam = bloccarecord(hpr, contatorexx);
    if (statoisam != 0) return rinuncia(4, primo.contatore, annolavoro);
    blocchi.xx = true;
    statoisam = bloccarecord(hct, recordesercizio);
    if (statoisam != 0) return rinuncia(2, posizionelettureesercizio, annolavoro);
    blocchi.ct = true;
    if (archivi.prprecedente) {
        statoisam = bloccarecord(archivi.prprecedente, contatorexx);
        if (statoisam != 0) return rinuncia(4, primo.contatore, annoprecedente);
        blocchi.xxprecedente = archivi.prprecedente;
    }
    QString trovata, chiave;
    statoisam = VmxGet(hct, 0, 1, recordesercizio, trovata, chiave, bufctr);
    // Never a mark written over the other fields from a stale buffer.
    if (statoisam != 0) return rinuncia(2, posizionelettureesercizio, annolavoro);
    return std::nullopt;
}

// What a run carries, kind by kind, and what it recognises as carried by the
// earlier version. A record open both as a confirmation and as a supplier
// order is carried once, with the confirmations (`presi`, keys).
struct Raccolta {
    std::set<QString> presi;
    std::vector<Portato> conferme, ordini, riconosciuti;
    // Whether a mark written names the run.
    bool segnate = false;
};

// Inside the transaction: the kinds asked for collected, copied into the
// working year and marked in the previous one. False after a report.
bool portaesegna(const ArchiviTrasferimento& archivi, bool conferme, bool ordini, bool converti,
                 const recesercizio& esercizio, const QString& corsa, Raccolta& r,
                 std::vector<Rinumerazione>& nuovi, const std::function<void()>& passo,
                 const std::function<void()>& sentito) {
    // Carried by the earlier version: what it carried is recognised first,
    // whichever kinds this run is asked for.
    const bool anteriore = riportoanteriore(bufctr, true);
    // The copies this year holds already, by the key of their originals:
    // whatever the previous year's records say, those are never carried
    // twice.
    CopieRiportate copie;
    const bool cerca = conferme || ordini || anteriore;
    if (cerca) {
        statoisam = copieriportate(archivi.corrente, QStringLiteral("xx"), copie);
        erroriarchivi(5, 12, 37);
    }
    return (!cerca || statoisam == 0) &&
           ((!conferme && !anteriore) ||
            raccoglitipo(archivi.precedente, passaggioconferme, esercizio, corsa, copie, r.presi, conferme,
                         r.conferme, passo, archivi.corrente, anteriore, r.riconosciuti)) &&
           ((!ordini && !anteriore) ||
            raccoglitipo(archivi.precedente, passaggioordini, esercizio, corsa, copie, r.presi, ordini, r.ordini,
                         passo, archivi.corrente, anteriore, r.riconosciuti)) &&
           trasferiscitipo(archivi.precedente, archivi.corrente, passaggioconferme, r.conferme, converti, corsa,
                           nuovi, sentito) &&
           trasferiscitipo(archivi.precedente, archivi.corrente, passaggioordini, r.ordini, converti, corsa, nuovi,
                           sentito) &&
           segnatrasferiti(archivi.precedente, r.conferme, corsa, passaggioconferme.lettura, sentito, r.segnate) &&
           segnatrasferiti(archivi.precedente, r.ordini, corsa, passaggioordini.lettura, sentito, r.segnate) &&
           segnatrasferiti(archivi.precedente, r.riconosciuti, corsa, passaggioconferme.lettura, sentito,
                           r.segnate);
}

// The year records the run with what it carried (`scritto`, which names
// the run); one that marked nothing leaves the year's runs as they were
// (`esercizio`). False after a report.
bool registracorsa(const Raccolta& r, const recesercizio& esercizio, const recesercizio& scritto) {
    bufctw = scritto;
    if (r.conferme.empty() && r.ordini.empty() && !r.segnate) senzacorsa(bufctw, esercizio);
    // "Run at least once", as before the runs could be repeated.
    bufctw.documentitrasferiti = QStringLiteral("n");
    statoisam = VmxPut(hct, recordesercizio, bufctw, 2);
    erroriarchivi(4, 2, posizionescritturaesercizio);
    return statoisam == 0;
}

}  // namespace

EsitoTrasferimentoDocumenti trasferiscidocumenti(const QString& annoprecedente, bool conferme, bool ordini,
                                                 std::vector<Rinumerazione>* rinumerati, bool converti,
                                                 QString* rifiuto, const ui::Avanzamento& avanzamento,
                                                 qint64* trasferiti) {
    using E = EsitoTrasferimentoDocumenti;
    std::vector<Rinumerazione> nuovi;
    if (trasferiti) *trasferiti = 0;
    if (!esisteanno(annoprecedente, codazienda)) return E::annoassente;
    QString testo;
    switch (ordineriporti(Riporto::documenti, annoprecedente, rifiuto ? *rifiuto : testo)) {
    case OrdineRiporti::fuoriordine: return E::fuoriordine;
    case OrdineRiporti::fallito: return E::fallito;
    case OrdineRiporti::inordine:
    case OrdineRiporti::ripetere: break;
    }
    const Passaggio& primo = conferme || !ordini ? passaggioconferme : passaggioordini;
    ArchiviTrasferimento archivi;
    if (!apritrasferimento(archivi, annoprecedente, conferme || ordini, primo)) return E::fallito;
    BlocchiTrasferimento blocchi;
    if (const auto esito = bloccatrasferimento(blocchi, archivi, primo, annoprecedente, rifiuto)) return *esito;
    // The run's id, in the mark each carried document gets in the previous
    // year: a later run carries only what is not marked by a run this year
    // holds.
    const recesercizio esercizio = bufctr;
    recesercizio scritto = bufctr;
    const QString corsa = nuovacorsa(scritto, true);

    ui::Clessidra clessidra;
    std::vector<qint32> transazione{hpr, archivi.corrente, hct, hma};
    if (archivi.precedente) transazione.push_back(archivi.precedente);
    statoisam = VmxBeginTrans(transazione);
    if (statoisam != 0) {
        blocchi.rilascia();
        erroriarchivi(4, 12, 84);
        return E::fallito;
    }
    const qint64 totale =
        avanzamento ? quantirecord(archivi.precedente) * ((conferme ? 1 : 0) + (ordini ? 1 : 0)) : 0;
    qint64 fatti = 0;
    const std::function<void()> passo = [&] { ui::avanza(avanzamento, std::min(++fatti, totale), totale); };
    // The writes hold the figures the walks reached, the window served.
    const std::function<void()> sentito = [&] { ui::avanza(avanzamento, std::min(fatti, totale), totale); };
    ui::avanza(avanzamento, 0, totale);
    Raccolta raccolta;
    bool fatto = portaesegna(archivi, conferme, ordini, converti, esercizio, corsa, raccolta, nuovi, passo, sentito) &&
                 registracorsa(raccolta, esercizio, scritto);
    // The opening carried the previous year's committed and ordered
    // quantities, which stand for documents this year may not hold: they
    // become those of the documents it holds with the copies, in the same
    // commit, so that no crash leaves the copies with the old figures.
    fatto = fatto && ricalcolaordini(archivi.corrente, sentito);
    // Released with the end of the transaction, before the reports held
    // inside it are shown.
    blocchi.rilascia();
    if (!chiuditransazione(fatto, 2, posizionescritturaesercizio)) return E::fallito;
    ui::avanza(avanzamento, totale, totale);
    if (rinumerati) *rinumerati = std::move(nuovi);
    if (trasferiti) *trasferiti = qint64(raccolta.conferme.size() + raccolta.ordini.size());
    return E::trasferito;
}

QString testodocumentiinuso(const QString& anno) {
    return QStringLiteral("I documenti dell'anno ") + anno +
           QStringLiteral(" sono in uso in un'altra postazione: riprovare tra poco");
}

QString rigarinumerazione(const Rinumerazione& r) {
    const auto numero = [](const QString& n) { return QString::number(n.toInt()); };
    return tipidocumento()[size_t(r.tipo)].didascalia + QStringLiteral(" n. ") + numero(r.numero) +
           QStringLiteral(" del ") + formattadata(chiaveadata(r.data)) + QStringLiteral(": nuovo n. ") +
           numero(r.nuovo);
}

TRADOCS::TRADOCS(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TRADOCS"));
    setWindowTitle(QStringLiteral("Trasferimento documenti sospesi"));
    controlli::bordofisso(this, Qt::Dialog);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    setFont(f);
    auto* v = new QVBoxLayout(this);
    for (const char* testo : {"ATTENZIONE", "Ogni esecuzione trasferisce solo i documenti non ancora trasferiti"}) {
        auto* l = new QLabel(QString::fromUtf8(testo), this);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: red"));
        v->addWidget(l);
    }
    // The line of the years in the window's font, whatever its width.
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label6 = new QLabel(annolavoro, this);
    Label6->setObjectName(QStringLiteral("Label6"));
    auto* anni = new QHBoxLayout;
    anni->addWidget(new QLabel(QStringLiteral("Trasferimento documenti sospesi dall'anno"), this));
    anni->addWidget(Label4);
    anni->addWidget(new QLabel(QStringLiteral("all'anno"), this));
    anni->addWidget(Label6);
    anni->addStretch();
    v->addSpacing(controlli::twip(0, 0, 0, 120).height());
    v->addLayout(anni);
    v->addSpacing(controlli::twip(0, 0, 0, 480).height());
    Check1 = new QCheckBox(QStringLiteral("Conferme ordine"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setChecked(true);
    Check4 = new QCheckBox(QStringLiteral("Ordini a fornitori"), this);
    Check4->setObjectName(QStringLiteral("Check4"));
    Check4->setChecked(true);
    // As at the opening of the year and the carry-over of the deadlines: a
    // year kept in lire followed by one kept in euro.
    Check2 = new QCheckBox(QStringLiteral("Converti in Euro"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    v->addWidget(Check1);
    v->addWidget(Check4);
    v->addWidget(Check2);
    v->addSpacing(controlli::twip(0, 0, 0, 480).height());
    auto* riga = new QFrame(this);
    riga->setFrameShape(QFrame::HLine);
    riga->setFrameShadow(QFrame::Sunken);
    v->addWidget(riga);
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    for (QPushButton* b : {Command1, Command2}) b->setMinimumSize(controlli::twip(0, 0, 1095, 375).size());
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);
    // Enter closes the window without a transfer.
    Command1->setAutoDefault(false);
    Command2->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &TRADOCS::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &TRADOCS::Command2_Click);

    appoggio2 = annovicino(annolavoro, -1);
    Label4->setText(appoggio2);
    controlli::centra(this, 2);
}

void TRADOCS::Command1_Click() {
    std::vector<Rinumerazione> rinumerati;
    QString rifiuto;
    qint64 trasferiti = 0;
    EsitoTrasferimentoDocumenti esito;
    {
        ui::Progresso progresso(this, QStringLiteral("Documenti dell'anno precedente esaminati"));
        esito = trasferiscidocumenti(appoggio2, Check1->isChecked(), Check4->isChecked(), &rinumerati,
                                     Check2->isChecked(), &rifiuto, progresso.avanzamento(), &trasferiti);
    }
    switch (esito) {
    case EsitoTrasferimentoDocumenti::annoassente:
        controlli::rifiuto(QStringLiteral("Archivi anno precedente non presenti"), QStringLiteral("Errore"));
        break;
    case EsitoTrasferimentoDocumenti::fuoriordine:
    case EsitoTrasferimentoDocumenti::inuso: controlli::rifiuto(rifiuto, QStringLiteral("Errore")); break;
    case EsitoTrasferimentoDocumenti::trasferito: {
        // What this run carried: a run repeated carries only what is new.
        QStringList righe{trasferiti == 0 ? QStringLiteral("Nessun nuovo documento da trasferire")
                                          : QStringLiteral("Documenti trasferiti: ") + QString::number(trasferiti)};
        if (!rinumerati.empty()) {
            righe << QStringLiteral("Documenti trasferiti con un nuovo numero:");
            for (const Rinumerazione& r : rinumerati) righe << rigarinumerazione(r);
        }
        // What this run brought reaches the year after only by its run.
        if (trasferiti > 0 && !rifiuto.isEmpty()) righe << rifiuto;
        ui::messaggio(righe.join(u'\n'), ui::ok, ui::informazione, windowTitle());
        break;
    }
    default: break;
    }
    ui::impostapuntatore(ui::normale);
    accept();
}

void TRADOCS::Command2_Click() { reject(); }
