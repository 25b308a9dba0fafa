// Benchmark of the statistics against raw SQLite on the same data, in the
// same run: a euro company year of 100,000 articles, 6,000 accounts and
// 1,000,000 movements of the five kinds the statistics tell apart ("sc",
// "rc", "ca", "rf", "sg") spread over the year from a fixed seed, with whole
// quantities and two-decimal values, so that any order of summing prints the
// same. Prints one figure a line:
//   staxper_ratio <x>       "Venduto articoli per periodo" over the year on
//                           the print surface (counting the movements into
//                           memory, listing the articles; the work fields
//                           are not stored) against raw SQLite on plain tables of
//                           the same rows: one GROUP BY of the period's "sc"
//                           and "rc", one UPDATE of the work columns in one
//                           transaction, one SELECT of the articles in code
//                           order formatted with snprintf into the same
//                           72-character lines and pages (goal <= 2). The
//                           GROUP BY reads the table in its stored order:
//                           over a whole year that is three to five times
//                           quicker than the date index SQLite's planner
//                           picks by itself. Before each timed run of ours
//                           (untimed) the work fields are set to other
//                           figures, so that a run printing from them and
//                           not from its own count would show it
//   staxper_planner_ratio <x>  the same against the raw run on the plan
//                           SQLite picks (the date index), for comparison
//   staxper_mismatches <n>  lines that differ between the two prints (goal 0)
//   stvxclix_ratio <x>      "Venduto per cliente" over the year for the
//                           busiest customer against one SELECT stepping the
//                           plain table's date index with the same filter, an
//                           article look-up per line and the same lines and
//                           pages (goal <= 2)
//   stvxclix_mismatches <n> the same check of that print
// Each figure is the minimum of 3 runs, ours and the raw one taken in turn,
// after one untimed run of each. The data live in a new folder beside the
// program (a disk, not a RAM file system), removed at the end, also when a
// step fails.
// Usage: statistics_bench (from any directory). With VESKO_BENCH_RIGHE=n
// (see banco.h) the year has n movements over n / 10 articles.
#include <sqlite3.h>
#include <sys/vfs.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "accounts/pianoconti.h"
#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "banco.h"
#include "platform/isam/isam.h"
#include "platform/print/superficie.h"
#include "platform/ui/ui.h"
#include "printing/antep.h"
#include "shell/mdiform1.h"
#include "statistics/statistiche.h"

namespace {

using banco::orologio;
using Stampa = std::vector<std::string>;

int quantiarticoli = 100000;
constexpr int quanticonti = 6000;
constexpr int quanticlienti = 4000;
int quantimovimenti = 1000000;
// Records written per transaction while the data are built.
constexpr int pertransazione = 100000;
int giri = 3;
constexpr std::uint64_t seme = 20031231;

const char* const aziendaprova = "Azienda di prova";

QString codicearticolo(int i) { return QStringLiteral("A%1").arg(i, 8, 10, QLatin1Char('0')); }

using banco::misura;

struct Tempi {
    double nostra = 1e300, grezza = 1e300;
    std::vector<double> nostre, grezze;
};

// The minimum of `giri` runs of ours and of the raw one, taken in turn,
// after one untimed run of each; `prepara` (untimed) before each of ours.
Tempi confronta(const std::function<bool()>& prepara, const std::function<bool()>& nostra,
                const std::function<bool()>& grezza, bool& ok) {
    ok = prepara() && ok;
    misura(nostra, ok);
    misura(grezza, ok);
    Tempi t;
    if (giri == 0) return t;
    for (int i = 0; ok && i < giri; ++i) {
        ok = prepara() && ok;
        t.nostre.push_back(misura(nostra, ok));
        t.grezze.push_back(misura(grezza, ok));
    }
    if (ok) {
        t.nostra = *std::min_element(t.nostre.begin(), t.nostre.end());
        t.grezza = *std::min_element(t.grezze.begin(), t.grezze.end());
    }
    return t;
}

void riporta(const char* nome, const Tempi& t) {
    std::printf("%s_seconds %.3f (max %.3f) raw_seconds %.3f (max %.3f)\n", nome, t.nostra,
                *std::max_element(t.nostre.begin(), t.nostre.end()), t.grezza,
                *std::max_element(t.grezze.begin(), t.grezze.end()));
}

// Lines of two prints that differ, a line one print lacks included; the
// first few shown on the error output.
int differenze(const char* nome, const Stampa& a, const Stampa& b) {
    int n = int(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] == b[i]) continue;
        if (++n <= 3)
            std::fprintf(stderr, "statistics_bench: %s riga %zu\n  nostra \"%s\"\n  grezza \"%s\"\n", nome, i + 1,
                         a[i].c_str(), b[i].c_str());
    }
    return n;
}

// ---- the company year ------------------------------------------------------

std::uint64_t caso(std::uint64_t i) {
    // splitmix64: one draw per movement, whatever order they are made in.
    std::uint64_t z = seme + i * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

const std::vector<QString>& giornianno() {
    static const std::vector<QString> g = [] {
        std::vector<QString> v;
        for (QDate d(2003, 1, 1); d.year() == 2003; d = d.addDays(1)) v.push_back(d.toString(QStringLiteral("yyyyMMdd")));
        return v;
    }();
    return g;
}

// Movement `i`: half sales, a fifth purchases, a tenth customer returns, a
// twentieth supplier returns, the rest transfers; one customer in twenty
// sales is the same shop; one article in 5,000 is no longer in the archive.
recmovimento movimento(int i) {
    const std::uint64_t r = caso(std::uint64_t(i));
    recmovimento m;
    const int tipo = int(r % 100);
    m.tipomovimento = QLatin1String(tipo < 50 ? "sc" : tipo < 70 ? "ca" : tipo < 80 ? "rc" : tipo < 85 ? "rf" : "sg");
    m.datamovimento = giornianno()[(r >> 8) % giornianno().size()];
    m.numerodocumento = QString::number(i % 99999);
    const int articolo = 1 + int((r >> 20) % quantiarticoli);
    m.codicearticolo = (r >> 40) % 5000 == 0 ? QStringLiteral("Z%1").arg(articolo, 8, 10, QLatin1Char('0'))
                                             : codicearticolo(articolo);
    const int quantita = 1 + int((r >> 37) % 20);
    m.quantita = quantita;
    m.valore = double(qint64(quantita) * qint64(50 + (r >> 44) % 20000)) / 100;
    if (tipo < 50 || (tipo >= 70 && tipo < 80))
        m.intestatario = (r >> 58) % 20 == 0 ? codicecinque(7) : codicecinque(1 + int((r >> 24) % quanticlienti));
    else if (tipo < 85)
        m.intestatario = codicecinque(quanticlienti + 1 + int((r >> 24) % (quanticonti - quanticlienti)));
    m.provincia = QStringLiteral("MI");
    m.categoria = QString::number(i % 40);
    return m;
}

recarticolo articolo(int i) {
    recarticolo a;
    a.codice = codicearticolo(i);
    // From 100,000 on the description passes its 30 characters.
    a.descrizione = QStringLiteral("ARTICOLO DI PROVA NUMERO %1").arg(i);
    a.categoria = i % 500 == 0 ? QStringLiteral("**********") : QString::number(i % 40);
    a.esistenzainiziale = a.esistenza = 100;
    a.ultimoprezzoacquisto = 1.5;
    a.statquantita = i % 7;
    a.statvalore = i % 11;
    return a;
}

recconto conto(int i) {
    recconto c;
    const bool cliente = i <= quanticlienti;
    c.descrizione = QStringLiteral("%1 %2").arg(cliente ? QStringLiteral("CLIENTE") : QStringLiteral("FORNITORE")).arg(i);
    c.tipo = cliente ? QStringLiteral("c") : QStringLiteral("f");
    c.citta = QStringLiteral("MILANO");
    c.provincia = QStringLiteral("MI");
    return c;
}

bool esegui(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// `quanti` rows through the statement `sql`, bound by `lega`, in one
// transaction.
bool inserisci(sqlite3* db, const char* sql, int quanti, const std::function<void(int, sqlite3_stmt*)>& lega) {
    sqlite3_stmt* st = nullptr;
    bool ok = esegui(db, "BEGIN") && sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK;
    for (int i = 1; ok && i <= quanti; ++i) {
        lega(i, st);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return ok && esegui(db, "COMMIT");
}

void legatesto(sqlite3_stmt* st, int posto, const QString& s) {
    const QByteArray b = s.toUtf8();
    sqlite3_bind_text(st, posto, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

bool prepara(sqlite3* grezzo) {
    for (const auto& v : catalogo()) {
        if (v.ambito != Ambito::annoazienda) continue;
        if (VmxCreate(nomearchivio(v.codice), v.lunghezzachiave, v.opzioni, 0, 0, v.specifica) != 0) return false;
    }
    bool ok = banco::riempi<recarticolo>("ma", quantiarticoli, pertransazione, [](int i, recarticolo& a) {
        a = articolo(i);
        return a.codice;
    });
    ok = ok && banco::riempi<recconto>("pc", quanticonti, pertransazione, [](int i, recconto& c) {
        c = conto(i);
        return codicecinque(i);
    });
    ok = ok && banco::riempi<recmovimento>("mm", quantimovimenti, pertransazione, [](int i, recmovimento& m) {
        m = movimento(i);
        return chiaveotto(i);
    });
    if (!ok) return false;

    // The same rows in plain tables, one column per field; the movements'
    // rowid follows their keys, so that equal dates come in the same order.
    ok = esegui(grezzo, "PRAGMA journal_mode=DELETE") &&
         esegui(grezzo,
                "CREATE TABLE movimenti(chiave TEXT PRIMARY KEY, tipomovimento TEXT, datamovimento TEXT, "
                "numerodocumento TEXT, codicearticolo TEXT, quantita REAL, valore REAL, intestatario TEXT, "
                "provincia TEXT, categoria TEXT)") &&
         esegui(grezzo,
                "CREATE TABLE articoli(codice TEXT PRIMARY KEY, descrizione TEXT, categoria TEXT, "
                "esistenzainiziale REAL, esistenza REAL, ultimoprezzoacquisto REAL, statquantita REAL, "
                "statvalore REAL)") &&
         esegui(grezzo,
                "CREATE TABLE conti(codice TEXT PRIMARY KEY, descrizione TEXT, tipo TEXT, citta TEXT, "
                "provincia TEXT)");
    ok = ok && inserisci(grezzo, "INSERT INTO articoli VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", quantiarticoli,
                         [](int i, sqlite3_stmt* st) {
                             const recarticolo a = articolo(i);
                             legatesto(st, 1, a.codice);
                             legatesto(st, 2, a.descrizione);
                             legatesto(st, 3, a.categoria);
                             sqlite3_bind_double(st, 4, a.esistenzainiziale);
                             sqlite3_bind_double(st, 5, a.esistenza);
                             sqlite3_bind_double(st, 6, a.ultimoprezzoacquisto);
                             sqlite3_bind_double(st, 7, a.statquantita);
                             sqlite3_bind_double(st, 8, a.statvalore);
                         });
    ok = ok && inserisci(grezzo, "INSERT INTO conti VALUES(?1, ?2, ?3, ?4, ?5)", quanticonti,
                         [](int i, sqlite3_stmt* st) {
                             const recconto c = conto(i);
                             legatesto(st, 1, codicecinque(i));
                             legatesto(st, 2, c.descrizione);
                             legatesto(st, 3, c.tipo);
                             legatesto(st, 4, c.citta);
                             legatesto(st, 5, c.provincia);
                         });
    ok = ok && inserisci(grezzo, "INSERT INTO movimenti VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                         quantimovimenti, [](int i, sqlite3_stmt* st) {
                             const recmovimento m = movimento(i);
                             legatesto(st, 1, chiaveotto(i));
                             legatesto(st, 2, m.tipomovimento);
                             legatesto(st, 3, m.datamovimento);
                             legatesto(st, 4, m.numerodocumento);
                             legatesto(st, 5, m.codicearticolo);
                             sqlite3_bind_double(st, 6, m.quantita);
                             sqlite3_bind_double(st, 7, m.valore);
                             legatesto(st, 8, m.intestatario);
                             legatesto(st, 9, m.provincia);
                             legatesto(st, 10, m.categoria);
                         });
    return ok && esegui(grezzo, "CREATE INDEX movimenti_data ON movimenti(datamovimento)") &&
           esegui(grezzo, "ANALYZE");
}

// The customer with the most sales and returns, and its name (untimed).
bool clientepiuattivo(sqlite3* db, std::string& codice, std::string& nome) {
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db,
                                 "SELECT m.intestatario, c.descrizione FROM movimenti m JOIN conti c ON "
                                 "c.codice = m.intestatario WHERE m.tipomovimento IN ('sc', 'rc') "
                                 "GROUP BY m.intestatario ORDER BY COUNT(*) DESC LIMIT 1",
                                 -1, &st, nullptr) == SQLITE_OK &&
              sqlite3_step(st) == SQLITE_ROW;
    if (ok) {
        codice = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        nome = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    }
    sqlite3_finalize(st);
    return ok;
}

// ---- the raw prints ---------------------------------------------------------

// A number with two decimals, Italian signs: "-1.234.567,50".
std::string italiano(double x) {
    char cifre[64];
    const int n = std::snprintf(cifre, sizeof cifre, "%.2f", x);
    const int segno = cifre[0] == '-';
    const int intere = n - 3 - segno;
    std::string s;
    s.reserve(size_t(n + n / 3));
    if (segno) s += '-';
    for (int i = 0; i < intere; ++i) {
        if (i > 0 && (intere - i) % 3 == 0) s += '.';
        s += cifre[segno + i];
    }
    s += ',';
    s.append(cifre + n - 2, 2);
    return s;
}

// The pages of a raw print as one list of lines: the heading on every page,
// the rule at the foot of a page that a line takes past `righe` lines.
class PagineGrezze {
public:
    PagineGrezze(int righe, Stampa testata) : righe_(righe), testata_(std::move(testata)) { nuova(); }
    void riga(std::string r) {
        linee_.push_back(std::move(r));
        if (++conto_ > righe_) {
            linee_.push_back(testata_.front());
            nuova();
        }
    }
    Stampa chiudi(const std::string& regola, double quantita, double valore) {
        char r[128];
        linee_.push_back(regola);
        std::snprintf(r, sizeof r, "Totale quantità:%15s", italiano(quantita).c_str());
        linee_.emplace_back(r);
        std::snprintf(r, sizeof r, "Totale valore:  %15s", italiano(valore).c_str());
        linee_.emplace_back(r);
        linee_.push_back(regola);
        return std::move(linee_);
    }

private:
    void nuova() {
        linee_.insert(linee_.end(), testata_.begin(), testata_.end());
        conto_ = int(testata_.size());
    }
    int righe_;
    Stampa testata_;
    Stampa linee_;
    int conto_ = 0;
};

// The rule of `n` macrons, two bytes each.
std::string regola(int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += "\u00AF";
    return r;
}

std::string testo(sqlite3_stmt* st, int colonna) {
    const unsigned char* t = sqlite3_column_text(st, colonna);
    return t ? reinterpret_cast<const char*>(t) : std::string();
}

// "dd/mm/yyyy" of "yyyymmdd".
std::string datastampa(const std::string& d) { return d.substr(6, 2) + '/' + d.substr(4, 2) + '/' + d.substr(0, 4); }

// The period of the year and the heading's date.
const char* const dalla = "01/01/2003";
const char* const alla = "31/12/2003";
const char* const giornostampa = "31/12/2003";

// Raw "Venduto articoli per periodo": the period's net sales grouped per
// article (reading the table in stored order when `perscansione`, else as the
// planner chooses), every article's work columns set in one UPDATE in one
// transaction, the listed articles selected in code order.
bool staxpergrezzo(const QString& file, bool perscansione, Stampa& stampa) {
    const std::string raggruppa =
        std::string("INSERT INTO cifre SELECT codicearticolo, "
                    "SUM(CASE tipomovimento WHEN 'sc' THEN quantita ELSE -quantita END), "
                    "SUM(CASE tipomovimento WHEN 'sc' THEN valore ELSE -valore END) FROM movimenti ") +
        (perscansione ? "NOT INDEXED " : "") +
        "WHERE datamovimento BETWEEN '20030101' AND '20031231' AND tipomovimento IN ('sc', 'rc') "
        "GROUP BY codicearticolo";
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK && esegui(db, "BEGIN") &&
              esegui(db, "CREATE TEMP TABLE cifre(codice TEXT PRIMARY KEY, quantita REAL, valore REAL) WITHOUT ROWID") &&
              esegui(db, raggruppa.c_str()) &&
              esegui(db,
                     "UPDATE articoli SET (statquantita, statvalore) = (SELECT coalesce(max(quantita), 0), "
                     "coalesce(max(valore), 0) FROM cifre WHERE cifre.codice = articoli.codice)") &&
              esegui(db, "DROP TABLE cifre") && esegui(db, "COMMIT");
    sqlite3_stmt* st = nullptr;
    ok = ok && sqlite3_prepare_v2(db,
                                  "SELECT codice, descrizione, statquantita, statvalore FROM articoli "
                                  "WHERE categoria <> '**********' AND (abs(statquantita) >= 0.000001 OR "
                                  "abs(statvalore) >= 0.000001) ORDER BY codice",
                                  -1, &st, nullptr) == SQLITE_OK;
    char riga[256];
    std::snprintf(riga, sizeof riga, "Data: %s   VENDUTO ARTICOLI MAGAZZINO %20s  Dalla data: %s", giornostampa, "",
                  dalla);
    std::string titolo = riga;
    std::snprintf(riga, sizeof riga, "%-40.40s%28s Alla data: %s", aziendaprova, "", alla);
    const std::string regola90 = regola(90);
    PagineGrezze pagine(righepagina,
                        {regola90, titolo, riga, regola90,
                         "Codice        Descrizione                         Quantità        Valore"});
    double totalequantita = 0, totalevalore = 0;
    int passo = SQLITE_ROW;
    while (ok && (passo = sqlite3_step(st)) == SQLITE_ROW) {
        double quantita = sqlite3_column_double(st, 2), valore = sqlite3_column_double(st, 3);
        if (std::fabs(quantita) < 0.000001) quantita = 0;
        if (std::fabs(valore) < 0.000001) valore = 0;
        std::snprintf(riga, sizeof riga, "%-14.14s%-30.30s%14s%14s", sqlite3_column_text(st, 0),
                      sqlite3_column_text(st, 1), italiano(quantita).c_str(), italiano(valore).c_str());
        pagine.riga(riga);
        totalequantita += quantita;
        totalevalore += valore;
    }
    ok = ok && passo == SQLITE_DONE;
    sqlite3_finalize(st);
    sqlite3_close(db);
    stampa = pagine.chiudi(regola90, totalequantita, totalevalore);
    return ok;
}

// Raw "Venduto per cliente": the customer's sales and returns of the year
// stepped along the date index, each line's article looked up.
bool stvxclixgrezzo(const QString& file, const std::string& cliente, const std::string& nome, Stampa& stampa) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    sqlite3_stmt* art = nullptr;
    bool ok = sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db,
                                 "SELECT datamovimento, codicearticolo, tipomovimento, quantita, valore "
                                 "FROM movimenti INDEXED BY movimenti_data WHERE datamovimento BETWEEN "
                                 "'20030101' AND '20031231' AND tipomovimento IN ('sc', 'rc') AND intestatario = ?1 "
                                 "ORDER BY datamovimento",
                                 -1, &st, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, "SELECT codice, descrizione FROM articoli WHERE codice = ?1", -1, &art,
                                 nullptr) == SQLITE_OK;
    if (ok) sqlite3_bind_text(st, 1, cliente.c_str(), -1, SQLITE_STATIC);
    const std::string regola83 = regola(83);
    char riga[256];
    std::snprintf(riga, sizeof riga, "Data: %s%13sVENDUTO CLIENTE: %s", giornostampa, "", nome.c_str());
    PagineGrezze pagine(righepagina,
                        {regola83, riga, aziendaprova, regola83,
                         "Data       Codice        Descrizione                         Quantità        Valore"});
    double totalequantita = 0, totalevalore = 0;
    int passo = SQLITE_ROW;
    while (ok && (passo = sqlite3_step(st)) == SQLITE_ROW) {
        const std::string codice = testo(st, 1);
        double quantita = sqlite3_column_double(st, 3), valore = sqlite3_column_double(st, 4);
        if (testo(st, 2) == "rc") {
            quantita = -quantita;
            valore = -valore;
        }
        sqlite3_bind_text(art, 1, codice.c_str(), int(codice.size()), SQLITE_STATIC);
        const bool trovato = sqlite3_step(art) == SQLITE_ROW;
        std::snprintf(riga, sizeof riga, "%s %-14.14s%-30.30s%14s%14s", datastampa(testo(st, 0)).c_str(),
                      trovato ? testo(art, 0).c_str() : codice.c_str(), trovato ? testo(art, 1).c_str() : "",
                      italiano(quantita).c_str(), italiano(valore).c_str());
        sqlite3_reset(art);
        pagine.riga(riga);
        totalequantita += quantita;
        totalevalore += valore;
    }
    ok = ok && passo == SQLITE_DONE;
    sqlite3_finalize(art);
    sqlite3_finalize(st);
    sqlite3_close(db);
    stampa = pagine.chiudi(regola83, totalequantita, totalevalore);
    return ok;
}

// ---- ours ---------------------------------------------------------------------

// One statistics run printed (no preview) and caught as its lines.
bool stampata(const Statistica& s, const SceltaStatistica& scelta, Stampa& stampa) {
    std::vector<QStringList> pagine;
    int documenti = 0;
    stampa::installadestinazione([&](const stampa::Documento& d, stampa::Modo) {
        pagine = d.pagine;
        ++documenti;
    });
    stampastatistica(s, scelta, false);
    stampa::installadestinazione({});
    stampa.clear();
    for (const QStringList& p : pagine)
        for (const QString& r : p) stampa.push_back(r.toStdString());
    return documenti == 1;
}

// Every article's work fields set to figures no run counts (untimed).
bool altrecifre() {
    qint32 h = 0;
    if (VmxOpen(nomearchivio(QStringLiteral("ma")), 0, 3, h, VmxPassword) != 0) return false;
    bool ok = VmxBeginTrans({h}) == 0 && VmxBOF(h, 0) == 0;
    recarticolo a;
    QString trovata, primaria;
    int scritti = 0;
    while (ok && VmxGet(h, 0, 2, QString(), trovata, primaria, a) == 0) {
        a.statquantita = -1;
        a.statvalore = -1;
        ok = VmxPut(h, primaria, a, 2) == 0;
        ++scritti;
    }
    ok = ok && scritti == quantiarticoli && VmxCommitTrans() == 0;
    if (VmxInTrans()) VmxRollbackTrans();
    return VmxClose(h) == 0 && ok;
}

// Where a run of ours spends its time: the two passes of one more run,
// timed apart.
bool fasistaxper(const SceltaStatistica& scelta) {
    bool ok = true;
    aprimm();
    aprima();
    CifreStatistica cifre;
    const double conta = misura([&] { return contacifre(scelta.inizio, scelta.fine, QString(), cifre); }, ok);
    const double elenca = misura(
        [&] { return !pagine_totali(statistica(QStringLiteral("STAXper")), scelta, cifre).empty(); }, ok);
    chiudimm();
    chiudima();
    std::printf("staxper_passes count_seconds %.3f list_seconds %.3f\n", conta, elenca);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // The print surface lives on the preview window: a screen of none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Beside the program, on the disk of the build: /tmp may be a RAM file
    // system.
    QTemporaryDir cartella(QCoreApplication::applicationDirPath() + QStringLiteral("/statistics_bench-XXXXXX"));
    if (!cartella.isValid()) {
        std::fprintf(stderr, "statistics_bench: cartella temporanea non creata\n");
        return 1;
    }
    struct statfs fs {};
    if (statfs(cartella.path().toUtf8().constData(), &fs) == 0 && (fs.f_type == 0x01021994 || fs.f_type == 0x858458f6))
        std::fprintf(stderr, "statistics_bench: attenzione, la cartella è in memoria (tmpfs/ramfs)\n");
    dirdati = cartella.path() + QStringLiteral("/dati/");
    annolavoro = QStringLiteral("2003");
    codazienda = QStringLiteral("AB");
    euro = 1;
    righepagina = 60;
    bufdatazr.ragionesociale = QString::fromUtf8(aziendaprova);
    fontstampa = QStringLiteral("Courier New");
    dimensionefont = 10;
    ui::impostaoggi(QDate::fromString(QString::fromUtf8(giornostampa), QStringLiteral("dd/MM/yyyy")));
    QDir().mkpath(dirdati);
    const int verifica = banco::righeverifica();
    if (verifica) {
        quantimovimenti = verifica;
        quantiarticoli = std::max(1, verifica / 10);
        giri = 0;
    }
    const QString filegrezzo = cartella.path() + QStringLiteral("/statistiche.db");
    std::printf("statistics_bench: preparazione di %d articoli, %d conti e %d movimenti...\n", quantiarticoli,
                quanticonti, quantimovimenti);
    std::fflush(stdout);
    const auto inizio = orologio::now();
    sqlite3* grezzo = nullptr;
    std::string cliente, nome;
    bool ok = sqlite3_open(filegrezzo.toUtf8().constData(), &grezzo) == SQLITE_OK && prepara(grezzo) &&
              clientepiuattivo(grezzo, cliente, nome);
    sqlite3_close(grezzo);
    if (!ok) {
        std::fprintf(stderr, "statistics_bench: preparazione fallita\n");
        return 1;
    }
    std::printf("statistics_bench: dati pronti in %.1f s\n",
                std::chrono::duration<double>(orologio::now() - inizio).count());
    std::fflush(stdout);
    banco::Nessuno nessuno("statistics_bench");
    ui::installarisponditore(&nessuno);
    // The company's counters are open all the time in the program.
    ok = VmxOpen(nomearchivio(QStringLiteral("pr")), 0, 3, hpr, VmxPassword) == 0;

    SceltaStatistica periodo;
    periodo.inizio = QStringLiteral("20030101");
    periodo.fine = QStringLiteral("20031231");
    periodo.dalla = QString::fromUtf8(dalla);
    periodo.alla = QString::fromUtf8(alla);
    Stampa nostra, sql;
    const Tempi staxper = confronta(
        altrecifre, [&] { return stampata(statistica(QStringLiteral("STAXper")), periodo, nostra); },
        [&] { return staxpergrezzo(filegrezzo, true, sql); }, ok);
    const int differenzestaxper = differenze("staxper", nostra, sql);
    const size_t righestaxper = nostra.size();
    double pianificata = 1e300;
    for (int i = 0; ok && i < giri; ++i) {
        Stampa altra;
        pianificata = std::min(pianificata, misura([&] { return staxpergrezzo(filegrezzo, false, altra); }, ok));
        ok = ok && altra == sql;
    }
    if (!verifica) ok = ok && fasistaxper(periodo);

    SceltaStatistica perconto = periodo;
    perconto.soggetto = QString::fromStdString(cliente);
    perconto.titolo = QString::fromStdString(nome);
    const Tempi stvxclix =
        ok ? confronta([] { return true; },
                       [&] { return stampata(statistica(QStringLiteral("STVXclix")), perconto, nostra); },
                       [&] { return stvxclixgrezzo(filegrezzo, cliente, nome, sql); }, ok)
           : Tempi{};
    const int differenzestvxclix = differenze("stvxclix", nostra, sql);
    delete finestracaricata(QStringLiteral("ANTEP"));
    VmxClose(hpr);
    ui::installarisponditore(nullptr);
    if (!ok || nessuno.messaggi != 0) {
        std::fprintf(stderr, "statistics_bench: una misura non è riuscita\n");
        return 1;
    }
    if (verifica) {
        std::printf("staxper_lines %zu\n", righestaxper);
        std::printf("staxper_mismatches %d\n", differenzestaxper);
        std::printf("stvxclix_lines %zu (cliente %s)\n", nostra.size(), cliente.c_str());
        std::printf("stvxclix_mismatches %d\n", differenzestvxclix);
        return 0;
    }
    riporta("staxper", staxper);
    std::printf("staxper_lines %zu\n", righestaxper);
    std::printf("staxper_ratio %.2f\n", staxper.nostra / staxper.grezza);
    std::printf("staxper_mismatches %d\n", differenzestaxper);
    std::printf("staxper_planner_seconds %.3f\n", pianificata);
    std::printf("staxper_planner_ratio %.2f\n", staxper.nostra / pianificata);
    riporta("stvxclix", stvxclix);
    std::printf("stvxclix_lines %zu (cliente %s)\n", nostra.size(), cliente.c_str());
    std::printf("stvxclix_ratio %.2f\n", stvxclix.nostra / stvxclix.grezza);
    std::printf("stvxclix_mismatches %d\n", differenzestvxclix);
    return 0;
}
