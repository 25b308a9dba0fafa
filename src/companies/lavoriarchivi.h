#pragma once
// The exclusion between workstations of the works on a folder's archives,
// and the mark a restore leaves there while it has not ended whole.
#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

// The works on a folder's archives that exclude each other across
// workstations: backups run together, a restore or a maintenance run
// (verification, index rebuild, repair, deletion of a year or a company)
// runs alone. Held from construction to the end of the scope, through an
// advisory lock on a file of the folder, "lavoriarchivi.lck", and one on
// the folder itself, that die with their process.
enum class Lavoro { backup, ripristino, manutenzione };

class LavoroArchivi {
public:
    // Waits `attesa` for the works of other workstations to end; not granted
    // then, rifiuto() names what runs elsewhere. A lock file that cannot be
    // made, opened for writing or locked (a directory in its place, a file
    // this user may not write, a symbolic link, which is never followed)
    // grants nothing either: rifiuto() names the file and what to do, and
    // nothing may be written.
    LavoroArchivi(const QString& cartella, Lavoro lavoro,
                  std::chrono::milliseconds attesa = std::chrono::seconds(2));
    ~LavoroArchivi();
    LavoroArchivi(const LavoroArchivi&) = delete;
    LavoroArchivi& operator=(const LavoroArchivi&) = delete;
    bool preso() const { return rifiuto_.isEmpty(); }
    const QString& rifiuto() const { return rifiuto_; }

private:
    QByteArray file_;
    bool solo_ = false;
    int fd_ = -1;
    int cartellafd_ = -1;
    QString rifiuto_;
};

// The refusal of a work while `altro` runs at another workstation.
QString testolavoroincorso(Lavoro altro);
// True while a restore into `cartella` runs, at any workstation.
bool ripristinoincorso(const QString& cartella);
// The refusal while a restore or a maintenance run works on `cartella` at
// another workstation, or waits to; "" when none does. Asked before a look
// at archives such a work may hold, which would wait for it.
QString ripristinoomanutenzione(const QString& cartella);
// A maintenance window's refusal, told to the user; true when granted.
bool manutenzioneconcessa(std::optional<LavoroArchivi>& lavoro);

// The mark of a restore into `cartella` begun and not ended whole: while a
// restore runs there it is that restore's, and only once none runs does it
// tell one that stopped. What the mark keeps for the restore run again is
// MemoriaRipristino's (ripresaripristino.h).
QString segnoripristino(const QString& cartella);
bool ripristinointerrotto(const QString& cartella);
QString testoripristinointerrotto();
// False, after telling the user, while a restore into `cartella` runs at a
// workstation, or is interrupted: its archives are a mix of the backup's and
// the old ones and must not be used until the restore is run again.
bool archiviusabili(const QString& cartella);
