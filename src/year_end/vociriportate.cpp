/*
 * Splices a new carry field into the stored bytes of a record, and builds the key roots and file
 * names the agreement uses.
 */
#include "year_end/vociriportate.h"

namespace accordo {

VmxRecord conilcampo(QByteArrayView dati, qsizetype inizio, qsizetype fine, const QString& campo) {
    thread_local VmxScrittura w;
    w.ricomincia();
    w.testo(campo);
    const QByteArray scritto = w.record().dati;
    VmxRecord r;
    // With 100 bytes stored, the old field from 20 up to 30 and 14 new bytes, this reserves 104.
    r.dati.reserve(dati.size() - (fine - inizio) + scritto.size());
    r.dati.append(dati.first(inizio)).append(scritto).append(dati.sliced(fine));
    return r;
}

QString radicedi(const EsercizioAzienda& vecchio, const char* codice) {
    return vecchio.first + QLatin1Char(' ') + vecchio.second + QLatin1Char(' ') + QString::fromLatin1(codice) +
           QLatin1Char(' ');
}

// The second part of the pair comes first here, the reverse of radicedi.
QString filedi(const QString& cartella, const char* codice, const EsercizioAzienda& a) {
    return cartella + a.second + a.first + QString::fromLatin1(codice) + QStringLiteral(".isd");
}

}  // namespace accordo
