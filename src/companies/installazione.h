#pragma once
// What the installation tool asks of the company administration: the
// company register and the archive set of the sample company's year.
//
// Each is built whole under temporary names in a folder of the data
// directory (cartellainstallazione, on the same disk) and only then takes
// its final name, so a run stopped at any moment leaves either nothing of it
// or all of it, and a run again builds what is missing.
#include <QString>
#include <QtGlobal>

#include <functional>

#include "companies/archiviazienda.h"

// Where an installation builds its archives before they take their places:
// a folder of `cartella` (which ends with "/"), ending with "/".
QString cartellainstallazione(const QString& cartella);

// Whether a stopped run left anything in cartellainstallazione.
bool installazioneinterrotta(const QString& cartella);

// Gives the archive built as `provvisorio` the name `finale` and removes the
// folder's leftovers of it: 0 done, 8 when `finale` exists already (the one
// built is dropped), another archive status on failure (it stays aside).
qint16 pubblicaarchivio(const QString& provvisorio, const QString& finale);

// Creates "dataz" in `cartella` (ends with "/") with its 380 slots and the
// initial register. 0 done; 8 when it exists already (nothing changed);
// another archive status on failure (nothing of it under its name).
qint16 crearegistroaziende(const QString& cartella);

// Creates the archive set of a new company for year `anno` (the company and
// company-and-year archives with the records written at creation), then
// runs `completa` (when given) with `dirdati` on the folder where the set is
// built, for the records the caller adds before the set takes its place.
// The year's "ct" takes its place last: the year exists only whole. A set a
// stopped run left part-way (archives of the year without its "ct") is built
// again; a company "ssmod" that is there already stays. 0 done; 8 when the
// year's "ct" exists already (nothing changed); another archive status (or
// `completa`'s) on failure, with no "ct" of the year. Every failing step
// goes to `rapporto` (when given) and the building goes on, as
// creaannoazienda does; a move into place that fails goes there as the
// creation of its archive, and stops the run.
qint16 creaarchiviazienda(const QString& cartella, const QString& anno, const QString& codazienda,
                          const std::function<qint16()>& completa = {}, const Rapporto& rapporto = {});

// The same, the set built in the folder `aparte` (of `cartella`, on the
// same disk, ending with "/"; gone when the run ends) in place of the
// installation's own.
qint16 creaannointero(const QString& cartella, const QString& aparte, const QString& anno, const QString& codazienda,
                      const std::function<qint16()>& completa = {}, const Rapporto& rapporto = {});

// Whether the year's set was begun and not finished: no "ct" of the year,
// but some other archive of its set under its name.
bool archiviaziendaincompleti(const QString& cartella, const QString& anno, const QString& codazienda);
