#pragma once
// Dates as the windows type them (dd/mm/yyyy), store them (yyyymmdd keys,
// which sort in date order) and show them again.
#include <QString>

// True when the typed date is valid and lies in the working year
// `annolavoro`. An empty mask or a date whose day is 0 is emptied in the
// caller's variable; an invalid date beeps and shows "La data inserita non è
// valida", a real date of another year "La data deve essere dell'anno 2014"
// (the working year).
bool controlladataanno(QString& data);
// The same for dates that must lie between 1950 and 2050.
bool controlladata(QString& data);

// The texts of a date's refusals (title "Errore"): "La data inserita non è
// valida"; a real date of another year than the working one, "La data deve
// essere dell'anno 2014".
QString testodatanonvalida();
QString testodatafuorianno();

// dd/mm/yyyy -> yyyymmdd. Characters are taken by position, nothing is checked.
QString dataachiave(const QString& data);
// yyyymmdd -> ddmmyyyy.
QString chiaveadata(const QString& chiave);
// ddmmyyyy -> dd/mm/yyyy; the empty text gives "//".
QString formattadata(const QString& data);
// dd/mm/yyyy or dd/mm/yy -> yyyymmdd; a two-digit year of 90 or more is
// 19yy, any other 20yy.
QString dataa8cifre(const QString& data);

// Gregorian calendar.
bool annobisestile(int anno);
// Days of month 1..12 of the year; 0 for a month out of range.
int giornidelmese(int anno, int mese);
