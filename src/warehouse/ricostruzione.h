#pragma once
// The rebuild of every article's stock progressives from the movements of
// "mm" and the open orders of "xx": the totals cleared, every movement
// posted again in the order of registration, then the lines of the open
// order confirmations to `impegnato` and of the open supplier orders to
// `ordinato`. The last purchase price and dates stay as they are.
//
// The totals are summed in memory, per article and in that same order (so
// the doubles come out as if each movement had been posted to the stored
// article), and every article whose progressives change is rewritten once,
// all in one transaction: a rebuild that fails or is killed leaves the
// articles as they were.
//
// Other workstations go on posting while it sums: the articles' figures
// are read first, then the movements and orders summed, no lock held across
// the sums. Its transaction holds "mm" and "xx" with "ma", so their postings
// wait for the rewrite only; under it, an article whose movement totals
// moved since it was first read has its own movements summed again, and
// orders that moved are summed again, before the rewrite (all of them when
// the archives hold another number of movements or documents than the sums
// met): the articles always end equal to the movements and open orders
// stored.
#include <QtGlobal>

#include <functional>

// Where the rebuild's reads (operation 5) and its rewrite (operation 4) are
// reported.
inline constexpr qint16 posizionericostruzionearticoli = 1228;   // "ma", archive 14
inline constexpr qint16 posizionericostruzionemovimenti = 1929;  // "mm", archive 15
inline constexpr qint16 posizionericostruzionedocumenti = 1930;  // "xx", archive 12

// Twice the value of counter "mm" as "pr" holds it: the progress bar's
// maximum; 0 when the counter is 0 or cannot be read.
qint64 massimoricostruzione();

// The rebuild. `avanzamento` (when given) gets the progress count after
// every read of "mm" and of "xx", the one that finds the end included.
// A movement or an order line whose article "ma" does not hold gets a beep
// and the warning "Non è stato trovato l'articolo <code>", and adds nothing.
// A read that fails otherwise than at the end stops the rebuild with one
// report, nothing written. True when the articles were rewritten.
bool ricostruisciprogressivi(const std::function<void(qint64)>& avanzamento = {});

// Inside a transaction of the caller's that holds "ma" (open in `hma`) and
// the working year's "xx" (read through `documenti`): every article's
// committed and ordered quantities made those of the open order
// confirmations and supplier orders "xx" holds, as the rebuild sums them,
// and its availability computed again; nothing else of the article changes,
// and one already right is not written. A line whose article "ma" does not
// hold is warned of as by the rebuild. False after a reported failed read or
// write: the caller rolls back. `sentito` (when given) is called as the
// articles and documents are read and written: the caller's window stays
// served.
bool ricalcolaordini(qint32 documenti, const std::function<void()>& sentito = {});
