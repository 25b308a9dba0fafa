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
