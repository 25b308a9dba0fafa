#pragma once
// The records of a damaged archive file read from its pages by SQLite's
// documented file format, without SQLite: the repair takes what every intact
// page holds, wherever the tree that led to it is broken or the file is cut.
#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <vector>

#include "platform/isam/interno.h"

namespace isam {

// The big-endian numbers of SQLite's file format (and of its journals).
quint32 be16(const uchar* p);
quint32 be32(const uchar* p);

// What the repair reads of a damaged file, and what it tells.
struct Salvataggio {
    bool intestazione = false;  // the file header reads (magic, page size)
    bool descrizione = false;   // the archive's own description was found
    bool leggibile = false;     // its records were read (by its description or the one given)
    Meta meta;
    // Records kept, one per primary key: where a key stands on more than
    // one page, the record the intact tree reaches wins; copies that only
    // unreachable pages hold are kept when they agree, and none of them
    // when they differ (which is the newer cannot be told).
    qint64 recuperati = 0;
    // Records the file shows it held (an index entry, a cell of a damaged page
    // of the records, copies that disagree) and that are not kept.
    qint64 illeggibili = 0;
    qint64 pagine = 0;              // whole pages the file holds
    qint64 paginemancanti = 0;      // pages the header counts beyond the file's end, where its pages name some
    qint64 paginedanneggiate = 0;   // pages of the record tree that do not read
    // Where the records kept stand, for ognisalvato to read them again (the
    // records themselves are never held): the page layout found, the pages
    // of records that read whole with the number of the first record each
    // holds, and which of the records met there, numbered in the pages'
    // order, are kept.
    quint32 dimensione = 0;
    quint8 riservati = 0;
    std::vector<std::pair<quint32, quint32>> paginedirecord;
    std::vector<bool> tenuti;
};

// Reads the `n` bytes of an archive file at `d`. `avanza` gets the pages
// read of the pages there are, now and then. `riserva`, when given, is the
// archive's description where the file's own does not read.
void salvarecord(const uchar* d, qint64 n, Salvataggio& s, const std::function<void(qint64, qint64)>& avanza,
                 const Meta* riserva = nullptr);

// Reads again from the same bytes the records `s` kept, page after page,
// and passes each to `ogni` as it is found (its key, its stored bytes and
// its index values, valid during the call); false where `ogni` returns
// false and the walk stops.
bool ognisalvato(const uchar* d, qint64 n, const Salvataggio& s,
                 const std::function<bool(QByteArrayView, QByteArrayView, const std::vector<QByteArray>&)>& ogni);

}  // namespace isam

namespace isam {

// Whether `salvata`, the first page a rollback journal saved (its header
// says the database had `originali` pages), was the first page of the
// database whose first page is now `attuale` (pages of `dimensione` bytes):
// the header fields no write changes are the same, the change counter is the
// saved one or the next, the saved page counts the journal's pages, and the
// records' table and the description stand at the same pages.
bool primapaginaconcorde(const uchar* salvata, const uchar* attuale, quint32 dimensione, quint32 originali);

}  // namespace isam
