// Benchmark of "Ripara archivi" and "Ricostruzione indici" on the movements
// of a large shop (1,000,000 movements) against SQLite alone on the same
// file, in the same run. Timed:
//   repair   VTRepair of the movements' archive with one leaf page of its
//            records torn (the loss confirmed), against SQLite copying every
//            record of the intact file into a new file with the same schema
//            and indexes (INSERT ... SELECT, then each CREATE INDEX)
//   rebuild  VTRebuild of the movements' archive, against SQLite dropping
//            and creating the same indexes on a copy of the same file
// Prints:
//   repair_records_altered <n>         records of the repaired archive that
//                                      the intact one does not hold as they are
//   repair_records_lost_equal_page <0|1>  1 when the repair lost exactly the
//                                      records the torn page held
//   rebuild_sound <0|1>                1 when the archive checks sound after
//                                      the rebuild, its records unchanged
//   repair_ratio <x>                   ours over SQLite alone (goal <= 2)
//   rebuild_ratio <x>                  ours over SQLite alone (goal <= 2)
//   repair_longest_pause <s>           the longest stretch, in seconds, with
//                                      no call to serve the window (goal <= 1)
//   rebuild_longest_pause <s>          the same
// Each time is the minimum of 2 turns after one untimed turn. The data live
// in a new folder beside the program (the syncs are part of the cost),
// removed at the end whatever happens. The seconds go to the error output.
// Usage: manutenzione_bench (from any directory). With VESKO_BENCH_RIGHE=n
// (see banco.h) n movements: each step once, untimed, and only the
// agreement figures printed.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>

#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "banco.h"
#include "grezzo.h"
#include "movimenti.h"

namespace {

const char* const programma = "manutenzione_bench";
constexpr int giri = 2;

bool esegui(sqlite3* db, const QByteArray& sql) {
    char* errore = nullptr;
    const bool ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &errore) == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "%s: %s (%s)\n", programma, errore ? errore : "?", sql.constData());
    sqlite3_free(errore);
    return ok;
}

// The names of the indexes of `file` with their SQL.
std::vector<std::pair<QByteArray, QByteArray>> indici(sqlite3* db, const char* schema) {
    std::vector<std::pair<QByteArray, QByteArray>> v;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QByteArray("SELECT name, sql FROM ") + schema + ".sqlite_master WHERE type = 'index' "
                           "AND sql IS NOT NULL ORDER BY name";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            v.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                           reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    return v;
}

// SQLite alone: every record of `da` copied into the new file `a` with the
// same tables, then the same indexes made.
bool copiagrezza(const QString& da, const QString& a) {
    QFile::remove(a);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(da.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                  SQLITE_OK &&
              esegui(db, "ATTACH DATABASE '" + a.toUtf8() + "' AS n");
    sqlite3_stmt* st = nullptr;
    std::vector<QByteArray> tabelle;
    if (ok && sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr) ==
                  SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) tabelle.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    const auto ind = indici(db, "main");
    ok = ok && esegui(db, "BEGIN");
    for (QByteArray t : tabelle) ok = ok && esegui(db, t.replace("CREATE TABLE ", "CREATE TABLE n."));
    ok = ok && esegui(db, "INSERT INTO n.meta SELECT * FROM main.meta") &&
         esegui(db, "INSERT INTO n.r SELECT * FROM main.r");
    for (auto [nome, sql] : ind) ok = ok && esegui(db, sql.replace("CREATE INDEX ", "CREATE INDEX n."));
    ok = ok && esegui(db, "COMMIT");
    sqlite3_close(db);
    return ok;
}

// SQLite alone: the indexes of `file` dropped and made again.
bool indicigrezzi(const QString& file) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    const auto ind = indici(db, "main");
    ok = ok && esegui(db, "BEGIN");
    for (const auto& [nome, sql] : ind) ok = ok && esegui(db, "DROP INDEX " + nome) && esegui(db, sql);
    ok = ok && esegui(db, "COMMIT");
    sqlite3_close(db);
    return ok;
}

bool copia(const QString& da, const QString& a) {
    QFile::remove(a);
    return QFile::copy(da, a);
}

// Page `pagina` of `file` torn after its first kilobyte: 0, or -1 when it
// cannot be written.
qint64 strappa(const QString& file, qint64 pagina) {
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite) || !f.seek((pagina - 1) * 4096 + 1024)) return -1;
    return f.write(QByteArray(4096 - 1024, '\0')) == 4096 - 1024 ? 0 : -1;
}

struct Tempi {
    double nostro = 1e300, grezzo = 1e300, pausa = 0;
};

int corpo(const QString& cartella) {
    int argc = 1;
    char nome[] = "manutenzione_bench";
    char* argv[] = {nome, nullptr};
    QCoreApplication app(argc, argv);
    codazienda = QStringLiteral("AB");
    annolavoro = QStringLiteral("2003");
    banco::Nessuno nessuno(programma);
    ui::installarisponditore(&nessuno);

    const int verifica = banco::righeverifica();
    const int quanti = verifica ? verifica : 1000000;
    dirdati = cartella + QStringLiteral("/");
    const VoceCatalogo* v = vocecatalogo("mm");
    const QString mm = nomearchivio("mm"), file = mm + QStringLiteral(".isd");
    const QString intatto = cartella + QStringLiteral("/intatto.db"), grezza = cartella + QStringLiteral("/grezza.db");
    std::fprintf(stderr, "%s: preparazione di %d movimenti...\n", programma, quanti);
    const auto inizio = banco::orologio::now();
    bool ok = v && VmxCreate(mm, v->lunghezzachiave, v->opzioni, 0, 0, v->specifica) == 0 &&
              banco::riempi<recmovimento>("mm", quanti, 100000, [](int i, recmovimento& m) {
                  m = movimenti::movimento(i, 100000);
                  return chiaveotto(i);
              });
    ok = ok && copia(file, intatto);
    // The leaf page torn: one in the middle of the records' tree.
    qint64 pagina = -1, celle = -1;
    sqlite3* db = nullptr;
    if (ok && sqlite3_open_v2(intatto.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const qint64 foglie = banco::numero(db, "SELECT count(*) FROM dbstat WHERE name = 'r' AND pagetype = 'leaf'");
        const QByteArray scelta = "SELECT pageno, ncell FROM dbstat WHERE name = 'r' AND pagetype = 'leaf' "
                                  "ORDER BY pageno LIMIT 1 OFFSET " + QByteArray::number(foglie / 2);
        pagina = banco::numero(db, scelta);
        celle = banco::numero(db, QByteArray(scelta).replace("SELECT pageno,", "SELECT"));
    }
    sqlite3_close(db);
    ok = ok && pagina > 0 && celle > 0;
    std::fprintf(stderr, "%s: dati pronti in %.1f s\n", programma,
                 std::chrono::duration<double>(banco::orologio::now() - inizio).count());

    banco::Pausa pausa;
    VmxDuranteManutenzione([&] { pausa.segna(); });
    Tempi riparazione, ricostruzione;
    qint64 alterati = -1, persi = -1;
    bool sano = false;
    for (int giro = 0; ok && giro <= (verifica ? 0 : giri); ++giro) {
        // The repair of the torn file.
        for (const QString& f : QDir(cartella).entryList({QStringLiteral("*.danneggiato*")}, QDir::Files))
            QFile::remove(cartella + QLatin1Char('/') + f);
        ok = ok && copia(intatto, file) && strappa(file, pagina) == 0;
        pausa = banco::Pausa{};
        pausa.segna();
        const double r = banco::misura(
            [&] {
                QString messaggio;
                VmxRiparazione esito;
                return VTRepair(mm, messaggio, 0, 2, v->specifica, esito, [](const VmxRiparazione&) { return true; }) ==
                       0;
            },
            ok);
        pausa.fine();
        const double pausariparazione = pausa.piulunga;
        if (giro == 0 && ok &&
            sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            ok = esegui(db, "ATTACH DATABASE '" + intatto.toUtf8() + "' AS i");
            alterati = banco::numero(db, "SELECT count(*) FROM main.r LEFT JOIN i.r ON i.r.pk = main.r.pk "
                                  "WHERE i.r.dati IS NOT main.r.dati");
            persi = banco::numero(db, "SELECT (SELECT count(*) FROM i.r) - (SELECT count(*) FROM main.r)");
            sqlite3_close(db);
        }
        const double rg = banco::misura([&] { return copiagrezza(intatto, grezza); }, ok);

        // The rebuild of the repaired archive's indexes.
        pausa = banco::Pausa{};
        pausa.segna();
        const double c = banco::misura(
            [&] {
                QString messaggio;
                qint32 r1 = 0, r2 = 0;
                return VTRebuild(mm, messaggio, 0, r1, r2, v->specifica) == 0;
            },
            ok);
        pausa.fine();
        const double pausaricostruzione = pausa.piulunga;
        if (giro == 0) {
            QString messaggio;
            qint32 n = 0;
            sano = VTVal(mm, messaggio, 0, n, v->specifica) == 0 && n == quanti - persi;
        }
        const double cg = banco::misura([&] { return copia(intatto, grezza) && indicigrezzi(grezza); }, ok) -
                          banco::misura([&] { return copia(intatto, grezza); }, ok);
        riparazione.pausa = std::max(riparazione.pausa, pausariparazione);
        ricostruzione.pausa = std::max(ricostruzione.pausa, pausaricostruzione);
        if (giro == 0) continue;
        riparazione.nostro = std::min(riparazione.nostro, r);
        riparazione.grezzo = std::min(riparazione.grezzo, rg);
        ricostruzione.nostro = std::min(ricostruzione.nostro, c);
        ricostruzione.grezzo = std::min(ricostruzione.grezzo, cg);
    }
    VmxDuranteManutenzione({});
    ui::installarisponditore(nullptr);
    if (!ok || nessuno.messaggi != 0) {
        std::fprintf(stderr, "%s: una misura non è riuscita\n", programma);
        return 1;
    }
    std::printf("repair_records_altered %lld\n", alterati);
    std::printf("repair_records_lost_equal_page %d\n", persi == celle ? 1 : 0);
    std::printf("rebuild_sound %d\n", sano ? 1 : 0);
    if (verifica) return 0;
    std::fprintf(stderr, "%s: riparazione %.3f s, SQLite da solo %.3f s\n", programma, riparazione.nostro,
                 riparazione.grezzo);
    std::fprintf(stderr, "%s: ricostruzione %.3f s, SQLite da solo %.3f s\n", programma, ricostruzione.nostro,
                 ricostruzione.grezzo);
    std::printf("repair_ratio %.2f\n", riparazione.nostro / riparazione.grezzo);
    std::printf("rebuild_ratio %.2f\n", ricostruzione.nostro / ricostruzione.grezzo);
    std::printf("repair_longest_pause %.2f\n", riparazione.pausa);
    std::printf("rebuild_longest_pause %.2f\n", ricostruzione.pausa);
    return 0;
}

}  // namespace

int main() { return banco::inunacartella(programma, corpo); }
