#pragma once
// The loading of an invoice or credit note registration into its revision,
// which only reads: the old registration is deleted by the transaction of "&Registra"
// or "&Elimina" (registrazioni::registra, registrazioni::annulla), never
// while the window is open. The warnings before either, for the invoice and
// the takings revisions alike.
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

#include "registrations/registrazioni.h"

// One grid row as the registration rows keep it: the texts as typed.
struct RigaRevisione {
    QString conto, imponibile, codiceiva, importoiva;
    // The rate its code's VAT was registered at, from the register rows;
    // none when the registration's rows are not there.
    std::optional<double> aliquota = std::nullopt;
};

struct FatturaRevisione {
    QString numreg;           // as handed in
    bool trovata = false;     // a VAT row of it was there, in its register
    QString datareg;          // dd/mm/yyyy, as stored
    QString protocollo;       // purchases: as shown ("17")
    QString datadocumento;
    QString numero;           // the number as shown: "12"
    QString numerodocumento;  // as stored: "00012" (sales), "000012" (purchases)
    QString intestatario;     // the party's code
    QString cliente;          // its name, empty when the account is gone
    QString descrizione;      // the takings' description
    std::array<RigaRevisione, 9> righe;
    double totale = 0;        // rows' taxable and VAT amounts
    QByteArray impronta;      // its rows as stored, read before the rest (registrazioni::impronta)
};

// Reads registration `numreg` of the register of `genere`: the header from
// its first VAT row by registration number (key 14 of "iv", 15 of "ia"), the
// grid from its first nine registration rows in the order they
// were written (the numeric value of their keys: " 9" before " 10"), each
// with the rate its code stands at in the VAT rows.
// Nothing is written. Failed reads are reported (operation 5) and read as
// "not there".
FatturaRevisione caricarevisione(registrazioni::Genere genere, const QString& numreg);
inline FatturaRevisione caricarevisionefattura(const QString& numreg) {
    return caricarevisione(registrazioni::Genere::fatturavendita, numreg);
}

// Reads takings registration `numreg`: the date (dd/mm/yyyy) and the
// description from its first receipts row on key 10, the grid as above.
// Nothing is written.
FatturaRevisione caricarevisionecorrispettivo(const QString& numreg);

// Where a registration loaded and gone meanwhile is reported (operation 6
// on its register).
constexpr qint16 posizionerevisionemancante = 602;

// Whether the rows `r` change an amount or a VAT code of registration `f`
// as loaded: its VAT rows revised, not only written again.
bool importicambiati(const FatturaRevisione& f, const registrazioni::Immissione& r);

// Before registration `f`, found when loading, is registered again as `r`:
// moved into or out of a month printed finally or settled definitively, or
// its amounts revised within one, it is warned of (avvisispostamento), with
// the chance to stop. False at the first "Annulla".
bool confermarevisione(const registrazioni::Tipo& t, const FatturaRevisione& f, const registrazioni::Immissione& r);
// Annuls registration `f` (registrazioni::annulla), one of a month printed
// finally or settled definitively, and deadlines holding a payment, warned
// of first: false when stopped there, nothing written. A registration not
// found when loading has nothing to annul. A failure is reported and leaves
// it whole.
bool annullarevisione(const registrazioni::Tipo& t, const FatturaRevisione& f);

// The registration the revision replaces, as the posting takes it.
registrazioni::Sostituita sostituita(const FatturaRevisione& f);
