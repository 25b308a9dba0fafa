#pragma once
// The layouts a new installation starts with, one for every print code the
// layout choice can assign, and the choice that assigns them, so that a new
// shop prints its documents at once. They are ordinary layouts: the user can
// change, copy or delete them. Their amounts print in the currency the
// company keeps when the document is printed, so that the layouts written
// once by the installation serve a company in lire as well as one in euro.
#include <QString>
#include <QStringList>

#include <vector>

#include "archives/tracciati.h"

struct ModuloPronto {
    QString nome;
    recmodulo modulo;
};

// The layouts as an installation of that edition wrote them: the first
// edition cut the article code of a priced line to 7 characters; the first
// two printed a quantity up to 9.999,99 and two of the three line
// percentages.
enum class EdizioneModuli { prima, seconda, attuale };

std::vector<ModuloPronto> modulipronti(EdizioneModuli e = EdizioneModuli::attuale);
// Every list of the layout choice names its ready layout.
recsceltamodulo sceltapronta();

// Writes the ready layouts into the open "modulo" of handle `h`, leaving a
// layout of the same name as it is; 0 or the failing status.
qint16 scrivimodulipronti(qint32 h);
// Brings up to date, in the open "modulo" of handle `h`, each ready layout
// that still prints exactly as an earlier edition wrote it (stessastampa); a
// layout the user changed or wrote, or deleted, is left as it is. `aggiornati` gets the names
// brought up to date. 0 or the failing status.
qint16 aggiornamodulipronti(qint32 h, QStringList& aggiornati);
// Writes the ready choice as record "1" of the open "ssmod" of handle `h`
// unless the company has one; 0 or the failing status.
qint16 scrivisceltapronta(qint32 h);
