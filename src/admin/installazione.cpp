// Placeholder until the company administration lands: reports that nothing
// could be created.
#include "admin/installazione.h"

qint16 crearegistroaziende(const QString&) { return 13; }
qint16 creaarchiviazienda(const QString&, const QString&, const QString&) { return 13; }
