// Benchmark of the registration selector, the takings posting and the freeing
// of a purchase protocol, against raw SQLite on the same data in the same
// run. The data: a year of 1,000,000 sales VAT rows (invoices of two rows,
// about 900,000 of them written by document issue, `origine` 2) over 20,000
// customers, with one day holding 30 rows registered by hand among its
// document rows, and 100,000 purchase VAT rows (50,000 protocols of two
// rows). Prints:
//   selector_ratio <x>         listing that day's hand rows of the sales
//                              register over raw SQLite stepping the same
//                              rows by the same date index, passing over the
//                              document ones and reading each customer's
//                              name (goal <= 2)
//   registration_commits <n>   durable commits of a nine-line takings
//                              registration (goal 1)
//   renumber_ratio <x>         freeing protocol N (every row moves up) over
//                              raw SQLite rewriting the same rows' protocol
//                              and date key in one transaction (goal <= 3)
// Each time is the minimum of 3 runs taken in turn, after one untimed run of
// each. The data live in a new folder on disk (the commits' syncs are part
// of the cost; under the build tree by default), removed at the end, also
// when a step fails.
// Usage: registrations_bench [folder in which to make the data folder]
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "../banco.h"

#include "accounts/pianoconti.h"
#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"
#include "registrations/registrazioni.h"
#include "registrations/rinumerazione.h"
#include "registrations/selettore.h"
#include "vat_deadlines/tabellaiva.h"

using banco::misura;
using banco::cartellabench;

namespace {

// Rows, not invoices: each sales invoice and each purchase protocol makes two rows, so both totals
// must stay even. The sales total must also leave at least 15 invoices a day (10,800 rows over 360
// days), since righediviva() divides by the step it gets from them.
constexpr int righevendite = 1000000;
constexpr int righeacquisti = 100000;
constexpr int clienti = 20000;
// Twelve months of 30 days each, so that a day number splits into month and day by plain division;
// data() and chiave() rely on it.
constexpr int giorni = 360;
constexpr int giornoscelto = 164;  // 15/06/2024
// Must name the same day as giornoscelto: 164 = 5 * 30 + 14 gives month 6, day 15 in data(). If
// the two part, the listings look at a day without the 30 hand rows and the count check in main
// stops the run.
const QString datascelta = QStringLiteral("15/06/2024");
constexpr int giri = 3;

QString data(int g) {
    return QStringLiteral("%1/%2/2024").arg(1 + g % 30, 2, 10, QLatin1Char('0')).arg(1 + g / 30, 2, 10, QLatin1Char('0'));
}
// The same day as data(), written year first so that the text order of the date keys is the order
// of the days: day 164 gives 20240615.
QString chiave(int g) {
    return QStringLiteral("2024%1%2").arg(1 + g / 30, 2, 10, QLatin1Char('0')).arg(1 + g % 30, 2, 10, QLatin1Char('0'));
}

// The sales rows in key order: per day a run of two-row invoices numbered
// on through the month, one in ten registered by hand (on the chosen day
// the 15 of them at even places of the day's run).
std::vector<recivavendite> righediviva() {
    std::vector<recivavendite> r;
    r.reserve(righevendite);
    // 1,000,000 / 360 is 2777 rows a day, halved to 1388 invoices; both divisions round down.
    const int pergiorno = righevendite / giorni / 2;  // invoices
    int numreg = 0;
    for (int g = 0; g < giorni; ++g) {
        // The last day takes what the rounding left: after 359 days of 1388 invoices 3416 rows are
        // missing, so it gets 1708 invoices and the total comes out exact.
        const int restanti = (righevendite - int(r.size())) / 2;
        const int fatture = g == giorni - 1 ? restanti : pergiorno;
        // On the chosen day 1388 / 15 gives a step of 92.
        const int passo = fatture / 15;
        for (int f = 0; f < fatture; ++f) {
            // The places 0, 92, ... 1288 are by hand on the chosen day. Place 1380 is a multiple
            // of 92 too, and f / passo < 15 keeps it out: without that there would be 16 invoices,
            // 32 rows, and the check for 30 in main would fail.
            const bool amano = g == giornoscelto ? f % passo == 0 && f / passo < 15 : f % 10 == 0;
            recivavendite b;
            b.mese = QStringLiteral("%1").arg(1 + g / 30, 2, 10, QLatin1Char('0'));
            b.datareg = data(g);
            // Numbers run on from day to day within a month and start again at 1 in the next. The
            // highest is on the longer last day, 29 * 1708 + 1708 = 51240, so five digits are
            // enough.
            b.numerodocumento = codicecinque((g % 30) * fatture + f + 1);
            b.datadocumento = b.datareg;
            // 104729 shares no factor with 20,000, so no customer comes twice in a day. The 15
            // hand invoices of the chosen day thus need 15 different name lookups.
            b.intestatario = codicecinque(1 + (g * 7919 + f * 104729) % clienti);
            // Date first, then number: a range over one date's prefix finds the whole day, in
            // invoice order. The two rows of an invoice share this key, and only the row's own key
            // tells them apart.
            b.chiavedata = chiave(g) + b.numerodocumento;
            // The baseline takes 0 as a hand row and passes over the rest. Only hand rows get a
            // registration number, and the counter moves only for them.
            b.origine = amano ? 0 : 2;
            b.numreg = amano ? strnumero(++numreg) : QString();
            // The record is reused for both rows, so everything but the VAT code, rate, taxable
            // amount and tax is common to them. For the first invoice of a day they are 100 at 22%
            // (tax 22) and 101 at 10% (tax 10.10).
            for (int k = 0; k < 2; ++k) {
                b.codiceiva = k == 0 ? QStringLiteral("22") : QStringLiteral("10");
                b.aliquota = k == 0 ? QStringLiteral(" 22") : QStringLiteral(" 10");
                b.imponibile = 100 + (f % 1000) + k;
                b.imposta = k == 0 ? b.imponibile * 0.22 : b.imponibile * 0.10;
                r.push_back(b);
            }
        }
    }
    return r;
}

// Purchase rows in protocol order, two to a protocol. Protocols run from 1 to 50,000 without gaps,
// which is what makes freeing the lowest one move every row.
std::vector<recivaacquisti> righediia() {
    std::vector<recivaacquisti> r;
    r.reserve(righeacquisti);
    for (int p = 1; p <= righeacquisti / 2; ++p) {
        // Spreads the protocols evenly over the days, in step with the dates: protocol 1 falls on
        // day 0, protocol 50,000 on 49,999 * 360 / 50,000 = day 359.
        const int g = (p - 1) * giorni / (righeacquisti / 2);
        recivaacquisti b;
        b.mese = QStringLiteral("%1").arg(1 + g / 30, 2, 10, QLatin1Char('0'));
        b.protocollo = codicecinque(p);
        b.numerodocumento = QString::number(p % 977 + 1);
        b.datadocumento = data(g);
        b.datareg = data(g);
        b.intestatario = codicecinque(1 + p % clienti);
        b.chiavedata = chiave(g) + b.protocollo;
        b.numreg = strnumero(p);
        for (int k = 0; k < 2; ++k) {
            b.codiceiva = QStringLiteral("22");
            b.aliquota = QStringLiteral(" 22");
            b.imponibile = 50 + p % 500 + k;
            b.imposta = b.imponibile * 0.22;
            r.push_back(b);
        }
    }
    return r;
}

// Writes the rows under the keys 1, 2, 3, ... in the order of the vector; scrivisqlite() numbers
// them the same way, so a row has the same key in both stores. The element type must be the record
// type of the archive `codice` names.
bool scrivi(const QString& codice, const auto& righe) {
    qint32 h = 0;
    if (VmxOpen(nomearchivio(codice), 0, 3, h, VmxPassword) != 0) return false;
    // The whole archive goes in as one transaction: a commit for each row would mean a million of
    // them.
    VmxBeginTrans({h});
    for (std::size_t i = 0; i < righe.size(); ++i)
        if (VmxPut(h, strnumero(qint64(i + 1)), righe[i], 1) != 0) return false;
    const bool ok = VmxCommitTrans() == 0;
    VmxClose(h);
    return ok;
}

// Opens the two VAT registers for itself through scrivi(), but writes accounts, counters and VAT
// codes through hpc, hpr and hciva, which main must have opened before.
bool scriviarchivi(const std::vector<recivavendite>& iv, const std::vector<recivaacquisti>& ia) {
    if (!scrivi(QStringLiteral("iv"), iv) || !scrivi(QStringLiteral("ia"), ia)) return false;
    VmxBeginTrans({hpc});
    for (int i = 1; i <= clienti; ++i) {
        recconto c;
        c.descrizione = QStringLiteral("Cliente numero %1").arg(i);
        c.tipo = QStringLiteral("c");
        if (VmxPut(hpc, codicecinque(i), c, 1) != 0) return false;
    }
    // These nine descriptions are the ones novelinee() puts in its lines as accounts; the two must
    // be changed together.
    for (int i = 1; i <= 9; ++i) {
        recconto c;
        c.descrizione = QStringLiteral("RICAVI REPARTO %1").arg(i);
        c.tipo = QStringLiteral("cc");
        if (VmxPut(hpc, codicecinque(90000 + i), c, 1) != 0) return false;
    }
    if (VmxCommitTrans() != 0) return false;
    VmxBeginTrans({hpr});
    for (const char* nome : {"iv", "dati", "prot1"}) {
        recprogressivo p;
        p.valore = 0;
        if (VmxPut(hpr, QString::fromLatin1(nome), p, 1) != 0) return false;
    }
    if (VmxCommitTrans() != 0) return false;
    VmxBeginTrans({hciva});
    // Every slot is written, the unused ones as default records. Slots 1 and 2 hold the codes 22
    // and 10, the only ones the generated rows and the takings lines use.
    for (int n = 0; n < slotiva; ++n) {
        reccodiceiva s;
        if (n == 1) s = {QStringLiteral("22"), 22, 0, QStringLiteral("IVA 22%")};
        if (n == 2) s = {QStringLiteral("10"), 10, 0, QStringLiteral("IVA 10%")};
        if (VmxPut(hciva, chiaveslotiva(n), s, 1) != 0) return false;
    }
    return VmxCommitTrans() == 0;
}

// The same rows in plain tables with the same indexes as the archives.
bool scrivisqlite(const QString& file, const std::vector<recivavendite>& iv, const std::vector<recivaacquisti>& ia) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK) return false;
    // The BEGIN at the end leaves a transaction open for all the inserts below; it is committed
    // just before the indexes are made. After a failure that last step is skipped, and closing the
    // file rolls the rows back.
    int rc = sqlite3_exec(db,
                          "CREATE TABLE iv(chiave TEXT PRIMARY KEY, numerodocumento TEXT, datadocumento TEXT, "
                          "intestatario TEXT, imponibile REAL, codiceiva TEXT, imposta REAL, datareg TEXT, "
                          "altriimporti REAL, descrizione TEXT, chiavedata TEXT, numreg TEXT, origine REAL);"
                          "CREATE TABLE ia(chiave TEXT PRIMARY KEY, protocollo TEXT, intestatario TEXT, "
                          "imponibile REAL, datareg TEXT, chiavedata TEXT, numreg TEXT);"
                          "CREATE TABLE pc(codice TEXT PRIMARY KEY, descrizione TEXT);BEGIN;",
                          nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO iv VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &s, nullptr);
    for (std::size_t i = 0; i < iv.size() && rc == SQLITE_OK; ++i) {
        const recivavendite& b = iv[i];
        const QByteArray t[] = {strnumero(qint64(i + 1)).toUtf8(), b.numerodocumento.toUtf8(), b.datadocumento.toUtf8(),
                                b.intestatario.toUtf8(), b.codiceiva.toUtf8(), b.datareg.toUtf8(),
                                b.descrizione.toUtf8(), b.chiavedata.toUtf8(), b.numreg.toUtf8()};
        // The texts fill the parameters around the numbers: t[0..3] go to 1-4, t[4] to 6, t[5] to
        // 8 and t[6..8] to 10-12, while the amounts and `origine` take 5, 7, 9 and 13. A new
        // column shifts all of these.
        for (int c : {0, 1, 2, 3}) sqlite3_bind_text(s, c + 1, t[c].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(s, 5, b.imponibile);
        sqlite3_bind_text(s, 6, t[4].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(s, 7, b.imposta);
        sqlite3_bind_text(s, 8, t[5].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(s, 9, b.altriimporti);
        for (int c : {6, 7, 8}) sqlite3_bind_text(s, c + 4, t[c].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(s, 13, b.origine);
        if (sqlite3_step(s) != SQLITE_DONE) rc = SQLITE_ERROR;
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_prepare_v2(db, "INSERT INTO ia VALUES(?,?,?,?,?,?,?)", -1, &s, nullptr);
    for (std::size_t i = 0; i < ia.size() && rc == SQLITE_OK; ++i) {
        const recivaacquisti& b = ia[i];
        const QByteArray t[] = {strnumero(qint64(i + 1)).toUtf8(), b.protocollo.toUtf8(), b.intestatario.toUtf8(),
                                b.datareg.toUtf8(), b.chiavedata.toUtf8(), b.numreg.toUtf8()};
        for (int c : {0, 1, 2}) sqlite3_bind_text(s, c + 1, t[c].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(s, 4, b.imponibile);
        for (int c : {3, 4, 5}) sqlite3_bind_text(s, c + 2, t[c].constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s) != SQLITE_DONE) rc = SQLITE_ERROR;
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_prepare_v2(db, "INSERT INTO pc VALUES(?,?)", -1, &s, nullptr);
    for (int i = 1; i <= clienti && rc == SQLITE_OK; ++i) {
        const QByteArray c = codicecinque(i).toUtf8(), d = QStringLiteral("Cliente numero %1").arg(i).toUtf8();
        sqlite3_bind_text(s, 1, c.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, d.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    // The indexes are built after the rows are in, which is quicker than keeping eight of them up
    // to date at each insert. Each ends with `chiave`, so that rows with equal values come in key
    // order.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db,
                          "COMMIT;CREATE INDEX iv_numerodocumento ON iv(numerodocumento, chiave);"
                          "CREATE INDEX iv_intestatario ON iv(intestatario, chiave);"
                          "CREATE INDEX iv_chiavedata ON iv(chiavedata, chiave);"
                          "CREATE INDEX iv_numreg ON iv(numreg, chiave);"
                          "CREATE INDEX ia_protocollo ON ia(protocollo, chiave);"
                          "CREATE INDEX ia_intestatario ON ia(intestatario, chiave);"
                          "CREATE INDEX ia_chiavedata ON ia(chiavedata, chiave);"
                          "CREATE INDEX ia_numreg ON ia(numreg, chiave);",
                          nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// ---- the baselines ------------------------------------------------------------

const char* testo(sqlite3_stmt* st, int c) {
    // A NULL column reads as an empty string. The pointer belongs to SQLite and lasts only until
    // the statement moves on, so callers that keep the text copy it into a std::string.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    return t ? t : "";
}

// The day's hand rows by the date index with their customers' names; how
// many.
int elencogrezzo(const QString& file) {
    // The file is opened and the statements prepared at each call, so this cost is part of the
    // baseline's time.
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr, *nome = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT numerodocumento, datadocumento, intestatario, imponibile, codiceiva, imposta, datareg, "
                       "altriimporti, descrizione, numreg, origine FROM iv INDEXED BY iv_chiavedata "
                       "WHERE chiavedata >= ?1 AND chiavedata < ?2 ORDER BY chiavedata, chiave",
                       -1, &s, nullptr);
    sqlite3_prepare_v2(db, "SELECT descrizione FROM pc WHERE codice = ?", -1, &nome, nullptr);
    // '~' sorts after the digits, so the range takes every key that starts with the date:
    // 2024061519433 lies between 20240615 and 20240615~.
    const QByteArray da = dataachiave(datascelta).toUtf8(), a = da + '~';
    sqlite3_bind_text(s, 1, da.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 2, a.constData(), -1, SQLITE_STATIC);
    int n = 0;
    std::string righe[11], intestazione;
    while (sqlite3_step(s) == SQLITE_ROW) {
        // The day has 2776 rows and 30 pass here. The others are still stepped over, because the
        // index knows nothing of `origine`; that is the cost the selector is measured against.
        if (sqlite3_column_double(s, 10) != 0) continue;
        // The columns are copied though nobody reads them, so that the baseline also pays for
        // fetching the values of a listed row. Column 2, the customer, is then the key of the name
        // lookup.
        for (int c = 0; c < 10; ++c) righe[c] = testo(s, c);
        sqlite3_bind_text(nome, 1, righe[2].c_str(), -1, SQLITE_STATIC);
        if (sqlite3_step(nome) == SQLITE_ROW) intestazione = testo(nome, 0);
        // The reset must come before the next row's bind, which SQLite refuses on a statement
        // still in progress.
        sqlite3_reset(nome);
        ++n;
    }
    sqlite3_finalize(s);
    sqlite3_finalize(nome);
    sqlite3_close(db);
    return n;
}

// Every row at protocol `da` or above, highest first, with the next
// protocol and its date key, in one durable transaction.
int rinumerazionegrezza(const QString& file, int da) {
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    // The rollback journal with full syncing makes the one commit durable, and the negative cache
    // size means 16384 KiB. BEGIN IMMEDIATE takes the write lock before the rows are read.
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; PRAGMA cache_size=-16384; BEGIN IMMEDIATE",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *s = nullptr, *u = nullptr;
    sqlite3_prepare_v2(db, "SELECT chiave, protocollo, datareg FROM ia WHERE protocollo >= ?1 ORDER BY protocollo, chiave",
                       -1, &s, nullptr);
    sqlite3_prepare_v2(db, "UPDATE ia SET protocollo = ?2, chiavedata = ?3 WHERE chiave = ?1", -1, &u, nullptr);
    const QByteArray primo = codicecinque(da).toUtf8();
    sqlite3_bind_text(s, 1, primo.constData(), -1, SQLITE_STATIC);
    struct Riga {
        std::string chiave;
        int protocollo;
        std::string datareg;
    };
    // The rows are all read before the first update: the query walks the index on `protocollo`,
    // and a row moved up during the walk could be met again.
    std::vector<Riga> righe;
    while (sqlite3_step(s) == SQLITE_ROW) righe.push_back({testo(s, 0), std::atoi(testo(s, 1)), testo(s, 2)});
    sqlite3_finalize(s);
    char protocollo[16], chiavedata[32];
    // From the highest down, so that protocol N + 1 has already moved when N takes its number and
    // two protocols never share one midway. The index is not unique, so SQLite itself would not
    // object to another order.
    for (auto i = righe.rbegin(); i != righe.rend(); ++i) {
        std::snprintf(protocollo, sizeof protocollo, "%05d", i->protocollo + 1);
        const std::string& d = i->datareg;
        // Turns dd/mm/yyyy round to yyyymmdd and adds the new protocol: protocol 1 of 01/01/2024
        // becomes 00002 with the key 2024010100002.
        std::snprintf(chiavedata, sizeof chiavedata, "%s%s%s%s", d.substr(6, 4).c_str(), d.substr(3, 2).c_str(),
                      d.substr(0, 2).c_str(), protocollo);
        sqlite3_bind_text(u, 1, i->chiave.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(u, 2, protocollo, -1, SQLITE_STATIC);
        sqlite3_bind_text(u, 3, chiavedata, -1, SQLITE_STATIC);
        sqlite3_step(u);
        sqlite3_reset(u);
    }
    sqlite3_finalize(u);
    const int esito = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // The number of rows moved, or -1 when the commit failed; main compares it with righeacquisti.
    return esito == SQLITE_OK ? int(righe.size()) : -1;
}

// ---- ours -----------------------------------------------------------------------

registrazioni::Immissione novelinee() {
    registrazioni::Immissione r;
    r.datareg = datascelta;
    r.descrizione = QStringLiteral("Corrispettivo");
    for (int i = 0; i < 9; ++i) {
        registrazioni::RigaImmessa& l = r.righe[std::size_t(i)];
        l.conto = QStringLiteral("RICAVI REPARTO %1").arg(i + 1);
        l.imponibile = QStringLiteral("100,00");
        l.valoreimponibile = 100;
        l.codiceiva = i % 2 ? QStringLiteral("10") : QStringLiteral("22");
        l.valoreiva = i % 2 ? 10 : 22;
        l.importoiva = i % 2 ? QStringLiteral("10,00") : QStringLiteral("22,00");
    }
    return r;
}

// Answers each message with OK and writes it to the error output, so that no dialog holds up the
// run. A message does not make the run fail by itself: main goes by what the calls return.
class Muto : public ui::Risponditore {
public:
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(m.titolo), qPrintable(m.testo));
        return ui::rok;
    }
    void beep() override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Muto muto;
    ui::installarisponditore(&muto);
    const auto tmp = cartellabench(argc, argv, "registrations_bench");
    if (!tmp) return 1;
    const QString cartella = tmp->path();
    dirdati = cartella + '/';
    annolavoro = QStringLiteral("2024");
    codazienda = QStringLiteral("AB");
    euro = 1;
    oggi = datascelta;
    mascheradata = QStringLiteral("__/__/2024");
    for (const auto& v : catalogo()) {
        // Only the archives of the company's year are made, plus the VAT codes, which are let
        // through by name because they are opened below.
        if (v.ambito != Ambito::annoazienda && v.codice != "civa") continue;
        if (VmxCreate(nomearchivio(v.codice), v.lunghezzachiave, v.opzioni, 0, 0, v.specifica) != 0) return 1;
    }
    if (VmxOpen(nomearchivio(QStringLiteral("pc")), 0, 3, hpc, VmxPassword) != 0 ||
        VmxOpen(nomearchivio(QStringLiteral("pr")), 0, 3, hpr, VmxPassword) != 0 ||
        VmxOpen(nomearchivio(QStringLiteral("civa")), 0, 3, hciva, VmxPassword) != 0)
        return 1;
    const QString grezzo = cartella + "/grezzo.sqlite";
    {
        // Both stores are filled from the same vectors, so they hold the same rows. The block
        // frees them before anything is timed.
        const std::vector<recivavendite> iv = righediviva();
        const std::vector<recivaacquisti> ia = righediia();
        if (!scriviarchivi(iv, ia) || !scrivisqlite(grezzo, iv, ia)) {
            std::fprintf(stderr, "dati non scritti\n");
            return 1;
        }
    }

    // The selector.
    const std::size_t elencate = selettore::scandisci(selettore::Registro::vendite, datascelta).size();
    const int grezze = elencogrezzo(grezzo);
    // These first calls are also the untimed run of each side. 30 is 15 hand invoices of two rows,
    // so a change in righediviva() must be followed here.
    if (elencate != 30 || grezze != 30) {
        std::fprintf(stderr, "righe elencate %zu, grezze %d (attese 30)\n", elencate, grezze);
        return 1;
    }
    double tn = 1e9, tb = 1e9;
    for (int g = 0; g < giri; ++g) {
        tn = std::min(tn, misura([] { selettore::scandisci(selettore::Registro::vendite, datascelta); }));
        tb = std::min(tb, misura([&] { elencogrezzo(grezzo); }));
    }
    std::printf("selector_ratio %.2f\n", tn / tb);
    const double selettoren = tn, selettoreb = tb;

    // The takings posting.
    const std::uint64_t prima = VmxCommitCount();
    // Done once: the figure is a difference of commit counts, not a time, so it needs no repeated
    // runs.
    const registrazioni::Registrazione fatta =
        registrazioni::registra(registrazioni::tipo(registrazioni::Genere::corrispettivo), novelinee());
    const std::uint64_t commit = VmxCommitCount() - prima;
    if (!fatta.registrata) {
        std::fprintf(stderr, "corrispettivo non registrato\n");
        return 1;
    }
    std::printf("registration_commits %llu\n", static_cast<unsigned long long>(commit));

    // Freeing protocol 1, then 2, ...: every row moves up each time.
    using rinumerazione::Esito;
    // The untimed run, which leaves the protocols at 2 to 50,001 in both stores.
    if (rinumerazione::rendilibero(1) != Esito::fatto || rinumerazionegrezza(grezzo, 1) != righeacquisti) return 1;
    tn = tb = 1e9;
    for (int g = 0; g < giri; ++g) {
        Esito e = Esito::fatto;
        // The runs free 2, 3 and 4, each time the lowest protocol in use, so all 100,000 rows move
        // again. The highest ends at 50,004, still five digits, which the baseline's text
        // comparison of protocols needs.
        tn = std::min(tn, misura([&] { e = rinumerazione::rendilibero(g + 2); }));
        int n = 0;
        tb = std::min(tb, misura([&] { n = rinumerazionegrezza(grezzo, g + 2); }));
        if (e != Esito::fatto || n != righeacquisti) {
            std::fprintf(stderr, "rinumerazione non fatta\n");
            return 1;
        }
    }
    std::printf("renumber_ratio %.2f\n", tn / tb);
    // By now tn and tb hold the renumbering times; the selector's were put aside before they were
    // reused.
    if (qEnvironmentVariableIsSet("VESKO_BENCH_DETTAGLI"))
        std::printf("# selector ours %.4f s, baseline %.4f s; renumber ours %.3f s, baseline %.3f s\n", selettoren,
                    selettoreb, tn, tb);
    VmxClose(hpc);
    VmxClose(hpr);
    VmxClose(hciva);
    return 0;
}
