#include "archives/nomiconti.h"

#include "archives/archivi.h"

const QString& NomiConti::nome(const QString& codice) {
    auto it = nomi_.constFind(codice);
    if (it != nomi_.cend()) return *it;
    recconto conto;
    QString trovata, primaria;
    VmxGet(hpc, 0, 1, codice, trovata, primaria, conto, &recconto::descrizione);
    return *nomi_.insert(codice, conto.descrizione);
}
