#pragma once
// What the working year knows of the year after it: whether it was opened,
// and which of its own items were carried into it (open deadlines by the
// deadline carry-over, open order confirmations and supplier orders by the
// transfer of open documents). A carried item belongs to the next year:
// its old copy is not acted on any more; any other change of the old year
// is told first, since the next year's opening figures will not follow it.
#include <QString>
#include <QStringList>

#include "archives/tracciati.h"

// The year after `annolavoro` (four digits) when the working company's
// archives of that year exist, "" otherwise.
QString annosuccessivo();

// The year where the deadline (party code `intestatario`, invoice number
// and date yyyymmdd, due date yyyymmdd) now lives, "" when it was not
// carried: the next year's customer ("sd") or supplier ("sf", `fornitori`)
// deadlines hold one with the same party, invoice and due date, or, for an
// unpaid one (`aperta`) of a numbered invoice, one of the same invoice (the
// carry-over takes every unpaid instalment, and the next year may have
// moved its due date since).
QString scadenzariportata(bool fornitori, const QString& intestatario, const QString& numerofattura,
                          const QString& datafattura, const QString& datascadenza, bool aperta);

// The year where an instalment of the invoice (party, number, date
// yyyymmdd) now lives, "" when none was carried.
QString fatturariportata(bool fornitori, const QString& intestatario, const QString& numerofattura,
                         const QString& datafattura);

// The year where the chain `d` now lives, "" when it was not transferred:
// its order confirmation (kind 2) or supplier order (kind 10) is held by
// the next year's documents with the same number, date and party, or, while
// it is still open, with the same date, party and first line under another
// number (a copy the transfer renumbered).
QString documentotrasferito(const recdocumento& d);

// What the user meant to do with a carried item.
enum class AzioneRiportata { pagamento, modifica, eliminazione, prosecuzione, revisione, annullamento };

// "La scadenza è stata riportata nell'anno 2004: registrare il pagamento nel
// 2004" and its parallels for a change or a deletion.
QString testoscadenzariportata(const QString& anno, AzioneRiportata azione);
// "Il documento è stato trasferito nell'anno 2004: proseguirlo nel 2004" and
// its parallels for a revision or a cancellation.
QString testodocumentotrasferito(const QString& anno, AzioneRiportata azione);
// An invoice whose open instalment was carried: "La scadenza della fattura è
// stata riportata nell'anno 2004: correggere la fattura nel 2004 con una
// nota di credito".
QString testofatturariportata(const QString& anno);

// The refusal of acting (`azione`) on the chain `d` of the working year:
// its confirmation or supplier order transferred, or, for a chain with an
// invoice (kind 6), an instalment of the invoice carried (customer
// deadlines). "" when it may be acted on here.
QString rifiutodocumentoriportato(const recdocumento& d, AzioneRiportata azione);

// The refusal of acting on the deadline `r` (customer or supplier): "" when
// it was not carried.
template <class R>
QString rifiutoscadenzariportata(bool fornitori, const R& r, AzioneRiportata azione) {
    const QString anno = scadenzariportata(fornitori, r.intestatario, r.numerofattura, r.datafattura, r.datascadenza,
                                           r.datapagamento.isEmpty());
    return anno.isEmpty() ? QString() : testoscadenzariportata(anno, azione);
}

// The warning before any other posting into a year whose next year exists:
// "L'anno 2004 è già stato aperto: le giacenze iniziali e i riporti del 2004
// non seguiranno questa modifica"; none when there is no next year. Given
// with the closed-month warnings (confermaavvisi).
QStringList avvisoannoaperto();
