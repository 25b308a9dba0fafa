#pragma once
// The order in which a company's years pass their open items on. The
// deadline carry-over and the transfer of open documents into a year take
// what the year before holds: while the year before has not received the
// items of its own year before, the run is refused, with a text that names
// the years, so that the items go on year by year in order. Once the year
// after has run its own, what a run brings into this year reaches it only by
// a further run there: the run goes on, and the user is told so.
#include <QString>

enum class Riporto {
    scadenze,   // the deadline carry-over, mark `scadenzetrasferite`
    documenti,  // the transfer of open documents, mark `documentitrasferiti`
};

enum class OrdineRiporti {
    inordine,     // it may run
    ripetere,     // it may run; then the year after must run its own again: `rifiuto` says so
    fuoriordine,  // `rifiuto` says which year must run first
    fallito,      // a mark could not be read: reported, nothing may run
};

// Whether carry-over `riporto` from year `annoprecedente` into the working
// year (open in `hct`) of company `codazienda` may run now: on its first run
// (the working year's mark unset) refused while `annoprecedente` has a year
// before it and its own mark is not set; told to be followed by a run in the
// year after when that year exists with its mark set (ripetere). The marks
// only ever go from unset to "n", so a run allowed here stays in order up
// to its commit.
OrdineRiporti ordineriporti(Riporto riporto, const QString& annoprecedente, QString& rifiuto);

// "Le scadenze dell'anno 2003 non sono state riportate nell'anno 2004:
// eseguire prima il riporto nel 2004", or its words for the documents.
QString testoriportomancante(Riporto riporto, const QString& da, const QString& a);

// "L'anno 2005 ha già ricevuto le scadenze del 2004: per riportarvi anche
// queste eseguire poi di nuovo il riporto nel 2005", or its words for the
// documents.
QString testoriportodaripetere(Riporto riporto, const QString& anno, const QString& successivo);
