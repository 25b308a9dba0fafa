#pragma once
// The lists of the customer card: the customer's deadlines with their total
// and the documents issued to the customer, as fixed-pitch lines.
#include <QString>
#include <QStringList>

#include "accounts/schedaparte.h"
#include "archives/tracciati.h"

// The 58 columns of a deadline: invoice number left in 6 ("0" when empty),
// invoice date, amount right in 14, due date, payment date or 10 blanks, two
// blanks and the kind. A number wider than its columns is written whole and
// widens the line.
QString rigascadenzascheda(const recscadenzacliente& s, bool ineuro);

// The three lines of a document: the numbers of the offer, order
// confirmation, delivery note, invoice and receipt (55 columns), their dates
// (58 columns), and a separator of 71 "-".
QStringList righedocumentoscheda(const recdocumento& d);

// The deadlines of the customer `codice` in "sd" (opened and closed here),
// in due-date order, filtered by payment. A failed read ends the walk.
ScadenzeScheda scadenzescheda(const QString& codice, FiltroScadenze filtro, bool ineuro);

// The lines of the documents of the customer `codice` in "xx", which the
// caller opens and closes. Credit notes are left out.
QList<RigaDocumentoScheda> documentischeda(const QString& codice);
