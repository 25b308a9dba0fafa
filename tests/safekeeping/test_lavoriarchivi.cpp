// Whole-archive work at two workstations on one folder: a lock file that
// cannot be used refuses the work, one removed under a running work keeps the
// other out all the same, a file one user's work made has the modes of that
// user's mask and no work changes them; a whole-folder restore keeps the
// folder's companies it does not bring.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>

#include <functional>
#include <optional>

#include "companies/altrapostazione.h"
#include "companies/altroutente.h"
#include "companies/archiviazienda.h"
#include "safekeeping/back1.h"
#include "companies/lavoriarchivi.h"
#include "safekeeping/manutenzione.h"
#include "companies/manutenzioneprova.h"
#include "safekeeping/ripristino.h"
#include "safekeeping/vall.h"
#include "support/risponditore.h"

namespace lavoriarchivi {

const QString testoripristino =
    "Un ripristino degli archivi è in corso in un'altra postazione: riprovare quando è finito";

// The refusal of a lock file that is there but cannot be used.
QString testofilenonusabile(const QString& file) {
    return "Il file " + file +
           ", che esclude le altre postazioni durante backup, ripristini e manutenzione degli archivi, non può essere "
           "aperto in scrittura e bloccato: non è stato fatto nulla. Quando nessuna postazione lavora sugli archivi, "
           "eliminarlo (anche se è una cartella) oppure renderlo leggibile e scrivibile da tutti gli utenti del "
           "programma, poi riprovare";
}

void scrivicampo(QWidget& w, const char* campo, const QString& testo) { w.findChild<QLineEdit*>(campo)->setText(testo); }

// Every archive data file of `cartella` whose name holds `parte`, with its
// bytes.
QMap<QString, QByteArray> filearchivi(const QString& cartella, const QString& parte = {}) {
    QMap<QString, QByteArray> m;
    for (const QString& f : QDir(cartella).entryList({"*" + parte + "*.isd"}, QDir::Files)) {
        QFile file(QDir(cartella).filePath(f));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << f.toStdString();
        m[f] = file.readAll();
    }
    return m;
}

// The names of the register of `cartella`, in name order.
QStringList registro(const QString& cartella) {
    QStringList nomi;
    for (const auto& l : tutti<recazienda>(cartella + "dataz"))
        if (!l.record.ragionesociale.isEmpty()) nomi << l.record.ragionesociale;
    nomi.sort();
    return nomi;
}

// The works at this workstation, through their windows, and the boxes each
// shows after the refusal.
struct LavoroProva {
    const char* nome;
    std::function<void()> esegui;
    QStringList dopo;
};

class LavoriArchivi : public ManutenzioneProva {
public:
    void SetUp() override {
        ManutenzioneProva::SetUp();
        ASSERT_EQ(salvaarchivi(zip, vocibackup(mascherebackup("2003", "AB", false)), {},
                               commentobackup("2003", "AB", false)),
                  codicezip::fatto);
    }

    std::vector<LavoroProva> lavori() const {
        return {
            {"backup",
             [this] {
                 Back1 w;
                 scrivicampo(w, "text1", dir.filePath("durante"));
                 clic(w, "Command1");
             },
             {"Il backup non è stato effettuato"}},
            {"ripristino",
             [this] {
                 Back2 w;
                 scrivicampo(w, "text1", zip);
                 clic(w, "Command2");
             },
             {"Il ripristino non è stato effettuato"}},
            {"verifica",
             [] {
                 Vall w(Vall::Tipo::verifica);
                 clic(w, "Command1");
             },
             {}},
            {"ricostruzione",
             [] {
                 Vall w(Vall::Tipo::ricostruzione);
                 clic(w, "Command1");
             },
             {}},
        };
    }

    QString file() const { return dirdati + "lavoriarchivi.lck"; }
    QString zip = dir.filePath("ab.zip");
};

}  // namespace lavoriarchivi

using lavoriarchivi::LavoriArchivi;

// While a restore holds the folder at the other workstation, its lock file
// is spoilt: a directory in its place, a file this user may not write (run
// as a plain user where the test runs as the administrator, who may write
// any file), the file removed. Backup, restore, verification and rebuild at
// this workstation are each refused in words, and write nothing: the first
// two naming the file and what to do, the removed file by what runs at the
// other workstation.
TEST_F(LavoriArchivi, UnFileDiBloccoGuastoNonLasciaLavorareSenzaEsclusione) {
    using namespace lavoriarchivi;
    const QString nonusabile = testofilenonusabile(file());
    enum class Guasto { cartella, nonscrivibile, rimosso };
    const struct {
        Guasto guasto;
        const char* nome;
        QString rifiuto;
    } casi[] = {
        {Guasto::cartella, "una cartella al suo posto", nonusabile},
        {Guasto::nonscrivibile, "un file non scrivibile", nonusabile},
        {Guasto::rimosso, "il file rimosso", testoripristino},
    };
    condividi(dir.path());
    const auto prima = filearchivi(dirdati);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(QFile::exists(file()));
        AltraPostazione ripristino(
            [] {
                static std::optional<LavoroArchivi> lavoro;
                lavoro.emplace(dirdati, Lavoro::ripristino);
                return lavoro->preso();
            },
            [] { return 0; });
        ASSERT_TRUE(ripristino.pronta());
        std::optional<uid_t> utente;
        const QByteArray f = QFile::encodeName(file());
        switch (c.guasto) {
        case Guasto::cartella:
            ASSERT_TRUE(QFile::remove(file()));
            ASSERT_TRUE(QDir().mkdir(file()));
            break;
        case Guasto::nonscrivibile:
            // As a file an older program left with its user's mask.
            if (geteuid() == 0) {
                ASSERT_EQ(chmod(f.constData(), 0644), 0);
                utente = 65534;
            } else {
                ASSERT_EQ(chmod(f.constData(), 0444), 0);
            }
            break;
        case Guasto::rimosso:
            ASSERT_TRUE(QFile::remove(file()));
            break;
        }
        for (const LavoroProva& l : lavori()) {
            SCOPED_TRACE(l.nome);
            EXPECT_EQ(altrove(l.esegui, utente), (QStringList{c.rifiuto} + l.dopo).join('\n'));
        }
        EXPECT_FALSE(QFile::exists(dir.filePath("durante.zip")));
        EXPECT_TRUE(filearchivi(dirdati) == prima);
        EXPECT_EQ(ripristino.termina(), 0);
        // Put right as the refusal says, once no workstation works.
        QDir().rmdir(file());
        QFile::remove(file());
        ASSERT_EQ(salvaarchivi(dir.filePath("dopo.zip"), vocibackup(mascherebackup("2003", "AB", false))),
                  codicezip::fatto);
    }
    cinqueaperti();
}

// A lock file that cannot be made (here in a folder that is not there; a
// folder where nothing may be written is the same) refuses the work in words
// too.
TEST_F(LavoriArchivi, UnFileDiBloccoCheNonSiPuoCreareRifiutaIlLavoro) {
    using namespace lavoriarchivi;
    const QString cartella = dir.filePath("nonesiste") + "/";
    LavoroArchivi lavoro(cartella, Lavoro::backup);
    EXPECT_FALSE(lavoro.preso());
    EXPECT_EQ(lavoro.rifiuto(),
              "Nella cartella dei dati non è possibile creare il file " + cartella +
                  "lavoriarchivi.lck, che esclude le altre postazioni durante backup, ripristini e manutenzione degli "
                  "archivi: non è stato fatto nulla. Rendere la cartella scrivibile da tutti gli utenti del "
                  "programma, poi riprovare");
}

// The lock file a plain user's backup makes has the modes that user's mask
// gives, never more: under a mask that leaves the others nothing to write,
// another user of no common group is refused in words. No work changes its
// modes afterwards, not even its owner's: one an older program left
// writable by everybody stays so, and serves.
TEST_F(LavoriArchivi, IlFileDiBloccoHaIModiDellaMascheraENessunoLiCambia) {
    using namespace lavoriarchivi;
    if (geteuid() != 0) GTEST_SKIP() << "lavorare come altri utenti richiede l'amministratore";
    condividi(dir.path());
    ASSERT_TRUE(QFile::remove(file()));
    const auto backup = [this](const char* nome) {
        return [this, nome] {
            umask(022);
            Back1 w;
            scrivicampo(w, "text1", dir.filePath(nome));
            clic(w, "Command1");
        };
    };
    const auto modi = [this] {
        struct stat st;
        return stat(QFile::encodeName(file()).constData(), &st) == 0 ? st.st_mode & 0777 : 0u;
    };
    EXPECT_EQ(altrove(backup("primo"), 65534), "Operazione effettuata");
    struct stat st;
    ASSERT_EQ(stat(QFile::encodeName(file()).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(modi(), 0644u);
    EXPECT_EQ(altrove(backup("rifiutato"), 65533), testofilenonusabile(file()) + "\nIl backup non è stato effettuato");
    EXPECT_EQ(altrove(backup("secondo"), 65534), "Operazione effettuata");
    EXPECT_EQ(modi(), 0644u);
    EXPECT_FALSE(QFile::exists(dir.filePath("rifiutato.zip")));
    // As an older program left it, open to everybody.
    ASSERT_EQ(chmod(QFile::encodeName(file()).constData(), 0666), 0);
    EXPECT_EQ(altrove(backup("terzo"), 65534), "Operazione effettuata");
    EXPECT_EQ(modi(), 0666u);
    EXPECT_EQ(altrove(
                  [] {
                      Vall w(Vall::Tipo::verifica);
                      clic(w, "Command1");
                  },
                  65533),
              "Gli archivi sono corretti");
    EXPECT_TRUE(QFile::exists(dir.filePath("terzo.zip")));
    cinqueaperti();
}

// A backup of every archive made in another data folder, restored over a
// folder that also holds company ZETA (its year and its layout choice),
// which the backup does not bring: into that folder as "Directory
// alternativa", and as "Posizione originale" after the question. Every
// archive of the backup comes back, ZETA's stay as they were and ZETA stays
// in the register; the closing box names it.
TEST_F(LavoriArchivi, IlRipristinoDiTuttaLaCartellaTieneLeAltreAziende) {
    using namespace lavoriarchivi;
    const QString altra = dir.path() + "-altra/";
    QDir().mkpath(altra);
    for (const QString& f : QDir(dirdati).entryList({"*.isd"}, QDir::Files)) QFile::copy(dirdati + f, altra + f);
    recconto conto;
    conto.descrizione = "Dell'altra cartella";
    conto.tipo = "cc";
    metti(altra + "2003ABpc", "00051", conto);
    const QString tutta = dir.filePath("tutta.zip");
    {
        const CartellaDati la(altra);
        ASSERT_EQ(salvaarchivi(tutta, vocibackup(mascherebackup({}, {}, true)), {}, commentobackup({}, {}, true)),
                  codicezip::fatto);
    }
    ASSERT_EQ(creaarchiviazienda(dirdati, "2003", "ZZ"), 0);
    scrivislot("ZZ", "ZETA", 1, 1);
    ASSERT_EQ(filearchivi(dirdati, "ZZ").size(), 14);
    scriviconto("00051", "Di questa cartella");

    for (const bool originale : {false, true}) {
        SCOPED_TRACE(originale);
        QString cartella = dirdati;
        if (!originale) {
            cartella = dir.filePath("alternativa") + "/";
            QDir().mkpath(cartella);
            for (const QString& f : QDir(dirdati).entryList({"*.isd"}, QDir::Files))
                QFile::copy(dirdati + f, cartella + f);
        }
        const auto zeta = filearchivi(cartella, "ZZ");
        RisponditoreScriptato r;
        Back2 w;
        scrivicampo(w, "text1", tutta);
        if (originale) {
            r.atteso(ui::domanda, "Ripristino archivi", testoaltracartella(altra, dirdati), ui::rok);
        } else {
            clic(w, "Option2");
            scrivicampo(w, "text2", cartella);
        }
        r.atteso(ui::informazione, "Vesko", "Ripristino effettuato\nAziende mantenute nel registro: ZETA");
        clic(w, "Command2");
        r.verifica();
        cinqueaperti();
        EXPECT_EQ(registro(cartella), QStringList({"Azienda AAAAAAAAA", "Azienda di prova", "ZETA"}));
        EXPECT_TRUE(filearchivi(cartella, "ZZ") == zeta);
        EXPECT_EQ(tutti<recconto>(cartella + "2003ABpc").at(0).record.descrizione, "Dell'altra cartella");
        EXPECT_FALSE(ripristinointerrotto(cartella));
    }
    // The company choice lists ZETA and opens its year.
    EXPECT_EQ(elencoaziende(), QStringList({"Azienda AAAAAAAAA", "Azienda di prova", "ZETA"}));
    EXPECT_EQ(annidisponibili("ZZ"), QStringList({"2003"}));
    QDir(altra).removeRecursively();
}
