#pragma once
// The sums of VAT register rows by code, as the registers and the settlement
// both total them, so that their totals always agree.
#include <QHash>
#include <QString>

#include <vector>

#include "archives/denaro.h"
#include "vat_deadlines/tabellaiva.h"

struct VoceIva {
    reccodiceiva slot;  // an empty `codice` is an empty slot
    Importo imponibile;
    Importo imposta;
};
// The 25 slots of the table in slot order; after them, one entry per code
// and rate that register rows carry and no slot holds (a code renamed or
// emptied in the table while in use), in the order first met: its code, the
// rate stored in the rows, marker 0 and the code as its description.
using VociIva = std::vector<VoceIva>;

// The slots of the table, sums 0, no entry beyond them.
VociIva vociiva(const TabellaIva& tabella);

// A taxable or a VAT other than 0.
bool consomme(const VoceIva& v);

// How the registers and the settlement class an entry, so that every VAT
// printed lies in a total and the totals agree. A rate of 0 is exempt unless
// its VAT is not 0: such VAT is never left out, so the entry goes with the
// rates.
// Purchases "IVA NORMALE": an entry with a rate or a VAT, deductible.
bool detraibile(const VoceIva& v);
// Purchases "IVA INDETRAIBILE": the same, non-deductible by its marker.
bool indetraibile(const VoceIva& v);
// Sales "IVA NORMALE": whatever the marker, sales VAT is owed.
bool venduta(const VoceIva& v);
// "ESENTE - NON SOGGETTO": rate 0, no VAT, a taxable.
bool esente(const VoceIva& v);

// Every slot whose code equals `codice` in capitals, as a set of slot bits
// ("n1" into "N1"; "N1 " into none; "" into none).
quint32 slotdelcodice(const VociIva& voci, const QString& codice);
// The amounts added, exactly, to every slot of the set.
void aggiungiaslot(VociIva& voci, quint32 insieme, double imponibile, double imposta);

// Sums rows into `voci`: a row to every slot of its code, or, when no slot
// holds its code, to the entry of its code and stored rate beyond the
// slots. A row without a code counts nowhere. The slots of each code are
// found once: a year holds a handful of codes and a million rows.
class SommeIva {
public:
    explicit SommeIva(VociIva& voci) : voci_(voci) {}
    // `aliquota` as the row stores it (" 20").
    void aggiungi(const QString& codice, const QString& aliquota, double imponibile, double imposta);
    // The slots of `codice`, as `slotdelcodice`.
    quint32 slot(const QString& codice);

private:
    VociIva& voci_;
    QHash<QString, quint32> memoria_;
};
