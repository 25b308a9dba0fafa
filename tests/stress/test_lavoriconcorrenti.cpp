// Backups, restores and the whole-archive maintenance at two workstations on
// one data folder, each workstation a process of its own working through its
// windows: the later work is refused in words naming what runs at the other
// one, and a backup never holds two moments.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include <atomic>
#include <functional>

#include "safekeeping/back1.h"
#include "companies/altrapostazione.h"
#include "companies/installazioneprova.h"
#include "companies/lavoriarchivi.h"
#include "safekeeping/manutenzione.h"
#include "companies/manutenzioneprova.h"
#include "safekeeping/ripristino.h"
#include "companies/scelta.h"
#include "safekeeping/vall.h"
#include "stress/recordarchivi.h"
#include "support/risponditore.h"

namespace lavori {

const QString testoripristino =
    "Un ripristino degli archivi è in corso in un'altra postazione: riprovare quando è finito";
const QString backupincorso = "Un backup degli archivi è in corso in un'altra postazione: riprovare quando è finito";
const QString manutenzioneincorso =
    "Una verifica, ricostruzione, riparazione o cancellazione di archivi è in corso in un'altra postazione: "
    "riprovare quando è finita";

// Every archive's records by key, as stored.
QMap<QString, QByteArray> archivi(const QString& cartella) { return recordcartella(cartella); }

// The closing message of a company's restore into a folder that has the
// installation archives.
const QString ripristinoconcomuni =
    "Ripristino effettuato\nArchivi comuni a tutte le aziende lasciati come sono: registro delle aziende, codici "
    "iva, condizioni di pagamento, parametri, agenda";

void scrivi(QWidget& w, const char* campo, const QString& testo) { w.findChild<QLineEdit*>(campo)->setText(testo); }

// The person at the other workstation: answers OK, and keeps the last text.
class Muta : public ui::Risponditore {
public:
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        ultimo = m.testo;
        return ui::rok;
    }
    void beep() override {}
    QString ultimo;
};

using Sospesa = PostazioneSospesa;

// Two workstations on one folder. This one works in company AC (so that its
// open archives never hold back the other's restore of AB); AB's backup
// holds account 00051 "Salvata", the folder "Dopo il backup".
class LavoriConcorrenti : public ManutenzioneProva {
public:
    void SetUp() override {
        ManutenzioneProva::SetUp();
        scriviconto("00051", "Salvata");
        zip = dir.filePath("ab.zip");
        ASSERT_EQ(salvaarchivi(zip, vocibackup(mascherebackup("2003", "AB", false)), {},
                               commentobackup("2003", "AB", false)),
                  codicezip::fatto);
        scriviconto("00051", "Dopo il backup");
        ASSERT_EQ(creaarchiviazienda(dirdati, "2003", "AC"), 0);
        scrivislot("AC", "Seconda Srl", 1, 1);
        inazienda("AC");
        QFile www(dirdati + "www");
        ASSERT_TRUE(www.open(QIODevice::WriteOnly));
        www.write("Seconda Srl\r\n");
    }

    // The shared handles of "ct", "pc" and "pr" on company `codice`.
    static void inazienda(const QString& codice) {
        for (qint32* h : {&hct, &hpc, &hpr}) {
            VmxClose(*h);
            *h = 0;
        }
        codazienda = codice;
        ASSERT_EQ(VmxOpen(nomearchivio("ct"), 0, 3, hct, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword), 0);
        ASSERT_TRUE(leggiazienda(codice));
    }

    // AB's account 00051 as stored.
    static QString contoab() {
        for (const auto& l : tutti<recconto>(dirdati + "2003ABpc"))
            if (l.chiave == "00051") return l.record.descrizione;
        return {};
    }

    // "Ripristino archivi" of `file` at this workstation, to the position it
    // was saved from; the boxes expected in `r`.
    static void ripristina(RisponditoreScriptato& r, const QString& file) {
        Back2 w;
        scrivi(w, "text1", file);
        QTest::mouseClick(w.findChild<QPushButton*>("Command2"), Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }

    // "Backup archivi" of the current company at this workstation into
    // `file`.
    static void salva(RisponditoreScriptato& r, const QString& file) {
        Back1 w;
        scrivi(w, "text1", file);
        QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        r.verifica();
    }

    QString zip;
};

// A restore at work at the other workstation, stopped once it has begun to
// replace the archives: the mark is on the disk and the restore alive.
int ripristinofermo(const QString& zip, const std::function<void()>& fermati) {
    EventiZip e;
    bool fermato = false;
    e.sostituzione = [&](int) {
        if (!fermato && QFile::exists(segnoripristino(dirdati))) fermato = true, fermati();
    };
    return ripristinaarchivi(zip, dirdati, e).codice == codicezip::fatto ? 0 : 1;
}

}  // namespace lavori

using lavori::LavoriConcorrenti;

// While A restores: B's company choice and start-up say a restore is under
// way and let B go on; B's backup, verification, index rebuild and repair are
// refused in words and do nothing. Once A's restore ended, B's choice opens
// the company, on the restored archives.
TEST_F(LavoriConcorrenti, DuranteUnRipristinoLAltraPostazioneAspettaEDiceCosa) {
    using namespace lavori;
    Sospesa a([&](const std::function<void()>& fermati) { return ripristinofermo(zip, fermati); });
    ASSERT_TRUE(a.ferma());
    ASSERT_TRUE(QFile::exists(segnoripristino(dirdati)));
    EXPECT_TRUE(ripristinoincorso(dirdati));
    EXPECT_FALSE(ripristinointerrotto(dirdati));

    auto scelta = [](RisponditoreScriptato& r) {
        Scelta w;
        auto* c1 = w.findChild<QComboBox*>("Combo1");
        c1->setCurrentIndex(c1->findText("Azienda di prova"));
        emit c1->activated(c1->currentIndex());
        auto* c2 = w.findChild<QComboBox*>("Combo2");
        c2->setCurrentIndex(c2->findText("2003"));
        QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        r.verifica();
        return w.result() == QDialog::Accepted;
    };
    {
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Ripristino archivi", testoripristino);
        EXPECT_FALSE(scelta(r));
        EXPECT_EQ(codazienda, "AC");
    }
    {
        // The company whose archives are being replaced lists no year.
        RisponditoreScriptato r;
        Scelta w;
        auto* c1 = w.findChild<QComboBox*>("Combo1");
        c1->setCurrentIndex(c1->findText("Azienda di prova"));
        emit c1->activated(c1->currentIndex());
        EXPECT_EQ(w.findChild<QComboBox*>("Combo2")->count(), 0);
    }
    {
        // The start-up goes on, with no restore forced on it.
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Ripristino archivi", testoripristino);
        EXPECT_TRUE(archiviavvio());
        r.verifica();
    }
    {
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Vesko", testoripristino);
        r.atteso(ui::esclamazione, "Vesko", "Il backup non è stato effettuato");
        salva(r, dir.filePath("durante"));
        EXPECT_FALSE(QFile::exists(dir.filePath("durante.zip")));
    }
    for (const auto tipo : {Vall::Tipo::verifica, Vall::Tipo::ricostruzione}) {
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Vesko", testoripristino);
        Vall w(tipo);
        QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(w.findChild<QListWidget*>("List1")->count(), 0);
    }
    {
        RisponditoreScriptato r;
        r.rispostafile(dirdati + "2003ABpc.isd");
        r.atteso(ui::esclamazione, "Vesko", testoripristino);
        Vall3 w;
        QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(w.findChild<QListWidget*>("List1")->count(), 0);
    }

    EXPECT_EQ(a.riprendi(), 0);
    cinqueaperti();
    EXPECT_FALSE(ripristinointerrotto(dirdati));
    EXPECT_EQ(contoab(), "Salvata");
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Attenzione",
             "Non risulta registrato il conto al quale imputare i ricavi dall'emissione fatture. Vedi Parametri di "
             "gestione. Questo dato è molto importante per l'emissione di documenti.");
    EXPECT_TRUE(scelta(r));
    EXPECT_EQ(codazienda, "AB");
}

// While B's backup copies, A's restore is refused and replaces nothing; B's
// backup ends whole, and A's restore run again restores.
TEST_F(LavoriConcorrenti, DuranteUnBackupIlRipristinoERifiutato) {
    using namespace lavori;
    const auto prima = archivi(dirdati);
    const QString durante = dir.filePath("durante.zip");
    Sospesa b([&](const std::function<void()>& fermati) {
        EventiZip e;
        bool fermato = false;
        e.progresso = [&](int) {
            if (!fermato) fermato = true, fermati();
        };
        return salvaarchivi(durante, vocibackup(mascherebackup("2003", "AB", false)), e,
                            commentobackup("2003", "AB", false)) == codicezip::fatto
                   ? 0
                   : 1;
    });
    ASSERT_TRUE(b.ferma());
    {
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Vesko", backupincorso);
        r.atteso(ui::esclamazione, "Vesko", "Il ripristino non è stato effettuato");
        ripristina(r, zip);
    }
    EXPECT_TRUE(archivi(dirdati) == prima);
    EXPECT_FALSE(QFile::exists(segnoripristino(dirdati)));
    cinqueaperti();
    EXPECT_EQ(b.riprendi(), 0);

    // B's backup holds the folder as it was: restored into a folder of its
    // own, it gives it.
    const QString suo = dir.filePath("suo");
    QDir().mkpath(suo);
    ASSERT_EQ(ripristinaarchivi(durante, suo).codice, codicezip::fatto);
    const auto ab = archivi(suo);
    for (auto i = ab.begin(); i != ab.end(); ++i) EXPECT_EQ(prima.value(i.key()), i.value()) << i.key().toStdString();

    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Vesko", ripristinoconcomuni);
    ripristina(r, zip);
    EXPECT_EQ(contoab(), "Salvata");
    cinqueaperti();
}

// While B verifies, rebuilds or repairs, A's restore and A's backup are
// refused in words and do nothing.
TEST_F(LavoriConcorrenti, DuranteUnaManutenzioneRipristinoEBackupSonoRifiutati) {
    using namespace lavori;
    const auto prima = archivi(dirdati);
    Sospesa b([&](const std::function<void()>& fermati) {
        std::optional<LavoroArchivi> lavoro;
        if (!manutenzioneconcessa(lavoro)) return 1;
        fermati();
        return 0;
    });
    ASSERT_TRUE(b.ferma());
    {
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Vesko", manutenzioneincorso);
        r.atteso(ui::esclamazione, "Vesko", "Il ripristino non è stato effettuato");
        ripristina(r, zip);
    }
    {
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Vesko", manutenzioneincorso);
        r.atteso(ui::esclamazione, "Vesko", "Il backup non è stato effettuato");
        salva(r, dir.filePath("durante"));
    }
    {
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Vesko", manutenzioneincorso);
        Vall w(Vall::Tipo::verifica);
        QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        r.verifica();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("durante.zip")));
    EXPECT_TRUE(archivi(dirdati) == prima);
    cinqueaperti();
    EXPECT_EQ(b.riprendi(), 0);
    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Vesko", "Gli archivi sono corretti");
    Vall w(Vall::Tipo::verifica);
    QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    r.verifica();
}

namespace lavori {

// What B's loop tells A: how many backups it made, which said "Operazione
// effettuata".
struct CicloBackup {
    static constexpr int massimo = 4000;
    std::atomic<bool> pronto{false};
    std::atomic<bool> basta{false};
    std::atomic<int> iniziati{0};
    std::atomic<int> fatti{0};
    std::atomic<bool> riuscito[massimo];
};

// The archives of AB's year a backup holds, restored into a folder of its
// own.
QMap<QString, QByteArray> contenuto(const QString& zip, const QString& cartella) {
    QDir().mkpath(cartella);
    if (ripristinaarchivi(zip, cartella).codice != codicezip::fatto) return {{"<non ripristinato>", {}}};
    QMap<QString, QByteArray> m;
    for (const QString& a : VmxArchivi(cartella, "2003AB*")) leggirecord(a, QFileInfo(a).fileName(), m);
    return m;
}

}  // namespace lavori

// B backs up company AB in a tight loop through its window while A restores in
// turn the backups of two moments of AB: every backup of B that says
// "Operazione effettuata" holds one moment whole, and each restore of A is
// done or refused in words.
TEST_F(LavoriConcorrenti, BackupInCicloMentreSiRipristinaTieneUnSoloMomento) {
    using namespace lavori;
    // The second moment differs from the first in the accounts, the counters
    // and the articles.
    recconto c;
    c.descrizione = "Banca";
    c.tipo = "cc";
    metti(dirdati + "2003ABpc", "00052", c);
    recprogressivo p;
    p.valore = 7;
    metti(dirdati + "2003ABpr", "mm", p);
    recarticolo art;
    art.codice = "ART1";
    art.descrizione = "Articolo del secondo momento";
    metti(dirdati + "2003ABma", "ART1", art);
    const QString secondo = dir.filePath("secondo.zip");
    ASSERT_EQ(salvaarchivi(secondo, vocibackup(mascherebackup("2003", "AB", false)), {},
                           commentobackup("2003", "AB", false)),
              codicezip::fatto);
    const auto m1 = contenuto(zip, dir.filePath("m1")), m2 = contenuto(secondo, dir.filePath("m2"));
    ASSERT_NE(m1, m2);

    auto* ciclo = new (mmap(nullptr, sizeof(CicloBackup), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))
        CicloBackup;
    const pid_t b = fork();
    if (b == 0) {
        static Muta muta;
        ui::installarisponditore(&muta);
        Back1 w;
        auto* c1 = w.findChild<QComboBox*>("Combo1");
        c1->setCurrentIndex(c1->findText("Azienda di prova"));
        emit c1->activated(c1->currentIndex());
        auto* ok = w.findChild<QPushButton*>("Command1");
        ciclo->pronto = true;
        int i = 0;
        for (; !ciclo->basta && i < CicloBackup::massimo; ++i) {
            muta.ultimo.clear();
            ciclo->iniziati = i + 1;
            scrivi(w, "text1", dir.filePath("b%1").arg(i));
            QTest::mouseClick(ok, Qt::LeftButton);
            ciclo->riuscito[i] = muta.ultimo == "Operazione effettuata";
            ciclo->fatti = i + 1;
        }
        _exit(0);
    }
    while (!ciclo->pronto) QTest::qWait(1);

    int fatti = 0;
    // 50 restores, each begun once B has begun one more backup: each
    // contends with a backup of B.
    for (int giro = 0; giro < 50; ++giro) {
        SCOPED_TRACE(giro);
        const int iniziati = ciclo->iniziati;
        for (int attesa = 0; ciclo->iniziati == iniziati && attesa < 2000; ++attesa) usleep(1000);
        // The restore "Ripristino archivi" runs, its archives put in place
        // a little apart, so that B's backups fall among them.
        EventiZip eventi;
        eventi.sostituzione = [](int) { usleep(2000); };
        const EsitoRipristino esito = ripristinaarchivi(giro % 2 ? zip : secondo, dirdati, eventi);
        if (esito.codice == codicezip::fatto) {
            ++fatti;
        } else {
            EXPECT_EQ(esito.rifiuto, backupincorso);
        }
    }
    ciclo->basta = true;
    int stato = 0;
    ASSERT_EQ(waitpid(b, &stato, 0), b);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    EXPECT_GE(fatti, 1);
    EXPECT_GE(ciclo->fatti, 50);
    cinqueaperti();

    int riusciti = 0;
    for (int i = 0; i < ciclo->fatti; ++i) {
        if (!ciclo->riuscito[i]) continue;
        ++riusciti;
        SCOPED_TRACE(i);
        const auto m = contenuto(dir.filePath("b%1.zip").arg(i), dir.filePath("v%1").arg(i));
        EXPECT_TRUE(m == m1 || m == m2);
    }
    EXPECT_GE(riusciti, 1);
    munmap(ciclo, sizeof(CicloBackup));
}
