// Benchmark of the large archives against raw SQLite (or against themselves
// undisturbed) on the same data, in the same run. Prints one figure a line:
//   stscad_ratio <x>       the year's customer deadline print (100,000
//                          deadlines) onto the print surface, no preview,
//                          against raw SQLite stepping the same deadlines in
//                          the same order and reading each party's name once
//                          (goal <= 1.5)
//   chart_ratio <x>        the chart print by mastro (50,000 accounts) against
//                          one raw pass over the same key (goal <= 1.5)
//   condizione_ratio <x>   the look for a payment condition that no account
//                          names, before its deletion, over the 50,000
//                          accounts (one pass reading the condition and the
//                          kind of each) against one raw pass over the
//                          records (goal <= 1.5)
//   scan_writer_ratio <x>  200,000 records read in a secondary-key order while
//                          another process rewrites and flushes one record
//                          every 10 ms, against the same scan alone (goal <= 1.25)
// Each figure is the minimum of 3 runs, taken in turn, after one untimed run
// of each to warm the cache. Wall-clock times: a scan that waits on the
// writer must pay for it.
// The data live in a new folder on disk (under the build tree by default, not
// in a temporary folder that may be in memory), removed at the end, also
// when a step fails.
// Usage: scale_bench [folder in which to make the data folder]
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <unordered_map>

#include <sqlite3.h>

#include "accounts/pianoconti.h"
#include "safekeeping/usoarchivicomuni.h"
#include "accounts/stampapianoconti.h"
#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"
#include "platform/print/superficie.h"
#include "printing/documento.h"
#include "vat_deadlines/stscad.h"

namespace {

using orologio = std::chrono::steady_clock;

constexpr int conti = 50000;
constexpr int scadenze = 100000;
constexpr int recordscan = 200000;
constexpr int giri = 3;

double misura(const std::function<void()>& f) {
    const auto a = orologio::now();
    f();
    return std::chrono::duration<double>(orologio::now() - a).count();
}


// ---- the company year ------------------------------------------------------

// 100 mastri of each class with 10 accounts each, then customers up to
// `conti` codes (on the customers' mastro, outside both classes).
void scrivipiano() {
    qint32 h = hpc;
    VmxBeginTrans({h});
    for (int i = 1; i <= conti; ++i) {
        recconto c;
        const QString codice = codicecinque(i);
        if (i <= 200) {
            c.tipo = QStringLiteral("m");
            c.classe = i <= 100 ? QStringLiteral("r") : QStringLiteral("c");
            c.mastro = codice;
            c.descrizione = QStringLiteral("Mastro %1").arg(i);
            c.ordinamento = codice + QStringLiteral("00000");
        } else if (i <= 2200) {
            const int mastro = 1 + (i - 201) / 10;
            c.tipo = QStringLiteral("cc");
            c.classe = mastro <= 100 ? QStringLiteral("r") : QStringLiteral("c");
            c.mastro = codicecinque(mastro);
            c.descrizione = QStringLiteral("Conto %1 del mastro %2").arg(i).arg(mastro);
            c.ordinamento = c.mastro + codice;
        } else {
            c.tipo = QStringLiteral("c");
            c.mastro = QStringLiteral("00001");
            c.descrizione = QStringLiteral("Cliente numero %1 Srl").arg(i);
            c.indirizzo = QStringLiteral("Via Roma %1").arg(i % 200);
            c.citta = QStringLiteral("Milano");
            c.ordinamento = QStringLiteral("00001") + codice;
            c.pagamento = QStringLiteral("Rimessa diretta a vista");
        }
        VmxPut(h, codice, c, 1);
    }
    VmxCommitTrans();
}

// Half the deadlines on ten customers, the rest ten each on 5,000 others,
// due all through 2003.
void scriviscadenze() {
    aprisd();
    VmxBeginTrans({hsd});
    for (int i = 1; i <= scadenze; ++i) {
        recscadenzacliente s;
        const int cliente = i % 2 ? 2201 + i % 10 : 2300 + (i / 2) % 5000;
        const QDate scade = QDate(2003, 1, 1).addDays(i % 365);
        s.numerofattura = QString::number(1 + i / 3);
        s.datafattura = scade.addDays(-30).toString(QStringLiteral("yyyyMMdd"));
        s.intestatario = codicecinque(cliente);
        s.importo = 100 + (i % 1000) * 1.37;
        s.datascadenza = scade.toString(QStringLiteral("yyyyMMdd"));
        if (i % 4 == 0) s.datapagamento = s.datascadenza;
        s.chiaveconto = s.intestatario + s.datascadenza;
        s.tipo = i % 3 ? QStringLiteral("rd") : QStringLiteral("rb");
        VmxPut(hsd, chiaveotto(i), s, 1);
    }
    VmxCommitTrans();
    chiudisd();
}

const char* kSpec = "x13$,x30$,$,#,#";

VmxRecord articolo(int i, int giro = 0) {
    VmxScrittura w;
    w.testo(QStringLiteral("C%1").arg((qint64(i) * 7919) % 1000003, 8, 10, QLatin1Char('0')));
    w.testo(QStringLiteral("DESCRIZIONE ARTICOLO %1").arg((qint64(i) * 104729) % 99991, 6, 10, QLatin1Char('0')));
    w.testo(QStringLiteral("Nota di prova per l'articolo"));
    w.doppio(i * 1.5 + giro);
    w.doppio(i % 97);
    return w.record();
}

void scriviscan(const QString& nome) {
    VmxCreate(nome, 8, 0, 0, 0, kSpec);
    qint32 h = 0;
    VmxOpen(nome, 0, 3, h, VmxPassword);
    VmxBeginTrans({h});
    for (int i = 0; i < recordscan; ++i) VmxPut(h, chiaveotto(i), articolo(i), 1);
    VmxCommitTrans();
    VmxClose(h);
}

// ---- the measures ----------------------------------------------------------

bool stscad() {
    stampascadenzario(false, FiltroStampa::tutte, QStringLiteral("20030101"), QStringLiteral("20031231"), false);
    return true;
}

long stscadraw(const QString& cartella) {
    sqlite3 *sd = nullptr, *pc = nullptr;
    sqlite3_open_v2((cartella + "/2003ABsd.isd").toUtf8().constData(), &sd, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2((cartella + "/2003ABpc.isd").toUtf8().constData(), &pc, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr, *nome = nullptr;
    sqlite3_prepare_v2(sd,
                       "SELECT k5, pk, k3, dati FROM r WHERE (k5, pk) >= (?1, '') AND k5 <= ?2 ORDER BY k5, pk", -1,
                       &st, nullptr);
    sqlite3_prepare_v2(pc, "SELECT dati FROM r WHERE pk = ?1", -1, &nome, nullptr);
    sqlite3_bind_text(st, 1, "20030101", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, "20031231", -1, SQLITE_STATIC);
    std::unordered_map<std::string, QByteArray> nomi;
    long n = 0, byte = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string parte(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), size_t(sqlite3_column_bytes(st, 2)));
        auto it = nomi.find(parte);
        if (it == nomi.end()) {
            sqlite3_bind_text(nome, 1, parte.data(), int(parte.size()), SQLITE_STATIC);
            QByteArray d;
            if (sqlite3_step(nome) == SQLITE_ROW)
                d = QByteArray(static_cast<const char*>(sqlite3_column_blob(nome, 0)), sqlite3_column_bytes(nome, 0));
            sqlite3_reset(nome);
            it = nomi.emplace(parte, d).first;
        }
        byte += sqlite3_column_bytes(st, 0) + sqlite3_column_bytes(st, 1) + sqlite3_column_bytes(st, 3) +
                it->second.size();
        ++n;
    }
    sqlite3_finalize(st);
    sqlite3_finalize(nome);
    sqlite3_close(sd);
    sqlite3_close(pc);
    if (n != scadenze || byte == 0) std::fprintf(stderr, "scadenze raw: %ld lette\n", n);
    return n;
}

bool chart() {
    ParametriStampa p;
    p.data = QStringLiteral("14/05/2003");
    p.azienda = QStringLiteral("Azienda di prova");
    p.righepagina = 60;
    stampapagine(pagine_pianoconti(p, [](const QString&) { return 0.0; }), false);
    return true;
}

// One raw pass of `sql` over the chart, every column of every row read.
void pianoraw(const QString& cartella, const char* sql, const char* cosa) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((cartella + "/2003ABpc.isd").toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    long n = 0, byte = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) byte += sqlite3_column_bytes(st, c);
        ++n;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (n != conti || byte == 0) std::fprintf(stderr, "%s raw: %ld letti\n", cosa, n);
}

void chartraw(const QString& cartella) { pianoraw(cartella, "SELECT k13, pk, dati FROM r ORDER BY k13, pk", "piano"); }

bool condizione() {
    const UsoCondizione uso = condizioneusata({QStringLiteral("Nessuno 90 gg")}, {{QStringLiteral("AB"), {}, 0, true}});
    if (!uso.letto || !uso.descrizione.isEmpty()) std::fprintf(stderr, "condizione: trovata o non letta\n");
    return uso.letto;
}

void condizioneraw(const QString& cartella) { pianoraw(cartella, "SELECT pk, dati FROM r", "condizione"); }

long scan(const QString& nome) {
    qint32 h = 0;
    VmxOpen(nome, 0, 3, h, VmxPassword);
    VmxRecord r;
    QString t, p;
    long n = 0;
    VmxBOF(h, 2);
    while (VmxGet(h, 2, 2, QString(), t, p, r) == 0) ++n;
    VmxClose(h);
    if (n != recordscan) std::fprintf(stderr, "scan: %ld record letti\n", n);
    return n;
}

// The second workstation: rewrites and flushes one record every 10 ms until
// its parent is gone or it is stopped.
int scrittore(const QString& nome) {
    const pid_t padre = ::getppid();
    qint32 h = 0;
    if (VmxOpen(nome, 0, 3, h, VmxPassword) != 0) return 2;
    auto prossimo = orologio::now();
    for (int giro = 1; ::getppid() == padre; ++giro) {
        const int i = int((qint64(giro) * 7919) % recordscan);
        if (VmxPut(h, chiaveotto(i), articolo(i, giro), 2) != 0 || VmxFlush(h) != 0) return 3;
        if (giro == 1) {
            std::printf("pronto\n");
            std::fflush(stdout);
        }
        prossimo += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(prossimo);
    }
    VmxClose(h);
    return 0;
}

class Scrittore {
public:
    Scrittore(const QString& nome) {
        p_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--scrittore"), nome});
        ok_ = p_.waitForReadyRead(30000) && p_.readLine().startsWith("pronto");
        if (!ok_) std::fprintf(stderr, "lo scrittore non parte: %s\n", p_.readAllStandardError().constData());
    }
    ~Scrittore() {
        p_.kill();
        p_.waitForFinished(10000);
    }
    bool ok() const { return ok_; }

private:
    QProcess p_;
    bool ok_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && QByteArray(argv[1]) == "--scrittore") {
        QCoreApplication app(argc, argv);
        return scrittore(QString::fromLocal8Bit(argv[2]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath() + "/..";
    QDir().mkpath(base);
    QTemporaryDir tmp(base + "/scale_bench-XXXXXX");
    if (!tmp.isValid()) {
        std::fprintf(stderr, "cartella non creata in %s\n", qPrintable(base));
        return 1;
    }
    const QString cartella = tmp.path();

    dirdati = cartella + '/';
    annolavoro = QStringLiteral("2003");
    codazienda = QStringLiteral("AB");
    euro = 1;
    righepagina = 60;
    fontstampa = QStringLiteral("Courier New");
    dimensionefont = 10;
    bufdatazr.ragionesociale = QStringLiteral("Azienda di prova");
    for (const auto& v : catalogo()) {
        if (v.ambito != Ambito::annoazienda) continue;
        if (VmxCreate(nomearchivio(v.codice), v.lunghezzachiave, v.opzioni, 0, 0, v.specifica) != 0) {
            std::fprintf(stderr, "archivio %s non creato\n", qPrintable(v.codice));
            return 1;
        }
    }
    if (VmxOpen(nomearchivio(QStringLiteral("pc")), 0, 3, hpc, VmxPassword) != 0) return 1;
    scrivipiano();
    scriviscadenze();
    const QString archivioscan = cartella + "/scan";
    scriviscan(archivioscan);
    stampa::installadestinazione([](const stampa::Documento&, stampa::Modo) {});

    const bool dettagli = qEnvironmentVariableIsSet("VESKO_BENCH_DETTAGLI");
    // VESKO_BENCH_SOLO=stscad, chart, condizione or scan: that figure alone.
    const QString solo = qEnvironmentVariable("VESKO_BENCH_SOLO");
    auto fa = [&solo](const char* misura) { return solo.isEmpty() || solo == QLatin1String(misura); };

    // Warm-up, untimed.
    if (fa("stscad")) {
        stscad();
        stscadraw(cartella);
    }
    if (fa("chart")) {
        chart();
        chartraw(cartella);
    }
    if (fa("condizione")) {
        condizione();
        condizioneraw(cartella);
    }
    if (fa("scan")) scan(archivioscan);
    double sv = 1e9, sr = 1e9, cv = 1e9, cr = 1e9, sa = 1e9, sw = 1e9, uv = 1e9, ur = 1e9;
    bool ok = true;
    for (int giro = 0; giro < giri && ok; ++giro) {
        if (fa("stscad")) {
            sv = std::min(sv, misura(stscad));
            sr = std::min(sr, misura([&] { stscadraw(cartella); }));
        }
        if (fa("chart")) {
            cv = std::min(cv, misura(chart));
            cr = std::min(cr, misura([&] { chartraw(cartella); }));
        }
        if (fa("condizione")) {
            uv = std::min(uv, misura(condizione));
            ur = std::min(ur, misura([&] { condizioneraw(cartella); }));
        }
        if (fa("scan")) {
            sa = std::min(sa, misura([&] { scan(archivioscan); }));
            Scrittore s(archivioscan);
            ok = s.ok();
            if (ok) sw = std::min(sw, misura([&] { scan(archivioscan); }));
        }
    }
    VmxClose(hpc);
    if (!ok) return 1;
    if (fa("stscad")) std::printf("stscad_ratio %.2f\n", sv / sr);
    if (fa("chart")) std::printf("chart_ratio %.2f\n", cv / cr);
    if (fa("condizione")) std::printf("condizione_ratio %.2f\n", uv / ur);
    if (fa("scan")) std::printf("scan_writer_ratio %.2f\n", sw / sa);
    if (dettagli && fa("condizione")) std::printf("# condizione %.3f s, raw %.3f s\n", uv, ur);
    if (dettagli)
        std::printf("# stscad %.3f s, raw %.3f s; chart %.3f s, raw %.3f s; scan %.3f s, with writer %.3f s\n", sv, sr,
                    cv, cr, sa, sw);
    return 0;
}
