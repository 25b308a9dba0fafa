#pragma once
// The workstations present in a data folder, and the check that their file
// locks reach each other.
//
// Every guarantee between workstations (record locks, the archives' own
// locks, the exclusion of backups, restores and maintenance) rests on
// advisory file locks reaching every computer that shares the folder. A
// share that keeps them to each computer (NFS without its lock service,
// sshfs, most FUSE file systems) lets two workstations write the same
// archives at once, and postings are lost with nothing to show it. So each
// running workstation is present in the folder, and one that finds another
// it cannot be kept apart from writes nothing.
//
// The record of a workstation is a file of the folder,
// "postazione-<host>-<process>-<random>.pst", made under that name (an SMB
// client refuses to rename or remove a file that is open), 1024 bytes of
// text padded with blanks:
//   0    the counter: 20 digits and a new line, advanced every second by a
//        thread of the workstation;
//   64   its host name and its process id, a line each;
//   256  the long work the workstation runs, blank for none (and in the
//        records of older programs);
//   512  the mark of a workstation that found it cannot be kept apart from
//        this one (that one's host name and process id), blank until then.
// Bytes 21-63 and from the identity's end to 255 are blanks kept free for
// fields to come; a reader takes only the fields above. The workstation holds
// an open-file-description write lock on the byte at 1 GiB (2^30) for its
// whole life, past the content as SQLite puts its own locks past the data:
// an SMB server keeps byte-range locks mandatory, and a lock on a byte that
// others read would fail their reads. The lock dies with its process.
//
// Another workstation looks at each record through an open of its own each
// time (never through a cached page, never held open between looks): a lock
// it cannot take is a workstation alive whose locks reach it. A lock it can
// take is either a workstation that ended (killed, its record left) or one
// whose locks do not reach it: the counter tells them apart. Read again for
// a few seconds, a counter that moves is a workstation alive that the share
// does not keep apart from this one; a counter that stands still is one that
// ended, and a record never whole (its workstation killed while making it) is
// a leftover too: either is removed so that the next start does not watch it
// again. A read that fails tells nothing: the record is watched by its lock
// and its name, and one that stays unread for the longest watch (seven
// seconds, or the read under way then where each read is slow) leaves this
// workstation refusing to write, in words that say so.
// No clock is ever compared, only counters, so workstations whose clocks
// disagree are alike. Of two workstations that start together, the one that
// looks later finds the other's record; the records made after a
// workstation's look are looked at again before its first write, no sooner
// than a quarter of a second after its own record was made, so that both
// find each other before either writes.
// The previous release laid its records out alike but held its lock on the
// record's first byte. A record whose lock at 1 GiB is free and whose first
// byte another holds (asked of the system, never taken: that release writes
// its counter there) is a workstation of that release, alive: it knows
// nothing of this release's lock and would take this one for a workstation
// its locks do not reach. This workstation writes nothing, and says so as
// what it is, never as a share to put right; its mark in this workstation's
// record is told the same way. A record of that release whose lock is free
// is watched and cleared as any other.
// A record of another computer whose counter stood still is one the folder
// was copied with (or left with, that computer stopped at work): the
// computer and the process are kept (VmxPostazioniInterrotte) before the
// record is cleared, for the user to be told and the archives checked.
// A workstation whose own record cannot be made or kept written (a folder
// it may not write, a file system without locks) would be seen by nobody: it
// writes nothing either, and says why.
//
// A workstation that finds one it cannot be kept apart from writes a mark
// into the other's record (its own host name and process id) and writes
// nothing more through the archive layer; the other reads the mark in its
// own record at its next write, and at its next tick if sooner, and stops
// writing too. Both tell the user the same words, each naming the other.
//
// Until the watch is over every write of the archive layer waits for its
// outcome; before any presence is started (the installation tool, the
// tests of the layer) nothing waits and nothing is refused.
#include <QString>

#include <functional>
#include <vector>

// Makes this workstation present in `cartella` and looks at the records of
// the others there, on a thread of its own: it returns at once, and the
// first write waits for the outcome (a few milliseconds where every other
// record's lock is held or there is none, a few seconds where a record's
// lock is free and its counter is watched). Called again for another
// folder, the presence moves there; for the same folder, it does nothing.
void VmxPresenza(const QString& cartella);
// The presence ended: its thread stopped, its record removed, every write
// allowed again. Done by itself at the end of the process.
void VmxFinePresenza();
// Looks again at the other workstations' records in `cartella` and waits for
// the outcome (a few seconds where a record's lock is free): "" when every
// other workstation's locks reach this one, or the words for the user.
QString VmxControllaPostazioni(const QString& cartella);
// The words for the user once this workstation knows that its locks do not
// reach another's; "" until then.
QString VmxPostazioniSeparate();
// The same, once the look at start-up is over (waited for): what a mark
// another workstation left in the folder says is known only then.
QString VmxEsitoPostazioni();
// `f` is called once, on whatever thread finds it, with the words, when this
// workstation comes to know that its locks do not reach another's (nullptr:
// nobody is told but through the refused writes).
void VmxAvvisoPostazioni(std::function<void(const QString&)> f);
// The words, naming the other workstation (host name and process id) and the
// folder.
QString VmxTestoPostazioni(const QString& altra, const QString& cartella);
// The words for a workstation of the previous release at work in the
// folder: "una postazione con una versione precedente di Vesko", named, and
// what to do (update it or close it).
QString VmxTestoVersionePrecedente(const QString& altra, const QString& cartella);

// A workstation of another computer whose record was found left behind,
// its counter still: the folder was copied, or left, while it was at work.
struct VmxPostazioneInterrotta {
    QString computer;  // its host name
    QString processo;  // its process id
};
// Those the looks of this presence found, once the look at start-up is over
// (waited for): empty where there were none.
std::vector<VmxPostazioneInterrotta> VmxPostazioniInterrotte();

// ---- the long work a workstation runs -------------------------------------
// A workstation at a long work (a repair, a rebuild, a backup) holds
// archives for a while. Its record carries the work's name, so that a
// workstation waiting for one of those archives tells its user whom and what
// it waits for. A record of an older program carries none.

// The work this workstation runs from now ("" none), written into its
// record; nothing where this process has no presence of its own.
void VmxLavoroPostazione(const QString& lavoro);
// The work named for as long as it lives, then none again (or the one that
// ran before it).
class VmxLavoroInCorso {
public:
    explicit VmxLavoroInCorso(const QString& lavoro);
    ~VmxLavoroInCorso();
    VmxLavoroInCorso(const VmxLavoroInCorso&) = delete;
    VmxLavoroInCorso& operator=(const VmxLavoroInCorso&) = delete;

private:
    QString prima_;
};
// The work named last by this process ("" none).
QString VmxLavoroPostazione();

// Whom a workstation waits for.
struct VmxDetentore {
    QString postazione;  // "<host> (processo <pid>)"; "" when not known
    QString lavoro;      // the work it runs, from its record; "" when none or not known
};
// Who holds archive `nome` (a path without extension) in its folder, where
// it can be told: a process of this computer that holds the archive's own
// lock, found among the locks the system lists; otherwise, or for a lock of
// another computer, the one other workstation present in the folder that
// runs a long work, when there is one alone. Empty when not known. For a
// record's lock (`record`), which the system lists under no process, only
// the latter.
VmxDetentore VmxChiTiene(const QString& nome, bool record = false);
