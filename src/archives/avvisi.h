#pragma once
// Warnings shown while a registration is entered into a period of a register
// already printed finally, and the VAT registers' total of one account.
#include <QString>

// Warns when the month of `data` (dd/mm/yyyy) lies within the months of the
// purchases VAT register already printed finally: the mark "regia1" ...
// "regia9" that follows `contatoreprotocollo` ("prot1" ... "prot9"). A mark
// that cannot be read is reported; a mark that is not a month 01-12, or a
// date without a two-digit month, gives no warning.
void avvisoregistroacquisti(QString& data);

// The month (1-12) up to which the register of final-print mark `segno`
// ("regia1", "regiv1") was printed finally, when the month of `data`
// (dd/mm/yyyy) is one of those; 0 when it is not, when none was printed, or
// when the mark holds no two-digit month 01-12. A mark that cannot be read
// is reported (operation 5, archive 4, position 56) and gives 0.
int mesestampatoregistro(const QString& segno, const QString& data);
// The purchases register's mark that follows `contatoreprotocollo`.
QString segnoacquisti();
// The warning of a registration into a month of a register printed finally
// up to `mese`: "Il registro iva acquisti è stato stampato al mese di
// Gennaio"; `vendite`: the sales register's.
QString testoregistrostampato(bool vendite, int mese);

// Warns when `data` (dd/mm/yyyy, possibly emptied by the date check) is not
// after the date up to which the journal was printed (mark "giornale",
// yyyymmdd). An empty mark gives no warning; a mark that cannot be read is
// reported and gives none either.
void avvisogiornale(QString& data);

// `totaleconto` = what the purchases, sales and receipts VAT registers
// posted to the account `appoggio2`: taxable plus other amounts of every row,
// credit notes with their negative amounts.
void totaleivaconto();

// The same total over the registers already open in `hia`, `hiv` and `hic`:
// for a report that sums many accounts and opens the registers once.
double totaleivacontoaperto(const QString& conto);
