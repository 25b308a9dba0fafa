#pragma once
// The storage of a new party (customer or supplier) in the chart of
// accounts: no widget here; the registration windows gather the fields into
// `bufpcw`, call, and clear their fields when a code comes back.
#include <QString>

#include "accounts/pianoconti.h"

// Inserts `bufpcw`, filled but for its ordering key, as a new party of kind
// `tipo` under the next code of counter "conto" (inseriscinuovavoce: the name
// looked up again under the lock of the names, a taken name writing
// nothing); a code that is already in the archive takes the next one, a
// bounded number of times. Its payment condition is held (CondizioneTenuta)
// until the party is stored, and a condition deleted meanwhile writes
// nothing. Every failure is reported after the locks are given back, the
// taken name excepted: the window tells it. The code, "" when nothing was
// written.
NuovaVoce inseriscinuovaparte(const QString& tipo);
