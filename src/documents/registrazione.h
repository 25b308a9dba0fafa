#pragma once
// Registering an issued document: the checks before anything is locked,
// then the posting of the document with all its effects as one transaction
// of the archives, and the record it writes.
#include <QString>
#include <QtGlobal>

#include <functional>

#include "archives/tracciati.h"
#include "documents/editor.h"

// The page "Dati spedizione" and the heading values the record stores.
struct DatiSpedizione {
    qint16 porto = 1;          // 1 "Franco", 2 "Assegnato", 0 none selected
    qint16 amezzo = 1;         // 1 "Mittente", 2 "Vettore", 3 "Destinatario", 0 none selected
    QString vettorenome;
    QString vettorevia;
    QString aspetto;
    QString colli;             // texts as typed
    QString pesonetto;
    QString pesolordo;
    QString causale;
    QString datatrasporto;     // dd/mm/yyyy or ""
    QString oratrasporto;
};

// Everything the window gathers for a registration.
struct Emissione {
    qint16 opzione = 0;        // index of the kind option (`Option1`)
    QString numero;            // the number field's text ("12")
    QString data;              // the date field, dd/mm/yyyy
    QString intestatario;      // the party field: the account's name
    EditorDocumento editor;
    qint16 scontocassa = 0;
    qint16 destinazione = 0;   // 0-30
    QString riganote;
    DatiSpedizione spedizione;
};

// Where a failed check sends the user.
enum class CampoEmissione { nessuno, intestatario, data, numero, codice, quantita, prezzo, importo, colli };

struct EsitoControllo {
    bool superato = true;
    QString messaggio;         // "" when the check only beeps (or showed its own box)
    bool segnale = true;       // beep
    CampoEmissione campo = CampoEmissione::nessuno;
    int riga = 0;              // line 1-100 of a line check, 0 otherwise
};
// Checks 1-7 in order; the first that fails is returned. Reads "pc" into
// `bufpcr`; the date check shows its own box. Writes nothing, locks nothing.
// After the line rules, the amounts (controllaimporti). Then the parcels,
// which the record holds in 16 bits: beyond that range only a beep, focus to
// `colli` (page "Dati spedizione"). A party of the wrong kind (see
// partedeltipo) only beeps, the focus to the party's field.
EsitoControllo controllaemissione(const Emissione& e);
// The account just read into `bufpcr` is of the kind the document takes: a
// customer for the sales kinds, a supplier for the purchase ones.
bool partedeltipo(const Emissione& e);
// Every amount of the document within what money holds; otherwise "Importo
// troppo grande" on the line `rigaimportofuori` names, the focus to its
// quantity (its amount when it has neither quantity, price nor percentages).
EsitoControllo controllaimporti(const EditorDocumento& d);
// The four rules of line `i` in order: a line with content and no code, a
// text line with figures, a price without quantity, a percentage without
// price; the first that fails names its field.
EsitoControllo controllariga(const RigaDocumento& r, int i);

// The parcels typed are a whole number, read as their field reads it ("1.5"
// is none), that fits the record's 16 bits; an empty text is 0.
bool colliammessi(const QString& colli);

// What a document posting stores in its keys and fields, checked where it
// begins, whoever calls it: the number (five digits, from 1), the date, the
// transport date when there is one, the parcels. The first that does not fit
// is returned with its message ("Il numero inserito non è valido", "La data
// inserita non è valida") and field; the posting shows it and writes nothing.
EsitoControllo controllaammessi(const QString& numero, const QString& data, const DatiSpedizione& spedizione);

enum class EsitoRegistrazione {
    registrato,      // written whole
    rinunciato,      // the number was taken meanwhile and the user said No: nothing written
    fallito,         // reported, rolled back: nothing written
};

struct Registrazione {
    EsitoRegistrazione esito = EsitoRegistrazione::fallito;
    QString iddocumento;       // the record key written
    QString numreg;            // registration number of the VAT rows, "" none
    int riga = 0;              // line of a missing article (failed), 0 otherwise
};

// The question of a number taken meanwhile: a beep, then "Un'altra
// registrazione è stata nel frattempo effettuata ..." (Yes preselected);
// true for Yes. What the issue window hands to registradocumento.
bool domandanumerosuccessivo();

// Posts the document of `e`: first controllaammessi (refused: its box,
// `fallito`, nothing locked or written) and, for an invoice or credit note,
// the revenue account (`contoricaviregistrato`: else warned, `fallito`,
// nothing locked), then the locks, the number checked again under them in
// its series and, for invoices and credit notes, in the sales VAT register
// (when it was taken meanwhile the locks are released and `domandanumero`
// asks; true: the locks are taken again and the first free number is taken
// and written back into `e.numero`), the effects by kind,
// the record and the kind's counter, all in one transaction. The lines'
// `idmovimento` are written back into `e.editor`.
//
// Every lock is taken before the transaction, in one order: "xx" of "pr",
// then the articles in code order, then the counters "mm", "iv" and
// "scaclird" the kind needs (posta::numerolibero). Then one transaction
// over "pr", "xx", "mm", "ma", "iv" and "sd", committed once. Any failure
// is reported, rolls everything back and releases every lock: nothing of
// the document is written (`fallito`). A missing article of any kind but
// the offer stops it before the lock, its line in `riga`.
// A number of the series taken and no free one up to 99999: a beep, nothing
// written. An amount money cannot hold (controllaimporti) is refused with its
// box before anything is locked, its line in `riga`. The shipping values are
// left to the caller (valorispedizione).
Registrazione registradocumento(Emissione& e, const std::function<bool()>& domandanumero);

// The record `registradocumentoxx` stores for `e` (lines compacted, all 25
// slots, shipping data), without its key.
recdocumento recorddocumento(const Emissione& e, const QString& codiceintestatario, const QString& numreg);

// The shipping values handed to the document print (`spedporto` ...).
void valorispedizione(const Emissione& e);
// A weight as every document print shows it, from its value: at most two
// decimals, none that ends in 0, no thousands points ("12", "1234,5"); 0,
// a weight left empty, blank.
QString testopeso(double peso);
// The same from the shipping page's values; all eleven emptied when the
// page is not available (`attiva` false). The parcels and weights print
// what the record stores of them, whatever their typed form; one left empty
// (stored 0) prints blank.
void valorispedizione(const DatiSpedizione& s, bool attiva);

// The shipping fields of the record from the page's values, carriage and
// carrier option apart: the carrier emptied unless "Vettore".
void spedizionerecord(const DatiSpedizione& s, recdocumento& d);
