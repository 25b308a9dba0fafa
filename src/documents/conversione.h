#pragma once
// A document written in lire, carried into a year kept in euro.
#include "archives/tracciati.h"

// Converts every figure of `d` from lire to euro: each line's price with
// prezzolireineuro, to the price decimals of the parameters (2 to 5); the
// amounts of the lines of each VAT code with lireineuroinparti, so that they
// add up to their lire sum converted to the cent, each within a cent of its
// own conversion, none computed again from the converted prices; the goods
// total the sum of those lines; each VAT slot's taxable amount its own lire
// figure with lireineuro, whatever cash discount or charge made it, and its
// VAT the VAT on that amount; the additional amounts each its own lire
// figure with lireineuro. Codes, rates, quantities and percentages (the
// cash discount among them) stay.
void documentoineuro(recdocumento& d);
