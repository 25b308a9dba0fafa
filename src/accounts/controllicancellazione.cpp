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

bool registrazionipresenti(const QString& codice) {
    auto trova = [&](qint32 handle, std::initializer_list<qint16> chiavi) {
        QString trovata, primaria;
        VmxRecord r;
        for (const qint16 chiave : chiavi)
            if (VmxGet(handle, chiave, 1, codice, trovata, primaria, r) == 0) return true;
        return false;
    };
    apriia();
    bool trovata = trova(hia, {12, 5});
    chiudiia();
    if (trovata) return true;
    apriiv();
    trovata = trova(hiv, {11, 4});
    chiudiiv();
    if (trovata) return true;
    apriic();
    trovata = trova(hic, {9});
    chiudiic();
    return trovata;
}

QString altriusi(const QString& codice) {
    const auto trova = [&codice](qint32 handle, qint16 chiave) {
        QString trovata, primaria;
        QByteArrayView letto;
        return VmxGetVista(handle, chiave, 1, codice, trovata, primaria, letto) == 0;
    };
    aprixx();
    bool trovata = trova(hxx, 26);
    chiudixx();
    if (trovata) return QStringLiteral("Non può essere annullato - Risultano emessi dei documenti");
    aprisd();
    trovata = trova(hsd, 3);
    chiudisd();
    if (!trovata) {
        aprisf();
        trovata = trova(hsf, 3);
        chiudisf();
    }
    if (trovata) return QStringLiteral("Non può essere annullato - Risultano delle scadenze");
    aprimm();
    trovata = trova(hmm, 7);
    chiudimm();
    if (trovata) return QStringLiteral("Non può essere annullato - Risultano dei movimenti di magazzino");
    return {};
}
