#pragma once
// Freeing a protocol of the purchases VAT register: every row with that
// protocol or a higher one takes the next, highest first, with its
// `chiavedata` rebuilt, all in one transaction, with the protocol counter
// raised to the highest protocol then used. Registration numbers and row
// keys stay as they are.
#include <QtGlobal>

#include "platform/ui/ui.h"

namespace rinumerazione {

constexpr qint16 posizionerinumerazione = 9268;

enum class Esito {
    fatto,
    fuorilimite,    // 0 or above 99999
    nonregistrato,  // no row carries it
    pieno,          // a row carries 99999, which cannot move up
    fallito,        // reported; nothing changed
};

// Under the lock of "prot1", which every purchase registration takes
// before it checks a protocol. Failures are reported (reads 5, writes 4,
// archive 6, position 9268) after everything is rolled back. `avanzamento`
// hears the rows moved up out of those to move.
Esito rendilibero(qint32 protocollo, const ui::Avanzamento& avanzamento = {});

}  // namespace rinumerazione
