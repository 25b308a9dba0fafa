#pragma once
// The words of the agreement of the years (accordoanni.h) that its judgment
// names as it goes: a contradiction between a copy and its original, an
// archive that does not read. Shared by the files of the agreement alone.
#include <QString>
#include <QtGlobal>

#include "archives/archivi.h"
#include "year_end/vociriportate.h"

namespace accordo {

// A contradiction in words: what it is (the copy `c`, its original `o` when
// the old year holds one like it), what each year holds (`v` the old year,
// `n` the next), and where to put it right. `pc`: the next year's chart, for
// the party's name (0: none).
template <class R>
QString contraddizione(const R& c, const R* o, Originale stato, Copia copia, const QString& v, const QString& n,
                       qint32 pc);
template <>
QString contraddizione(const recdocumento& c, const recdocumento*, Originale stato, Copia copia, const QString& v,
                       const QString& n, qint32 pc);

// "L'archivio 2004ABsd.isd dell'anno 2004 non si legge: gli anni non si
// possono accordare e il ripristino non è stato effettuato".
QString danneggiato(const QString& nome, const QString& anno);

}  // namespace accordo
