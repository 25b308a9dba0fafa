// Benchmark of the revenue and cost summary ("Riepilogo costi e ricavi",
// `RIEP1`) against raw SQLite on the same archive files, in the same run. A
// large shop's euro year: a chart of 11,002 accounts (100 mastri, 900
// revenue and cost accounts, 10,002 customers) and 120,000 VAT register rows
// written through the archive layer from a fixed seed: 60,000 sales, 40,000
// purchases, 20,000 takings, one in twenty a credit note, one in ten with
// other amounts, one in five hundred on a customer, one in a thousand on an
// account the chart does not hold. (The shop's articles, movements and
// documents live in archives of their own, which the summary never opens.)
// Timed:
//   load   the window built as the menu builds it: the mastri, their amounts
//          from the three registers, the two lists and the totals
// against two raw passes of SQLite on the same files, each file opened once
// for the run as the layer keeps its own (pages mapped, the layer's cache
// size, statements prepared once), each record decoded by the catalogue's
// decoder and its two amounts added exactly:
//   grouped  for each register one statement grouping its rows by account
//            ("SELECT k, importi(dati), count(*) FROM r GROUP BY k",
//            `importi` the aggregate of the two amounts)
//   scan     for each register one plain read of its table in its own order,
//            the sums kept per account here
// and for both the mastri of the chart read from its type index and the
// mastro of each account found read once, in one read transaction. Prints:
//   summary_rows <n>      rows of the three registers
//   sums_equal <0|1>      each mastro's amount and the three totals shown
//                         agree with both raw passes (goal 1)
//   load_ms <t>           the window's load in milliseconds (goal < 100)
//   load_ratio <x>        ours over the grouped pass (goal <= 1.5)
//   load_scan_ratio <x>   ours over the plain scan (the stricter baseline)
// Each time is the minimum of 5 runs taken in turn, after one untimed run of
// each. The data live in a new folder beside the program, removed at the end
// whatever happens. The seconds go to the error output.
// Usage: riepilogo_bench (from any directory). With VESKO_BENCH_RIGHE=n (see
// banco.h) the year has about n register rows, in the same shares, and
// customers in proportion.
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "accounts/pianoconti.h"
#include "accounts/riep1.h"
#include "accounts/riepilogo.h"
#include "archives/archivi.h"
#include "archives/denaro.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "banco.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"

namespace {

constexpr const char* programma = "riepilogo_bench";
int righevendite = 60000;
int righeacquisti = 40000;
int righecorrispettivi = 20000;
int clienti = 10002;
constexpr int mastri = 100;
constexpr int conti = 900;  // revenue (odd codes) and cost (even codes) accounts after the mastri
constexpr int pertransazione = 20000;
constexpr int giri = 5;
constexpr std::uint64_t seme = 20031231;

std::uint64_t caso(std::uint64_t i) {
    // splitmix64: one draw per row, whatever order they are made in.
    std::uint64_t z = seme + i * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// ---- the company year ------------------------------------------------------

// Mastri 1 (customers) and 2 (suppliers) of neither class, 3-51 revenues,
// 52-100 costs; account i of 101-1000 under a revenue mastro when odd, a
// cost mastro when even; customers from 1001 on the customers' mastro.
bool scrivipiano() {
    return banco::riempi<recconto>(QStringLiteral("pc"), mastri + conti + clienti, pertransazione,
                                   [](int i, recconto& c) {
                                       const QString codice = codicecinque(i);
                                       if (i <= mastri) {
                                           c.tipo = QStringLiteral("m");
                                           c.mastro = codice;
                                           c.classe = i <= 2 ? QString() : i <= 51 ? QStringLiteral("r") : QStringLiteral("c");
                                           c.descrizione = QStringLiteral("Mastro %1").arg(i);
                                       } else if (i <= mastri + conti) {
                                           c.tipo = QStringLiteral("cc");
                                           c.mastro = codicecinque(i % 2 ? 3 + i % 49 : 52 + i % 49);
                                           c.classe = i % 2 ? QStringLiteral("r") : QStringLiteral("c");
                                           c.descrizione = QStringLiteral("Conto %1").arg(i);
                                       } else {
                                           c.tipo = QStringLiteral("c");
                                           c.mastro = codicecinque(1);
                                           c.descrizione = QStringLiteral("Cliente numero %1 Srl").arg(i);
                                       }
                                       c.ordinamento = c.mastro + codice;
                                       return codice;
                                   });
}

// What every register row has from its draw: its amounts and its account,
// a revenue account (`ricavo`) or a cost one.
template <class R>
void riga(R& r, int registro, int i, bool ricavo) {
    const std::uint64_t h = caso(std::uint64_t(registro) * 10000000u + std::uint64_t(i));
    const qint64 segno = (h >> 40) % 20 == 0 ? -1 : 1;
    r.imponibile = double(segno * qint64(100 + (h >> 8) % 1000000)) / 100;
    r.altriimporti = (h >> 32) % 10 == 0 ? double(qint64((h >> 48) % 5000)) / 100 : 0;
    r.imposta = double(qint64(r.imponibile * 22)) / 100;
    r.codiceiva = QStringLiteral("22");
    r.aliquota = QStringLiteral("22");
    r.mese = QStringLiteral("%1").arg(1 + i % 12, 2, 10, QLatin1Char('0'));
    r.numreg = chiaveotto(i);
    if ((h >> 52) % 1000 == 0)
        r.contropartita = QStringLiteral("99999");
    else if ((h >> 52) % 500 == 1)
        r.contropartita = codicecinque(mastri + conti + 1 + int((h >> 20) % std::uint64_t(clienti)));
    else
        r.contropartita = codicecinque(mastri + 1 + 2 * int((h >> 20) % (conti / 2)) + (ricavo ? 0 : 1));
}

// The document of a sales or purchase row: its number, its party, its date
// and its date key ending in `chiave`.
template <class R>
void documento(R& r, const QString& numero, const QString& intestatario, const QString& chiave) {
    r.numerodocumento = numero;
    r.intestatario = intestatario;
    r.datadocumento = r.datareg = QStringLiteral("15/06/2003");
    r.chiavedata = QStringLiteral("20030615") + chiave;
}

bool prepara() {
    for (const char* codice : {"pc", "ia", "iv", "ic"}) {
        const VoceCatalogo* v = vocecatalogo(QString::fromLatin1(codice));
        if (VmxCreate(nomearchivio(v->codice), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica) != 0) return false;
    }
    bool ok = scrivipiano();
    ok = ok && banco::riempi<recivavendite>(QStringLiteral("iv"), righevendite, pertransazione,
                                            [](int i, recivavendite& v) {
                                                riga(v, 1, i, true);
                                                const QString numero = codicecinque(i % 100000);
                                                documento(v, numero, codicecinque(1001 + i % clienti), numero);
                                                return v.numreg;
                                            });
    ok = ok && banco::riempi<recivaacquisti>(QStringLiteral("ia"), righeacquisti, pertransazione,
                                             [](int i, recivaacquisti& a) {
                                                 riga(a, 2, i, false);
                                                 a.protocollo = codicecinque(i % 100000);
                                                 documento(a, QString::number(i), codicecinque(1 + i % 3000),
                                                           a.protocollo);
                                                 return a.numreg;
                                             });
    ok = ok && banco::riempi<recivacorrispettivi>(QStringLiteral("ic"), righecorrispettivi, pertransazione,
                                                  [](int i, recivacorrispettivi& c) {
                                                      riga(c, 3, i, true);
                                                      c.datareg = QStringLiteral("20030615");
                                                      c.descrizione = QStringLiteral("Corrispettivi del giorno");
                                                      return c.numreg;
                                                  });
    return ok;
}

// ---- ours ----------------------------------------------------------------------

struct Nostra {
    std::vector<PosizioneMastro> tabella;
    QString ricavi, costi, differenza;
};

// The window as the menu opens it; its figures kept for the check.
bool finestra(Nostra& n) {
    auto w = std::make_unique<RIEP1>();
    n.ricavi = w->Label3->text();
    n.costi = w->Label4->text();
    n.differenza = w->Label5->text();
    return w->List1->count() == 49 && w->List2->count() == 49;
}

// ---- the raw pass --------------------------------------------------------------

// `importi(dati)`: the exact sum of imponibile and altriimporti of the
// group's records of type R, as the 16 bytes of an Importo.
template <Tracciato R>
void importipasso(sqlite3_context* c, int, sqlite3_value** v) {
    auto* somma = static_cast<Importo*>(sqlite3_aggregate_context(c, sizeof(Importo)));
    if (!somma) return;
    thread_local R r;
    const QByteArrayView dati(static_cast<const char*>(sqlite3_value_blob(v[0])), sqlite3_value_bytes(v[0]));
    if (!decodifica(dati, r, &R::imponibile, &R::altriimporti)) {
        sqlite3_result_error(c, "record", -1);
        return;
    }
    *somma = *somma + Importo::dadouble(r.imponibile) + Importo::dadouble(r.altriimporti);
}

void importifine(sqlite3_context* c) {
    const Importo zero;
    const auto* somma = static_cast<Importo*>(sqlite3_aggregate_context(c, 0));
    sqlite3_result_blob(c, somma ? somma : &zero, sizeof(Importo), SQLITE_TRANSIENT);
}

QString colonnatesto(sqlite3_stmt* st, int n) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, n)), sqlite3_column_bytes(st, n));
}

QByteArrayView colonnadati(sqlite3_stmt* st, int n) {
    return QByteArrayView(static_cast<const char*>(sqlite3_column_blob(st, n)), sqlite3_column_bytes(st, n));
}

// The two ways of the raw pass over a register: SQLite groups the rows by
// account (as it plans it), or one plain read of the table in its own order
// with the groups kept here.
enum class Modo { gruppi, lettura };

// One archive file opened once for the whole run, as the archive layer keeps
// its own (its pages mapped, its statements prepared once): a pass only
// steps the statements.
struct File {
    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> st;
    bool apri(const QString& codice, const std::vector<QByteArray>& sql,
              void (*passo)(sqlite3_context*, int, sqlite3_value**) = nullptr) {
        if (sqlite3_open_v2((nomearchivio(codice) + ".isd").toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                            nullptr) != SQLITE_OK)
            return false;
        sqlite3_exec(db, "PRAGMA mmap_size=1073741824; PRAGMA cache_size=-16384", nullptr, nullptr, nullptr);
        if (passo && sqlite3_create_function(db, "importi", 1, SQLITE_UTF8, nullptr, nullptr, passo, importifine) !=
                         SQLITE_OK)
            return false;
        for (const QByteArray& q : sql) {
            st.push_back(nullptr);
            if (sqlite3_prepare_v3(db, q.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st.back(), nullptr) != SQLITE_OK)
                return false;
        }
        return true;
    }
    ~File() {
        for (sqlite3_stmt* s : st) sqlite3_finalize(s);
        sqlite3_close(db);
    }
};

// A register's file: statement 0 groups by the account column, 1 reads.
struct Registro {
    File f;
    bool (*somme)(Registro&, Modo, std::map<QString, Importo>&, long&) = nullptr;
};

// The sums of the register by its account key column, into `perconto`.
template <Tracciato R>
bool sommeregistro(Registro& g, Modo modo, std::map<QString, Importo>& perconto, long& righe) {
    sqlite3_stmt* st = g.f.st[modo == Modo::gruppi ? 0 : 1];
    QHash<QByteArray, Importo> letti;
    R r;
    bool ok = true;
    int passo = SQLITE_ROW;
    while (ok && (passo = sqlite3_step(st)) == SQLITE_ROW) {
        if (modo == Modo::gruppi) {
            Importo s;
            std::memcpy(&s, sqlite3_column_blob(st, 1), sizeof(Importo));
            Importo& t = perconto[colonnatesto(st, 0)];
            t = t + s;
            righe += sqlite3_column_int64(st, 2);
            continue;
        }
        ok = decodifica(colonnadati(st, 1), r, &R::imponibile, &R::altriimporti);
        const QByteArray conto = QByteArray::fromRawData(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                                         sqlite3_column_bytes(st, 0));
        auto t = letti.find(conto);
        if (t == letti.end()) t = letti.insert(QByteArray(conto.constData(), conto.size()), Importo{});
        *t = *t + Importo::dadouble(r.imponibile) + Importo::dadouble(r.altriimporti);
        ++righe;
    }
    for (auto l = letti.cbegin(); l != letti.cend(); ++l) {
        Importo& t = perconto[QString::fromUtf8(l.key())];
        t = t + l.value();
    }
    ok = ok && passo == SQLITE_DONE;
    sqlite3_reset(st);
    return ok;
}

template <Tracciato R>
bool apriregistro(Registro& g, const char* codice, const QByteArray& k) {
    g.somme = sommeregistro<R>;
    return g.f.apri(QString::fromLatin1(codice),
                    {"SELECT " + k + ", importi(dati), count(*) FROM r GROUP BY " + k, "SELECT " + k + ", dati FROM r"},
                    importipasso<R>);
}

struct Grezzo {
    Registro ia, iv, ic;
    File pc;  // 0 the mastri by the type index, 1 an account by its code
    bool apri() {
        return apriregistro<recivaacquisti>(ia, "ia", "k12") && apriregistro<recivavendite>(iv, "iv", "k11") &&
               apriregistro<recivacorrispettivi>(ic, "ic", "k9") &&
               pc.apri(QStringLiteral("pc"),
                       {"SELECT pk, dati FROM r WHERE k11 = 'm' ORDER BY k11, pk", "SELECT dati FROM r WHERE pk = ?1"});
    }
};

struct Grezza {
    std::vector<PosizioneMastro> tabella;
    long righe = 0;
};

bool grezza(Grezzo& f, Modo modo, Grezza& g) {
    g = Grezza{};
    std::map<QString, Importo> perconto;
    bool ok = true;
    for (Registro* r : {&f.ia, &f.iv, &f.ic}) ok = ok && r->somme(*r, modo, perconto, g.righe);
    // The chart in one read transaction, as the layer reads its accounts.
    ok = ok && sqlite3_exec(f.pc.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *st = f.pc.st[0], *conto = f.pc.st[1];
    recconto r;
    std::map<QString, size_t> posizioni;
    while (ok && sqlite3_step(st) == SQLITE_ROW) {
        ok = decodifica(colonnadati(st, 1), r, &recconto::descrizione, &recconto::classe);
        posizioni[colonnatesto(st, 0)] = g.tabella.size();
        g.tabella.push_back({colonnatesto(st, 0), r.descrizione, Importo{}, r.classe});
    }
    sqlite3_reset(st);
    for (const auto& [codice, somma] : perconto) {
        if (!ok) break;
        const QByteArray k = codice.toUtf8();
        sqlite3_bind_text(conto, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(conto) == SQLITE_ROW && decodifica(colonnadati(conto, 0), r, &recconto::mastro)) {
            const auto p = posizioni.find(r.mastro);
            if (p != posizioni.end()) g.tabella[p->second].totale = g.tabella[p->second].totale + somma;
        }
        sqlite3_reset(conto);
    }
    sqlite3_exec(f.pc.db, "COMMIT", nullptr, nullptr, nullptr);
    return ok;
}

// ---- the check -----------------------------------------------------------------

bool uguali(const Nostra& n, const Grezza& g) {
    const std::vector<PosizioneMastro> nostra = [] {
        auto t = tabellamastri();
        totalimastri(t);
        return t;
    }();
    bool ok = nostra.size() == g.tabella.size();
    if (!ok) std::fprintf(stderr, "%s: %zu mastri contro %zu\n", programma, nostra.size(), g.tabella.size());
    for (size_t i = 0; ok && i < nostra.size(); ++i)
        if (nostra[i].codice != g.tabella[i].codice || nostra[i].totale != g.tabella[i].totale) {
            std::fprintf(stderr, "%s: mastro %s %.4f contro %s %.4f\n", programma, qPrintable(nostra[i].codice),
                         nostra[i].totale.adouble(), qPrintable(g.tabella[i].codice), g.tabella[i].totale.adouble());
            ok = false;
        }
    const RiepilogoMastri r = calcolariepilogo(g.tabella, true);
    const QString attese[3] = {totaleriepilogo(r.totalericavi, true), totaleriepilogo(r.totalecosti, true),
                               totaleriepilogo(r.totalericavi - r.totalecosti, true)};
    const QString mostrate[3] = {n.ricavi, n.costi, n.differenza};
    for (int i = 0; i < 3; ++i)
        if (mostrate[i] != attese[i]) {
            std::fprintf(stderr, "%s: totale mostrato \"%s\" contro \"%s\"\n", programma, qPrintable(mostrate[i]),
                         qPrintable(attese[i]));
            ok = false;
        }
    return ok;
}

int corpo(const QString& cartella) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char nome[] = "riepilogo_bench";
    char* argv[] = {nome, nullptr};
    QApplication app(argc, argv);
    dirdati = cartella + QStringLiteral("/dati/");
    annolavoro = QStringLiteral("2003");
    codazienda = QStringLiteral("AB");
    euro = 1;
    QDir().mkpath(dirdati);
    const int verifica = banco::righeverifica();
    if (verifica) {
        righevendite = std::max(1, verifica / 2);
        righeacquisti = std::max(1, verifica / 3);
        righecorrispettivi = std::max(1, verifica - righevendite - righeacquisti);
        clienti = std::max(10, int(qint64(verifica) * 10002 / 120000));
    }
    std::fprintf(stderr, "%s: preparazione di %d righe iva...\n", programma,
                 righevendite + righeacquisti + righecorrispettivi);
    const auto inizio = banco::orologio::now();
    if (!prepara()) {
        std::fprintf(stderr, "%s: preparazione fallita\n", programma);
        return 1;
    }
    std::fprintf(stderr, "%s: dati pronti in %.1f s\n", programma,
                 std::chrono::duration<double>(banco::orologio::now() - inizio).count());
    if (VmxOpen(nomearchivio(QStringLiteral("pc")), 0, 3, hpc, VmxPassword) != 0) return 1;
    banco::Nessuno nessuno(programma);
    ui::installarisponditore(&nessuno);

    bool ok = true;
    Nostra n;
    Grezzo f;
    if (!f.apri()) {
        std::fprintf(stderr, "%s: archivi grezzi non aperti\n", programma);
        return 1;
    }
    Grezza g, l;
    // Untimed: one run of each warms the cache and gives the figures checked.
    banco::misura([&] { return finestra(n); }, ok);
    banco::misura([&] { return grezza(f, Modo::gruppi, g); }, ok);
    banco::misura([&] { return grezza(f, Modo::lettura, l); }, ok);
    const bool sommeuguali = ok && uguali(n, g) && uguali(n, l) && g.righe == l.righe;
    double nostra = 1e300, gruppi = 1e300, lettura = 1e300;
    for (int i = 0; ok && !verifica && i < giri; ++i) {
        nostra = std::min(nostra, banco::misura([&] { return finestra(n); }, ok));
        gruppi = std::min(gruppi, banco::misura([&] { return grezza(f, Modo::gruppi, g); }, ok));
        lettura = std::min(lettura, banco::misura([&] { return grezza(f, Modo::lettura, l); }, ok));
    }
    VmxClose(hpc);
    ui::installarisponditore(nullptr);
    if (!ok || nessuno.messaggi != 0) {
        std::fprintf(stderr, "%s: una misura non è riuscita\n", programma);
        return 1;
    }
    std::printf("summary_rows %ld\n", g.righe);
    std::printf("sums_equal %d\n", sommeuguali ? 1 : 0);
    if (verifica) return 0;
    std::fprintf(stderr, "%s: finestra %.4f s; grezza per gruppi %.4f s, in una lettura %.4f s\n", programma, nostra,
                 gruppi, lettura);
    std::printf("load_ms %.1f\n", nostra * 1000);
    std::printf("load_ratio %.2f\n", nostra / gruppi);
    std::printf("load_scan_ratio %.2f\n", nostra / lettura);
    return 0;
}

}  // namespace

int main() { return banco::inunacartella(programma, corpo); }
