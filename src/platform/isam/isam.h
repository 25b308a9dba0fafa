#pragma once
// The keyed-archive library: the Vmx calls the whole program reads and writes
// its archives through, over SQLite.
//
// An archive is named by a path without extension ("/dati/2002ABiv"); its files
// all begin with that name: "<name>.isd" holds the records (one SQLite
// database), "<name>.isd-journal" is the rollback journal while a write is in
// progress, "<name>.lck" carries the record locks and the open marks.
//
// Statuses (every call returns one; the callers keep it in `statoisam`):
//   0  done / found
//   1  not found, or past either end of the key order
//   2  key exists (insert)
//   3  record locked by another handle or process (VmxLock)
//   4  handle not open (never opened, closed, or a failed open)
//   5  bad argument: key number not indexed, unknown operation or mode,
//      field specification that does not parse, primary-key length outside
//      1..64 at creation, wrong password
//   6  primary key empty or longer than the archive's primary-key length
//   7  record does not match the archive's field specification
//   8  the archive exists already (VmxCreate never replaces one)
//   10 transaction refused (nested, too many archives, handles of other
//      directories, or a call that needs no transaction)
//   11 disk full
//   12 out of memory
//   13 any other operating-system error (missing file or directory, no
//      permission, I/O error)
//   14 archive damaged (not an archive, or failed SQLite's checks)
//   15 archive busy beyond the wait (another process held it for longer than
//      the busy timeout); a busy archive is otherwise waited for
//   16 archive held by maintenance at another workstation (VmxOpen): its
//      reservation (VmxRiserva) outlived the wait, or the file was replaced
//      under each of three tries; the same open succeeds once it is over
//   18 too many open files
//   19 a symbolic link stands in place of a file of the archive (its data
//      file, journal or lock file): nothing is opened or made through it, and
//      collegamentorifiutato() of "platform/file/filecartella.h" names it
//   20 this workstation's file locks do not reach another workstation's
//      working on the same folder: nothing is written (a write, a commit, a
//      creation, a removal, a rename), and VmxPostazioniSeparate() of
//      "platform/isam/postazioni.h" gives the words for the user
//
// Key order: key 0 orders by primary key, key n by the value of field n
// (1-based, an array counting as one field) cut to its key length in
// characters, then by primary key. Values compare as plain UTF-8 bytes:
// case-sensitive, "B" before "a", and every accented letter after "z". The
// search pop-ups show their lists in exactly this order.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

// The fixed archive password that every open passes.
inline constexpr const char* VmxPassword = "KD58RAVOLUB2270464Z";

#include "platform/isam/record.h"


// ---- the calls -----------------------------------------------------------

// apertura and condivisione are the classic 0 and 3; they are not read.
qint16 VmxOpen(const QString& nome, qint16 apertura, qint16 condivisione, qint32& handle, const QString& password);
qint16 VmxCreate(const QString& nome, qint16 lunghezzachiave, qint32 opzioni, qint16 riservato1, qint16 riservato2,
                 const QString& specifica);
qint16 VmxClose(qint32 handle);
qint16 VmxFlush(qint32 handle);
// Removes every file "<nome>.<anything>": data, journal, lock file, and the
// work folder "<nome>.riparazione" a repair left, with its files (a link
// there or inside it removed, never followed).
qint16 VmxKill(const QString& nome);
// operazione: 1 seek, 2 next, 4 previous, 0 reread by primary key (`chiave`).
qint16 VmxGet(qint32 handle, qint16 numerochiave, qint16 operazione, const QString& chiave, QString& chiavetrovata,
              QString& chiaveprimaria, VmxRecord& buffer);
// VmxGet handing out the stored record's bytes where the layer holds them,
// uncopied: they stay valid until the next call of the layer. The record types
// of the program read through it, decoding only the fields they are asked for.
qint16 VmxGetVista(qint32 handle, qint16 numerochiave, qint16 operazione, const QString& chiave,
                   QString& chiavetrovata, QString& chiaveprimaria, QByteArrayView& dati);
// The records of several primary keys in one short read of the archive (one
// lock of the file for all, where a VmxGet each takes its own): `trovato` is
// called for each key found, in the order of `chiavi`, with the stored bytes,
// valid during the call (`trovato` makes no call of the layer). Each key counts as one read for the failure hook; a
// key it fails is passed over. The handle's position stays where it was.
// 0, or the status of the first failure (the keys after it are not read).
qint16 VmxGetChiavi(qint32 handle, const std::vector<QString>& chiavi,
                    const std::function<void(const QString& chiave, QByteArrayView dati)>& trovato);
// How many records the archive holds, counted without reading them.
qint16 VmxQuanti(qint32 handle, qint64& quanti);
// How many records have key `numerochiave` between `da` and `a` (both
// included, cut to the key's length as a seek cuts them), counted on the
// key's index alone, no record read, up to `massimo` at most. A read that
// would cost a look-up per record asks it first. One read for the failure
// hook each.
qint16 VmxContaChiavi(qint32 handle, qint16 numerochiave, const QString& da, const QString& a, qint64 massimo,
                      qint64& quanti);
// The archive's commit counter, raised by every commit of any workstation
// (0: not known). Read again under a transaction that holds the archive, the
// same value means nobody has written since the first reading, so records
// read then are still what the archive holds.
quint32 VmxVersione(qint32 handle);
// Every record in primary-key order, in one read of the archive: `ogni`
// gets each one's primary key and stored bytes, valid during the call (it
// makes no call of the layer), and returns false to stop there. Where a walk
// copies each record into its batch and makes strings of its keys, this
// reads a whole archive for a count at the cost of its pages. Each record
// is one read for the failure hook (the first with the start, also of an
// empty archive): a failure there ends the read with its status, the records
// before it handed over. 0, or the status of a failed read.
qint16 VmxScorri(qint32 handle, const std::function<bool(QByteArrayView primaria, QByteArrayView dati)>& ogni);
// The same for the archive file `file` (its ".isd"), read on a connection
// of its own with no handle: a read made on another thread while this one
// goes on (it uses nothing the calls of a handle share). `versione` gets
// the file's commit counter as the read found it, the value VmxVersione
// gives a handle of the archive while nobody has written since. 0, or the
// status of an archive that does not open or read. With `contati`, the
// records are counted first in the same read, and the count given to it
// (room made for them beforehand costs less than growing into it).
qint16 VmxScorriFile(const QString& file, quint32& versione,
                     const std::function<bool(QByteArrayView primaria, QByteArrayView dati)>& ogni,
                     const std::function<void(qint64 quanti)>& contati = {});
// The same, each record with its value of key `numerochiave` as the key
// orders it (cut to the key's length; the primary key for key 0). A report
// that keeps some records of a whole archive in the order of a key sorts
// those by (value, primary key) itself: the archive read at the cost of its
// pages, where a walk of the key would look every record up apart. 5 for a
// key that is not indexed.
qint16 VmxScorri(qint32 handle, qint16 numerochiave,
                 const std::function<bool(QByteArrayView primaria, QByteArrayView valore, QByteArrayView dati)>& ogni);
// VmxScorri in short reads, for a walk that needs no single moment across
// its whole run (a report, a list): the archive's read lock is let go every
// few hundredths of a second and the walk taken up again after the last key
// read, so that another workstation's commit never waits for the whole walk.
// A record committed meanwhile is met when its key comes after the last one
// read. Inside a transaction its locks hold throughout, as for VmxScorri.
qint16 VmxScorriBreve(qint32 handle, const std::function<bool(QByteArrayView primaria, QByteArrayView dati)>& ogni);
qint16 VmxBOF(qint32 handle, qint16 numerochiave);
// modo: 1 insert, 2 rewrite, 0 insert or replace.
qint16 VmxPut(qint32 handle, const QString& chiaveprimaria, const VmxRecord& buffer, qint16 modo);
qint16 VmxDelete(qint32 handle, const QString& chiaveprimaria);
// A lock is held by the handle that took it: another handle, of this process
// or of another, gets status 3 at once. Locking again a key the handle holds
// is granted (0); one unlock releases it. A key with no record can be locked.
// A lock dies with its handle's close and with its process.
qint16 VmxLock(qint32 handle, const QString& chiaveprimaria);
// The locks of `chiavi` from `chiavi[presi]` on, taken in their order as
// VmxLock takes them one by one, stopping at the first not granted (its
// status returned); `presi` moves past each one taken, and those stay held.
// Keys whose lock bytes lie side by side (codes in order that differ in their
// last character) are taken with one system call.
qint16 VmxLockTutti(qint32 handle, const std::vector<QString>& chiavi, std::size_t& presi);
// 1 when the handle does not hold that lock.
qint16 VmxUnlock(qint32 handle, const QString& chiaveprimaria);
// The locks of the first `quante` keys of `chiavi` released as VmxUnlock
// releases them one by one, a key the handle does not hold passed over;
// the bytes of keys side by side are freed with one system call.
qint16 VmxUnlockTutti(qint32 handle, const std::vector<QString>& chiavi, std::size_t quante);
// Whether another handle, of this process or of another, holds the lock of
// `chiaveprimaria`: 3 when it does, 0 when not (or when this handle holds
// it). Nothing is taken, so a look never stands in the way of a lock, nor of
// another look.
qint16 VmxProvaLock(qint32 handle, const QString& chiaveprimaria);

// ---- transactions --------------------------------------------------------
// A posting writes through several archives all or nothing: VmxBeginTrans
// names the open handles it will write, all of one data directory. Until
// VmxCommitTrans or VmxRollbackTrans every call on those handles works inside
// the transaction: what is written is seen by this process only, VmxFlush
// commits nothing, and record locks taken through any handle (enlisted or
// not) are held until the end and then released; a key already locked by
// this process inside the transaction is granted again. SQLite joins at most
// 11 database files in one atomic commit, so a transaction names at most 11
// archives (a posting touches at most seven). Archives are joined in the
// order of their file names, so two workstations never wait on each other in
// a circle.
qint16 VmxBeginTrans(const std::vector<qint32>& handles);
qint16 VmxCommitTrans();
qint16 VmxRollbackTrans();
bool VmxInTrans();
// A call that fails inside a transaction after which SQLite has rolled the
// whole transaction back by itself (disk full, out of memory, some I/O
// errors) fails the transaction with that first status: every later VmxPut
// and VmxDelete through it returns that status without touching the files,
// VmxCommitTrans returns it and ends the transaction, VmxRollbackTrans ends it
// and returns 0; VmxInTrans stays true until one of the two. A failure that
// leaves the transaction open (1, 2, a busy statement) does not fail it.
// Tests make such failures happen with the hook of "platform/isam/guasti.h".
// `f` runs after every transaction of this process has ended (committed or
// rolled back) and its record locks are released: what was held back while
// the archives were locked (message boxes) goes on from there. Registered
// once; each registered function runs, in order of registration.
void VmxDopoTransazione(void (*f)());
// Durable commits done by this process (each autocommitted write and each
// transaction count one).
std::uint64_t VmxCommitCount();
// Records this process has fetched from the data files (a read-ahead batch
// counts every record in it), for the tests of the cursor's read-ahead.
std::uint64_t VmxRecordLetti();

// ---- maintenance helpers -------------------------------------------------

// Case-insensitive match of a file name against a mask with * and ?.
bool VmxMaschera(const QString& nomefile, const QString& maschera);
// The archive names (paths without extension) in `cartella` whose data file
// matches the mask (masks such as "*.IS?", "2002AB*.*").
std::vector<QString> VmxArchivi(const QString& cartella, const QString& maschera = QStringLiteral("*.isd"));
// One reading of `cartella`: the data files VmxArchivi would list there,
// asked as often as needed without reading the folder again (a work that
// asks after many archives reads it once, not once an archive). What the
// folder gains or loses afterwards is not seen.
class VmxElenco {
public:
    explicit VmxElenco(const QString& cartella);
    // VmxArchivi(cartella, maschera) as it was at the reading.
    std::vector<QString> archivi(const QString& maschera = QStringLiteral("*.isd")) const;
    // Whether archive `nome` (a name of the folder, without ".isd") has its
    // data file there, its name matched as VmxArchivi matches it.
    bool presente(const QString& nome) const;

private:
    QString cartella_;
    std::vector<QString> file_;   // in VmxArchivi's order
    std::vector<QString> chiavi_;  // each name case-folded, sorted
};
// Whether archive `nome` has its data file, as a VmxElenco of its folder
// tells; the file itself looked at first, so a present archive costs no
// reading of the folder. A name that is a symbolic link is judged by the
// reading.
bool VmxPresente(const QString& nome);
// True when any handle, of any process, has the archive open.
bool VmxInUso(const QString& nome);
// Holds the archive against every workstation until VmxLascia: granted (0)
// only while no handle of any process has it open (15 otherwise, as
// VmxInUso tells; 13 when it does not exist). Meanwhile an open of it by any
// process, this one included, waits as for a busy archive (16 beyond the
// wait) and then finds the file the name has at that moment: a file replaced
// or removed under a reservation is never written through a handle of the
// old one. A reservation dies with its process.
qint16 VmxRiserva(const QString& nome, qint32& riserva);
// 4 when `riserva` is not held.
qint16 VmxLascia(qint32 riserva);
// Reservations taken one by one and released together at the end of its
// scope.
class VmxRiservati {
public:
    VmxRiservati() = default;
    ~VmxRiservati() {
        for (qint32 r : riserve_) VmxLascia(r);
    }
    VmxRiservati(const VmxRiservati&) = delete;
    VmxRiservati& operator=(const VmxRiservati&) = delete;
    // VmxRiserva, the reservation kept when granted.
    qint16 riserva(const QString& nome) {
        qint32 r = 0;
        const qint16 stato = VmxRiserva(nome, r);
        if (stato == 0) riserve_.push_back(r);
        return stato;
    }

private:
    std::vector<qint32> riserve_;
};
// A consistent copy of the archive's data file at `destinazione` (a file
// path), taken under the archive's read lock while others may be writing.
qint16 VmxCopia(const QString& nome, const QString& destinazione);
// Removes the super-journals of the folder ("<archive>.isd-mj...") that no
// journal names and no process is committing through: each crash between the
// creation of one and its use leaves it behind. So are the work folders of
// repairs stopped before their end. The first open of an archive of a folder
// does it once per run; backup and restore call it too.
void VmxPulisciCartella(const QString& cartella);
// Gives the archive `da` the name `a` (a path without extension, on the same
// file system): its records are under the new name, and the files of the old
// name are gone. A name in use is never replaced (8). 15 while any handle of
// any process has `da` open or a commit of it was cut off (its journal is
// there); 13 when it does not exist. Out of a folder set aside
// (VmxCartellaProvvisoria) no folder is synced: the caller syncs the
// destination (VmxSincronizzaCartella) when its moves are to last.
qint16 VmxRinomina(const QString& da, const QString& a);
// A folder where this process builds a set of archives that are moved
// elsewhere (VmxRinomina) only once complete, and swept otherwise: while it
// is set aside, what is created and committed there is not synced to the
// disk at each step, since a power cut leaves only a folder nobody uses.
// VmxSincronizzaCartella(cartella, true) puts it all on the disk at once
// before the first move. Set back, no connection of its files is kept.
void VmxCartellaProvvisoria(const QString& cartella, bool provvisoria);
// The folder synced: the names made and removed there survive a power cut;
// with `archivi`, every data file in it first. 0, or the status of the first
// failure.
qint16 VmxSincronizzaCartella(const QString& cartella, bool archivi = false);
// The field specification and primary-key length the archive was created with.
qint16 VmxDescrizione(qint32 handle, QString& specifica, qint16& lunghezzachiave);

// Verification, index rebuild and repair. VTRebuild and VTRepair hold the
// archive reserved (VmxRiserva) for their whole run, and give 15 with no
// change when another handle has it open. The archive is named without
// extension or by its ".isd" path. VTVal fills `messaggio` with one item per
// finding, each ended by a comma; an item that VTRepair can mend carries
// "Grp=" and its group number (1: indexes out of step or missing, 2: damaged
// file). `specifica` is the field specification the archive is meant to have
// (its owner's definition; "" for none): an index it defines that the file
// has lost, from its description or its schema, is reported ("Indice
// mancante: campo 2 Grp=1,") and made again by the rebuild, which makes
// every index the file's description or `specifica` defines. A `specifica`
// of other fields than the file's is passed over.
// While set, called every few thousand steps of the storage engine inside
// VTVal, VTRebuild and VTRepair, so that a window can serve its events during
// the check of a large archive; an empty one for none.
void VmxDuranteManutenzione(std::function<void()> f);
qint16 VTVal(const QString& archivio, QString& messaggio, qint32 riservato, qint32& risultato,
             const QString& specifica = QString());
qint16 VTRebuild(const QString& archivio, QString& messaggio, qint32 riservato, qint32& risultato1,
                 qint32& risultato2, const QString& specifica = QString());
qint16 VTRepair(const QString& archivio, QString& messaggio, qint32 riservato, qint32 gruppo,
                const QString& specifica = QString());
// What the repair of a damaged file (group 2) found: every record an intact
// page of the file holds is kept, one per primary key (where a key stands on
// more than one page, the copy the file's intact tree reaches; copies that
// only pages cut off from it hold when they agree, none when they differ),
// and the indexes are made again from them. The damaged file is kept beside
// the repaired one under `conservato`, a name that no listing of archives
// takes for one ("<archive>.danneggiato", numbered from 2 when taken).
struct VmxRiparazione {
    qint64 recuperati = 0;         // records kept
    qint64 illeggibili = 0;        // records the file shows it held (index entries, damaged pages) not kept
    qint64 paginemancanti = 0;     // pages its header counts past the end of the file
    qint64 paginedanneggiate = 0;  // pages of its records that do not read
    QString conservato;
    // Journals found beside the archive that were not its own: set aside
    // under these names, never played into it.
    QStringList giornali;
    // Files of the write-ahead mode (its "-wal" and "-shm") found beside
    // the archive, which never uses that mode: set aside under these names,
    // never played into it.
    QStringList wal;
    // The file's own description did not read: its fields and key were
    // taken from the description given (the program's catalogue).
    bool descrizionedata = false;
    // Whether the repaired archive may hold fewer records than the damaged one.
    bool perdite() const { return illeggibili || paginemancanti || paginedanneggiate; }
};
// An archive's description as the program's catalogue gives it: what a
// repair reads the records by where the file's own does not read.
struct VmxDescrizioneArchivio {
    QString specifica;
    qint16 lunghezzachiave = 0;
    qint32 opzioni = 0;
};
// VTRepair telling what it found in `esito`. Where it may keep fewer
// records than the file held, `conferma` is asked before anything is
// replaced (the archive still reserved): false, or no `conferma`, leaves the
// archive as it was (14, "Riparazione non eseguita: l'archivio è rimasto
// com'era,"). A kill at any moment leaves under the archive's name the
// damaged file or the repaired one. A failure after the answer is told in
// `messaggio` ("Spazio su disco esaurito: …"), the folder left as it was.
// A hot journal of the archive's own is played back first, the file as it
// was kept as `conservato` before; one of another archive is set aside.
qint16 VTRepair(const QString& archivio, QString& messaggio, qint32 riservato, qint32 gruppo,
                const QString& specifica, VmxRiparazione& esito,
                const std::function<bool(const VmxRiparazione&)>& conferma,
                const VmxDescrizioneArchivio& catalogo = {});
// How far the repair at work has got, as `fatti` of `totale` (the pages of
// the damaged file read, then the records written): what a window serving
// its events through VmxDuranteManutenzione shows.
std::pair<qint64, qint64> VmxAvanzamentoManutenzione();

// ---- snapshot and check of copies ----------------------------------------

// Copies the archives named (without extension) into `cartella` as
// "<cartella>/<file name>.isd", all as they were at one instant: a
// transaction of another process is in every copy or in none. Writers are
// held off only briefly (they wait, as for any reader); 15 when the
// archives stayed busy beyond the wait, or when a file was replaced under
// the copy (its name gives another file than the one copied). On a failure
// `fallito`, when given, receives the data file that could not be copied.
qint16 VmxIstantanea(const std::vector<QString>& archivi, const QString& cartella, QString* fallito = nullptr);
// 0 when `file` is a sound archive data file (SQLite's checks pass and its
// description reads), 14 when it is not, or an OS status.
qint16 VmxVerificaCopia(const QString& file);

// ---- waits for another workstation ----------------------------------------

// A workstation that waits for an archive another one holds (a commit
// waiting for a long reader, an open waiting for a repair, a record lock
// tried again) waits on the thread of its window. So that the window is not
// frozen meanwhile and the person at it is told why, every wait of the
// layer that lasts beyond a twentieth of a second calls a hook every
// twentieth of a second, and once more when it is given up. The layer knows
// no window: the program installs the hook.
struct VmxAttesa {
    QString archivio;          // the archive waited for (a path without extension); "" when not known
    qint64 millisecondi = 0;   // how long it has been waited for
    bool abbandonata = false;  // the wait is over and was given up: the call fails
    bool record = false;       // for a record's lock (VmxPassoAttesa), not the archive's own
};
using VmxServizioAttesa = void (*)(const VmxAttesa&);
// nullptr: none. Called on the thread that waits, never while it runs
// already on that thread (a call of the layer made from inside it waits
// without it).
void VmxDuranteAttesa(VmxServizioAttesa f);
// How long a wait lasts before it is given up, in milliseconds: 10000
// unless set (the tests shorten it). A busy archive gives 15 then, an
// archive reserved by maintenance 16.
void VmxDurataAttesa(qint64 millisecondi);
qint64 VmxDurataAttesa();
// One step of a wait of the program's own for what another workstation
// holds (a record lock tried again): `volte` steps came before it (0 starts
// the wait), the hook is called as for the layer's own waits, then a pause
// of `pausa` milliseconds. False, with no pause, once `durata` milliseconds
// have gone by: the hook has been told that the wait is given up.
bool VmxPassoAttesa(int volte, const QString& archivio, int pausa, qint64 durata);
// The archive name (a path without extension) a handle was opened with;
// "" for a handle not open.
QString VmxNome(qint32 handle);
