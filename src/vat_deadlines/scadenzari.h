#pragma once
// The deadlines of "sd" (customers) and "sf" (suppliers): the manual insert,
// the scan from a due date, the list line and its tails, the change, the
// deletion and the payment of one deadline.
#include <QString>
#include <QStringList>

#include <vector>

#include "archives/scadenze.h"

// The insert of a deadline whose fields 1-8 stand in `bufsdw` (customers) or
// `bufsfw` (suppliers): the key is the next value of "scaclird" or
// "scafornrd", taken under the counter's lock with a bounded wait; a key
// already in use makes it take the next one. Opens and closes the archive.
// The key written, or "" after a reported failure (nothing written).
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

// Rewrites the deadline `chiave` with a new amount and due date (yyyymmdd),
// its other fields as read. Nothing is written when the read fails. True
// when rewritten; failures are reported (positions 1801/1802, 1805/1806).
bool variascadenza(bool fornitori, const QString& chiave, double importo, const QString& datascadenza);

// Deletes the deadline `chiave`: true when done.
bool eliminascadenza(bool fornitori, const QString& chiave);

// What tells an invoice's own deadlines from those of another document that
// shares its party, number and date (the key they are found by): its total
// as stored and the deadlines its condition gives that total
// (scadenzeattese).
struct ScadenzeProprie {
    double totale = 0;
    std::vector<RataFattura> attese;
};

// Which of `trovate` (due date and amount of each deadline under the key, in
// key order) are the invoice's own: the ones that add up to its total (a
// revision keeps it so, paid ones included), among several such sets the
// one most of whose deadlines are those expected, due date and amount, one
// each (the first in key order on a tie); when none adds up, the expected
// ones alone, one each.
std::vector<bool> scadenzeproprie(const std::vector<RataFattura>& trovate, const ScadenzeProprie& proprie);

// Whether another document shares the key an invoice's deadlines are found
// by (party code, number, date yyyymmdd): rows of a registration other than
// `numreg` in the register `registro` ("iv", or "ia" with `fornitori`), or,
// with `documenti` (a handle of "xx"), an issued invoice of another
// registration. A failed read counts as shared: nothing that may be
// another's is taken.
bool fatturacondivisa(qint32 registro, qint32 documenti, bool fornitori, const QString& intestatario,
                      const QString& numerofattura, const QString& datafattura, const QString& numreg);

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

// As eliminascadenzefattura for the invoice of registration `numreg` whose
// total is `totale`, taken back by its revision or cancellation: when
// another document shares the key (fatturacondivisa with `registro` and
// `documenti`) only the invoice's own deadlines (scadenzeproprie, expected
// as scadenzeattese gives them) are taken or listed; the other's stay
// untouched.
bool eliminascadenzeproprie(qint32 handle, qint32 registro, qint32 documenti, const QString& intestatario,
                            const QString& numerofattura, const QString& datafattura, const QString& numreg,
                            double totale, qint16 posizione, bool fornitori, std::vector<ScadenzaPagata>* pagate);

// After a revised invoice's deadlines were written: the paid deadlines a
// revision kept (`pagate`, as they were: due date, amount, payment) take the
// invoice's party `intestatario`, number and date (yyyymmdd) as revised.
// Inside the caller's transaction; failures reported as operation 5 (a
// read) or 4 (a rewrite) at `posizione`.
bool riportapagamenti(qint32 handle, const QString& intestatario, const QString& numerofattura,
                      const QString& datafattura, const std::vector<ScadenzaPagata>& pagate, qint16 posizione,
                      bool fornitori = false);

// Sets the payment date (yyyymmdd) of the deadline `chiave`. Nothing is
// written when the read fails; true when rewritten.
bool pagascadenza(bool fornitori, const QString& chiave, const QString& datapagamento);
