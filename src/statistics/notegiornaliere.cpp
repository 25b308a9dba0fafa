/*
 * Reads, stores and searches the agenda's notes through `hgg`. A `NotaLetta` ties the steps
 * together: `leggigiorno` or `cercanota` fills it, and `registranota` compares it with the archive
 * before writing and then updates it for the next store. Reads also leave their record in `bufggr`
 * and their status in `statoisam`, which all callers share.
 */
#include "statistics/notegiornaliere.h"

#include "archives/archivi.h"
#include "archives/colonne.h"
#include "archives/riscrittura.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"

namespace {
const QDate giornozero(1899, 12, 30);
}  // namespace

qint32 numerogiorno(const QDate& data) { return qint32(giornozero.daysTo(data)); }

QDate datadelgiorno(qint32 giorno) { return giornozero.addDays(giorno); }

QString chiavegiorno(qint32 giorno) {
    // Day 45000 gives "00045000" before the user; the fixed width makes the order of the keys
    // follow the order of the days, which `cercanota` relies on.
    return QStringLiteral("%1").arg(giorno, 8, 10, QLatin1Char('0')) + utente;
}

bool legginota(qint32 giorno) {
    QString trovata, primaria;
    statoisam = VmxGet(hgg, 0, 1, chiavegiorno(giorno), trovata, primaria, bufggr);
    return statoisam == 0;
}

NotaLetta leggigiorno(qint32 giorno) {
    NotaLetta letta;
    // Taken before the read: a commit falling in between leaves an older number here, so the next
    // store reads the record again instead of trusting a stale one.
    letta.versione = VmxVersione(hgg);
    if (legginota(giorno)) letta.record = bufggr;
    return letta;
}

EsitoNota registranota(qint32 giorno, const QString& testo, const QString& testortf, NotaLetta& letta) {
    std::optional<recagenda> nuova;
    // Left without a value for an empty text, which asks for the record's removal.
    if (!testo.isEmpty()) nuova = recagenda{testo, testortf};
    // Read again only when the counter moved: otherwise it is `letta`.
    std::optional<recagenda> record = letta.record;
    quint32 versione = letta.versione;
    const qint16 stato = riscrivisottoblocco<recagenda>(
        hgg, chiavegiorno(giorno), record,
        [&](std::optional<recagenda>& attuale) {
            // A difference means the note was stored or removed elsewhere since it was read, so
            // the change is refused.
            if (!stessorecord(attuale, letta.record)) return false;
            attuale = nuova;
            return true;
        },
        PosizioniRiscrittura{21, 1289, 1289, 1290}, {}, &versione);
    if (stato == recordcambiato) {
        // Counter 0 means not known, so the next store has to read the record again.
        letta = {record, 0};
        return EsitoNota::cambiata;
    }
    if (stato != 0) return EsitoNota::errore;
    letta = {nuova, versione};
    return EsitoNota::registrata;
}

std::optional<NotaTrovata> cercanota(qint32 dagiorno, const QString& cercato, bool avanti) {
    const quint32 versione = VmxVersione(hgg);
    QString trovata, primaria;
    // Only the position counts: the walk starts there whether or not the day has a note.
    VmxGet(hgg, 0, 1, chiavegiorno(dagiorno), trovata, primaria, bufggr);
    statoisam = 0;
    const qint16 operazione = avanti ? 2 : 4;
    while ((statoisam = VmxGet(hgg, 0, operazione, QString(), trovata, primaria, bufggr)) == 0) {
        // The archive holds the notes of all users: the part of the key after the eight digits
        // tells whose this one is.
        if (primaria.mid(8, 22) != utente) continue;
        // Only the plain text is searched, so formatting codes in the rich text give no hits.
        const qsizetype posizione = bufggr.testo.indexOf(cercato, 0, Qt::CaseInsensitive);
        if (posizione < 0) continue;
        const auto giorno = qint32(valnumero(QStringView(primaria).left(8)));
        // A day that cannot be shown would have the next store land elsewhere.
        if (giorno <= 0) continue;
        return NotaTrovata{giorno, NotaLetta{bufggr, versione}, posizione};
    }
    return std::nullopt;
}
