/*
 * Shifts a run of purchase register rows up by one protocol. The rows are first read into memory
 * under the "prot1" lock, then rewritten from the last to the first inside one transaction, which
 * also raises the counter. Each way out after the archive is opened has to close it.
 */
#include "registrations/rinumerazione.h"

#include <QString>

#include <utility>
#include <vector>

#include "accounts/pianoconti.h"
#include "archives/archivi.h"
#include "archives/colonne.h"
#include "archives/date.h"
#include "documents/posta.h"
#include "registrations/registrazioni.h"

namespace rinumerazione {

namespace {

// The rows at `protocollo` and above, in key order; false after a reported
// failed read (`esito` says which answer).
bool righedarialzare(qint32 h, qint32 protocollo, std::vector<std::pair<QString, recivaacquisti>>& righe,
                     Esito& esito) {
    QString trovata, primaria;
    recivaacquisti r;
    qint16 stato = VmxGet(h, 2, 1, codicecinque(protocollo), trovata, primaria, r);
    if (stato != 0) {
        // Status 1 is a plain refusal, returned without a report; other failures are reported and
        // become `fallito`.
        esito = Esito::nonregistrato;
        if (stato == 1) return false;
        statoisam = stato;
        erroriarchivi(5, numeroarchivio::ivaacquisti, posizionerinumerazione);
        esito = Esito::fallito;
        return false;
    }
    while (stato == 0) {
        righe.emplace_back(primaria, r);
        stato = VmxGet(h, 2, 2, QString(), trovata, primaria, r);
    }
    // Status 1 is the normal end of the walk. After any other, the list would be cut short, and
    // its last row would move onto a protocol that an unread row may still hold.
    if (stato != 1 && stato != 0) {
        statoisam = stato;
        erroriarchivi(5, numeroarchivio::ivaacquisti, posizionerinumerazione);
        esito = Esito::fallito;
        return false;
    }
    // `righe` holds at least the row the seek found, which righe.back() in rendilibero relies on.
    return true;
}

}  // namespace

Esito rendilibero(qint32 protocollo, const ui::Avanzamento& avanzamento) {
    if (protocollo <= 0 || protocollo > posta::numeromassimo) return Esito::fuorilimite;
    qint32 h = 0;
    apriarchivio(nomearchivio(QStringLiteral("ia")), h, numeroarchivio::ivaacquisti, posizionerinumerazione);
    if (statoisam != 0) return Esito::fallito;
    const auto chiudi = [&] { VmxClose(h); };

    posta::Blocchi blocchi;
    // Taken before the rows are read, so that no purchase registration can add a protocol between
    // the reading and the move.
    if (!blocchi.prendi(hpr, QStringLiteral("prot1"), 4, posizionerinumerazione)) {
        chiudi();
        return Esito::fallito;
    }
    std::vector<std::pair<QString, recivaacquisti>> righe;
    Esito esito = Esito::fatto;
    if (!righedarialzare(h, protocollo, righe, esito)) {
        blocchi.rilascia();
        chiudi();
        return esito;
    }
    // Five digits hold no protocol above 99999: nothing moves.
    if (qint32(valnumero(righe.back().second.protocollo)) >= posta::numeromassimo) {
        blocchi.rilascia();
        chiudi();
        return Esito::pieno;
    }
    const bool fatto = posta::transazione(
        {h}, blocchi,
        [&] {
            const qint64 totale = qint64(righe.size());
            qint64 fatti = 0;
            ui::avanza(avanzamento, 0, totale);
            // From the highest down, each row moves to a number already vacated: with 41, 41, 42,
            // first 42 becomes 43, then both 41 become 42.
            for (auto i = righe.rbegin(); i != righe.rend(); ++i) {
                // A copy, so that `righe` keeps the old protocols: the counter below adds 1 to the
                // last one.
                recivaacquisti r = i->second;
                r.protocollo = codicecinque(qint32(valnumero(r.protocollo)) + 1);
                // Built after the new protocol is set, or the date key would still carry the old
                // one.
                r.chiavedata = dataachiave(r.datareg) + r.protocollo;
                statoisam = VmxPut(h, i->first, r, 2);
                if (statoisam != 0) {
                    erroriarchivi(4, numeroarchivio::ivaacquisti, posizionerinumerazione);
                    return false;
                }
                ui::avanza(avanzamento, ++fatti, totale);
            }
            // The counter follows the highest protocol now used, so that the
            // next proposal is a free one.
            return alzacontatoreprotocollo(QStringLiteral("prot1"),
                                           qint32(valnumero(righe.back().second.protocollo)) + 1,
                                           posizionerinumerazione);
        },
        numeroarchivio::ivaacquisti, posizionerinumerazione);
    chiudi();
    return fatto ? Esito::fatto : Esito::fallito;
}

}  // namespace rinumerazione
