#pragma once
// The installation archives a company's restore brings back record by
// record: the register, the VAT table and the payment conditions serve every
// company of the folder, so what the others use stays.
#include <QString>
#include <QStringList>

// The register, the VAT table and the payment conditions of the folder
// `cartella` (ending with "/") taken from their copies in `aparte` (the
// archive codes in `codici`: "civa", "cpag", "dataz"), keeping what the
// other companies need: the slot of every company other than `azienda` whose
// archives are on the disk, every VAT code and payment condition any
// company's archives use. One transaction over the three, the VAT table's
// lock held from the look for its codes in use to its begin. What was kept
// is added to `mantenuti`, one line each as the closing message says it.
// False after a reported failure, with nothing written.
bool unisciarchivicomuni(const QString& cartella, const QString& aparte, const QStringList& codici,
                         const QString& azienda, QStringList& mantenuti);
