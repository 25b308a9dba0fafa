#pragma once
// The cancellation of an issued document's last stage: the kinds offered,
// the chain rule, and the posting that takes the stage's effects back and
// blanks it in its record (or deletes the record with no stage left), all
// in one transaction.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

#include "archives/scadenze.h"
#include "archives/tracciati.h"

// One kind option of the cancellation window; the index is not the kind.
struct TipoAnnullabile {
    qint16 indice = 0;        // 1, 2, 4, 5, 8, 9, 10, 11, 12
    QString didascalia;       // "Offerta" ...
    QString sigla;            // "of", "co", "bv", "br", "fv", "nc", "or", "bc", "rr"
    qint16 tipodocumento = 0; // also the number key of "xx"
    bool fornitore = false;   // "Fornitore" rather than "Cliente"
};
const std::vector<TipoAnnullabile>& tipiannullabili();
const TipoAnnullabile* tipoannullabile(qint16 indice);

// True when a later stage of the chain keeps stage `sigla` of `d` from
// being cancelled.
bool catenaseguita(const recdocumento& d, const QString& sigla);

enum class EsitoAnnullamento {
    annullato,
    mancante,   // no document of that kind has the number (now)
    rifiutato,  // a later stage exists
    fallito,    // a failure, reported; nothing changed
    riportato,  // carried into the next year: refused in words, nothing changed
};

// The refusal of cancelling stage `indice` numbered `numero` (read without
// a lock) when its chain was carried into the next year, or its invoice's
// open instalment was (rifiutodocumentoriportato); "" otherwise.
QString rifiutoannullamento(qint16 indice, qint32 numero);

// What is told before stage `indice` numbered `numero` is cancelled, read
// without a lock: for an invoice or a credit note each month of its VAT
// rows printed finally or settled definitively (avvisimesechiuso), then an
// invoice's own paid deadlines (testoscadenzepagate), which go into
// `pagate`; then, for every kind, the warning of a next year opened already
// (avvisoannoaperto). Nothing for a document not there or followed by a
// later stage.
QStringList avvisiannullamento(qint16 indice, qint32 numero, std::vector<ScadenzaPagata>& pagate);

// Cancels stage `indice` (a `TipoAnnullabile` index) numbered `numero`: the
// record is read again under the lock of counter "xx" (the lock every
// posting of "xx" takes) so that the chain rule and the rewrite see the
// stage as it stands, then the articles of its lines are locked in code
// order and one transaction over "xx", "ma", "mm", "iv", "sd" takes back its
// postings (`stornamovimenti`, positions 1478/1479, credit notes
// 1492/1491, 601) and deletes the record when no stage number is left
// (1476) or rewrites it with only the stage blanked (1477). "fv" and "nc"
// blank stages 6 and 9 and `fatturaaccomp`. Any failure or a lock not
// granted within the bounded wait rolls everything back; the boxes held
// meanwhile are shown after it. With `pagate` (what the user was told of,
// avvisiannullamento), a paid deadline other than those, found under the
// lock, refuses with "Il documento è stato modificato da un'altra
// postazione: caricarlo di nuovo" (`fallito`), nothing written. A chain
// carried into the next year (rifiutodocumentoriportato, read under the
// lock) is refused in its words: `riportato`, nothing written.
EsitoAnnullamento annulladocumento(qint16 indice, qint32 numero,
                                   const std::vector<ScadenzaPagata>* pagate = nullptr);
