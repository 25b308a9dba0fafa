#pragma once
// What the working year knows of the year after it: whether it was opened,
// and which of its own items were carried into it (open deadlines by the
// deadline carry-over, open order confirmations and supplier orders by the
// transfer of open documents). A carried item belongs to the next year:
// its old copy is not acted on any more; any other change of the old year
// is told first, since the next year's opening figures will not follow it.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <map>

#include "archives/tracciati.h"

// The year after `annolavoro` (four digits) when the working company's
// archives of that year exist, "" otherwise.
QString annosuccessivo();

// The year `passo` years from `anno`, four digits; "" when `anno` is no
// year.
QString annovicino(const QString& anno, int passo);

// What an item knows of the carry-overs, in one field (customer and
// supplier deadlines `riservato10`, documents `riservato43`): before a "|"
// where it went, the mark a run writes on each item of the old year it
// carries, in its own transaction (segnoriporto: the year it carried it
// into, the run, the key of its copy there); after it where it came from,
// on the copy the run writes (origineriporto: the old item's key there, a
// fingerprint of the old item, the run, then what the old item held as it
// was carried and a fingerprint of the copy as written; a copy written by
// an earlier version has only the first three). The old year reads the mark on the
// item itself, never by looking for a copy in the next year: whatever the
// copy becomes there (another party, continued, cancelled, deleted), the
// item stays carried, as long as the next year holds the run that carried
// it. Each run has an id of its own, kept in the next year's "ct" record
// "1" (riportidellanno): a next year deleted and opened again holds none of
// the runs of the deleted instance, and a next year restored to an earlier
// moment none of the runs made since, so exactly what it no longer holds is
// free again. The origin lets a restore, and every run, recognise an item
// whose copy the next year holds, whatever the old year's records say.
QString segnoriporto(const QString& anno, const QString& corsa, const QString& copia = {});
QString origineriporto(const QString& chiave, const QString& impronta, const QString& corsa,
                       const QString& riportato = {});
// The parts of such a field, and the field with one part set.
QString segnodi(const QString& campo);
// Word `n` (from 0) of a mark or an origin, its words parted by each space:
// what section(u' ', n, n) gives, read in place (every item of a year is
// looked at when years are agreed).
QStringView parola(QStringView testo, int n);
QString originedi(const QString& campo);
void impostasegno(QString& campo, const QString& segno);
void impostaorigine(QString& campo, const QString& origine);
// The stage of kind `tipo` (2 confirmation, 10 supplier order) of `d` still
// open: a confirmation neither delivered nor invoiced, a supplier order
// whose goods never came in.
bool stadioaperto(const recdocumento& d, size_t tipo);

// What an item of the old year is known by against a reused key: the party,
// its invoice and the instalment's due date (deadlines: the instalments of
// one invoice told apart), the party and the numbers and dates of its
// confirmation and supplier order (documents).
QString improntariporto(const recscadenzacliente& r);
QString improntariporto(const recscadenzafornitore& r);
QString improntariporto(const recdocumento& d);
// The same as an earlier version wrote it on its copies: a deadline by its
// party and invoice alone.
QString improntaanteriore(const recscadenzacliente& r);
QString improntaanteriore(const recscadenzafornitore& r);
QString improntaanteriore(const recdocumento& d);
// What an item of the old year holds that its copy stands for: party,
// amount and due date of a deadline (with its invoice); the stages, numbers,
// dates, party and lines of a document. A copy stands for its original only
// while this is unchanged.
QString improntavoce(const recscadenzacliente& r);
QString improntavoce(const recscadenzafornitore& r);
QString improntavoce(const recdocumento& d);
// A fingerprint of the whole record bar its carry field: a copy whose
// fingerprint is still the one its run wrote (suggellacopia) was never
// acted on in its own year.
QString improntacopia(const recscadenzacliente& r);
QString improntacopia(const recscadenzafornitore& r);
QString improntacopia(const recdocumento& d);
// The same taken from the record as stored (`dati`, a record of type R),
// without decoding it: where it equals the fingerprint the run wrote, so
// does improntacopia of the record decoded (the stored bytes are then the
// ones the run fingerprinted). Otherwise, or "" (a record that does not
// read), improntacopia decides: a record stored by another writer may
// differ in its bytes alone.
template <class R>
QString improntacopiascritta(QByteArrayView dati);
template <>
QString improntacopiascritta<recscadenzacliente>(QByteArrayView dati);
template <>
QString improntacopiascritta<recscadenzafornitore>(QByteArrayView dati);
template <>
QString improntacopiascritta<recdocumento>(QByteArrayView dati);
// The same fingerprints taken from a record as stored, nothing of it
// decoded: equal to those of the record decoded.
// For customer and supplier deadlines and documents.
template <class R>
QString improntariporto(const RecordScritto<R>& r);
template <class R>
QString improntaanteriore(const RecordScritto<R>& r);
template <class R>
QString improntavoce(const RecordScritto<R>& r);
template <class R>
QString improntacopiascritta(const RecordScritto<R>& r);
// The copy's origin completed with the copy's fingerprint as it is written:
// the last thing a run does to a copy before writing it.
void suggellacopia(recscadenzacliente& r);
void suggellacopia(recscadenzafornitore& r);
void suggellacopia(recdocumento& d);
// The same, handing back the record as written (codifica of it after the
// seal), made in one encoding.
VmxRecord copiasuggellata(recscadenzacliente& r);
VmxRecord copiasuggellata(recscadenzafornitore& r);
VmxRecord copiasuggellata(recdocumento& d);
// The same made from the document `r` as stored, nothing of it decoded: the
// record whose carry field holds the origin `origine` alone (impostaorigine
// on an empty field), every other field as stored, sealed. Equal to
// copiasuggellata of the document decoded and given that field, when its
// bytes are the ones codifica writes (VmxComeScritto).
VmxRecord copiasuggellata(const RecordScritto<recdocumento>& r, const QString& origine);
// The stored record `dati` of type R with its carry field written as
// `campo` and every other field as stored: what codifica writes of the
// record decoded with that field. False when `dati` is no record of R.
template <class R>
bool conilcampo(QByteArrayView dati, const QString& campo, VmxRecord& out);

// f(i) for every i from 0 to n - 1, the items shared out among the
// machine's cores: for the work a run does on each of its copies alone
// (their origins and seals), which touches item i and thread-local state
// only. The caller's own share calls `sentito` (when given) at each item:
// its window stays served.
void perognuno(std::size_t n, const std::function<void(std::size_t)>& f, const std::function<void()>& sentito);

// A copy the working year holds of an item of the year before it: the key
// of the copy, the fingerprint of the original and the run that wrote it;
// what the original held as carried and the copy's own fingerprint as
// written ("" on a copy of an earlier version).
struct CopiaRiportata {
    QString chiave;
    QString impronta;
    QString corsa;
    QString riportato;
    QString scritta;
    // On a copy of an earlier version, what the copy itself holds as the run
    // copied it (improntapropria), put there by whoever reads the copy; ""
    // when not read.
    QString propria;
};
// The copies by the key of their original. A key of the old year may have
// been given to several items over its restores: every copy is kept.
using CopieRiportate = std::multimap<QString, CopiaRiportata>;
// The origin `origine` (originedi) of the copy under `chiave`.
CopiaRiportata copiariportata(const QString& chiave, const QString& origine);
// Every copy of an item of the year before that the open archive `h`
// ("sd", "sf" or "xx", by `codice`) holds, by the key of its original
// there; the walk's status (0 when whole).
qint16 copieriportate(qint32 h, const QString& codice, CopieRiportate& copie);

// The identity of the working year's instance (its "ct" record "1", field
// `riservato6`, before any "|"), "" until a carry-over into it first ran:
// the first run's id. `ct` is the record. Read only (const: an assignment
// to it would be lost); the runs write it by nuovacorsa.
const QString identitaanno(const recesercizio& ct);
// A new id.
QString nuovaidentita();
// The runs of the carry-overs the year of record `ct` holds: its identity
// (the first run, and every run of the version that gave the year one id)
// and those after it (`riservato3`).
QStringList riportidellanno(const recesercizio& ct);
// What a copy itself holds that the run copied unchanged, for a copy of an
// earlier version, which recorded of its original only the party and the
// invoice (or the numbers and dates): a deadline's party, invoice and due
// date; a document's party, dates and lines (article, description,
// quantity: the prices of a copy turned into euro differ).
QString improntapropria(const recscadenzacliente& r);
QString improntapropria(const recscadenzafornitore& r);
QString improntapropria(const recdocumento& d);

// What an item of the old year is paired with a copy by: the mark on it
// (segnodi of its carry field) and its fingerprint (improntariporto); made
// only when a copy asks for them, what it holds as a run would carry it
// now (improntavoce) and, for a copy of an earlier version, its earlier
// fingerprint (improntaanteriore) and improntapropria.
struct VoceOriginale {
    QString segno;
    QString impronta;
    std::function<QString()> voce, anteriore, propria;
};
template <class R>
VoceOriginale voceoriginale(const R& r, const QString& campo) {
    return {segnodi(campo), improntariporto(r), [&r] { return improntavoce(r); },
            [&r] { return improntaanteriore(r); }, [&r] { return improntapropria(r); }};
}
VoceOriginale voceoriginale(const recscadenzacliente& r);
VoceOriginale voceoriginale(const recscadenzafornitore& r);
VoceOriginale voceoriginale(const recdocumento& d);

// Whether `copia`, a copy year `anno` holds (its runs `corse`,
// riportidellanno) of an item of the year before under the key of `v`
// there, is the copy of `v` and of no other item: the mark on `v` names
// it (the year, the copy's key and the run that wrote it, or, for a copy
// whose run the year no longer lists, the run that marked it in its place),
// or what the copy records of its original as carried is what `v` holds
// now, as a run would carry it (improntariporto and improntavoce). A key
// the old year gave to another item since, or another instalment or
// document of the same party, number, date and due date, never passes.
// A copy of an earlier version recorded only the party and the invoice (or
// the numbers and dates): under the item's key it stands for it whatever it
// holds now (changed in its own year, or the item in the old year: which,
// cannot be told), so that the item is never carried twice; the agreement
// names it when what they hold differs.
bool copiadellavoce(const CopiaRiportata& copia, const QString& anno, const QStringList& corse,
                    const VoceOriginale& v);

// The copy among `copie` of the old item `v` under `chiave` (copiadellavoce,
// in year `anno` of runs `corse`); none when the key was given to another
// item since.
const CopiaRiportata* copiadi(const CopieRiportate& copie, const QString& chiave, const VoceOriginale& v,
                              const QString& anno = {}, const QStringList& corse = {});
template <class R>
const CopiaRiportata* copiadi(const CopieRiportate& copie, const QString& chiave, const R& r,
                              const QString& anno = {}, const QStringList& corse = {}) {
    // Most keys of a run have no copy: no fingerprint to make for them.
    if (copie.find(chiave) == copie.end()) return nullptr;
    return copiadi(copie, chiave, voceoriginale(r), anno, corse);
}
// The run a copy found in the year of record `ct` is marked with on its
// original: the copy's own run while the year holds it, `ripiego` otherwise
// (a copy whose run the year's record no longer lists).
QString corsadellacopia(const CopiaRiportata& copia, const recesercizio& ct, const QString& ripiego);
// The same against the runs `corse` that year holds (riportidellanno).
QString corsadellacopia(const CopiaRiportata& copia, const QStringList& corse, const QString& ripiego);
// Whether the mark `segno` names year `anno` and a run the year of record
// `ct` holds.
bool segnovalido(const QString& segno, const QString& anno, const recesercizio& ct);
// The same against the runs `corse` that year holds (riportidellanno), read
// once for a walk of many items.
bool segnovalido(const QString& segno, const QString& anno, const QStringList& corse);
// A new run of kind `documenti` into the year of record `ct`: its id,
// recorded in `ct` (the identity at the year's first run; riportoanteriore
// for that kind cleared) to be written with what it carries.
QString nuovacorsa(recesercizio& ct, bool documenti);
// Whether the carry field `campo` bears a mark of run `corsa`.
bool segnatodallacorsa(const QString& campo, const QString& corsa);
// A run that marked no item with its id leaves no trace of it: `ct`, as
// nuovacorsa left it from the record `letto`, lists again the runs `letto`
// listed (an identity the run gave the year stays, the year's own), so a
// run with nothing new writes nothing and the record does not grow with
// each run.
void senzacorsa(recesercizio& ct, const recesercizio& letto);

// The copies an agreement after a restore took out of the year (untouched
// copies whose original the old year had paid, continued, changed or did
// not hold): kept in the year's own "ct", record "t" (chiavetolte), field
// `riservato1`, one a line, written in the transaction that takes them out.
// The old year may be restored later from a moment its item was still
// marked as carried by that copy: the mark names a run the year still
// holds, but the copy is gone for good, so the item is open again there.
// A copy the user deleted or cancelled in its own year leaves no line: its
// original stays carried. The record follows the year's backups and
// restores with the copies themselves; a year without it took nothing out.
extern const QString chiavetolte;
// The line of the copy under `copia` of archive `codice` ("sd", "sf",
// "xx") that a mark naming run `corsa` carried.
QString copiatolta(const QString& codice, const QString& corsa, const QString& copia);
// The lines of record "t" `t`, and `t` with `nuove` added to them, the
// earlier lines of runs the year no longer holds (`corse`,
// riportidellanno) dropped; an earlier line among `nuove` stays where it
// was.
QStringList copietolte(const recesercizio& t);
void aggiungitolte(recesercizio& t, const QStringList& nuove, const QStringList& corse);
// Whether the mark `segno` on an item of archive `codice` names a copy
// whose line `tolte` holds.
template <class Insieme>
bool segnotolto(const Insieme& tolte, const QString& codice, const QString& segno) {
    // Most years never had a copy taken out: no line to make.
    if (tolte.empty()) return false;
    const QString copia = segno.section(u' ', 2, 2);
    return !copia.isEmpty() && tolte.count(copiatolta(codice, segno.section(u' ', 1, 1), copia));
}


// The year the item whose carry field is `campo`, an item of archive
// `codice` ("sd", "sf", "xx") of the working year, now lives in: "" when it
// was never carried or the next year no longer holds the run that carried
// it (deleted, maybe opened again since, or restored to an earlier moment).
// Carried on from there, it is followed year by year to the last that holds
// it; the years after the next are read only for an item carried. An item
// without a mark costs no read.
QString annoriporto(const QString& campo, const QString& codice);

// Years carried by an earlier version of the program. That version wrote
// the year's run marks ("n") but no identity and no mark on the items it
// carried: the old year knew them only by finding their copy in the next
// year (same party, invoice number and date and due date for a deadline, or
// any instalment of the same numbered invoice for an unpaid one; for an
// order confirmation or supplier order the same number, date and party, or
// for an open one the same date, party and first line under any number).
// The scheme kept for them: until the next run of that kind of carry-over
// in the next year, the old year's refusals fall back on that rule for an
// item without a mark (annoriporto, scadenzariportata, documentotrasferito
// read the next year's record "1" to know it, the read a marked item costs
// already); the run then recognises, once and by the same rule, which
// unmarked items were carried, and marks them in its own transaction with
// what it carries, so from then on everything is known by the mark on the
// item. The identity is shared by both carry-overs: the first run that gives
// one to such a year records after it, past a "|", the other kind when that
// was run too, as still to be recognised ("s" deadlines, "d" documents), and
// that kind's next run takes it away.
//
// Whether the items the carry-over of kind `documenti` (else deadlines)
// carried into the year of record "1" `ct` are known only by the earlier
// rule.
bool riportoanteriore(const recesercizio& ct, bool documenti);
// The earlier rule: whether the archive open as `h` (the next year's "sd",
// "sf" or "xx") holds the copy of `r` or of the confirmation or supplier
// order of `d`.
bool copiaanteriore(qint32 h, const recscadenzacliente& r);
bool copiaanteriore(qint32 h, const recscadenzafornitore& r);
bool copiaanteriore(qint32 h, const recdocumento& d);

// The year where the deadline `r` (customer or supplier) now lives, "" when
// it was not carried.
QString scadenzariportata(const recscadenzacliente& r);
QString scadenzariportata(const recscadenzafornitore& r);

// The year where an instalment of the invoice (party, number, date
// yyyymmdd) now lives, "" when none was carried: read from the working
// year's own customer ("sd") or supplier ("sf", `fornitori`) deadlines of the
// party.
QString fatturariportata(bool fornitori, const QString& intestatario, const QString& numerofattura,
                         const QString& datafattura);

// The year where the chain `d` now lives, "" when it was not transferred
// (its open order confirmation or supplier order carried by the transfer of
// open documents).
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
QString rifiutoscadenzariportata(bool, const R& r, AzioneRiportata azione) {
    const QString anno = scadenzariportata(r);
    return anno.isEmpty() ? QString() : testoscadenzariportata(anno, azione);
}

// What a posting of the old year leaves open for the carry-overs into the
// next year to take on a further run.
enum class Generati {
    nulla,
    scadenze,   // deadlines: "Trasferimento scadenzario"
    documenti,  // open order confirmations or supplier orders: "Trasferimento documenti"
};
// What issuing, continuing into or revising a document of kind `tipo` leaves
// open: an invoice (6) its deadlines, a confirmation (2) or supplier order
// (10) itself.
Generati generatidocumento(qint16 tipo);

// The warning before any other posting into a year whose next year exists:
// "L'anno 2004 è già stato aperto: le giacenze iniziali e i riporti del 2004
// non seguiranno questa modifica", followed for a posting that leaves
// deadlines by "; le scadenze di questa registrazione passeranno al 2004
// eseguendo di nuovo Trasferimento scadenzario nel 2004" and for one that
// leaves open documents by "; i documenti aperti di questa registrazione
// passeranno al 2004 eseguendo di nuovo Trasferimento documenti nel 2004";
// none when there is no next year. Given with the closed-month warnings
// (confermaavvisi).
QStringList avvisoannoaperto(Generati generati = Generati::nulla);
