/*
 * Walks the articles from the first to the last and gives a page line to each selected one whose
 * availability is under its minimum stock. An article is tested first; only then is its missing
 * quantity worked out, once, for both the line and the running total. The outcome of each archive
 * step travels through the shared statoisam, which the loop tests before it uses the record.
 */
#include "warehouse/fuoriscorta.h"

#include <cmath>

#include "archives/archivi.h"
#include "archives/denaro.h"
#include "articles/listini.h"
#include "platform/isam/isam.h"
#include "warehouse/cornice.h"

namespace {

const QString formatoquantita = QStringLiteral("###,###,##0.00");

}  // namespace

bool sottoscorta(const recarticolo& a) {
    // A minimum of 10.00 lists an availability of 9.99 but not one of 10.00. A negative minimum
    // counts as set: with -5, an availability of -8 is listed.
    return confrontaadecimali(a.scortaminima, 0, decimaliquantita) != 0 &&
           confrontaadecimali(a.disponibilita, a.scortaminima, decimaliquantita) < 0;
}

// Expects an article that sottoscorta has accepted: 3 against a minimum of 10 gives 7, but 17
// would give 7 as well.
double quantitamancante(const recarticolo& a) { return std::fabs(a.disponibilita - a.scortaminima); }

QString rigafuoriscorta(const QString& codice, const QString& descrizione, double mancante) {
    QString riga;
    riga.reserve(59);
    aggiungitesto(riga, codice, 14);
    aggiungitesto(riga, descrizione, 31);
    aggiunginumero(riga, formattanumero(mancante, formatoquantita), 14);
    return riga;
}

std::vector<QStringList> pagine_fuoriscorta(const QString& categoria, const QString& libero1, const QString& libero2) {
    const CorniceMagazzino cornice =
        cornicemagazzino(65, 8, QStringLiteral("ARTICOLI FUORI SCORTA  Magazzino: "),
                         QStringLiteral("Codice        Descrizione                          Quantità"));
    stampa::Pagine pagine = paginemagazzino(cornice);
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
        if (statoisam != 1) erroriarchivi(5, numeroarchivio::magazzino, posizioneletturafuoriscorta);
        // Closed only when the open succeeded; the pages are completed in either case.
        chiudima();
    }
    return pagine.chiudi({cornice.regola, QStringLiteral("Totale: ") + formattanumero(totale, formatoquantita)});
}
