#pragma once
// The installation archives a company's restore brings back record by
// record: the register, the VAT table and the payment conditions serve every
// company of the folder, so what the others use stays.
#include <QString>
#include <QStringList>

#include "archives/tracciati.h"

// The register, the VAT table and the payment conditions of the folder
// `cartella` (ending with "/") taken from their copies in `aparte` (the
// archive codes in `codici`: "civa", "cpag", "dataz"), keeping what the
// other companies need: the slot of every company whose archives are on the
// disk and not among those the backup brought (`delbackup`: a company's
// backup brings that company's, a backup of every archive those of each
// company it holds), every VAT code and payment condition any company's
// archives use. One transaction over the three, the VAT table's
// lock held from the look for its codes in use to its begin. What was kept
// is added to `mantenuti`, one line each as the closing message says it.
// False after a reported failure, with nothing written.
bool unisciarchivicomuni(const QString& cartella, const QString& aparte, const QStringList& codici,
                         const QStringList& delbackup, QStringList& mantenuti);

// A company's restore that leaves the folder's register as it is still puts
// back the company's own slot where the register lost it (the company
// deleted since the backup): otherwise its archives come back unreachable.
struct SlotDaRiportare {
    bool letto = true;  // false after a reported failure
    QString rifiuto;    // why nothing may be restored, as the user reads it
    bool riportare = false;
    recazienda slot;  // the backup's record of the slot, when `riportare`
};
// The slot of `azienda` in the register of `cartella` (ending with "/")
// against its record in the register copy `aparte` + "dataz": to put back
// when the folder's is empty; refused when the folder gives that slot, or the
// backup's company name, to another company.
SlotDaRiportare slotdariportare(const QString& cartella, const QString& aparte, const QString& azienda);
// Writes `r.slot` into the slot `azienda` of the register of `cartella`,
// read again under its lock: only while it is still empty. The closing
// message's line goes to `mantenuti`. False after a reported failure.
bool riportaslot(const QString& cartella, const QString& azienda, const SlotDaRiportare& r, QStringList& mantenuti);
