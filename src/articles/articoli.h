#pragma once
// The article's stock progressives and the one rule by which every window and
// every poster changes an article that exists.
//
// Who writes which fields of "ma" (the contract every writer keeps):
//
// | writer                                  | lock         | fields written                                  |
// |-----------------------------------------|--------------|-------------------------------------------------|
// | article registration                    | none (insert)| a new record: 1-7, 30, 34, 36, 37, listino 1-50; |
// |                                         |              | everything else "" or 0                         |
// | article change                          | change rule  | 1-7, 30, 34, 36, 37, listino 1-50               |
// | opening stock                           | change rule  | esistenzainiziale, then esistenza, disponibilita|
// | minimum stock                           | change rule  | scortaminima                                    |
// | price change                            | change rule  | elements of listino                             |
// | price-list copy, price-list recompute   | none         | elements of listino                             |
// | postings and their undoing (movements,  | change rule  | 11-22 by kind (postamovimento), 24-26 for loads |
// | documents, follow-on stages, revisions, |              | and unloads; impegnato, ordinato                |
// | cancellations, counter receipt, quick   |              |                                                 |
// | unloading)                              |              |                                                 |
// | warehouse rebuild                       | none         | 11-14, 16, 17, 19-22 to 0, then posted again    |
// | article statistics                      | none (figures kept in memory) | nothing written                 |
// | new working year                        | none (new archive) | every article copied, stock carried over  |
// | article deletion                        | lock on the record | deletes the record                        |
//
// Every other field of a record is rewritten as it was read under the lock.
#include <QString>
#include <QtGlobal>

#include <functional>

#include "archives/giacenze.h"
#include "archives/tracciati.h"

// ---- postings --------------------------------------------------------------

// Every progressive these change is kept at its precision (denaro.h): a
// quantity to two decimals, a value to the precision of quantity x price
// (decimalivalori), each change taken to it and added exactly. Posting a movement and taking it back
// leaves the article as it was, bit for bit, and the rebuild, which posts
// through the same rules, gives the same bits as the postings did.

// Posts a movement of kind "ca", "sc", "sg", "rc" or "rf" (quantity, value,
// date yyyymmdd) into the progressives of `articolo`, then computes
// `esistenza` and `disponibilita` again. A load with quantity > 0 sets the
// last purchase price to value / quantity, exact (the price paid); a load or a sale ("sc") moves its
// last date only forward ("" is earlier than any date); "sg" sets no date.
// Nothing is clamped at 0. False (nothing changed) for any other kind.
bool postamovimento(recarticolo& articolo, const QString& tipo, double quantita, double valore,
                    const QString& data);
// Takes a posted movement off again: the same pair less quantity and value,
// the two quantities computed again; the last price and dates stay.
bool annullamovimento(recarticolo& articolo, const QString& tipo, double quantita, double valore);
// Posts a movement again from the records alone, as the rebuild does: the
// pair of its kind raised by quantity and value, the two quantities computed
// again, the last price and dates left alone. The loads of other origins
// ("cp", "tc") count as loads and "ts" takes its quantity and value off the
// loads. False (nothing changed) for any other kind.
bool ripostamovimento(recarticolo& articolo, const QString& tipo, double quantita, double valore);

// The committed and ordered quantities and the two derived ones:
// variaimpegnato, variaordinato, ricalcolaquantita, ricalcoladisponibilita
// (archives/giacenze.h), which the agreement of the years uses too.

// ---- reading -------------------------------------------------------------

// Opens "ma", seeks the code in the record key (or the exact text in index
// `chiave`: 2 supplier code, 3 barcode) into `bufmar`, closes "ma".
// Returns the status of the read (0 found, 1 no such article).
qint16 cercaarticolo(const QString& codice, qint16 chiave = 0);

// For a write that stores VAT code `codice` on an article: the VAT table's
// lock (`bloccotabellaiva`, which the table's save holds while it looks for
// the codes in use) taken and the code sought in "civa" under it. 0: the
// table holds it, and the lock stays until rilasciacodiceiva after the
// write, so that the save either counts the article or has removed the code
// before this looks. 1: the table lacks it; otherwise the status of the lock
// or of the read. Not 0: the lock is released and nothing is reported.
qint16 bloccacodiceiva(const QString& codice);
void rilasciacodiceiva();

// The price of list `listino` (1 to 50); 0 for any other number, which is
// no list.
double prezzolistino(const recarticolo& articolo, int listino);

// The price decimals of the loaded parameters (2 to 5), a 0 taken as 2 and
// stored back.
int decimaliprezzi();

// ---- the change rule -------------------------------------------------------

// The change rule: opens "ma" on its own handle, locks the article with
// bloccarecord, reads it with the status examined (not found: unlock,
// return 1, nothing written), lets `cambia` change only the fields it owns,
// rewrites (mode 2) and reports a failure through erroriarchivi with the
// caller's position, unlocks, closes. Returns the status (0 done).
//
// `cambia` works on `bufmar`, the record as read under the lock; the record
// is then written from `bufmaw`, which gets the whole record. A lock not
// granted or a read failing otherwise than "not found" is reported as
// reading (operation 5), a failed rewrite as writing (operation 4), both on
// archive 14 at `posizione`, once the lock is released; `statoisam` holds
// the status returned.
//
// `ammesso`, when given, sees the record as read under the lock first: when
// it says no, nothing is written and the status is `articolorifiutato`, with
// no report (the caller tells why, the lock released).
qint16 cambiaarticolo(const QString& codice, const std::function<void(recarticolo&)>& cambia, qint16 posizione,
                      const std::function<bool(const recarticolo&)>& ammesso = {});
// The same through a handle of "ma" the caller holds open (a posting that
// writes inside its own transaction). A rewrite that fails is reported at
// `posizionescrittura` when it is given (not 0).
qint16 cambiaarticolo(qint32 handle, const QString& codice, const std::function<void(recarticolo&)>& cambia,
                      qint16 posizione, qint16 posizionescrittura = 0,
                      const std::function<bool(const recarticolo&)>& ammesso = {});
constexpr qint16 articolorifiutato = -1;

// The fields the article change shows and writes (1-7, 30, 34, 36, 37 and
// the 50 prices) alike in both records. What postings write does not count:
// an article whose stock moved since the change window loaded it is still
// the one it shows.
bool stessaanagraficaarticolo(const recarticolo& a, const recarticolo& b);
