#pragma once
// Warnings shown while a registration is entered into a period of a register
// already printed finally, and the VAT registers' total of one account.
#include <QString>
#include <QStringList>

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

// The month (1-12) of `data` (dd/mm/yyyy) when its VAT settlement is stored
// as definitive, as far as record "1" of "si" shows it: the balance of that
// month, or of a later one, is not 0 (a definitive run stores its month's
// balance, and months are settled in order). 0 otherwise, also without the
// record or when it cannot be read.
int meseliquidato(const QString& data);
// The warning of a change to a month settled definitively: "La liquidazione
// iva del mese di Marzo è stata memorizzata come definitiva".
QString testomeseliquidato(int mese);

// The one rule for every change to a VAT row dated `data` (deleted, moved,
// cancelled, its amounts revised), whichever window makes it: the warnings
// to give first, in order. Its register printed finally up to its month
// (mark `segno`: "regiv1", the purchases' segnoacquisti(); "" for the
// takings', never printed finally): testoregistrostampato(`vendite`, ...);
// its month's settlement stored as definitive: testomeseliquidato.
QStringList avvisimesechiuso(const QString& segno, bool vendite, const QString& data);

// The warnings in turn, each with a beep, the exclamation icon, the title
// "ATTENZIONE" and "OK" / "Annulla": false at the first "Annulla".
bool confermaavvisi(const QStringList& avvisi);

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
