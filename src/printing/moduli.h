#pragma once
// Print layouts ("modulo", shared by every company) and the layout chosen
// for each print code (record "1" of the company's "ssmod").
#include <QString>
#include <QStringList>

#include <optional>

#include "archives/tracciati.h"


// The bounds of a layout's counts.
constexpr int maxcolonne = 150;
constexpr int maxrighetesta = 50;
constexpr int maxrighecentrali = 80;
constexpr int maxrighecoda = 50;
// Names are stored with at most 40 characters.
QString nomemodulo(const QString& nome);
// Every count within its bounds: a layout the engine can print.
bool modulovalido(const recmodulo& m);
// Two layouts that print alike: the same counts, and the same characters in
// every header and footer row printed and in the body template, as far as
// the engine reads them (the columns, and the code of a field that begins
// in the last ones). Rows above the counts, element 0 of the row arrays and
// `riservato8` never print.
bool stessastampa(const recmodulo& a, const recmodulo& b);
// A row cut to `colonne` characters as the editor shows it, never inside a
// field's code: a code the cut would split goes whole, so that no stray
// digits of it are printed.
QString tagliariga(const QString& riga, int colonne);

// Each opens and closes "modulo" around its work and takes the name cut to
// 40 characters.
// Reads the layout into `bufmodulor`; false when there is none by that name
// or its record cannot be read.
bool leggimodulo(const QString& nome);
// The same read, telling a layout that is not there from one whose record is
// there but cannot be read (it does not match the layout's fields, or the
// archive fails its checks): that one is listed among the names, and must be
// named as damaged, never as missing.
enum class LetturaModulo { letto, assente, danneggiato };
LetturaModulo cercamodulo(const QString& nome);
// Writes `bufmodulow` under the first 40 characters of the name, over the
// layout as the caller found it, `atteso` (none: no layout by that name).
// A layout stored, changed or deleted elsewhere since is not written over:
// `recordcambiato`, and `trovato` (when given) gets what the archive holds,
// read under the lock (none when it holds none). 0 when written; a failure
// is reported and its status returned.
qint16 scrivimodulo(const QString& nome, const std::optional<recmodulo>& atteso = std::nullopt,
                    std::optional<recmodulo>* trovato = nullptr);
// Deletes the layout; a failure is reported and gives false.
bool eliminamodulo(const QString& nome);
// Every layout name in key order.
QStringList elencomoduli();

// The slot of "ssmod" that holds the layout of a print code in the normal
// (0) or alternative (1) set; -1 when the code has none there.
int slotmodulo(const QString& codicestampa, int alternativi);
