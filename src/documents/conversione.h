#pragma once
// A document written in lire, carried into a year kept in euro.
#include "archives/tracciati.h"

// Converts every figure of `d` from lire to euro: each line's price with
// prezzolireineuro, to the price decimals of the parameters (2 to 5); each
// line's amount, each VAT slot's taxable amount and VAT, the goods total and
// the additional amounts each its own lire figure with lireineuro, to the
// cent, none computed again from the converted prices. Codes, rates,
// quantities and percentages stay.
void documentoineuro(recdocumento& d);
