#pragma once
// The waits of the program for what another workstation holds, told in
// words: while the window waits (a commit behind a long reader, an open
// behind a repair, a record lock), its events are served, and after about a
// second a small box says which archive it waits for and, where known, the
// workstation that holds it and the long work it runs there. A wait given
// up is reported by erroriarchivi in the same words.
#include <QString>

#include <optional>

#include "platform/isam/postazioni.h"

// After how long a wait is told in words, in milliseconds (1000 unless set).
extern qint64 attesadatacere;

// "Attesa dell'archivio movim. magazzino, in uso nella postazione ufficio
// (processo 4242), che esegue Ripara archivi": `archivio` as the error
// report names it; "Attesa di un record dell'archivio …" for a record.
QString testoattesa(const QString& archivio, const VmxDetentore& chi, bool record = false);
// The words of a wait given up with status 15 (an archive) or 3 (a record),
// for the error report of `operazione` on the archive numbered `archivio`:
// the archive and the workstation of the last wait given up where it was
// one, those given otherwise.
QString testoattesafinita(qint16 stato, const QString& operazione, qint16 archivio);

// How the archives' catalogue names an archive in the error report: by its
// data file when the catalogue knows it, else by its number in the report
// (`numero` > 0); nothing for neither, when the waits give the file's name.
// The catalogue (archivi.cpp) hands it over as the program starts: the waits
// sit under the error report and never call up into it.
using NomeCatalogo = std::optional<QString> (*)(const QString& file, qint16 numero);
void impostanomecatalogo(NomeCatalogo f);
