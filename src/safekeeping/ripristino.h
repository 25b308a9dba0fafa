#pragma once
// The restore of a backup into a data folder: what the backup holds and
// where it was made, the archives replaced one by one under the restore's
// mark (lavoriarchivi.h), what the mark keeps (ripresaripristino.h), and
// the years brought to agree at the end.
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <vector>

#include "year_end/accordoanni.h"
#include "platform/zip/archiviozip.h"
#include "safekeeping/archivicomuni.h"

class LavoroArchivi;
class MemoriaRipristino;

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
// "<name>.isd" stored directly under the path of `dirdati`, and the damaged
// files kept beside them (rimetticonservati); every other entry is listed in
// `scartate`. Each is checked as a sound archive before anything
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

// The steps of ripristinaarchivi, in the order it takes them.

// What a restore of a backup into a folder does, as the backup's contents
// and the folder say, before anything is written.
struct PianoRipristino {
    QString prefisso;  // the backup's data folder, as its entries store it (prefissobackup)
    QString destinazione;  // the destination as given
    QString cartella;  // the same, absolute, ending with "/"
    ContenutoBackup contenuto;
    QStringList delbackup;  // the companies the backup brings back
    // The register, the VAT table and the payment conditions merged record
    // by record: asked, or a backup of every archive over a folder that
    // also holds companies it does not bring.
    bool unire = false;
    // The entries of the installation archives the folder has, left as they
    // are or merged, and the same archives by name without ".isd".
    QSet<QString> lasciate, daunire;
    QStringList lasciati, uniti;
    // The entry of the backup's register, left, still read aside for the
    // company's own slot; "" when none.
    QString registro;
    // The archives the backup brings back ("2003ABsd.isd"), their years and
    // the neighbouring years of the folder, which stay and are agreed with.
    QStringList restituiti;
    std::vector<EsercizioAzienda> anni, vicini;
    // The entries of the damaged files kept beside archives the backup
    // holds (and of their kept journals), put back beside them.
    QStringList conservati;
    // The archive file entry `voce` restores: "<name>.isd" directly under
    // `prefisso`, the name without dots; "" for any other entry.
    QString archivio(const QString& voce) const;
};

// The exclusion: `lavoro`, the restore's hold on `destinazione`, held to the
// end: a backup, another restore or a maintenance run at another
// workstation waits for it, or this one for them and then replaces nothing.
// False, the refusal in `esito`, when it is not held. Held, the folder's
// leftovers of the keyed archives are cleaned.
bool esclusioneripristino(const LavoroArchivi& lavoro, const QString& destinazione, EsitoRipristino& esito);
// The contents: what the restore of `filezip` into `destinazione` takes back,
// leaves, merges (`comuni`: the installation archives taken back), and the
// years it agrees.
PianoRipristino contenutoripristino(const QString& filezip, const QString& destinazione, bool comuni);

// The extraction with its checks, in three steps. First, everything it will
// replace, merge or agree written by this account, else refused in words
// before the folder changes; the copies of the archives to merge extracted
// and checked aside (in `aparte`) and the register's slot read (`slot`).
// False with the outcome in `esito`.
struct ComuniAParte {
    std::optional<Temporanei> temporanei;
    QString rimuovere;  // the folder made aside, removed at the end
    ComuniAParte() = default;
    ComuniAParte(const ComuniAParte&) = delete;
    ComuniAParte& operator=(const ComuniAParte&) = delete;
    ~ComuniAParte();
    // The folder aside, ending with "/".
    QString cartella() const { return temporanei->nome() + QLatin1Char('/'); }
};
bool estraiaparte(const QString& filezip, const PianoRipristino& piano, const EventiZip& eventi, ComuniAParte& aparte,
                  SlotDaRiportare& slot, EsitoRipristino& esito);
// Second, the neighbouring years refused when they cannot be agreed; then
// the backup extracted beside the archives, each checked, while the state of
// the years before the restore (`prima`) and the agreement's other reads are
// made; then, with the mark of the restore on the disk (`memoria`), the
// archives replaced one by one. False with the outcome in `esito`.
bool sostituisciarchivi(const QString& filezip, const PianoRipristino& piano, const EventiZip& eventi,
                        MemoriaRipristino& memoria, std::optional<StatoRiporti>& prima, EsitoRipristino& esito);
// Third, the installation archives merged record by record from the copies
// aside, and the company's slot put back. False with the outcome in `esito`.
bool unisciripristino(const PianoRipristino& piano, const ComuniAParte& aparte, const SlotDaRiportare& slot,
                      EsitoRipristino& esito);
// The agreement: each open item open in exactly one year, whatever moment
// each year came back from (accordaanni, told against `prima`), its lines
// and contradictions added to `esito`, reported to `accordo`. Not agreed,
// the restore is not ended: false, its mark stays and the restore run again
// agrees them.
bool accordaripristino(const PianoRipristino& piano, const StatoRiporti& prima, MemoriaRipristino& memoria,
                       const AvanzamentoAccordo& accordo, EsitoRipristino& esito);
// The damaged files the backup kept beside its archives put back beside
// them (VmxRimettiConservato: one of the same bytes there already stays
// alone), told in a line of `esito.mantenuti`; those that could not be put
// back are named there with the cause. The archives stay restored either way.
void rimetticonservati(const QString& filezip, const PianoRipristino& piano, const EventiZip& eventi,
                       EsitoRipristino& esito);
// The mark: the restore ended whole, its mark and what it kept taken away.
void concludiripristino(MemoriaRipristino& memoria);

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

// Start-up's look at the data directory before any archive is opened: with
// a restore interrupted there, the user is told and "Ripristino archivi" is
// offered at once; with one running at another workstation the user is told
// and the program goes on. True when the program can go on.
bool archiviavvio();

// Texts of the zip layer's message event of a restore.
QString testomessaggioripristino(qint16 codice, qint16 sottocodice);
