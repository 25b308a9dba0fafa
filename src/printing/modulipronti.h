#pragma once
// The layouts a new installation starts with, one for every print code the
// layout choice can assign, and the choice that assigns them, so that a new
// shop prints its documents at once. They are ordinary layouts: the user can
// change, copy or delete them. Their amounts print in the currency the
// company keeps when the document is printed, so that the layouts written
// once by the installation serve a company in lire as well as one in euro.
#include <QString>

#include <vector>

#include "archives/tracciati.h"

struct ModuloPronto {
    QString nome;
    recmodulo modulo;
};

std::vector<ModuloPronto> modulipronti();
// Every list of the layout choice names its ready layout.
recsceltamodulo sceltapronta();

// Writes the ready layouts into the open "modulo" of handle `h`, leaving a
// layout of the same name as it is; 0 or the failing status.
qint16 scrivimodulipronti(qint32 h);
// Writes the ready choice as record "1" of the open "ssmod" of handle `h`
// unless the company has one; 0 or the failing status.
qint16 scrivisceltapronta(qint32 h);
