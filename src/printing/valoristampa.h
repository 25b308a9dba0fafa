#pragma once
// The values a document print prepares before composing its pages, and the
// ones it keeps up to date while composing: the field codes of a layout
// print them.
#include <QString>
#include <QtGlobal>

#include <array>

struct VoceRiepilogoIva {
    QString codice;
    double aliquota = 0;
    double imponibile = 0;
    double imposta = 0;
    QString descrizione;
    bool presa = false;
};

extern QString numerostampa;      // document number of the print code's kind
extern QString datastampa;        // its date, "dd/mm/yyyy" ("//" when none)
extern double totaleimponibile;   // taxable amounts of the VAT slots with VAT
extern double totaleiva;
extern double totaleesente;       // taxable amounts of the VAT slots without VAT
extern double totaledocumento;
extern double importoscontocassa;
extern double mercenetta;         // goods total less the cash discount
extern std::array<VoceRiepilogoIva, 6> riepilogoiva;  // entries 1-5
extern qint16 pagina;
extern double totalequantita;     // quantities of the article lines composed so far
extern QString rigastampa;        // the output line being composed
extern QString codicecampo;       // the three characters after a "["

// Reads the document `iddocumento` into `bufxxr`; false when it is not there.
bool leggidocumentostampa(const QString& id);
// Reads the document's party into `bufpcr`, or clears the party fields when
// the document has none. A party named but missing: the warning, and false.
bool leggiintestatario();
// Totals and cash discount from `bufxxr`, by the run-wide `euro`.
void calcolatotali();
// The first five VAT slots with a taxable amount, with their descriptions.
void costruisciriepilogoiva();
// Number and date of the document kind that belongs to the print code.
void numeroedatastampa(const QString& codice);
