#pragma once
// The movement print: the movements of a date range, of one kind, article
// and counterpart when chosen, one line each in date order, then the total
// quantity and the total value. Movements whose article now has category
// "**********" stay out; a movement whose article is gone is printed.
#include <QString>
#include <QStringList>

#include <vector>

struct recmovimento;

struct SceltaMovimenti {
    QString tipo;          // "" every kind, else "ca", "sc", "rc", "rf" or "sg"
    QString inizio, fine;  // yyyymmdd, both included
    QString articolo;      // as typed, letter case ignored; "" every article
    QString conto;         // the counterpart's code; "" every counterpart
};

// Archive "mm" in the error report, and the place of a failed read.
inline constexpr qint16 posizioneletturamovimenti = 2961;

// The document number in its six columns: a number of digits without its
// leading zeros, right-aligned and never cut (zero prints as blanks); a text
// right-aligned and cut to six.
QString numerodocumentomovimento(const QString& numero);
// One movement line: kind, date, document number, the counterpart's name in
// 31 and the article code in 14 (texts cut), quantity and value right-aligned
// in 14 each; a wider number is printed whole and the line grows.
QString rigamovimento(const recmovimento& m, const QString& nome);
// The four closing lines: rule, "Totale quantità:" and "Totale valore:  "
// with their totals right-aligned in 15 (the quantity with its two decimals;
// the value in lire whole, a zero as blanks), rule.
QStringList chiusuramovimenti(const QString& regola, double quantita, double valore);

// The pages, from "mm" and "ma" (opened and closed here; "pc" through its
// shared handle). The scan ends past `fine`, at the end of the archive or at
// the first failed read, reported once; what was read so far is printed.
std::vector<QStringList> pagine_movimenti(const SceltaMovimenti& s);
// Those pages on the print surface, into the preview when `anteprima`; the
// call returns once the preview is closed.
void stampamovimenti(const SceltaMovimenti& s, bool anteprima);
