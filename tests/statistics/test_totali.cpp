// The article totals: the lines and headings, the passes counted in memory
// and stored into the work fields under their locks, bit for bit against a
// plain clearing-and-counting loop, a lock held elsewhere and a failed write.
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

#include "archives/denaro.h"
#include "archives/progressivi.h"
#include "statisticheprova.h"

namespace {

const QString colonne = "Codice        Descrizione                         Quantità        Valore";

QString totale(const QString& codice, const QString& descrizione, const char* q, const char* v) {
    return codice.leftJustified(14) + descrizione.leftJustified(30) + QString(q).rightJustified(14) +
           QString(v).rightJustified(14);
}

QStringList testaper(const char* dalla, const char* alla) {
    return {regola(90),
            "Data: 14/05/2003   VENDUTO ARTICOLI MAGAZZINO " + QString(20, ' ') + "  Dalla data: " + dalla,
            QString("Azienda di prova").leftJustified(40) + QString(28, ' ') + " Alla data: " + alla, regola(90),
            colonne};
}

bool stessi(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class Totali : public StatisticheProva {
public:
    // F0-F4 (described by `descrizione` with their number), and every
    // article holding a figure the run changes, so that each one is written.
    void cinquearticoliinpiu(const QString& descrizione) {
        for (int i = 0; i < 5; ++i)
            articolo(QStringLiteral("F%1").arg(i), descrizione.contains("%1") ? descrizione.arg(i) : descrizione);
        for (const auto& l : tutti<recarticolo>("ma")) {
            recarticolo a = l.record;
            a.statquantita = 1;
            scriviarticolo(a);
        }
    }
    void SetUp() override {
        StatisticheProva::SetUp();
        // Work fields left by an earlier run.
        for (const char* c : {"A1", "B2"}) {
            recarticolo a = *leggiarticolo(c);
            a.statquantita = 7;
            a.statvalore = 70;
            scriviarticolo(a);
        }
        articolo("C3", "Nascosto", "**********");
        articolo("D4", "Annullato");
        articolo("E5", "Reso pari");
        parte("00003", "Gialli Sara", "c");
    }
    // Movements written in one transaction: thousands of separate writes
    // would each commit.
    void scrivimovimenti(int quanti, const std::function<QString(int, recmovimento&)>& crea) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("mm"), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxBeginTrans({h}), 0);
        for (int i = 1; i <= quanti; ++i) {
            recmovimento m;
            const QString chiave = crea(i, m);
            ASSERT_EQ(VmxPut(h, chiave, m, 1), 0);
        }
        ASSERT_EQ(VmxCommitTrans(), 0);
        VmxClose(h);
    }
};

}  // namespace

TEST_F(Totali, PerClienteEPoiPerPeriodo) {
    movimento(1, "sc", "20030301", "1", "A1", 3, 30, "00001");
    movimento(2, "rc", "20030302", "2", "A1", 1, 12.5, "00001");
    movimento(3, "sc", "20030302", "3", "A1", 5, 50, "00003");
    movimento(4, "sc", "20030302", "4", "C3", 9, 9, "00001");
    // Netted out in both: not listed, 0.10 + 0.20 - 0.30 included.
    movimento(5, "sc", "20030303", "5", "D4", 0.1, 0.1, "00001");
    movimento(6, "sc", "20030303", "6", "D4", 0.2, 0.2, "00001");
    movimento(7, "rc", "20030303", "7", "D4", 0.3, 0.3, "00001");
    // Quantity netted out, value not: listed with a quantity of "0,00".
    movimento(8, "sc", "20030303", "8", "E5", 2, 10, "00001");
    movimento(9, "rc", "20030303", "9", "E5", 2, 4, "00001");
    // A missing article, other kinds, days outside.
    movimento(10, "sc", "20030303", "10", "Z9", 1, 1, "00001");
    movimento(11, "ca", "20030303", "11", "B2", 1, 1, "00001");
    movimento(12, "sg", "20030303", "12", "B2", 1, 1, "00001");
    movimento(13, "sc", "20030228", "13", "B2", 1, 1, "00001");
    movimento(14, "sc", "20030304", "14", "B2", 1, 1, "00001");
    const std::uint64_t commit = VmxCommitCount();
    FinestraStatistica cliente(statistica("STAXCLI"));
    esegui(cliente, "Rossi Mario", "01/03/2003", "03/03/2003");
    FinestraStatistica periodo(statistica("STAXper"));
    esegui(periodo, "", "01/03/2003", "03/03/2003");
    ASSERT_EQ(documenti.size(), 2u);
    EXPECT_EQ(documenti[0],
              (std::vector<QStringList>{
                  QStringList({regola(90),
                               "Data: 14/05/2003   VENDUTO CLIENTE: " + QString("Rossi Mario").leftJustified(30) +
                                   "  Dalla data: 01/03/2003",
                               QString("Azienda di prova").leftJustified(40) + QString(28, ' ') +
                                   " Alla data: 03/03/2003",
                               regola(90), colonne}) +
                  QStringList({totale("A1", "Vite", "2,00", "17,50"), totale("E5", "Reso pari", "0,00", "6,00")}) +
                  fine(90, "2,00", "23,50")}));
    EXPECT_EQ(documenti[1],
              (std::vector<QStringList>{testaper("01/03/2003", "03/03/2003") +
                                        QStringList({totale("A1", "Vite", "7,00", "67,50"),
                                                     totale("E5", "Reso pari", "0,00", "6,00")}) +
                                        fine(90, "7,00", "73,50")}));
    EXPECT_EQ(documenti[1][0][1].indexOf("  Dalla data: "), 66);
    EXPECT_EQ(documenti[1][0][2].indexOf(" Alla data: "), 68);
    // The runs' figures lived in memory: nothing was written, the work
    // fields hold what was there before.
    EXPECT_EQ(VmxCommitCount(), commit);
    EXPECT_EQ(leggiarticolo("A1")->statquantita, 7);
    EXPECT_EQ(leggiarticolo("A1")->statvalore, 70);
    EXPECT_EQ(leggiarticolo("B2")->statquantita, 7);
    EXPECT_EQ(leggiarticolo("B2")->statvalore, 70);
    EXPECT_EQ(leggiarticolo("C3")->statquantita, 0);
    EXPECT_FALSE(leggiarticolo("Z9").has_value());
}

TEST_F(Totali, NomeEAziendaLunghiTagliatiInLire) {
    euro = 0;
    parte("00004", QString(30, 'N') + "X", "c");
    bufdatazr.ragionesociale = QString(40, 'A') + "Z";
    movimento(1, "sc", "20030301", "1", "A1", 12.5, 0, "00004");
    movimento(2, "sc", "20030301", "2", "B2", 1, 1500, "00004");
    FinestraStatistica w(statistica("STAXCLI"));
    esegui(w, QString(30, 'N') + "X", "01/03/2003", "");
    const auto pagine = stampato(documenti);
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0][1], "Data: 14/05/2003   VENDUTO CLIENTE: " + QString(30, 'N') + "  Dalla data: 01/03/2003");
    EXPECT_EQ(pagine[0][2], QString(40, 'A') + QString(28, ' ') + " Alla data: 01/03/2003");
    EXPECT_EQ(pagine[0].mid(5), QStringList({totale("A1", "Vite", "12,50", ""), totale("B2", "Bullone", "1,00", "1.500")}) +
                                    fine(90, "13,50", "1.500"));
}

TEST_F(Totali, CinquemilaMovimentiCasualiBitPerBit) {
    QRandomGenerator g(20030514);
    std::vector<QString> codici;
    for (int i = 0; i < 40; ++i) {
        codici.push_back(QStringLiteral("R%1").arg(i, 3, 10, QChar('0')));
        articolo(codici.back(), "Casuale");
    }
    const char* tipi[] = {"sc", "rc", "ca", "rf", "sg"};
    const char* clienti[] = {"00001", "00003", ""};
    scrivimovimenti(5000, [&](int i, recmovimento& m) {
        m.tipomovimento = tipi[g.bounded(5)];
        m.datamovimento = QDate(2003, 1, 1).addDays(g.bounded(365)).toString("yyyyMMdd");
        m.codicearticolo = codici[g.bounded(int(codici.size()))];
        m.quantita = g.bounded(1, 2000) / 100.0;
        m.valore = g.bounded(-500000, 500000) / 100.0;
        m.intestatario = clienti[g.bounded(3)];
        return QString::number(i).rightJustified(8, '0');
    });
    FinestraStatistica w(statistica("STAXper"));
    esegui(w, "", "01/02/2003", "30/11/2003");
    ASSERT_EQ(documenti.size(), 1u);

    // The loop the figures must match: clear, then count in date order,
    // each sum exact as the article's own values are.
    std::map<QString, std::pair<double, double>> attese;
    for (const auto& l : tutti<recarticolo>("ma")) attese[l.chiave] = {0.0, 0.0};
    auto movimenti = tutti<recmovimento>("mm");
    std::stable_sort(movimenti.begin(), movimenti.end(),
                     [](const auto& a, const auto& b) { return a.record.datamovimento < b.record.datamovimento; });
    for (const auto& l : movimenti) {
        const recmovimento& m = l.record;
        if (m.datamovimento < "20030201" || m.datamovimento > "20031130") continue;
        auto i = attese.find(m.codicearticolo);
        if (i == attese.end()) continue;
        const int segno = m.tipomovimento == "sc" ? 1 : m.tipomovimento == "rc" ? -1 : 0;
        if (segno == 0) continue;
        i->second.first = sommaadecimali({i->second.first, segno * m.quantita}, decimaliquantita);
        i->second.second = sommaadecimali({i->second.second, segno * m.valore}, decimalivalori(euro == 1));
    }
    // The count's figures to the last bit (an article it did not count
    // stands for 0), and the lines printed from them.
    aprimm();
    CifreStatistica cifre;
    ASSERT_TRUE(contacifre("20030201", "20031130", "", cifre));
    chiudimm();
    QStringList attesi;
    for (const auto& l : tutti<recarticolo>("ma")) {
        const Cifre c = cifre.value(l.chiave);
        const auto& [quantita, valore] = attese[l.chiave];
        EXPECT_TRUE(stessi(c.quantita, quantita)) << l.chiave.toStdString();
        EXPECT_TRUE(stessi(c.valore, valore)) << l.chiave.toStdString();
        if (l.record.categoria != "**********" && (std::fabs(quantita) >= 1e-6 || std::fabs(valore) >= 1e-6))
            attesi << rigatotali(l.record.codice, l.record.descrizione, cifranulla(quantita) ? 0 : quantita,
                                 cifranulla(valore) ? 0 : valore);
    }
    ASSERT_GT(attesi.size(), 30);
    ASSERT_EQ(documenti[0].size(), 1u);
    const QStringList& pagina = documenti[0][0];
    ASSERT_EQ(pagina.size(), 5 + attesi.size() + 4);
    EXPECT_EQ(pagina.mid(5, attesi.size()), attesi);
}

// An article locked elsewhere (being written by another workstation) does
// not stop a run, which locks and writes nothing: no box, the run's own
// figures printed, the records as they were.
TEST_F(Totali, BloccoTenutoAltroveNessunAvvisoStampaConLeCifreDellaCorsa) {
    movimento(1, "sc", "20030301", "1", "A1", 3, 30, "00001");
    movimento(2, "sc", "20030301", "2", "B2", 1, 10, "00001");
    qint32 altro = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, altro, VmxPassword), 0);
    ASSERT_EQ(VmxLock(altro, "B2"), 0);
    attesablocco = 30;
    RisponditoreScriptato r;
    FinestraStatistica w(statistica("STAXper"));
    esegui(w, "", "01/03/2003", "01/03/2003");
    r.verifica();
    VmxClose(altro);
    const auto pagine = stampato(documenti);
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0], testaper("01/03/2003", "01/03/2003") +
                             QStringList({totale("A1", "Vite", "3,00", "30,00"), totale("B2", "Bullone", "1,00", "10,00")}) +
                             fine(90, "4,00", "40,00"));
    // Nothing was written.
    EXPECT_EQ(leggiarticolo("A1")->statquantita, 7);
    EXPECT_EQ(leggiarticolo("B2")->statquantita, 7);
}

// A failed read of the movements, whichever read of the count it hits (the
// two counts of the index, the seek; the read in stored order, reached at
// once with `passidata` 0), is reported once and the count says so: nothing
// of it is stored.
TEST_F(Totali, LetturaFallitaDeiMovimentiRiportataUnaVolta) {
    movimento(1, "sc", "20030301", "1", "A1", 3, 30, "00001");
    aprimm();
    const std::pair<int, int> casi[] = {{-1, 1}, {-1, 2}, {-1, 3}, {0, 2}};
    for (const auto& [passidata, chiamata] : casi) {
        RisponditoreScriptato r;
        r.atteso(ui::critico, "Errore", "ERRORE DOS");
        r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                 rapporto(13, "lettura dati", "movim. magazzino", posizioneletturastatistiche));
        VmxArmaGuasto(nomearchivio("mm"), VmxChiamata::get, chiamata, 13);
        CifreStatistica cifre;
        EXPECT_FALSE(contacifre("20030301", "20030301", "", cifre, passidata)) << chiamata;
        VmxDisarmaGuasti();
        r.verifica();
    }
    chiudimm();
}

// A long period is read in the archive's stored order and put in date order
// in memory: the sums must be the walk's to the last bit, ties of one day
// in primary-key order, and the walk's stop at the first movement dated
// after the end (a date longer than its key's 8 characters) kept.
TEST_F(Totali, LetturaNellOrdineDellArchivioComeLaCamminataBitPerBit) {
    QRandomGenerator g(20030305);
    const char* tipi[] = {"sc", "rc", "ca", "sg"};
    const char* date[] = {"20030228", "20030301", "20030302", "20030303", "20030304", "20030304x", "20030305"};
    const char* clienti[] = {"00001", "00003"};
    scrivimovimenti(3000, [&](int i, recmovimento& m) {
        m.tipomovimento = tipi[g.bounded(4)];
        m.datamovimento = date[g.bounded(7)];
        // Enough articles for the sums' table to grow while counting.
        m.codicearticolo = QStringLiteral("R%1").arg(g.bounded(400), 3, 10, QChar('0'));
        m.quantita = g.bounded(1, 2000) / 100.0;
        m.valore = g.bounded(-500000, 500000) / 100.0;
        m.intestatario = clienti[g.bounded(2)];
        // Primary keys out of the order of writing.
        return QString::number((i * 7919) % 3001).rightJustified(8, '0');
    });
    aprimm();
    auto uguali = [](const CifreStatistica& a, const CifreStatistica& b) {
        if (a.size() != b.size()) return false;
        for (auto i = a.cbegin(); i != a.cend(); ++i) {
            auto j = b.constFind(i.key());
            if (j == b.cend() || !stessi(i->quantita, j->quantita) || !stessi(i->valore, j->valore)) return false;
        }
        return true;
    };
    const std::pair<const char*, const char*> periodi[] = {
        {"20030301", "20030304"}, {"20030301", "20030305"}, {"20030101", "20031231"}, {"20030302", "20030302"}};
    for (const auto& [inizio, fine] : periodi) {
        for (const QString& cliente : {QString(), QString("00001")}) {
            CifreStatistica camminata;
            ASSERT_TRUE(contacifre(inizio, fine, cliente, camminata, 1000000));
            ASSERT_FALSE(camminata.isEmpty());
            for (int passi : {0, 1, 57, 800}) {
                CifreStatistica cifre;
                ASSERT_TRUE(contacifre(inizio, fine, cliente, cifre, passi));
                EXPECT_TRUE(uguali(cifre, camminata)) << inizio << "-" << fine << " " << passi;
            }
        }
    }
    chiudimm();
}
