#pragma once
// Registering a revised document: the stored stage's postings taken back,
// the revised ones posted and the record rewritten under its own key, all
// in one transaction, so that the archives hold the document either as it
// was or as revised.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

#include "archives/tracciati.h"
#include "documents/registrazione.h"

enum class EsitoRevisione {
    registrato,  // written whole
    rifiutato,   // a later stage issued or the record changed meanwhile, a value the record
                 // cannot hold, no revenue account: said, nothing written
    rinunciato,  // the number was taken meanwhile and the user said No: nothing written
    eliminato,   // the document (or its stage) deleted elsewhere since it was loaded: said, nothing written
    fallito,     // reported, rolled back: nothing written
};

struct RegistrazioneRevisione {
    EsitoRevisione esito = EsitoRevisione::fallito;
    QString numreg;            // the record's registration number as written
    // Where a failed check sends the user: the party (`Text7`, page
    // "Documento") or the code of line `riga`.
    CampoEmissione campo = CampoEmissione::nessuno;
    int riga = 0;
};

// Leaving the number field: the document of the kind option `opzione`
// with that number, read and nothing else (its postings stay until it is
// registered again).
enum class EsitoCaricamento {
    rifiutato,  // none, number 0, or a deferred invoice under the invoice option: a beep only
    catena,     // a later stage exists: the warning, shown here
    caricato,
};
struct CaricamentoRevisione {
    EsitoCaricamento esito = EsitoCaricamento::rifiutato;
    QString chiave;  // `documentocaricato`
    recdocumento d;
};
CaricamentoRevisione caricarevisione(qint16 opzione, qint64 numero);

// The checks of "&Registra" in order: the date (a valid date, else its own
// box), which must lie in the working year ("La data deve essere dell'anno
// 2004") unless it is the document's own stored date `datapropria`
// (yyyymmdd): a document carried from the year before keeps its date
// through a revision; the four line rules, the amounts (controllaimporti), the party (any kind but the receipt), a line
// with a code, a zero total of an invoice or credit note (a beep only), the
// parcels the record holds in 16 bits (a beep only).
EsitoControllo controllarevisione(const Emissione& e, const QString& datapropria = {});

// The record the revision writes: the stored record `d` with the window's
// party, lines (compacted), 25 VAT slots, totals and shipping data; the
// chain's other numbers and dates and the fields no window fills stay as
// stored; the chosen kind's number and date from `e`; `fatturaaccomp` 1
// only for the accompanying invoice; `numreg` the one given.
recdocumento recordrevisione(const Emissione& e, const recdocumento& d, const QString& codiceintestatario,
                             const QString& numreg);

// What "&Registra" tells before an invoice or a credit note revised as `e`
// changes its VAT rows (an amount or a code, or the month of its date):
// avvisimesechiuso for the month of the rows as `caricato` holds them, then
// for the new date's month. Nothing for the other kinds, nor when the rows'
// amounts and month stay as they were. Then, for every kind, the warning of
// a next year opened already (avvisoannoaperto).
QStringList avvisirevisione(const Emissione& e, const recdocumento& caricato);

// Posts the revised document `e` (kind option, number and date as loaded,
// the window's party, lines, slots and shipping data) over the record
// `documentocaricato` it was loaded from, which read `caricato` then.
//
// Before anything is read: controllaammessi on the number, the date and the
// shipping data, then controllaimporti on the amounts (refused: its box,
// `rifiutato` with its field, and its line in `riga`); an accompanying
// invoice or credit note needs the revenue account (`contoricaviregistrato`:
// else warned, `rifiutato`). Then, before anything
// is locked, the party is read by name (not found: (5, 1, 2500), `campo`
// intestatario; a receipt may have none) and every article line's code must
// be in "ma" ((5, 14, 2502), `campo` codice and its line in `riga`); nothing
// is written.
// Then the locks, in the order every posting takes them: "xx" of "pr", the
// articles of the stored and of the revised lines in code order, the
// counters "mm", "iv" and "scaclird" the kind needs. The record is read
// again under them: gone, or its stage cancelled meanwhile, "Il documento è
// stato eliminato da un'altra postazione" (title "Errore"), `eliminato`; a
// failed read (5, 12, 2605);
// a later stage of its chain issued meanwhile, "Non è possibile revisionare
// il documento selezionato" (title "Errore"); otherwise changed since the
// window loaded it as `caricato` (another workstation's revision), "Il
// documento è stato modificato da un'altra postazione: caricarlo di nuovo"
// (title "Errore"); nothing written in each case, `rifiutato` for the two
// boxes.
// An accompanying invoice or a credit note then checks its number under
// them in the sales VAT register, its own rows aside: taken meanwhile by an
// invoice registration, the locks are released and `domandanumero` asks (the
// issue's question); No writes nothing (`rinunciato`), Yes takes the locks
// again and gives the document the first number after it free in its series
// and in the register, raising the kind's counter as an issue does.
// One transaction then takes back the stored stage (`stornamovimenti`),
// posts the revised lines by kind as an issue posts them (a receipt valued
// net of VAT; the confirmation or order a delivery note, accompanying
// invoice or goods-in note came from keeps what it committed or ordered,
// neither given back by the reversal nor taken again), the
// deadlines of an accompanying invoice (its paid deadlines stay as they
// were, following its number; the new ones are what is still owed, see
// ratefattura), the VAT rows of an accompanying invoice or credit note, and
// rewrites the record (2599); kinds other than those two keep the stored
// `numreg`. Committed once; any failure rolls everything back and is
// reported after it.
RegistrazioneRevisione registrarevisione(const Emissione& e, const QString& documentocaricato,
                                         const recdocumento& caricato, const std::function<bool()>& domandanumero);
