#include "warehouse/fuoriscorta.h"

#include <cmath>

#include "archives/archivi.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "articles/listini.h"
#include "platform/isam/isam.h"
#include "printing/pagine.h"

namespace {

constexpr qint16 archiviomagazzino = 14;
const QString formatoquantita = QStringLiteral("###,###,##0.00");

QString regolafuoriscorta() { return QString(65, QChar(0x00AF)); }

QStringList testatafuoriscorta(const QString& data) {
    const QString regola = regolafuoriscorta();
    return {regola, QStringLiteral("Data: ") + data + QString(8, u' ') + QStringLiteral("ARTICOLI FUORI SCORTA  Magazzino: "),
            bufdatazr.ragionesociale, regola,
            QStringLiteral("Codice        Descrizione                          Quantità")};
}

}  // namespace

bool sottoscorta(const recarticolo& a) { return a.scortaminima != 0 && a.disponibilita - a.scortaminima < 0; }

double quantitamancante(const recarticolo& a) { return std::fabs(a.disponibilita - a.scortaminima); }

QString rigafuoriscorta(const QString& codice, const QString& descrizione, double mancante) {
    return codice.leftJustified(14, u' ', true) + descrizione.leftJustified(31, u' ', true) +
           formattanumero(mancante, formatoquantita).rightJustified(14);
}

std::vector<QStringList> pagine_fuoriscorta(const QString& data, const QString& categoria, const QString& libero1,
                                            const QString& libero2) {
    const QString regola = regolafuoriscorta();
    const QStringList testa = testatafuoriscorta(data);
    stampa::Pagine pagine(righepagina, [&testa](int) { return testa; }, {regola});
    double totale = 0;
    aprima();
    if (statoisam == 0) {
        statoisam = VmxBOF(hma, 0);
        QString trovata, primaria;
        recarticolo a;
        while (statoisam == 0) {
            statoisam = VmxGet(hma, 0, 2, QString(), trovata, primaria, a, &recarticolo::codice,
                               &recarticolo::descrizione, &recarticolo::categoria, &recarticolo::campolibero1,
                               &recarticolo::campolibero2, &recarticolo::disponibilita, &recarticolo::scortaminima);
            if (statoisam != 0) break;
            if (!selezionaarticolo(a, categoria, libero1, libero2) || !sottoscorta(a)) continue;
            const double mancante = quantitamancante(a);
            pagine.riga(rigafuoriscorta(a.codice, a.descrizione, mancante));
            totale += mancante;
        }
        // The end of the archive is no failure; any other status ends the
        // walk with what was read so far, reported once.
        if (statoisam != 1) erroriarchivi(5, archiviomagazzino, posizioneletturafuoriscorta);
        chiudima();
    }
    return pagine.chiudi({regola, QStringLiteral("Totale: ") + formattanumero(totale, formatoquantita)});
}
