#pragma once
// The rules of the chart of accounts that need no window: the kinds of
// entry and the mastro, class and ordering key each kind gets, the look-up
// of a name, the taking of a new code from counter "conto". The lists of the
// search pop-ups, the chart print and the deletion checks have files of
// their own (listericerca.h, stampapianoconti.h, controllicancellazione.h).
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

#include "archives/tracciati.h"

namespace tipoconto {
inline const QString mastro = QStringLiteral("m");
inline const QString conto = QStringLiteral("cc");
inline const QString cliente = QStringLiteral("c");
inline const QString fornitore = QStringLiteral("f");
inline const QString agente = QStringLiteral("ag");
}  // namespace tipoconto

// Fixed mastro codes of customers and suppliers.
inline const QString mastroclienti = QStringLiteral("00001");
inline const QString mastrofornitori = QStringLiteral("00002");

// The lock of the chart's names, taken on "pc" under a code no entry bears:
// a writer of a name holds it from its look-up that no other entry bears the
// name to its write, so that two workstations never both find a name free.
inline const QString bloccanomi = QStringLiteral("00000");

// Runs `scrivi` holding the lock of the chart's names, gives it back, then
// runs `rilascia` (when given): what the caller holds beside it goes back
// there. Every box and beep raised meanwhile (the reports of the steps
// `scrivi` calls) is held back and comes after both, so no workstation
// waits for the names on a person reading a box. A lock not granted: `scrivi`
// does not run, `rilascia` does, the failure is reported (operation 4,
// archive 1, `posizione`) and false is returned.
bool sottobloccanomi(qint16 posizione, const std::function<void()>& scrivi,
                     const std::function<void()>& rilascia = {});

// Codes below this are predefined entries that cannot be deleted.
constexpr int primocodicelibero = 50;
// Codes have five digits: the counter never goes past this.
constexpr qint32 codicemassimo = 99999;

// Mastro, class and ordering key of a new entry.
struct Collocazione {
    QString mastro;
    QString classe;
    QString ordinamento;
};

// The placing of a new entry of kind `tipo` under `codice`. A mastro takes
// `classe` ("c" or "r"); an account takes its mastro's code and class
// (`mastro` is the mastro's record); customers and suppliers go under their
// fixed mastri with no class. Agents get nothing.
Collocazione collocazione(const QString& tipo, const QString& codice, const QString& classe = {},
                          const recconto& mastro = {});

// A code as the five digits of the key: 51 -> "00051".
QString codicecinque(qint32 valore);

// The write buffer: fields 1 to 24 of `bufpcw` empty and 0 (destination elements 1 to 30),
// and the reserved fields 25 to 34 too: they are written empty and 0.
void azzerascritturaconto();

// Exact look-up of `nome` on key 1 of "pc" into `bufpcr`; the code found in
// `codice`. True when an entry has exactly that name.
bool cercanome(const QString& nome, QString* codice = nullptr);
// True when an entry other than `codice` bears exactly the name `nome`: the
// check of a rename, which the entry's own name passes. Leaves `bufpcr`.
bool nomedialtri(const QString& nome, const QString& codice);

// Takes the next code from counter "conto" of "pr" under its lock
// (`prendiprogressivo`: lock, read, raise, write, flush, release; failures
// reported at the given positions). At 99999 nothing is raised: a beep and
// "Raggiunto il numero massimo di codici del piano dei conti" (title
// "Errore"). Returns the five-digit code, or "" when no code was taken.
QString nuovocodiceconto(qint16 posizionelettura, qint16 posizionescrittura);

// Where the store of a new entry reports its failures: the counter's read
// and write (archive 4), the insert and the flush of "pc" (operation 4,
// archive 1; the lock of the names not granted is reported at the insert's).
struct PosizioniNuovaVoce {
    qint16 lettura;
    qint16 scrittura;
    qint16 inserimento;
    qint16 flush;
};

struct NuovaVoce {
    QString codice;               // "" when nothing was written
    bool nomeregistrato = false;  // the name borne by an entry at the write
};

// Inserts `bufpcw`, filled but for its place, as a new entry. Under the lock
// of the chart's names its name is looked up again, whatever was asked
// since the window's own look-up: borne by an entry, nothing is taken or
// written. Then `prepara` (when given; false: nothing written, the caller
// tells why once this returns), the next code of counter "conto", the place
// `colloca` gives for it, the insert; a code already in the archive (a
// counter behind it) takes the next, up to `tentativi` codes in all, then the
// insert is reported. `rilascia` as for sottobloccanomi. Every failure is
// reported, every box after the locks are given back.
NuovaVoce inseriscinuovavoce(const PosizioniNuovaVoce& posizioni, int tentativi,
                             const std::function<Collocazione(const QString& codice)>& colloca,
                             const std::function<bool()>& prepara = {},
                             const std::function<void()>& rilascia = {});
