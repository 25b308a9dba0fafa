#pragma once
// The articles below their minimum stock: one line per article of the
// selection whose available quantity has fallen under a minimum stock that is
// not 0, with the quantity missing to reach it, and the total missing.
// Articles of category "**********" are listed like any other.
#include <QString>
#include <QStringList>

#include <vector>

#include "archives/tracciati.h"

// Archive "ma" in the error report, and the place of a failed read.
inline constexpr qint16 posizioneletturafuoriscorta = 2611;

// Listed: a minimum stock other than 0 that the availability is below, both
// taken at their two decimals.
bool sottoscorta(const recarticolo& a);
// What the availability lacks to reach the minimum stock, as a positive number.
double quantitamancante(const recarticolo& a);

// One article line: code in 14 columns, description in 31 (longer ones cut),
// the missing quantity right-aligned in 14; a wider quantity is printed
// whole and the line grows.
QString rigafuoriscorta(const QString& codice, const QString& descrizione, double mancante);

// The pages, dated today, from the articles of "ma" in code order (opened
// and closed here) that pass the selection of the three texts. The walk ends
// at the end of the archive or at the first failed read, reported once; the
// pages read so far are kept and closed with the total.
std::vector<QStringList> pagine_fuoriscorta(const QString& categoria, const QString& libero1, const QString& libero2);
