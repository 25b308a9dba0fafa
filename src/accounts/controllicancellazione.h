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
