/*
 * Decides whether an entry of the chart may be deleted, and deletes it. motivoconto asks for
 * entries under a mastro, then VAT rows, then altriusi, and stops at the first refusal; an empty
 * text means no obstacle. contoeliminabile asks this without locks, while cancellaconto asks it
 * again under locks before deleting. hpc and hpr must already be open, whereas the other archives
 * are opened for each look-up.
 */
#include "accounts/controllicancellazione.h"

#include <vector>

#include "accounts/pianoconti.h"
#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"

int contaassociati(const QString& codice) {
    int n = 0;
    QString trovata, primaria, mastro;
    VmxRecord r;
    VmxBOF(hpc, 1);
    while (VmxGet(hpc, 1, 2, QString(), trovata, primaria, r) == 0) {
        // Only the fields up to `mastro`: the walk passes every entry.
        VmxLettura l(r);
        // Each pass overwrites `mastro`, so after ten reads it holds the tenth text field; the
        // count must follow the record's layout.
        for (int i = 0; i < 10; ++i) l.testo(mastro);
        if (l.ok() && mastro == codice) ++n;
    }
    return n;
}

namespace {

// Whether archive `handle` (opened by `apri`, closed by `chiudi` around the
// look-ups) holds `codice` on one of `chiavi`.
bool nomina(void (*apri)(), void (*chiudi)(), const qint32& handle, std::initializer_list<qint16> chiavi,
            const QString& codice) {
    // The handle comes by reference, so the look-ups below see the value it has after `apri`, not
    // the one at the call.
    apri();
    bool trovata = false;
    for (const qint16 chiave : chiavi) {
        QString trovato, primaria;
        QByteArrayView letto;
        if ((trovata = VmxGetVista(handle, chiave, 1, codice, trovato, primaria, letto) == 0)) break;
    }
    chiudi();
    return trovata;
}

}  // namespace

bool registrazionipresenti(const QString& codice) {
    return nomina(apriia, chiudiia, hia, {12, 5}, codice) || nomina(apriiv, chiudiiv, hiv, {11, 4}, codice) ||
           nomina(apriic, chiudiic, hic, {9}, codice);
}

QString altriusi(const QString& codice) {
    if (nomina(aprixx, chiudixx, hxx, {26}, codice))
        return QStringLiteral("Non può essere annullato - Risultano emessi dei documenti");
    if (nomina(aprisd, chiudisd, hsd, {3}, codice) || nomina(aprisf, chiudisf, hsf, {3}, codice))
        return QStringLiteral("Non può essere annullato - Risultano delle scadenze");
    if (nomina(aprimm, chiudimm, hmm, {7}, codice))
        return QStringLiteral("Non può essere annullato - Risultano dei movimenti di magazzino");
    return {};
}

QString motivoconto(const QString& codice, bool mastro) {
    // A mastro counts itself: alone it gives 1 and passes, with two accounts under it 3 and is
    // refused.
    if (mastro && contaassociati(codice) > 1)
        return QStringLiteral("Non può essere annullato - Risultano registrati conti associati");
    if (registrazionipresenti(codice))
        return QStringLiteral("Non può essere annullato - Risultano effettuate delle registrazioni");
    // Documents, deadlines and movements read the party's name from the
    // chart: without it they could no longer be printed, followed or paid.
    return altriusi(codice);
}

bool contoeliminabile(const QString& codice) {
    QString trovata, primaria;
    recconto letto;
    return VmxGet(hpc, 0, 1, codice, trovata, primaria, letto) == 0 &&
           motivoconto(codice, letto.tipo == tipoconto::mastro).isEmpty();
}

QString cancellaconto(const QString& codice) {
    const std::vector<QString> chiavi = {QStringLiteral("xx"), QStringLiteral("mm"), QStringLiteral("iv"),
                                         QStringLiteral("scaclird"), QStringLiteral("scafornrd")};
    std::size_t presi = 0;
    // `presi` receives how many locks were obtained; the release loop below gives back just those,
    // even when a later one was not granted.
    const qint16 blocco = bloccarecords(hpr, chiavi, presi);
    QString motivo;
    qint16 lettura = 0, cancellazione = 0, flush = 0;
    if (blocco == 0) {
        QString trovata, primaria;
        recconto letto;
        lettura = VmxGet(hpc, 0, 1, codice, trovata, primaria, letto);
        if (lettura == 0) motivo = motivoconto(codice, letto.tipo == tipoconto::mastro);
        // Both tests are needed: `motivo` is also empty when the read failed.
        if (lettura == 0 && motivo.isEmpty()) {
            cancellazione = VmxDelete(hpc, codice);
            if (cancellazione == 0) flush = VmxFlush(hpc);
        }
    }
    for (std::size_t k = 0; k < presi; ++k) VmxUnlock(hpr, chiavi[k]);
    // Deleted meanwhile at another workstation: nothing is left to delete.
    if (lettura == 1) lettura = 0;
    // In the order of the steps: a failed step leaves the later ones at 0, so at most one status
    // is set.
    const struct {
        qint16 stato, operazione, archivio, posizione;
    } esiti[] = {{blocco, 5, 4, 221}, {lettura, 5, 1, 221}, {cancellazione, 6, 1, 221}, {flush, 4, 1, 222}};
    statoisam = 0;
    for (const auto& e : esiti) {
        if (e.stato == 0) continue;
        statoisam = e.stato;
        erroriarchivi(e.operazione, e.archivio, e.posizione);
        break;
    }
    return motivo;
}
