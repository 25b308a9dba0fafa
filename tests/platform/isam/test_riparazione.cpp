// The repair of an archive file damaged as a crash, a bad disk or an
// interrupted copy leaves it: every record an intact page holds is kept,
// each as it was, and none other; the damaged file stays beside the repaired
// one; a loss is told before anything is replaced; a kill at any moment
// leaves the damaged file or the repaired one.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "filearchivio.h"
#include "fixture.h"

// Named: the tests of this folder are built as one unit.
namespace riparazione {

using namespace filearchivio;

constexpr int kQuanti = 30000;
constexpr qint64 kPagina = 4096;

// A name and a code indexed, a note (long now and then, so that some records
// run onto overflow pages), an amount.
const char* const kSpecifica = "x8$,$,#,x10$";

VmxRecord movimento(int i) {
    VmxScrittura w;
    w.testo(QString("N%1").arg(i % 97));
    w.testo(i % 211 == 0 ? QString(6000, QChar('a' + i % 26)) : QString("nota %1").arg(i * 7));
    w.doppio(i * 1.25);
    w.testo(QString("C%1").arg(kQuanti - i, 8, 10, QChar('0')));
    return w.record();
}

void riempi(const QString& nome) {
    qint32 h = 0;
    ASSERT_NO_FATAL_FAILURE(creaeapri(nome, 10, kSpecifica, h));
    ASSERT_EQ(VmxBeginTrans({h}), 0);
    for (int i = 0; i < kQuanti; ++i)
        ASSERT_EQ(VmxPut(h, QString("%1").arg(i * 7919 % 1000003, 10, 10, QChar('0')), movimento(i), 1), 0);
    ASSERT_EQ(VmxCommitTrans(), 0);
    ASSERT_EQ(VmxClose(h), 0);
}

struct PaginaR {
    qint64 numero = 0;
    QByteArray tipo;  // "internal", "leaf", "overflow"
    int celle = 0;
    int profondita = 0;
};

// The pages of the records' tree, as SQLite's page statistics give them.
std::vector<PaginaR> pagine(const QString& file) {
    std::vector<PaginaR> p;
    interroga(file, "SELECT pageno, pagetype, ncell, path FROM dbstat WHERE name = 'r'", [&](sqlite3_stmt* st) {
        const QByteArray percorso(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        p.push_back({sqlite3_column_int64(st, 0), reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                     sqlite3_column_int(st, 2), int(percorso.count('/')) - 1});
    });
    return p;
}

// The damages, and what each takes: the records on the pages it spoils (a
// record whose overflow pages it spoils may go too).
enum class Danno { taglioabordo, tagliointerno, interna, foglia };

struct Perdita {
    int celle = 0;     // records on damaged pages of the tree
    int overflow = 0;  // overflow pages damaged
    qint64 tagliate = 0;  // whole pages cut away
};

// Damages `file` as `d` says: a cut on a page edge or inside a page at 60 %
// of it, or one page of the tree (a middle one of its level) torn after its
// first kilobyte.
Perdita danneggia(const QString& file, Danno d) {
    const std::vector<PaginaR> p = pagine(file);
    QByteArray b = letto(file);
    const qint64 totali = b.size() / kPagina;
    Perdita perdita;
    if (d == Danno::taglioabordo || d == Danno::tagliointerno) {
        const qint64 resta = totali * 6 / 10;
        for (const PaginaR& x : p) {
            if (x.numero <= resta) continue;
            if (x.tipo == "overflow") ++perdita.overflow;
            else perdita.celle += x.celle;
        }
        perdita.tagliate = totali - resta;
        b.truncate(resta * kPagina + (d == Danno::tagliointerno ? 1234 : 0));
    } else {
        std::vector<PaginaR> scelte;
        for (const PaginaR& x : p)
            if (x.tipo == (d == Danno::interna ? "internal" : "leaf") && x.profondita == 1 + (d == Danno::foglia))
                scelte.push_back(x);
        EXPECT_GT(scelte.size(), 4u);
        const PaginaR& x = scelte[scelte.size() / 2];
        perdita.celle = x.celle;
        b.replace((x.numero - 1) * kPagina + 1024, kPagina - 1024, QByteArray(kPagina - 1024, '\0'));
    }
    scrivifile(file, b);
    return perdita;
}

std::string esame(const QString& nome) {
    QString msg;
    qint32 ris = 0;
    const qint16 stato = VTVal(nome, msg, 0, ris, kSpecifica);
    return std::to_string(stato) + " " + msg.toStdString();
}

class Riparazione : public ::testing::TestWithParam<Danno> {};

}  // namespace riparazione

using namespace riparazione;

TEST_P(Riparazione, OgniRecordDellePagineIntatteTenutoComEra) {
    QTemporaryDir dir;
    const QString nome = dir.filePath("2002ABmm"), file = nome + ".isd";
    ASSERT_NO_FATAL_FAILURE(riempi(nome));
    const Record prima = leggi(file);
    ASSERT_EQ(int(prima.size()), kQuanti);
    const Perdita perdita = danneggia(file, GetParam());
    ASSERT_GT(perdita.celle, 0);
    const QByteArray danneggiato = letto(file);
    EXPECT_EQ(esame(nome).substr(0, 3), "14 ");

    QString msg;
    VmxRiparazione esito, chiesto;
    int domande = 0;
    // The figures a window shows while it is served: the pages read, then
    // the records written, each moving up to its whole.
    std::vector<std::pair<qint64, qint64>> figure;
    VmxDuranteManutenzione([&] {
        if (figure.empty() || figure.back() != VmxAvanzamentoManutenzione())
            figure.push_back(VmxAvanzamentoManutenzione());
    });
    ASSERT_EQ(VTRepair(nome, msg, 0, 2, kSpecifica, esito,
                       [&](const VmxRiparazione& e) {
                           ++domande;
                           chiesto = e;
                           return true;
                       }),
              0)
        << msg.toStdString();
    VmxDuranteManutenzione({});
    const Record dopo = leggi(file);
    EXPECT_EQ(msg.toStdString(), "Recuperati " + std::to_string(dopo.size()) + " record,");
    const qint64 pagine = letto(esito.conservato).size() / kPagina;
    std::set<qint64> totali, pagineviste, recordscritti;
    for (const auto& [fatti, totale] : figure) {
        EXPECT_LE(fatti, totale);
        totali.insert(totale);
        (totale == pagine ? pagineviste : recordscritti).insert(fatti);
    }
    EXPECT_EQ(totali, std::set<qint64>({pagine, qint64(dopo.size())}));
    EXPECT_GE(pagineviste.size(), 3u);
    EXPECT_GE(recordscritti.size(), 3u);
    EXPECT_TRUE(figure.back() == std::make_pair(qint64(dopo.size()), qint64(dopo.size())));
    // Asked once, before, with what the repair then did.
    EXPECT_EQ(domande, 1);
    EXPECT_EQ(chiesto.recuperati, esito.recuperati);
    EXPECT_EQ(chiesto.conservato, esito.conservato);
    EXPECT_EQ(esito.recuperati, qint64(dopo.size()));
    // None altered, none invented.
    int diversi = 0;
    for (const auto& [pk, dati] : dopo) {
        const auto it = prima.find(pk);
        if (it == prima.end() || it->second != dati) ++diversi;
    }
    EXPECT_EQ(diversi, 0);
    // Every record of an intact page kept: only those on the damaged pages
    // go, and a record whose overflow pages were cut away.
    EXPECT_LE(dopo.size(), prima.size() - perdita.celle);
    EXPECT_GE(dopo.size() + perdita.overflow, prima.size() - perdita.celle);
    // What could not be read is told: every lost record has an entry in the
    // indexes, where they are not damaged too.
    const qint64 persi = qint64(prima.size() - dopo.size());
    if (GetParam() == Danno::interna || GetParam() == Danno::foglia) {
        EXPECT_EQ(esito.illeggibili, persi);
        EXPECT_EQ(esito.paginedanneggiate, 1);
        EXPECT_EQ(esito.paginemancanti, 0);
    } else {
        EXPECT_GT(esito.illeggibili, 0);
        EXPECT_LE(esito.illeggibili, persi);
        EXPECT_EQ(esito.paginemancanti, perdita.tagliate);
    }
    // The repaired archive is sound, its indexes made again from its records.
    EXPECT_EQ(esame(nome), "0 Nessun errore rilevato,");
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0);
    int perchiave = 0;
    QString t, p;
    VmxRecord r;
    while (VmxGet(h, 4, 2, "", t, p, r) == 0) ++perchiave;
    EXPECT_EQ(perchiave, int(dopo.size()));
    EXPECT_EQ(VmxPut(h, "NUOVO", movimento(1), 1), 0);
    VmxClose(h);
    // The damaged file kept beside it as it was, by a name no listing of
    // archives takes for one.
    EXPECT_EQ(esito.conservato, nome + ".danneggiato");
    EXPECT_TRUE(letto(esito.conservato) == danneggiato);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString(),
              "2002ABmm.danneggiato 2002ABmm.isd 2002ABmm.lck");
    EXPECT_EQ(VmxArchivi(dir.path(), "2002AB*.*").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Manutenzione, Riparazione,
                         ::testing::Values(Danno::taglioabordo, Danno::tagliointerno, Danno::interna, Danno::foglia));

// Told of the loss and answered No: nothing changes, nothing is left beside.
// A sound file is copied whole without a question, its original kept too
// (by the next free name).
TEST(Manutenzione, PerditaRifiutataLasciaLArchivioComEra) {
    QTemporaryDir dir;
    const QString nome = dir.filePath("2002ABmm"), file = nome + ".isd";
    ASSERT_NO_FATAL_FAILURE(riempi(nome));
    const Record prima = leggi(file);
    QString msg;
    VmxRiparazione esito;
    int domande = 0;
    const auto no = [&](const VmxRiparazione&) {
        ++domande;
        return false;
    };
    scrivifile(nome + ".danneggiato", "occupato");
    ASSERT_EQ(VTRepair(nome, msg, 0, 2, kSpecifica, esito, no), 0);
    EXPECT_EQ(domande, 0);
    EXPECT_EQ(esito.recuperati, kQuanti);
    EXPECT_EQ(esito.illeggibili, 0);
    EXPECT_EQ(esito.conservato, nome + ".danneggiato2");
    EXPECT_TRUE(leggi(file) == prima);
    EXPECT_TRUE(leggi(esito.conservato) == prima);

    danneggia(file, Danno::foglia);
    const QByteArray danneggiato = letto(file);
    const QStringList presenti = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(VTRepair(nome, msg, 0, 2, kSpecifica, esito, no), 14);
    EXPECT_EQ(msg.toStdString(), "Riparazione non eseguita: l'archivio è rimasto com'era,");
    EXPECT_EQ(domande, 1);
    EXPECT_GT(esito.illeggibili, 0);
    EXPECT_EQ(esito.conservato, nome + ".danneggiato3");
    EXPECT_TRUE(letto(file) == danneggiato);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), presenti);
    // Without anyone to ask, the same.
    EXPECT_EQ(VTRepair(nome, msg, 0, 2), 14);
    EXPECT_TRUE(letto(file) == danneggiato);
}

// A repair killed at any moment leaves under the archive's name the damaged
// file or the repaired one, and the damaged one stays somewhere.
TEST(Manutenzione, RiparazioneUccisaLasciaIlDanneggiatoOIlRiparato) {
    QTemporaryDir dir;
    const QString nome = dir.filePath("2002ABmm"), file = nome + ".isd";
    ASSERT_NO_FATAL_FAILURE(riempi(nome));
    const Record prima = leggi(file);
    danneggia(file, Danno::interna);
    const QByteArray danneggiato = letto(file);
    const auto ripara = [&] {
        QString msg;
        VmxRiparazione esito;
        return VTRepair(nome, msg, 0, 2, kSpecifica, esito, [](const VmxRiparazione&) { return true; });
    };
    const auto inizio = std::chrono::steady_clock::now();
    ASSERT_EQ(ripara(), 0);
    const auto durata = std::chrono::steady_clock::now() - inizio;
    const Record riparato = leggi(file);
    ASSERT_GT(riparato.size(), prima.size() * 9 / 10);
    int danneggiati = 0, riparati = 0;
    for (int i = 1; i <= 12; ++i) {
        scrivifile(file, danneggiato);
        const pid_t figlio = fork();
        if (figlio == 0) _exit(ripara());
        std::this_thread::sleep_for(durata * i / 12);
        kill(figlio, SIGKILL);
        int stato = 0;
        waitpid(figlio, &stato, 0);
        if (letto(file) == danneggiato) {
            ++danneggiati;
        } else {
            EXPECT_EQ(esame(nome), "0 Nessun errore rilevato,") << i;
            EXPECT_TRUE(leggi(file) == riparato) << i;
            ++riparati;
        }
        // Whatever the moment, the damaged file is there to go back to.
        bool conservato = false;
        for (const QString& f : QDir(dir.path()).entryList({"2002ABmm.*"}, QDir::Files))
            conservato = conservato || letto(dir.filePath(f)) == danneggiato;
        EXPECT_TRUE(conservato) << i;
        // A repair after the kill finds its way.
        if (i % 4 == 0) {
            EXPECT_EQ(ripara(), 0);
            EXPECT_TRUE(leggi(file) == riparato);
        }
    }
    RecordProperty("danneggiati", danneggiati);
    RecordProperty("riparati", riparati);
    EXPECT_GT(danneggiati, 0);
}

// A writer killed in the middle of a large write leaves pages of it in the
// file and the old ones in its journal: the repair plays the journal back
// first, as any open would, and then reads the file as it was.
TEST(Manutenzione, RiparazioneDopoUnaScritturaInterrotta) {
    QTemporaryDir dir;
    const QString nome = dir.filePath("2002ABmm"), file = nome + ".isd";
    ASSERT_NO_FATAL_FAILURE(riempi(nome));
    const Record prima = leggi(file);
    const QByteArray byteprima = letto(file);
    const pid_t figlio = fork();
    if (figlio == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) _exit(2);
        // A small cache: the changed pages go to the file before the commit.
        sqlite3_exec(db, "PRAGMA cache_size=8; BEGIN; UPDATE r SET dati = dati || x'00'", nullptr, nullptr, nullptr);
        raise(SIGKILL);
    }
    int stato = 0;
    waitpid(figlio, &stato, 0);
    ASSERT_TRUE(WIFSIGNALED(stato));
    ASSERT_TRUE(QFile::exists(file + "-journal"));
    ASSERT_FALSE(letto(file) == byteprima);
    QString msg;
    VmxRiparazione esito;
    EXPECT_EQ(VTRepair(nome, msg, 0, 2, kSpecifica, esito, {}), 0) << msg.toStdString();
    EXPECT_EQ(esito.recuperati, kQuanti);
    EXPECT_TRUE(leggi(file) == prima);
    EXPECT_FALSE(QFile::exists(file + "-journal"));
    EXPECT_EQ(esame(nome), "0 Nessun errore rilevato,");
}
