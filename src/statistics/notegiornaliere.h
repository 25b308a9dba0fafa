#pragma once
// The notes of the agenda, one a day, in the installation archive "gg" under
// the shared handle `hgg`: the day's key, the read of a day, the store and
// the search by text. The window calls these; the tests too.
#include <QDate>
#include <QString>

#include <optional>

#include "archives/tracciati.h"

// Whole days counted from 30/12/1899 (day 0): 01/01/1900 is 2.
qint32 numerogiorno(const QDate& data);
QDate datadelgiorno(qint32 giorno);
// The day in eight digits with leading zeros, then `utente`.
QString chiavegiorno(qint32 giorno);

// Reads the day's note into `bufggr` (exact seek on key 0, status into
// `statoisam`, not reported). True when the day has one.
bool legginota(qint32 giorno);

// A day's note as a window read it or last stored it: its record (none: the
// day had none) and the archive's commit counter taken before (0: not known).
struct NotaLetta {
    std::optional<recagenda> record;
    quint32 versione = 0;
};

// legginota, the note kept as read.
NotaLetta leggigiorno(qint32 giorno);

// What a store of a note came to.
enum class EsitoNota { registrata, cambiata, errore };

// Stores the note of a day over the note as the window read it, `letta`,
// under the day's lock: a text written in full under the day's key (failure
// reported, operation 4, position 1289); an empty text removes the day's
// record when there is one (operation 6, position 1290), so that a cleared
// note never comes back. A note another workstation stored or removed since
// it was read is never written over: nothing is written and `letta` gets
// the note stored now (`cambiata`). Stored, `letta` holds what the archive
// holds. The record is read again under the lock only when something was
// written in "gg" since `letta` was read or stored: a key typed in a long
// note costs one write of it.
EsitoNota registranota(qint32 giorno, const QString& testo, const QString& testortf, NotaLetta& letta);

// A note found by the search, as read, and where the text begins in its
// plain text.
struct NotaTrovata {
    qint32 giorno = 0;
    NotaLetta nota;
    qsizetype posizione = 0;
};

// Walks the notes from the day `dagiorno` (whose own note is never looked at)
// towards later days (`avanti`) or earlier ones, to the first of this user
// whose text holds `cercato`, case ignored. A record whose day is not above 0
// is passed over. Nothing when the walk ends without a hit.
std::optional<NotaTrovata> cercanota(qint32 dagiorno, const QString& cercato, bool avanti);
