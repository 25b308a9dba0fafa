#pragma once
// The document kinds, their numbering series and the nine kind options of
// the issue window, as data: the one place every document window reads them.
#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

// Kind k (1-12) of a document: the position of its number field in
// `recdocumento` and the number of that field's key.
struct TipoDocumento {
    qint16 tipo = 0;
    QString codice;         // "of", "co", "bp" ...
    QString didascalia;     // caption in the issue window; "" for kinds never issued
    QString codicestampa;   // print code (kind 6: "fa" for an accompanying invoice)
    QString contatore;      // counter of its numbering series in "pr"; "" for none
};
// Elements 1-12; element 0 is empty.
const std::array<TipoDocumento, 13>& tipidocumento();

// The kinds that share kind `tipo`'s numbering series, in the order they are
// searched: 4, 7, 8 for 4, 7 and 8; 6, 9 for 6 and 9; the kind alone otherwise.
std::vector<qint16> seriedocumento(qint16 tipo);

// Which accounts a kind takes as its party.
enum class TipoIntestatario { cliente, fornitore, qualsiasi };
// True when an account of `tipo` ("c", "f", "ag" ...) is accepted.
bool intestatarioaccettato(TipoIntestatario richiesto, const QString& tipo);

// One of the nine kind options of the issue window (`Option1`); the index is
// not the kind.
struct OpzioneEmissione {
    qint16 indice = 0;            // 1, 2, 4, 5, 9, 10, 11, 12, 13
    QString didascalia;           // "Offerta" ...
    qint16 tipodocumento = 0;
    QString contatore;            // `contatoredocumento`: "of", "co", "bv", "fv1", "or", "bc", "co1"
    QString codicestampa;         // "of", "co", "bv", "br", "fa", "nc", "or", "bc", "rr"
    TipoIntestatario intestatario = TipoIntestatario::cliente;
    bool fornitori = false;       // "Fornitore" captions and the supplier pick list
    bool spedizione = true;       // page "Dati spedizione" available
    bool scontocassa = true;      // "Sc. cassa" available
    QString tipomovimento;        // movement per article line; "" none
};
// The nine options in index order.
const std::vector<OpzioneEmissione>& opzioniemissione();
// The option of index `indice`, or nullptr.
const OpzioneEmissione* opzioneemissione(qint16 indice);
// The indexes of the options the postings tell apart.
constexpr qint16 opzionefattura = 9, opzionenotacredito = 10, opzionecorrispettivo = 13;

// A document number as stored: five digits, "00012".
QString numerocinque(qint32 numero);

// True when `numero` (1-99999) is taken in the numbering series of kind
// `tipo`: a record of "xx" holds it under any kind of the series or, for
// kinds 6 and 9, a row of "iv" holds it in key 2 (document number), whatever
// its origin. A failed read counts as taken.
bool numerooccupato(qint16 tipo, qint32 numero);
// The same on handles a posting holds open on "xx" and "iv". A revised
// document does not take its own number: its record (key `id`) and its
// register rows (registration `numreg`) are passed over when given.
bool numerooccupato(qint32 xx, qint32 iv, qint16 tipo, qint32 numero, const QString& id = {},
                    const QString& numreg = {});

// What holds a number in a series, looked up as numerooccupato looks: the
// first record of "xx" under any kind of the series, or (kinds 6 and 9) a
// row of the sales VAT register registered by hand. `tipo` 0 with `preso`
// when a read failed: the number is not given, and nobody can be named.
struct TitolareNumero {
    bool preso = false;
    qint16 tipo = 0;            // the kind of the stage holding it
    bool fatturaaccomp = false; // kind 6: an accompanying invoice
    bool registro = false;      // a register row, not a document
    QString numero;             // five digits
    QString data;               // yyyymmdd
};
TitolareNumero titolarenumero(qint32 xx, qint32 iv, qint16 tipo, qint32 numero);
// The same on archives opened and closed here.
TitolareNumero titolarenumero(qint16 tipo, qint32 numero);
// The refusal of a number a document holds, naming it: "Numero già
// utilizzato: Ordine fornitore n. 1 del 10/11/2003".
QString testonumeropreso(const TitolareNumero& t);
// The number a window proposes in kind `tipo`'s series after the counter's
// value `contatore`: the first one after it that no document and no register
// row holds, so that a proposal is always accepted (the counters restart
// every year while the documents carried into it keep their numbers). 0
// when none is left up to 99999 or the archives cannot be read.
qint32 numerodaproporre(qint16 tipo, qint32 contatore);
