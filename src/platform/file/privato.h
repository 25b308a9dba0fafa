#pragma once
// What the program writes outside its data folder, in folders that other
// accounts of the computer may write too (the system's temporary folder,
// the folder a backup is written to):
// - nothing of it can be read by another account: every work folder is
//   made with mkdtemp or mkdir 0700, every file in it 0600;
// - no name there is trusted: the program makes its names itself, never
//   sweeps such a folder by a prefix, and removes only what it made, found
//   in its own folder and checked as this account's (owner, a regular file
//   or a directory, no link) before it is opened or removed;
// - a removal walks with descriptors (openat, unlinkat, O_NOFOLLOW,
//   O_DIRECTORY): a folder that turns into a link half-way is never
//   entered, only its name goes;
// - a lock file there is opened non-blocking and used only when it is a
//   regular file: a pipe planted under its name never hangs the program.
//
// The account's own folder is "<temporary folder>/vesko-<uid>", 0700. It is
// used only when it is a directory of this account's that no other account
// may enter, in a temporary folder where nobody else can rename it (sticky,
// as /tmp is, or writable by this account alone); what stands under that
// name otherwise is left as it is, and the work goes to a private folder of
// its own (mkdtemp).
#include <QByteArray>
#include <QString>
#include <QStringList>

// The account's own folder in the system's temporary folder, made when
// missing; "" when it cannot be had (see above).
QString cartellapropria();

// A folder made with mkdtemp in `genitore`: "<genitore>/<inizio>XXXXXX",
// 0700; "" when it cannot be made.
QString cartellaprivata(const QString& genitore, const QString& inizio);

// Removes `percorso` and everything below it, walking with descriptors; a
// link (at `percorso` or anywhere below) is removed as a name, never
// followed. With `soloproprio`, only what belongs to this account is
// removed (what does not, and the folders holding it, stay). True when
// nothing is left at `percorso`.
bool rimuovialbero(const QString& percorso, bool soloproprio);

// A work folder removed with everything in it (rimuovialbero) when it goes
// out of scope; one not named yet ("") removes nothing.
struct AlberoDaRimuovere {
    QString cartella;
    bool soloproprio = false;
    ~AlberoDaRimuovere() {
        if (!cartella.isEmpty()) rimuovialbero(cartella, soloproprio);
    }
};
// The same for the entry `nome` of the folder open in `cartella`.
bool rimuoviin(int cartella, const QByteArray& nome, bool soloproprio);

// The lock file `nome` of the folder open in `cartella`, opened without
// following a link and without blocking, and locked at once (an OFD write
// lock, or a read lock where this account may only read it): its
// descriptor, -1 when it is not there (errno ENOENT), is no regular file,
// is not this account's (with `soloproprio`), or a live process holds it.
int bloccoavanzo(int cartella, const QByteArray& nome, bool soloproprio);

// An open-file-description lock of the whole file (`tipo` F_WRLCK or
// F_RDLCK), taken at once or not at all: it lives as long as the
// descriptor, whatever else of the process opens or closes the same file.
bool prendiofd(int fd, short tipo);

// A number for a name no other process of the computer is making at the
// same moment (a forked process too).
quint32 numerocasuale();

// A private work folder of this account, for one piece of work: in the
// account's own folder, "<etichetta>.lavoro-<8 hex digits>", held under
// the lock file of that name plus ".blocco" (made first, removed last)
// until it goes out of scope, when the folder and what the work noted are
// removed. A work killed half-way leaves them; `pulisciprivati` removes them
// once no live process holds the lock. When the own folder cannot be had,
// a folder made with mkdtemp in the temporary folder, removed at the end
// (a killed work leaves it, private, to the system's cleaning).
class LavoroPrivato {
public:
    explicit LavoroPrivato(const char* etichetta);
    ~LavoroPrivato();
    LavoroPrivato(const LavoroPrivato&) = delete;
    LavoroPrivato& operator=(const LavoroPrivato&) = delete;

    bool valido() const { return !cartella_.isEmpty(); }
    // The work folder, 0700.
    const QString& cartella() const { return cartella_; }
    // A private folder (0700) that the work makes in `genitore`, outside
    // its own folder, named "<inizio><6 characters>": noted in the lock
    // file before it is made, so that a work killed half-way has it
    // removed too. "" when it cannot be made.
    QString cartellaaccanto(const QString& genitore, const QString& inizio);

private:
    int fd_ = -1;  // the lock file, held
    QString cartella_;
    QString blocco_;
    QStringList accanto_;  // the folders made by cartellaaccanto
    bool propria_ = false;
};

// Removes from the account's own folder the work folders that no live
// process holds, with every folder their lock files note elsewhere (each
// only when it is this account's private directory).
void pulisciprivati();
