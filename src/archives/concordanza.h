#pragma once
// Whether the archives of a company year agree with each other.
//
// A posting is one transaction, so the program never leaves its archives
// apart: a document is there with its VAT rows, deadlines and counters, or
// none of them is. A data folder copied file by file while a workstation
// posted (cp, rsync, a copy to a USB stick) can: the documents copied before
// an invoice, its VAT rows and deadlines after, or the counters copied
// before the numbers they gave. The first posting there would then skip a
// number beside a sale with no document, or run into a row that is already
// there. This check finds such a copy and says it in words; nothing here
// writes.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "platform/isam/postazioni.h"

// What does not agree in the archives of year `anno` of company `azienda`
// in the current data folder, each item in words, in this order:
//  - each sales invoice or credit note whose VAT rows (and deadlines) are
//    there without the document: "Fattura 14 del 15/03/2003: il documento
//    non c'è, ma nel registro IVA vendite c'è la sua registrazione (1 riga,
//    imponibile 10,00, IVA 2,00) e nello scadenzario ci sono le sue 2
//    scadenze";
//  - customer deadlines that carry the mark of a registration of the year
//    that the sales VAT register does not hold;
//  - each counter of "pr" behind the numbers already used whose writer
//    does not pass a taken number by itself (the issued invoices' numbers,
//    the sales VAT rows'): "Il numeratore delle fatture e note di credito è
//    fermo a 13, ma il numero 14 è già usato".
//  - what the check of the years next to it (registradisaccordianni)
//    finds, where one is registered.
// An archive that does not open or read is an item too, naming it. Empty
// when everything agrees. Reads each archive once, keeping numbers, not
// records.
QStringList disaccordiarchivi(const QString& anno, const QString& azienda);

// The check of whether a year agrees with the years next to it on what was
// carried between them (the one the agreement after a restore makes), which
// this layer cannot call: registered by the program at its start. Given the
// folder, the year and the company; nullptr none.
using DisaccordiAnni = std::function<QStringList(const QString& cartella, const QString& anno, const QString& azienda)>;
void registradisaccordianni(DisaccordiAnni f);

// What to do about `disaccordi` (disaccordiarchivi): the lines told, then
// how to mend them and that nothing is written over them.
QString testodisaccordi(const QStringList& disaccordi);

// The words at start-up when the folder held the records of workstations of
// other computers left at work (VmxPostazioniInterrotte), for the year
// `anno` of company `azienda` in use: who they were, what it means, and what
// the check of the archives found (`disaccordi`, empty when they agree).
QString testocopiainuso(const std::vector<VmxPostazioneInterrotta>& interrotte, const QString& cartella,
                        const QString& anno, const QString& azienda, const QStringList& disaccordi);

// The refusal of a posting whose sales VAT row would take the key of a row
// already there: the row (its number in the register's archive, `chiave`,
// and what it holds) and the document it belongs to, which the documents
// do not hold (`documentoassente`) or which holds it while the counter is
// behind. Nothing is written.
QString testorigaoccupata(const QString& chiave, const QString& numerodocumento, const QString& datadocumento,
                          double imponibile, double imposta, bool documentoassente);
// The same words for the row of the sales VAT register under primary key
// `chiave`, read through `iv`, its document sought through `xx` (the
// handles of the posting's transaction); "" when the row does not read.
QString rigaivaoccupata(qint32 iv, qint32 xx, const QString& chiave);

// At start-up, once the company year is open and before anything is
// written: where the look at the folder found workstations of other
// computers left at work (VmxPostazioniInterrotte), the archives of the year
// in use are checked and the user told (testocopiainuso), critical when they
// do not agree. Nothing otherwise.
void avvisocopiainuso();
