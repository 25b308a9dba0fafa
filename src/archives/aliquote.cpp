#include "archives/aliquote.h"

#include "archives/denaro.h"

QString aliquotaregistro(double aliquota) {
    // Through the exact ten-thousandths: 4.5 never shows as 4.4999999.
    const qint64 d = Importo::dadouble(aliquota).decimillesimi;
    const qint64 assoluto = d < 0 ? -d : d;
    QString testo = QString::number(assoluto / 10000);
    qint64 decimali = assoluto % 10000;
    if (decimali != 0) {
        QString cifre = QStringLiteral("%1").arg(decimali, 4, 10, QLatin1Char('0'));
        while (cifre.endsWith(QLatin1Char('0'))) cifre.chop(1);
        testo += QLatin1Char('.') + cifre;
    }
    return (d < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + testo;
}

QString aliquotasenzaspazio(double aliquota) {
    QString t = aliquotaregistro(aliquota);
    if (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
    return t;
}
