#pragma once
// The registration of invoices and credit notes without its windows: the
// table of what the sales and purchase windows do differently, the checks of
// their fields and of "&Registra" (message, title, focus), the VAT of a row,
// the balance, and the posting of one registration (with, for a revision, the
// deletion of the registration it replaces) in one transaction.
//
// Lock order of a posting (that of the document issue, which takes "iv" too):
// counter "iv", counter "dati", counter "prot1", the deadline counter
// ("scaclird" or "scafornrd"); then the transaction over "pr", the register,
// "tt" and the deadlines, one commit.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

#include "archives/avvisi.h"
#include "archives/scadenze.h"

namespace registrazioni {

enum class Genere { fatturavendita, notacreditocliente, fatturaacquisto, notacreditofornitore, corrispettivo };

// Where a registration's failures are reported (operation, archive 4 for
// the counters, 1 for the accounts, the register's or 25 for the inserts).
struct Posizioni {
    qint16 intestatario;   // reading the party (5, 1)
    qint16 numregl;        // counter "iv" for the registration number (5, 4)
    qint16 numregs;        //   its write (4, 4)
    qint16 rigal;          // counter "iv" for a row (5, 4)
    qint16 rigas;          //   its write (4, 4)
    qint16 conto;          // reading a row's account (5, 1)
    qint16 inserimento;    // inserting a register row (4, register)
    qint16 datil;          // counter "dati" (5, 4)
    qint16 datis;          //   its write (4, 4)
    qint16 tt;             // inserting a "tt" row (4, 25)
    qint16 protocollo;     // counter "prot1": reading 274 when proposing, writing 273
    qint16 eliminazione;   // deleting the replaced registration's deadlines (6, 17)
};

// What one window does differently from the others.
struct Tipo {
    Genere genere;
    QString finestra;             // the window's object name
    QString titolo;               // its caption
    QString menu, pulsante;       // menu entry and toolbar key
    QString etichettanumero;      // Label2
    QString etichettadata;        // Label3
    QString etichettaintestatario;
    QString etichettatotale;      // Label6
    QString etichettaconto;       // the account column
    QString tipoconto;            // "c" or "f"
    QString ricerca;              // the party's pick list
    QString mancaintestatario;    // the party's empty-field message
    bool acquisti;                // "ia", protocol "prot1", deadlines in "sf"
    bool negativa;                // a credit note: register amounts below zero
    bool scadenze;                // deadlines through generascadenze
    int cifrenumero;              // digits of the document number field
    qint16 archivioregistro;      // 5 "iv", 6 "ia" in the reports
    Posizioni posizioni;
    QString protocollo;           // purchases: the protocol counter "prot1"; "" otherwise
};
const Tipo& tipo(Genere genere);
// The takings: no party, no number, no total; rows into "ic", never negated.
inline bool registrocorrispettivi(const Tipo& t) { return t.genere == Genere::corrispettivo; }

// ---- the window's values ------------------------------------------------

// One row as typed: the texts (kept in "tt") and the numeric fields' values.
struct RigaImmessa {
    QString conto;
    QString imponibile;
    QString codiceiva;
    QString importoiva;
    double valoreimponibile = 0;
    double valoreiva = 0;
    // The code's rate the window computed the VAT at; none when it did not
    // (the rate is then the one the posting reads).
    std::optional<double> aliquota = std::nullopt;
};

struct Immissione {
    QString datareg;         // text1
    QString protocollo;      // text7 (purchases)
    QString numero;          // text2
    QString datadocumento;   // text3
    QString intestatario;    // text5, the party's name
    // The code of the party that name named when the field took it ("": not
    // known): another name given to it, or its deletion, at another
    // workstation since is then told in words.
    QString codiceintestatario;
    QString descrizione;     // text4 (takings)
    QString totale;          // text6 as typed
    double valoretotale = 0;
    std::array<RigaImmessa, 9> righe;
};

// ---- checks ---------------------------------------------------------------

enum class Fuoco { nessuno, datareg, protocollo, numero, datadocumento, intestatario, totale,
                   conto, imponibile, codiceiva, importoiva, causale };

// A refused check: what the window shows and where the focus goes.
struct Esito {
    bool superato = true;
    QString messaggio;       // "" no box (a beep alone, or the check showed its own)
    QString titolo;          // "Errore", "SBILANCIO"
    bool segnale = true;     // beep before the box
    Fuoco campo = Fuoco::nessuno;
    int riga = -1;           // the row of a row field
};
// The beep and the warning box of a refused check.
void mostra(const Esito& e);

// Leaving the registration date: the bare mask or "__/__/____" becomes
// `oggi`, then controlladataanno (which shows its own message).
bool escedatareg(QString& data);
// Leaving the document date: the bare mask or "__/__/____" becomes the
// registration date, then controlladata.
bool escedatadocumento(QString& data, const QString& datareg);
// Leaving the document number: whether the registration date is proposed
// as the document date showing `data`, that is empty (its bare mask too) or
// still holds `proposta`, the date proposed last. A date typed stays.
bool propostadatadocumento(const QString& data, const QString& proposta);
// Leaving the party or an account field: empty, or the exact name of an
// account of the window's party type (of type "cc"). False: beep only. The
// party's code into `codice`, when given ("" for an empty name).
bool intestatarioammesso(const Tipo& t, const QString& nome, QString* codice = nullptr);
bool contoammesso(const QString& nome);
// A non-empty VAT code the window takes: in "civa", and deductible on sales.
bool codiceammesso(const Tipo& t, const QString& codice);

// The document number already in the sales register (key 2 of "iv": every
// row, those of document issue too); the rows of `numregescluso` (the
// registration a revision replaces) do not count.
bool numeroregistrato(const QString& numero, const QString& numregescluso = {});
// The protocol already in the purchase register (key 2 of "ia"); the rows
// of `numregescluso` (the registration a revision replaces) do not count.
bool protocolloregistrato(const QString& protocollo, const QString& numregescluso = {});
// A purchase window's protocol counter, known from its kind whatever is
// proposed: `contatoreprotocollo` set to it, which the register's mark
// follows (avvisoregistroacquisti). Nothing for the other windows.
void impostacontatoreprotocollo(const Tipo& t);
// The proposal when the protocol field gets the focus: `contatoreprotocollo`
// "prot1", `ultimoprotocollo` its value (a failed read reported at 274),
// `protocolloproposto` that + 1, which is returned.
// When that one is registered already (a counter left behind the register),
// the one after the highest registered is proposed instead.
qint32 propostaprotocollo();
// Counter `contatore` ("prot1") raised to `protocollo` when it stands lower,
// never lowered: inside a posting that holds the counter's lock. A failed
// read reported (5, 4, `posizione`), a failed write (4, 4, `posizione`);
// false then.
bool alzacontatoreprotocollo(const QString& contatore, qint32 protocollo, qint16 posizione);
// A registration's place as a revision takes it out of a register or puts
// it in: the register (the purchases' when `acquisti`, the takings', which
// are never printed finally, when `corrispettivi`, else the sales') and the
// date, dd/mm/yyyy.
struct PostoNelRegistro {
    bool acquisti = false;
    bool corrispettivi = false;
    QString data;
};
inline PostoNelRegistro postonelregistro(const Tipo& t, const QString& data) {
    return {t.acquisti, registrocorrispettivi(t), data};
}
// What a revision tells before it takes a registration out of `da` and puts
// it into `a` (none: deleted), by the rule of avvisimesechiuso for the
// register it leaves and then the one it enters (the purchases' mark with
// the purchase windows' counter; the sales' "regiv1"; the takings' only
// settled months). Within one month of one register nothing, unless
// `importicambiati` (its rows' amounts revised): then that month's. A mark
// that cannot be read is reported and warns of nothing.
QStringList avvisispostamento(const PostoNelRegistro& da, const std::optional<PostoNelRegistro>& a,
                              bool importicambiati = false);
// The warnings in turn (archives/avvisi.h).
using ::confermaavvisi;

// The VAT on leaving a row's code.
struct CalcoloIva {
    bool accettato = true;      // false: beep, focus back on the code
    QStringList informazioni;   // information boxes titled "CODICE IVA", in order
    bool cambia = false;        // the VAT field takes `iva` (emptied when 0)
    double iva = 0;
    double aliquota = 0;        // the code's rate, when `cambia`
};
CalcoloIva calcolaiva(const Tipo& t, const QString& codice, double imponibile);
// F6 in a row's VAT field: the gross typed as taxable split by the code's
// rate (scorporoiva). False, nothing to change, for an empty code or one
// not found.
// The rate of a VAT code in "civa"; none for an empty code or one not found.
std::optional<double> aliquotacodice(const QString& codice);
// `aliquota`, when given, takes the rate used.
bool scorporariga(const QString& codice, double lordo, double& imponibile, double& iva,
                  double* aliquota = nullptr);
// The VAT field's text for a computed amount: "" for 0, else the digits
// ("0,45"; lire "201").
QString testoiva(double iva);

// The balance of the total against the rows' taxable and VAT values: "" when
// it balances (euro to the cent), otherwise the box's text ("1100,00"; lire
// " 1").
QString sbilancio(const Immissione& r);

// The invoice total and every row's taxable and VAT amount within what money
// holds; otherwise "Importo troppo grande" (title "Errore") on the first
// field that is not.
Esito controllaimporti(const Immissione& r);

// Every check of "&Registra" in order: the document date's default (set into
// `r`), the party, the number (or the protocol), the number again in the
// register, the total, the amounts (controllaimporti), the balance, the rows
// (the takings: the amounts, then the rows); then the field checks again,
// in tab order (dates, party, each account and VAT code); an empty
// registration date is refused there, not made today's. The party the
// field took (`codiceintestatario`) renamed or deleted since is refused in
// words, as registra refuses it.
// `numregescluso` as numeroregistrato.
Esito controlla(const Tipo& t, Immissione& r, const QString& numregescluso = {});

// ---- posting --------------------------------------------------------------

// The registration a revision replaces: its register rows and (invoices)
// their unpaid deadlines are deleted in the transaction that writes the new
// one; its paid ones stay as they were, following its number and date, and
// the new deadlines are what is still owed (see ratefattura). Deadlines of
// another invoice under the same party, number and date are never touched.
struct Sostituita {
    QString numreg;
    QString intestatario;      // the party's code
    QString numerodocumento;   // as stored ("00007")
    QString datadocumento;     // dd/mm/yyyy as stored
    bool trovata = false;      // the window found its rows when loading
    // Where a failure to read or delete its rows is reported: operation 5 or
    // 6 on the register. Gone meanwhile (revised or annulled elsewhere), it
    // is refused as changed (caricatacambiata) before anything is written.
    qint16 posizionemancante = 0;
    // Its rows as loaded (impronta): registered only over the same.
    QByteArray impronta;
};

// The rows of registration `numreg` as stored: every register row and "tt"
// row of it, keys and bytes in key order. Two readings are equal only when
// nobody changed the registration in between.
QByteArray impronta(const Tipo& t, const QString& numreg);

// A revision's registration `s` changed or gone (revised or annulled at
// another workstation) since it was loaded, as its `impronta` tells: "Il
// documento è stato modificato da un'altra postazione: caricarlo di nuovo"
// (title "Errore"). Passed for a new registration, or one not found when
// loading. Before that, an invoice whose open instalment was carried into
// the next year is refused with rifiutoriportata's words.
Esito caricatacambiata(const Tipo& t, const Sostituita* s);

// The refusal of revising or annulling the invoice registration `s` whose
// open instalment was carried into the next year: testofatturariportata,
// the correction being made there; "" otherwise.
QString rifiutoriportata(const Tipo& t, const Sostituita* s);

struct Registrazione {
    bool registrata = false;
    QString numreg;            // the new registration's number
    // A check refused, nothing written: what the register cannot hold, or
    // the number taken under the lock.
    Esito rifiuto;
};

// The refusal of a row whose code's rate changed since the window computed
// its VAT: "L'aliquota del codice iva 22 è stata modificata: inserire di
// nuovo il codice" (title "Errore"), the focus on the row's code.
Esito aliquotacambiata(const QString& codice, int riga);

// Writes the registration of `r` (checked by controlla). First what the
// register cannot hold is refused in `rifiuto`, nothing read or written: a
// date the calendar lacks ("La data inserita non è valida"), a number beyond
// its digits or below 1 (a purchase's may be empty, or 0), a protocol beyond
// five digits or below 1 ("Il numero inserito non è valido"), an amount
// money cannot hold (controllaimporti). Then the party, the accounts and
// the rates read (a party its name no longer names, renamed or deleted at
// another workstation while the user was asked, is refused in words: "Il
// cliente è stato modificato da un'altra postazione: sceglierlo di nuovo",
// or "... è stato eliminato da un'altra postazione"; a row's rate other than the one its VAT was computed at
// is refused: aliquotacambiata, nothing written), the locks taken, the document number (the protocol)
// checked again under the lock, after a replaced registration changed or
// gone since it was loaded is refused (caricatacambiata), then in one transaction the replaced rows
// deleted, the register rows, the "tt" rows, the protocol counter and the
// deadlines. A failure is reported after the rollback and nothing stays
// written. No box is shown while the transaction is open.
Registrazione registra(const Tipo& t, const Immissione& r, const Sostituita* sostituita = nullptr);

// The deadlines holding a payment that annulla would take with the
// registration `s` (an invoice's own), read only, in key order.
std::vector<ScadenzaPagata> scadenzepagate(const Tipo& t, const Sostituita& s);

// Deletes the registration (its register rows, an invoice's deadlines) in
// one transaction. A registration found when loading and gone meanwhile is
// not an error: nothing to do. With `pagate` (what the user was told of,
// scadenzepagate), a paid deadline other than those, found under the lock,
// refuses the deletion with "Il documento è stato modificato da un'altra
// postazione: caricarlo di nuovo", nothing written. True when done.
bool annulla(const Tipo& t, const Sostituita& s, const std::vector<ScadenzaPagata>* pagate = nullptr);

}  // namespace registrazioni
