#pragma once
// How the program makes, opens and replaces files in a data folder that
// several user accounts of one group may share (the folder in the shop's
// group, setgid, every account's umask 002):
// - a file is made with the modes a plain creation under the account's
//   umask gives (0666 less the umask), so it takes the folder's group where
//   the folder is setgid, and every account of the group writes what any
//   other made; nothing is world-writable unless the umask says so;
// - a file that takes the place of another is never narrower than the one
//   it replaces;
// - a symbolic link in the folder is never followed: opening, creating,
//   locking, changing the mode of or replacing a file through one is
//   refused, and the link is named in words;
// - the mode of a file is changed only on a file this process has just
//   made.
// The archive layer, the zip extraction and the works on whole archives all
// keep to it through these functions.
#include <QByteArray>
#include <QString>

#include <sys/types.h>

class QFile;

// 0666 less this process's umask: the modes a plain creation gives.
mode_t modicreazione();

// open(2) of `percorso` that never follows a symbolic link in its last name
// (O_NOFOLLOW and O_CLOEXEC are added to `flag`); a file it makes gets 0666
// less the umask. -1 with errno set on failure: ELOOP for a link, whose name
// collegamentorifiutato() then gives. With `creato`, O_CREAT without O_EXCL
// tells whether this open made the file.
int aprifile(const QString& percorso, int flag, bool* creato = nullptr);

// `f` open for reading on `percorso` as aprifile opens it: never through a
// link.
bool apriinlettura(QFile& f, const QString& percorso);

// True when a symbolic link stands at `percorso` (its last name): the name
// is then kept for collegamentorifiutato().
bool collegamento(const QString& percorso);

// The last link this thread refused (aprifile, collegamento, the archive
// layer's files), as a path; "" when none.
QString collegamentorifiutato();
void segnacollegamento(const QString& percorso);

// The refusal of the link `percorso`, in words.
QString testocollegamento(const QString& percorso);

// The modes of the file open in `fd`, which this process has just made to
// take the place of `sostituito`: at least those of `sostituito` (its
// world-write bit excepted) and its group where this account may give it.
// Nothing is done when `sostituito` is not there or is a link.
void comesostituito(int fd, const QString& sostituito);
// The same for the file `nuovo`, made by this process: false when it is a
// link or is not this account's.
bool comesostituito(const QString& nuovo, const QString& sostituito);

// The system's error `e` (an errno value) in words, for a message that
// names a file that could not be opened or read.
QString testoerrore(int e);

// Syncs the folder holding `file`: a name made, renamed or removed there
// survives a power cut. False when the folder could not be synced.
bool sincronizzacartella(const QString& file);

// Whether the descriptor `fd` is still the file named `percorso` (not a
// link): nobody removed or replaced it since it was opened.
bool stessofile(int fd, const QString& percorso);
// `n` bytes of `b` written whole to `fd` from offset `dove`, a write cut by
// a signal taken up again. False when one fails.
bool scrivitutto(int fd, const char* b, qint64 n, off_t dove);
// `percorso` replaced whole by `dati`, synced with its folder: a kill
// meanwhile leaves the old file or the new one. The new file is made beside
// it as above; a link at `percorso` is refused (false).
bool scriviintero(const QString& percorso, const QByteArray& dati);

// What scriviintero puts on the disk, told to a test as it happens: the new
// file synced (its name aside), renamed into place (the name it takes), its
// folder synced (the file's path). A power cut keeps a replacement only once
// all three happened in that order. Null (the default) tells nobody.
enum class PassoScrittura { filesincronizzato, rinominato, cartellasincronizzata };
using OsservaScrittura = void (*)(PassoScrittura passo, const QString& percorso);
void osservascritture(OsservaScrittura osserva);
