#include "archives/moneta.h"

#include "archives/tracciati.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"

namespace {

// The money of a year that records none.
qint16 monetadelcalendario(const QString& anno) { return anno.toInt() < 2002 ? 0 : qint16(bufparamr.euro == 1); }

}  // namespace

qint16 monetaanno(qint32 handle, const QString& anno) {
    if (handle == 0) return monetadelcalendario(anno);
    // A buffer of its own: the shared one may hold a counter a window reads.
    recprogressivo r;
    QString trovata, primaria;
    if (VmxGet(handle, 0, 1, contatoremoneta, trovata, primaria, r) != 0) return monetadelcalendario(anno);
    return r.valore == 1 ? 1 : 0;
}

void impostamonetaannolavoro() {
    euro = annolavoro.isEmpty() ? qint16(bufparamr.euro == 1) : monetaanno(hpr, annolavoro);
}
