#pragma once
// The payment-deadline generator: an invoice's payment condition turned into
// customer deadlines ("sd") or supplier and agent deadlines ("sf"); the copy
// of a deadline's shared fields.
#include <QString>

#include <vector>

#include "archives/tracciati.h"

// Fields 1 to 8 of the deadline `da`, those a customer's and a supplier's
// share, into `a`; the reserved fields of `a` stay as they are.
template <class R>
void copiascadenza(const R& da, R& a) {
    auto copia = [](const Campo&, auto& verso, const auto& dal) { verso = dal; };
    campiscadenza(copia, a, da);
}

// Due dates (yyyymmdd) of the instalments of an invoice dated `datadoc`
// (yyyymmdd) under condition `c`: one date per instalment, or the invoice
// date alone when the condition has no instalments ("a vista").
// The day-10, 15 and 20 rules move a later invoice day to the next month;
// the end-of-month rule takes the month's last day; the August rules set the
// day of that instalment only (the later ones keep their own day); any day
// beyond the length of its month becomes the month's last day.
std::vector<QString> datescadenze(const reccondizionepagamento& c, const QString& datadoc);

// A paid deadline of an invoice under revision: a payment is a fact, so the
// revision keeps it as it was (due date, amount, payment date).
struct ScadenzaPagata {
    QString chiave;
    QString datascadenza;
    QString datapagamento;
    double importo = 0;
};

// What a revision took back of its invoice's deadlines: the paid ones, kept
// as they were, the latest due date (yyyymmdd) of all it took, paid or not,
// "" when the invoice had none, and the account code of the party they were
// taken from.
struct ScadenzeRiprese {
    std::vector<ScadenzaPagata> pagate;
    QString ultimascadenza;
    QString intestatario;
};

// The key of "sd" and "sf" that no deadline holds, locked by the deadline
// carry-over on the archives it carries from for the whole of its run.
inline const QString chiaveriporto = QStringLiteral("riporto");

// Locks deadline `chiave` through `handle` (of "sd" or "sf") as bloccarecord
// does. While the carry-over into the next year runs on the archive, the
// deadline is not taken: 3, with `inriporto` set. The carry-over waits, for
// each deadline it carries, until no lock of it is held, and reads it again
// when anybody wrote meanwhile: a write made under this lock is either seen
// by it or refused here; after its commit what it carried is the next year's.
qint16 bloccascadenza(qint32 handle, const QString& chiave, bool& inriporto);

// What a deadline carries in field 9 (`riservato9`) of the document that
// wrote it: the working year and the registration number `numreg`, so that a
// deadline carried into a new year never passes for one of its documents;
// "" for a document without a registration number.
QString segnoregistrazione(const QString& numreg);

// One deadline to write: due date (yyyymmdd) and amount.
struct RataFattura {
    QString datascadenza;
    double importo = 0;
};

// The deadlines an invoice of total `importo` dated `datadoc` (yyyymmdd)
// gets under condition `c` (0 to 4 instalments): the total split by
// quoterate over the due dates of datescadenze; a negative total one
// deadline on the invoice date. With `pagate` (the paid deadlines a revision
// keeps) what is still owed, the total less what was paid, is split the same
// way over the instalments none of them stands for (each paid one stands for
// the instalment due on its day, else for the first one left); when no
// instalment is left, or the payments exceed the total, the difference is one
// deadline on the last due date (negative: owed to the party); nothing when
// nothing is owed. The paid ones and these always add up to the total.
std::vector<RataFattura> ratefattura(reccondizionepagamento c, double importo, const QString& datadoc,
                              const std::vector<ScadenzaPagata>& pagate, bool ineuro);

// Writes the deadlines of an invoice of the party named `nomeintestatario`
// (the name of its account) for the total `importo`, with the invoice number
// `numerodoc` as the caller formats it and the date `datadoc` (yyyymmdd);
// each carries the mark of registration `numreg` (segnoregistrazione).
// Nothing is written for a party without a condition, a description-only
// condition or an account that is not a customer, supplier or agent. A
// negative total gives one "rd" deadline for the whole amount on the invoice
// date. Returns false when it stopped on a failure it reported (an account
// that cannot be read, a condition no longer registered or not valid, a total
// money cannot hold, a counter or an insert that failed); the deadlines
// written before the failure stay. With `riprese` (a revision) only what is
// still owed is written (see ratefattura); when the party, the same one the
// deadlines were taken from, has no condition any longer and the invoice had
// deadlines, what is still owed (the total less what was paid) is one "rd"
// deadline on its latest due date, nothing when that is 0. A party other than
// the one they were taken from gets what its own condition gives.
//
// `transazione` names the handles of "sd" and "sf" that the caller's
// transaction holds: the deadlines go through them. An archive the caller
// holds no handle of (0) is opened and closed here.
struct ArchiviScadenze {
    qint32 sd = 0, sf = 0;
};
bool generascadenze(const QString& nomeintestatario, const double& importo, const QString& numerodoc,
                    const QString& datadoc, const QString& numreg = {}, const ScadenzeRiprese* riprese = nullptr,
                    ArchiviScadenze transazione = {});
