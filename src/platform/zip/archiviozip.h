#pragma once
// Zip writer and reader over libzip: standard .zip files in one piece (no
// spanning over several disks).
//
// The writer stores the files it is handed under the entry names it is
// handed; it never picks files by itself. An existing zip is replaced only
// by a complete new one, written beside it, synced and renamed into place.
//
// The reader extracts regular files only, and only where the entry's path
// stays inside the destination; everything it writes goes first to
// temporaries beside the targets, checked against their CRC and synced, and
// the targets are replaced only once every entry was written.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <vector>

// The result codes, as the message event of the backup windows knows them.
namespace codicezip {
inline constexpr qint16 fatto = 0;
inline constexpr qint16 apertura = 2;    // a file could not be opened
inline constexpr qint16 lettura = 3;     // a file could not be read
inline constexpr qint16 scrittura = 4;   // the zip or a target could not be written
inline constexpr qint16 annullato = 11;  // cancelled through the callback
inline constexpr qint16 altro = 13;      // anything else; a sub-code tells more
// Sub-codes of 13 on extraction.
inline constexpr qint16 nonleggibile = 5;  // not a zip, or damaged
}  // namespace codicezip

struct VoceZip {
    QString file;  // the file on disk
    QString nome;  // the entry name in the zip ("/" separated, relative)
};

struct EventiZip {
    std::function<void(int percentuale)> progresso;
    // Asked now and then: true stops the work, which then fails with 11.
    std::function<bool()> annulla;
};

// Around each entry while the zip is written: `prima` returns the file to
// read in place of `voce.file` (an empty text fails the entry as not
// readable); `dopo` follows once that file was read, also after a failure.
struct LetturaVoce {
    std::function<QString(const VoceZip& voce)> prima;
    std::function<void(const VoceZip& voce, const QString& letto)> dopo;
};

// Writes `filezip` with the given entries, deflated. Returns a code of
// codicezip; on failure an existing `filezip` stays as it was.
qint16 scrivizip(const QString& filezip, const std::vector<VoceZip>& voci, const EventiZip& eventi = {},
                 const LetturaVoce& lettura = {});

struct Estrazione {
    // Only entries whose name begins with `prefisso` and whose rest names a
    // file directly below it are taken ("" takes every entry at the top).
    QString prefisso;
    QString destinazione;  // an existing directory
    // Asked for every target before anything is replaced: false when the
    // target must not be replaced (another process has it open).
    std::function<bool(const QString& destinazione)> sostituibile;
};

struct EsitoEstrazione {
    qint16 codice = codicezip::fatto;
    qint16 sottocodice = 0;
    QStringList scartate;   // entries not extracted: outside the destination, links, not regular files
    QStringList inuso;      // targets refused by `sostituibile`
    QStringList estratte;   // targets written (empty unless everything succeeded)
};

// Extracts the selected entries of `filezip`. All or nothing: on any failure
// no target was touched. Extracting nothing is a failure (13).
EsitoEstrazione estraizip(const QString& filezip, const Estrazione& e, const EventiZip& eventi = {});

// The entry names of a zip, in their order; empty when it cannot be read.
QStringList vocizip(const QString& filezip);
