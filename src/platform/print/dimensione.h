#pragma once
// The print sizes a page takes. At the largest a line of any fixed-pitch
// font stands many times over in the printable height of an A4 page (72
// points, an inch, is the largest size font dialogs offer), so no line is
// ever drawn past it; the width is narrowed to fit at any size.
#include <algorithm>

namespace stampa {

inline constexpr int dimensioneminima = 1;
inline constexpr int dimensionemassima = 72;
// The size of a document given none.
inline constexpr double dimensionenormale = 10;

// The size a document is drawn at: none (0 or less) is the normal size, and
// a size beyond the bounds (stored before they were kept, or given by a
// program) is brought within them.
inline double dimensionestampabile(double punti) {
    if (!(punti > 0)) return dimensionenormale;
    return std::clamp(punti, double(dimensioneminima), double(dimensionemassima));
}

}  // namespace stampa
