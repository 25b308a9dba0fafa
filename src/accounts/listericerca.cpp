#include "accounts/listericerca.h"

#include <algorithm>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"

namespace {

// The kind of a record read raw, decoding only the fields up to `tipo`: the
// typed walks pass over thousands of other entries and need nothing else.
QString tiporaw(const VmxRecord& r) {
    VmxLettura l(r);
    QString campo;
    for (int i = 0; i < 11; ++i)
        if (!l.testo(campo)) return {};
    return campo;
}

bool primainchiave(const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); }

}  // namespace

ListaRicerca listaricerca(const QString& tipo, const QString& testo, int n, bool precedenti) {
    return listaricerca(tipo.isEmpty() ? QStringList() : QStringList{tipo}, testo, n, precedenti);
}

ListaRicerca listaricerca(const QStringList& tipi, const QString& testo, int n, bool precedenti) {
    sceltaricerca.clear();
    ListaRicerca lista;
    statoisam = VmxBOF(hpc, 1);
    erroriarchivi(5, 1, 1105);
    conteggio = 0;
    const bool tutti = tipi.isEmpty();
    QString trovata, primaria;
    VmxRecord r;
    statoisam = VmxGet(hpc, 1, 1, testo, trovata, primaria, r);
    if (statoisam == 0 && (tutti || tipi.contains(tiporaw(r)))) lista.righe << trovata;

    // One side of the typed text: `operazione` 4 backwards, 2 forwards.
    auto cammina = [&](qint16 operazione, bool conta) {
        if (tutti) {
            for (indice = 0; indice <= n; ++indice) {
                statoisam = VmxGet(hpc, 1, operazione, testo, trovata, primaria, r);
                if (statoisam != 0) continue;
                lista.righe << trovata;
                if (conta) ++conteggio;
            }
            return;
        }
        indice = 0;
        while (indice < n) {
            statoisam = VmxGet(hpc, 1, operazione, testo, trovata, primaria, r);
            if (statoisam != 0) break;
            if (!tipi.contains(tiporaw(r))) continue;
            lista.righe << trovata;
            ++indice;
            if (conta) ++conteggio;
        }
    };
    if (precedenti) cammina(4, true);
    // Back to the typed text, so that the forward walk starts there.
    statoisam = VmxGet(hpc, 1, 1, testo, trovata, primaria, r);
    cammina(2, false);

    // The selection is by position: keep the key's own order.
    std::stable_sort(lista.righe.begin(), lista.righe.end(), primainchiave);
    if (conteggio < lista.righe.size()) lista.selezionata = conteggio;
    return lista;
}
