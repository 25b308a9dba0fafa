#pragma once
// What the installation tool asks of the company administration: the
// company register and the archive set of the sample company's year.
#include <QString>
#include <QtGlobal>

// Creates "dataz" in `cartella` (ends with "/") with its 380 slots and the
// initial register. 0 done; 8 when it exists already (nothing changed);
// another archive status on failure.
qint16 crearegistroaziende(const QString& cartella);

// Creates the archive set of a new company for year `anno` (the company and
// company-and-year archives with the records written at creation). 0 done;
// 8 when the year's "ct" exists already (nothing changed).
qint16 creaarchiviazienda(const QString& cartella, const QString& anno, const QString& codazienda);
