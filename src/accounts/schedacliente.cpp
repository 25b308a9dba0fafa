#include "accounts/schedacliente.h"

#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "printing/campi.h"

namespace {

const QChar blank(QLatin1Char(' '));

QString spazi(int n) { return QString(n, blank); }

// A stored date yyyymmdd as dd/mm/yyyy; the empty date gives `vuota`.
QString datascheda(const QString& chiave, const QString& vuota) {
    return chiave.isEmpty() ? vuota : formattadata(chiaveadata(chiave));
}

// A stage's number through "#####", right in six columns; blank when not issued.
QString numerostadio(const QString& numero) {
    return formattanumero(numero.trimmed().toDouble(), QStringLiteral("#####")).rightJustified(6, blank, true);
}

}  // namespace

QString importoscheda(double importo, bool ineuro) {
    return formattanumero(importo, ineuro ? QStringLiteral("###,###,##0.00") : QStringLiteral("##,###,###,###"));
}

QString rigascadenzascheda(const recscadenzacliente& s, bool ineuro) {
    // Val of the stored number: leading zeros dropped, an empty field is 0.
    const QString numero = QString::number(s.numerofattura.trimmed().toLongLong());
    return numero.leftJustified(6, blank, true) + blank + formattadata(chiaveadata(s.datafattura)) + blank +
           importoscheda(s.importo, ineuro).rightJustified(14, blank, true) + blank +
           formattadata(chiaveadata(s.datascadenza)) + blank + datascheda(s.datapagamento, spazi(10)) + spazi(2) +
           s.tipo;
}

QStringList righedocumentoscheda(const QString& chiave, const recdocumento& d) {
    static constexpr int stadi[] = {1, 2, 4, 6, 12};
    QString numeri, date;
    for (int i = 0; i < 5; ++i) {
        const int k = stadi[i];
        numeri += numerostadio(d.numero[k]) + spazi(i < 4 ? 6 : 10);
        date += datascheda(d.data[k], spazi(10)).leftJustified(10, blank, true) + spazi(i < 4 ? 2 : 10);
    }
    // The number line's first gap is one column wider than the others.
    numeri.insert(6, blank);
    return {numeri + chiave, date + chiave, QString(71, QLatin1Char('-'))};
}

QString chiavedocumentoscheda(const QString& riga) {
    const QString chiave = riga.right(8);
    bool numerico = false;
    const qint64 valore = chiave.trimmed().toLongLong(&numerico);
    return numerico && valore != 0 ? chiave : QString();
}

ScadenzeScheda scadenzescheda(const QString& codice, FiltroScheda filtro, bool ineuro) {
    ScadenzeScheda elenco;
    Importo totale;
    auto elenca = [&] {
        const bool pagata = !bufsdr.datapagamento.isEmpty();
        if ((filtro == FiltroScheda::nonpagate && pagata) || (filtro == FiltroScheda::pagate && !pagata)) return;
        elenco.righe << rigascadenzascheda(bufsdr, ineuro);
        totale = totale + Importo::dadouble(bufsdr.importo);
    };
    aprisd();
    QString trovata, primaria;
    // A seek that misses leaves the walk just before the first key that
    // begins with the code.
    statoisam = VmxGet(hsd, 7, 1, codice, trovata, primaria, bufsdr);
    if (statoisam == 0 && bufsdr.intestatario == codice) elenca();
    for (;;) {
        statoisam = VmxGet(hsd, 7, 2, codice, trovata, primaria, bufsdr);
        if (statoisam != 0 || bufsdr.intestatario != codice) break;
        elenca();
    }
    chiudisd();
    elenco.totale = totale.adouble();
    return elenco;
}

QStringList documentischeda(const QString& codice) {
    QStringList righe;
    QString trovata, primaria;
    statoisam = VmxGet(hxx, 26, 1, codice, trovata, primaria, bufxxr);
    while (statoisam == 0 && bufxxr.intestatario == codice) {
        if (bufxxr.numero[9].isEmpty()) righe << righedocumentoscheda(primaria, bufxxr);
        statoisam = VmxGet(hxx, 26, 2, codice, trovata, primaria, bufxxr);
    }
    return righe;
}
