#pragma once
// The article search pop-ups: `ricercam` lists the articles by description
// (F5), `ricercam2` by code (F6), around `chiavericerca`; the code chosen
// goes to `sceltaricerca` ("" when the user leaves). And the article code
// field every article window shares, and the price-list number field of the
// price-list windows.
#include <QString>

#include "accounts/listericerca.h"

class QLineEdit;
class QWidget;
namespace controlli {
class CampoNumerico;
class CampoTesto;
}

// The longest article code: the length of the code's indexes.
inline constexpr int lunghezzacodicearticolo = 13;

// The list of `ricercam` (`perdescrizione`, description index) or `ricercam2`
// (record key) around `testo`: the entry found, up to `n` entries before it
// when `precedenti`, up to `n` after it, in the key's own order; at most
// 2n + 1 records read, all through the key. The line selected is the entry
// of the typed text or the first after it. Empties `sceltaricerca`. Opens
// and closes "ma".
ListaRicerca listaricercam(const QString& testo, int n, bool precedenti, bool perdescrizione);

// A line of each list: description padded to 31 and code, or code padded to
// 14 and description.
QString rigaricercam(const QString& descrizione, const QString& codice);
QString rigaricercam2(const QString& codice, const QString& descrizione);
// The code a line of each list stands for.
QString sceltaricercam(const QString& riga);
QString sceltaricercam2(const QString& riga);

// The headings above the two lists.
QString intestazionericercam();
QString intestazionericercam2();

// Registers the two pop-ups with the shell.
void registraricercam();

// An article code field: at most 13 characters.
controlli::CampoTesto* campocodicearticolo(QWidget* padre, const QString& nome);
// A price-list number field: two digits, a minus sign let in so that it is
// refused by the check below rather than dropped while typing.
controlli::CampoNumerico* campolistino(QWidget* padre, const QString& nome);
// A list number outside 1 to 50 is refused: a beep, the focus on the field.
bool controllalistino(controlli::CampoNumerico* campo);
// F5 (116) or F6 (117) in an article field opens `ricercam` or `ricercam2`
// on it; true when a pop-up ran (the caller then checks the code).
bool ricercaarticolo(QLineEdit* campo, int codicetasto);
