#pragma once
// Run-wide values: set at start-up, by the company choice and by the
// parameters window; read by every subsystem. One instance per process.
#include <QString>
#include <QtGlobal>

#include <array>

extern QString dirdati;        // data directory, ends with "/"
extern QString codazienda;     // two-letter company code in use
extern QString annolavoro;     // working year, four digits
extern QString mascheradata;   // "__/__/" followed by annolavoro
extern QString oggi;           // today as "dd/mm/yyyy"
extern qint16 euro;            // 1: euro with two decimals; otherwise lire
extern double cambiolire;      // lire per euro, 1936.27
extern QString fontstampa;     // print font name
extern qint16 dimensionefont;  // print font size in points
extern qint16 righepagina;     // printed lines per page
extern QString contoricavi;    // account code of the revenue account
extern std::array<QString, 14> mesi;  // 1 "Gennaio" ... 12 "Dicembre"; 0 and 13 empty
extern QString utente;         // "amministratore"
