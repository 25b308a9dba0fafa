// Benchmark of the price-list walks against SQLite used raw on the same data,
// in the same run. Prints one figure a line:
//   agglist_ratio <x>   the recomputation of one list over every article
//                       ("nnnnn,n5", +3 %), each article under the change
//                       rule in transactions of a group, against one SQLite
//                       transaction that reads every record in code order,
//                       decodes it, computes the same price and rewrites it
//                       (goal <= 3)
//   stalist_ratio <x>   the stored price-list print in description order
//                       into the print surface without preview (a collector
//                       in place of the printer), against one SQLite
//                       statement stepping the same index, in CPU time
//                       (goal <= 3)
// The data: a company year with 100,000 articles, built through the archive
// layer in one transaction, in a fresh temporary folder that is removed at
// the end, also on failure. Each figure is the minimum of 3 runs, ours and
// the raw one alternated, after one untimed run of each to warm the cache.
// Usage: listini_bench (from any directory)
#include <sqlite3.h>
#include <time.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "articles/agglist.h"
#include "articles/listini.h"
#include "articles/stampalistino.h"
#include "platform/print/superficie.h"
#include "shell/mdiform1.h"

namespace {

using orologio = std::chrono::steady_clock;

constexpr int articoli = 100000;
const int quantiarticoli = qEnvironmentVariableIntValue("LISTINI_BENCH_ARTICOLI") > 0 ? qEnvironmentVariableIntValue("LISTINI_BENCH_ARTICOLI") : articoli;
constexpr int giri = 3;

double misura(const std::function<bool()>& f, bool& ok) {
    const auto a = orologio::now();
    ok = f() && ok;
    return std::chrono::duration<double>(orologio::now() - a).count();
}

bool preparaarticoli() {
    const VoceCatalogo* v = vocecatalogo(QStringLiteral("ma"));
    if (VmxCreate(nomearchivio(v->codice), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica) != 0) return false;
    qint32 h = 0;
    if (VmxOpen(nomearchivio(v->codice), 0, 3, h, VmxPassword) != 0) return false;
    bool ok = VmxBeginTrans({h}) == 0;
    recarticolo a;
    for (int i = 1; ok && i <= quantiarticoli; ++i) {
        a.codice = QStringLiteral("A%1").arg(i, 8, 10, QLatin1Char('0'));
        a.descrizione = QStringLiteral("ARTICOLO DI PROVA NUMERO %1").arg(i);
        a.categoria = QString::number(i % 40);
        a.esistenza = i % 300;
        for (int l = 1; l <= 50; ++l) a.listino[size_t(l)] = (i % 1000) * 1.1 + l;
        ok = VmxPut(h, a.codice, codifica(a), 1) == 0;
    }
    if (ok)
        ok = VmxCommitTrans() == 0;
    else if (VmxInTrans())
        VmxRollbackTrans();
    return VmxClose(h) == 0 && ok;
}

const QString sconto = QStringLiteral("3");

bool nostro() {
    RichiestaListino r;
    r.numero = 7;
    r.sconto1 = sconto;
    r.regola = arrotonda5centesimi;
    return aggiornalistino(r) == 0;
}

// The same work on the same file through SQLite alone: one transaction, the
// records in code order, each decoded, computed, encoded and rewritten.
bool grezzo() {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open((nomearchivio(QStringLiteral("ma")) + ".isd").toUtf8().constData(), &db) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, "PRAGMA synchronous=EXTRA; BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* leggi = nullptr;
    sqlite3_stmt* scrivi = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "SELECT pk, dati FROM r ORDER BY k1, pk", -1, &leggi, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db, "UPDATE r SET dati = ?2 WHERE pk = ?1", -1, &scrivi, nullptr) == SQLITE_OK;
    int righe = 0;
    while (ok && sqlite3_step(leggi) == SQLITE_ROW) {
        VmxRecord rec{QByteArray(static_cast<const char*>(sqlite3_column_blob(leggi, 1)), sqlite3_column_bytes(leggi, 1))};
        recarticolo a;
        ok = decodifica(rec, a);
        a.listino[7] = calcolaprezzolistino(a.listino[7], sconto, QString(), QString(), false, arrotonda5centesimi);
        const VmxRecord nuovo = codifica(a);
        sqlite3_bind_text(scrivi, 1, reinterpret_cast<const char*>(sqlite3_column_text(leggi, 0)), sqlite3_column_bytes(leggi, 0),
                          SQLITE_TRANSIENT);
        sqlite3_bind_blob(scrivi, 2, nuovo.dati.constData(), int(nuovo.dati.size()), SQLITE_STATIC);
        ok = ok && sqlite3_step(scrivi) == SQLITE_DONE;
        sqlite3_reset(scrivi);
        ++righe;
    }
    sqlite3_finalize(leggi);
    sqlite3_finalize(scrivi);
    ok = ok && righe == quantiarticoli && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// CPU time of this process, for the read-only walks: steadier than the wall
// clock on a busy machine, and they wait on nothing else.
double misuracpu(const std::function<bool()>& f, bool& ok) {
    timespec a, b;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
    ok = f() && ok;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
    return double(b.tv_sec - a.tv_sec) + double(b.tv_nsec - a.tv_nsec) / 1e9;
}

// The print, each finished document's lines counted: every article once, and
// a heading of five lines and the closing rule on each page.
bool stampalistinoprezzi() {
    long righe = 0;
    stampa::installadestinazione([&righe](const stampa::Documento& d, stampa::Modo) {
        for (const auto& pagina : d.pagine) righe += pagina.size();
    });
    ParametriListino p;
    p.listino = 7;
    p.perdescrizione = true;
    p.intestazione = intestazionelistino(QStringLiteral("14/05/2003"), 7, QString(), QString(), QString());
    stampalistino(p, false);
    stampa::installadestinazione({});
    const long pagine = quantiarticoli / (righepagina - 4) + 1;
    return righe == quantiarticoli + pagine * 6;
}

// The same index stepped by SQLite alone, every column of the row touched.
bool scorri() {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2((nomearchivio(QStringLiteral("ma")) + ".isd").toUtf8().constData(), &db,
                              SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "SELECT k4, pk, dati FROM r ORDER BY k4, pk", -1, &st, nullptr) == SQLITE_OK;
    long n = 0, byte = 0;
    while (ok && sqlite3_step(st) == SQLITE_ROW) {
        byte += sqlite3_column_bytes(st, 0) + sqlite3_column_bytes(st, 1) + sqlite3_column_bytes(st, 2);
        ++n;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok && n == quantiarticoli && byte > 0;
}

// The minimum of `giri` runs of ours and of the raw one, alternated, after
// one untimed run of each to warm the cache.
std::pair<double, double> confronta(const std::function<bool()>& nostra, const std::function<bool()>& grezza,
                                    double (*tempo)(const std::function<bool()>&, bool&), bool& ok) {
    tempo(nostra, ok);
    tempo(grezza, ok);
    double n = 1e300, g = 1e300;
    for (int i = 0; ok && i < giri; ++i) {
        n = std::min(n, tempo(nostra, ok));
        g = std::min(g, tempo(grezza, ok));
    }
    return {n, g};
}

}  // namespace

int main(int argc, char** argv) {
    // The print surface lives on the preview window: a screen of none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir cartella(QDir::tempPath() + QStringLiteral("/listini_bench-XXXXXX"));
    if (!cartella.isValid()) {
        std::fprintf(stderr, "listini_bench: cartella temporanea non creata\n");
        return 1;
    }
    dirdati = cartella.path() + QStringLiteral("/dati/");
    annolavoro = QStringLiteral("2003");
    codazienda = QStringLiteral("AB");
    QDir().mkpath(dirdati);
    std::printf("listini_bench: preparazione di %d articoli...\n", quantiarticoli);
    std::fflush(stdout);
    if (!preparaarticoli()) {
        std::fprintf(stderr, "listini_bench: preparazione degli articoli fallita\n");
        return 1;
    }
    bool ok = true;
    const auto [an, ag] = confronta(nostro, grezzo, misura, ok);
    if (!ok) {
        std::fprintf(stderr, "listini_bench: un aggiornamento non è riuscito\n");
        return 1;
    }
    std::printf("agglist_seconds %.3f raw_seconds %.3f\n", an, ag);
    std::printf("agglist_ratio %.2f\n", an / ag);

    bufdatazr.ragionesociale = QStringLiteral("Azienda di prova");
    bufparamr.decimaliprezzo = 2;
    righepagina = 60;
    fontstampa = QStringLiteral("Courier New");
    dimensionefont = 10;
    const auto [sn, sg] = confronta(stampalistinoprezzi, scorri, misuracpu, ok);
    delete finestracaricata(QStringLiteral("ANTEP"));
    if (!ok) {
        std::fprintf(stderr, "listini_bench: la stampa del listino non è riuscita\n");
        return 1;
    }
    std::printf("stalist_seconds %.3f raw_seconds %.3f\n", sn, sg);
    std::printf("stalist_ratio %.2f\n", sn / sg);
    return 0;
}
