#pragma once
// The summary of costs and revenues: per mastro, what the year's purchases,
// sales and receipts registers posted to its accounts, revenues against
// costs; on screen (`RIEP1`, accounts/riep1.h) and on paper (`riep2`).
#include <QString>
#include <QStringList>

#include <vector>

#include "archives/denaro.h"

struct PosizioneMastro {
    QString codice;
    QString descrizione;
    Importo totale;
    QString classe;
};

// Every mastro of "pc", whatever its class, in the order of the type key;
// totals at 0. No limit on their number.
std::vector<PosizioneMastro> tabellamastri();

// Adds to each mastro's total the taxable and other amounts of every row of
// "ia", "iv" and "ic" (each opened and closed here) whose account has the
// mastro's code in its `mastro`. Each register is read once, whole, at the
// cost of its pages, its rows summed per account; then each account is read
// once. A row whose account is not in "pc" counts nowhere.
void totalimastri(std::vector<PosizioneMastro>& tabella);

// A summary line: the description in 30 characters, the amount right-aligned
// in 14 ("##,###,##0.00" in euro, "#,###,###,##0" in lire).
QString rigariepilogo(const QString& descrizione, Importo importo, bool ineuro);
// A total field of the screen ("###,###,##0.00" / "##,###,###,##0").
QString totaleriepilogo(Importo importo, bool ineuro);

struct RiepilogoMastri {
    QStringList ricavi;  // lines of the mastri of class "r"
    QStringList costi;   // lines of class "c"
    Importo totalericavi;
    Importo totalecosti;
};
RiepilogoMastri calcolariepilogo(const std::vector<PosizioneMastro>& tabella, bool ineuro);

struct ParametriRiepilogo {
    int righepagina = 60;
    bool ineuro = true;
    QString data;     // dd/mm/yyyy
    QString azienda;  // the company line
};

// The pages of the printed summary, each a list of lines.
std::vector<QStringList> pagine_riepilogo(const std::vector<PosizioneMastro>& tabella, const ParametriRiepilogo& p);
