#pragma once
// Amounts not subject to VAT: one row per registration, into the purchase,
// sales or receipts register, whose key and `numreg` are the same value of
// counter "iv". The checks of "&Registra", the posting (with, for a
// revision, the deletion of the row it replaces) in one transaction, the
// loading of a revision, which only reads, and its annulment.
//
// Lock order: counter "iv" only; then the transaction over "pr" and the
// registers written (the old row's and the new one's), one commit.
#include <QString>

#include "registrations/registrazioni.h"

namespace nonsoggetti {

enum class Registro { acquisti, vendite, corrispettivi };

// The register of `appoggio2` as the selector leaves it: "1", "2", "3";
// anything else is the purchases'.
Registro registrodi(const QString& appoggio2);

struct Immissione {
    QString datareg;      // text1, dd/mm/yyyy
    QString causale;      // text20
    QString importo;      // text6 as typed
    double valore = 0;    // its value
    QString conto;        // text5, the account's name
    Registro registro = Registro::acquisti;
};

// Account, causale, amount (a negative one passes), then the date and the
// account again as leaving them checks them: the date with its own message,
// the account with a beep. `r.datareg` may change as leaving it would.
registrazioni::Esito controlla(Immissione& r);

// The registration a revision loaded: where its row was and whether it was.
struct Caricata {
    Registro registro = Registro::acquisti;
    QString numreg;
    bool trovata = false;
    Immissione valori;    // the row's date (dd/mm/yyyy), causale, amount, account name
};

// An amount dated `data` (dd/mm/yyyy) in `registro`, as a revision takes it
// out or puts it in (registrazioni::avvisispostamento).
inline registrazioni::PostoNelRegistro postonelregistro(Registro registro, const QString& data) {
    return {registro == Registro::acquisti, registro == Registro::corrispettivi, data};
}

// Reads registration `numreg` of `registro` by its `numreg` key; nothing is
// written. An account gone leaves the name empty.
Caricata carica(Registro registro, const QString& numreg);

// Where a revised or annulled row gone meanwhile is reported (operation 6
// on its register).
constexpr qint16 posizionemancante = 620;
// The report when counter "iv" is at the last value an eight-character row
// key holds.
constexpr qint32 ultimonumreg = 9999999;
const QString numerazioneesaurita = QStringLiteral("Numerazione delle registrazioni esaurita");

// Writes one row of `r` (checked) into its register under the next value of
// "iv", deleting first the row `sostituita` names, all in one transaction
// under the lock of "iv". A failure is reported after the rollback and
// nothing stays written.
registrazioni::Registrazione registra(const Immissione& r, const Caricata* sostituita = nullptr);

// Deletes the loaded row in one transaction. A row gone meanwhile: nothing
// to do. True when done.
bool annulla(const Caricata& c);

}  // namespace nonsoggetti
