/*
 * Checks a change to an entry of the chart and stores it if nothing stands against it. One test,
 * rifiuto, serves both controllavariazione, which reads without a lock, and scrivivariazione,
 * which repeats it on the entry read again under the locks; only the second answer decides the
 * write. Refusals come back as values, and mostrarifiutovariazione turns them into boxes.
 */
#include "accounts/variazioneconto.h"

#include <optional>

#include "accounts/pianoconti.h"
#include "archives/ammissibili.h"
#include "archives/archivi.h"
#include "archives/riscrittura.h"
#include "archives/variabili.h"
#include "platform/controls/finestre.h"

namespace {

// The refusal of the change as the entry stands (none: deleted).
RifiutoVariazione rifiuto(const Variazione& v, const std::optional<recconto>& ora) {
    // Comes first because the next test reads the entry itself.
    if (!ora) return RifiutoVariazione::eliminata;
    if (!v.comeallacarica(*ora)) return RifiutoVariazione::modificata;
    // The entry's code goes along so that keeping its own name is no clash.
    if (nomedialtri(v.nome, v.codice)) return RifiutoVariazione::nomeregistrato;
    return RifiutoVariazione::nessuno;
}

}  // namespace

RifiutoVariazione controllavariazione(const Variazione& v, qint16 posizione) {
    QString chiave, primaria;
    recconto letto;
    statoisam = VmxGet(hpc, 0, 1, v.codice, chiave, primaria, letto);
    // Status 1 is an entry not found, an answer rather than a failure.
    if (statoisam != 0 && statoisam != 1) {
        erroriarchivi(5, 1, posizione);
        return RifiutoVariazione::altro;
    }
    const qint16 stato = statoisam;
    // Cleared so that a not-found does not linger as an archive error.
    statoisam = 0;
    return rifiuto(v, stato == 0 ? std::optional<recconto>(letto) : std::nullopt);
}

RifiutoVariazione scrivivariazione(const Variazione& v,
                                   const std::function<bool(const recconto& ora, recconto& scritto)>& compila,
                                   qint16 posizione, const std::function<void()>& rilascia,
                                   recconto* registrato) {
    // Each entry's own lock keeps two saves of one entry apart; two entries
    // renamed at once to one name are kept apart only by a lock every writer
    // of a name holds from its look-up of the name to its write.
    RifiutoVariazione esito = RifiutoVariazione::altro;
    qint16 stato = 0;
    const bool bloccati = sottobloccanomi(
        posizione,
        [&] {
            // Run only with the names' lock held; otherwise `esito` keeps its `altro`.
            esito = RifiutoVariazione::nessuno;
            std::optional<recconto> record;
            stato = riscrivisottoblocco<recconto>(
                hpc, v.codice, record,
                [&](std::optional<recconto>& r) {
                    esito = rifiuto(v, r);
                    // Past this point `r` holds an entry, since a missing one was refused as
                    // `eliminata`.
                    if (esito != RifiutoVariazione::nessuno) return false;
                    recconto scritto;
                    if (!compila(*r, scritto)) {
                        esito = RifiutoVariazione::altro;
                        return false;
                    }
                    // Set after compila, so the name stored is the very one rifiuto checked.
                    scritto.descrizione = v.nome;
                    r = scritto;
                    return true;
                },
                {1, posizione, posizione, 0});
            // `recordcambiato` leaves the refusal set above as it is; another non-zero status
            // becomes `altro`.
            if (stato != 0 && stato != recordcambiato) esito = RifiutoVariazione::altro;
            if (stato == 0 && registrato) *registrato = *record;
        },
        rilascia);
    // Without the lock, `statoisam` stays as the attempt left it.
    if (bloccati) statoisam = stato == recordcambiato ? 0 : stato;
    return esito;
}

QString soggettoconto(const QString& tipo) {
    if (tipo == tipoconto::mastro) return QStringLiteral("Il mastro");
    if (tipo == tipoconto::cliente) return QStringLiteral("Il cliente");
    if (tipo == tipoconto::fornitore) return QStringLiteral("Il fornitore");
    return QStringLiteral("Il conto");
}

void mostrarifiutovariazione(RifiutoVariazione r, const QString& soggetto) {
    switch (r) {
    case RifiutoVariazione::eliminata: controlli::rifiuto(testoeliminato(soggetto)); break;
    case RifiutoVariazione::modificata: controlli::rifiuto(testomodificato(soggetto)); break;
    case RifiutoVariazione::nomeregistrato:
        controlli::rifiuto(QStringLiteral("Descrizione già registrata"), QStringLiteral("Errore"));
        break;
    // Nothing to show: the change was stored, or the reason is told elsewhere.
    case RifiutoVariazione::nessuno:
    case RifiutoVariazione::altro: break;
    }
}
