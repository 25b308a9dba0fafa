#pragma once
// The rollback journal beside an archive file judged before SQLite plays it
// back: only the file's own journal is played; any other is set aside.
#include <QString>
#include <QStringList>

#include <sqlite3.h>

namespace isam {

enum class Giornale { nessuno, proprio, estraneo };

// What the journal beside the data file `file` (open as `f`, the base
// layer's file, under a lock that keeps writers off) is to it: none that
// SQLite would play, the file's own (its saved first page was the file's
// and its original size fits the file), or any other.
Giornale giudicagiornale(sqlite3_file* f, const QString& file);

// Called by the archive layer's file system where SQLite is about to judge
// a hot journal of the data file `file` (open as `f`, holding the shared
// lock): a journal not the file's own is set aside; before the file's own is
// played, the file as it is is copied where conservaprimadelgiornale said.
// True when a journal not the file's own could not be moved: SQLite is
// then told a writer is at work, and plays nothing.
bool esaminagiornale(sqlite3_file* f, const QString& file);

// The journal of `file` set aside as "<archive>.giornale-estraneo" (then
// "…2", "…3"): its new path, "" when it could not be moved.
QString mettidaparte(const QString& file);

// A `-wal` or `-shm` beside `file`, moved aside as "<archive>.giornale-wal"
// and "<archive>.indice-wal" (then "…2", "…3") before SQLite can see it: the
// archives are never in that mode, so such a file came by a hand copy (of
// another archive, of another moment) and would be played into this one.
void mettidapartewal(const QString& file);

// What a file set aside is, by its name.
enum class Messodaparte { giornale, wal, indicewal };
Messodaparte tipomessodaparte(const QString& messo);

// The files of `file` set aside by this process since last asked.
QStringList giornalimessidaparte(const QString& file);

// Before its own hot journal is played back into `file`, the file as it is
// (and the journal) is copied to `copia` ("" for no copy).
void conservaprimadelgiornale(const QString& file, const QString& copia);
// Where that copy was made ("" when none was).
QString copiaprimadelgiornale(const QString& file);

}  // namespace isam
