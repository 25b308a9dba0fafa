#pragma once
// The movements of a large shop's year that the benchmarks build: kinds in
// turn over the months, each of an article spread over `articoli` articles
// out of key order.
#include <QString>

#include "archives/tracciati.h"

namespace movimenti {

inline QString codicearticolo(int i) { return QStringLiteral("A%1").arg(i, 8, 10, QLatin1Char('0')); }
inline QString articolodi(qint64 n, int articoli) { return codicearticolo(int(1 + (n * 7919) % articoli)); }

inline recmovimento movimento(int i, int articoli) {
    static const char* const tipi[] = {"ca", "sc", "rc", "rf", "sg", "cp", "tc", "ts", "sc", "ca"};
    recmovimento m;
    m.tipomovimento = QString::fromLatin1(tipi[i % 10]);
    m.datamovimento = QStringLiteral("2003%1%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10,
                                                                                               QLatin1Char('0'));
    m.numerodocumento = QString::number(i % 99999);
    m.codicearticolo = articolodi(i, articoli);
    m.quantita = 1 + i % 5;
    m.valore = m.quantita * (1.5 + (i % 100) * 0.01);
    m.intestatario = QStringLiteral("%1").arg(1 + i % 500, 5, 10, QLatin1Char('0'));
    m.provincia = QStringLiteral("MI");
    m.categoria = QString::number(i % 40);
    return m;
}

}  // namespace movimenti
