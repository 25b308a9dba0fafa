#pragma once
// The rows one registration writes: the sales ("iv"), purchase ("ia") and
// receipts ("ic") register rows and the rows as typed ("tt"), every field filled, the
// reserved ones too, so that no row carries what a buffer held before.
#include <QString>
#include <QtGlobal>

#include "archives/tracciati.h"

namespace registrazioni {

// What every register row of one registration shares.
struct Testata {
    QString datareg;         // dd/mm/yyyy as typed
    QString numero;          // the document number as typed (digits, may be "")
    QString protocollo;      // the purchase protocol as typed
    QString datadocumento;   // dd/mm/yyyy as typed
    QString intestatario;    // the party's five-digit code
    QString numreg;          // eight digits
};

// One window row as the register stores it.
struct ValoriRiga {
    double imponibile = 0;
    QString codiceiva;
    double aliquota = 0;     // the code's rate in percent
    double imposta = 0;
    QString contropartita;   // the account's five-digit code
};

// A counter value as a row key: " 59".
QString chiaveriga(qint32 valore);
// The sales document number, five digits ("00007"; "" gives "00000").
QString numerovendite(const QString& numero);
// The supplier's document number, six digits ("000315"); "" stays "".
QString numeroacquisti(const QString& numero);
// The purchase protocol, five digits ("00041").
QString numeroprotocollo(const QString& protocollo);

// A credit note (`negativa`) turns the taxable and VAT amounts below zero,
// nothing else.
recivavendite rigavendite(const Testata& t, const ValoriRiga& v, bool negativa);
recivaacquisti rigaacquisti(const Testata& t, const ValoriRiga& v, bool negativa);
// The row as typed: texts, no sign.
// A receipts row: the registration's description, the amounts as typed
// (never negated), the date as yyyymmdd.
recivacorrispettivi rigacorrispettivi(const Testata& t, const QString& descrizione, const ValoriRiga& v);
recrigaregistrazione rigaregistrazione(const QString& numreg, const QString& conto, const QString& imponibile,
                                       const QString& codiceiva, const QString& importoiva);

}  // namespace registrazioni
