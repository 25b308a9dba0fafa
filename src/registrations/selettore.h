#pragma once
// The registration selector's logic: a day's rows of one VAT register as
// list lines, each kept with its register, registration number and values,
// and the revision form a registration opens, decided by the registration
// itself (never by reading the display line back). The revision forms plug
// in by name through a table the selector owns.
#include <QString>

#include <functional>
#include <vector>

namespace selettore {

enum class Registro { acquisti, vendite, corrispettivi };

// The heading of a register's list (104 characters), and the one shown
// before a register is clicked.
QString intestazione(Registro r);
QString intestazioneiniziale();

// One listed row: its line and what the dispatch decides by.
struct Voce {
    Registro registro = Registro::acquisti;
    QString numreg;
    QString riga;
    double imponibile = 0;     // the row's
    double altriimporti = 0;   // the row's
    double sommaimponibile = 0;  // every listed row of its registration
    bool fuoriiva = false;       // a row of its registration with other amounts
};

// The line of a row: date, number, document date, name, taxable, code, VAT,
// other amounts, registration number last. Texts are cut to their column,
// an amount wider than its column is written whole and the line grows.
QString riga(const QString& datareg, const QString& numero, const QString& datadocumento, const QString& nome,
             double imponibile, const QString& codiceiva, double imposta, double altriimporti,
             const QString& numreg);

// The rows of the day `data` (dd/mm/yyyy) of the register, in the order of
// its date index; sales rows written by document issue are left out.
std::vector<Voce> scandisci(Registro r, const QString& data);

// The revision form of a registration: "mcyy2" with other amounts, "mcco2"
// for receipts, else by the sign of the taxable sum (the row's when the sum
// is 0): "MCFA2"/"MCCA2", "mcfv2"/"mccv2"; "" when both are 0.
QString formarevisione(const Voce& v);

// "1", "2", "3": the register as the out-of-VAT revision takes it.
QString codiceregistro(Registro r);

// How a revision form is opened: given the registration number (with
// `appoggio2` already set for "mcyy2"), shown modally; the dialog's result.
using AperturaRevisione = std::function<int(const QString& numreg)>;

// The revision forms by name: each form's owner registers its entry
// function at program start; a later registration replaces an earlier one.
void registraformarevisione(const QString& nome, AperturaRevisione apertura);
// nullptr for a form nobody registered.
const AperturaRevisione* aperturarevisione(const QString& nome);
// Forgets every form (tests).
void azzeraformerevisione();

}  // namespace selettore
