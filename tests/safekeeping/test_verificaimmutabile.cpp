// An archive that cannot be written (an immutable file) does not stop the
// verification, which writes nothing: every archive is read. The work that
// writes is refused before it starts, naming the real cause.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QListWidget>

#include "companies/manutenzioneprova.h"
#include "safekeeping/vall.h"
#include "archives/permessi.h"
#include "support/risponditore.h"

namespace verificaimmutabile {

// The immutable attribute set on a file for as long as it lives (false when
// this file system or account cannot set it).
class Immutabile {
public:
    explicit Immutabile(const QString& file) : file_(QFile::encodeName(file)) { fatto_ = imposta(true); }
    ~Immutabile() {
        if (fatto_) imposta(false);
    }
    bool fatto() const { return fatto_; }

private:
    bool imposta(bool si) {
        const int fd = ::open(file_.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flag = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flag) == 0;
        if (ok) {
            flag = si ? flag | FS_IMMUTABLE_FL : flag & ~FS_IMMUTABLE_FL;
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flag) == 0;
        }
        ::close(fd);
        return ok;
    }
    QByteArray file_;
    bool fatto_ = false;
};

QStringList righeelenco(QWidget& w) {
    QStringList l;
    auto* lista = w.findChild<QListWidget*>("List1");
    for (int i = 0; i < lista->count(); ++i) l << lista->item(i)->text();
    return l;
}

}  // namespace verificaimmutabile

TEST_F(ManutenzioneProva, VerificaLeggeAncheUnArchivioImmutabile) {
    const QString sd = dirdati + "2003ABsd.isd";
    verificaimmutabile::Immutabile immutabile(sd);
    if (!immutabile.fatto()) GTEST_SKIP() << "attributo immutabile non impostabile qui";
    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Vesko", "Gli archivi sono corretti");
    Vall w(Vall::Tipo::verifica);
    clic(w, "Command1");
    r.verifica();
    QStringList attese;
    for (const QString& n : archiviverifica()) attese << "OK archivio " + n;
    EXPECT_EQ(verificaimmutabile::righeelenco(w), attese);
    cinqueaperti();

    // The rebuild, which writes, is refused with the cause named.
    const QString atteso = "L'utente root non ha il permesso di scrivere:\n" + QDir(dirdati).absolutePath() +
                           "/2003ABsd.isd: file immutabile (attributo i)\nNon è stato modificato nulla. Un file "
                           "immutabile non si può modificare, qualunque siano i suoi permessi: chi amministra il "
                           "computer deve togliergli l'attributo (chattr -i <file>), poi riprovare";
    EXPECT_EQ(rifiutoscrittura({sd}), atteso);
    r.atteso(ui::esclamazione, "Vesko", atteso);
    Vall w2(Vall::Tipo::ricostruzione);
    clic(w2, "Command1");
    r.verifica();
    EXPECT_TRUE(verificaimmutabile::righeelenco(w2).isEmpty());
    cinqueaperti();
}
