// Benchmark of the year's end runs that copy a year's rows, against a raw
// SQLite copy of the same rows in the same run. A lire company year 2001 of
// 100,000 articles (each with its 50 list prices), 11,002 accounts, 100,000
// customer deadlines (one in ten paid) and 12,000 supplier deadlines (one in
// six paid), written through the archive layer; then the same year at a
// tenth. Timed:
//   opening    the opening of 2002 (aprinuovoanno): the thirteen archives
//              made and the chart and the articles carried, stock on hand as
//              the opening stock
//   carryover  the deadline carry-over into 2002 (trasferiscescadenze): the
//              100,000 open deadlines numbered again and each marked as
//              carried in 2001, the year's mark set
// against the raw copy: the same rows read from the year's ".isd" files,
// the articles' fields set by the opening's rules, the unpaid deadlines
// numbered from 1 (and marked as carried in the old year), and written with
// SQLite alone into empty archives of the same kind, one transaction for
// each, with the layer's journal and sync settings.
// Prints:
//   opening_records_equal <0|1>     the opening's chart and articles are the
//                                   raw copy's, row by row (goal 1)
//   carryover_records_equal <0|1>   the same for the carried deadlines
//   opening_ratio <x>               ours over the raw copy, full size
//                                   (goal <= 5)
//   carryover_ratio <x>             the same (goal <= 5)
//   opening_ratio_tenth <x>         at a tenth (goal <= 5)
//   carryover_ratio_tenth <x>       the same (goal <= 5)
// Each time is the minimum of 3 runs taken in turn, after one untimed run of
// each. The data live in a new folder beside the program (the commits' syncs
// are part of the cost), removed at the end whatever happens. The seconds go
// to the error output.
// Usage: fineanno_bench (from any directory). With VESKO_BENCH_RIGHE=n (see
// banco.h) one year of n articles and n customer deadlines, the rest in the
// same shares: each run once, untimed, and only the agreement is printed.
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "admin/archiviazienda.h"
#include "admin/finanno.h"
#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "banco.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"

namespace {

constexpr const char* programma = "fineanno_bench";
constexpr int giri = 3;

struct Misura {
    int articoli = 0, conti = 0, clienti = 0, fornitori = 0;
};

Misura dimensioni(int righe) {
    return {righe, std::max(1, int(qint64(righe) * 11002 / 100000)), righe, std::max(1, righe * 12 / 100)};
}

// ---- the year 2001 ---------------------------------------------------------------

QString cinque(int i) { return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')); }

template <class R>
bool scrivi(const QString& codice, int quanti, const std::function<QString(int, R&)>& crea) {
    return banco::riempi<R>(codice, quanti, 20000, crea);
}

bool preparaanno(const Misura& m) {
    annolavoro = QStringLiteral("2001");
    creaannoazienda(pianonuovoanno(137), annolavoro, codazienda, [](const PassoCreazione& p) {
        std::fprintf(stderr, "%s: creazione fallita (%d, %d, %d)\n", programma, p.operazione, p.archivio,
                     p.posizione);
    });
    bool ok = scrivi<recconto>(QStringLiteral("pc"), m.conti, [](int i, recconto& c) {
        const QString codice = cinque(i);
        c.tipo = i <= 100 ? QStringLiteral("m") : i <= 1000 ? QStringLiteral("cc") : QStringLiteral("c");
        c.classe = QStringLiteral("r");
        c.mastro = i <= 100 ? codice : cinque(1 + i % 100);
        c.descrizione = QStringLiteral("Cliente numero %1 Srl").arg(i);
        c.indirizzo = QStringLiteral("Via Roma %1").arg(i % 200);
        c.citta = QStringLiteral("Milano");
        c.ordinamento = c.mastro + codice;
        return codice;
    });
    ok = ok && scrivi<recarticolo>(QStringLiteral("ma"), m.articoli, [](int i, recarticolo& a) {
        a.codice = QStringLiteral("A%1").arg(i, 9, 10, QLatin1Char('0'));
        a.codicefornitore = QStringLiteral("F%1").arg((qint64(i) * 7919) % 100003, 8, 10, QLatin1Char('0'));
        a.descrizione = QStringLiteral("ARTICOLO DI PROVA %1").arg((qint64(i) * 104729) % 99991);
        a.categoria = QStringLiteral("CAT%1").arg(i % 40);
        a.codiceiva = QStringLiteral("20");
        a.unitamisura = QStringLiteral("PZ");
        a.esistenzainiziale = i % 50;
        a.carico = i % 30;
        a.valorecarico = a.carico * 1000;
        a.scarico = i % 20;
        a.valorescarico = a.scarico * 1500;
        a.esistenza = a.esistenzainiziale + a.carico - a.scarico;
        a.impegnato = i % 7;
        a.ordinato = i % 5;
        a.disponibilita = a.esistenza - a.impegnato + a.ordinato;
        a.ultimoprezzoacquisto = 1000 + i % 9000;
        a.ultimadataacquisto = QStringLiteral("20011015");
        a.ultimadatavendita = QStringLiteral("20011120");
        for (int l = 1; l <= 50; ++l) a.listino[size_t(l)] = 1500 + l * 10 + i % 100;
        return a.codice;
    });
    auto scadenza = [](int i, auto& s, int pagata) {
        s.numerofattura = QString::number(1 + i / 2);
        s.datafattura = QStringLiteral("2001%1%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10,
                                                                                                 QLatin1Char('0'));
        s.intestatario = cinque(1001 + i % 10000);
        s.importo = 100000 + (i % 1000) * 1370;
        s.datascadenza = QStringLiteral("2002%1%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10,
                                                                                                  QLatin1Char('0'));
        if (i % pagata == 0) s.datapagamento = s.datascadenza;
        s.chiaveconto = s.intestatario + s.datascadenza;
        s.tipo = i % 3 ? QStringLiteral("rd") : QStringLiteral("rb");
        s.riservato9 = QStringLiteral("2001%1").arg(i, 8, 10, QLatin1Char('0'));
        return chiaveotto(i);
    };
    ok = ok && scrivi<recscadenzacliente>(QStringLiteral("sd"), m.clienti,
                                         [&](int i, recscadenzacliente& s) { return scadenza(i, s, 10); });
    ok = ok && scrivi<recscadenzafornitore>(QStringLiteral("sf"), m.fornitori,
                                           [&](int i, recscadenzafornitore& s) { return scadenza(i, s, 6); });
    return ok;
}

bool apriannocorrente(const QString& anno) {
    annolavoro = anno;
    for (auto [codice, h] : {std::pair{"ct", &hct}, {"pc", &hpc}, {"pr", &hpr}})
        if (VmxOpen(nomearchivio(QString::fromLatin1(codice)), 0, 3, *h, VmxPassword) != 0) return false;
    return true;
}

void chiudiannocorrente() {
    for (qint32* h : {&hct, &hpc, &hpr}) {
        VmxClose(*h);
        *h = 0;
    }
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
    Grezzo(const QString& destinazione, const QStringList& altri) {
        ok = sqlite3_open((destinazione + ".isd").toUtf8().constData(), &db) == SQLITE_OK;
        esegui("PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; PRAGMA cache_size=-16384");
        for (int i = 0; i < altri.size(); ++i)
            esegui("ATTACH DATABASE '" + (altri[i] + ".isd").toUtf8() + "' AS s" + QByteArray::number(i + 1));
        esegui("BEGIN IMMEDIATE");
    }
    ~Grezzo() { sqlite3_close(db); }
    void esegui(const QByteArray& sql) {
        ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) std::fprintf(stderr, "%s: %s (%s)\n", programma, sqlite3_errmsg(db), sql.constData());
    }
    // Every row of table `da` in key order into `a` (same columns), `cambia`
    // given each row's columns: false passes the row over; it may replace
    // the key (column 0) and the record (column 1).
    template <class F>
    void copia(const QByteArray& da, const QByteArray& a, F cambia) {
        sqlite3_stmt *leggi = nullptr, *scrivi = nullptr;
        ok = ok && sqlite3_prepare_v2(db, "SELECT pk, dati, * FROM " + da + " ORDER BY pk", -1, &leggi, nullptr) ==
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

bool preparagrezzoriporto() {
    return vuoto(QStringLiteral("sd"), grezzo(QStringLiteral("sd"))) &&
           vuoto(QStringLiteral("sf"), grezzo(QStringLiteral("sf")));
}

// The unpaid deadlines, numbered from 1 in each archive, each unmarked in
// the copy and marked as carried in the old year (as the carry-over marks
// them), each archive in one transaction over both files.
template <class R>
bool riportogrezzo(const QString& codice) {
    Grezzo g(grezzo(codice), {dirdati + "2001AB" + codice});
    int numero = 0;
    R r;
    const QString segno = QStringLiteral("2002 ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The old rows marked once the walk is over: a table is not written
    // while a statement walks it.
    std::vector<std::pair<QByteArray, QByteArray>> segnati;
    g.copia("s1.r", "main.r", [&](QByteArray& chiave, QByteArray& record) {
        if (!decodifica(QByteArrayView(record), r) || !r.datapagamento.isEmpty()) return false;
        r.riservato10 = segno;
        segnati.emplace_back(chiave, codifica(r).dati);
        r.riservato10.clear();
        record = codifica(r).dati;
        chiave = QByteArray::number(++numero).rightJustified(8, '0');
        return true;
    });
    sqlite3_stmt* segna = nullptr;
    g.ok = g.ok && sqlite3_prepare_v2(g.db, "UPDATE s1.r SET dati = ?1 WHERE pk = ?2", -1, &segna, nullptr) ==
                       SQLITE_OK;
    for (const auto& [chiave, dati] : segnati) {
        if (!g.ok) break;
        sqlite3_bind_blob(segna, 1, dati.constData(), int(dati.size()), SQLITE_STATIC);
        sqlite3_bind_text(segna, 2, chiave.constData(), int(chiave.size()), SQLITE_STATIC);
        g.ok = sqlite3_step(segna) == SQLITE_DONE;
        sqlite3_reset(segna);
    }
    sqlite3_finalize(segna);
    return g.concludi();
}

bool riportigrezzi() {
    const bool clienti = riportogrezzo<recscadenzacliente>(QStringLiteral("sd"));
    return riportogrezzo<recscadenzafornitore>(QStringLiteral("sf")) && clienti;
}

// ---- our runs --------------------------------------------------------------------

bool apertura() {
    for (const QString& a : VmxArchivi(dirdati, QStringLiteral("2002*"))) VmxKill(a);
    return aprinuovoanno(QStringLiteral("2002"), false) == EsitoNuovoAnno::aperto;
}

// The new year's deadlines empty, its mark and counters as the opening left them.
bool preparariporto() {
    recesercizio e;
    recprogressivo p;
    return vuoto(QStringLiteral("sd"), nomearchivio(QStringLiteral("sd"))) &&
           vuoto(QStringLiteral("sf"), nomearchivio(QStringLiteral("sf"))) && VmxPut(hct, QStringLiteral("1"), e, 0) == 0 &&
           VmxPut(hpr, QStringLiteral("scaclird"), p, 0) == 0 && VmxPut(hpr, QStringLiteral("scafornrd"), p, 0) == 0;
}

bool riporto() { return trasferiscescadenze(QStringLiteral("2001"), false) == EsitoTrasferimento::trasferito; }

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

struct Esito {
    bool aperturauguale = false, riportouguale = false;
    double apertura = 0, aperturagrezza = 0, riporto = 0, riportogrezzo = 0;
};

// One year of size `m` in `cartella`: each run once untimed (the agreement),
// then `volte` timed runs of each, taken in turn.
bool misura(const QString& cartella, const Misura& m, int volte, Esito& e) {
    dirdati = cartella + QLatin1Char('/');
    QDir().mkpath(dirdati + QStringLiteral("grezzo"));
    std::fprintf(stderr, "%s: preparazione di %d articoli, %d conti, %d + %d scadenze...\n", programma, m.articoli,
                 m.conti, m.clienti, m.fornitori);
    const auto inizio = banco::orologio::now();
    if (!preparaanno(m) || !apriannocorrente(QStringLiteral("2001"))) return false;
    std::fprintf(stderr, "%s: dati pronti in %.1f s\n", programma,
                 std::chrono::duration<double>(banco::orologio::now() - inizio).count());
    bool ok = true;
    e.apertura = e.aperturagrezza = e.riporto = e.riportogrezzo = 1e300;
    for (int i = 0; ok && i <= volte; ++i) {
        const double a = banco::misura(apertura, ok);
        ok = ok && preparagrezzaapertura();
        const double g = banco::misura(aperturagrezza, ok);
        if (i == 0) continue;
        e.apertura = std::min(e.apertura, a);
        e.aperturagrezza = std::min(e.aperturagrezza, g);
    }
    e.aperturauguale = ok && stesserighe(dirdati + "2002ABpc", grezzo(QStringLiteral("pc"))) &&
                       stesserighe(dirdati + "2002ABma", grezzo(QStringLiteral("ma")));
    chiudiannocorrente();
    ok = ok && apriannocorrente(QStringLiteral("2002"));
    for (int i = 0; ok && i <= volte; ++i) {
        ok = preparariporto();
        const double a = banco::misura(riporto, ok);
        ok = ok && preparagrezzoriporto();
        const double g = banco::misura(riportigrezzi, ok);
        if (i == 0) continue;
        e.riporto = std::min(e.riporto, a);
        e.riportogrezzo = std::min(e.riportogrezzo, g);
    }
    e.riportouguale = ok && stesserighe(dirdati + "2002ABsd", grezzo(QStringLiteral("sd"))) &&
                      stesserighe(dirdati + "2002ABsf", grezzo(QStringLiteral("sf")));
    chiudiannocorrente();
    if (!ok) std::fprintf(stderr, "%s: una misura non è riuscita\n", programma);
    return ok;
}

int corpo(const QString& cartella) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char nome[] = "fineanno_bench";
    char* argv[] = {nome, nullptr};
    QApplication app(argc, argv);
    codazienda = QStringLiteral("AB");
    euro = 0;
    banco::Nessuno nessuno(programma);
    ui::installarisponditore(&nessuno);

    const int verifica = banco::righeverifica();
    std::vector<std::pair<int, const char*>> misure = {{100000, ""}, {10000, "_tenth"}};
    // VESKO_BENCH_SOLO=tenth: the tenth alone.
    if (qEnvironmentVariable("VESKO_BENCH_SOLO") == QLatin1String("tenth")) misure.erase(misure.begin());
    if (verifica) misure = {{verifica, ""}};
    bool ok = true, uguali = true, ugualiriporto = true;
    std::vector<std::pair<const char*, Esito>> esiti;
    for (const auto& [righe, suffisso] : misure) {
        Esito e;
        ok = misura(cartella + QStringLiteral("/dati%1").arg(righe), dimensioni(righe), verifica ? 0 : giri, e) && ok;
        uguali = uguali && e.aperturauguale;
        ugualiriporto = ugualiriporto && e.riportouguale;
        esiti.emplace_back(suffisso, e);
        if (!ok) break;
    }
    ui::installarisponditore(nullptr);
    if (!ok || nessuno.messaggi != 0) return 1;
    std::printf("opening_records_equal %d\n", uguali ? 1 : 0);
    std::printf("carryover_records_equal %d\n", ugualiriporto ? 1 : 0);
    if (verifica) return 0;
    for (const auto& [suffisso, e] : esiti) {
        std::fprintf(stderr, "%s%s: apertura %.3f s, grezza %.3f s; riporto %.3f s, grezzo %.3f s\n", programma,
                     suffisso, e.apertura, e.aperturagrezza, e.riporto, e.riportogrezzo);
        std::printf("opening_ratio%s %.2f\n", suffisso, e.apertura / e.aperturagrezza);
        std::printf("carryover_ratio%s %.2f\n", suffisso, e.riporto / e.riportogrezzo);
    }
    return 0;
}

}  // namespace

int main() { return banco::inunacartella(programma, corpo); }
