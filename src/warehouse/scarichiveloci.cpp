/*
 * Turns scanned articles into list rows, adds up their prices and posts them as warehouse unloads.
 * The price is rounded once, in rigascarico, and kept in the row. The total and the registered
 * movements both read that stored value, so they agree with what the list shows.
 */
#include "warehouse/scarichiveloci.h"

#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "articles/articoli.h"
#include "warehouse/progressivi.h"

RigaScarico rigascarico(const recarticolo& articolo, int listino, bool ineuro) {
    RigaScarico r;
    r.codice = articolo.codice;
    const double prezzo = prezzolistino(articolo, listino);
    // The value registered is the one the row shows.
    r.prezzo = arrotondaadecimali(prezzo, ineuro ? 2 : 0);
    const QString numero =
        formattanumero(r.prezzo, ineuro ? QStringLiteral("#####0.00") : QStringLiteral("#########"));
    // left cuts a long description and leftJustified pads a short one, so the price column starts
    // at the same place. A five-character price gets six blanks before it.
    r.testo = articolo.descrizione.left(31).leftJustified(31) + numero.rightJustified(11) + QString(5, u' ') +
              articolo.codice;
    return r;
}

TotaleScarichi totalescarichi(const std::vector<RigaScarico>& righe, bool ineuro) {
    Importo somma;
    // The addition runs in Importo, and the sum becomes a double once, after the last row.
    for (const RigaScarico& r : righe) somma = somma + Importo::dadouble(r.prezzo);
    double totale = somma.adouble();
    TotaleScarichi t;
    t.totale = formattanumero(totale, ineuro ? QStringLiteral("#,###,##0.00") : QStringLiteral("###,###,###"));
    if (!ineuro) t.euro = QStringLiteral("(Euro: ") + formattanumero(lireineuro(totale), "###,##0.00") + u')';
    return t;
}

bool registrascarichi(const std::vector<RigaScarico>& righe) {
    std::vector<MovimentoMagazzino> movimenti;
    // Read once, so rows posted together carry the same date.
    const QString data = dataachiave(oggi);
    for (const RigaScarico& r : righe) {
        MovimentoMagazzino m;
        m.tipo = QStringLiteral("sc");
        m.data = data;
        m.numerodocumento = QStringLiteral("0");
        m.codicearticolo = r.codice;
        m.quantita = 1;
        m.valore = r.prezzo;
        movimenti.push_back(m);
    }
    return registramovimenti(movimenti, true);
}
