#include "accounts/schedacliente.h"

#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/variabili.h"

namespace {

const QChar blank(QLatin1Char(' '));

QString spazi(int n) { return QString(n, blank); }

// A stored date yyyymmdd as dd/mm/yyyy; the empty date gives `vuota`.
QString datascheda(const QString& chiave, const QString& vuota) {
    return chiave.isEmpty() ? vuota : formattadata(chiaveadata(chiave));
}

// A stage's number through "#####", right in six columns; blank when not issued.
QString numerostadio(const QString& numero) {
    return formattanumero(numero.trimmed().toDouble(), QStringLiteral("#####")).rightJustified(6);
}

}  // namespace

QString rigascadenzascheda(const recscadenzacliente& s, bool ineuro) {
    // Val of the stored number: leading zeros dropped, an empty field is 0.
    const QString numero = QString::number(s.numerofattura.trimmed().toLongLong());
    return numero.leftJustified(6) + blank + formattadata(chiaveadata(s.datafattura)) + blank +
           importoscheda(s.importo, ineuro).rightJustified(14) + blank +
           formattadata(chiaveadata(s.datascadenza)) + blank + datascheda(s.datapagamento, spazi(10)) + spazi(2) +
           s.tipo;
}

QStringList righedocumentoscheda(const recdocumento& d) {
    static constexpr int stadi[] = {1, 2, 4, 6, 12};
    QString numeri, date;
    for (int i = 0; i < 5; ++i) {
        const int k = stadi[i];
        // The number line's first gap is one column wider than the others.
        numeri += numerostadio(d.numero[k]) + spazi(i == 0 ? 7 : i < 4 ? 6 : 0);
        date += datascheda(d.data[k], spazi(10)).leftJustified(10, blank, true) + spazi(i < 4 ? 2 : 0);
    }
    return {numeri, date, QString(71, QLatin1Char('-'))};
}

ScadenzeScheda scadenzescheda(const QString& codice, FiltroScadenze filtro, bool ineuro) {
    aprisd();
    // A seek that misses leaves the walk just before the first key that
    // begins with the code; one that finds the code alone lists that deadline.
    auto riga = [ineuro](const recscadenzacliente& s) { return rigascadenzascheda(s, ineuro); };
    const ScadenzeScheda elenco = elencoscadenze(hsd, codice, bufsdr, true, filtro, riga);
    chiudisd();
    return elenco;
}

QList<RigaDocumentoScheda> documentischeda(const QString& codice) {
    QList<RigaDocumentoScheda> righe;
    perdocumentiparte(codice, bufxxr, [&](const QString& primaria) {
        if (!bufxxr.numero[9].isEmpty()) return;
        righe << righeconchiave(righedocumentoscheda(bufxxr), primaria);
    });
    return righe;
}
