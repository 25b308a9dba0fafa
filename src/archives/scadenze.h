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

// Writes the deadlines of an invoice of the party named `nomeintestatario`
// (the name of its account) for the total `importo`, with the invoice number
// `numerodoc` as the caller formats it and the date `datadoc` (yyyymmdd).
// Nothing is written for a party without a condition, a description-only
// condition or an account that is not a customer, supplier or agent. A
// negative total gives one "rd" deadline for the whole amount on the invoice
// date. Returns false when it stopped on a failure it reported (an account
// that cannot be read, a condition no longer registered or not valid, a total
// money cannot hold, a counter or an insert that failed); the deadlines
// written before the failure stay.
bool generascadenze(const QString& nomeintestatario, const double& importo, const QString& numerodoc,
                    const QString& datadoc);
