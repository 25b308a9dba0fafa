#pragma once
// The protocol of the purchase register: the counter "prot1" shared by the
// purchase invoices and the supplier credit notes, its proposal when the
// field is entered, the look-up of a protocol already registered and, inside
// the posting's transaction, the counter raised under its lock.
#include <QString>
#include <QtGlobal>

// A typed protocol as the register stores it: zeros on the left to five
// digits ("" -> "00000", "41" -> "00041").
QString protocollocinque(const QString& protocollo);

// The proposal when the protocol field gets the focus: `contatoreprotocollo`
// becomes "prot1", the counter is read without lock (a failure is reported,
// 5, 4, 274, and the values stay as they were), `ultimoprotocollo` gets its
// value and `protocolloproposto` that value + 1, which is returned.
qint32 propostaprotocollo();

// True when a row of "ia", open in `handle`, holds `protocollo` (five
// digits) on key 2. A look-up that fails counts as not found.
bool protocolloinregistro(qint32 handle, const QString& protocollo);
// The same with "ia" opened for the look-up and closed after it.
bool protocolloregistrato(const QString& protocollo);

// The check when the protocol field is left: a protocol registered already
// gives a beep and "Protocollo già registrato" (title "Errore") and false;
// otherwise the register warning for the registration date `data`.
bool controllaprotocollo(const QString& protocollo, QString data);

// Inside the posting's transaction, with the lock on "prot1" held (taken
// before the transaction): the protocol is looked up again through `handle`
// of "ia" (another workstation may have registered it since the field was
// left: "Protocollo già registrato" and false, nothing written), then
// "prot1" is read again and raised to `protocollo` only when that is higher
// (4, 4, 273 on a failed write; 5, 4, 274 on a failed read). The counter is
// never lowered, whatever `ultimoprotocollo` held.
bool registraprotocollo(qint32 handle, qint32 protocollo);
