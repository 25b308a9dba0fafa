// The stored price-list print in description order over a company year of
// 100,000 articles, into the print surface without preview (a collector in
// place of the printer), against one raw SQLite statement stepping the same
// index. Prints:
//   stalist_ratio <x>   the print's time over the raw walk's (goal <= 3)
// Usage: stalist_bench [folder for the data; default a temporary folder]
#include <time.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <sqlite3.h>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "articles/stampalistino.h"
#include "platform/isam/isam.h"
#include "platform/print/superficie.h"
#include "shell/mdiform1.h"

namespace {

constexpr int quantiarticoli = 100000;

// CPU time of the whole process, user and system together, so time spent blocked on the disk does
// not count in either side of the ratio.
double cpu() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

bool preparaarticoli() {
    const VoceCatalogo& v = *vocecatalogo("ma");
    const QString nome = nomearchivio("ma");
    if (VmxCreate(nome, v.lunghezzachiave, v.opzioni, 0, 0, v.specifica) != 0) return false;
    qint32 h = 0;
    if (VmxOpen(nome, 0, 3, h, VmxPassword) != 0) return false;
    VmxBeginTrans({h});
    for (int i = 0; i < quantiarticoli; ++i) {
        recarticolo a;
        // 1000003 is prime and larger than the article count, so each code is distinct while
        // insertion order is scattered: 1 gives C00007919, 127 wraps round to C00005710.
        a.codice = QString("C%1").arg((qint64(i) * 7919) % 1000003, 8, 10, QChar('0'));
        // The product passes 32 bits, hence qint64. The remainders repeat after 99991 articles, so
        // the last nine share the descriptions of the first nine and only the primary key orders
        // them.
        a.descrizione = QString("DESCRIZIONE ARTICOLO %1").arg((qint64(i) * 104729) % 99991, 6, 10, QChar('0'));
        a.categoria = QStringLiteral("CAT%1").arg(i % 7);
        for (int n = 1; n <= 50; ++n) a.listino[size_t(n)] = i * 0.01 + n;
        VmxPut(h, a.codice, a, 1);
    }
    const bool fatto = VmxCommitTrans() == 0;
    VmxClose(h);
    return fatto;
}

// Adds the lines of the pages printed to `righe`, which the caller must zero. The heading is built
// before the clock starts, and the collector, which holds a reference to `righe`, is removed
// before returning.
double stampalistinotempo(long& righe) {
    stampa::installadestinazione([&righe](const stampa::Documento& d, stampa::Modo) {
        for (const auto& p : d.pagine) righe += p.size();
    });
    ParametriListino p;
    p.listino = 7;
    p.perdescrizione = true;
    p.intestazione = intestazionelistino("14/05/2003", 7, QString(), QString(), QString());
    const double a = cpu();
    stampalistino(p, false);
    const double b = cpu();
    stampa::installadestinazione({});
    return b - a;
}

// Adds to `n` without resetting it. If the open or prepare fails, no row is stepped and `n` ends
// at 0, which the count check in main reports.
double raw(long& n) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((nomearchivio("ma") + ".isd").toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT k4, pk, dati FROM r ORDER BY k4, pk", -1, &st, nullptr);
    long byte = 0;
    const double a = cpu();
    while (sqlite3_step(st) == SQLITE_ROW) {
        byte += sqlite3_column_bytes(st, 0) + sqlite3_column_bytes(st, 1) + sqlite3_column_bytes(st, 2);
        ++n;
    }
    const double b = cpu();
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (byte == 0) n = 0;
    return b - a;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    // A given folder gets its own subfolder, so the recursive removal at the end leaves the rest
    // of that folder alone.
    const QString cartella = argc > 1 ? QString::fromLocal8Bit(argv[1]) + "/stalist_bench" : tmp.path();
    QDir().mkpath(cartella);
    dirdati = cartella + '/';
    annolavoro = "2003";
    codazienda = "AB";
    bufdatazr.ragionesociale = QStringLiteral("Azienda di prova");
    bufparamr.decimaliprezzo = 2;
    righepagina = 60;
    fontstampa = QStringLiteral("Courier New");
    dimensionefont = 10;
    int esito = 0;
    if (!preparaarticoli()) {
        std::fprintf(stderr, "articoli non creati\n");
        esito = 1;
    } else {
        long righe = 0, letti = 0;
        // The raw walk first and last, the better of the two: the first pays
        // for the cold cache.
        double r = raw(letti);
        const double s = stampalistinotempo(righe);
        letti = 0;
        r = std::min(r, raw(letti));
        // 56 articles and six other lines a page: 100000 / 56 + 1 = 1786 pages, so 110716 lines.
        // The figure depends on `righepagina` being 60.
        const long attese = quantiarticoli + (quantiarticoli / 56 + 1) * 6;
        if (letti != quantiarticoli || righe != attese) {
            std::fprintf(stderr, "letti %ld, righe %ld (attese %ld)\n", letti, righe, attese);
            esito = 1;
        }
        // Printed even after a failed count; only the exit code and the error output tell.
        std::printf("stalist_ratio %.2f\n", s / r);
    }
    // The window must go while the QApplication still exists.
    delete finestracaricata("ANTEP");
    VmxKill(nomearchivio("ma"));
    if (argc > 1) QDir(cartella).removeRecursively();
    return esito;
}
