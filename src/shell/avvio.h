#pragma once
// The computations of start-up that need no window.
#include <QColor>
#include <QString>
#include <QtGlobal>

#include <functional>

// The first item of a text as delimited input reads it: leading blanks
// skipped, then either a quoted item up to its closing quote, or the text up
// to the first comma or the end of the first line (trailing blanks dropped).
QString primocampo(const QString& testo);

// The folder a text of "rr" names: its first line, blanks at both ends
// dropped and the double quotes around it removed. A comma or a quote inside
// is part of a folder's name, so a path is read whole whether it was written
// plain or in quotes.
QString cartelladarr(const QString& testo);
// The line "rr" holds for `cartella`: the path itself, or the path in quotes
// where plain it would not read back whole (blanks at an end, a quote first).
QString rigarr(const QString& cartella);
// The text of "rr" in `cartellaprogramma`; empty when missing or unreadable.
QString testorr(const QString& cartellaprogramma);

// The data directory named by "rr" in `cartellaprogramma`: the folder it
// names unchanged, or the program directory followed by "/" when the file is
// missing or unreadable, or names nothing or exactly "mono".
QString leggidirdati(const QString& cartellaprogramma);

// This computer's own data folder, the one the run command installs on a
// first start: $XDG_DATA_HOME/vesko/, or ~/.local/share/vesko/ when that is
// not set to a full path.
QString cartelladatilocale();
// The same folder, written with or without its closing "/" or extra ones.
bool stessacartella(const QString& a, const QString& b);
// Whether the data folder `cartella` (ending with "/") holds the company
// register, which start-up opens first.
bool contienearchivi(const QString& cartella);

// The print font start-up keeps: `font` when present, else "Courier New"
// when present, else `font` unchanged with `avviso` set.
QString controllacarattere(const QString& font, const std::function<bool(const QString&)>& presente, bool& avviso);

// Whether the machine can print in `nome`: an installed fixed-pitch family,
// or a name the font configuration maps to an installed fixed-pitch family of
// its own choice (as "Courier New" to "Liberation Mono") rather than to the
// general fallback.
bool caratterepresente(const QString& nome);

// A stored colour value (0x00BBGGRR). Negative values name a system colour:
// invalid QColor, the window keeps its default.
QColor coloreparametro(qint32 valore);
