#pragma once
// What the archive maintenance windows (backup, restore, verification,
// rebuild, repair) share: the closing and reopening of the five archives
// that stay open while a company year is in use, the backup's file set and
// names, and the texts of the zip layer's events. The restore itself is in
// ripristino.h.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <vector>

#include "platform/zip/archiviozip.h"

// Report positions of the five archives, in the order "dataz", "civa", "ct",
// "pc", "pr".
struct PosizioniCinque {
    std::array<qint16, 5> chiusura;
    std::array<qint16, 5> apertura;
};
inline constexpr PosizioniCinque posizionibackup{{85, 86, 87, 88, 89}, {113, 112, 1304, 1305, 1302}};
inline constexpr PosizioniCinque posizioniverifica{{3701, 3702, 3703, 3704, 3705}, {3708, 3707, 3709, 3710, 3711}};

void chiudicinque(const PosizioniCinque& p);
// "civa", "dataz", then "ct", "pc", "pr" of the current company and working year.
void apricinque(const PosizioniCinque& p);

// Closes the five at construction and reopens them when it goes out of
// scope, whichever way the work ends.
class CinqueChiusi {
public:
    explicit CinqueChiusi(const PosizioniCinque& p) : p_(p) { chiudicinque(p_); }
    ~CinqueChiusi() { apricinque(p_); }
    CinqueChiusi(const CinqueChiusi&) = delete;
    CinqueChiusi& operator=(const CinqueChiusi&) = delete;

private:
    PosizioniCinque p_;
};

// The file-name masks of a backup of company `codice` and year `anno`, in
// their order, or the one mask of every archive of the directory.
QStringList mascherebackup(const QString& anno, const QString& codice, bool tutti);

// The archive data files of `dirdati` that the masks select, each once, as
// (file, entry name), then the damaged files kept by the repairs of the
// archives the masks select (conservati.h), each with its kept journal.
// Only those: the journals and lock files of the archive layer are never
// stored.
std::vector<VoceZip> vocibackup(const QStringList& maschere);
// Whether the entry is a kept damaged file (or its kept journal).
bool conservatodelbackup(const VoceZip& voce);

// Writes the backup `filezip` with `voci`: all the archives copied first as
// one snapshot (a posting another workstation writes meanwhile is in it
// whole or not at all), then zipped, with `commento` (commentobackup) as
// the zip's comment. A code of codicezip.
// While a restore or a maintenance runs at another workstation nothing is
// written: `rifiuto`, when given, receives the words (codicezip::altro). An
// archive that could not be read (codicezip::lettura, apertura) is named
// there with the cause.
qint16 salvaarchivi(const QString& filezip, const std::vector<VoceZip>& voci, const EventiZip& eventi = {},
                    const QString& commento = {}, QString* rifiuto = nullptr);

// The comment of a backup, which tells the restore what it holds: every
// archive of the folder, or the archives of company `codice` and year `anno`.
QString commentobackup(const QString& anno, const QString& codice, bool tutti);

// A path as the backup stores it: below the root, without the leading "/".
QString nomevoce(const QString& percorso);

// The backup name's proposals: the home directory in place of a floppy.
QString propostabackup(const QString& azienda, const QString& anno);
QString propostatutti();
QString propostasenzaarchivi(const QString& azienda, const QString& anno);

// True when the name after the last "/", less a closing ".zip", is not empty
// and holds none of . " * ? < > |.
bool nomebackupvalido(const QString& testo);
// The refusal of such a name, listing the characters refused: "/" is not
// one, it parts the folders of the path.
QString testonomebackupvietato();
// The zip written for the name typed: ".zip" added unless it ends so.
QString filebackup(const QString& testo);

// Texts of the zip layer's message event of a backup (testomessaggioripristino
// for a restore).
QString testomessaggiobackup(qint16 codice, qint16 disco);
