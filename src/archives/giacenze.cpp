/*
 * Sums quantities in place on the caller's record; each change of a progressive ends by
 * recomputing stock, then availability.
 */
#include "archives/giacenze.h"

#include "archives/denaro.h"

void ricalcolaquantita(recarticolo& a) {
    a.esistenza = sommaadecimali({a.esistenzainiziale, a.carico, a.resoclienti, -a.scarico, -a.resofornitori},
                                 decimaliquantita);
    ricalcoladisponibilita(a);
}

void ricalcoladisponibilita(recarticolo& a) {
    // With 10 in stock, 3 committed and 5 on order: 12.
    a.disponibilita = sommaadecimali({a.esistenza, -a.impegnato, a.ordinato}, decimaliquantita);
}

void variaimpegnato(recarticolo& a, double quantita) {
    a.impegnato = sommaadecimali({a.impegnato, quantita}, decimaliquantita);
    ricalcolaquantita(a);
}

void variaordinato(recarticolo& a, double quantita) {
    a.ordinato = sommaadecimali({a.ordinato, quantita}, decimaliquantita);
    // Rebuilds esistenza too, so a value set there directly is lost.
    ricalcolaquantita(a);
}
