#pragma once
// Internals shared by the files of the archive layer.
#include <sqlite3.h>

#include <QString>

#include <map>
#include <memory>
#include <vector>

#include "platform/file/filecartella.h"
#include "platform/isam/record.h"

namespace isam {

// Maps an SQLite result (and the OS error behind it) to an archive status.
qint16 statodasqlite(int rc, sqlite3* db);
// Maps an errno value to an archive status.
qint16 statodaerrno(int e);

// Opens an archive's data file with our pragmas; nullptr and a status on failure.
sqlite3* apridb(const QString& file, bool scrittura, qint16& stato);
// The file change counter (header bytes 24-27) of the main file of `db`,
// read through the connection's own file: false when it does not read.
bool leggicontatore(sqlite3* db, quint32& contatore);
// The main file of `db`, whose read transaction is open, byte for byte into
// `copia` (made, or brought up to date where an earlier copy is there):
// under the read lock the file is a whole database, copied in the least
// time the lock can be held for. 0 or the status.
qint16 copiaintera(sqlite3* db, const QString& copia);
// The name of the SQLite file layer of the folder holding `file` (created on
// first use, kept for the run): it names the folder's files to SQLite by their
// file names alone, so that a journal written under one path of the folder is
// recovered under any other.
const char* vfsper(const QString& file);
// True when the journal of the data file `file` names a super-journal of an
// older version that exists neither at its path nor in the file's folder:
// whether that transaction committed cannot be told.
bool giornaleirrisolvibile(const QString& file);
// True when the hot journal of `file` would be played back: it names no
// super-journal, or one that is there (its commit undecided).
bool giornaledaapplicare(const QString& file);
// The work folders ("<archive>.riparazione") of repairs stopped before their
// end, removed where no repair is at work on their archive.
void sgombrariparazioni(const QString& cartella);
// The work folder of a repair of archive `nome` ("<nome>.riparazione"), gone
// with everything in it; a link in its place or inside it is removed, never
// followed.
void sgombrariparazione(const QString& nome);
// VmxPulisciCartella, once per folder and run.
void pulisciunavolta(const QString& cartella);
// Applies the connection settings: rollback journal, full sync, busy wait.
int impostadb(sqlite3* db);
// The same for a connection on `file`: without syncs in a folder set aside
// (VmxCartellaProvvisoria).
int impostadb(sqlite3* db, const QString& file);
// One step of the wait for a busy archive, after `volte` steps: pauses and
// gives true, or false once the wait (VmxDurataAttesa) is over. The hook of
// the waits is called meanwhile with `archivio`, or where that is "" with
// the archive SQLite last found locked (notaoccupato).
bool attesaoccupato(int volte, const QString& archivio = QString());
bool passoattesa(int volte, const QString& archivio);
// The data file whose lock the file layer found held by another, just now
// on this thread.
void notaoccupato(const char* percorso);

struct Meta {
    QString specifica;
    std::vector<VmxCampo> campi;
    int lunghezzachiave = 0;
    qint32 opzioni = 0;
    std::vector<int> indici;  // 1-based numbers of the indexed fields
};
// Reads the archive's description from the schema `schema` of `db`.
bool leggimeta(sqlite3* db, const char* schema, Meta& m);
// The description from its entries ("specifica", "lunghezzachiave",
// "opzioni"): false when they do not make one.
bool metadavoci(const std::map<QByteArray, QString>& voci, Meta& m);

// The index values of a record: for each indexed field, its value cut to the
// key length. False when the record does not match the archive's field list.
bool valoriindice(const Meta& m, const VmxRecord& r, std::vector<QByteArray>& valori);

// Creates the tables of an archive in `db` (already open on a new file).
int creaschema(sqlite3* db, const Meta& m);

// Whether `file` lies in a folder set aside (VmxCartellaProvvisoria): its
// connections commit without syncs.
bool inprovvisoria(const QString& file);
// The connections kept after a close of files in folder `cartella` closed.
void scartaritiratecartella(const QString& cartella);

// 0 when this workstation may write, 20 when its locks do not reach another
// workstation's ("platform/isam/postazioni.h"): waits meanwhile for the watch
// of the records whose lock was free.
qint16 postazioniammesse();
// A write refused so, noted by the file layer for statodasqlite, which gives
// 20 for the failure that follows and forgets it.
void notarifiuto();
bool rifiutatapostazioni();

QString filedati(const QString& nome);  // "<nome>.isd"
QString nomesenzaisd(const QString& archivio);  // strips a trailing ".isd"

}  // namespace isam
