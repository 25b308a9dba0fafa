#pragma once
// The 25-slot VAT code table of "civa": slot keys, the repeated-code check of
// the editing window, the reading and writing of all slots.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

#include "archives/tracciati.h"

constexpr int slotiva = 25;

using TabellaIva = std::array<reccodiceiva, slotiva>;

// Slot n (0-24) is keyed "0" for the first slot, then "01" ... "24".
QString chiaveslotiva(int n);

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

// Writes every slot with mode 0, as given, reporting each failed write
// (operation 4, archive 9, position 139 + n) and going on with the next; then
// flushes "civa". True when every slot was written.
bool scrivitabellaiva(const TabellaIva& tabella);

// The codes the table holds now, in slot order; a slot that cannot be read
// is passed over without a report (the caller's own read reports it).
QStringList codicitabellaiva();
// The codes of `prima` that no slot of `dopo` holds (emptied or renamed),
// each once, in the order of `prima`.
QStringList codicitolti(const QStringList& prima, const TabellaIva& dopo);

// Where the working year uses one of `codici`: an article's code in "ma", a
// line's or an amount's slot in "xx", a row's in "iv", "ia", "ic" or "tt". One walk
// of each archive, reading only the code fields, and only while nothing
// was found. Without a company and year chosen nothing is looked at.
struct UsoCodiceIva {
    QString codice;     // the first code found; "" none
    QString dove;       // "negli articoli", "nei documenti", "nei registri iva"
    bool letto = true;  // false: an archive could not be opened (reported)
};
UsoCodiceIva codiceivausato(const QStringList& codici);

// The refusal of a code still in use: "Il codice iva 10 è usato nei
// documenti: non è possibile toglierlo dalla tabella o cambiarlo".
QString testocodiceivausato(const UsoCodiceIva& uso);

// A rate as the view shows it: 20 -> "20", 4.5 -> "4,5", -9 -> "-9".
QString testoaliquota(double aliquota);
