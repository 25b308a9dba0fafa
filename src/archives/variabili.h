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
extern qint16 euro;            // the working year's money (moneta.h): 1 euro with two decimals; otherwise lire
extern double cambiolire;      // lire per euro, 1936.27
extern QString fontstampa;     // print font name
extern qint16 dimensionefont;  // print font size in points
extern qint16 righepagina;     // printed lines per page
extern QString contoricavi;    // account code of the revenue account
extern std::array<QString, 14> mesi;  // 1 "Gennaio" ... 12 "Dicembre"; 0 and 13 empty
extern QString utente;         // "amministratore"

// ---- hand-over values between windows and shared scratch values ----------
// Windows pass values to each other only through these; each is set right
// before the receiver opens or the shared procedure runs.

extern QString chiavericerca;        // text a search pop-up starts from; registration number for a revision form
extern QString sceltaricerca;        // line chosen in a search pop-up, "" when none
extern qint16 conteggio;             // entries a pop-up listed before the sought one; scratch count
extern QString nominativo;           // party name for the customer and supplier windows (cleared once read)
extern QString iddocumento;          // eight-digit key in "xx" of the document to write or print
extern QString codicestampa;         // print code of the document to print
extern qint16 modulialternativi;     // 1: print with the alternative layout set
extern qint16 anteprima;             // 1: show the preview, 0: print at once
extern QString spedporto;            // shipping values of the document to print
extern QString spedamezzo;
extern QString spedaspetto;
extern QString spedcolli;
extern QString spedpesonetto;
extern QString spedpesolordo;
extern QString spedcausale;
extern QString speddata;
extern QString spedora;
extern QString spedvettore;
extern QString spedvettorevia;
extern QString documentodamostrare;  // eight-digit key of the document the viewer shows
extern qint16 numerochiave;          // document kind 1-12 whose number leggixx searches
extern qint16 esitolettura;          // status of the last search of a document by number
extern QString appoggio;             // shared scratch text
extern QString appoggio2;            // second shared scratch text
extern double totaleconto;           // result of totaleivaconto
extern QString contatoreprotocollo;  // purchase-protocol counter in use ("prot1")
extern qint32 ultimoprotocollo;      // protocol counter value read when the field got the focus
extern qint32 protocolloproposto;    // protocol proposed: ultimoprotocollo + 1
extern QString codiceconto;          // account code of a party looked up by name
extern QString chiavetemporanea;     // numreg of a document's sales VAT rows being removed
extern qint16 indice;                // shared loop index; shared procedures may change it
extern qint16 indice2;               // second shared loop index
extern qint16 indiceriga;            // document-line index 1-100
extern qint16 rigapagina;            // line position on the displayed page of ten
