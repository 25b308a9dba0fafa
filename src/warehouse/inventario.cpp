/*
 * Values the stock of each selected article at one of three prices and builds the inventory pages,
 * closed by the totals. The heading and the value pattern are fixed before the walk; each value is
 * then worked out once and passed to both the line and the sums. The shared flag euro decides the
 * pattern as well as the decimals of the value, so it has to stay the same for a whole run. The
 * print functions at the end only choose the articles and where the pages go.
 */
#include "warehouse/inventario.h"

#include "archives/archivi.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "articles/listini.h"
#include "articles/statistiche.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"
#include "printing/documento.h"
#include "warehouse/cornice.h"

namespace {

// The primary key is the article code: the order of the code's own index,
// read without going through it.
constexpr qint16 chiavecodiceinventario = 0;

const QString& modelloesistenza() {
    static const QString m = QStringLiteral("###,###,##0.00");
    return m;
}

// Worked out at each call because it follows euro at that moment, whereas the stock's pattern is
// fixed and kept in a static.
QString modellovalore() {
    return euro == 1 ? QStringLiteral("###,###,##0.00") : QStringLiteral("##,###,###,##0");
}

// Takes the value's pattern from the caller, so the walk obtains it once instead of once per
// article.
QString rigainventario(const QString& codice, const QString& descrizione, double esistenza, double valore,
                       const QString& formatovalore) {
    const QString quantita = formattanumero(esistenza, modelloesistenza());
    const QString importo = formattanumero(valore, formatovalore);
    QString s;
    // 75 is 14 + 31 + 15 + 15; adding the length of both numbers leaves room for a line that grows
    // because a number is wider than its column.
    s.reserve(75 + quantita.size() + importo.size());
    aggiungitesto(s, codice, 14);
    aggiungitesto(s, descrizione, 31);
    aggiunginumero(s, quantita, 15);
    aggiunginumero(s, importo, 15);
    return s;
}

}  // namespace

QString colonneinventario(Valorizzazione v) {
    const QString comune =
        QStringLiteral("Codice        Descrizione                          Esistenza         Valore ");
    switch (v) {
    case Valorizzazione::mediaacquisto: return comune + QStringLiteral("(prezzo medio acq.)");
    case Valorizzazione::mediavendita: return comune + QStringLiteral("(prezzo medio vend.)");
    case Valorizzazione::ultimoprezzo: break;
    }
    // Reached for the last purchase price, and also for a value outside the enumeration.
    return comune + QStringLiteral("(ult. prezzo acq.)");
}

double valoreinventario(const recarticolo& a, Valorizzazione v) {
    // Starts from the last purchase price, which the two averages then replace. A last price of -2
    // on a stock of 4 gives 0, not -8; a negative stock keeps its sign, so -2 pieces at 3 are
    // worth -6.
    double prezzo = a.ultimoprezzoacquisto < 0 ? 0 : a.ultimoprezzoacquisto;
    switch (v) {
    // The average comes from the article's progressives: loads of 40 pieces worth 300 make 7.5, so
    // a stock of 10 is worth 75.
    case Valorizzazione::mediaacquisto: prezzo = prezzomedio(a.valorecarico, a.carico); break;
    case Valorizzazione::mediavendita: prezzo = prezzomedio(a.valorescarico, a.scarico); break;
    case Valorizzazione::ultimoprezzo: break;
    }
    // Exact, as a movement's value: 3 x 1.005 is 3.015, which prints 3,02.
    return valoreesatto(a.esistenza, prezzo, {}, decimalivalori(euro == 1));
}

QString rigainventario(const QString& codice, const QString& descrizione, double esistenza, double valore) {
    return rigainventario(codice, descrizione, esistenza, valore, modellovalore());
}

QString totaleinventario(double esistenza, double valore) {
    const QString quantita = formattanumero(esistenza, modelloesistenza());
    const QString importo = formattanumero(valore, modellovalore());
    // 45 is the code's 14 plus the description's 31, so the totals fall under the columns of the
    // article lines. Changing a width there means changing it here.
    QString s(45, QLatin1Char(' '));
    aggiunginumero(s, quantita, 15);
    aggiunginumero(s, importo, 15);
    return s;
}

std::vector<QStringList> pagine_inventario(const SceltaInventario& scelta) {
    const CorniceMagazzino cornice =
        cornicemagazzino(95, 10, QStringLiteral("INVENTARIO DI MAGAZZINO "), colonneinventario(scelta.valorizzazione));
    stampa::Pagine pagine = paginemagazzino(cornice);
    const QString formatovalore = modellovalore();
    double totaleesistenza = 0, totalevalore = 0;
    aprima();
    if (statoisam == 0) {
        statoisam = VmxBOF(hma, chiavecodiceinventario);
        QString trovata, primaria;
        recarticolo a;
        while (statoisam == 0) {
            statoisam = VmxGet(hma, chiavecodiceinventario, 2, QString(), trovata, primaria, a, &recarticolo::codice,
                               &recarticolo::descrizione, &recarticolo::categoria, &recarticolo::campolibero1,
                               &recarticolo::campolibero2, &recarticolo::esistenza, &recarticolo::carico,
                               &recarticolo::valorecarico, &recarticolo::scarico, &recarticolo::valorescarico,
                               &recarticolo::ultimoprezzoacquisto);
            if (statoisam != 0) break;
            // An article left out here enters neither the lines nor the totals, which keeps the
            // two in agreement.
            if (!selezionaarticolo(a, scelta.categoria, scelta.libero1, scelta.libero2) ||
                categoriafuoristampa(a.categoria))
                continue;
            const double valore = valoreinventario(a, scelta.valorizzazione);
            // The last line is checked too: the rule and the totals then take
            // the place of a line and the page's rule, so the page they close
            // is never taller than a full one.
            pagine.riga(rigainventario(a.codice, a.descrizione, a.esistenza, valore, formatovalore));
            // Adds the amounts as printed, not the exact ones: two values of 1.005 print as 1,01
            // each and total 2,02, where the exact sum would print 2,01.
            sommacomestampate(totaleesistenza, totalevalore, a.esistenza, valore);
        }
        // The end of the archive is no failure; any other status ends the
        // scan with what was read so far, reported once.
        if (statoisam != 1) erroriarchivi(5, numeroarchivio::magazzino, posizioneletturainventario);
        chiudima();
    }
    return pagine.chiudi({cornice.regola, totaleinventario(totaleesistenza, totalevalore)});
}

void stampainventario(const SceltaInventario& s, bool anteprima) {
    // Set before the pages are built: the argument of stampapagine is the whole archive walk, and
    // it runs before that function is entered.
    ui::impostapuntatore(ui::clessidra);
    stampapagine(pagine_inventario(s), anteprima);
}

// Rests on the defaults of SceltaInventario: another default valuation there would change this
// print too.
void stampainventariocompleto() { stampainventario(SceltaInventario{}, false); }
