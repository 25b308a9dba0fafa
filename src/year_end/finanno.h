#pragma once
// The year-end procedures: the archive set of the next year with the chart
// and the articles carried, the unpaid deadlines of the previous year
// carried into the working one, the chart and the articles copied into
// another company's year. Plain functions over the shared archives and
// buffers, no widget: a window gathers the choices, asks, calls, and shows
// the outcome. Archive failures are reported as they happen (erroriarchivi).
#include <QString>
#include <QtGlobal>

#include "platform/ui/ui.h"

// Reads the next record of a walk on key 0 of `handle` into `buffer`: true
// with a record. The end of the key order ends the walk; a read that keeps
// failing ends it after `tentativi` tries, reported (5, archivio, posizione).
template <class R>
bool prossimorecord(qint32 handle, R& buffer, QString& chiave, qint16 archivio, qint16 posizione, int tentativi = 3);

enum class EsitoNuovoAnno {
    aperto,     // the year is there, chart and articles carried
    esistente,  // the year exists, or another workstation is opening it: nothing written
    fallito,    // a failure, reported: nothing of the year is left, and it can be opened again
};

// Creates the archive set of `anno` for the current company, the counter
// "conto" carried as it stands once the chart is copied and never behind a
// code the copy holds; copies the chart under its own codes and the articles,
// stock on hand as the opening stock and the movement totals at 0, the last
// purchase price converted from lire when `converti`. All or nothing: the
// set is built in a folder of its own (cartellanuovoanno) and its archives
// take their places, "ct" last, only when every write has succeeded; the
// first failure is reported and ends the run. One run at a time on all the
// workstations of the working year. `avanzamento` hears the accounts and
// articles carried out of those the working year holds.
EsitoNuovoAnno aprinuovoanno(const QString& anno, bool converti, const ui::Avanzamento& avanzamento = {});

// Takes away what an opening of `anno` killed after its "ct" took its place
// left: its folder (cartellanuovoanno), with the second name of that "ct"
// the move may have left in it; the archives of the year stay. Nothing is
// touched while another workstation is opening a year. aprinuovoanno does
// it itself when the year exists.
void sgomberaapertura(const QString& anno);

enum class EsitoTrasferimento {
    trasferito,     // what was left to carry carried (perhaps nothing)
    fallito,        // reported; nothing written, the mark not set
    fuoriordine,    // a year before or after is out of order (ordineriporti): nothing written
    inuso,          // a lock it needs stayed held elsewhere past the wait: nothing written
};

// Carries every unpaid deadline of year `annoprecedente` that no earlier run
// carried into this instance of the working year into its "sd" and "sf"
// under new numbers, amounts converted from lire when `converti`, each copy
// recording where it came from (origineriporto), marks each one carried in
// the previous year (segnoriporto: the working year, the run's id and the
// copy's key), records the run in "ct" record "1" when it marked anything
// with it (nuovacorsa) and marks that record as run at least once:
// deadlines, counters and marks in one transaction, under the lock of that
// record, so a failure leaves the counters as they were and nothing marked.
// It may run again at any time: a deadline registered in the old year after
// a run is carried by the next one, once.
// `riportate` (when given) gets how many were carried. A deadline paid in
// the old year before the commit is not carried; a payment there while it
// runs is refused in words (bloccascadenza). Refused first while the years
// are out of order (ordineriporti), `rifiuto` (when given) getting the
// refusal's text; when the year after has run its own already, it carries
// and `rifiuto` gets the words that tell to run that year's again
// (testoriportodaripetere), "" otherwise. `avanzamento` hears the deadlines
// of the previous year dealt with (a paid one passed over, an unpaid one
// carried) out of all it holds.
// A lock it needs held at another workstation past the wait (a posting of
// either year, another carry-over) stops it before anything is written:
// `inuso`, with `rifiuto` getting testoscadenzarioinuso of the year whose
// archives are held.
EsitoTrasferimento trasferiscescadenze(const QString& annoprecedente, bool converti, QString* rifiuto = nullptr,
                                       const ui::Avanzamento& avanzamento = {}, qint64* riportate = nullptr);
// "Lo scadenzario dell'anno 2003 è in uso in un'altra postazione: riprovare
// tra poco".
QString testoscadenzarioinuso(const QString& anno);

struct SceltaCopia {
    bool piano = true;       // masters and accounts ...
    bool clienti = true;     // ... with the customers
    bool fornitori = true;   // ... and the suppliers
    bool magazzino = true;   // the articles, with no stock and no movements
};

enum class EsitoCopia {
    copiato,
    noneffettuabile,  // a counter "conto" unknown, or the target's past 50: nothing copied
};

// Copies the current company year's chart (as `scelta` says) and articles
// into year `anno` of company `codice`, whose archives exist. An entry
// already in the target keeps the target's record; the target's counter
// "conto" takes the current one after a chart copy.
EsitoCopia copiaarchivi(const QString& anno, const QString& codice, const SceltaCopia& scelta);
