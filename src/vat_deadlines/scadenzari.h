#pragma once
// The deadlines of "sd" (customers) and "sf" (suppliers): the manual insert,
// the scan from a due date, the list line and its tails, the change, the
// deletion and the payment of one deadline.
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

#include "archives/riporti.h"
#include "archives/scadenze.h"

// The insert of a deadline whose fields 1-8 stand in `bufsdw` (customers) or
// `bufsfw` (suppliers): the key is the next value of "scaclird" or
// "scafornrd", taken under the counter's lock with a bounded wait; a key
// already in use makes it take the next one. Opens and closes the archive.
// Its other fields are written empty: a deadline entered by hand is no
// document's. The key written, or "" after a reported failure (nothing
// written).
QString inserisciscadenza(bool fornitori);

// The record lists of the deadline windows.
enum class Filtro { nessuno, aperte, aperterd, aperterb };
enum class Coda {
    nessuna,     // the 73 columns alone
    tipo,        // blank and the kind: 76 columns
    variazione,  // blank, payment date or 10 blanks, 9 blanks, key: 101 columns
    pagamento,   // 9 blanks and the key: 90 columns
};

struct Scansione {
    bool fornitori = false;
    Filtro filtro = Filtro::nessuno;
    int limite = 500;
    Coda coda = Coda::nessuna;
};

// The 73 columns of a deadline line: number left in 6, invoice date, name
// left in 30, amount right in 14 (euro "###,###,##0.00", lire
// "##,###,###,###"), due date. Dates come as yyyymmdd. A number wider than
// its columns is written whole and widens the line.
QString rigascadenza(const QString& numerofattura, const QString& datafattura, const QString& nome, double importo,
                     const QString& datascadenza);

// An invoice number as the lists and the print show it: through "######"
// (leading zeros dropped, zero empty), left in 6 columns; a wider number
// whole, a text that is not a number cut to 6.
QString numerofatturasei(const QString& numerofattura);

// The lines of the deadlines due from `data` (dd/mm/yyyy, through
// dataa8cifre) on: the exact hit of the seek first when it passes the filter
// (not counted), then up to `limite` next records that pass it.
QStringList scansionescadenze(const QString& data, const Scansione& s);

// The record key a list line ends with.
QString chiaveriga(const QString& riga);

// The amount and the due date (dd/mm/yyyy) of a line of the change list
// (`Coda::variazione`), read from the line's end: the line is wider when a
// number in it did not fit its columns.
struct ValoriVariazione {
    double importo = 0;
    QString testoimporto;  // as the line shows it ("1.234,50")
    QString datascadenza;
};
ValoriVariazione valorivariazione(const QString& riga);

// The "Dalla scadenza:" field left: the bare mask becomes today's date, then
// controlladata checks it. The text to scan from goes back in `data`; false
// when the check failed (the warning has been shown).
bool controlladalla(QString& data);

// A typed amount with the Italian signs: "1.234,50" -> 1234.5,
// "1.234.567" -> 1234567; blanks around are ignored, "" is 0.
double importoditesto(const QString& testo);

// Rewrites the deadline of the change list's line `riga` (Coda::variazione,
// the key at its end) with a new amount and due date (yyyymmdd), its other
// fields as read under its lock. Nothing is written when the read fails
// (reported, positions 1801/1802, 1805/1806: `fallita`), nor when the
// deadline no longer stands as the line shows it, another workstation having
// changed it since the list was read: "La scadenza è stata modificata da
// un'altra postazione: l'elenco viene letto di nuovo" (title "Errore"),
// `modificata`. The party's name in the line is no part of the deadline.
// A deadline another workstation deleted since: "La scadenza è stata
// eliminata da un'altra postazione: l'elenco viene letto di nuovo" (title
// "Errore"), `eliminata`, nothing written.
// A deadline carried into the next year is changed there: refused with
// testoscadenzariportata, read again under the lock, `riportata`.
enum class EsitoVariazione { variata, modificata, eliminata, fallita, riportata };
EsitoVariazione variascadenza(bool fornitori, const QString& riga, double importo, const QString& datascadenza);

// Deletes the deadline `chiave` under the lock its change and payment take.
// One another workstation deleted already gets the same words as in
// variascadenza: `giaeliminata`. A deadline carried into the next year is
// deleted there: refused with testoscadenzariportata, `riportata`.
enum class EsitoEliminazione { eliminata, giaeliminata, fallita, riportata };
EsitoEliminazione eliminascadenza(bool fornitori, const QString& chiave);

// Which of the deadlines found under an invoice's key (party, number, date)
// are its own, from what each carries in field 9 (`segni`, in key order):
// those that carry the invoice's mark `proprio` (segnoregistrazione). When
// none does, those that carry no mark (written before deadlines were marked)
// are its own if no other document shares the key or every other one
// (`altri`, their marks) has marked deadlines there; otherwise nobody can
// tell whose they are, and the answer is empty (also when `altri` could not
// be read).
std::optional<std::vector<bool>> scadenzeproprie(const std::vector<QString>& segni, const QString& proprio,
                                                 const std::optional<std::vector<QString>>& altri);

// The marks (segnoregistrazione) of the other documents that share the key an
// invoice's deadlines are found by (party code, number, date yyyymmdd): the
// registrations other than `numreg` with rows in the register `registro`
// ("iv", or "ia" with `fornitori`), and, with `documenti` (a handle of "xx"),
// the issued invoices of another registration; each once. Empty when a read
// failed.
std::optional<std::vector<QString>> altridocumenti(qint32 registro, qint32 documenti, bool fornitori,
                                                   const QString& intestatario, const QString& numerofattura,
                                                   const QString& datafattura, const QString& numreg);

// Deletes the customer deadlines of one invoice through the caller's handle
// of "sd" (inside its transaction): those of party `intestatario` whose
// `numerofattura` is `numerofattura` and whose `datafattura` is the
// invoice's date (yyyymmdd), paid or not. Numbers restart every year, so an
// unpaid deadline carried over under the same number keeps its older date
// and stays. False after a failure, reported as operation 6 on archive 17 at
// `posizione` (a failed read of the walk as operation 5). `fornitori`: the
// supplier deadlines of a handle of "sf" (archive 19). With `pagate` (a
// revision) the paid ones stay and are listed there, in key order: a
// payment that happened is never erased.
bool eliminascadenzefattura(qint32 handle, const QString& intestatario, const QString& numerofattura,
                            const QString& datafattura, qint16 posizione, bool fornitori = false,
                            std::vector<ScadenzaPagata>* pagate = nullptr);

// Every deadline of an invoice (party `intestatario`, number, date
// yyyymmdd) found through key 3 of `handle`, paid or not, locked in key
// order as a change or a payment locks it (bloccarecord): the deletions and
// rewrites a cancellation or revision of its document or registration makes
// take them before their transaction, so none lands between a payment's
// read and its rewrite, and a payment waits for the posting to end. Each
// lock joins the posting's own in `presi` (handle and key), released with
// them. A failed read or a lock not granted in the wait releases every lock
// of `presi` first, then is reported as a read of archive 17 (19 with
// `fornitori`) at `posizione`: false.
bool bloccascadenzefattura(qint32 handle, const QString& intestatario, const QString& numerofattura,
                           const QString& datafattura, qint16 posizione, bool fornitori,
                           std::vector<std::pair<qint32, QString>>& presi);

// As eliminascadenzefattura for the invoice of registration `numreg`,
// taken back by its revision or cancellation: only its own deadlines
// (scadenzeproprie, the other documents read through `registro` and
// `documenti` as altridocumenti reads them) are taken, or listed in
// `riprese` (a revision) with the latest due date of all it took and the
// party `intestatario`; the other documents' stay untouched. When nobody can
// tell whose the deadlines are, the user is told so and nothing is taken
// (false, with statoisam 0).
bool eliminascadenzeproprie(qint32 handle, qint32 registro, qint32 documenti, const QString& intestatario,
                            const QString& numerofattura, const QString& datafattura, const QString& numreg,
                            qint16 posizione, bool fornitori, ScadenzeRiprese* riprese);

// The paid ones among the deadlines eliminascadenzeproprie would take with
// the same arguments, in key order, read only: none when it would take none
// or nobody can tell whose they are (it says so itself then). A failed read
// is reported (operation 5) and gives none.
std::vector<ScadenzaPagata> scadenzepagateproprie(qint32 handle, qint32 registro, qint32 documenti,
                                                  const QString& intestatario, const QString& numerofattura,
                                                  const QString& datafattura, const QString& numreg,
                                                  qint16 posizione, bool fornitori);
// The warning before a cancellation or a deletion takes deadlines holding a
// payment: "1 scadenza già pagata, per 21,00, sarà eliminata con il suo
// pagamento", "2 scadenze già pagate, per 42,00, saranno eliminate con i
// loro pagamenti"; the amount as the program shows it ("per 1.000.000" in
// lire); "" for none.
QString testoscadenzepagate(const std::vector<ScadenzaPagata>& pagate);
// The same deadlines with the same payments.
bool stessepagate(const std::vector<ScadenzaPagata>& a, const std::vector<ScadenzaPagata>& b);

// After a revised invoice's deadlines were written: the paid deadlines a
// revision kept (`pagate`, as they were: due date, amount, payment) take the
// invoice's party `intestatario`, number and date (yyyymmdd) as revised and
// the mark of its registration `numreg`. Inside the caller's transaction;
// failures reported as operation 5 (a read) or 4 (a rewrite) at `posizione`.
bool riportapagamenti(qint32 handle, const QString& intestatario, const QString& numerofattura,
                      const QString& datafattura, const QString& numreg, const std::vector<ScadenzaPagata>& pagate,
                      qint16 posizione, bool fornitori = false);

// Sets the payment date (yyyymmdd) of the deadline `chiave`, read again
// under its lock. Nothing is written when the read fails (reported), nor
// when the deadline is paid already, another workstation having paid it
// since the list showed it open: "La scadenza è già stata pagata il
// dd/mm/yyyy" (title "Errore"), its payment date kept; nor when another
// workstation deleted it: the words of variascadenza, `eliminata`.
// A deadline carried into the next year is paid there: refused with
// testoscadenzariportata, read again under the lock, `riportata`.
enum class EsitoPagamento { pagata, giapagata, eliminata, fallito, riportata };
EsitoPagamento pagascadenza(bool fornitori, const QString& chiave, const QString& datapagamento);

// The refusal of acting (`azione`) on the deadline `chiave` (read without a
// lock, before any question): testoscadenzariportata when it was carried
// into the next year, "" otherwise or when it cannot be read.
QString rifiutoscadenza(bool fornitori, const QString& chiave, AzioneRiportata azione);
