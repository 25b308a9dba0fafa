#pragma once
// The rules of the quick unload: the row of a scanned article, the total of
// the rows and their registration as unloads.
#include <QString>

#include <vector>

#include "archives/tracciati.h"

// One scanned article: its code and price kept as values, and the row the
// list shows.
struct RigaScarico {
    QString codice;
    double prezzo = 0;  // the list price as the row shows it: whole lire or cents
    QString testo;
};

// The row of `articolo` at price list `listino`: the description in 31
// columns, the price right-aligned in 11 (in lire "#########", nothing for
// 0; in euro "#####0.00"; a wider price whole), five blanks, the code.
RigaScarico rigascarico(const recarticolo& articolo, int listino, bool ineuro);

struct TotaleScarichi {
    QString totale;  // "###,###,###" in lire, "#,###,##0.00" in euro
    QString euro;    // in lire "(Euro: ###,##0.00)"; "" in euro
};
TotaleScarichi totalescarichi(const std::vector<RigaScarico>& righe, bool ineuro);

// One unload "sc" per row: today, document number "0", quantity 1, the
// row's price, no party; an article gone since its scan is passed over
// without a word. All rows in one transaction: true when committed.
bool registrascarichi(const std::vector<RigaScarico>& righe);
