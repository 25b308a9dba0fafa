/*
 * Prepares what the warehouse prints have in common: heading, page builder, rounded totals and the
 * excluded category. A print makes its frame with cornicemagazzino and passes it to
 * paginemagazzino, whose builder asks testata for the heading of each page. Date and company are
 * fixed when the frame is made; only the page number varies.
 */
#include "warehouse/cornice.h"

#include "archives/archivi.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "platform/ui/ui.h"

QStringList CorniceMagazzino::testata(int pagina) const {
    QString titolo = intestazione;
    if (!primadelnumero.isEmpty()) titolo += primadelnumero + QString::number(pagina);
    return {regola, titolo, azienda, regola, colonne};
}

// A negative length gives an empty rule.
QString regolamagazzino(int lunghezza) { return QString(qMax(lunghezza, 0), QChar(0x00AF)); }

QString datatestatamagazzino() { return ui::oggi().toString(QStringLiteral("dd/MM/yyyy")); }

CorniceMagazzino cornicemagazzino(int lunghezzaregola, int spazi, const QString& titolo, const QString& colonne,
                                  const QString& primadelnumero) {
    CorniceMagazzino c;
    c.regola = regolamagazzino(lunghezzaregola);
    c.intestazione =
        QStringLiteral("Data: ") + datatestatamagazzino() + QString(qMax(spazi, 0), QLatin1Char(' ')) + titolo;
    c.azienda = bufdatazr.ragionesociale;
    c.colonne = colonne;
    c.primadelnumero = primadelnumero;
    return c;
}

stampa::Pagine paginemagazzino(const CorniceMagazzino& cornice) { return paginemagazzino(cornice, righepagina); }

stampa::Pagine paginemagazzino(const CorniceMagazzino& cornice, int righeperpagina) {
    // The builder keeps its own copy: the frame may go before the pages.
    return stampa::Pagine(
        righeperpagina, [cornice](int pagina) { return cornice.testata(pagina); }, {cornice.regola});
}

// The whole text is compared, so a trailing blank would already let the article into the print.
bool categoriafuoristampa(const QString& categoria) { return categoria == u"**********"; }

// The totals are updated in place: the caller keeps the same pair from line to line.
void sommacomestampate(double& totalequantita, double& totalevalore, double quantita, double valore) {
    totalequantita = sommaadecimali({totalequantita, quantita}, decimaliquantita);
    totalevalore = sommaadecimali({totalevalore, valore}, decimaliimporti(euro == 1));
}
