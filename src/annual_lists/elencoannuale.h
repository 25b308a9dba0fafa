#pragma once
// The annual list of suppliers (purchase register "ia") or of customers
// (sales register "iv"): for every party whose account has a VAT number, its
// amounts by column, once for the documents of the working year and once for
// those of any other year (the year told by the date's last two digits),
// thirteen parties a page with the totals carried from page to page. Lire
// are rounded to thousands, euro printed as summed.
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "archives/denaro.h"

enum class Elenco { fornitori, clienti };

// The column a register row adds its taxable amount to; `imponibili` adds
// its VAT to column B as well.
enum class Colonna {
    nessuna,
    imponibili,     // A (and B)
    senzaimposta,   // C
    nonimponibili,  // D, suppliers only
};

// The VAT codes the user named: three for column C, one for column D (the
// customers have no D: the fourth stays empty and is not looked at).
using CodiciColonne = std::array<QString, 4>;

// The column of a row by its VAT code and rate. Codes compare whole and
// exactly, so an empty box takes a row with an empty code. Suppliers: a code
// of the first three boxes is C, else of the fourth D, else a rate above 0 is
// A. Customers: a code of the three boxes is C, else an empty code nothing,
// else a rate above 0 is A.
Colonna colonnariga(Elenco elenco, const CodiciColonne& codici, const QString& codiceiva, const QString& aliquota);

// Lire to the nearest thousand, an exact half down: 500 is 0, 501 is 1000,
// -499 is 0, -500 is -1000.
Importo migliaiadilire(Importo lire);

struct OpzioniElenco {
    Elenco elenco = Elenco::fornitori;
    bool ineuro = false;
    CodiciColonne codici;
};

// The places of a failed reading of the register in the archive error report.
inline constexpr qint16 posizioneletturafornitori = 1101;
inline constexpr qint16 posizioneletturaclienti = 1102;

// The pages of the list, the register opened and closed here, the company
// from `bufdatazr`, the accounts from "pc" (open). The reading ends at the
// end of the register or at the first failed read, reported once (a failed
// open is reported by the open alone); the parties read so far are printed
// and the list closes with its totals.
std::vector<QStringList> pagine_elencoannuale(const OpzioniElenco& opzioni);

// The list straight to the printer, without preview.
void stampaelencoannuale(const OpzioniElenco& opzioni);
