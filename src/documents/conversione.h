#pragma once
// A document written in lire, carried into a year kept in euro.
#include "archives/tracciati.h"

// Converts every figure of `d` from lire to euro as the new year's opening
// converts a price: each line's price with prezzolireineuro, to the price
// decimals of the parameters (2 to 5), then each line's amount, the VAT
// slots and the goods total computed again in euro by the document's own
// computation (an amount typed without quantity, price or percentages,
// which nothing computes, converted itself with lireineuro), and the
// additional amounts converted. Codes, rates, quantities and percentages
// stay.
void documentoineuro(recdocumento& d);
