#pragma once
// What the article card computes without a window: the shown values of the
// "Contabili" and "Listini" tabs, the picture path, and the monthly sales and
// purchases of one article over the working year and the previous one.
#include <QString>
#include <QStringList>

#include <array>

#include "archives/tracciati.h"

// ---- the card ----------------------------------------------------------------

// Pattern of the last and average prices: by the price decimals in euro
// (2 or less "###,##0.00" ... 5 "###,##0.00000"), whole lire otherwise.
QString formatoprezzoscheda(int decimali, bool ineuro);
// Pattern of the 50 list prices, by the price decimals in either currency.
QString formatolistino(int decimali);
// Value over quantity, each at its precision, the quotient exact (loads
// that all had price p average p); 0 when the quantity is 0 at its two
// decimals (a residue left by sums of old is no quantity).
double prezzomedio(double valore, double quantita);
// A stored yyyymmdd as dd/mm/yyyy; empty when its day is 0 (an empty date).
QString datascheda(const QString& aaaammgg);

// The texts of "Contabili": ten quantities (initial stock, load, customer
// returns, unload, returns to suppliers, stock, committed, ordered,
// available, minimum), four values (load, customer returns, unload, returns
// to suppliers), three prices (last purchase, average purchase, average
// sale) and two dates (last purchase, last sale).
struct Contabili {
    std::array<QString, 10> quantita;
    std::array<QString, 4> valori;
    std::array<QString, 3> prezzi;
    std::array<QString, 2> date;
};
Contabili contabiliarticolo(const recarticolo& a, bool ineuro, int decimali);

// The path of a stored picture as it is loaded: when both the program's
// directory and the data directory begin with a drive ("X:") and their
// drives differ, the path's drive is replaced by the data directory's (only
// for a path longer than three characters that begins with a drive itself).
// Otherwise the path as stored.
QString percorsofigura(const QString& figura, const QString& cartellaprogramma, const QString& datidir);

// ---- monthly totals ----------------------------------------------------------

// Months 1 to 12 (element 0 unused).
struct TotaliMensili {
    std::array<double, 13> quantita{};
    std::array<double, 13> valore{};
};

enum class Conteggio { venduto, acquistato };

// Months 1-12 set to 0, then the article's movements of the archive open
// under `handle`, found through key 4, counted: "Venduto" adds "sc" and
// subtracts "rc", "Acquistato" adds "ca" and subtracts "rf". The scan ends
// at the first read that does not return a movement of the article; a
// movement whose month is not 1 to 12 is skipped.
void contamovimenti(qint32 handle, const QString& codice, Conteggio conteggio, TotaliMensili& totali);

// The load of "&Carica dati": the working year's "mm" (opened and closed by
// its procedures) into `anno`, the previous year's "mm" opened by name under
// the same handle into `precedente`. When that file does not open
// `precedente` stays as it was, without a message; false then.
bool caricatotali(const QString& codice, Conteggio conteggio, TotaliMensili& anno, TotaliMensili& precedente);

// The 13 cells of a table column (months and the year's total): quantities
// through "##,###,###,###"; values through "##,###,##0.00" in euro (empty
// when 0) or "##,###,###,###" in lire.
QStringList colonnaquantita(const TotaliMensili& t);
QStringList colonnavalore(const TotaliMensili& t, bool ineuro);

// A value as the chart gets it: thousands of euro or millions of lire, as
// text with a point for decimals and a leading blank when not negative
// (12345.67 euro -> " 12.34567").
QString valoregrafico(double valore, bool ineuro);
