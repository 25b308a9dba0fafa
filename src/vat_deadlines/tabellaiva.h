#pragma once
// The 25-slot VAT code table of "civa": slot keys, the repeated-code check of
// the editing window, the reading and writing of all slots.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

#include "safekeeping/usoarchivicomuni.h"
#include "archives/archivi.h"
#include "archives/tracciati.h"

using TabellaIva = std::array<reccodiceiva, slotiva>;


// The warning for the first code in slot order that stands in more than one
// slot, compared in upper case and untrimmed ("A" and "A " differ, a blank is
// a code): "Il codice A è stato inserito  2 volte". Empty when none repeats.
QString codiceripetuto(const std::array<QString, slotiva>& codici);

// All slots in slot order through `hciva`. A slot that cannot be read is
// reported (operation 5, archive 9, position `posizionebase` + n) and given
// back as a free slot, never as what the buffer held from the slot before.
// A slot whose code is empty is free whatever its other fields hold.
TabellaIva leggitabellaiva(qint16 posizionebase);
// The same with the position of each slot's report given by the caller
// (`posizione(n)` for slot n): a window whose reports do not run on one per
// slot.
TabellaIva leggitabellaiva(const std::function<qint16(int)>& posizione);

// The codes the table holds now, in slot order; a slot that cannot be read
// is passed over without a report (the caller's own read reports it).
QStringList codicitabellaiva();
// The codes of `prima` that no slot of `dopo` holds (emptied or renamed),
// each once, in the order of `prima`.
QStringList codicitolti(const QStringList& prima, const TabellaIva& dopo);


// The save of the editing window: under the table's lock
// (`bloccotabellaiva`, the one every posting holds while it looks its codes
// up and writes them), the codes the save removes (of `caricati`, those the
// window loaded, and of the table as it stands) are looked for with
// codiceivausato into `uso`; none in use, every slot is written with mode 0,
// as given, in one transaction of "civa", the lock released with its end: a
// reader, or a stop half-way, finds the table as before or as after, never
// a mix. A failed write (operation 4, archive 9, position 139 + n) or
// commit (163) leaves the table as it was, reported once the transaction is
// over. False when a code is in use (`uso.codice`; the caller shows the
// refusal), an archive could not be read (reported) or the write failed.
bool registratabellaiva(const TabellaIva& tabella, const QStringList& caricati, UsoCodiceIva& uso);

// The refusal of a code still in use: "Il codice iva 10 è usato nei
// documenti: non è possibile toglierlo dalla tabella o cambiarlo"; in
// another year "... nei documenti dell'azienda Bianchi srl, anno 2002: ...".
QString testocodiceivausato(const UsoCodiceIva& uso);

// A rate as the view shows it: 20 -> "20", 4.5 -> "4,5", -9 -> "-9".
QString testoaliquota(double aliquota);
