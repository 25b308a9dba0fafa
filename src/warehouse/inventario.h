#pragma once
// The inventory print: one line per selected article (code order) with its
// stock and the value of that stock at the chosen price, the rule and an
// unlabelled line of totals. The articles of category "**********" stay out.
#include <QString>
#include <QStringList>

#include <vector>

struct recarticolo;

enum class Valorizzazione {
    ultimoprezzo,   // last purchase price
    mediaacquisto,  // average purchase price
    mediavendita,   // average sale price
};

struct SceltaInventario {
    QString categoria, libero1, libero2;  // as typed; empty takes every value
    Valorizzazione valorizzazione = Valorizzazione::ultimoprezzo;
};

// Archive "ma" in the error report, and the place of a failed read.
inline constexpr qint16 posizioneletturainventario = 2971;

// The column heading of the chosen valuation.
QString colonneinventario(Valorizzazione v);
// The value of the article's stock: stock x last purchase price (a negative
// price counts 0), or stock x the average price of the loads or of the
// unloads (0 when there were none). Not rounded: the format rounds.
double valoreinventario(const recarticolo& a, Valorizzazione v);
// One article line: code in 14, description in 31 (longer texts cut), the
// stock and the value right-aligned in 15 each; a number that fills or
// passes its column is printed whole with a blank before it, and the line
// grows. The value in euro with two decimals, in lire whole.
QString rigainventario(const QString& codice, const QString& descrizione, double esistenza, double valore);
// The total line: 45 blanks, the total stock and the total value as above;
// each total is the sum of the lines as they print.
QString totaleinventario(double esistenza, double valore);

// The pages, from the articles of "ma" (opened and closed here). The scan
// ends at the end of the archive or at the first failed read, reported once;
// what was read so far is printed. Every article line, the last one too, is
// followed by the page check, so the rule and the totals never make a page
// taller than a full one.
std::vector<QStringList> pagine_inventario(const SceltaInventario& s);
// Those pages on the print surface, into the preview when `anteprima`; the
// call returns once the preview is closed.
void stampainventario(const SceltaInventario& s, bool anteprima);
// The inventory of every article at the last purchase price, composed on the
// print surface and sent without preview.
void stampainventariocompleto();
