#pragma once
// Prints one stored document through the layout its company chose for the
// print code. The request comes from the hand-over values `iddocumento`,
// `codicestampa`, `modulialternativi`, `anteprima` and the shipping values;
// one call prints one copy.
//
// False: the print went to no printer that took it, or its printer dialog
// was cancelled (the user was told): a caller leaves its print offer as it
// was. True otherwise, also when the document could not be printed at all
// (a missing layout, told in its own box).
#include <QString>

bool stampamodulo();
// The same print for a request given directly: it sets the hand-over values
// (document id, print code, alternative set 0 or 1, preview 0 or 1) and
// prints; the shipping values are those already set.
bool stampamodulo(const QString& id, const QString& codice, qint16 alternativi, qint16 conanteprima);
// Composes the pages and ends the print; the print values must be ready.
bool stampamodulo2();
// Composes one template line of the layout in `bufmodulor` into `rigastampa`.
void componiriga(const QString& modello);
