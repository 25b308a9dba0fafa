#pragma once
// Print layouts ("modulo", shared by every company) and the layout chosen
// for each print code (record "1" of the company's "ssmod").
#include <QString>
#include <QStringList>

// Each opens and closes "modulo" around its work.
// Reads the layout into `bufmodulor`; false when there is none by that name.
bool leggimodulo(const QString& nome);
// Writes `bufmodulow` under the first 40 characters of the name.
void scrivimodulo(const QString& nome);
// Deletes by the name as given; the outcome is not examined.
void eliminamodulo(const QString& nome);
// Every layout name in key order.
QStringList elencomoduli();

// The slot of "ssmod" that holds the layout of a print code in the normal
// (0) or alternative (1) set; -1 when the code has none there.
int slotmodulo(const QString& codicestampa, int alternativi);
