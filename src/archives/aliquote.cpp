/*
 * Writes VAT rates as text and builds the fixed-width lines of the VAT summaries.
 * aliquotasenzaspazio trims what aliquotaregistro writes, and rigacodice chooses between the
 * rate's line and the description's.
 */
#include "archives/aliquote.h"

#include "archives/colonne.h"
#include "archives/denaro.h"
#include "archives/tracciati.h"

QString aliquotaregistro(double aliquota) {
    // Through the exact ten-thousandths: 4.5 never shows as 4.4999999.
    const qint64 d = Importo::dadouble(aliquota).decimillesimi;
    const qint64 assoluto = d < 0 ? -d : d;
    QString testo = QString::number(assoluto / 10000);
    qint64 decimali = assoluto % 10000;
    // 4.05 is 40500 ten-thousandths: whole part 4, remainder 500. Padding to four digits gives
    // "0500", which trims to "05"; unpadded it would read as 4.5.
    if (decimali != 0) {
        QString cifre = QStringLiteral("%1").arg(decimali, 4, 10, QLatin1Char('0'));
        while (cifre.endsWith(QLatin1Char('0'))) cifre.chop(1);
        testo += QLatin1Char('.') + cifre;
    }
    // The sign comes from d, because the whole part of -0.5 is 0 and carries none.
    return (d < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + testo;
}

QString aliquotasenzaspazio(double aliquota) {
    QString t = aliquotaregistro(aliquota);
    if (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
    return t;
}

QString rigaaliquota(double aliquota, std::initializer_list<QString> importi) {
    QString r;
    aggiunginumerosinistra(r, aliquotasenzaspazio(aliquota), 4);
    r += QString(13, QLatin1Char(' '));
    for (const QString& i : importi) aggiunginumero(r, i, 14);
    return r;
}

QString rigadescrizione(const QString& descrizione, qsizetype larghezza, std::initializer_list<QString> importi) {
    QString r;
    aggiungitesto(r, descrizione, larghezza);
    for (const QString& i : importi) aggiunginumero(r, i, 14);
    return r;
}

QString rigacodice(const reccodiceiva& codice, std::initializer_list<QString> importi) {
    // 17 is the 4 and the 13 of the rate's line, so the amounts of both kinds of line start in the
    // same column.
    return codice.aliquota != 0 ? rigaaliquota(codice.aliquota, importi) : rigadescrizione(codice.descrizione, 17, importi);
}

QString rigatotale(qsizetype testa, std::initializer_list<QString> importi) {
    QString r(testa, QLatin1Char(' '));
    for (const QString& i : importi) aggiunginumero(r, i, 14);
    return r;
}
