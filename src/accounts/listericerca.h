#pragma once
// The lists of the search pop-ups of the chart of accounts.
#include <QString>
#include <QStringList>

struct ListaRicerca {
    QStringList righe;     // in the name key's order
    int selezionata = -1;  // line selected, -1 none
};

// The list of a search pop-up around `testo` on the name key of "pc": every
// kind when `tipo` is empty (`ricerca1`: N + 1 reads each side, failed reads
// counted), only entries of `tipo` otherwise (N names each side, other kinds
// passed over, a failed read ends the walk). Earlier names only with
// `precedenti`. Leaves the number of earlier names in `conteggio` and empties
// `sceltaricerca`.
ListaRicerca listaricerca(const QString& tipo, const QString& testo, int n, bool precedenti);
// The same with several kinds together (customers and suppliers); an empty
// list stands for every kind.
ListaRicerca listaricerca(const QStringList& tipi, const QString& testo, int n, bool precedenti);
