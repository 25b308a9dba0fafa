// Benchmark of the sales VAT register against raw SQLite on the same data, in
// the same run. A year of 1,000,000 sales VAT rows (invoices of one to three
// rows, consecutive numbers, some rows outside VAT) over 20,000 customers and
// 8 VAT codes, one row in fifty under a code no slot holds (renamed since);
// the June register in euro onto the print surface (no preview, no mark)
// against one prepared SELECT stepping the same rows in `chiavedata` order,
// two prepared look-ups (name, note) per row of the month, the same entry
// lines written with snprintf and the same totals by code: the slots in
// table order, then each code no slot holds under its code and stored rate,
// in the order first met. Prints:
//   register_rows <n>            rows of the month
//   register_lines_equal <0|1>   the entry lines and the totals of both are
//                                the same, and ours showed the archive box
//                                at each row of a code no slot holds (goal 1)
//   register_ratio <x>           ours over the baseline (goal <= 1.5)
// Each time is the minimum of 3 runs taken in turn, after one untimed run of
// each. The data live in a new folder on disk (under the build tree by
// default), removed at the end, also when a step fails.
// Usage: vat_registers_bench [folder in which to make the data folder]. With
// VESKO_BENCH_RIGHE=n (see banco.h) the year has n VAT rows.
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "../banco.h"

#include "accounts/pianoconti.h"
#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"
#include "platform/print/superficie.h"
#include "platform/ui/ui.h"
#include "printing/documento.h"
#include "vat_deadlines/tabellaiva.h"
#include "vat_registers/registri.h"

using banco::misura;
using banco::cartellabench;

namespace {

int righeiva = 1000000;
int clienti = 20000;
constexpr int giri = 3;

struct Codice {
    const char* codice;
    double aliquota;
    const char* descrizione;
};
const Codice codici[8] = {{"20", 20, "Iva 20%"},  {"10", 10, "Iva 10%"},    {"04", 4, "Iva 4%"},
                          {"E1", 0, "Art. 10"},   {"E2", 0, "Art. 15"},     {"N2", 20, "Indetraibile"},
                          {"19", 19, "Iva 19%"},  {"9", 9, "Iva 9%"}};
// Codes no slot holds, with the rate their rows store.
const Codice fuoritabella[2] = {{"22", 22, ""}, {"X9", 0, ""}};


// The rows in register order: per day of the year a run of invoices.
std::vector<recivavendite> generarighe() {
    std::vector<recivavendite> r;
    r.reserve(righeiva);
    int numero = 0;
    quint32 seme = 12345;
    auto caso = [&seme](int n) {
        seme = seme * 1103515245u + 12345u;
        return int((seme >> 8) % quint32(n));
    };
    const int giorni = 360;
    for (int g = 0; int(r.size()) < righeiva; ++g) {
        // The last day takes what the others left; numbers start again each month.
        const int gg = std::min(g, giorni - 1);
        const int mese = 1 + gg / 30;
        const int giorno = 1 + gg % 30;
        if (gg % 30 == 0 && gg == g) numero = 0;
        const QString data = QStringLiteral("%1/%2/2003").arg(giorno, 2, 10, QLatin1Char('0')).arg(mese, 2, 10, QLatin1Char('0'));
        const QString chiave = QStringLiteral("2003%1%2").arg(mese, 2, 10, QLatin1Char('0')).arg(giorno, 2, 10, QLatin1Char('0'));
        for (int d = 0; d < righeiva / giorni / 2 + 1 && int(r.size()) < righeiva; ++d) {
            recivavendite b;
            b.mese = QStringLiteral("%1").arg(mese, 2, 10, QLatin1Char('0'));
            b.datareg = data;
            if (caso(40) == 0) {  // outside VAT
                b.altriimporti = double(1 + caso(100000)) / 100;
                b.descrizione = QStringLiteral("Rimborso spese");
                b.chiavedata = chiave;
                r.push_back(b);
                continue;
            }
            b.numerodocumento = codicecinque(++numero);
            b.datadocumento = data;
            b.intestatario = codicecinque(1 + caso(clienti));
            b.chiavedata = chiave + b.numerodocumento;
            const int n = 1 + caso(3);
            for (int k = 0; k < n && int(r.size()) < righeiva; ++k) {
                const Codice& c = caso(50) == 0 ? fuoritabella[caso(2)] : codici[caso(8)];
                b.codiceiva = QString::fromLatin1(c.codice);
                b.aliquota = c.aliquota == 0 ? QStringLiteral(" 0") : QStringLiteral(" %1").arg(c.aliquota);
                const qint64 centesimi = 100 + caso(10000000);
                b.imponibile = double(centesimi) / 100;
                b.imposta = double(std::llround(double(centesimi) * c.aliquota / 100)) / 100;
                r.push_back(b);
            }
        }
    }
    return r;
}

bool scriviarchivi(const std::vector<recivavendite>& righe) {
    qint32 h = 0;
    if (VmxOpen(nomearchivio(QStringLiteral("iv")), 0, 3, h, VmxPassword) != 0) return false;
    VmxBeginTrans({h});
    for (std::size_t i = 0; i < righe.size(); ++i)
        if (VmxPut(h, strnumero(qint64(i + 1)), righe[i], 1) != 0) return false;
    if (VmxCommitTrans() != 0) return false;
    VmxClose(h);
    VmxBeginTrans({hpc});
    for (int i = 1; i <= clienti; ++i) {
        recconto c;
        c.descrizione = QStringLiteral("Cliente numero %1").arg(i);
        if (VmxPut(hpc, codicecinque(i), c, 1) != 0) return false;
    }
    if (VmxCommitTrans() != 0) return false;
    const VoceCatalogo* v = vocecatalogo(QStringLiteral("civa"));
    if (VmxCreate(dirdati + "civa", v->lunghezzachiave, v->opzioni, 0, 0, v->specifica) != 0) return false;
    if (VmxOpen(dirdati + "civa", 0, 3, hciva, VmxPassword) != 0) return false;
    VmxBeginTrans({hciva});
    for (int n = 0; n < slotiva; ++n) {
        reccodiceiva s;
        if (n < 8) {
            s.codice = QString::fromLatin1(codici[n].codice);
            s.aliquota = codici[n].aliquota;
            s.descrizione = QString::fromUtf8(codici[n].descrizione);
        }
        VmxPut(hciva, chiaveslotiva(n), s, 0);
    }
    return VmxCommitTrans() == 0;
}

bool scrivisqlite(const QString& file, const std::vector<recivavendite>& righe) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK) return false;
    sqlite3_exec(db,
                 "CREATE TABLE iv(chiave TEXT PRIMARY KEY, mese TEXT, numerodocumento TEXT, datadocumento TEXT, "
                 "intestatario TEXT, imponibile REAL, codiceiva TEXT, aliquota TEXT, imposta REAL, datareg TEXT, "
                 "altriimporti REAL, descrizione TEXT, chiavedata TEXT);"
                 "CREATE TABLE pc(codice TEXT PRIMARY KEY, descrizione TEXT);"
                 "CREATE TABLE civa(codice TEXT PRIMARY KEY, descrizione TEXT);BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO iv VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &s, nullptr);
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const recivavendite& b = righe[i];
        const QByteArray t[] = {strnumero(qint64(i + 1)).toUtf8(), b.mese.toUtf8(), b.numerodocumento.toUtf8(),
                                b.datadocumento.toUtf8(), b.intestatario.toUtf8(), b.codiceiva.toUtf8(),
                                b.aliquota.toUtf8(), b.datareg.toUtf8(), b.descrizione.toUtf8(), b.chiavedata.toUtf8()};
        sqlite3_bind_text(s, 1, t[0].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, t[1].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 3, t[2].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 4, t[3].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 5, t[4].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(s, 6, b.imponibile);
        sqlite3_bind_text(s, 7, t[5].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 8, t[6].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(s, 9, b.imposta);
        sqlite3_bind_text(s, 10, t[7].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(s, 11, b.altriimporti);
        sqlite3_bind_text(s, 12, t[8].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 13, t[9].constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s) != SQLITE_DONE) return false;
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_prepare_v2(db, "INSERT INTO pc VALUES(?,?)", -1, &s, nullptr);
    for (int i = 1; i <= clienti; ++i) {
        const QByteArray c = codicecinque(i).toUtf8(), d = QStringLiteral("Cliente numero %1").arg(i).toUtf8();
        sqlite3_bind_text(s, 1, c.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, d.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_prepare_v2(db, "INSERT INTO civa VALUES(?,?)", -1, &s, nullptr);
    for (const Codice& c : codici) {
        sqlite3_bind_text(s, 1, c.codice, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, c.descrizione, -1, SQLITE_TRANSIENT);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    const bool ok = sqlite3_exec(db, "COMMIT;CREATE INDEX iv_chiavedata ON iv(chiavedata, chiave);", nullptr,
                                 nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// ---- ours -------------------------------------------------------------------

std::vector<QStringList> nostro() {
    OpzioniRegistro o;
    o.mese = 6;
    o.ineuro = true;
    const Registro r = registrovendite(o);
    iniziadocumento(false);
    scrivipagine(r.pagine);
    chiudidocumento(false);
    return r.pagine;
}

// The entry lines of the pages: no heading, no page rule, nothing after the rows.
std::vector<std::string> righeentrate(const std::vector<QStringList>& pagine) {
    std::vector<std::string> out;
    const QString lunga(97, QChar(0x00AF));
    for (const QStringList& p : pagine) {
        // The totals page has no column heading.
        if (p.size() < 9 || !p[7].startsWith(QLatin1String("N.    Data reg."))) continue;
        for (qsizetype i = 9; i < p.size(); ++i) {
            if (p[i] == lunga) break;
            out.push_back(p[i].toStdString());
        }
    }
    return out;
}

// The totals by code that close the register: from "T O T A L I" to the end.
std::vector<std::string> righetotali(const std::vector<QStringList>& pagine) {
    std::vector<std::string> out;
    if (pagine.empty()) return out;
    const QStringList& p = pagine.back();
    for (qsizetype i = p.indexOf(QStringLiteral("T O T A L I")); i >= 0 && i < p.size(); ++i)
        out.push_back(p[i].toStdString());
    return out;
}

// Every box counted; the archive boxes of a code the table lacks apart.
class Scatole : public ui::Risponditore {
public:
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        if (m.titolo == QLatin1String("Errore durante operazione sugli archivi") &&
            m.testo.contains(QLatin1String("Archivio: codici iva")))
            ++codici;
        else
            ++altre;
        return ui::rok;
    }
    void beep() override {}
    long codici = 0, altre = 0;
};

// ---- the baseline -------------------------------------------------------------

// "######0.00" with a comma, blank for 0.
void euroin(std::string& s, double v, int larghezza) {
    char b[64] = "";
    if (v != 0) {
        std::snprintf(b, sizeof b, "%.2f", v);
        for (char* c = b; *c; ++c)
            if (*c == '.') *c = ',';
    }
    const int n = int(std::strlen(b));
    if (n < larghezza) s.append(std::size_t(larghezza - n), ' ');
    s += b;
}
void testoin(std::string& s, const char* t, int larghezza) {
    const int n = std::min(int(std::strlen(t)), larghezza);
    s.append(t, std::size_t(n));
    s.append(std::size_t(larghezza - n), ' ');
}
// Cents as "###,###,##0.00" with Italian signs ("1.234,50"), right in
// `larghezza`; blank for 0. One that fills its width or passes it is
// written whole, a blank apart from the figure before it.
void migliaiain(std::string& s, long long centesimi, int larghezza) {
    std::string t;
    if (centesimi != 0) {
        const bool meno = centesimi < 0;
        unsigned long long c = static_cast<unsigned long long>(meno ? -centesimi : centesimi);
        char dec[8];
        std::snprintf(dec, sizeof dec, ",%02llu", c % 100);
        std::string intere = std::to_string(c / 100);
        for (int k = int(intere.size()) - 3; k > 0; k -= 3) intere.insert(std::size_t(k), ".");
        t = (meno ? "-" : "") + intere + dec;
    }
    if (int(t.size()) < larghezza) s.append(std::size_t(larghezza - int(t.size())), ' ');
    else if (!t.empty() && !s.empty() && s.back() != ' ') s += ' ';
    s += t;
}

// The totals of a month by code: the table's codes in slot order, then each
// code no slot holds, in capitals, under its stored rate.
struct Totale {
    std::string codice, descrizione;
    double aliquota = 0;
    long long imponibile = 0, imposta = 0;
};
std::vector<Totale> totalivuoti() {
    std::vector<Totale> t;
    for (const Codice& c : codici) t.push_back({c.codice, c.descrizione, c.aliquota, 0, 0});
    return t;
}
// Reports whether the code is one of the table's.
bool totalizza(std::vector<Totale>& t, std::string codice, const char* aliquota, double imponibile, double imposta) {
    for (char& c : codice) c = char(std::toupper(static_cast<unsigned char>(c)));
    const long long a = std::llround(imponibile * 100), b = std::llround(imposta * 100);
    bool intabella = false;
    for (std::size_t n = 0; n < std::size(codici); ++n) {
        std::string c = t[n].codice;
        for (char& x : c) x = char(std::toupper(static_cast<unsigned char>(x)));
        if (c != codice) continue;
        t[n].imponibile += a;
        t[n].imposta += b;
        intabella = true;
    }
    if (intabella) return true;
    const double x = std::atof(aliquota);
    auto f = std::find_if(t.begin() + std::ssize(codici), t.end(),
                          [&](const Totale& e) { return e.codice == codice && e.aliquota == x; });
    if (f == t.end()) f = t.insert(t.end(), Totale{codice, codice, x, 0, 0});
    f->imponibile += a;
    f->imposta += b;
    return false;
}
std::vector<std::string> righetotali(const std::vector<Totale>& t) {
    std::string corta;
    for (int i = 0; i < 50; ++i) corta += "\u00AF";
    std::vector<std::string> out{"T O T A L I", "Aliquota             Imponibile       Imposta"};
    long long imponibile = 0, imposta = 0;
    for (const Totale& e : t) {
        if (e.imponibile == 0 && e.imposta == 0) continue;
        std::string r;
        if (e.aliquota != 0) {
            char b[32];
            std::snprintf(b, sizeof b, "%-4g", e.aliquota);
            r = b;
            r.append(13, ' ');
        } else {
            testoin(r, e.descrizione.c_str(), 17);
        }
        migliaiain(r, e.imponibile, 14);
        migliaiain(r, e.imposta, 14);
        out.push_back(r);
        imponibile += e.imponibile;
        imposta += e.imposta;
    }
    out.push_back(corta);
    std::string r(17, ' ');
    migliaiain(r, imponibile, 14);
    migliaiain(r, imposta, 14);
    out.push_back(r);
    out.push_back(corta);
    return out;
}

// The entry lines, then the totals; `senzacodice` the rows of a code the
// table lacks.
std::vector<std::string> base(const QString& file, int& contate, long& senzacodice) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr, *nome = nullptr, *nota = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT mese, numerodocumento, datadocumento, intestatario, imponibile, codiceiva, aliquota, "
                       "imposta, datareg, altriimporti, descrizione FROM iv ORDER BY chiavedata, chiave",
                       -1, &s, nullptr);
    sqlite3_prepare_v2(db, "SELECT descrizione FROM pc WHERE codice = ?", -1, &nome, nullptr);
    sqlite3_prepare_v2(db, "SELECT descrizione FROM civa WHERE codice = ?", -1, &nota, nullptr);
    const std::string trattini(97, '-');
    std::string precedente = "0";
    long numero = 0;
    contate = 0;
    senzacodice = 0;
    std::vector<Totale> totali = totalivuoti();
    auto testo = [](sqlite3_stmt* st, int c) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        return t ? t : "";
    };
    auto cerca = [](sqlite3_stmt* st, const char* chiave, std::string& dove) {
        dove.clear();
        sqlite3_bind_text(st, 1, chiave, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) dove = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_reset(st);
    };
    std::string n, d, r, docu, imp;
    while (sqlite3_step(s) == SQLITE_ROW) {
        if (std::strcmp(testo(s, 0), "06") != 0) continue;
        ++contate;
        const std::string num = testo(s, 1);
        const char* intestatario = testo(s, 3);
        if (*intestatario)
            cerca(nome, intestatario, n);
        else
            n = testo(s, 10);
        const char* codice = testo(s, 5);
        if (*codice) cerca(nota, codice, d); else d.clear();
        const double imponibile = sqlite3_column_double(s, 4), imposta = sqlite3_column_double(s, 7),
                     altri = sqlite3_column_double(s, 9);
        if (*codice && !totalizza(totali, codice, testo(s, 6), imponibile, imposta)) ++senzacodice;
        ++numero;
        char b[64];
        std::snprintf(b, sizeof b, "%05ld ", numero);
        docu = b;
        testoin(docu, testo(s, 8), 10);
        docu += "  ";
        const long valore = std::atol(num.c_str());
        if (valore != 0) std::snprintf(b, sizeof b, "%5ld", valore); else std::snprintf(b, sizeof b, "     ");
        docu += b;
        docu += ' ';
        testoin(docu, testo(s, 2), 10);
        imp = "      ";
        testoin(imp, n.c_str(), 30);
        euroin(imp, imponibile, 10);
        imp += ' ';
        const double aliquota = std::atof(testo(s, 6));
        if (aliquota != 0) std::snprintf(b, sizeof b, "%4g", aliquota); else std::snprintf(b, sizeof b, "    ");
        imp += b;
        euroin(imp, imposta, 10);
        euroin(imp, imponibile + imposta, 10);
        imp += ' ';
        testoin(imp, d.c_str(), 15);
        euroin(imp, altri, 10);
        if (!precedente.empty() && precedente != num) out.push_back(trattini);
        if (altri == 0) {
            if (num != precedente) {
                out.push_back(docu);
                out.push_back(imp);
            } else {
                out.push_back(std::string(36, ' ') + imp.substr(36));
                --numero;
            }
        } else {
            out.push_back(docu);
            out.push_back(imp);
            out.push_back(trattini);
        }
        precedente = num;
    }
    sqlite3_finalize(s);
    sqlite3_finalize(nome);
    sqlite3_finalize(nota);
    sqlite3_close(db);
    for (std::string& r : righetotali(totali)) out.push_back(std::move(r));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto tmp = cartellabench(argc, argv, "vat_registers_bench");
    if (!tmp) return 1;
    const QString cartella = tmp->path();
    dirdati = cartella + '/';
    annolavoro = QStringLiteral("2003");
    codazienda = QStringLiteral("AB");
    euro = 1;
    righepagina = 60;
    fontstampa = QStringLiteral("Courier New");
    dimensionefont = 10;
    mesi[6] = QStringLiteral("Giugno");
    const int verifica = banco::righeverifica();
    if (verifica) {
        righeiva = verifica;
        clienti = std::clamp(verifica / 50, 1, clienti);
    }
    bufdatazr.ragionesociale = QStringLiteral("Azienda di prova");
    for (const char* c : {"iv", "pc"}) {
        const VoceCatalogo* v = vocecatalogo(QString::fromLatin1(c));
        if (VmxCreate(nomearchivio(v->codice), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica) != 0) return 1;
    }
    if (VmxOpen(nomearchivio(QStringLiteral("pc")), 0, 3, hpc, VmxPassword) != 0) return 1;
    {
        const std::vector<recivavendite> righe = generarighe();
        if (!scriviarchivi(righe) || !scrivisqlite(cartella + "/grezzo.sqlite", righe)) {
            std::fprintf(stderr, "dati non scritti\n");
            return 1;
        }
    }
    stampa::installadestinazione([](const stampa::Documento&, stampa::Modo) {});
    const QString grezzo = cartella + "/grezzo.sqlite";

    Scatole scatole;
    ui::installarisponditore(&scatole);
    int contate = 0;
    long senzacodice = 0;
    const std::vector<QStringList> pagine = nostro();
    std::vector<std::string> nostre = righeentrate(pagine);
    for (std::string& r : righetotali(pagine)) nostre.push_back(std::move(r));
    const long scatolecodici = scatole.codici;
    const std::vector<std::string> loro = base(grezzo, contate, senzacodice);
    double tn = 1e9, tb = 1e9;
    for (int g = 0; !verifica && g < giri; ++g) {
        tn = std::min(tn, misura([] { nostro(); }));
        tb = std::min(tb, misura([&] { base(grezzo, contate, senzacodice); }));
    }
    ui::installarisponditore(nullptr);
    VmxClose(hpc);
    VmxClose(hciva);
    std::printf("register_rows %d\n", contate);
    std::printf("register_lines_equal %d\n",
                nostre == loro && scatolecodici == senzacodice && scatole.altre == 0 ? 1 : 0);
    if (!verifica) std::printf("register_ratio %.2f\n", tn / tb);
    if (verifica || qEnvironmentVariableIsSet("VESKO_BENCH_DETTAGLI")) {
        if (!verifica) std::printf("# ours %.3f s, baseline %.3f s\n", tn, tb);
        std::printf("# lines %zu / %zu, rows of a code the table lacks %ld / %ld, other boxes %ld\n", nostre.size(),
                    loro.size(), scatolecodici, senzacodice, scatole.altre);
        for (std::size_t i = 0; i < std::min(nostre.size(), loro.size()); ++i)
            if (nostre[i] != loro[i]) {
                std::printf("# first difference at %zu:\n# [%s]\n# [%s]\n", i, nostre[i].c_str(), loro[i].c_str());
                break;
            }
    }
    return 0;
}
