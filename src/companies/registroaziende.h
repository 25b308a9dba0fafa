#pragma once
// The company register "dataz": its 380 slot codes, the walks and look-ups
// every company window makes on it, the slot search of a new company and the
// last-company file "www". The year test, `esisteanno`, is the archives'.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

#include "archives/archivi.h"

// The 380 slot codes in key order: "AB", "AC", ... "AZ", "BB", ... "ZZ".
// First letter from the Italian alphabet without O and V, second without A.
const QStringList& codiciaziende();

// The company names in name order (key 1 of the open `hdataz`). Free slots
// have an empty name and are passed over.
QStringList elencoaziende();

// Seeks `nome` on key 1 of `hdataz` into `bufdatazr`; `statoisam` gets the
// status and `codice` the slot's code on success. An empty name is never a
// company, so it is never found.
bool cercaazienda(const QString& nome, QString& codice);

// Reads the slot `codice` (key 0) into `bufdatazr`; `statoisam` gets the status.
bool leggiazienda(const QString& codice);

// The years 1990-2030, four digits each, whose "ct" opens for company
// `codice` in `dirdati`. Each "ct" is closed again at once.
QStringList annidisponibili(const QString& codice);

// One slot as the slot search reads it.
struct SlotAzienda {
    QString codice;
    QString nome;
    qint16 usata = 0;
    bool suldisco = false;  // archives of its code are in `dirdati`
};

// The company code an archive of `dirdati` belongs to (a year's archive or
// the layout choice, by its path with or without ".isd"); "" for an
// installation archive or a name no company archive has.
QString aziendadelfile(const QString& archivio);
// The archives of company `codice` in `dirdati`, as file names without
// ".isd", in name order.
QStringList archividellazienda(const QString& codice);

// The new company's slot search over the slots in code order. First pass:
// the first slot with an empty name never used; second pass (only when the
// first found none): the first slot with an empty name, the count going on.
// A slot whose code has archives on the disk is never given: they belong to
// a company the register lost, and a new one would work in them.
// `conteggio` counts every slot read. Returns the code, or "" when none was
// found. The caller refuses when the count ends at exactly 100, which caps
// the register at 99 companies.
QString cercaslot(const std::vector<SlotAzienda>& slot, int& conteggio);

// Every slot of the open register `hregistro` in code order, each told
// whether archives of its code are in `dirdati`.
std::vector<SlotAzienda> leggislot(qint32 hregistro = hdataz);

struct recazienda;
// Writes the new company `nuova` into the slot `codice` (rewrite mode;
// `statoisam` gets the status), unless another workstation took the slot
// since the search found it: the slot is read again under its lock just
// before the write. False when it was taken; nothing is written then and the
// caller searches again.
bool occupaslot(const QString& codice, const recazienda& nuova);


// The name in `dirdati` + "www"; false when the file is missing, empty or
// unreadable.
bool leggiwww(QString& nome);

// The years of the company named `nome`: its code sought on key 1 (a failure
// reported as reading the register at `posizione`), then its years. Leaves
// the company's record in `bufdatazr`.
QStringList annidellazienda(const QString& nome, qint16 posizione);

// The shared look of the company and year lists.
class QComboBox;
void preparaelenco(QComboBox* elenco, const QString& nome);
