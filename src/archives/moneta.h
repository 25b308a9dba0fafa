#pragma once
// The money of a company's year. A year keeps the money it was opened in,
// whatever the installation's money (`euro` of the parameters) becomes later:
// a lire year is shown and printed in lire, without decimals, after the turn
// to euro as in its own time.
//
// The year's "pr" records it as the counter "moneta": 1 euro, 0 lire,
// written when the year is opened from the one before ("Apertura archivi
// nuovo anno"), converted to euro or not. A year opened before the counter
// was written has none, and nothing else reads it: its money is told by the
// calendar, lire before 2002, and from 2002 the installation's.
#include <QString>
#include <QtGlobal>

inline const QString contatoremoneta = QStringLiteral("moneta");

// 1 (euro) or 0 (lire): the money of year `anno` (four digits) of the
// working company, whose "pr" is open in `handle` (0: not open, the
// calendar's word). Nothing is reported: a counter that cannot be read
// leaves the calendar's word too.
qint16 monetaanno(qint32 handle, const QString& anno);

// The working year's money in the run-wide `euro` that every window, list
// and print of the year formats its amounts by: the year's own once a year
// is chosen (`annolavoro`, "pr" open in `hpr`), the installation's before.
void impostamonetaannolavoro();
