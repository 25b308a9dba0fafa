#pragma once
// Prints one stored document through the layout its company chose for the
// print code. The request comes from the hand-over values `iddocumento`,
// `codicestampa`, `modulialternativi`, `anteprima` and the shipping values;
// one call prints one copy.
#include <QString>

void stampamodulo();
// Composes the pages and ends the print; the print values must be ready.
void stampamodulo2();
// Composes one template line of the layout in `bufmodulor` into `rigastampa`.
void componiriga(const QString& modello);
