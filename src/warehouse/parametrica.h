#pragma once
// The parametric warehouse print: one line per selected article with the
// columns the user ticked, in the order of their boxes, and a line with the
// totals of the totalled columns. Articles of category "**********" are left
// out of the lines and of the totals.
//
// A text is cut to its column; a number is never cut: a wider one is
// printed whole and the cells after it move right. A price list outside 0 to
// 50 prints blanks of its column's width.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

#include "archives/tracciati.h"

// Archive "ma" in the error report, and the place of a failed read.
inline constexpr qint16 posizioneletturaparametrica = 2612;

enum class TipoColonna { testo, quantita, valore, prezzomedio, listino };

// One column of the catalogue, by the index of its box (1 to 30, no 6 nor 12).
struct ColonnaMagazzino {
    int casella;
    const char* didascalia;    // the box's caption
    const char* intestazione;  // the column heading (the two price lists add the list to it)
    int larghezza;
    TipoColonna tipo;
    bool totale;  // one of the fourteen totalled columns
    // The field a text or a stored quantity or value shows; neither for the
    // average prices and the price lists.
    QString recarticolo::*campotesto = nullptr;
    double recarticolo::*camponumero = nullptr;
};

// The 28 columns in the order of their boxes.
const std::array<ColonnaMagazzino, 28>& colonneparametrica();

// Ticks by box index (elements 0, 6 and 12 unused).
using Spunte = std::array<bool, 31>;

// The sum of the widths of the ticked columns.
int larghezzastampa(const Spunte& spunte);

// The price list of a combo box's text: the number at its start (a text that
// does not begin with a number is list 0), rounded to a whole number; none
// when outside 0 to 50.
std::optional<int> listinoscelto(const QString& testo);

struct SceltaParametrica {
    Spunte spunte{};
    QString listino1 = QStringLiteral(" 1"), listino2 = QStringLiteral(" 1");  // the texts of Combo1, Combo2
    QString categoria, libero1, libero2;
    bool ineuro = true;
    int decimaliprezzo = 2;  // the list prices' decimals in euro
};

// The running totals, by box index; only the totalled columns count.
using TotaliParametrica = std::array<double, 31>;

// The column-heading line, the line of one article, and the totals line.
QString intestazioneparametrica(const SceltaParametrica& s);
QString rigaparametrica(const recarticolo& a, const SceltaParametrica& s);
QString totaleparametrica(const TotaliParametrica& totali, const SceltaParametrica& s);
// The article's values added to the fourteen totals, whatever is ticked,
// each as its column prints it (quantities to two decimals, values to the
// cent or the lira), so that a total is the sum of its lines.
void sommaparametrica(TotaliParametrica& totali, const recarticolo& a, const SceltaParametrica& s);

// The pages, dated today, from the articles of "ma" in code order (opened and closed
// here). The walk ends at the end of the archive or at the first failed
// read, reported once; the pages read so far are kept and closed with the
// totals. Every article line, the last one too, is followed by the page
// check, so the rule and the totals never make a page taller than a full one.
std::vector<QStringList> pagine_parametrica(const SceltaParametrica& s);
