#pragma once
// The payment conditions of "cpag": the list of descriptions, the lowest free
// code, adding and deleting a condition. Each opens and closes "cpag" itself.
#include <QString>
#include <QStringList>

#include "safekeeping/usoarchivicomuni.h"
#include "archives/tracciati.h"

// Every description in the order of the description index.
QStringList descrizionicondizioni();

// With "cpag" open: the lowest code "0001" ... "2000" that holds no record,
// or "" when every code is taken.
QString codicecondizionelibero();

enum class EsitoCondizione { registrata, giapresente, codicinonliberi, errore };

// Adds `c` under the lowest free code. A description already stored writes
// nothing; a code taken meanwhile by another workstation makes it look for a
// free code once more. Insert failures are reported through erroriarchivi.
EsitoCondizione aggiungicondizione(const reccondizionepagamento& c);

// Deletes the condition named `descrizione`, only when it is still stored
// under that very description (it may have gone on another workstation) and
// no account of any company and year on the disk names it (`uso` tells the
// first that does). The look at the charts and the delete are made under
// the lock of the condition's record. True when a record was deleted; a
// failed lock or delete is reported.
bool eliminacondizione(const QString& descrizione, UsoCondizione& uso);
