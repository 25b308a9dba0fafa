#pragma once
// The quantities of an article computed from its progressives: kept here,
// under every subsystem that changes them (the articles' postings, the
// cancellation of documents, the agreement of the years after a restore),
// so that each computes them the one way.
#include "archives/tracciati.h"

// Raises (a negative quantity releases) the quantity committed to order
// confirmations, or the quantity on order with suppliers; then the two
// derived quantities are computed again.
void variaimpegnato(recarticolo& articolo, double quantita);
void variaordinato(recarticolo& articolo, double quantita);

// esistenza = esistenzainiziale + carico + resoclienti - scarico - resofornitori,
// then disponibilita = esistenza - impegnato + ordinato, in this order, each
// exact at two decimals.
void ricalcolaquantita(recarticolo& articolo);
// The second of them alone: disponibilita = esistenza - impegnato + ordinato.
void ricalcoladisponibilita(recarticolo& articolo);
