#pragma once
// The counter receipt: its lines as they are added, the list line that only
// shows one, the VAT slots taken out of the VAT-inclusive amounts, the
// record of kind 12 and its posting as one transaction.
#include <QString>
#include <QtGlobal>

#include <array>

#include "archives/tracciati.h"
#include "documents/editor.h"

// A receipt line of article `codice`: `quantita` pieces at the list price
// `prezzo` with a discount of `sconto` percent. The amount is q x p - q x p x
// sconto / 100 on the unrounded price; price and amount are kept as the list
// shows them (to the cent in euro, to the lira in lire), the discount as a
// signed percentage (10 is -10).
RigaDocumento rigacorrispettivo(const QString& codice, const QString& descrizione, double quantita, double prezzo,
                                int sconto, bool ineuro);

// The 75 columns a line shows in the list: code (14), description (30),
// quantity (9), price (9, "#####0.00" or "#########"), two blanks, discount
// ("##"), amount (9). A value wider than its column keeps its leftmost
// characters; the line itself stays in the arrays whole.
QString rigalistacorrispettivo(const RigaDocumento& riga, bool ineuro);

// The sum of the lines' amounts, exact.
double totalecorrispettivo(const std::array<RigaDocumento, 101>& righe);
// The total as shown: "#,###,##0.00" (euro) or "###,###,###" (lire).
QString testototalecorrispettivo(double totale, bool ineuro);
// In lire the euro equivalent "(Euro: 1.000,00)"; "" in euro.
QString testoeurocorrispettivo(double totale, bool ineuro);

// The VAT slots of the lines (codes and rates given, as read at opening):
// each slot sums the amounts of its code's lines (a line without a code
// counts in none); in euro the sum is cut to the cent; the net is the sum
// without its VAT to the cent (the lira), halves up, the VAT what is left.
// The gross total is the result.
double calcola3(const std::array<RigaDocumento, 101>& righe, std::array<SlotIva, 25>& iva, bool ineuro);

// Whether money holds every amount of the receipt: each line's, each slot's
// (by calcola3 on the slots given) and the total.
bool importicorrispettivo(const std::array<RigaDocumento, 101>& righe, const std::array<SlotIva, 25>& iva,
                          bool ineuro);

// What the window hands to the registration.
struct Corrispettivo {
    QString numero;                          // the number field's text
    QString data;                            // dd/mm/yyyy
    std::array<RigaDocumento, 101> righe;    // lines 1-100 as added; element 0 unused
    std::array<SlotIva, 25> iva;             // codes and rates of the VAT table
};

// The record of kind 12 for `c` under `numero`: no party, `numreg` "0",
// carriage "franco", shipped by the addressee, reason "Vendita", the lines
// and the 25 slots as they are.
recdocumento recordcorrispettivo(const Corrispettivo& c, qint32 numero, double totale);

struct RegistrazioneCorrispettivo {
    bool registrato = false;
    bool numerorifiutato = false;   // not a whole number from 1 to 99999, or no free number left: a beep, nothing written
    QString iddocumento;            // the record key written
    int riga = 0;                   // line of an article that is gone (reported), 0 otherwise
};

// Posts the receipt: a number that is not a whole one from 1 to 99999 is
// refused, a date the calendar lacks too ("La data inserita non è valida"),
// an amount money cannot hold too (importicorrispettivo, with its box); every
// article is looked for before any lock; then the locks on "xx" of "pr", on
// the articles in code order and on counter "mm"; the number, when taken
// meanwhile, silently becomes the first free one (written back into
// `c.numero`); then one transaction: for each article line an "sc" movement
// valued net of VAT (rate of the article's code in "civa", 0 when missing)
// and the article's progressives raised by the amount with VAT, the slots by
// calcola3, the record, counter "co1" raised when lower. Any failure is
// reported and rolls everything back; the lines keep what they held.
RegistrazioneCorrispettivo registracorrispettivo(Corrispettivo& c, bool ineuro);
