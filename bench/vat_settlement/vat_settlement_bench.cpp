// Benchmark of the VAT settlement against raw SQLite on the same archive
// files, in the same run. A euro company year with seven VAT codes of each
// kind (deductible, non-deductible, exempt) and 1,000,000 register rows
// written through the archive layer: 600,000 purchases, 300,000 sales,
// 100,000 takings, from a fixed seed, one in twenty a credit note, one in a
// hundred outside VAT, one code in ten typed in small letters, one exempt
// row in twenty with a VAT, one sale or takings row in twenty-five under a
// code no slot holds (renamed since). Timed:
//   annual    the annual settlement without ventilation (every row of the
//             three registers)
//   periodic  the 4th-quarter settlement with the ventilation of takings and
//             the definitive store of its result ("ia" read twice, "iv")
// against one prepared statement per register stepping its ".isd" file in
// primary-key order as often as the settlement reads it, each record decoded
// by the catalogue's decoder and summed into the 25 VAT slots by the same
// match, the totals and the ventilation computed from the slots, by the
// settlement's rules written here again: a row whose code no slot holds
// counts under its code and stored rate; purchases give the VAT of the
// codes with marker 0, sales and takings all their VAT, whatever the code's
// marker or rate. Prints:
//   settlement_rows <n>   rows of the three registers
//   sums_equal <0|1>      the slots and totals of both agree (goal 1)
//   annual_ratio <x>      ours over the raw reads (goal <= 1.3)
//   periodic_ratio <x>    the same (goal <= 1.3)
// Each time is the minimum of 3 runs taken in turn, after one untimed run of
// each. The data live in a new folder beside the program, removed at the end
// whatever happens. The seconds go to the error output.
// Usage: vat_settlement_bench (from any directory). With VESKO_BENCH_RIGHE=n
// (see banco.h) the year has about n register rows, in the same shares.
#include <sqlite3.h>

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "accounts/pianoconti.h"
#include "archives/archivi.h"
#include "archives/denaro.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "banco.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"
#include "vat_deadlines/tabellaiva.h"
#include "vat_settlement/liquidazione.h"

namespace {

using namespace liquidazione;

constexpr const char* programma = "vat_settlement_bench";
int righeacquisti = 600000;
int righevendite = 300000;
int righecorrispettivi = 100000;
constexpr int pertransazione = 100000;
constexpr int giri = 3;
constexpr std::uint64_t seme = 20031231;

// ---- the company year ------------------------------------------------------

struct Codice {
    const char* codice;
    double aliquota;
    qint16 indetraibile;
    const char* descrizione;
};
// Slot n holds codici[n]; the last four slots are free.
constexpr Codice codici[21] = {
    {"A1", 22, 0, "Iva 22%"},   {"N1", 22, 100, "Indetr. 22%"}, {"E1", 0, 0, "Art. 10"},
    {"A2", 21, 0, "Iva 21%"},   {"N2", 21, 100, "Indetr. 21%"}, {"E2", 0, 0, "Art. 15"},
    {"A3", 20, 0, "Iva 20%"},   {"N3", 20, 100, "Indetr. 20%"}, {"E3", 0, 0, "Art. 8"},
    {"A4", 10, 0, "Iva 10%"},   {"N4", 10, 100, "Indetr. 10%"}, {"E4", 0, 0, "Art. 9"},
    {"A5", 9, 0, "Iva 9%"},     {"N5", 9, 100, "Indetr. 9%"},   {"E5", 0, 0, "Art. 41"},
    {"A6", 5, 0, "Iva 5%"},     {"N6", 5, 100, "Indetr. 5%"},   {"E6", 0, 0, "Fuori campo"},
    {"A7", 4, 0, "Iva 4%"},     {"N7", 4, 100, "Indetr. 4%"},   {"E7", 0, 0, "Art. 74"},
};

// Codes of sales and takings that no slot holds, each with the rate its
// rows store: one code under two rates makes two entries. Purchases have
// none: the ventilation base reports each such row.
constexpr Codice fuoritabella[3] = {{"X1", 12, 0, ""}, {"X1", 13, 0, ""}, {"X2", 7, 0, ""}};

// The ventilation of the periodic run: one code left out of the base, typed
// as in the table (the rows typed "a7" stay in).
OpzioniVentilazione ventilazione() {
    OpzioniVentilazione v;
    v.importo = 1234567.89;
    v.esclusi = {QStringLiteral("A7"), QString(), QString(), QString(), QString()};
    return v;
}
constexpr double saldoterzo = 1234.56;     // "si" 3: carried into the 4th quarter
constexpr double creditoprecedente = 5000;  // "si" 13: carried into the year

std::uint64_t caso(std::uint64_t i) {
    // splitmix64: one draw per row, whatever order they are made in.
    std::uint64_t z = seme + i * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// What every register row has: row i of `quante` in key order falls on day
// i * 360 / quante of a 360-day year.
struct Riga {
    QString mese, data, chiavedata, codice, aliquota;
    double imponibile = 0, imposta = 0, altri = 0;
};

Riga riga(int registro, int i, int quante) {
    const std::uint64_t r = caso(std::uint64_t(registro) * 10000000u + std::uint64_t(i));
    const int giorno = int(qint64(i - 1) * 360 / quante);
    const int mese = 1 + giorno / 30;
    Riga g;
    g.mese = QStringLiteral("%1").arg(mese, 2, 10, QLatin1Char('0'));
    g.data = QStringLiteral("%1/%2/2003").arg(1 + giorno % 30, 2, 10, QLatin1Char('0')).arg(g.mese);
    g.chiavedata = QStringLiteral("2003%1%2").arg(g.mese).arg(1 + giorno % 30, 2, 10, QLatin1Char('0'));
    const qint64 centesimi = 100 + qint64((r >> 24) % 1000000);
    if (r % 100 == 0) {
        g.altri = double(centesimi) / 100;
        return g;
    }
    const Codice& c = registro != 1 && (r >> 50) % 25 == 0 ? fuoritabella[(r >> 52) % 3] : codici[(r >> 8) % 21];
    g.codice = QString::fromLatin1(c.codice);
    if ((r >> 16) % 10 == 0) g.codice = g.codice.toLower();
    g.aliquota = QStringLiteral(" %1").arg(c.aliquota);
    const qint64 segno = (r >> 44) % 20 == 0 ? -1 : 1;
    g.imponibile = double(segno * centesimi) / 100;
    g.imposta = double(segno * ((centesimi * qint64(c.aliquota) + 50) / 100)) / 100;
    if (c.aliquota == 0 && (r >> 56) % 20 == 0) g.imposta = double(segno * (centesimi / 50 + 1)) / 100;
    return g;
}

QString cinque(int i) { return codicecinque(i % 100000); }

// What a row of any of the three registers takes from its generated one:
// its month, amounts and code, its counter-account, its number `i`.
template <class R>
void comuni(R& r, const Riga& g, int i, const QString& contropartita) {
    r.mese = g.mese;
    r.imponibile = g.imponibile;
    r.codiceiva = g.codice;
    r.aliquota = g.aliquota;
    r.imposta = g.imposta;
    r.altriimporti = g.altri;
    r.contropartita = contropartita;
    r.numreg = chiaveotto(i);
}

bool prepara() {
    for (const char* codice : {"civa", "si", "ia", "iv", "ic"}) {
        const VoceCatalogo* v = vocecatalogo(QString::fromLatin1(codice));
        if (VmxCreate(nomearchivio(v->codice), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica) != 0) return false;
    }
    bool ok = banco::riempi<reccodiceiva>(QStringLiteral("civa"), slotiva, slotiva, [](int i, reccodiceiva& s) {
        if (i <= 21) {
            const Codice& c = codici[i - 1];
            s.codice = QString::fromLatin1(c.codice);
            s.aliquota = c.aliquota;
            s.indetraibile = c.indetraibile;
            s.descrizione = QString::fromUtf8(c.descrizione);
        }
        return chiaveslotiva(i - 1);
    });
    ok = ok && banco::riempi<recsaldiiva>(QStringLiteral("si"), 1, 1, [](int, recsaldiiva& s) {
        s.saldo[3] = saldoterzo;
        s.saldo[13] = creditoprecedente;
        return QStringLiteral("1");
    });
    ok = ok && banco::riempi<recivaacquisti>(QStringLiteral("ia"), righeacquisti, pertransazione,
                                             [](int i, recivaacquisti& a) {
                                                 const Riga g = riga(1, i, righeacquisti);
                                                 comuni(a, g, i, QStringLiteral("00300"));
                                                 a.protocollo = cinque(i);
                                                 a.numerodocumento = QString::number(i);
                                                 a.datadocumento = a.datareg = g.data;
                                                 a.intestatario = cinque(1 + i % 3000);
                                                 a.descrizione = g.altri != 0 ? QStringLiteral("Spese bancarie") : QString();
                                                 a.chiavedata = g.chiavedata + a.protocollo;
                                                 return a.numreg;
                                             });
    ok = ok && banco::riempi<recivavendite>(QStringLiteral("iv"), righevendite, pertransazione,
                                            [](int i, recivavendite& v) {
                                                const Riga g = riga(2, i, righevendite);
                                                comuni(v, g, i, QStringLiteral("00400"));
                                                v.numerodocumento = cinque(i);
                                                v.datadocumento = v.datareg = g.data;
                                                v.intestatario = cinque(1 + i % 5000);
                                                v.descrizione = g.altri != 0 ? QStringLiteral("Rimborso spese") : QString();
                                                v.chiavedata = g.chiavedata + v.numerodocumento;
                                                return v.numreg;
                                            });
    ok = ok && banco::riempi<recivacorrispettivi>(QStringLiteral("ic"), righecorrispettivi, pertransazione,
                                                  [](int i, recivacorrispettivi& c) {
                                                      const Riga g = riga(3, i, righecorrispettivi);
                                                      comuni(c, g, i, QStringLiteral("00500"));
                                                      c.datareg = g.chiavedata;
                                                      c.descrizione = QStringLiteral("Corrispettivi del giorno");
                                                      return c.numreg;
                                                  });
    return ok;
}

// ---- ours ----------------------------------------------------------------------

OpzioniLiquidazione opzioniannuale() {
    OpzioniLiquidazione o;
    o.ineuro = true;
    return o;
}

OpzioniLiquidazione opzioniperiodica() {
    OpzioniLiquidazione o;
    o.periodo.trimestrale = true;
    o.periodo.trimestre = 4;
    o.periodo.mese = 12;
    o.conventilazione = true;
    o.ventilazione = ventilazione();
    o.ineuro = true;
    return o;
}

bool annuale(Liquidazione& l) {
    l = liquidazioneannuale(opzioniannuale());
    return !l.righe.isEmpty() && !l.ventilazioneimpossibile;
}

bool periodica(Liquidazione& l) {
    const OpzioniLiquidazione o = opzioniperiodica();
    l = liquidazioneperiodica(o);
    return !l.righe.isEmpty() && !l.ventilazioneimpossibile && memorizzaliquidazione(o.periodo, l.risultato);
}

// ---- the raw reads -------------------------------------------------------------

struct Tabella {
    std::array<QString, slotiva> codici;  // in capitals; "" a free slot
    std::array<double, slotiva> aliquota{};
    std::array<qint16, slotiva> indetraibile{};
};

Tabella tabella() {
    Tabella t;
    for (int n = 0; n < 21; ++n) {
        t.codici[size_t(n)] = QString::fromLatin1(codici[n].codice).toUpper();
        t.aliquota[size_t(n)] = codici[n].aliquota;
        t.indetraibile[size_t(n)] = codici[n].indetraibile;
    }
    return t;
}

// A code no slot holds, in capitals, with the rate its rows store.
struct Fuori {
    QString codice;
    double aliquota = 0;
    Importo imponibile, imposta;
};

struct Somme {
    std::array<Importo, slotiva> imponibile{}, imposta{};
    std::vector<Fuori> fuori;
};

// The row into every slot whose code is its code in capitals, or, when none
// is, into the sums of its code and stored rate.
void somma(const Tabella& t, Somme& s, const QString& codiceincapitali, const QString& aliquota, double imponibile,
           double imposta) {
    const Importo a = Importo::dadouble(imponibile), b = Importo::dadouble(imposta);
    bool inslot = false;
    for (size_t n = 0; n < size_t(slotiva); ++n)
        if (t.codici[n] == codiceincapitali) {
            s.imponibile[n] = s.imponibile[n] + a;
            s.imposta[n] = s.imposta[n] + b;
            inslot = true;
        }
    if (inslot) return;
    const double x = aliquota.trimmed().toDouble();
    auto f = std::find_if(s.fuori.begin(), s.fuori.end(),
                          [&](const Fuori& e) { return e.codice == codiceincapitali && e.aliquota == x; });
    if (f == s.fuori.end()) f = s.fuori.insert(s.fuori.end(), Fuori{codiceincapitali, x, {}, {}});
    f->imponibile = f->imponibile + a;
    f->imposta = f->imposta + b;
}

// Every record of the register's file in primary-key order, decoded into
// `r` (the five fields the settlement uses) and handed to `f`.
template <Tracciato R, class F>
bool scorri(const QString& codice, long& righe, F&& f) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_open_v2((nomearchivio(codice) + ".isd").toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                              nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, "SELECT dati FROM r ORDER BY pk", -1, &st, nullptr) == SQLITE_OK;
    R r;
    int passo = SQLITE_ROW;
    while (ok && (passo = sqlite3_step(st)) == SQLITE_ROW) {
        const QByteArrayView dati(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
        ok = decodifica(dati, r, &R::mese, &R::codiceiva, &R::aliquota, &R::imponibile, &R::imposta);
        ++righe;
        if (ok && !r.codiceiva.isEmpty()) f(r);
    }
    ok = ok && passo == SQLITE_DONE;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

// Every row of the register (`mesi` empty) or of the months `mesi`.
template <Tracciato R>
bool sommagrezza(const QString& codice, const Tabella& t, const QStringList& mesi, Somme& s, long& righe) {
    return scorri<R>(codice, righe, [&](const R& r) {
        if (mesi.isEmpty() || mesi.contains(r.mese))
            somma(t, s, r.codiceiva.toUpper(), r.aliquota, r.imponibile, r.imposta);
    });
}

// The ventilation base of the whole year: the rows whose code (its first
// slot in capitals) is deductible with a rate and none of the excluded ones.
bool basegrezza(const Tabella& t, const OpzioniVentilazione& v, Somme& s, long& righe) {
    return scorri<recivaacquisti>(QStringLiteral("ia"), righe, [&](const recivaacquisti& r) {
        const QString c = r.codiceiva.toUpper();
        const auto primo = std::find(t.codici.begin(), t.codici.end(), c);
        if (primo == t.codici.end()) return;
        const size_t n = size_t(primo - t.codici.begin());
        if (t.indetraibile[n] != 0 || t.aliquota[n] <= 0) return;
        for (const QString& e : v.esclusi)
            if (!e.isEmpty() && e == r.codiceiva) return;
        somma(t, s, c, r.aliquota, r.imponibile, r.imposta);
    });
}

// The VAT of the codes with marker 0 (purchases), or of every code (sales
// and takings); a code no slot holds has marker 0.
Importo totale(const Tabella& t, const Somme& s, bool solodetraibili) {
    Importo x;
    for (size_t n = 0; n < size_t(slotiva); ++n)
        if (!solodetraibili || t.indetraibile[n] == 0) x = x + s.imposta[n];
    for (const Fuori& f : s.fuori) x = x + f.imposta;
    return x;
}

// Per slot with taxable above 0: (VAT + taxable) x amount / B, B the sum of
// those slots alone, its net, its VAT to the cent; the exact sum of them.
double ventilata(const Tabella& t, const Somme& s, double importo) {
    Importo b;
    for (size_t n = 0; n < size_t(slotiva); ++n)
        if (s.imponibile[n] > Importo{}) b = b + s.imponibile[n] + s.imposta[n];
    Importo x;
    for (size_t n = 0; n < size_t(slotiva); ++n) {
        if (s.imponibile[n] <= Importo{}) continue;
        const double quota = (s.imposta[n].adouble() + s.imponibile[n].adouble()) * importo / b.adouble();
        const double netto = quota / ((t.aliquota[n] + 100) / 100);
        x = x + Importo::dadouble(arrotondaadecimali(netto * t.aliquota[n] / 100, 2));
    }
    return x.adouble();
}

struct Grezza {
    Somme acquisti, vendite, corrispettivi, base;
    Importo ivaacquisti, ivavendite, ivacorrispettivi;
    double ventilazione = 0;
    long righe = 0;
};

bool annualegrezza(Grezza& g) {
    const Tabella t = tabella();
    g = Grezza{};
    const bool ok = sommagrezza<recivaacquisti>(QStringLiteral("ia"), t, {}, g.acquisti, g.righe) &&
                    sommagrezza<recivavendite>(QStringLiteral("iv"), t, {}, g.vendite, g.righe) &&
                    sommagrezza<recivacorrispettivi>(QStringLiteral("ic"), t, {}, g.corrispettivi, g.righe);
    g.ivaacquisti = totale(t, g.acquisti, true);
    g.ivavendite = totale(t, g.vendite, false);
    g.ivacorrispettivi = totale(t, g.corrispettivi, false);
    return ok;
}

bool periodicagrezza(Grezza& g) {
    const Tabella t = tabella();
    const QStringList quarto = {QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")};
    g = Grezza{};
    const bool ok = sommagrezza<recivaacquisti>(QStringLiteral("ia"), t, quarto, g.acquisti, g.righe) &&
                    sommagrezza<recivavendite>(QStringLiteral("iv"), t, quarto, g.vendite, g.righe) &&
                    basegrezza(t, ventilazione(), g.base, g.righe);
    g.ivaacquisti = totale(t, g.acquisti, true);
    g.ivavendite = totale(t, g.vendite, false);
    g.ventilazione = ventilata(t, g.base, ventilazione().importo);
    return ok;
}

// ---- the checks ----------------------------------------------------------------

bool vicini(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

bool ugualiv(const char* nome, const Voci& v, const Somme& s) {
    for (size_t n = 0; n < size_t(slotiva); ++n)
        if (v[n].imponibile != s.imponibile[n] || v[n].imposta != s.imposta[n]) {
            std::fprintf(stderr, "%s: %s, slot %zu: %.4f / %.4f contro %.4f / %.4f\n", programma, nome, n,
                         v[n].imponibile.adouble(), v[n].imposta.adouble(), s.imponibile[n].adouble(),
                         s.imposta[n].adouble());
            return false;
        }
    // The entries beyond the slots, one per code and rate, whatever their order.
    bool ok = v.size() == size_t(slotiva) + s.fuori.size();
    for (size_t n = size_t(slotiva); ok && n < v.size(); ++n) {
        const auto f = std::find_if(s.fuori.begin(), s.fuori.end(), [&](const Fuori& e) {
            return e.codice == v[n].slot.codice.toUpper() && e.aliquota == v[n].slot.aliquota;
        });
        ok = f != s.fuori.end() && f->imponibile == v[n].imponibile && f->imposta == v[n].imposta;
    }
    if (!ok)
        std::fprintf(stderr, "%s: %s, %zu voci fuori tabella contro %zu grezze, o somme diverse\n", programma, nome,
                     v.size() - std::min(v.size(), size_t(slotiva)), s.fuori.size());
    return ok;
}

bool uguali(const char* nome, double nostro, double grezzo) {
    if (vicini(nostro, grezzo)) return true;
    std::fprintf(stderr, "%s: %s %.6f contro %.6f\n", programma, nome, nostro, grezzo);
    return false;
}

// The slots of the settlement's own sums against the raw ones (untimed).
bool slotuguali(const Grezza& annua, const Grezza& quarta) {
    const TabellaIva t = leggitabellaiva(std::function<qint16(int)>([](int n) { return qint16(1001 + n); }));
    const OpzioniLiquidazione o = opzioniperiodica();
    const auto nelquarto = [&o](const QString& mese) { return nelperiodo(o.periodo, mese); };
    const auto finoalquarto = [&o](const QString& mese) { return finoalperiodo(o.periodo, mese); };
    Voci v = voci(t);
    bool ok = true;
    for (const auto& [registro, nome, somme, scelta] :
         {std::tuple{Registro::acquisti, "acquisti", &annua.acquisti, std::function<bool(const QString&)>()},
          std::tuple{Registro::vendite, "vendite", &annua.vendite, std::function<bool(const QString&)>()},
          std::tuple{Registro::corrispettivi, "corrispettivi", &annua.corrispettivi,
                     std::function<bool(const QString&)>()},
          std::tuple{Registro::acquisti, "acquisti del trimestre", &quarta.acquisti,
                     std::function<bool(const QString&)>(nelquarto)},
          std::tuple{Registro::vendite, "vendite del trimestre", &quarta.vendite,
                     std::function<bool(const QString&)>(nelquarto)}}) {
        azzera(v);
        sommaregistro(registro, v, scelta);
        ok = ugualiv(nome, v, *somme) && ok;
    }
    ok = ugualiv("base", baseventilazione(t, o.ventilazione, 999, finoalquarto), quarta.base) && ok;
    return ok;
}

bool risultatiuguali(const Liquidazione& annua, const Grezza& ga, const Liquidazione& quarta, const Grezza& gq) {
    const Risultato& a = annua.risultato;
    const Risultato& q = quarta.risultato;
    bool ok = uguali("annuale: credito precedente", a.saldoprecedente, creditoprecedente);
    ok = uguali("annuale: iva acquisti", a.ivaacquisti, ga.ivaacquisti.adouble()) && ok;
    ok = uguali("annuale: iva vendite", a.ivavendite, ga.ivavendite.adouble()) && ok;
    ok = uguali("annuale: iva corrispettivi", a.ivacorrispettivi, ga.ivacorrispettivi.adouble()) && ok;
    ok = uguali("annuale: saldo", a.saldoliquidazione,
                creditoprecedente + ga.ivaacquisti.adouble() - ga.ivavendite.adouble() - ga.ivacorrispettivi.adouble()) &&
         ok;
    ok = uguali("periodica: saldo precedente", q.saldoprecedente, saldoterzo) && ok;
    ok = uguali("periodica: iva acquisti", q.ivaacquisti, gq.ivaacquisti.adouble()) && ok;
    ok = uguali("periodica: iva vendite", q.ivavendite, gq.ivavendite.adouble()) && ok;
    ok = uguali("periodica: ventilazione", q.ivacorrispettivi, gq.ventilazione) && ok;
    ok = uguali("periodica: saldo", q.saldoliquidazione,
                saldoterzo + gq.ivaacquisti.adouble() - gq.ivavendite.adouble() - gq.ventilazione) &&
         ok;
    // The definitive store: the 4th quarter's slot holds the result (a
    // credit) or 0 (a debit at or above the minimum).
    const std::optional<Saldi> s = leggisaldi(1027);
    ok = s && uguali("saldo memorizzato", (*s)[4], saldodefinitivo(q.saldoliquidazione, bufparamr.minimoiva)) && ok;
    return ok;
}

int corpo(const QString& cartella) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char nome[] = "vat_settlement_bench";
    char* argv[] = {nome, nullptr};
    QApplication app(argc, argv);
    dirdati = cartella + QStringLiteral("/dati/");
    annolavoro = QStringLiteral("2003");
    codazienda = QStringLiteral("AB");
    euro = 1;
    righepagina = 60;
    mesi[12] = QStringLiteral("Dicembre");
    bufdatazr.ragionesociale = QStringLiteral("Azienda di prova");
    bufdatazr.indirizzo = QStringLiteral("Via Roma 1");
    bufdatazr.citta = QStringLiteral("Milano");
    bufdatazr.partitaiva = QStringLiteral("01234567890");
    bufparamr.minimoiva = 25.82;
    QDir().mkpath(dirdati);
    const int verifica = banco::righeverifica();
    if (verifica) {
        righeacquisti = std::max(1, verifica * 6 / 10);
        righevendite = std::max(1, verifica * 3 / 10);
        righecorrispettivi = std::max(1, verifica - righeacquisti - righevendite);
    }
    std::fprintf(stderr, "%s: preparazione di %d righe iva...\n", programma,
                righeacquisti + righevendite + righecorrispettivi);
    std::fflush(stdout);
    const auto inizio = banco::orologio::now();
    if (!prepara()) {
        std::fprintf(stderr, "%s: preparazione fallita\n", programma);
        return 1;
    }
    std::fprintf(stderr, "%s: dati pronti in %.1f s\n", programma,
                 std::chrono::duration<double>(banco::orologio::now() - inizio).count());
    if (VmxOpen(dirdati + "civa", 0, 3, hciva, VmxPassword) != 0) return 1;
    banco::Nessuno nessuno(programma);
    ui::installarisponditore(&nessuno);

    bool ok = true;
    Liquidazione annua, quarta;
    Grezza ga, gq;
    // Untimed: one run of each warms the cache and gives the figures checked.
    banco::misura([&] { return annuale(annua); }, ok);
    banco::misura([&] { return annualegrezza(ga); }, ok);
    banco::misura([&] { return periodica(quarta); }, ok);
    banco::misura([&] { return periodicagrezza(gq); }, ok);
    const bool sommeuguali = ok && slotuguali(ga, gq) && risultatiuguali(annua, ga, quarta, gq);
    const long righe = ga.righe;
    double na = 1e300, ga1 = 1e300, np = 1e300, gp1 = 1e300;
    for (int i = 0; ok && !verifica && i < giri; ++i) {
        na = std::min(na, banco::misura([&] { return annuale(annua); }, ok));
        ga1 = std::min(ga1, banco::misura([&] { return annualegrezza(ga); }, ok));
        np = std::min(np, banco::misura([&] { return periodica(quarta); }, ok));
        gp1 = std::min(gp1, banco::misura([&] { return periodicagrezza(gq); }, ok));
    }
    VmxClose(hciva);
    ui::installarisponditore(nullptr);
    if (!ok || nessuno.messaggi != 0) {
        std::fprintf(stderr, "%s: una misura non è riuscita\n", programma);
        return 1;
    }
    std::printf("settlement_rows %ld\n", righe);
    std::printf("sums_equal %d\n", sommeuguali ? 1 : 0);
    if (verifica) return 0;
    std::fprintf(stderr, "%s: annuale %.3f s, grezza %.3f s; periodica %.3f s, grezza %.3f s\n", programma, na, ga1,
                 np, gp1);
    std::printf("annual_ratio %.2f\n", na / ga1);
    std::printf("periodic_ratio %.2f\n", np / gp1);
    return 0;
}

}  // namespace

int main() { return banco::inunacartella(programma, corpo); }
