// The deadline carry-over into 2003 runs on one workstation while another,
// still in 2002, pays open customer deadlines one after another: a deadline
// paid there before the carry-over commits is not carried, and one the
// carry-over holds is refused in words; none is open in both years.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTextStream>

#include <map>
#include <set>

#include "companies/archiviazienda.h"
#include "year_end/finanno.h"
#include "companies/installazioneprova.h"
#include "archives/progressivi.h"
#include "platform/isam/guasti.h"
#include "support/risponditore.h"
#include "vat_deadlines/scadenzari.h"

namespace {

// Enough deadlines for the carry-over to last a second or more.
constexpr int scadenze = 60000;

const QString inriporto =
    QStringLiteral("Il trasferimento dello scadenzario nell'anno 2003 è in corso: riprovare al termine");

// The person at the paying workstation: the last box it was shown.
class Cassiere : public ui::Risponditore {
public:
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        ultimo = m;
        ++messaggi;
        return ui::rok;
    }
    void beep() override {}
    ui::Messaggio ultimo;
    int messaggi = 0;
};

// The carry-over's side: at its last write before the commit (the mark of
// "ct"), it stops the paying workstation and waits until it has stopped, so
// that every payment of the race falls before the commit.
struct Regia {
    int ferma = -1, fermato = -1;
    bool fatto = false;
};
Regia regia;

void dopounascrittura() {
    if (regia.fatto || bufctw.scadenzetrasferite != QLatin1String("n")) return;
    regia.fatto = true;
    char c = 's';
    if (write(regia.ferma, &c, 1) != 1 || read(regia.fermato, &c, 1) != 1) _exit(5);
}

bool richiesto(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

// The paying workstation: pays deadline after deadline of 2002 until `ferma`
// says stop, telling `avviata` after its first payments, writing to `esiti`
// one line per payment: key, outcome (p paid, r refused, a anything else),
// the box's title and text; then answers on `fermato`.
int cassa(int avviata, int ferma, int fermato, const QString& esiti) {
    static Cassiere cassiere;
    ui::installarisponditore(&cassiere);
    annolavoro = QStringLiteral("2002");
    QFile f(esiti);
    if (!f.open(QIODevice::WriteOnly)) return 2;
    QTextStream out(&f);
    char c = 'a';
    for (int j = 0; j < scadenze && !richiesto(ferma); ++j) {
        // Spread over the archive, ahead of the carry-over's walk and behind it.
        const QString chiave = chiaveotto(1 + int((qint64(j) * 7919) % scadenze));
        const int prima = cassiere.messaggi;
        const EsitoPagamento e = pagascadenza(false, chiave, QStringLiteral("20021231"));
        const bool box = cassiere.messaggi != prima;
        out << chiave << '\t' << (e == EsitoPagamento::pagata ? 'p' : box ? 'r' : 'a') << '\t'
            << (box ? cassiere.ultimo.titolo : QString()) << '\t' << (box ? cassiere.ultimo.testo : QString())
            << '\n';
        out.flush();
        if (j == 4 && write(avviata, &c, 1) != 1) return 3;
    }
    f.close();
    return write(fermato, &c, 1) == 1 ? 0 : 4;
}

class RiportoConPagamenti : public InstallazioneProva {
public:
    // Year 2002 with `quante` open customer deadlines, invoice number i under
    // key i.
    static void scrivi2002(int quante) {
        ASSERT_EQ(creaarchiviazienda(dirdati, "2002", "AB"), 0);
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(dirdati + "2002ABsd", 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxBeginTrans({h}), 0);
        for (int i = 1; i <= quante; ++i) {
            recscadenzacliente s;
            s.numerofattura = QString::number(i);
            s.datafattura = QStringLiteral("20021115");
            s.intestatario = QStringLiteral("00051");
            s.importo = 100 + i % 1000;
            s.datascadenza = QStringLiteral("20021231");
            s.chiaveconto = s.intestatario + s.datascadenza;
            s.tipo = QStringLiteral("rd");
            ASSERT_EQ(VmxPut(h, chiaveotto(i), s, 1), 0);
        }
        ASSERT_EQ(VmxCommitTrans(), 0);
        VmxClose(h);
    }
};

}  // namespace

TEST_F(RiportoConPagamenti, UnaScadenzaPagataDuranteIlRiportoNonEApertaNeiDueAnni) {
    scrivi2002(scadenze);
    const QString esiti = dirdati + "esiti.txt";
    int avviata[2], ferma[2], fermato[2];
    ASSERT_EQ(pipe(avviata), 0);
    ASSERT_EQ(pipe(ferma), 0);
    ASSERT_EQ(pipe(fermato), 0);
    std::fflush(nullptr);
    const pid_t figlio = fork();
    if (figlio == 0) _exit(cassa(avviata[1], ferma[0], fermato[1], esiti));
    regia = {ferma[1], fermato[0], false};
    VmxDopoScrittura(dopounascrittura);
    // The carry-over starts while the other workstation is paying.
    char c = 0;
    ASSERT_EQ(read(avviata[0], &c, 1), 1);
    {
        RisponditoreScriptato r;
        EXPECT_EQ(trasferiscescadenze("2002", false), EsitoTrasferimento::trasferito);
        r.verifica();
    }
    VmxDopoScrittura(nullptr);
    EXPECT_TRUE(regia.fatto);
    if (!regia.fatto) {
        ASSERT_EQ(write(ferma[1], &c, 1), 1);
        ASSERT_EQ(read(fermato[0], &c, 1), 1);
    }
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFEXITED(stato));
    ASSERT_EQ(WEXITSTATUS(stato), 0);

    // What the paying workstation saw.
    QFile f(esiti);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::set<QString> pagate, rifiutate;
    for (const QString& riga : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList campi = riga.split('\t');
        ASSERT_EQ(campi.size(), 4) << riga.toStdString();
        if (campi[1] == "p") {
            EXPECT_TRUE(campi[3].isEmpty()) << riga.toStdString();
            pagate.insert(campi[0]);
        } else {
            EXPECT_EQ(campi[1], "r") << riga.toStdString();
            EXPECT_EQ(campi[2], "Errore");
            EXPECT_EQ(campi[3], inriporto);
            rifiutate.insert(campi[0]);
        }
    }
    // The race happened: payments went through as the carry-over started and
    // others were refused while it ran.
    EXPECT_GT(pagate.size(), 0u);
    EXPECT_GT(rifiutate.size(), 0u);

    // 2002 as the payments left it; 2003 holds each deadline open in 2002,
    // once, and none paid there.
    std::map<QString, QString> numeri;  // invoice number -> key in 2002
    std::set<QString> aperte2002;
    for (const auto& l : tutti<recscadenzacliente>(dirdati + "2002ABsd")) {
        numeri[l.record.numerofattura] = l.chiave;
        EXPECT_EQ(!l.record.datapagamento.isEmpty(), pagate.count(l.chiave) > 0) << l.chiave.toStdString();
        if (l.record.datapagamento.isEmpty()) aperte2002.insert(l.chiave);
    }
    ASSERT_EQ(numeri.size(), size_t(scadenze));
    std::set<QString> riportate;
    for (const auto& l : tutti<recscadenzacliente>(nomearchivio("sd"))) {
        EXPECT_TRUE(l.record.datapagamento.isEmpty());
        const QString chiave = numeri[l.record.numerofattura];
        EXPECT_TRUE(riportate.insert(chiave).second) << "riportata due volte: " << chiave.toStdString();
        EXPECT_EQ(pagate.count(chiave), 0u) << "pagata nel 2002 e aperta nel 2003: " << chiave.toStdString();
    }
    EXPECT_EQ(riportate, aperte2002);
    for (const QString& k : rifiutate) EXPECT_EQ(riportate.count(k), 1u) << k.toStdString();
}

// The payment in progress when the carry-over starts: it holds its
// deadline's lock, having found no carry-over running, and writes only once
// the carry-over has read that deadline unpaid. The carry-over waits for it
// and reads the deadline again: it stays behind, paid, in 2002.
TEST_F(RiportoConPagamenti, UnPagamentoInCorsoEAttesoERiletto) {
    scrivi2002(200);
    int presa[2];
    ASSERT_EQ(pipe(presa), 0);
    std::fflush(nullptr);
    const pid_t figlio = fork();
    if (figlio == 0) {
        annolavoro = QStringLiteral("2002");
        aprisd();
        bool inriporto = false;
        if (statoisam || bloccascadenza(hsd, chiaveotto(1), inriporto) || inriporto) _exit(2);
        char c = 'p';
        if (write(presa[1], &c, 1) != 1) _exit(3);
        // The carry-over has begun and read the deadline meanwhile.
        while (VmxProvaLock(hsd, chiaveriporto) != 3) usleep(1000);
        usleep(300000);
        QString t, k;
        if (VmxGet(hsd, 0, 1, chiaveotto(1), t, k, bufsdr)) _exit(4);
        bufsdr.datapagamento = QStringLiteral("20021231");
        if (VmxPut(hsd, chiaveotto(1), bufsdr, 2) || VmxFlush(hsd)) _exit(5);
        VmxUnlock(hsd, chiaveotto(1));
        chiudisd();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(presa[0], &c, 1), 1);
    {
        RisponditoreScriptato r;
        EXPECT_EQ(trasferiscescadenze("2002", false), EsitoTrasferimento::trasferito);
        r.verifica();
    }
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFEXITED(stato));
    ASSERT_EQ(WEXITSTATUS(stato), 0);
    const auto vecchie = tutti<recscadenzacliente>(dirdati + "2002ABsd");
    ASSERT_EQ(vecchie.size(), 200u);
    EXPECT_EQ(vecchie[0].record.datapagamento, "20021231");
    QStringList numeri;
    for (const auto& l : tutti<recscadenzacliente>(nomearchivio("sd"))) numeri << l.record.numerofattura;
    ASSERT_EQ(numeri.size(), 199);
    EXPECT_EQ(numeri.front(), "2");
    EXPECT_FALSE(numeri.contains("1"));
}
