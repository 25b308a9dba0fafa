#pragma once
// After a restore: the years of a company brought to agree with each other
// on what the carry-overs carried. A year's items know they were carried by
// the mark on the item naming the run that carried them, and the next year
// knows the runs it holds; a year restored from another moment than its
// neighbour breaks that: an old year restored from before a run has its
// carried items open again beside their copies, a next year restored from
// before a run no longer holds the copies its marks name. Each open item
// must be open in exactly one year.
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

// A year of a company: the company's code and the year, four digits.
using EsercizioAzienda = std::pair<QString, QString>;

// The years whose "ct" is among the archive data files `nomi` (file names,
// "2003ABct.isd"), in order, once each.
std::vector<EsercizioAzienda> annidegliarchivi(const QStringList& nomi);

// The years next to `anni` (the year before and the year after each) that
// folder `cartella` holds and `anni` does not: what a restore of `anni`
// leaves in place and must agree with.
std::vector<EsercizioAzienda> annivicini(const QString& cartella, const std::vector<EsercizioAzienda>& anni);

// Whether the years `vicini` of folder `cartella` can be brought to agree
// with a restore: their archives of the carry-overs sound, and none of the
// locks the agreement takes held at another workstation. "" when they can;
// otherwise the refusal, in words naming the year.
QString rifiutoaccordo(const QString& cartella, const std::vector<EsercizioAzienda>& vicini);

// What the agreement of one old year with its next year changed.
struct AccordoAnni {
    QString azienda;
    QString vecchio, nuovo;  // the two years
    // Items of the old year whose mark names a run the next year no longer
    // holds, with no copy there: open again in the old year, to be carried
    // by running the carry-over again.
    qint64 scadenzeriaperte = 0, documentiriaperti = 0;
    // Items of the old year whose copy the next year holds while their own
    // record did not say so: recorded as carried there.
    qint64 scadenzericonosciute = 0, documentiriconosciuti = 0;
};

// What the agreement reports as it goes: the words of the pair of years it
// is at (testoaccordo), and `fatti` of `totale` steps of what it is doing:
// records of the pairs read, then records rewritten. Called often enough
// for a window to be served at its own pace.
using AvanzamentoAccordo = std::function<void(const QString& testo, qint64 fatti, qint64 totale)>;

// "Accordo degli anni 2003 e 2004 in corso…".
QString testoaccordo(const QString& vecchio, const QString& nuovo);

// Brings every pair of neighbouring years that holds one of `anni` in
// folder `cartella` to agree, in one transaction: an item of the old year
// whose copy the next year holds is marked as carried there by the run that
// wrote the copy; a mark naming a run the next year does not hold is taken
// away. Run again, it changes nothing. `esiti` gets each pair that changed.
// False with `rifiuto` in words when an archive cannot be read or a lock
// stays held elsewhere past the wait: nothing written.
bool accordaanni(const QString& cartella, const std::vector<EsercizioAzienda>& anni, std::vector<AccordoAnni>& esiti,
                 QString& rifiuto, const AvanzamentoAccordo& avanzamento = {});

// The lines of the restore's closing message for `esiti`.
QStringList righeaccordo(const std::vector<AccordoAnni>& esiti);

// "Gli archivi dell'anno 2004 sono in uso in un'altra postazione: il
// ripristino non è stato effettuato".
QString testoannoinuso(const QString& anno);
