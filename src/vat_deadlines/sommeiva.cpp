/*
 * Totals VAT register rows by code. `vociiva` lays out one zeroed entry per table slot, `SommeIva`
 * adds each row to the slots holding its code or to an extra entry behind them, and the predicates
 * then sort the entries into classes. Sums are kept in `Importo`, not in doubles.
 */
#include "vat_deadlines/sommeiva.h"

#include "archives/colonne.h"

VociIva vociiva(const TabellaIva& tabella) {
    VociIva v(slotiva);
    for (int n = 0; n < slotiva; ++n) v[std::size_t(n)].slot = tabella[std::size_t(n)];
    return v;
}

bool consomme(const VoceIva& v) { return v.imponibile != Importo{} || v.imposta != Importo{}; }

namespace {
// With `esente` this splits the entries that have sums in two, without overlap: rate 0, taxable
// 100 and VAT 0 is exempt, rate 0 with VAT 5 belongs here.
bool conaliquota(const VoceIva& v) { return consomme(v) && (v.slot.aliquota != 0 || v.imposta != Importo{}); }
}  // namespace

bool detraibile(const VoceIva& v) { return conaliquota(v) && v.slot.indetraibile == 0; }
bool indetraibile(const VoceIva& v) { return conaliquota(v) && v.slot.indetraibile > 0; }
bool venduta(const VoceIva& v) { return conaliquota(v); }
bool esente(const VoceIva& v) { return v.slot.aliquota == 0 && v.imposta == Importo{} && v.imponibile != Importo{}; }

quint32 slotdelcodice(const VociIva& voci, const QString& codice) {
    quint32 insieme = 0;
    if (codice.isEmpty()) return insieme;
    for (int n = 0; n < slotiva; ++n) {
        const QString& c = voci[std::size_t(n)].slot.codice;
        // A code held by slots 0 and 3 gives 1 | 8 = 9, and its rows are then added to both.
        if (!c.isEmpty() && c.compare(codice, Qt::CaseInsensitive) == 0) insieme |= quint32(1) << n;
    }
    return insieme;
}

void aggiungiaslot(VociIva& voci, quint32 insieme, double imponibile, double imposta) {
    if (!insieme) return;
    const Importo n = Importo::dadouble(imponibile);
    const Importo i = Importo::dadouble(imposta);
    for (int k = 0; k < slotiva; ++k) {
        if (!(insieme & (quint32(1) << k))) continue;
        VoceIva& v = voci[std::size_t(k)];
        v.imponibile = v.imponibile + n;
        v.imposta = v.imposta + i;
    }
}

// The answer, 0 included, is remembered as long as the object lives, so the slot codes in `voci_`
// must not change between rows.
quint32 SommeIva::slot(const QString& codice) {
    auto it = memoria_.constFind(codice);
    if (it == memoria_.cend()) it = memoria_.insert(codice, slotdelcodice(voci_, codice));
    return *it;
}

void SommeIva::aggiungi(const QString& codice, const QString& aliquota, double imponibile, double imposta) {
    if (codice.isEmpty()) return;
    if (const quint32 insieme = slot(codice)) {
        aggiungiaslot(voci_, insieme, imponibile, imposta);
        return;
    }
    const double a = valnumero(aliquota);
    // Extra entries start right behind the slots, so `voci_` must already hold `slotiva` entries.
    auto it = voci_.begin() + slotiva;
    while (it != voci_.end() && !(it->slot.aliquota == a && it->slot.codice.compare(codice, Qt::CaseInsensitive) == 0))
        ++it;
    if (it == voci_.end()) {
        VoceIva v;
        v.slot.codice = codice;
        v.slot.aliquota = a;
        v.slot.descrizione = codice;
        it = voci_.insert(voci_.end(), v);
    }
    it->imponibile = it->imponibile + Importo::dadouble(imponibile);
    it->imposta = it->imposta + Importo::dadouble(imposta);
}
