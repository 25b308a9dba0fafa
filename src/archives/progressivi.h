#pragma once
// Named counters of "pr" taken under their record lock, the append of a
// warehouse movement and the writing and finding of a document record.
//
// Every number taker of the program goes through prendiprogressivo, so that
// the lock wait, the failure paths and the release of the lock are the same
// everywhere.
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

#include "platform/isam/isam.h"

// Longest wait for a record lock held by another workstation, in
// milliseconds. A lock never granted (a crashed workstation that still holds
// it) must not freeze the program: after this wait the operation is given up.
extern int attesablocco;

// Locks `chiave` through `handle`, retrying with short pauses while another
// handle or process holds it, for at most `attesablocco` milliseconds.
// Returns the last status: 0 granted, 3 still held by another, or the
// failure of the call (4 archive not open, 6 bad key ...).
qint16 bloccarecord(qint32 handle, const QString& chiave);
// The locks of `chiavi` in their order, each waited for as bloccarecord
// waits, stopping at the first not granted (its status returned); `presi`
// gets how many are held. Side by side keys go in one system call.
qint16 bloccarecords(qint32 handle, const std::vector<QString>& chiavi, std::size_t& presi);

// `valore` of `bufprw` from `bufprr`; the text of `bufprw` stays as it is.
void copiaprogressivo();

// Takes the next value of counter `nome` of "pr" (open in `hpr`): lock, read
// into `bufprr`, raise by one (to `minimo` when that is higher), write
// `bufprw`, flush, unlock. On success `valore` (and `bufprr.valore`) holds
// the value taken and `statoisam` is 0.
// On failure nothing is written and false is returned after the report
// through `erroriarchivi`: a lock not granted or a failed read (a missing
// counter included) as operation 5, a failed write as operation 4, archive
// 4, at the caller's positions. The lock is always released, so this is not
// for a counter whose lock the caller holds through `hpr` for a longer work
// (the "xx" of a document issue): the unlock would end the caller's lock too.
//
// A counter that already stands at `massimo` is not raised: the lock is
// released, nothing is written or reported, and false is returned with
// `statoisam` 0, so that the caller can tell this from a failure.
bool prendiprogressivo(const QString& nome, qint16 posizionelettura, qint16 posizionescrittura, qint32& valore,
                       qint32 minimo = 0, qint32 massimo = std::numeric_limits<qint32>::max());

// A counter value as an eight-digit key: 7 -> "00000007".
QString chiaveotto(qint32 valore);

// The number of the last record of an archive keyed by eight-digit numbers
// (0 when it is empty, -1 when the read fails). Moves the archive's cursor.
// With `chiave` another key of numbers of `cifre` digits (the protocols of
// "ia"): the highest value it holds.
qint32 ultimonumero(qint32 handle, qint16 chiave = 0, int cifre = 8);

// Positions an insert under a counter reports its failures with.
struct PosizioniNumerazione {
    qint16 lettura;       // counter read (operation 5, archive 4)
    qint16 scrittura;     // counter write (operation 4, archive 4)
    qint16 archivio;      // archive number of the insert
    qint16 inserimento;   // the insert (operation 4)
};

// Inserts `record` into the open archive `handle` under the next value of
// counter `contatore`. A number already in use (a counter behind its
// archive) makes it take again, at least the archive's last number plus one,
// a bounded number of times. Returns the key written, or "" after reporting
// a failure (nothing is written then).
QString inseriscinumerato(qint32 handle, const QString& contatore, const VmxRecord& record,
                          const PosizioniNumerazione& posizioni);

// Inserts `records`, in their order, into the open archive `handle` under
// consecutive values of counter `contatore`, for a run that writes many
// records inside the caller's transaction, "pr" (`hpr`) among its archives:
// the counter is locked, read once and written once, and its lock is held to
// the end of that transaction, so a rollback leaves it as it was. A number
// in use (a counter behind its archive) makes the run go on after the
// archive's last number, a bounded number of times. False after a reported
// failure (the positions of inseriscinumerato); what was written stays to
// the caller's rollback. `chiavi` (when given) gets the key of each record;
// `passo` (when given) is called after each one written (a long run serves
// its window from there).
bool inseriscinumerati(qint32 handle, const QString& contatore, const std::vector<VmxRecord>& records,
                       const PosizioniNumerazione& posizioni, std::vector<QString>* chiavi = nullptr,
                       const std::function<void()>& passo = {});

// The same a record at a time, for a run that makes its records as it goes
// rather than holding them all: apri locks and reads the counter, each
// inserisci writes one record under the next number (`chiave` gets its
// key), chiudi writes the counter. False after a reported failure, as
// inseriscinumerati.
class NumerazioneInCorso {
public:
    NumerazioneInCorso(qint32 handle, const QString& contatore, const PosizioniNumerazione& posizioni)
        : handle_(handle), contatore_(contatore), posizioni_(posizioni) {}
    bool apri();
    bool inserisci(const VmxRecord& record, QString& chiave);
    bool chiudi();

private:
    qint32 handle_;
    QString contatore_;
    PosizioniNumerazione posizioni_;
    qint32 valore_ = 0;
    int collisioni_ = 0;
};

// Appends `bufmmw` (its article code trimmed) to "mm" under the next value
// of counter "mm". `appoggio` gets the key written, or "" when nothing could
// be written (reported): the caller must then stop its posting.
bool registramovimento();
// The same through a handle of "mm" the caller holds open (a posting that
// writes many movements inside its own transaction).
bool registramovimento(qint32 handle);

// Adds `bufxxw` to "xx" under `iddocumento`. When that id is taken already,
// the next free one is used and handed back in `iddocumento`; the caller,
// which holds the lock on counter "xx", raises the counter to it. A failure
// is reported and false returned.
bool scrivixx();
// The same through a handle of "xx" the caller holds open. Inside a
// transaction every write goes through a handle enlisted in it: a handle
// opened meanwhile is a connection of its own, which waits out the busy
// wait (15) once the transaction's pending pages of "xx" have outgrown its
// cache and the file is locked for the commit.
bool scrivixx(qint32 handle);
// The same with `record` (bufxxw as encoded) written in its place.
bool scrivixx(qint32 handle, const VmxRecord& record);

// Seeks `appoggio` (five digits) on key `numerochiave` (the document kind
// 1-12) of "xx" into `bufxxr`; `esitolettura` gets the status (0 found).
// Shows no message of its own.
void leggixx();
