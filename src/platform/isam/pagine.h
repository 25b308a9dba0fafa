#pragma once
// The records of a damaged archive file read from its pages by SQLite's
// documented file format, without SQLite: the repair takes what every intact
// page holds, wherever the tree that led to it is broken or the file is cut.
#include <QByteArray>
#include <QByteArrayView>

#include <deque>
#include <functional>
#include <vector>

#include "platform/isam/interno.h"

namespace isam {

// A record found: its primary key and stored bytes, views into the file's
// mapping or into the salvage's own assembled payloads.
struct RecordTrovato {
    QByteArrayView pk, dati;
};

struct Salvataggio {
    bool intestazione = false;  // the file header reads (magic, page size)
    bool descrizione = false;   // the archive's description was found
    Meta meta;
    // One per primary key, in primary-key order: where a key stands on more
    // than one page, the record the intact tree reaches wins; copies that
    // only unreachable pages hold are kept when they agree, and none of
    // them when they differ (which is the newer cannot be told).
    std::vector<RecordTrovato> record;
    std::deque<QByteArray> composti;  // records assembled from overflow chains
    // Records the file shows it held (an index entry, a cell of a damaged page
    // of the records, copies that disagree) and that are not kept.
    qint64 illeggibili = 0;
    qint64 pagine = 0;              // whole pages the file holds
    qint64 paginemancanti = 0;      // pages the header counts beyond the file's end
    qint64 paginedanneggiate = 0;   // pages of the record tree that do not read
};

// Reads the `n` bytes of an archive file at `d`. `avanza` gets the pages
// read of the pages there are, now and then.
void salvarecord(const uchar* d, qint64 n, Salvataggio& s, const std::function<void(qint64, qint64)>& avanza);

}  // namespace isam
