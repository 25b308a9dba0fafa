#pragma once
// A VAT rate as the sales VAT register stores it beside its amounts.
#include <QString>

#include <initializer_list>

struct reccodiceiva;

// The rate in percent as text: a blank, then the number with a point before
// its decimals and no trailing zeros (20 -> " 20", 4.5 -> " 4.5", 0 -> " 0").
// A negative rate takes the minus sign in place of the blank.
QString aliquotaregistro(double aliquota);
// The same without its blank, as the settlement and register summaries
// print a rate in its column: 20 -> "20", 4.5 -> "4.5", 10.5 -> "10.5".
QString aliquotasenzaspazio(double aliquota);

// The lines of a VAT summary by code, as the registers and the settlement
// print them. The amounts come formatted and are never cut: a wider one is
// written whole and the line grows.
// A rate's line: the rate as `aliquotasenzaspazio` left in 4, 13 blanks,
// then each amount right in 14.
QString rigaaliquota(double aliquota, std::initializer_list<QString> importi);
// A code's description cut to `larghezza`, then each amount right in 14.
QString rigadescrizione(const QString& descrizione, qsizetype larghezza, std::initializer_list<QString> importi);
// A code's line: its rate's, or for rate 0 its description's in 17.
QString rigacodice(const reccodiceiva& codice, std::initializer_list<QString> importi);
// A total: `testa` blanks, then each amount right in 14.
QString rigatotale(qsizetype testa, std::initializer_list<QString> importi);
