#pragma once
// Prints one stored document through the layout its company chose for the
// print code. The request comes from the hand-over values `iddocumento`,
// `codicestampa`, `modulialternativi`, `anteprima` and the shipping values;
// one call prints one copy.
#include <QString>

void stampamodulo();
// The same print for a request given directly: it sets the hand-over values
// (document id, print code, alternative set 0 or 1, preview 0 or 1) and
// prints; the shipping values are those already set.
void stampamodulo(const QString& id, const QString& codice, qint16 alternativi, qint16 conanteprima);
// Composes the pages and ends the print; the print values must be ready.
void stampamodulo2();
// Composes one template line of the layout in `bufmodulor` into `rigastampa`.
void componiriga(const QString& modello);
