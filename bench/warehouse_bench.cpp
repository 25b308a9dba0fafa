// Benchmark of the warehouse against raw SQLite on the same data, in the same
// run. Prints one figure a line:
//   rebuild_ratio <x>    the rebuild of the article progressives (100,000
//                        articles, 1,000,000 movements, 20,000 documents)
//                        against one SQL GROUP BY computing the same
//                        per-article, per-kind sums of quantity and value
//                        from the same movements held in a plain SQLite
//                        table, one column per field (goal <= 3). The
//                        timed runs find the progressives right already, as
//                        a rebuild run to check them does: no article is
//                        written again
//   rebuild_first_seconds <t>  the untimed first run, which rewrites every
//                        article (the data are built with other progressives)
//   inventory_ratio <x>  the inventory print of the 100,000 articles
//                        composed on the print surface against a SELECT of
//                        the same articles formatted with snprintf into
//                        75-character lines (goal <= 3)
// Each figure is the minimum of 3 runs, ours and the raw one taken in turn,
// after one untimed run of each. The data live in a new folder beside the
// program (a disk, not a RAM file system), removed at the end, also when a
// step fails.
// Usage: warehouse_bench (from any directory)
#include <sqlite3.h>
#include <sys/vfs.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "banco.h"
#include "movimenti.h"
#include "platform/print/superficie.h"
#include "platform/ui/ui.h"
#include "printing/antep.h"
#include "shell/mdiform1.h"
#include "warehouse/inventario.h"
#include "warehouse/ricostruzione.h"

namespace {

using banco::orologio;

constexpr int quantiarticoli = 100000;
constexpr int quantimovimenti = 1000000;
constexpr int quantidocumenti = 20000;
constexpr int righedocumento = 10;
// Records written per transaction while the data are built.
constexpr int pertransazione = 100000;
constexpr int giri = 3;

using movimenti::codicearticolo;
// Spread over the whole archive, out of key order.
QString articolodi(qint64 n) { return movimenti::articolodi(n, quantiarticoli); }
recmovimento movimento(int i) { return movimenti::movimento(i, quantiarticoli); }

using banco::misura;

// The minimum of `giri` runs of ours and of the raw one, taken in turn,
// after one untimed run of each.
std::pair<double, double> confronta(const std::function<bool()>& nostra, const std::function<bool()>& grezza,
                                    bool& ok) {
    misura(nostra, ok);
    misura(grezza, ok);
    double n = 1e300, g = 1e300;
    for (int i = 0; ok && i < giri; ++i) {
        n = std::min(n, misura(nostra, ok));
        g = std::min(g, misura(grezza, ok));
    }
    return {n, g};
}

// A read-only connection to `file` and the statement `sql` on it; false when
// either fails (what was opened is still to be closed).
bool preparalettura(const QString& file, const char* sql, sqlite3*& db, sqlite3_stmt*& st) {
    return sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK;
}

// ---- the company year ------------------------------------------------------

bool prepara(sqlite3* grezzo) {
    for (const auto& v : catalogo()) {
        if (v.ambito != Ambito::annoazienda) continue;
        if (VmxCreate(nomearchivio(v.codice), v.lunghezzachiave, v.opzioni, 0, 0, v.specifica) != 0) return false;
    }
    bool ok = banco::riempi<recarticolo>("ma", quantiarticoli, pertransazione, [](int i, recarticolo& a) {
        a.codice = codicearticolo(i);
        a.descrizione = QStringLiteral("ARTICOLO DI PROVA NUMERO %1").arg(i);
        a.categoria = QString::number(i % 40);
        a.esistenzainiziale = 100;
        a.esistenza = 100;
        a.disponibilita = 100;
        a.ultimoprezzoacquisto = 1.5;
        a.ultimadataacquisto = QStringLiteral("20030101");
        for (int l = 1; l <= 50; ++l) a.listino[size_t(l)] = (i % 1000) * 1.1 + l;
        return a.codice;
    });
    ok = ok && banco::riempi<recmovimento>("mm", quantimovimenti, pertransazione, [](int i, recmovimento& m) {
        m = movimento(i);
        return chiaveotto(i);
    });
    // A quarter each: open confirmations, confirmations delivered, open
    // supplier orders, invoices; one text line in each.
    ok = ok && banco::riempi<recdocumento>("xx", quantidocumenti, pertransazione, [](int i, recdocumento& d) {
        const QString numero = QStringLiteral("%1").arg(1 + i / 4, 5, 10, QLatin1Char('0'));
        const QString data = QStringLiteral("20030615");
        switch (i % 4) {
        case 0: d.numero[2] = numero; break;
        case 1: d.numero[2] = d.numero[4] = numero; break;
        case 2: d.numero[10] = numero; break;
        default: d.numero[6] = numero; break;
        }
        for (size_t k = 1; k <= 12; ++k)
            if (!d.numero[k].isEmpty()) d.data[k] = data;
        d.intestatario = QStringLiteral("00001");
        for (int r = 1; r <= righedocumento; ++r) {
            d.codice[size_t(r)] = r == 5 ? QStringLiteral("*") : articolodi(qint64(i) * righedocumento + r);
            d.descrizione[size_t(r)] = QStringLiteral("Riga %1").arg(r);
            d.quantita[size_t(r)] = r == 5 ? 0 : 1 + r % 3;
            d.prezzo[size_t(r)] = 10;
            d.importo[size_t(r)] = d.quantita[size_t(r)] * 10;
            d.codiceiva[size_t(r)] = QStringLiteral("20");
        }
        return chiaveotto(i);
    });
    ok = ok && banco::riempi<recprogressivo>("pr", 1, pertransazione, [](int, recprogressivo& p) {
        p.valore = quantimovimenti;
        return QStringLiteral("mm");
    });
    if (!ok) return false;

    // The same movements in a plain table of their own.
    auto esegui = [grezzo](const char* sql) { return sqlite3_exec(grezzo, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    ok = esegui("PRAGMA journal_mode=DELETE") &&
         esegui("CREATE TABLE movimenti(chiave TEXT PRIMARY KEY, tipomovimento TEXT, datamovimento TEXT, "
                "numerodocumento TEXT, codicearticolo TEXT, quantita REAL, valore REAL, intestatario TEXT, "
                "riservato8 TEXT, provincia TEXT, riservato10 TEXT, riservato11 TEXT, notamovimento TEXT, "
                "categoria TEXT, riservato14 TEXT, riservato15 TEXT, riservato16 TEXT)") &&
         esegui("BEGIN");
    sqlite3_stmt* st = nullptr;
    ok = ok && sqlite3_prepare_v2(grezzo,
                                  "INSERT INTO movimenti VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, '', ?9, '', '', '', "
                                  "?10, '', '', '')",
                                  -1, &st, nullptr) == SQLITE_OK;
    for (int i = 1; ok && i <= quantimovimenti; ++i) {
        const recmovimento m = movimento(i);
        const QByteArray testi[] = {chiaveotto(i).toUtf8(),    m.tipomovimento.toUtf8(), m.datamovimento.toUtf8(),
                                    m.numerodocumento.toUtf8(), m.codicearticolo.toUtf8(), m.intestatario.toUtf8(),
                                    m.provincia.toUtf8(),       m.categoria.toUtf8()};
        const int posti[] = {1, 2, 3, 4, 5, 8, 9, 10};
        for (size_t t = 0; t < std::size(posti); ++t)
            sqlite3_bind_text(st, posti[t], testi[t].constData(), int(testi[t].size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 6, m.quantita);
        sqlite3_bind_double(st, 7, m.valore);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return ok && esegui("COMMIT");
}

// ---- rebuild_ratio ---------------------------------------------------------

bool ricostruzione() { return ricostruisciprogressivi(); }

// The per-article, per-kind sums of quantity and value in one statement, on
// a connection of its own as the rebuild opens its archives.
bool raggruppa(const QString& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    bool ok = preparalettura(file,
                             "SELECT codicearticolo, tipomovimento, SUM(quantita), SUM(valore) FROM movimenti "
                             "GROUP BY codicearticolo, tipomovimento",
                             db, st);
    qint64 righe = 0;
    double somma = 0;
    int passo = SQLITE_ROW;
    while (ok && (passo = sqlite3_step(st)) == SQLITE_ROW) {
        ++righe;
        somma += sqlite3_column_double(st, 2) + sqlite3_column_double(st, 3);
    }
    ok = ok && passo == SQLITE_DONE && righe > 0 && somma > 0;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

// ---- inventory_ratio -------------------------------------------------------

// The articles as they stand after the rebuild, copied into a plain table of
// the raw file (untimed).
bool copiaarticoli(const QString& file) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK;
    auto esegui = [db](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    ok = ok &&
         esegui("CREATE TABLE articoli(codice TEXT PRIMARY KEY, descrizione TEXT, categoria TEXT, "
                "campolibero1 TEXT, campolibero2 TEXT, esistenza REAL, ultimoprezzoacquisto REAL)") &&
         esegui("BEGIN");
    sqlite3_stmt* st = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO articoli VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1, &st, nullptr) ==
                   SQLITE_OK;
    qint32 h = 0;
    ok = ok && VmxOpen(nomearchivio(QStringLiteral("ma")), 0, 3, h, VmxPassword) == 0 && VmxBOF(h, 0) == 0;
    recarticolo a;
    QString trovata, primaria;
    int copiati = 0;
    while (ok && VmxGet(h, 0, 2, QString(), trovata, primaria, a) == 0) {
        const QByteArray testi[] = {a.codice.toUtf8(), a.descrizione.toUtf8(), a.categoria.toUtf8(),
                                    a.campolibero1.toUtf8(), a.campolibero2.toUtf8()};
        for (int t = 0; t < 5; ++t)
            sqlite3_bind_text(st, t + 1, testi[t].constData(), int(testi[t].size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 6, a.esistenza);
        sqlite3_bind_double(st, 7, a.ultimoprezzoacquisto);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        ++copiati;
    }
    VmxClose(h);
    sqlite3_finalize(st);
    ok = ok && copiati == quantiarticoli && esegui("COMMIT");
    sqlite3_close(db);
    return ok;
}

// Ours: the inventory of every article composed on the print surface and
// sent (to a destination that counts its lines): every article once, five
// heading lines a page, the rule at the foot of every page but the last,
// which ends with the rule and the totals.
bool inventariostampato() {
    long righe = 0;
    stampa::installadestinazione([&righe](const stampa::Documento& d, stampa::Modo) {
        for (const auto& pagina : d.pagine) righe += pagina.size();
    });
    stampainventariocompleto();
    stampa::installadestinazione({});
    const long pagine = (quantiarticoli + righepagina - 5) / (righepagina - 4);
    return righe == quantiarticoli + 6 * pagine + 1;
}

// Raw: the same articles selected in code order and formatted with snprintf
// into 75-character lines.
bool inventariogrezzo(const QString& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    bool ok = preparalettura(file,
                             "SELECT codice, descrizione, esistenza, esistenza * MAX(ultimoprezzoacquisto, 0) "
                             "FROM articoli WHERE categoria <> '**********' ORDER BY codice",
                             db, st);
    std::vector<std::string> righe;
    righe.reserve(quantiarticoli);
    char riga[160];
    int passo = SQLITE_ROW;
    while (ok && (passo = sqlite3_step(st)) == SQLITE_ROW) {
        std::snprintf(riga, sizeof riga, "%-14.14s%-31.31s%15.2f%15.2f",
                      reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                      reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), sqlite3_column_double(st, 2),
                      sqlite3_column_double(st, 3));
        righe.emplace_back(riga);
    }
    ok = ok && passo == SQLITE_DONE && righe.size() == size_t(quantiarticoli) && righe.front().size() == 75;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

// The inventory print's figure: its time over the raw SELECT formatted into
// 75-character lines, on the articles built above; false in `ok` when a run
// failed.
std::optional<double> rapportoinventario(const QString& grezzo, bool& ok) {
    ok = copiaarticoli(grezzo) && ok;
    if (!ok) return std::nullopt;
    bufdatazr.ragionesociale = QStringLiteral("Azienda di prova");
    righepagina = 60;
    fontstampa = QStringLiteral("Courier New");
    dimensionefont = 10;
    const auto [nostra, sql] = confronta(inventariostampato, [&] { return inventariogrezzo(grezzo); }, ok);
    delete finestracaricata(QStringLiteral("ANTEP"));
    if (!ok) return std::nullopt;
    std::printf("inventory_seconds %.3f raw_seconds %.3f\n", nostra, sql);
    return nostra / sql;
}

}  // namespace

int main(int argc, char** argv) {
    // The print surface lives on the preview window: a screen of none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Beside the program, on the disk of the build: /tmp may be a RAM file
    // system.
    QTemporaryDir cartella(QCoreApplication::applicationDirPath() + QStringLiteral("/warehouse_bench-XXXXXX"));
    if (!cartella.isValid()) {
        std::fprintf(stderr, "warehouse_bench: cartella temporanea non creata\n");
        return 1;
    }
    struct statfs fs {};
    if (statfs(cartella.path().toUtf8().constData(), &fs) == 0 && (fs.f_type == 0x01021994 || fs.f_type == 0x858458f6))
        std::fprintf(stderr, "warehouse_bench: attenzione, la cartella è in memoria (tmpfs/ramfs)\n");
    dirdati = cartella.path() + QStringLiteral("/dati/");
    annolavoro = QStringLiteral("2003");
    codazienda = QStringLiteral("AB");
    euro = 1;
    QDir().mkpath(dirdati);
    const QString filegrezzo = cartella.path() + QStringLiteral("/movimenti.db");
    std::printf("warehouse_bench: preparazione di %d articoli, %d movimenti e %d documenti...\n", quantiarticoli,
                quantimovimenti, quantidocumenti);
    std::fflush(stdout);
    const auto inizio = orologio::now();
    sqlite3* grezzo = nullptr;
    bool ok = sqlite3_open(filegrezzo.toUtf8().constData(), &grezzo) == SQLITE_OK && prepara(grezzo);
    sqlite3_close(grezzo);
    if (!ok) {
        std::fprintf(stderr, "warehouse_bench: preparazione fallita\n");
        return 1;
    }
    std::printf("warehouse_bench: dati pronti in %.1f s\n",
                std::chrono::duration<double>(orologio::now() - inizio).count());
    banco::Nessuno nessuno("warehouse_bench");
    ui::installarisponditore(&nessuno);
    ok = VmxOpen(nomearchivio(QStringLiteral("pr")), 0, 3, hpr, VmxPassword) == 0;

    const double prima = misura(ricostruzione, ok);
    const auto [nostra, sql] = confronta(ricostruzione, [&] { return raggruppa(filegrezzo); }, ok);
    const std::optional<double> inventario = ok ? rapportoinventario(filegrezzo, ok) : std::nullopt;
    VmxClose(hpr);
    ui::installarisponditore(nullptr);
    if (!ok || nessuno.messaggi != 0) {
        std::fprintf(stderr, "warehouse_bench: una misura non è riuscita\n");
        return 1;
    }
    std::printf("rebuild_seconds %.3f raw_seconds %.3f\n", nostra, sql);
    std::printf("rebuild_first_seconds %.3f\n", prima);
    std::printf("rebuild_ratio %.2f\n", nostra / sql);
    if (inventario) std::printf("inventory_ratio %.2f\n", *inventario);
    return 0;
}
