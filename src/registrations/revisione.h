#pragma once
// The loading of a sales invoice registration into its revision, which only
// reads: the old registration is deleted by the transaction of "&Registra"
// or "&Elimina" (registrazioni::registra, registrazioni::annulla), never
// while the window is open.
#include <QString>
#include <QtGlobal>

#include <array>

#include "registrations/registrazioni.h"

// One grid row as the registration rows keep it: the texts as typed.
struct RigaRevisione {
    QString conto, imponibile, codiceiva, importoiva;
};

struct FatturaRevisione {
    QString numreg;           // as handed in
    bool trovata = false;     // a sales VAT row of it was there
    QString datareg;          // dd/mm/yyyy, as stored
    QString datadocumento;
    QString numero;           // the number as shown: "12"
    QString numerodocumento;  // as stored: "00012"
    QString intestatario;     // the customer's code
    QString cliente;          // its name, empty when the account is gone
    QString descrizione;      // the takings' description
    std::array<RigaRevisione, 9> righe;
    double totale = 0;        // rows' taxable and VAT amounts
};

// Reads registration `numreg`: the header from its first sales VAT row on
// key 14, the grid from its first nine registration rows in the order they
// were written (the numeric value of their keys: " 9" before " 10").
// Nothing is written. Failed reads are reported (operation 5) and read as
// "not there".
FatturaRevisione caricarevisionefattura(const QString& numreg);

// Reads takings registration `numreg`: the date (dd/mm/yyyy) and the
// description from its first receipts row on key 10, the grid as above.
// Nothing is written.
FatturaRevisione caricarevisionecorrispettivo(const QString& numreg);

// Where a registration loaded and gone meanwhile is reported (operation 6
// on the sales register).
constexpr qint16 posizionerevisionemancante = 602;

// The registration the revision replaces, as the posting takes it.
registrazioni::Sostituita sostituita(const FatturaRevisione& f);
