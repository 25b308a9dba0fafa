#pragma once
// What the archive maintenance windows (backup, restore, verification,
// rebuild, repair) share: the closing and reopening of the five archives
// that stay open while a company year is in use, the backup's file set and
// names, and the texts of the zip layer's events.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <chrono>
#include <optional>
#include <vector>

#include "admin/accordoanni.h"
#include "admin/lavoriarchivi.h"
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

// The hourglass pointer for the length of a scope.
class Clessidra {
public:
    Clessidra();
    ~Clessidra();
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;
};


// The file-name masks of a backup of company `codice` and year `anno`, in
// their order, or the one mask of every archive of the directory.
QStringList mascherebackup(const QString& anno, const QString& codice, bool tutti);

// The archive data files of `dirdati` that the masks select, each once, as
// (file, entry name). Only data files: the journals and lock files of the
// archive layer are never stored.
std::vector<VoceZip> vocibackup(const QStringList& maschere);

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

// What a backup holds, as the restore reads it: its comment, or for a zip
// without one its archives (those of a single company, with no layouts and
// no layout choice, are that company's backup).
struct ContenutoBackup {
    bool tutti = true;
    QString azienda;  // the company's code, when not `tutti`
};
ContenutoBackup contenutobackup(const QString& filezip);

// The outcome of a restore, with what it kept of the folder's installation
// archives, each line as the closing message says it.
struct EsitoRipristino : EsitoEstrazione {
    QStringList mantenuti;
    QString rifiuto;  // why nothing was restored, when the folder forbids it
    // The items the years contradict each other on after the agreement
    // (contraddizioniaccordo), each in words: printed after the closing box.
    QStringList contraddizioni;
};

// Restores into `destinazione` the archives of `filezip`: the entries
// "<name>.isd" stored directly under the path of `dirdati`; every other entry
// is listed in `scartate`. Each is checked as a sound archive before anything
// is replaced; a damaged one (in `danneggiate`), or an archive another
// process has open, and nothing is replaced.
// A backup of every archive restores them all; over a folder that also holds
// archives of companies it does not bring, the register, the VAT table and
// the payment conditions are merged as below, so that those companies stay
// listed (`mantenuti` names them). A company's backup restores
// that company's archives; the installation archives it carries (the
// register, the VAT table, the payment conditions, the parameters, the
// agenda) serve every company of the folder, so each comes back only where
// the folder lacks it, or when `comuni` asks; even then the register keeps
// every other company whose archives are on the disk, and the VAT table and
// the payment conditions every code that an account or a record of any
// company uses: the records taken back and those kept are written in one
// transaction. `mantenuti` says what was kept. Left as it is, the register
// still gets back the company's own slot when it lost it; when it gives that
// slot or the company's name to another company, nothing is restored and
// `rifiuto` says why.
// The archives are replaced one by one: a mark in `destinazione`
// (segnoripristino), on the disk before the first is replaced, stays until a
// restore there ends whole, so that one stopped part-way is known. It keeps
// the carry state of the years before that first run, and what each pair of
// years the agreement judged told (MemoriaRipristino): run again with the
// same backup, the restore tells what the whole one would have told.
// The restore ends by bringing the years to agree (accordaanni), which
// reports to `accordo` as it goes.
EsitoRipristino ripristinaarchivi(const QString& filezip, const QString& destinazione, const EventiZip& eventi = {},
                                 bool comuni = false, const AvanzamentoAccordo& accordo = {});

// The data folder a backup was made from, as its entries store it: the
// folder of its company register ("" for a folder at the root). The restore
// takes the archives stored directly under it, whatever path the folder has
// where the backup is restored.
QString prefissobackup(const QString& filezip);
// The same, as a path ("/" and the stored folder); empty when the zip holds
// no archive.
QString cartellabackup(const QString& filezip);
// True when the two paths reach the same folder on the disk, a link
// included (stessacartella of the shell compares the paths as written).
bool stessacartellafisica(const QString& a, const QString& b);
// The question before a backup of another data folder is restored into the
// folder in use.
QString testoaltracartella(const QString& origine, const QString& inuso);

// The mark of a restore into `cartella` begun and not ended whole: while a
// restore runs there it is that restore's, and only once none runs does it
// tell one that stopped.
QString segnoripristino(const QString& cartella);
bool ripristinointerrotto(const QString& cartella);
QString testoripristinointerrotto();
// False, after telling the user, while a restore into `cartella` runs at a
// workstation, or is interrupted: its archives are a mix of the backup's and
// the old ones and must not be used until the restore is run again.
bool archiviusabili(const QString& cartella);
// Start-up's look at the data directory before any archive is opened: with
// a restore interrupted there, the user is told and "Ripristino archivi" is
// offered at once; with one running at another workstation the user is told
// and the program goes on. True when the program can go on.
bool archiviavvio();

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

// Texts of the zip layer's message event.
QString testomessaggiobackup(qint16 codice, qint16 disco);
QString testomessaggioripristino(qint16 codice, qint16 sottocodice);
