#pragma once
// Where the codes of the installation archives are used: the VAT codes of
// "civa" and the payment conditions of "cpag" serve every company and year
// of the folder, so a code is in use while any of their archives names it.
#include <QString>
#include <QStringList>

#include <vector>

#include "companies/registroaziende.h"

// Where a company and year uses one of `codici`: an article's code in "ma",
// a line's or an amount's slot in "xx", a row's in "iv", "ia", "ic" or "tt".
// The working year first, then every year of every company of the register
// (the years the company choice offers), since the table serves them all;
// an archive such a year lacks is passed over. One walk of each archive,
// reading only the code fields, and only while nothing was found.
struct UsoCodiceIva {
    QString codice;     // the first code found; "" none
    QString dove;       // "negli articoli", "nei documenti", "nei registri iva"
    QString azienda;    // the company's name and the year, when not the
    QString anno;       // working year's
    bool letto = true;  // false: an archive could not be opened (reported)
};
UsoCodiceIva codiceivausato(const QStringList& codici);
// The same over the years of `aziende` only (no working year first); a
// company without a name is named by its code.
UsoCodiceIva codiceivausato(const QStringList& codici, const std::vector<SlotAzienda>& aziende);

// Every company whose archives are in `dirdati` (a year's or its layout
// choice), in code order, with its name in the register `hregistro` ("" when
// the register has none for it): the companies a code of the installation
// archives may serve, listed or not.
std::vector<SlotAzienda> aziendesuldisco(qint32 hregistro);

// Where an account names one of the payment conditions `descrizioni`: one
// walk of the chart of every year of every company of `aziende`, reading only
// the condition and the kind of each account, until one is found.
struct UsoCondizione {
    QString descrizione;  // the first condition found; "" none
    QString conti;        // "clienti", "fornitori", or "conti" for another kind
    QString azienda;      // the company's name (its code when it has none)
    QString anno;
    bool letto = true;    // false: a chart could not be opened (reported)
};
UsoCondizione condizioneusata(const QStringList& descrizioni, const std::vector<SlotAzienda>& aziende);

// "La condizione di pagamento Solo AC 30 gg è usata dai clienti dell'azienda
// Bianchi srl, anno 2003: non è possibile eliminarla".
QString testocondizioneusata(const UsoCondizione& uso);

// The lock of the payment condition named `descrizione` in "cpag", held for
// the length of a scope by an account about to name it: taken on a handle
// of its own, the condition read again under it. The deletion of a condition
// takes the same lock before it looks at the accounts, so it sees an account
// written under this one, or had deleted the condition before: then `valida`
// is false, nothing is held, and `avvisa` tells the user "La condizione di
// pagamento Trenta gg non risulta più registrata" (a failed open or lock is
// reported by it instead). An empty name holds nothing and is valid.
class CondizioneTenuta {
public:
    explicit CondizioneTenuta(const QString& descrizione);
    ~CondizioneTenuta();
    CondizioneTenuta(const CondizioneTenuta&) = delete;
    CondizioneTenuta& operator=(const CondizioneTenuta&) = delete;
    bool valida() const { return valida_; }
    // Why it is not valid, once the caller's own locks are given back.
    void avvisa() const;

private:
    qint32 h_ = 0;
    QString descrizione_;
    QString codice_;  // the lock held
    bool valida_ = true;
    qint16 stato_ = 0;
    qint16 operazione_ = 0;
    qint16 posizione_ = 0;
};
