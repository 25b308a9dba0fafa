#pragma once
// The pieces every document posting is made of (the issue window's, the next
// stage of a chain, the counter receipt): the archives on handles of their
// own, the record locks taken before the transaction and released with its
// end, the effects of one line on its article and its movement, the sales
// VAT rows, the kind's counter, and the transaction around them.
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "archives/tracciati.h"
#include "documents/editor.h"

namespace posta {

constexpr qint32 numeromassimo = 99999;

// The locks of one posting, released all together. Every posting takes
// those it needs in one order, so that no two wait on each other: counter
// "xx" of "pr", the articles in code order, then the counters "mm", "iv",
// "dati", "prot1" and the deadlines' ("scaclird", "scafornrd").
struct Blocchi {
    std::vector<std::pair<qint32, QString>> presi;

    // A lock not granted within the bounded wait is reported as a read
    // (operation 5) at `posizione`, after every lock held was released.
    bool prendi(qint32 handle, const QString& chiave, qint16 archivio, qint16 posizione);
    // Inside a transaction each unlock waits for its end.
    void rilascia();
};

// The archives a posting writes, on handles of its own.
struct Archivi {
    qint32 ma = 0, xx = 0, mm = 0, iv = 0, sd = 0;

    // All five, or only those named (a warehouse movement writes "ma" and
    // "mm"); the others stay 0 and out of the transaction.
    bool apri(std::initializer_list<const char*> codici = {"ma", "xx", "mm", "iv", "sd"});
    void chiudi();
};

// The article codes of the lines, each once, in the archive's key order:
// the order their locks are taken in.
std::vector<QString> codiciordinati(const std::array<RigaDocumento, 101>& righe);
std::vector<QString> codiciordinati(const std::vector<QString>& codici);

// A stored record's lines (with their movements) and VAT slots as the
// editor holds them.
std::array<RigaDocumento, 101> righedocumento(const recdocumento& d);
std::array<SlotIva, 25> slotdocumento(const recdocumento& d);

// Every article line's code in "ma" before any lock, in one read-only
// transaction. False with the first missing line in `riga` (the caller
// reports it).
bool articolipresenti(const Archivi& a, const std::array<RigaDocumento, 101>& righe, int& riga);

// Every article line's VAT code held by the table "civa" (sought by code)
// and by a slot of the document: a line whose code is missing would fall
// out of the VAT and the total. Otherwise false, the line in `riga` and in
// `messaggio` the refusal "Il codice iva 10 della riga 2 non è presente
// nella tabella iva" (or "... nel riepilogo iva del documento" when only the
// slots lack it); a failed read of the table is reported at `posizione`,
// with no refusal to show.
bool codiciivapresenti(const std::array<RigaDocumento, 101>& righe, const std::array<SlotIva, 25>& iva,
                       qint16 posizione, int& riga, QString& messaggio);
// The same check made under the VAT table's lock (`bloccotabellaiva`, taken
// into `blocchi` and held to the end of the posting), the one that decides:
// a save of the table either counts the posting as a use of its codes, or
// has removed a code before the posting looks, which is then refused. On a
// refusal every lock is released before its box is shown.
bool codiciivabloccati(Blocchi& blocchi, const std::array<RigaDocumento, 101>& righe,
                       const std::array<SlotIva, 25>& iva, qint16 posizione, int& riga);

// The rate of a receipt line's VAT code from "civa"; a code the table does
// not hold values the line at its amount (rate 0), as the VAT slots leave it
// out. False after a failed read, reported at `posizione`.
bool aliquotariga(const QString& codiceiva, double& aliquota, qint16 posizione);
// What a receipt line's movement carries, and so the article's sales value:
// its amount as shown (valoremovimentoriga) net of the VAT of its code
// (aliquotariga), to the ten-thousandth (nettodaivato).
bool valorenettoriga(const RigaDocumento& riga, double& valore, qint16 posizione);

// What one article line does to its article and, with a movement kind, to
// "mm".
struct EffettoRiga {
    QString tipomovimento;      // "ca", "sc", "rc", "rf"; "" no movement
    double valore = 0;          // the movement's value and the progressive's
    double impegnato = 0;       // change of the committed quantity
    double ordinato = 0;        // change of the quantity on order
    QString data;               // yyyymmdd
    QString numerodocumento;    // as the movement stores it
    QString intestatario;       // account code
    QString provincia;
    qint16 lettura = 1216;      // positions: read under the lock,
    qint16 scrittura = 1217;    // the rewrite,
    qint16 mancante = 1215;     // an article no longer there (0: not reported)
};
// The change rule on the article (read under its lock, the progressives of
// the movement and the two quantities changed, rewritten), then the movement
// with the article's category; `idmovimento` of the line gets its key.
// 0 done; 1 the article is gone (reported); any other status a reported
// failure.
qint16 postariga(const Archivi& a, RigaDocumento& riga, const EffettoRiga& effetto);

// Where each row's failures are reported: the read and write of its value
// of "iv", the row's insert.
struct PosizioniRigaIva {
    qint16 lettura = 1251, scrittura = 1252, riga = 1253;
};
// The document record `d` added to "xx" through the transaction's handle
// `xx` under the next id of counter "xx" (locked by the caller), and the
// counter raised to the id written; `id` and `iddocumento` get it.
bool aggiungidocumento(qint32 xx, const recdocumento& d, QString& id);

// The sales VAT rows of a document: the registration number from counter
// "iv", then one row per slot with a taxable amount, each under its own
// value of "iv". `negativi` for a credit note. `numreg` gets the number, ""
// when no slot had a taxable amount.
bool righeiva(const Archivi& a, const std::array<SlotIva, 25>& slot, const QString& data, qint32 numero,
              const QString& intestatario, bool negativi, QString& numreg, const PosizioniRigaIva& posizioni = {});

// The kind's counter raised to `numero` (with the date yyyymmdd as its text)
// only when it is greater.
bool alzacontatore(const QString& contatore, qint32 numero, const QString& data, qint16 lettura, qint16 scrittura);

// A revised document's own record and register rows, which do not take its
// number.
struct Proprio {
    QString id;
    QString numreg;
};

// The posting's locks taken by `blocca` (every one, in the fixed order; false
// when one was refused or a check under them failed, reported once the
// locks were released), then the number checked under them on the
// posting's handles: no writer of kind `tipo`'s series ("xx") or of the sales
// VAT register ("iv") can come between that check and the commit. Taken
// meanwhile: the locks are released before `domanda` asks, so that nobody
// waits on a person reading it; No gives `rinunciato`; Yes takes the locks
// again and, under them, the first number after it free in the series and,
// for invoices and credit notes, in the register (up to 99999; none: a beep).
// Without `domanda` that number is taken without a question. `proprio` is
// read after `blocca` ran. True with every lock held and `numero` free.
bool numerolibero(const Archivi& a, Blocchi& blocchi, qint16 tipo, qint32& numero,
                  const std::function<bool()>& blocca, const std::function<bool()>& domanda, bool& rinunciato,
                  const Proprio& proprio = {});

// The transaction of a posting: begun over "pr" and the posting's archives
// once every lock is held, `scrivi` run inside, the locks released with its
// end and the held reports shown after it. A begin or commit that fails is
// reported as writing on `archivio` at `posizione`. True when committed.
bool transazione(Archivi& a, Blocchi& blocchi, const std::function<bool()>& scrivi, qint16 archivio = 12,
                 qint16 posizione = 84);
// The same over the handles given ("pr" is always in): for a posting whose
// archives are not the documents' (the registers, "tt", the deadlines).
bool transazione(const std::vector<qint32>& archivi, Blocchi& blocchi, const std::function<bool()>& scrivi,
                 qint16 archivio, qint16 posizione);
// The same over exactly the handles given, "pr" not added: for a write that
// takes no number. A transaction over one archive commits without the
// super-journal of one over several.
bool transazionesu(const std::vector<qint32>& archivi, Blocchi& blocchi, const std::function<bool()>& scrivi,
                   qint16 archivio, qint16 posizione);

}  // namespace posta
