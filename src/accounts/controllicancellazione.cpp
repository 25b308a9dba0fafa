#include "accounts/controllicancellazione.h"

#include "archives/archivi.h"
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
