// Benchmark of a document posting against SQLite used raw on the same
// archive files, in the same run. Prints one figure a line:
//   posting_commits <n>  durable commits made by the posting of one
//                        accompanying invoice (goal exactly 1: the counters
//                        are taken inside its transaction)
//   posting_ratio <x>    the posting's time over raw SQLite doing the same
//                        reads, inserts and updates (counters, 100 movements,
//                        100 article rewrites, two VAT rows, two deadlines,
//                        the record, the kind's counter) on the same files,
//                        attached, in one transaction (goal <= 2)
//   stage_posting_commits <n>  the same for the next stage of a chain: an
//                        accompanying invoice from a 100-line order
//                        confirmation (goal exactly 1)
//   stage_posting_ratio <x>    its time over raw SQLite doing the same work
//                        with the record read and rewritten in place and
//                        the committed quantities released (goal <= 2)
//   counter_posting_commits <n>, counter_posting_ratio <x>  the same for a
//                        counter receipt of 100 lines (movements, article
//                        rewrites, the record, counters "xx" and "co1")
// The invoice: 100 lines of distinct articles, two VAT slots, a payment
// condition of two instalments. The data: a company year of 100,000
// articles and 100,000 movements, in a fresh folder beside the program (a
// disk, not a RAM file system: the commits' syncs are part of the cost),
// removed at the end, also on failure. Each figure is the minimum of 5 runs,
// ours and the raw one alternated, after one untimed run of each.
// Usage: documenti_bench (from any directory)
#include <sqlite3.h>
#include <sys/vfs.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>

#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "banco.h"
#include "articles/articoli.h"
#include "documents/corrispettivo.h"
#include "documents/registrazione.h"
#include "documents/seguito.h"
#include "documents/tipi.h"
#include "platform/ui/ui.h"

namespace {

using banco::orologio;

const int quantiarticoli = qEnvironmentVariableIntValue("DOCUMENTI_BENCH_ARTICOLI") > 0
                               ? qEnvironmentVariableIntValue("DOCUMENTI_BENCH_ARTICOLI")
                               : 100000;
constexpr int righe = 100;
constexpr int giri = 5;

QString codicearticolo(int i) { return QStringLiteral("A%1").arg(i, 8, 10, QLatin1Char('0')); }
// The article of line n: spread over the whole archive.
QString articoloriga(int n) { return codicearticolo(1 + (n - 1) * (quantiarticoli / righe)); }

template <Tracciato R>
bool riempi(const QString& codice, int quanti, const std::function<QString(int, R&)>& crea) {
    qint32 h = 0;
    if (VmxOpen(nomearchivio(codice), 0, 3, h, VmxPassword) != 0) return false;
    bool ok = VmxBeginTrans({h}) == 0;
    R r;
    for (int i = 1; ok && i <= quanti; ++i) {
        r = R{};
        const QString chiave = crea(i, r);
        ok = VmxPut(h, chiave, r, 0) == 0;
    }
    if (ok)
        ok = VmxCommitTrans() == 0;
    else if (VmxInTrans())
        VmxRollbackTrans();
    return VmxClose(h) == 0 && ok;
}

bool prepara() {
    for (const auto& v : catalogo()) {
        if (v.ambito != Ambito::annoazienda && v.codice != "cpag" && v.codice != "civa") continue;
        if (VmxCreate(nomearchivio(v.codice), v.lunghezzachiave, v.opzioni, 0, 0, v.specifica) != 0) return false;
    }
    bool ok = riempi<recarticolo>("ma", quantiarticoli, [](int i, recarticolo& a) {
        a.codice = codicearticolo(i);
        a.descrizione = QStringLiteral("ARTICOLO DI PROVA NUMERO %1").arg(i);
        a.categoria = QString::number(i % 40);
        a.esistenzainiziale = 100;
        a.esistenza = 100;
        a.disponibilita = 100;
        for (int l = 1; l <= 50; ++l) a.listino[size_t(l)] = (i % 1000) * 1.1 + l;
        return a.codice;
    });
    ok = ok && riempi<recmovimento>("mm", 100000, [](int i, recmovimento& m) {
        m.tipomovimento = i % 2 ? QStringLiteral("ca") : QStringLiteral("sc");
        m.datamovimento = QStringLiteral("200301%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        m.numerodocumento = QString::number(i);
        m.codicearticolo = codicearticolo(1 + i % quantiarticoli);
        m.quantita = 1;
        m.valore = 10;
        m.intestatario = QStringLiteral("00001");
        return chiaveotto(i);
    });
    ok = ok && riempi<recprogressivo>("pr", 8, [](int i, recprogressivo& p) {
        static const char* nomi[] = {"", "xx", "mm", "iv", "scaclird", "fv1", "bv", "of", "co"};
        p.valore = i == 2 ? 100000 : 0;
        return QString::fromLatin1(nomi[i]);
    });
    ok = ok && riempi<reccodiceiva>("civa", 25, [](int i, reccodiceiva& c) {
        const int j = i - 1;
        if (j == 1) c = {QStringLiteral("20"), 20, 0, QStringLiteral("Aliquota 20")};
        if (j == 2) c = {QStringLiteral("10"), 10, 0, QStringLiteral("Aliquota 10")};
        return j == 0 ? QStringLiteral("0") : QStringLiteral("%1").arg(j, 2, 10, QLatin1Char('0'));
    });
    ok = ok && riempi<reccondizionepagamento>("cpag", 1, [](int, reccondizionepagamento& c) {
        c.descrizione = QStringLiteral("30-60 gg");
        c.tipo = QStringLiteral("rd");
        c.numerorate = 2;
        c.primarata = 1;
        return QStringLiteral("01");
    });
    // The customer, and the revenue account without which no invoice posts.
    ok = ok && riempi<recconto>("pc", 2, [](int i, recconto& c) {
        if (i == 2) {
            c.descrizione = QStringLiteral("Ricavi vendite");
            c.tipo = QStringLiteral("cc");
            return QStringLiteral("00099");
        }
        c.descrizione = QStringLiteral("Rossi Mario");
        c.tipo = QStringLiteral("c");
        c.provincia = QStringLiteral("MI");
        c.pagamento = QStringLiteral("30-60 gg");
        return QStringLiteral("00001");
    });
    return ok;
}

qint32 prossimonumero = 1;

Emissione fattura(qint16 opzione = 9) {
    Emissione e;
    e.opzione = opzione;
    e.numero = QString::number(prossimonumero++);
    e.data = QStringLiteral("15/03/2003");
    e.intestatario = QStringLiteral("Rossi Mario");
    for (int n = 1; n <= righe; ++n) {
        RigaDocumento& r = e.editor.righe[size_t(n)];
        r.codice = articoloriga(n);
        r.descrizione = QStringLiteral("Riga %1").arg(n);
        r.quantita = 1;
        r.prezzo = 10;
        r.importo = 10;
        r.codiceiva = n % 2 ? QStringLiteral("20") : QStringLiteral("10");
    }
    e.editor.iva[1] = {QStringLiteral("20"), Importo::dadouble(20), Importo::dadouble(500), Importo::dadouble(100)};
    e.editor.iva[2] = {QStringLiteral("10"), Importo::dadouble(10), Importo::dadouble(500), Importo::dadouble(50)};
    e.editor.totalemerce = 1000;
    e.editor.totalefattura = 1150;
    return e;
}

std::uint64_t commitposting = 0;

bool nostra() {
    Emissione e = fattura();
    const std::uint64_t prima = VmxCommitCount();
    const bool ok = registradocumento(e, [] { return false; }).esito == EsitoRegistrazione::registrato;
    commitposting = VmxCommitCount() - prima;
    return ok;
}

// The order confirmation the next stage follows, registered untimed before
// each timed run: its number and its record's key.
qint32 numeroconferma = 0;
QString idconferma;

bool conferma() {
    Emissione e = fattura(2);
    e.numero = QString::number(++numeroconferma);
    const Registrazione r = registradocumento(e, [] { return false; });
    idconferma = r.iddocumento;
    return r.esito == EsitoRegistrazione::registrato;
}

std::uint64_t commitseguito = 0;

bool nostraseguito() {
    Seguito s;
    s.precedente = 2;
    s.numeroprecedente = QString::number(numeroconferma);
    s.emissione = 6;
    s.numero = QString::number(prossimonumero++);
    s.data = QStringLiteral("15/03/2003");
    s.spedizione.colli = QStringLiteral("1");
    const std::uint64_t prima = VmxCommitCount();
    const bool ok = registraseguito(s, [] { return false; }).esito == EsitoRegistrazione::registrato;
    commitseguito = VmxCommitCount() - prima;
    return ok;
}

// ---- the same work through SQLite alone -----------------------------------

// One attached archive: its statements and its index columns.
struct Grezzo {
    QByteArray schema;
    std::vector<VmxCampo> campi;
    std::vector<int> indici;
    sqlite3_stmt* leggi = nullptr;
    sqlite3_stmt* inserisci = nullptr;
    sqlite3_stmt* riscrivi = nullptr;
    sqlite3_stmt* sostituisci = nullptr;  // the record and its index columns
};

struct Connessione {
    sqlite3* db = nullptr;
    std::map<QString, Grezzo> archivi;
    bool ok = true;

    ~Connessione() {
        for (auto& [c, g] : archivi) {
            sqlite3_finalize(g.leggi);
            sqlite3_finalize(g.inserisci);
            sqlite3_finalize(g.riscrivi);
            sqlite3_finalize(g.sostituisci);
        }
        sqlite3_close(db);
    }

    void prepara(sqlite3_stmt*& st, const QByteArray& sql) {
        ok = ok && sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK;
    }

    void aggiungi(const QString& codice, const QByteArray& schema) {
        Grezzo& g = archivi[codice];
        g.schema = schema;
        g.campi = VmxAnalizzaSpecifica(vocecatalogo(codice)->specifica).value_or(std::vector<VmxCampo>{});
        QByteArray cols = "pk, dati", segni = "?1, ?2", assegna = "dati = ?2";
        for (size_t n = 0; n < g.campi.size(); ++n) {
            if (g.campi[n].lunghezzachiave == 0) continue;
            g.indici.push_back(int(n));
            cols += ", k" + QByteArray::number(int(n) + 1);
            segni += ", ?" + QByteArray::number(int(g.indici.size()) + 2);
            assegna += ", k" + QByteArray::number(int(n) + 1) + " = ?" + QByteArray::number(int(g.indici.size()) + 2);
        }
        prepara(g.leggi, "SELECT dati FROM " + schema + ".r WHERE pk = ?1");
        prepara(g.inserisci, "INSERT INTO " + schema + ".r(" + cols + ") VALUES(" + segni + ")");
        prepara(g.riscrivi, "UPDATE " + schema + ".r SET dati = ?2 WHERE pk = ?1");
        prepara(g.sostituisci, "UPDATE " + schema + ".r SET " + assegna + " WHERE pk = ?1");
    }

    template <Tracciato R>
    bool leggi(const QString& codice, const QString& chiave, R& r) {
        Grezzo& g = archivi[codice];
        const QByteArray k = chiave.toUtf8();
        sqlite3_bind_text(g.leggi, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        bool trovato = sqlite3_step(g.leggi) == SQLITE_ROW;
        if (trovato) {
            const VmxRecord rec{QByteArray(static_cast<const char*>(sqlite3_column_blob(g.leggi, 0)),
                                           sqlite3_column_bytes(g.leggi, 0))};
            trovato = decodifica(rec, r);
        }
        sqlite3_reset(g.leggi);
        return ok = ok && trovato;
    }

    template <Tracciato R>
    bool scrivi(const QString& codice, const QString& chiave, const R& r, bool nuovo, bool conindici = false) {
        Grezzo& g = archivi[codice];
        sqlite3_stmt* st = nuovo ? g.inserisci : conindici ? g.sostituisci : g.riscrivi;
        const VmxRecord rec = codifica(r);
        const QByteArray k = chiave.toUtf8();
        sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(st, 2, rec.dati.constData(), int(rec.dati.size()), SQLITE_TRANSIENT);
        if (nuovo || conindici) {
            // Each index column: the field's text cut to its key length.
            const auto valori = VmxDecodifica(rec, g.campi);
            for (size_t i = 0; valori && i < g.indici.size(); ++i) {
                const int n = g.indici[i];
                const QString* t = std::get_if<QString>(&(*valori)[size_t(n)][0]);
                const QByteArray v = t ? t->left(g.campi[size_t(n)].lunghezzachiave).toUtf8() : QByteArray();
                sqlite3_bind_text(st, int(i) + 3, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            }
        }
        const bool fatto = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        return ok = ok && fatto;
    }

    // "pr" with the archives `codici` attached, a transaction begun.
    void apri(std::initializer_list<const char*> codici) {
        ok = sqlite3_open((nomearchivio(QStringLiteral("pr")) + ".isd").toUtf8().constData(), &db) == SQLITE_OK;
        ok = ok && sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA", nullptr, nullptr,
                                nullptr) == SQLITE_OK;
        int n = 0;
        for (const char* codice : codici) {
            const QByteArray schema = "a" + QByteArray::number(++n);
            const QByteArray sql = "ATTACH DATABASE '" +
                                   (nomearchivio(QString::fromLatin1(codice)) + ".isd").toUtf8() + "' AS " + schema;
            ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
            aggiungi(QString::fromLatin1(codice), schema);
        }
        aggiungi(QStringLiteral("pr"), "main");
        ok = ok && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // The kind's counter set to the document's number and date, then the
    // commit.
    bool concludi(const QString& contatore, qint32 numero, const QString& data) {
        recprogressivo p;
        leggi("pr", contatore, p);
        p.valore = numero;
        p.testo = data;
        scrivi("pr", contatore, p, false);
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) std::fprintf(stderr, "documenti_bench: %s\n", sqlite3_errmsg(db));
        return ok;
    }

    // An unload line: its article read, its movement added under the next
    // "mm", the article rewritten (its committed quantity changed by
    // `impegnato`). The article's VAT code is the result.
    QString scarico(RigaDocumento& r, const QString& numero, const QString& data, const QString& intestatario,
                    const QString& provincia, double impegnato = 0) {
        recarticolo a;
        leggi("ma", r.codice, a);
        recmovimento m;
        m.tipomovimento = QStringLiteral("sc");
        m.datamovimento = data;
        m.numerodocumento = numero;
        m.codicearticolo = r.codice;
        m.quantita = r.quantita;
        m.valore = r.importo;
        m.intestatario = intestatario;
        m.provincia = provincia;
        m.categoria = a.categoria;
        r.idmovimento = chiaveotto(prendi(QStringLiteral("mm")));
        scrivi("mm", r.idmovimento, m, true);
        postamovimento(a, QStringLiteral("sc"), r.quantita, r.importo, data);
        if (impegnato != 0) variaimpegnato(a, impegnato);
        scrivi("ma", r.codice, a, false);
        return a.codiceiva;
    }

    qint32 prendi(const QString& nome) {
        recprogressivo p;
        if (!leggi("pr", nome, p)) return 0;
        ++p.valore;
        scrivi("pr", nome, p, false);
        return p.valore;
    }
};

// The invoice alone, or (`seguito`) the next stage of the confirmation:
// its record read first, the committed quantities released, the record
// rewritten in place.
bool grezza(bool seguito) {
    Emissione e = fattura();
    const qint32 numero = e.numero.toInt();
    Connessione c;
    c.apri({"xx", "mm", "ma", "iv", "sd"});
    const QString data = QStringLiteral("20030315");
    recdocumento precedente;
    if (seguito) c.leggi("xx", idconferma, precedente);
    for (int i = 1; c.ok && i <= righe; ++i) {
        RigaDocumento& r = e.editor.righe[size_t(i)];
        c.scarico(r, e.numero, data, QStringLiteral("00001"), QStringLiteral("MI"), seguito ? -r.quantita : 0);
    }
    for (int rata = 1; rata <= 2; ++rata) {
        recscadenzacliente s;
        s.numerofattura = numerocinque(numero);
        s.datafattura = data;
        s.intestatario = QStringLiteral("00001");
        s.importo = 575;
        s.datascadenza = rata == 1 ? QStringLiteral("20030415") : QStringLiteral("20030515");
        s.chiaveconto = s.intestatario + s.datascadenza;
        s.tipo = QStringLiteral("rd");
        c.scrivi("sd", chiaveotto(c.prendi(QStringLiteral("scaclird"))), s, true);
    }
    const QString numreg = chiaveotto(c.prendi(QStringLiteral("iv")));
    for (int j = 1; j <= 2; ++j) {
        const SlotIva& s = e.editor.iva[size_t(j)];
        recivavendite v;
        v.mese = QStringLiteral("03");
        v.numerodocumento = numerocinque(numero);
        v.datadocumento = e.data;
        v.intestatario = QStringLiteral("00001");
        v.imponibile = s.imponibile.adouble();
        v.codiceiva = s.codice;
        v.aliquota = j == 1 ? QStringLiteral(" 20") : QStringLiteral(" 10");
        v.imposta = s.imposta.adouble();
        v.datareg = e.data;
        v.chiavedata = data + numerocinque(numero);
        v.numreg = numreg;
        v.origine = 2;
        c.scrivi("iv", strnumero(c.prendi(QStringLiteral("iv"))), v, true);
    }
    if (seguito) {
        recdocumento d = precedente;
        d.numero[6] = numerocinque(numero);
        d.data[6] = data;
        d.numreg = numreg;
        d.fatturaaccomp = 1;
        for (int i = 1; i <= righe; ++i) d.idmovimento[size_t(i)] = e.editor.righe[size_t(i)].idmovimento;
        c.scrivi("xx", idconferma, d, false, true);
    } else {
        const QString id = chiaveotto(c.prendi(QStringLiteral("xx")));
        c.scrivi("xx", id, recorddocumento(e, QStringLiteral("00001"), numreg), true);
    }
    return c.concludi(QStringLiteral("fv1"), numero, data);
}

using banco::misura;

// One untimed run of each (the commits of ours counted in `commit`), then
// the minimum of `giri` runs, ours and the raw one alternated.
struct Confronto {
    double nostra = 1e300, grezza = 1e300;
    std::uint64_t commit = 0;
};
Confronto confronta(const std::function<bool()>& nostra, const std::function<bool()>& grezza,
                    const std::uint64_t& commit, bool& ok) {
    Confronto c;
    misura(nostra, ok);
    c.commit = commit;
    misura(grezza, ok);
    for (int i = 0; ok && i < giri; ++i) {
        c.nostra = std::min(c.nostra, misura(nostra, ok));
        c.grezza = std::min(c.grezza, misura(grezza, ok));
    }
    return c;
}

// ---- the counter receipt -----------------------------------------------------

qint32 prossimaricevuta = 1;

Corrispettivo ricevuta() {
    Corrispettivo c;
    c.numero = QString::number(prossimaricevuta++);
    c.data = QStringLiteral("15/03/2003");
    for (int n = 1; n <= righe; ++n)
        c.righe[size_t(n)] = rigacorrispettivo(articoloriga(n), QStringLiteral("Riga %1").arg(n), 1, 12.2, 0, true);
    c.iva[1] = {QStringLiteral("20"), Importo::dadouble(20), {}, {}};
    c.iva[2] = {QStringLiteral("10"), Importo::dadouble(10), {}, {}};
    return c;
}

std::uint64_t commitricevuta = 0;

bool nostraricevuta() {
    Corrispettivo c = ricevuta();
    const std::uint64_t prima = VmxCommitCount();
    const bool ok = registracorrispettivo(c, true).registrato;
    commitricevuta = VmxCommitCount() - prima;
    return ok;
}

bool grezzaricevuta() {
    Corrispettivo c = ricevuta();
    const qint32 numero = c.numero.toInt();
    Connessione k;
    k.apri({"xx", "mm", "ma"});
    const QString data = QStringLiteral("20030315");
    for (int i = 1; k.ok && i <= righe; ++i) {
        RigaDocumento& r = c.righe[size_t(i)];
        r.codiceiva = k.scarico(r, c.numero, data, {}, {});
    }
    const double totale = calcola3(c.righe, c.iva, true);
    k.scrivi("xx", chiaveotto(k.prendi(QStringLiteral("xx"))), recordcorrispettivo(c, numero, totale), true);
    return k.concludi(QStringLiteral("co1"), numero, data);
}

// The receipt's figures, printed at once.
bool ricevute() {
    recprogressivo co1;
    if (VmxPut(hpr, QStringLiteral("co1"), co1, 0) != 0) return false;
    bool ok = true;
    const Confronto c = confronta(nostraricevuta, grezzaricevuta, commitricevuta, ok);
    if (!ok) return false;
    std::printf("counter_posting_commits %llu\n", static_cast<unsigned long long>(c.commit));
    std::printf("counter_posting_seconds %.4f raw_seconds %.4f\n", c.nostra, c.grezza);
    std::printf("counter_posting_ratio %.2f\n", c.nostra / c.grezza);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Beside the program, on the disk of the build: /tmp may be a RAM file
    // system, where a sync costs nothing.
    QTemporaryDir cartella(QCoreApplication::applicationDirPath() + QStringLiteral("/documenti_bench-XXXXXX"));
    if (!cartella.isValid()) {
        std::fprintf(stderr, "documenti_bench: cartella temporanea non creata\n");
        return 1;
    }
    struct statfs fs {};
    if (statfs(cartella.path().toUtf8().constData(), &fs) == 0 && (fs.f_type == 0x01021994 || fs.f_type == 0x858458f6))
        std::fprintf(stderr, "documenti_bench: attenzione, la cartella è in memoria (tmpfs/ramfs)\n");
    dirdati = cartella.path() + QStringLiteral("/dati/");
    annolavoro = QStringLiteral("2003");
    codazienda = QStringLiteral("AB");
    euro = 1;
    contoricavi = QStringLiteral("00099");
    QDir().mkpath(dirdati);
    std::printf("documenti_bench: preparazione di %d articoli e 100000 movimenti...\n", quantiarticoli);
    std::fflush(stdout);
    if (!prepara()) {
        std::fprintf(stderr, "documenti_bench: preparazione fallita\n");
        return 1;
    }
    banco::Nessuno nessuno("documenti_bench");
    ui::installarisponditore(&nessuno);
    bool ok = VmxOpen(nomearchivio(QStringLiteral("pc")), 0, 3, hpc, VmxPassword) == 0 &&
              VmxOpen(nomearchivio(QStringLiteral("pr")), 0, 3, hpr, VmxPassword) == 0 &&
              VmxOpen(nomearchivio(QStringLiteral("civa")), 0, 3, hciva, VmxPassword) == 0;

    const Confronto fattura = confronta(nostra, [] { return grezza(false); }, commitposting, ok);
    const std::uint64_t commit = fattura.commit;
    const double n = fattura.nostra, g = fattura.grezza;
    // The next stage: a fresh confirmation before each run, untimed.
    ok = ok && conferma();
    misura(nostraseguito, ok);
    const std::uint64_t commitstadio = commitseguito;
    ok = ok && conferma();
    misura([] { return grezza(true); }, ok);
    double ns = 1e300, gs = 1e300;
    for (int i = 0; ok && i < giri; ++i) {
        ok = ok && conferma();
        ns = std::min(ns, misura(nostraseguito, ok));
        ok = ok && conferma();
        gs = std::min(gs, misura([] { return grezza(true); }, ok));
    }
    ok = ok && ricevute();
    VmxClose(hpc);
    VmxClose(hpr);
    VmxClose(hciva);
    ui::installarisponditore(nullptr);
    if (!ok || nessuno.messaggi != 0) {
        std::fprintf(stderr, "documenti_bench: una registrazione non è riuscita\n");
        return 1;
    }
    std::printf("posting_commits %llu\n", static_cast<unsigned long long>(commit));
    std::printf("posting_seconds %.4f raw_seconds %.4f\n", n, g);
    std::printf("posting_ratio %.2f\n", n / g);
    std::printf("stage_posting_commits %llu\n", static_cast<unsigned long long>(commitstadio));
    std::printf("stage_posting_seconds %.4f raw_seconds %.4f\n", ns, gs);
    std::printf("stage_posting_ratio %.2f\n", ns / gs);
    return 0;
}
