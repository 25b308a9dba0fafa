#pragma once
// What forbids deleting an entry of the chart of accounts: entries under
// it, rows of the VAT registers, documents, deadlines or stock movements
// that refer to it.
#include <QString>

// Entries of "pc" whose `mastro` is `codice`, the mastro itself included.
int contaassociati(const QString& codice);

// True when a row of the working year's VAT registers refers to `codice`:
// as the row's account in "ia", "iv" or "ic", as the supplier of a purchase
// or the customer of a sale. Each register is opened and closed around its
// look-ups.
bool registrazionipresenti(const QString& codice);

// The refusal when the working year's documents ("xx"), customer or
// supplier deadlines ("sd", "sf") or stock movements ("mm") name `codice`
// as their party, each looked up once on its party key: "Non può essere
// annullato - Risultano emessi dei documenti", "... delle scadenze", "...
// dei movimenti di magazzino". "" when none does.
QString altriusi(const QString& codice);

// Why entry `codice` (a mastro when `mastro`) cannot be deleted, as the
// deletion asks before it confirms: entries under the mastro, then rows of
// the VAT registers, then altriusi. "" when nothing forbids it.
QString motivoconto(const QString& codice, bool mastro);

// Whether entry `codice` is in the chart and nothing of motivoconto forbids
// deleting it: a deletion asks or warns only about an entry that can go.
bool contoeliminabile(const QString& codice);

// The confirmed deletion of entry `codice`: under the locks of "pr" that
// every posting naming an entry holds to its commit (documents "xx",
// movements "mm", registrations "iv", deadlines "scaclird" and
// "scafornrd", taken in that order, the postings' own), the entry read
// again and motivoconto asked again, so that a use made while the question
// was on screen forbids it; then the record deleted (a failure reported at
// operation 6, archive 1, position 221) and "pc" flushed (4, 1, 222). The
// refusal found, "" otherwise (also when the entry is gone meanwhile, or a
// lock was not granted, reported with operation 5, archive 4, position
// 221). Every lock is released before any box.
QString cancellaconto(const QString& codice);
