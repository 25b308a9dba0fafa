#pragma once
// The next stage of a commercial chain: which kinds a previous document may
// be followed by, the look-up of the previous document, the checks of a
// registration, and the posting that writes the stage into the chain's own
// record with all its effects as one transaction.
#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

#include "archives/tracciati.h"
#include "documents/registrazione.h"

// One of the four previous kinds (`Option1`); the index is not the kind.
struct TipoPrecedente {
    qint16 indice = 0;               // 1, 2, 5, 6
    QString didascalia;              // "Offerta" ...
    qint16 tipodocumento = 0;        // 1, 2, 4, 10: also the number key searched
    std::vector<qint16> successivi;  // kinds whose number means the chain went on
    std::vector<qint16> emissioni;   // the kinds to issue offered (`Option2` indexes)
    bool fornitore = false;          // "Fornitore" rather than "Cliente"
};
const std::vector<TipoPrecedente>& tipiprecedenti();
const TipoPrecedente* tipoprecedente(qint16 indice);

// One of the four kinds to issue (`Option2`).
struct TipoSeguito {
    qint16 indice = 0;           // 4, 5, 6, 7
    QString didascalia;          // "Bolla vendita" ...
    QString codice;              // issue code "bv", "fv", "bc"
    qint16 tipodocumento = 0;    // 4, 6, 11
    QString contatore;           // "bv", "fv1", "bc"
    QString codicestampa;        // "bv", "fv", "fa", "bc"
    bool spedizione = true;      // frame "Dati spedizione" enabled
    bool accompagnatoria = false;
    QString tipomovimento;       // "sc", "ca"; "" none
    // An article line's reports: its read, the re-read under its lock, the
    // rewrite.
    qint16 letturaarticolo = 0, riletturaarticolo = 0, scritturaarticolo = 0;
};
const std::vector<TipoSeguito>& tipiseguito();
const TipoSeguito* tiposeguito(qint16 indice);

enum class EsitoPrecedente {
    trovato,
    mancante,     // no record holds the number under the kind
    successivo,   // the chain already holds a later stage
    senzaconto,   // the record's party is not in "pc"
};
struct Precedente {
    EsitoPrecedente esito = EsitoPrecedente::mancante;
    QString id;              // the chain's record key
    recdocumento documento;
    QString nome;            // the party's name, first 23 characters
    QString data;            // the previous stage's date, dd/mm/yyyy
};
// Looks the previous document of kind `tipo` (1, 2, 4, 10) and number
// `numero` up by its number key, without any lock.
Precedente cercaprecedente(qint16 tipo, qint32 numero);

// The number proposed for kind `t`: after its counter read without a lock,
// the first one its series does not hold (numerodaproporre); 0 (nothing to
// propose) when the read failed, reported at 1474.
qint32 numeroproposto(const TipoSeguito& t);

// What the window gathers for a registration.
struct Seguito {
    qint16 precedente = 0;       // the previous kind option of the last look-up
    QString numeroprecedente;    // `text1`
    qint16 emissione = 0;        // the kind to issue, 0 when none is chosen and enabled
    QString numero;              // `text2`
    QString data;                // `text3`, dd/mm/yyyy
    DatiSpedizione spedizione;   // `porto`/`amezzo` 0: nothing selected, the record keeps its own
    bool spedizioneattiva = true;
    QString riganote;
};

// The checks of a registration in order, the previous document read again
// (no lock); the first that fails is returned. The date check shows its own
// box. Writes nothing, locks nothing.
EsitoControllo controllaseguito(const Seguito& s);

// Posts the next stage of `s`: first controllaammessi (refused: its box,
// nothing written) and, for an invoice, the revenue account
// (`contoricaviregistrato`: else warned, nothing locked), then the lock on
// "xx", the previous document read again under it with the chain checks
// repeated (refused: a beep and "Non è possibile emettere il documento
// selezionato", nothing written), the
// articles all there, then every lock in the fixed order ("iv" too for an
// invoice) and the number checked again under them in the series and the
// sales VAT register (taken meanwhile: the locks released, `domandanumero`
// asks; Yes takes the locks again and the first free number, written back
// into `s.numero`), then one transaction: deadlines and VAT rows of an invoice, the lines' movements and
// articles, the record rewritten under its key, the kind's counter. Any
// failure is reported, rolls everything back and releases every lock.
// `iddocumento` names the chain's record after a registration.
Registrazione registraseguito(Seguito& s, const std::function<bool()>& domandanumero);
