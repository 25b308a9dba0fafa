#include "statistics/notegiornaliere.h"

#include "archives/archivi.h"
#include "archives/colonne.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"

namespace {
const QDate giornozero(1899, 12, 30);
}  // namespace

qint32 numerogiorno(const QDate& data) { return qint32(giornozero.daysTo(data)); }

QDate datadelgiorno(qint32 giorno) { return giornozero.addDays(giorno); }

QString chiavegiorno(qint32 giorno) {
    return QStringLiteral("%1").arg(giorno, 8, 10, QLatin1Char('0')) + utente;
}

bool legginota(qint32 giorno) {
    QString trovata, primaria;
    statoisam = VmxGet(hgg, 0, 1, chiavegiorno(giorno), trovata, primaria, bufggr);
    return statoisam == 0;
}

bool registranota(qint32 giorno, const QString& testo, const QString& testortf) {
    const QString chiave = chiavegiorno(giorno);
    if (testo.isEmpty()) {
        statoisam = VmxDelete(hgg, chiave);
        // A day without a record has nothing to remove.
        if (statoisam == 1) statoisam = 0;
        erroriarchivi(6, 21, 1290);
        return statoisam == 0;
    }
    bufggw.testo = testo;
    bufggw.testortf = testortf;
    statoisam = VmxPut(hgg, chiave, bufggw, 0);
    erroriarchivi(4, 21, 1289);
    return statoisam == 0;
}

std::optional<NotaTrovata> cercanota(qint32 dagiorno, const QString& cercato, bool avanti) {
    QString trovata, primaria;
    // Only the position counts: the walk starts there whether or not the day has a note.
    VmxGet(hgg, 0, 1, chiavegiorno(dagiorno), trovata, primaria, bufggr);
    statoisam = 0;
    const qint16 operazione = avanti ? 2 : 4;
    while ((statoisam = VmxGet(hgg, 0, operazione, QString(), trovata, primaria, bufggr)) == 0) {
        if (primaria.mid(8, 22) != utente) continue;
        const qsizetype posizione = bufggr.testo.indexOf(cercato, 0, Qt::CaseInsensitive);
        if (posizione < 0) continue;
        const auto giorno = qint32(valnumero(QStringView(primaria).left(8)));
        // A day that cannot be shown would have the next store land elsewhere.
        if (giorno <= 0) continue;
        return NotaTrovata{giorno, bufggr.testortf, posizione};
    }
    return std::nullopt;
}
