#pragma once
// A VAT rate as the sales VAT register stores it beside its amounts.
#include <QString>

// The rate in percent as text: a blank, then the number with a point before
// its decimals and no trailing zeros (20 -> " 20", 4.5 -> " 4.5", 0 -> " 0").
// A negative rate takes the minus sign in place of the blank.
QString aliquotaregistro(double aliquota);
// The same without its blank, as the settlement and register summaries
// print a rate in its column: 20 -> "20", 4.5 -> "4.5", 10.5 -> "10.5".
QString aliquotasenzaspazio(double aliquota);
