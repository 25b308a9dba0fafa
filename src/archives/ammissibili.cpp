/*
 * Checks dates and whole numbers against the sizes of the fields that will hold them, and words
 * the refusals. Both number checks take their exclusive upper bound from limite; the two document
 * texts are the general ones with the subject filled in.
 */
#include "archives/ammissibili.h"

#include <cmath>
#include <limits>

#include "archives/date.h"

namespace {

// Ten to the `cifre`, the first number that does not fit.
qint64 limite(int cifre) {
    qint64 n = 1;
    // The second condition stops before the product passes qint64, so 18 or more digits all give 1
    // followed by 18 zeros.
    for (int i = 0; i < cifre && n <= std::numeric_limits<qint64>::max() / 10; ++i) n *= 10;
    return n;
}

// ASCII digits alone; QChar::isDigit would also take those of other scripts.
bool cifra(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

bool dataammessa(const QString& data) {
    // The length is tested first, since the indexing here and below relies on ten characters.
    if (data.size() != 10 || data[2] != u'/' || data[5] != u'/') return false;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!cifra(data[i])) return false;
    const int giorno = data.mid(0, 2).toInt(), mese = data.mid(3, 2).toInt(), anno = data.mid(6, 4).toInt();
    return giorno >= 1 && giorno <= giornidelmese(anno, mese);
}

bool interoammesso(double valore, int cifre, qint64 minimo) {
    return std::isfinite(valore) && valore == std::trunc(valore) && valore >= double(minimo) &&
           valore < double(limite(cifre));
}

bool numeroammesso(const QString& testo, int cifre, qint64 minimo) {
    const QString t = testo.trimmed();
    if (t.isEmpty()) return false;
    const qint64 oltre = limite(cifre);
    qint64 n = 0;
    for (QChar c : t) {
        if (!cifra(c)) return false;
        n = n * 10 + (c.unicode() - u'0');
        // Tested at each digit, so a long text ends early: with five digits "100000" fails at its
        // sixth, while leading zeros leave n at 0.
        if (n >= oltre) return false;
    }
    return n >= minimo;
}

QString testonumerononvalido() { return QStringLiteral("Il numero inserito non è valido"); }
QString testomodificato(const QString& soggetto, const QString& azione) {
    return soggetto + QStringLiteral(" è stato modificato da un'altra postazione: ") + azione;
}
QString testoeliminato(const QString& soggetto) {
    return soggetto + QStringLiteral(" è stato eliminato da un'altra postazione");
}
QString testodocumentomodificato() { return testomodificato(QStringLiteral("Il documento")); }
QString testodocumentoeliminato() { return testoeliminato(QStringLiteral("Il documento")); }
