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
//
// Temporaries. Every temporary of a piece of work is named
// "<vicino>.<etichetta>-<8 hex digits>" (that name itself, or that name with
// something after it); the lock file "<that name>.blocco" is created first,
// held under an OFD write lock until the work ends, and removed last. A
// process killed mid-way leaves them behind; the next piece of work in the
// same folder removes those whose lock it can take at once, never one that a
// live process holds.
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
inline constexpr qint16 danneggiata = 20;  // an entry refused by `valido`
// Sub-code of 4 on extraction.
inline constexpr qint16 discopieno = 28;  // no room left on the destination's disk
}  // namespace codicezip

struct VoceZip {
    QString file;  // the file on disk
    QString nome;  // the entry name in the zip ("/" separated, relative)
};

struct EventiZip {
    std::function<void(int percentuale)> progresso;
    // Asked now and then: true stops the work, which then fails with 11.
    std::function<bool()> annulla;
    // Extraction only, once every target is extracted and checked: before
    // each target takes its place, with the number that took theirs so far,
    // and once more after the last.
    std::function<void(int fatte)> sostituzione = nullptr;
};

// Around each entry while the zip is written: `prima` returns the file to
// read in place of `voce.file` (an empty text fails the entry as not
// readable); `dopo` follows once that file was read, also after a failure.
struct LetturaVoce {
    std::function<QString(const VoceZip& voce)> prima;
    std::function<void(const VoceZip& voce, const QString& letto)> dopo;
};

// The entry whose file a writing could not open or read: its file on disk
// (`VoceZip::file`, whatever `LetturaVoce::prima` gave in its place) and
// the system's error (an errno value, 0 when none was given).
struct VoceNonLetta {
    QString file;
    int errore = 0;
};

// Writes `filezip` with the given entries, deflated, and `commento` as the
// zip's comment. Returns a code of codicezip; on failure an existing
// `filezip` stays as it was. A failure to open or read an entry's file
// (apertura, lettura) fills `nonletta` when given.
// The zip is written in `cartellalavoro`, a private folder (0700) on the
// file system of `filezip`, or when none is given in one made beside it
// and removed at the end; it is 0600 while written, then takes the modes
// of a plain creation under the umask less every right of the other
// accounts, and its place by a rename.
qint16 scrivizip(const QString& filezip, const std::vector<VoceZip>& voci, const EventiZip& eventi = {},
                 const LetturaVoce& lettura = {}, const QString& commento = {}, VoceNonLetta* nonletta = nullptr,
                 const QString& cartellalavoro = {});

struct Estrazione {
    // Only entries whose name begins with `prefisso` and whose rest names a
    // file directly below it are taken ("" takes every entry at the top).
    QString prefisso;
    QString destinazione;  // an existing directory
    // Asked for every target before anything is replaced: false when the
    // target must not be replaced (another process has it open).
    std::function<bool(const QString& destinazione)> sostituibile;
    // When set, it chooses in place of `prefisso`: the file name (no folder)
    // that the entry of that name is written as in the destination, or an
    // empty text when the entry is not taken (it is then listed in
    // `scartate`; folder entries are passed over).
    std::function<QString(const QString& voce)> nomefile;
    // Asked for every extracted temporary before anything is replaced: false
    // stops the extraction (13, sub-code danneggiata) with nothing replaced.
    // Called on a thread of its own, one file at a time, largest first.
    std::function<bool(const QString& temporaneo, const QString& obiettivo)> valido;
    // Called once everything is extracted, checked and replaceable, right
    // before the first target is replaced: false stops the extraction
    // (scrittura) with nothing replaced. What it leaves stays when the
    // replacements then stop part-way.
    std::function<bool()> primadisostituire = nullptr;
    // The files written take the modification times their entries keep
    // (else the time of the extraction).
    bool date = false;
};

struct EsitoEstrazione {
    qint16 codice = codicezip::fatto;
    qint16 sottocodice = 0;
    QStringList scartate;   // entries not extracted: refused by `nomefile`, outside the destination,
                            // below a subfolder, links, not regular files
    QStringList danneggiate;  // entries refused by `valido`
    QStringList inuso;      // targets refused by `sostituibile`
    QStringList estratte;   // targets written (empty unless everything succeeded)
};

// Extracts the selected entries of `filezip`. On any failure before the
// replacements no target was touched; the replacements themselves are
// renames, one per target, which a failure or a kill can stop part-way (see
// `primadisostituire`). Extracting nothing is a failure (13).
EsitoEstrazione estraizip(const QString& filezip, const Estrazione& e, const EventiZip& eventi = {});

// The entry names of a zip, in their order; empty when it cannot be read.
QStringList vocizip(const QString& filezip);
// The zip's comment; empty when it has none or cannot be read.
QString commentozip(const QString& filezip);
// What tells one zip's content from another's, read from its directory alone
// (the comment and every entry's name, size and CRC): the same for the same
// backup wherever it is copied; empty when it cannot be read.
QByteArray improntazip(const QString& filezip);

// The temporaries of one piece of work: see the head of this file.
class Temporanei {
public:
    Temporanei(const QString& vicino, const char* etichetta);
    ~Temporanei();  // removes the lock file; the temporaries must be gone by then
    Temporanei(const Temporanei&) = delete;
    Temporanei& operator=(const Temporanei&) = delete;
    bool valido() const { return fd_ >= 0; }
    // "<vicino>.<etichetta>-<id>": the temporary itself, or the stem of its names.
    const QString& nome() const { return nome_; }

private:
    int fd_ = -1;
    QString nome_;
};

// Removes from `cartella` the temporaries labelled `etichetta` (and whose
// names begin with `inizio`) that no live process holds: their work was
// killed mid-way. A lock file that is no regular file keeps its group;
// nothing is followed through a link (see platform/file/privato.h). Only
// for a folder whose names are the program's (the data folder): a folder
// that other accounts may write is never swept by a prefix.
void pulisciavanzi(const QString& cartella, const char* etichetta, const QString& inizio = {});
