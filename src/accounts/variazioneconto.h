#pragma once
// A change of an entry of the chart stored over the entry as the window found
// it: the account change window (the name alone) and the customer and
// supplier change windows (every field they show) store through here, so that
// a save over another workstation's change is refused in words, never put
// back in silence, and no two entries end with one name.
#include <QString>

#include <functional>

#include "archives/tracciati.h"

// Why a change was not stored.
enum class RifiutoVariazione {
    nessuno,         // stored
    eliminata,       // the entry deleted elsewhere since it was found
    modificata,      // the entry changed elsewhere since it was found
    nomeregistrato,  // the new name borne by another entry
    altro,           // an archive failure (reported), or the caller's own reason
};

struct Variazione {
    QString codice;  // the entry
    QString nome;    // the name it is to bear
    // The entry as stored now is still the one the window found.
    std::function<bool(const recconto& ora)> comeallacarica;
};

// The refusal the change meets as the chart stands, no lock taken: asked
// before a question to the user, so that a save that cannot be stored asks
// nothing first. A failed read is reported (operation 5, archive 1,
// `posizione`) and gives `altro`.
RifiutoVariazione controllavariazione(const Variazione& v, qint16 posizione);

// Stores the change: the lock of the chart's names (bloccanomi), then the
// entry's, the entry read again and checked again as controllavariazione
// checks it, then `compila` makes the record to store from the stored one
// (`ora`) into `scritto` (false: the caller refuses for a reason of its own,
// to tell once this returns), the new name set into it, written, locks given
// back, and `rilascia` run (what `compila` took goes back there). A lock
// not granted or a failed write is reported (operation 4, archive 1,
// `posizione`; a failed read as operation 5) and gives `altro`. Every box
// comes after the locks are given back. The record stored into
// `registrato`, when given.
RifiutoVariazione scrivivariazione(const Variazione& v,
                                   const std::function<bool(const recconto& ora, recconto& scritto)>& compila,
                                   qint16 posizione, const std::function<void()>& rilascia = {},
                                   recconto* registrato = nullptr);

// "Il mastro", "Il cliente", "Il fornitore", else "Il conto": the entry of
// kind `tipo` as a refusal names it.
QString soggettoconto(const QString& tipo);

// The box of a refusal of the entry `soggetto` ("Il cliente"): "... è stato
// eliminato da un'altra postazione", "... è stato modificato da un'altra
// postazione: caricarlo di nuovo", "Descrizione già registrata" (title
// "Errore" each, after a beep). Nothing for `nessuno` and `altro`.
void mostrarifiutovariazione(RifiutoVariazione r, const QString& soggetto);
