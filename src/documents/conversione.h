#pragma once
// A document written in lire, carried into a year kept in euro.
#include "archives/tracciati.h"

// Converts every figure of `d` from lire to euro: each line's price with
// prezzolireineuro, to the price decimals of the parameters (2 to 5); the
// amounts of the lines of each VAT code with lireineuroinparti, so that they
// add up to their lire sum converted to the cent, each within a cent of its
// own conversion, none computed again from the converted prices; the goods
// total, each VAT slot's taxable amount (net of the cash discount) and VAT
// then from those lines as totalidallerighe computes them for an order, so
// that a revision with nothing changed stores them as they are; the
// additional amounts each its own lire figure with lireineuro. Codes, rates,
// quantities and percentages stay.
void documentoineuro(recdocumento& d);
