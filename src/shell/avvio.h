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

// The data directory named by "rr" in `cartellaprogramma`: the first item
// unchanged, or the program directory followed by "/" when the file is
// missing or unreadable, or the item is empty or exactly "mono".
QString leggidirdati(const QString& cartellaprogramma);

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
