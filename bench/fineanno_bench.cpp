// Benchmark of the year's end runs that copy a year's rows, against a raw
// SQLite copy of the same rows in the same run. A lire company year 2001 of
// 100,000 articles (each with its 50 list prices), 11,002 accounts, 100,000
// customer deadlines (one in ten paid), 12,000 supplier deadlines (one in
// six paid) and 10,500 documents of five lines, 7,000 of them open (order
// confirmations and supplier orders, the articles' committed and ordered
// quantities theirs), written through the archive layer; then the same year
// at a tenth. Timed:
//   opening    the opening of 2002 (aprinuovoanno): the thirteen archives
//              made and the chart and the articles carried, stock on hand as
//              the opening stock
//   carryover  the deadline carry-over into 2002 (trasferiscescadenze): the
//              100,000 open deadlines numbered again, the mark set
//   transfer   the transfer of the open documents into 2002
//              (trasferiscidocumenti): the 7,000 open ones copied under new
//              ids, the articles' committed and ordered quantities made
//              again from them
// each once as a call and once through its window (its button clicked, its
// progress box shown), against the raw copy: the same rows read from the
// year's ".isd" files, the articles' fields set by the opening's rules, the
// unpaid deadlines numbered from 1, the open documents (confirmations by
// number, then orders by number) numbered from 1, each copy decoded, given
// where it came from (its original's key and fingerprint and the run, the
// one our last run recorded) and encoded again, and written with SQLite
// alone into empty archives of the same kind, one transaction for each, with
// the layer's journal and sync settings. The raw carry-over and transfer
// also rewrite each carried row of the previous year in the same transaction
// (a commit over both files), decoded, marked with the run and the key of
// its copy and encoded again, as a carry-over marks where it went;
// VESKO_BENCH_SEGNI=0 leaves that out. Then against SQLite alone copying
// the same rows as stored: the chart and the articles each into an empty
// archive in one transaction of its file; of the deadlines and documents
// the rows our last run carried (gathered untimed after it), each under
// the key of its copy, and each of them rewritten in the previous year as
// our run marked it, one transaction over both files; the same journal and
// sync, every file with the room for pages the layer's transactions take.
// The previous year's deadlines and documents are put back as prepared
// before each run, ours and raw, so a run that marks what it carried finds
// them unmarked again. Through its window, the run's events are watched by
// a timer of the bench's own (every 5 ms when served). The transfer's turns
// are taken twice: with every core the bench may run on, then with the
// bench held to two of them (the first two it may use), as a small machine
// and the CI runner have: the work shared among cores cannot hide there.
// Prints:
//   opening_records_equal <0|1>     the opening's chart and articles are the
//                                   raw copy's, row by row (goal 1)
//   carryover_records_equal <0|1>   the same for the carried deadlines
//   transfer_records_equal <0|1>    the same for the copied documents
//   opening_ratio <x>               ours over the raw copy, full size
//                                   (goal <= 2)
//   carryover_ratio <x>             the same (goal <= 2)
//   transfer_ratio <x>              the same (goal <= 2)
//   opening_ratio_tenth <x>         at a tenth (goal <= 2)
//   carryover_ratio_tenth <x>       the same (goal <= 2)
//   transfer_ratio_tenth <x>        the same (goal <= 2)
//   <run>_window_ratio[_tenth] <x>  the same, ours through its window
//                                   (goal <= 2)
//   <run>_stored_ratio[_tenth] <x>  ours through its window over SQLite
//                                   alone copying the rows as stored
//                                   (goal <= 2)
//   <run>_longest_pause[_tenth] <s> the longest stretch, in seconds, of a
//                                   run through its window (from the click
//                                   to its end) with its events not served,
//                                   of every turn (goal <= 1)
//   transfer_<figure>_two_cores[_tenth]
//                                   each of the transfer's four figures
//                                   above, on two cores (the same goals);
//                                   not printed where the bench may run on
//                                   two cores or fewer (the figures above
//                                   are those)
// Each time is the minimum of 3 runs taken in turn, after one untimed run of
// each. The data live in a new folder beside the program (the commits' syncs
// are part of the cost), removed at the end whatever happens. The seconds go
// to the error output.
// Usage: fineanno_bench (from any directory). With VESKO_BENCH_RIGHE=n (see
// banco.h) one year of n articles and n customer deadlines, the rest in the
// same shares: each run once, untimed, and only the agreement is printed.
// VESKO_BENCH_SOLO=tenth (or full): that size alone.
#include <sched.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include <QFile>
#include <QHash>
#include <QPushButton>
#include <QTimer>

#include "year_end/apanno.h"
#include "companies/archiviazienda.h"
#include "year_end/finanno.h"
#include "year_end/trapa.h"
#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/riporti.h"
#include "archives/variabili.h"
#include "annogrande.h"
#include "banco.h"
#include "grezzo.h"
#include "documents/docsosp.h"
#include "documents/tipi.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"
#include "warehouse/tradocs.h"

namespace {

constexpr const char* programma = "fineanno_bench";
constexpr int giri = 3;

using namespace annogrande;

// Whether the raw runs rewrite each carried row of the previous year.
bool segni() { return qEnvironmentVariable("VESKO_BENCH_SEGNI") != QLatin1String("0"); }

bool preparaanno(const Misura& m) {
    annolavoro = QStringLiteral("2001");
    bool ok = riempianno(m, programma);
    // The previous year's archives the carry-overs read, kept as they are now.
    for (const char* codice : {"sd", "sf", "xx"})
        ok = ok && QFile::copy(nomearchivio(QString::fromLatin1(codice)) + ".isd",
                               dirdati + QStringLiteral("grezzo/origine") + codice + ".isd");
    return ok;
}

// Empty archives of the catalogue's kind `codice` under `nome`, any old one
// removed first.
bool vuoto(const QString& codice, const QString& nome) {
    VmxKill(nome);
    const VoceCatalogo* v = vocecatalogo(codice);
    return VmxCreate(nome, v->lunghezzachiave, v->opzioni, 0, 0, v->specifica) == 0;
}

// ---- the raw copies ----------------------------------------------------------------

struct Grezzo {
    sqlite3* db = nullptr;
    bool ok = true;

    // `destinazione` open with the layer's settings, the other files
    // attached as s1, s2 ..., a transaction begun.
    // With `grande`, every file with the room for pages a transaction of
    // the archive layer takes (else the main one with the layer's own
    // setting and the others with SQLite's default).
    Grezzo(const QString& destinazione, const QStringList& altri, bool grande = false) {
        ok = sqlite3_open((destinazione + ".isd").toUtf8().constData(), &db) == SQLITE_OK;
        esegui("PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; PRAGMA cache_size=-16384");
        for (int i = 0; i < altri.size(); ++i) {
            const QByteArray schema = "s" + QByteArray::number(i + 1);
            esegui("ATTACH DATABASE '" + (altri[i] + ".isd").toUtf8() + "' AS " + schema);
            if (grande) esegui("PRAGMA " + schema + ".cache_size=-131072");
        }
        if (grande) esegui("PRAGMA main.cache_size=-131072");
        esegui("BEGIN IMMEDIATE");
    }
    ~Grezzo() { sqlite3_close(db); }
    void esegui(const QByteArray& sql) {
        ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) std::fprintf(stderr, "%s: %s (%s)\n", programma, sqlite3_errmsg(db), sql.constData());
    }
    // Every row of table `da` in key order (or in the order and choice of
    // `dove`) into `a` (same columns), `cambia` given each row's columns:
    // false passes the row over; it may replace the key (column 0) and the
    // record (column 1).
    template <class F>
    void copia(const QByteArray& da, const QByteArray& a, F cambia, const QByteArray& dove = "ORDER BY pk") {
        sqlite3_stmt *leggi = nullptr, *scrivi = nullptr;
        ok = ok && sqlite3_prepare_v2(db, "SELECT pk, dati, * FROM " + da + " " + dove, -1, &leggi, nullptr) ==
                       SQLITE_OK;
        if (!ok) return;
        const int colonne = sqlite3_column_count(leggi) - 2;
        QByteArray segni = "?1";
        for (int i = 2; i <= colonne; ++i) segni += ", ?" + QByteArray::number(i);
        ok = sqlite3_prepare_v2(db, "INSERT INTO " + a + " VALUES(" + segni + ")", -1, &scrivi,
                                nullptr) == SQLITE_OK;
        // The table's own column order, read from the row.
        std::vector<int> posto(size_t(colonne), -1);
        for (int i = 0; i < colonne; ++i) {
            const QByteArray n = sqlite3_column_name(leggi, i + 2);
            posto[size_t(i)] = n == "pk" ? 0 : n == "dati" ? 1 : -1;
        }
        QByteArray chiave, record;
        while (ok && sqlite3_step(leggi) == SQLITE_ROW) {
            chiave = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(leggi, 0)),
                                sqlite3_column_bytes(leggi, 0));
            record = QByteArray(static_cast<const char*>(sqlite3_column_blob(leggi, 1)), sqlite3_column_bytes(leggi, 1));
            if (!cambia(chiave, record)) continue;
            for (int i = 0; i < colonne; ++i) {
                if (posto[size_t(i)] == 0)
                    sqlite3_bind_text(scrivi, i + 1, chiave.constData(), int(chiave.size()), SQLITE_STATIC);
                else if (posto[size_t(i)] == 1)
                    sqlite3_bind_blob(scrivi, i + 1, record.constData(), int(record.size()), SQLITE_STATIC);
                else
                    sqlite3_bind_value(scrivi, i + 1, sqlite3_column_value(leggi, i + 2));
            }
            ok = sqlite3_step(scrivi) == SQLITE_DONE;
            sqlite3_reset(scrivi);
        }
        sqlite3_finalize(leggi);
        sqlite3_finalize(scrivi);
        if (!ok) std::fprintf(stderr, "%s: copia grezza %s: %s\n", programma, da.constData(), sqlite3_errmsg(db));
    }
    // Each row `chiave` of table `tabella` rewritten with its record.
    void segna(const QByteArray& tabella, const std::vector<std::pair<QByteArray, QByteArray>>& righe) {
        ok = ok && banco::riscrivirighe(db, tabella, righe);
        if (!ok) std::fprintf(stderr, "%s: segni grezzi %s: %s\n", programma, tabella.constData(), sqlite3_errmsg(db));
    }
    bool concludi() {
        esegui("COMMIT");
        return ok;
    }
};

QString grezzo(const QString& codice) { return dirdati + QStringLiteral("grezzo/") + codice; }

bool preparagrezzaapertura() {
    return vuoto(QStringLiteral("pc"), grezzo(QStringLiteral("pc"))) &&
           vuoto(QStringLiteral("ma"), grezzo(QStringLiteral("ma")));
}

// The chart as it is, the articles by the opening's rules: each archive in
// one transaction of its own file (a transaction over both would pay for a
// commit across two files, which the opening does not).
bool aperturagrezza() {
    bool ok = false;
    {
        Grezzo g(grezzo(QStringLiteral("pc")), {dirdati + "2001ABpc"});
        g.copia("s1.r", "main.r", [](QByteArray&, QByteArray&) { return true; });
        ok = g.concludi();
    }
    Grezzo g(grezzo(QStringLiteral("ma")), {dirdati + "2001ABma"});
    recarticolo a;
    g.copia("s1.r", "main.r", [&a](QByteArray&, QByteArray& record) {
        if (!decodifica(QByteArrayView(record), a)) return false;
        a.esistenzainiziale = a.esistenza;
        a.carico = a.valorecarico = a.scarico = a.valorescarico = 0;
        a.resoclienti = a.valoreresoclienti = a.resofornitori = a.valoreresofornitori = 0;
        record = codifica(a).dati;
        return true;
    });
    return g.concludi() && ok;
}

// The previous year's archive `codice` back as it was prepared.
bool ripristina(const QString& codice) {
    const QString nome = nomearchivio(codice, QStringLiteral("2001"), codazienda);
    VmxKill(nome);
    return QFile::copy(dirdati + QStringLiteral("grezzo/origine") + codice + ".isd", nome + ".isd");
}

// The run whose marks the raw copies write: the one our last run recorded
// in the new year (its first, the year's record put back empty before each
// run), so that the rows agree; read before the raw run, untimed.
QString corsagrezza;

bool leggicorsa() {
    recesercizio e;
    QString trovata, chiave;
    if (VmxGet(hct, 0, 1, QStringLiteral("1"), trovata, chiave, e) != 0) return false;
    corsagrezza = identitaanno(e);
    return !corsagrezza.isEmpty();
}

bool preparagrezzoriporto() {
    return leggicorsa() && vuoto(QStringLiteral("sd"), grezzo(QStringLiteral("sd"))) &&
           vuoto(QStringLiteral("sf"), grezzo(QStringLiteral("sf"))) && ripristina(QStringLiteral("sd")) &&
           ripristina(QStringLiteral("sf"));
}

// The unpaid deadlines, numbered from 1 in each archive, each copy recording
// where it came from and (with segni()) each marked as carried in the old
// year, with the run and the key of its copy, each archive in one
// transaction over both files.
template <class R>
bool riportogrezzo(const QString& codice) {
    Grezzo g(grezzo(codice), {dirdati + "2001AB" + codice});
    int numero = 0;
    R r;
    const bool segna = segni();
    // The old rows marked once the walk is over: a table is not written
    // while a statement walks it.
    std::vector<std::pair<QByteArray, QByteArray>> segnati;
    g.copia("s1.r", "main.r", [&](QByteArray& chiave, QByteArray& record) {
        if (!decodifica(QByteArrayView(record), r) || !r.datapagamento.isEmpty()) return false;
        const QByteArray copia = QByteArray::number(++numero).rightJustified(8, '0');
        if (segna) {
            r.riservato10 = segnoriporto(QStringLiteral("2002"), corsagrezza, QString::fromLatin1(copia));
            segnati.emplace_back(chiave, codifica(r).dati);
        }
        const QString voce = improntavoce(r);
        r.riservato10.clear();
        impostaorigine(r.riservato10,
                       origineriporto(QString::fromLatin1(chiave), improntariporto(r), corsagrezza, voce));
        suggellacopia(r);
        record = codifica(r).dati;
        chiave = copia;
        return true;
    });
    g.segna("s1.r", segnati);
    return g.concludi();
}

bool riportigrezzi() {
    const bool clienti = riportogrezzo<recscadenzacliente>(QStringLiteral("sd"));
    return riportogrezzo<recscadenzafornitore>(QStringLiteral("sf")) && clienti;
}

bool preparagrezzotrasferimento() {
    return leggicorsa() && vuoto(QStringLiteral("xx"), grezzo(QStringLiteral("xx"))) &&
           ripristina(QStringLiteral("xx"));
}

// The open documents, the confirmations in the order of their numbers, then
// the orders, numbered from 1, each copy recording where it came from, in
// one transaction of the new archive (and of the previous year's, with the
// marks).
bool trasferimentogrezzo() {
    Grezzo g(grezzo(QStringLiteral("xx")), {dirdati + "2001ABxx"});
    const bool segna = segni();
    std::vector<std::pair<QByteArray, QByteArray>> segnati;
    int numero = 0;
    recdocumento d;
    for (const auto& [chiave, aperto] : {std::pair{2, sospesiconferme}, std::pair{10, sospesiordini}}) {
        const QByteArray k = "k" + QByteArray::number(chiave);
        g.copia("s1.r", "main.r", [&](QByteArray& primaria, QByteArray& record) {
            if (!decodifica(QByteArrayView(record), d, &recdocumento::numero) || !documentosospeso(d, aperto) ||
                !decodifica(QByteArrayView(record), d))
                return false;
            const QByteArray copia = QByteArray::number(++numero).rightJustified(8, '0');
            if (segna) {
                d.riservato43 = segnoriporto(QStringLiteral("2002"), corsagrezza, QString::fromLatin1(copia));
                segnati.emplace_back(primaria, codifica(d).dati);
            }
            const QString voce = improntavoce(d);
            d.riservato43.clear();
            impostaorigine(d.riservato43,
                           origineriporto(QString::fromLatin1(primaria), improntariporto(d), corsagrezza, voce));
            suggellacopia(d);
            record = codifica(d).dati;
            primaria = copia;
            return true;
        }, "WHERE " + k + " >= '0' ORDER BY " + k + ", pk");
    }
    g.segna("s1.r", segnati);
    return g.concludi();
}

// ---- SQLite alone, the rows as stored -------------------------------------------------

// What a carry-over wrote in archive `codice` (and its previous year's),
// gathered untimed after our last run: the key of each old row carried and
// the key of its copy, and each old row as the run marked it.
struct Riportati {
    QHash<QByteArray, QByteArray> copie;
    std::vector<std::pair<QByteArray, QByteArray>> segnati;
};
std::map<QString, Riportati> riportati;

// Archive `codice` of both years as our run left them.
bool raccogli(const QString& codice) {
    Riportati& r = riportati[codice];
    r = {};
    qint32 h = 0;
    CopieRiportate copie;
    if (VmxOpen(nomearchivio(codice), 0, 3, h, VmxPassword) != 0) return false;
    const qint16 stato = copieriportate(h, codice, copie);
    VmxClose(h);
    for (const auto& [originale, c] : copie) r.copie.insert(originale.toUtf8(), c.chiave.toUtf8());
    sqlite3* db = nullptr;
    const QByteArray origine = (dirdati + QStringLiteral("grezzo/origine") + codice + ".isd").toUtf8();
    bool ok = stato == 0 && !r.copie.isEmpty() &&
              sqlite3_open_v2(origine.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              banco::righediverse(db, (nomearchivio(codice, QStringLiteral("2001"), codazienda) + ".isd").toUtf8(),
                                  r.segnati);
    sqlite3_close(db);
    // Every copy's original marked, nothing else.
    ok = ok && r.segnati.size() == size_t(r.copie.size());
    if (!ok) std::fprintf(stderr, "%s: riporti di %s non letti\n", programma, qPrintable(codice));
    return ok;
}

QString taliquali(const QString& codice) { return grezzo(QStringLiteral("tq") + codice); }

bool preparataliquali(const QStringList& codici) {
    bool ok = true;
    for (const QString& c : codici)
        ok = ok && vuoto(c, taliquali(c)) && (!riportati.count(c) || ripristina(c));
    return ok;
}

// Every row of the working year's archive `codice` as stored into the empty
// one, in one transaction of its file.
bool copiataliquale(const QString& codice) {
    Grezzo g(taliquali(codice), {dirdati + "2001AB" + codice}, true);
    g.copia("s1.r", "main.r", [](QByteArray&, QByteArray&) { return true; });
    return g.concludi();
}

// The rows our run carried, as stored, under the keys of their copies, and
// each of them marked in the previous year as the run marked it: one
// transaction over both files.
bool riportotaliquale(const QString& codice) {
    const Riportati& r = riportati[codice];
    Grezzo g(taliquali(codice), {dirdati + "2001AB" + codice}, true);
    g.copia("s1.r", "main.r", [&r](QByteArray& chiave, QByteArray&) {
        const auto i = r.copie.constFind(chiave);
        if (i == r.copie.constEnd()) return false;
        chiave = i.value();
        return true;
    });
    g.segna("s1.r", r.segnati);
    return g.concludi();
}

// ---- our runs --------------------------------------------------------------------

// The longest stretch of the last run through a window with its events
// not served: from the click to the run's end, a timer of the bench's own
// marks each time they are.
banco::Pausa sonda;

// A button of a window clicked, the window shown as the user sees it.
template <class W>
bool clic() {
    W finestra;
    finestra.show();
    QCoreApplication::processEvents();
    auto* b = finestra.template findChild<QPushButton*>(QStringLiteral("Command1"));
    if (!b) return false;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [] { sonda.segna(); });
    sonda = {};
    timer.start();
    sonda.segna();
    b->click();
    sonda.fine();
    return true;
}

void nessunnuovoanno() {
    for (const QString& a : VmxArchivi(dirdati, QStringLiteral("2002*"))) VmxKill(a);
}

bool apertura() {
    nessunnuovoanno();
    return aprinuovoanno(QStringLiteral("2002"), false) == EsitoNuovoAnno::aperto;
}

bool aperturafinestra() {
    nessunnuovoanno();
    return clic<Apanno>() && archiviopresente(nomearchivio(QStringLiteral("ct"), QStringLiteral("2002"), codazienda));
}

// The new year's deadlines empty, its mark and counters as the opening left
// them, the previous year's deadlines as prepared.
bool preparariporto() {
    recesercizio e;
    recprogressivo p;
    return vuoto(QStringLiteral("sd"), nomearchivio(QStringLiteral("sd"))) &&
           vuoto(QStringLiteral("sf"), nomearchivio(QStringLiteral("sf"))) && ripristina(QStringLiteral("sd")) &&
           ripristina(QStringLiteral("sf")) && VmxPut(hct, QStringLiteral("1"), e, 0) == 0 &&
           VmxPut(hpr, QStringLiteral("scaclird"), p, 0) == 0 && VmxPut(hpr, QStringLiteral("scafornrd"), p, 0) == 0;
}

// Whether the run set its mark in the new year.
bool segnato(QString recesercizio::*campo) {
    QString trovata, chiave;
    recesercizio e;
    return VmxGet(hct, 0, 1, QStringLiteral("1"), trovata, chiave, e) == 0 && e.*campo == QLatin1String("n");
}

bool riporto() { return trasferiscescadenze(QStringLiteral("2001"), false) == EsitoTrasferimento::trasferito; }

bool riportofinestra() { return clic<Trapa>() && segnato(&recesercizio::scadenzetrasferite); }

// The new year's documents empty, its mark and counter as the opening left
// them, the previous year's documents as prepared.
bool preparatrasferimento() {
    recesercizio e;
    recprogressivo p;
    return vuoto(QStringLiteral("xx"), nomearchivio(QStringLiteral("xx"))) && ripristina(QStringLiteral("xx")) &&
           VmxPut(hct, QStringLiteral("1"), e, 0) == 0 && VmxPut(hpr, QStringLiteral("xx"), p, 0) == 0;
}

bool trasferimento() {
    return trasferiscidocumenti(QStringLiteral("2001"), true, true) == EsitoTrasferimentoDocumenti::trasferito;
}

bool trasferimentofinestra() { return clic<TRADOCS>() && segnato(&recesercizio::documentitrasferiti); }

// ---- the agreement -------------------------------------------------------------

// The rows of two archives, every column, the same in key order.
bool stesserighe(const QString& nostro, const QString& suo) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2((nostro + ".isd").toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, ("ATTACH DATABASE '" + suo + ".isd' AS g").toUtf8().constData(), nullptr, nullptr,
                            nullptr) == SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    // Rows of either missing from the other, and the count of each.
    ok = ok && sqlite3_prepare_v2(db,
                                  "SELECT (SELECT count(*) FROM (SELECT * FROM main.r EXCEPT SELECT * FROM g.r)),"
                                  " (SELECT count(*) FROM (SELECT * FROM g.r EXCEPT SELECT * FROM main.r)),"
                                  " (SELECT count(*) FROM main.r), (SELECT count(*) FROM g.r)",
                                  -1, &st, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_step(st) == SQLITE_ROW;
    if (ok) {
        const qint64 solonostri = sqlite3_column_int64(st, 0), solosuoi = sqlite3_column_int64(st, 1);
        const qint64 nostri = sqlite3_column_int64(st, 2), suoi = sqlite3_column_int64(st, 3);
        ok = solonostri == 0 && solosuoi == 0 && nostri == suoi && nostri > 0;
        if (!ok)
            std::fprintf(stderr, "%s: %s %lld righe, %lld diverse; %s %lld righe, %lld diverse\n", programma,
                         qPrintable(nostro), nostri, solonostri, qPrintable(suo), suoi, solosuoi);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

// The times of one run: ours as a call and through its window, and the raw
// copy; the minimum of the timed turns.
struct Tempi {
    double nostro = 1e300, finestra = 1e300, grezzo = 1e300;
    double taliquali = 1e300;  // SQLite alone, the rows as stored
    double pausa = 0;          // the longest of every turn through the window
};

// The steps of one run's turns: ours as a call and through its window (each
// after `prepara`), the raw copy and the copy as stored (each after its
// own), what the copy as stored copies gathered after our window's run.
struct Passi {
    std::function<bool()> prepara, nostro, finestra, preparagrezzo, grezzo, raccogli, preparataliquali, taliquali;
};

struct Esito {
    bool aperturauguale = false, riportouguale = false, trasferimentouguale = false;
    Tempi apertura, riporto, trasferimento;
    // The transfer on two cores; none measured where the bench may use two
    // or fewer.
    std::optional<Tempi> trasferimentodue;
};

// The bench's thread, and the threads it starts meanwhile, held to the first
// two cores it may run on, for as long as this lives: `tenuto` false (and
// nothing changed) where it may run on two or fewer.
class DueNuclei {
public:
    DueNuclei() {
        if (sched_getaffinity(0, sizeof tutti_, &tutti_) != 0 || CPU_COUNT(&tutti_) <= 2) return;
        cpu_set_t due;
        CPU_ZERO(&due);
        for (int c = 0, presi = 0; c < CPU_SETSIZE && presi < 2; ++c)
            if (CPU_ISSET(c, &tutti_)) {
                CPU_SET(c, &due);
                ++presi;
            }
        tenuto = sched_setaffinity(0, sizeof due, &due) == 0;
    }
    ~DueNuclei() {
        if (tenuto) sched_setaffinity(0, sizeof tutti_, &tutti_);
    }
    DueNuclei(const DueNuclei&) = delete;
    DueNuclei& operator=(const DueNuclei&) = delete;
    bool tenuto = false;

private:
    cpu_set_t tutti_{};
};

// `volte` timed turns of ours (as a call and through the window), raw and
// as stored, taken in turn after an untimed one.
bool turni(int volte, Tempi& t, const Passi& p) {
    bool ok = true;
    for (int i = 0; ok && i <= volte; ++i) {
        ok = p.prepara();
        const double a = banco::misura(p.nostro, ok);
        ok = ok && p.prepara();
        const double f = banco::misura(p.finestra, ok);
        t.pausa = std::max(t.pausa, sonda.piulunga);
        ok = ok && p.raccogli() && p.preparagrezzo();
        const double g = banco::misura(p.grezzo, ok);
        ok = ok && p.preparataliquali();
        const double q = banco::misura(p.taliquali, ok);
        if (i == 0) continue;
        t.nostro = std::min(t.nostro, a);
        t.finestra = std::min(t.finestra, f);
        t.grezzo = std::min(t.grezzo, g);
        t.taliquali = std::min(t.taliquali, q);
    }
    return ok;
}

// One year of size `m` in `cartella`: each run once untimed (the agreement),
// then `volte` timed runs of each, taken in turn.
bool misura(const QString& cartella, const Misura& m, int volte, Esito& e) {
    dirdati = cartella + QLatin1Char('/');
    QDir().mkpath(dirdati + QStringLiteral("grezzo"));
    std::fprintf(stderr, "%s: preparazione di %d articoli, %d conti, %d + %d scadenze, %d documenti...\n", programma,
                 m.articoli, m.conti, m.clienti, m.fornitori, m.documenti);
    const auto inizio = banco::orologio::now();
    if (!preparaanno(m) || !apriannocorrente(QStringLiteral("2001"))) return false;
    std::fprintf(stderr, "%s: dati pronti in %.1f s\n", programma,
                 std::chrono::duration<double>(banco::orologio::now() - inizio).count());
    const auto sempre = [] { return true; };
    const QString pc = QStringLiteral("pc"), ma = QStringLiteral("ma"), sd = QStringLiteral("sd"),
                  sf = QStringLiteral("sf"), xx = QStringLiteral("xx");
    bool ok = turni(volte, e.apertura,
                    {sempre, apertura, aperturafinestra, preparagrezzaapertura, aperturagrezza, sempre,
                     [=] { return preparataliquali({pc, ma}); },
                     [=] { return copiataliquale(pc) && copiataliquale(ma); }});
    e.aperturauguale = ok && stesserighe(dirdati + "2002ABpc", grezzo(pc)) &&
                       stesserighe(dirdati + "2002ABma", grezzo(ma));
    chiudiannocorrente();
    ok = ok && apriannocorrente(QStringLiteral("2002"));
    ok = ok && turni(volte, e.riporto,
                     {preparariporto, riporto, riportofinestra, preparagrezzoriporto, riportigrezzi,
                      [=] { return raccogli(sd) && raccogli(sf); }, [=] { return preparataliquali({sd, sf}); },
                      [=] { return riportotaliquale(sd) && riportotaliquale(sf); }});
    e.riportouguale = ok && stesserighe(dirdati + "2002ABsd", grezzo(sd)) &&
                      stesserighe(dirdati + "2002ABsf", grezzo(sf));
    const Passi trasferimenti{preparatrasferimento,
                              trasferimento,
                              trasferimentofinestra,
                              preparagrezzotrasferimento,
                              trasferimentogrezzo,
                              [=] { return raccogli(xx); },
                              [=] { return preparataliquali({xx}); },
                              [=] { return riportotaliquale(xx); }};
    ok = ok && turni(volte, e.trasferimento, trasferimenti);
    e.trasferimentouguale = ok && stesserighe(dirdati + "2002ABxx", grezzo(QStringLiteral("xx")));
    // Timed only: the rows are the same on any number of cores.
    if (ok && volte > 0) {
        const DueNuclei due;
        if (due.tenuto) ok = turni(volte, e.trasferimentodue.emplace(), trasferimenti);
    }
    chiudiannocorrente();
    if (!ok) std::fprintf(stderr, "%s: una misura non è riuscita\n", programma);
    return ok;
}

// No one at the screen but for the confirmation the opening asks and the
// count each carry-over window closes with: any other message is a failure
// of the run.
class Sportello : public banco::Nessuno {
public:
    Sportello() : banco::Nessuno(programma) {}
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        if (m.testo == QLatin1String("Confermare l'operazione ?")) return ui::rsi;
        if (m.icona == ui::informazione && (m.testo.startsWith(QLatin1String("Scadenze riportate: ")) ||
                                            m.testo.startsWith(QLatin1String("Documenti trasferiti: "))))
            return ui::rok;
        return banco::Nessuno::messaggio(m);
    }
};

int corpo(const QString& cartella) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char nome[] = "fineanno_bench";
    char* argv[] = {nome, nullptr};
    QApplication app(argc, argv);
    codazienda = QStringLiteral("AB");
    euro = 0;
    Sportello nessuno;
    ui::installarisponditore(&nessuno);

    const int verifica = banco::righeverifica();
    std::vector<std::pair<int, const char*>> misure = {{100000, ""}, {10000, "_tenth"}};
    // VESKO_BENCH_SOLO=tenth: the tenth alone.
    if (qEnvironmentVariable("VESKO_BENCH_SOLO") == QLatin1String("tenth")) misure.erase(misure.begin());
    // VESKO_BENCH_SOLO=full: the full size alone.
    if (qEnvironmentVariable("VESKO_BENCH_SOLO") == QLatin1String("full")) misure.pop_back();
    if (verifica) misure = {{verifica, ""}};
    bool ok = true, uguali = true, ugualiriporto = true, ugualitrasferimento = true;
    std::vector<std::pair<const char*, Esito>> esiti;
    for (const auto& [righe, suffisso] : misure) {
        Esito e;
        ok = misura(cartella + QStringLiteral("/dati%1").arg(righe), dimensioni(righe), verifica ? 0 : giri, e) && ok;
        uguali = uguali && e.aperturauguale;
        ugualiriporto = ugualiriporto && e.riportouguale;
        ugualitrasferimento = ugualitrasferimento && e.trasferimentouguale;
        esiti.emplace_back(suffisso, e);
        if (!ok) break;
    }
    ui::installarisponditore(nullptr);
    if (!ok || nessuno.messaggi != 0) return 1;
    std::printf("opening_records_equal %d\n", uguali ? 1 : 0);
    std::printf("carryover_records_equal %d\n", ugualiriporto ? 1 : 0);
    std::printf("transfer_records_equal %d\n", ugualitrasferimento ? 1 : 0);
    if (verifica) return 0;
    for (const auto& [suffisso, e] : esiti) {
        for (const auto& [nome, t] : {std::pair{"opening", e.apertura}, std::pair{"carryover", e.riporto},
                                      std::pair{"transfer", e.trasferimento}}) {
            std::fprintf(stderr,
                         "%s%s: %s %.3f s, dalla finestra %.3f s, grezzo %.3f s, righe tali e quali %.3f s\n",
                         programma, suffisso, nome, t.nostro, t.finestra, t.grezzo, t.taliquali);
            std::printf("%s_ratio%s %.2f\n", nome, suffisso, t.nostro / t.grezzo);
            std::printf("%s_window_ratio%s %.2f\n", nome, suffisso, t.finestra / t.grezzo);
            std::printf("%s_stored_ratio%s %.2f\n", nome, suffisso, t.finestra / t.taliquali);
            std::printf("%s_longest_pause%s %.2f\n", nome, suffisso, t.pausa);
        }
        if (const std::optional<Tempi>& t = e.trasferimentodue) {
            std::fprintf(stderr,
                         "%s%s: transfer su due nuclei %.3f s, dalla finestra %.3f s, grezzo %.3f s, righe tali e "
                         "quali %.3f s\n",
                         programma, suffisso, t->nostro, t->finestra, t->grezzo, t->taliquali);
            std::printf("transfer_ratio_two_cores%s %.2f\n", suffisso, t->nostro / t->grezzo);
            std::printf("transfer_window_ratio_two_cores%s %.2f\n", suffisso, t->finestra / t->grezzo);
            std::printf("transfer_stored_ratio_two_cores%s %.2f\n", suffisso, t->finestra / t->taliquali);
            std::printf("transfer_longest_pause_two_cores%s %.2f\n", suffisso, t->pausa);
        }
    }
    return 0;
}

}  // namespace

int main() { return banco::inunacartella(programma, corpo); }
