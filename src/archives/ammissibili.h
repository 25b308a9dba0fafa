#pragma once
// What a posting stores in keys and fields of a fixed size, checked where the
// posting begins. The windows' fields let no other value through, but a
// posting has other callers too, and a number cut or widened to fit its key,
// or a day the calendar lacks, would leave a record no look-up finds.
#include <QString>
#include <QtGlobal>

// A date as the windows type it, dd/mm/yyyy: digits in their places, the
// slashes between them and a day the calendar has ("31/02/2003" has none).
bool dataammessa(const QString& data);

// A whole number from `minimo` to the largest of `cifre` digits.
bool interoammesso(double valore, int cifre, qint64 minimo = 1);
// The same written in digits alone, blanks around them passed over: "7" and
// "00007" fit five digits; "-3", "100000", "1.5", "7a" and "" do not.
bool numeroammesso(const QString& testo, int cifre, qint64 minimo = 1);

// The texts of the refusals (title "Errore"); a date's are with the date
// check (date.h).
QString testonumerononvalido();
// A revision whose document or registration another workstation changed
// since the window loaded it.
QString testodocumentomodificato();
// The same for another record: "Il cliente" ... "è stato modificato da
// un'altra postazione: caricarlo di nuovo". A record the window does not
// load but has the user choose says what to do: `azione` "sceglierlo di
// nuovo".
QString testomodificato(const QString& soggetto, const QString& azione = QStringLiteral("caricarlo di nuovo"));
// A record another workstation deleted since the window found it: "Il
// cliente" ... "è stato eliminato da un'altra postazione".
QString testoeliminato(const QString& soggetto);
// A revision whose document another workstation deleted (or whose stage it
// cancelled) since the window loaded it: "Il documento è stato eliminato da
// un'altra postazione".
QString testodocumentoeliminato();
