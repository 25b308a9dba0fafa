#pragma once
// The document being typed in an issue window: 100 lines, the 25 VAT slots
// of the VAT code table and the totals, with every computation the window's
// fields call. The window only shows what these functions leave here.
#include <QString>
#include <QtGlobal>

#include <array>

#include "archives/denaro.h"
#include "vat_deadlines/tabellaiva.h"

struct RigaDocumento {
    QString codice;         // article code; "*" or "**" for a text line; "" empty line
    QString descrizione;
    double quantita = 0;
    double prezzo = 0;
    qint16 sconto1 = 0;     // signed whole percentages applied in cascade
    qint16 sconto2 = 0;
    qint16 sconto3 = 0;
    double importo = 0;
    QString codiceiva;
    QString idmovimento;    // key of the movement posted for the line
};

struct SlotIva {
    QString codice;         // user VAT code of slot j of the VAT code table; "" none
    Importo aliquota;
    Importo imponibile;
    Importo imposta;
};

// A slot's taxable amount as the stored document being revised holds it,
// with what it stood on: the code and rate, the amount of the slot's lines
// and the cash discount. A document carried from lire into euro holds each
// slot's lire taxable amount converted, which its converted lines less the
// cash discount need not make again (9.800 lire, 5,06, are 5,16 less 2 %,
// which euro cuts to 5,05).
struct ImponibileCaricato {
    QString codice;         // "" nothing kept
    Importo aliquota;
    Importo merce;
    int scontocassa = 0;
    Importo imponibile;
};

struct EditorDocumento {
    std::array<RigaDocumento, 101> righe;   // lines 1-100; element 0 unused
    std::array<SlotIva, 25> iva;            // slots 0-24
    std::array<ImponibileCaricato, 25> caricati;  // by slot; none in an issue
    double totalemerce = 0;
    double totaleimponibile = 0;
    double totaleimposta = 0;
    double totalefattura = 0;
};

// An article line: code neither empty nor "*" nor "**".
bool rigaarticolo(const RigaDocumento& riga);
// A text line: code "*" or "**".
bool rigatesto(const RigaDocumento& riga);

// What the line's movement carries, and so its article's value: the line's
// amount as the document shows it, once to the cent (to the lira), halves
// away from zero. Only a movement typed in the movement window keeps
// quantity x price beyond the cent.
double valoremovimentoriga(const RigaDocumento& riga, bool ineuro);

// Line n's amount, then the goods total, the VAT slots and the document
// total; a receipt (`corrispettivo`) has VAT-inclusive prices.
// `scontocassa` is the cash discount percent, `ineuro` the currency mode.
// Every amount is exact, never cut: the result is `importiammessi`, false
// when one of them is beyond what money holds (the line is then refused).
bool calcolariga(EditorDocumento& d, int n, int scontocassa, bool corrispettivo, bool ineuro);
bool calcolarigacorrispettivo(EditorDocumento& d, int n, int scontocassa, bool ineuro);
// The goods total, the VAT slots and the document total from the lines'
// amounts as they stand, no line valued again from its quantity and price:
// a stored document loaded keeps the amounts it was written with (a line
// converted from lire keeps its converted amount, not its converted price
// multiplied again).
bool totalidallerighe(EditorDocumento& d, int scontocassa, bool corrispettivo, bool ineuro);
// Each slot of `d` whose code the stored document's slots `documento` hold
// keeps the taxable amount stored there while its rate, the amount of its
// lines (as they stand in `d` now) and the cash discount `scontocassa` stay
// as loaded: a revision with nothing changed stores what it loaded, and a
// change to a slot's lines or to the discount computes that slot again.
// The VAT is always the VAT on the taxable amount. Receipts compute theirs.
void ricordaimponibili(EditorDocumento& d, const std::array<SlotIva, 25>& documento, int scontocassa);
// The VAT slots and the document total again after a cash-discount change.
bool calcola1(EditorDocumento& d, int scontocassa, bool ineuro);
// Whether money holds every amount of the document: each line's, each
// slot's taxable amount and VAT, the goods total and the document total.
bool importiammessi(const EditorDocumento& d);
// The line an amount money cannot hold is refused on: the first line whose
// own amount it is, else (a slot or a total) the last line with an amount;
// 0 when every amount is held.
int rigaimportofuori(const EditorDocumento& d);
// Lines sorted by code in byte order, stable, empty lines last;
// `idmovimento` stays where it is.
void ordinacodice(EditorDocumento& d);
// Lines emptied, slot amounts 0 (codes and rates stay), no taxable amount
// kept; totals untouched.
void azzeraeditor(EditorDocumento& d);
// The slots of a document from the VAT code table: each slot's code and rate
// (an empty code: a free slot, rate 0), amounts 0.
std::array<SlotIva, 25> slotdellatabella(const TabellaIva& tabella);

// The slots of a stored document being revised: its own codes and rates,
// and in its free slots the codes of the table it does not hold (in the
// table's slot when that one is free, else the first free slot); amounts 0.
// A line keeps the rate its document was issued with, and a line typed in
// the revision finds a code added to the table since.
std::array<SlotIva, 25> slotrevisione(const std::array<SlotIva, 25>& documento, const TabellaIva& tabella);

// What a row shows: the line number with the blank of a positive number
// (" 7"), a percentage as "+5", "-10" or "" for 0.
QString etichettariga(int n);
QString testopercentuale(qint16 percentuale);
// A typed percentage: its leading signed number, halves to even; no leading
// number is 0. False when it is beyond the 16-bit range.
bool leggipercentualeriga(const QString& testo, qint16& percentuale);

// Line n of the 100 on page (n - 1) / 10, row 1-10 of that page.
int paginadiriga(int n);
int rigadipagina(int n);

// The party read buffer `bufpcr` cleared for a new document: names and the
// fifteen text fields empty, percentages 0, `automatico` 1, `listino` 0,
// destinations 1-30 empty, fields 25-29 empty or 0; 30-34 kept.
void azzeraconto();
