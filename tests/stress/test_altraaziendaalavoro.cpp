// A restore, a repair and the year-end runs of company AB while another
// workstation issues invoices in company AC of the same folder all along:
// AC's archives end exactly as the same invoices issued alone leave them,
// every invoice whole, and the folder's shared archives as they were; what
// AB's run cannot do because AC holds an archive is refused, naming it.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include "year_end/finanno.h"
#include "companies/installazioneprova.h"
#include "companies/lavoriarchivi.h"
#include "safekeeping/manutenzione.h"
#include "safekeeping/ripristino.h"
#include "safekeeping/vall.h"
#include "archives/progressivi.h"
#include "platform/isam/guasti.h"
#include "documents/documentiprova.h"
#include "documents/tipi.h"
#include "stress/figli.h"
#include "stress/recordarchivi.h"
#include "support/risponditore.h"
#include "warehouse/tradocs.h"

namespace altraazienda {

// The archives every company of the folder shares.
const QStringList condivisi{"dataz", "civa", "cpag", "param", "gg", "modulo"};

// Records of the archives of `cartella` whose file names match `maschera`.
QMap<QString, QByteArray> record(const QString& cartella, const QString& maschera) {
    QMap<QString, QByteArray> m;
    for (const QString& a : VmxArchivi(cartella, maschera)) leggirecord(a, QFileInfo(a).fileName(), m);
    return m;
}

QMap<QString, QByteArray> recordcondivisi(const QString& cartella) {
    QMap<QString, QByteArray> m;
    for (const QString& a : condivisi) leggirecord(cartella + a, a, m);
    return m;
}

// The keys whose records differ between two maps, for a readable failure.
QStringList diverse(const QMap<QString, QByteArray>& a, const QMap<QString, QByteArray>& b) {
    QStringList d;
    for (auto i = a.cbegin(); i != a.cend(); ++i)
        if (b.value(i.key()) != i.value() || !b.contains(i.key())) d << i.key();
    for (auto i = b.cbegin(); i != b.cend(); ++i)
        if (!a.contains(i.key())) d << i.key();
    return d;
}

bool richiesto(int fd, int attesa = 0) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, attesa) > 0;
}

// AB's run stops at its first few writes (or maintenance steps, or archives
// replaced) until AC has registered one more invoice: AC works while AB's
// run is half-way, whatever it holds.
struct Intreccio {
    std::function<void()> attendi;
    int attese = 0;
};
Intreccio intreccio;
void passo() {
    if (!intreccio.attendi || intreccio.attese <= 0) return;
    --intreccio.attese;
    intreccio.attendi();
}

// Workstation AC, 2003, in a child process: the five archives the program
// keeps open, then accompanying invoices to Rossi Mario one after another,
// each numbered as the window proposes, until `ferma` speaks or `limite`
// are written (none when negative). Each outcome goes to `esiti`: 'r'
// registered, else 'x' with the box's text on one line.
[[noreturn]] void emette(int limite, int esiti, int ferma) {
    static MutoContato impiegato;
    ui::installarisponditore(&impiegato);
    codazienda = "AC";
    annolavoro = "2003";
    contoricavi = "00099";
    euro = 1;
    if (VmxOpen(dirdati + "dataz", 0, 3, hdataz, VmxPassword) || VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword) ||
        VmxOpen(nomearchivio("ct"), 0, 3, hct, VmxPassword) || VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword) ||
        VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword))
        _exit(4);
    const OpzioneEmissione& o = *opzioneemissione(9);
    for (int n = 0; (limite < 0 || n < limite) && !(ferma >= 0 && richiesto(ferma)); ++n) {
        QString trovata, chiave;
        if (VmxGet(hpr, 0, 1, o.contatore, trovata, chiave, bufprr) != 0) _exit(5);
        Emissione e = DocumentiProva::emissione(9, QString::number(bufprr.valore + 1), "Rossi Mario");
        DocumentiProva::riga(e, 1, "A1", 1, 100, "20");
        DocumentiProva::riga(e, 2, "B2", 2, 10, "10");
        DocumentiProva::slot(e, 1, 100, 20);
        DocumentiProva::slot(e, 2, 20, 2);
        e.editor.totalefattura = 142;
        const int prima = impiegato.messaggi;
        const bool registrato = registradocumento(e, [] { return true; }).esito == EsitoRegistrazione::registrato;
        QByteArray riga = registrato ? QByteArray("r\n") : QByteArray("x ");
        if (!registrato)
            riga += (impiegato.messaggi != prima ? impiegato.ultimo.testo.toUtf8().replace('\n', ' ') : QByteArray()) + '\n';
        if (write(esiti, riga.constData(), size_t(riga.size())) != riga.size()) _exit(3);
    }
    _exit(0);
}

class AltraAziendaAlLavoro : public InstallazioneProva {
public:
    static void SetUpTestSuite() {
        preparamodello([] {
            for (const auto& v : catalogo()) {
                if (v.ambito != Ambito::installazione || v.codice == "dataz" || esistearchivio(nomearchivio(v.codice)))
                    continue;
                EXPECT_EQ(VmxCreate(nomearchivio(v.codice), v.lunghezzachiave, v.opzioni, 0, 0, v.specifica), 0)
                    << v.codice.toStdString();
            }
            for (int j = 0; j < 25; ++j) {
                reccodiceiva c;
                if (j == 1) c = {"20", 20, 0, "Aliquota 20"};
                if (j == 2) c = {"10", 10, 0, "Aliquota 10"};
                metti(nomearchivio("civa"), j == 0 ? QString("0") : QStringLiteral("%1").arg(j, 2, 10, QLatin1Char('0')),
                      c);
            }
            reccondizionepagamento c;
            c.descrizione = "30-60 gg";
            c.tipo = "rd";
            c.numerorate = 2;
            c.primarata = 1;
            metti(nomearchivio("cpag"), "01", c);
            // AC, 2003: the customer, the revenue account, two articles.
            EXPECT_EQ(creaarchiviazienda(dirdati, "2003", "AC"), 0);
            const QString pc = dirdati + "2003ACpc", ma = dirdati + "2003ACma";
            recconto rossi;
            rossi.descrizione = "Rossi Mario";
            rossi.tipo = "c";
            rossi.pagamento = "30-60 gg";
            metti(pc, "00001", rossi);
            recconto ricavi;
            ricavi.descrizione = "Ricavi vendite";
            ricavi.tipo = "cc";
            metti(pc, "00099", ricavi);
            for (const char* a : {"A1", "B2"}) {
                recarticolo r;
                r.codice = a;
                r.descrizione = QStringLiteral("Articolo ") + a;
                r.esistenzainiziale = r.esistenza = r.disponibilita = 1000000;
                metti(ma, a, r);
            }
            // AB, 2002: an open customer deadline and an open order
            // confirmation for the carry-overs into 2003.
            EXPECT_EQ(creaarchiviazienda(dirdati, "2002", "AB"), 0);
            recscadenzacliente s;
            s.numerofattura = "7";
            s.datafattura = "20021115";
            s.intestatario = "00051";
            s.importo = 250;
            s.datascadenza = "20021231";
            s.chiaveconto = s.intestatario + s.datascadenza;
            s.tipo = "rd";
            metti(dirdati + "2002ABsd", chiaveotto(1), s);
            recdocumento d;
            d.numero[2] = "00005";
            d.data[2] = "20021210";
            d.intestatario = "00051";
            d.codice[1] = "A1";
            d.descrizione[1] = "Articolo A1";
            d.quantita[1] = 3;
            d.prezzo[1] = 10;
            d.importo[1] = 30;
            metti(dirdati + "2002ABxx", "00000001", d);
            recarticolo a1;
            a1.codice = "A1";
            a1.descrizione = "Articolo A1";
            metti(dirdati + "2003ABma", "A1", a1);
        });
    }

    void SetUp() override {
        InstallazioneProva::SetUp();
        ASSERT_EQ(VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword), 0);
        ASSERT_TRUE(iniziale.isValid());
        ASSERT_TRUE(modello.copia(iniziale.path()));
    }
    void TearDown() override {
        VmxClose(hciva);
        hciva = 0;
        InstallazioneProva::TearDown();
    }

    // This workstation's archives closed and opened again (what the
    // maintenance windows do around their work).
    static void chiudiqui() {
        for (qint32* h : {&hdataz, &hciva, &hct, &hpc, &hpr}) {
            VmxClose(*h);
            *h = 0;
        }
    }
    static void apriqui() {
        ASSERT_EQ(VmxOpen(dirdati + "dataz", 0, 3, hdataz, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("ct"), 0, 3, hct, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword), 0);
    }

    // AB's `lavoro` run at this workstation while workstation AC issues
    // invoices: AC has issued some before it starts and issues some more
    // after it ends. Then AC's archives are compared with those the same
    // number of invoices leaves in a copy of the folder where nothing else
    // ran, and the shared archives with what they held before `lavoro`.
    void conacalavoro(const std::function<void()>& lavoro) {
        const auto condivisiprima = recordcondivisi(dirdati);
        int esiti[2], ferma[2];
        ASSERT_EQ(pipe(esiti), 0);
        ASSERT_EQ(pipe(ferma), 0);
        chiudiqui();
        std::fflush(nullptr);
        const pid_t ac = fork();
        if (ac == 0) {
            close(esiti[0]);
            close(ferma[1]);
            emette(-1, esiti[1], ferma[0]);
        }
        close(esiti[1]);
        close(ferma[0]);
        apriqui();
        QByteArray letti;
        auto leggi = [&](int righe) {
            char c = 0;
            while (letti.count('\n') < righe && read(esiti[0], &c, 1) == 1) letti += c;
        };
        leggi(3);
        const int primadellavoro = int(letti.count('\n'));
        intreccio.attese = 3;
        intreccio.attendi = [&] {
            // Bounded: AC held up behind AB's run reports its refusal well before.
            if (richiesto(esiti[0], 30000)) leggi(int(letti.count('\n')) + 1);
        };
        VmxDopoScrittura(passo);
        VmxDuranteManutenzione(passo);
        lavoro();
        VmxDopoScrittura(nullptr);
        VmxDuranteManutenzione(nullptr);
        intreccio = {};
        // What AC registered while AB's run went on.
        durante = int(letti.count('\n')) - primadellavoro;
        RecordProperty("durante", durante);
        leggi(int(letti.count('\n')) + 3);
        char c = 1;
        EXPECT_EQ(write(ferma[1], &c, 1), 1);
        leggi(1 << 30);
        close(esiti[0]);
        close(ferma[1]);
        int stato = 0;
        ASSERT_EQ(waitpid(ac, &stato, 0), ac);
        ASSERT_TRUE(WIFEXITED(stato));
        ASSERT_EQ(WEXITSTATUS(stato), 0);

        // Every invoice registered, before, during and after AB's run.
        const QList<QByteArray> righe = letti.split('\n');
        int registrate = 0;
        for (const QByteArray& r : righe) {
            if (r.isEmpty()) continue;
            EXPECT_EQ(r, "r") << "fattura in AC non registrata: " << r.toStdString();
            if (r == "r") ++registrate;
        }
        EXPECT_GE(registrate, primadellavoro + 3);
        RecordProperty("fattureac", registrate);

        // The same invoices issued alone, in the copy taken before.
        {
            const QString qui = dirdati;
            dirdati = iniziale.path() + '/';
            int pipa[2];
            ASSERT_EQ(pipe(pipa), 0);
            std::fflush(nullptr);
            const pid_t sola = fork();
            if (sola == 0) {
                close(pipa[0]);
                emette(registrate, pipa[1], -1);
            }
            close(pipa[1]);
            QByteArray sole;
            char b = 0;
            while (read(pipa[0], &b, 1) == 1) sole += b;
            close(pipa[0]);
            int s = 0;
            EXPECT_EQ(waitpid(sola, &s, 0), sola);
            EXPECT_EQ(sole.count("r\n"), registrate);
            dirdati = qui;
        }
        const auto attese = record(iniziale.path() + '/', "2003AC*.isd");
        const auto trovate = record(dirdati, "2003AC*.isd");
        EXPECT_EQ(diverse(attese, trovate), QStringList());
        EXPECT_EQ(attese.size(), trovate.size());
        for (const QString& a : VmxArchivi(dirdati, "2003AC*.isd")) {
            QString messaggio;
            qint32 risultato = 0;
            EXPECT_EQ(VTVal(a, messaggio, 0, risultato, QString()), 0) << a.toStdString() << messaggio.toStdString();
        }
        EXPECT_EQ(diverse(condivisiprima, recordcondivisi(dirdati)), QStringList());
    }

    QTemporaryDir iniziale;
    // The invoices AC registered while AB's run went on.
    int durante = 0;
};

}  // namespace altraazienda

using altraazienda::AltraAziendaAlLavoro;

// The restore of a backup of AB (`maschere`) while AC issues invoices, AC
// going on between the archives it puts back; AB changed after the backup,
// and the folder's VAT table too. Its outcome, and AB before the backup and
// before the restore.
struct Ripristino {
    EsitoEstrazione esito;
    QMap<QString, QByteArray> backup, dopo;
};

class RipristinoConAC : public AltraAziendaAlLavoro {
public:
    Ripristino ripristina(const QStringList& maschere) {
        using namespace altraazienda;
        Ripristino r;
        const QString zip = dir.filePath("backup AB 2003.zip");
        chiudiqui();
        EXPECT_EQ(salvaarchivi(zip, vocibackup(maschere)), codicezip::fatto);
        apriqui();
        r.backup = record(dirdati, "2003AB*.isd");
        recconto c;
        c.descrizione = "Dopo il backup";
        c.tipo = "cc";
        EXPECT_EQ(VmxPut(hpc, "00098", c, 1), 0);
        reccodiceiva q{"QN", 8, 0, "Aliquota 8"};
        EXPECT_EQ(VmxPut(hciva, "05", q, 0), 0);
        EXPECT_EQ(VmxFlush(hciva), 0);
        r.dopo = record(dirdati, "2003AB*.isd");
        conacalavoro([&] {
            chiudiqui();
            EventiZip eventi;
            eventi.sostituzione = [](int) { passo(); };
            r.esito = ripristinaarchivi(zip, dirdati, eventi);
            apriqui();
        });
        EXPECT_FALSE(ripristinointerrotto(dirdati));
        return r;
    }
};

// The company's backup, which carries the shared archives too: the folder
// keeps its own, AC's among them, and AB comes back whole from the backup
// while AC posts.
TEST_F(RipristinoConAC, BackupDellAzienda) {
    using namespace altraazienda;
    const Ripristino r = ripristina(mascherebackup("2003", "AB", false));
    // The shared archives stay as the folder has them: none is replaced, so
    // none that AC holds open stops the restore.
    EXPECT_EQ(r.esito.codice, codicezip::fatto);
    EXPECT_TRUE(r.esito.inuso.isEmpty());
    EXPECT_EQ(diverse(r.backup, record(dirdati, "2003AB*.isd")), QStringList());
}

// A backup of AB's own archives alone: put back whole while AC goes on.
TEST_F(RipristinoConAC, SoloGliArchiviDellAzienda) {
    using namespace altraazienda;
    const Ripristino r = ripristina({"2003AB??.*", "AB??.*"});
    EXPECT_EQ(r.esito.codice, codicezip::fatto);
    EXPECT_TRUE(r.esito.inuso.isEmpty());
    EXPECT_GE(durante, 1);
    EXPECT_EQ(diverse(r.backup, record(dirdati, "2003AB*.isd")), QStringList());
}

// "Ripara archivi" on each archive of AB, then on the VAT table that AC
// holds open: refused with the archive's name, left as it is.
TEST_F(AltraAziendaAlLavoro, RiparazioneDiAB) {
    using namespace altraazienda;
    const auto prima = record(dirdati, "2003AB*.isd");
    QStringList esiti;
    QString testoiva;
    conacalavoro([&] {
        // As the window does, with this workstation's archives closed.
        chiudiqui();
        for (const QString& a : VmxArchivi(dirdati, "2003AB*.isd")) {
            QString messaggio;
            esiti << QFileInfo(a).fileName() + " " + QString::number(VTRepair(a, messaggio, 0, 2));
            // AC goes on between one archive's repair and the next.
            passo();
        }
        QString messaggio;
        const qint16 stato = VTRepair(nomearchivio("civa"), messaggio, 0, 2);
        esiti << "civa " + QString::number(stato);
        if (stato == statoinuso) testoiva = testoriparazioneinuso(nomearchivio("civa"));
        apriqui();
    });
    EXPECT_GE(durante, 1);
    QStringList attesi;
    for (const QString& a : VmxArchivi(dirdati, "2003AB*.isd")) attesi << QFileInfo(a).fileName() + " 0";
    attesi << "civa " + QString::number(statoinuso);
    EXPECT_EQ(esiti, attesi);
    EXPECT_EQ(testoiva, "L'archivio " + nomearchivio("civa") +
                            " è in uso in un'altra postazione: la riparazione non è stata fatta");
    EXPECT_EQ(diverse(prima, record(dirdati, "2003AB*.isd")), QStringList());
}

TEST_F(AltraAziendaAlLavoro, AperturaNuovoAnnoDiAB) {
    using namespace altraazienda;
    EsitoNuovoAnno esito = EsitoNuovoAnno::fallito;
    RisponditoreScriptato r;
    conacalavoro([&] { esito = aprinuovoanno("2004", false); });
    EXPECT_GE(durante, 1);
    r.verifica();
    EXPECT_EQ(esito, EsitoNuovoAnno::aperto);
    EXPECT_FALSE(VmxArchivi(dirdati, "2004AB*.isd").empty());
    EXPECT_TRUE(VmxArchivi(dirdati, "2004AC*.isd").empty());
}

TEST_F(AltraAziendaAlLavoro, TrasferimentoScadenzarioDiAB) {
    using namespace altraazienda;
    EsitoTrasferimento esito = EsitoTrasferimento::fallito;
    RisponditoreScriptato r;
    conacalavoro([&] { esito = trasferiscescadenze("2002", false); });
    EXPECT_GE(durante, 1);
    r.verifica();
    EXPECT_EQ(esito, EsitoTrasferimento::trasferito);
    const auto sd = tutti<recscadenzacliente>(nomearchivio("sd"));
    ASSERT_EQ(sd.size(), 1u);
    EXPECT_EQ(sd[0].record.numerofattura, "7");
    EXPECT_EQ(sd[0].record.importo, 250);
}

TEST_F(AltraAziendaAlLavoro, TrasferimentoDocumentiDiAB) {
    using namespace altraazienda;
    EsitoTrasferimentoDocumenti esito = EsitoTrasferimentoDocumenti::fallito;
    RisponditoreScriptato r;
    conacalavoro([&] { esito = trasferiscidocumenti("2002", true, true); });
    EXPECT_GE(durante, 1);
    r.verifica();
    EXPECT_EQ(esito, EsitoTrasferimentoDocumenti::trasferito);
    const auto xx = tutti<recdocumento>(nomearchivio("xx"));
    ASSERT_EQ(xx.size(), 1u);
    EXPECT_EQ(xx[0].record.numero[2], "00005");
    EXPECT_EQ(xx[0].record.intestatario, "00051");
}
