#pragma once
// The order in which a company's years pass their open items on. The
// deadline carry-over and the transfer of open documents into a year take
// what the year before holds: while the year before has not received the
// items of its own year before, they would be skipped for good; and once
// the year after has run its own, what a run brings into this year would
// stop here. Each is refused then, with a text that names the years.
#include <QString>

enum class Riporto {
    scadenze,   // the deadline carry-over, mark `scadenzetrasferite`
    documenti,  // the transfer of open documents, mark `documentitrasferiti`
};

enum class OrdineRiporti {
    inordine,     // it may run (also when the working year has run it: that refusal is its own)
    fuoriordine,  // `rifiuto` says which year must run first
    fallito,      // a mark could not be read: reported, nothing may run
};

// Whether carry-over `riporto` from year `annoprecedente` into the working
// year (open in `hct`) of company `codazienda` may run now: refused while
// `annoprecedente` has a year before it and its own mark is not set, or
// when the year after the working year exists with its mark set. The marks
// only ever go from unset to "n", so a run allowed here stays in order up
// to its commit: the year after, seeing this year's mark still unset, refuses
// its own run meanwhile.
OrdineRiporti ordineriporti(Riporto riporto, const QString& annoprecedente, QString& rifiuto);

// "Le scadenze dell'anno 2003 non sono state riportate nell'anno 2004:
// eseguire prima il riporto nel 2004", or its words for the documents.
QString testoriportomancante(Riporto riporto, const QString& da, const QString& a);
