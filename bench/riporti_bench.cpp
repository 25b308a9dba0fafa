// Benchmark of what a next year costs the postings of the old one. A company
// year 2003 (1,000 articles, a customer, unpaid deadlines), and beside it a
// 2004 of 50,000 order confirmations and 100,000 customer deadlines. Timed,
// with 2004 there and with no 2004, taken in turn:
//   continuation  an order confirmation of 2003 (10 lines, never
//                 transferred) continued into an accompanying invoice
//                 (registraseguito), the confirmation registered untimed
//                 before each run
//   payment       three deadlines of 2003 (never carried) paid one after
//                 the other (pagascadenza)
// The old year knows what it carried from its own records: neither posting
// may read the next year's documents or deadlines.
// Prints:
//   carried_refused <0|1>   a deadline of 2003 marked as carried into this
//                           2004 is refused in words (goal 1)
//   continuation_ratio <x>  with 2004 over with no 2004 (goal <= 1,2)
//   payment_ratio <x>       the same (goal <= 1,2)
// Each time is the minimum of 15 runs, after one untimed run of each. The
// data live in a new folder beside the program (the commits' syncs are part
// of the cost), removed at the end whatever happens. The seconds go to the
// error output.
// Usage: riporti_bench (from any directory). With VESKO_BENCH_RIGHE=n (see
// banco.h) a 2004 of n/2 confirmations and n deadlines, each run once,
// untimed, and only the refusal's figure printed.
#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>

#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/riporti.h"
#include "archives/variabili.h"
#include "banco.h"
#include "documents/registrazione.h"
#include "documents/seguito.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"
#include "vat_deadlines/scadenzari.h"

namespace {

constexpr const char* programma = "riporti_bench";
constexpr int giri = 15;
constexpr int articoli = 1000;
constexpr int righe = 10;
constexpr int scadenze2003 = 200;

QString codicearticolo(int i) { return QStringLiteral("A%1").arg(i, 8, 10, QLatin1Char('0')); }

// The archives of the working year (and the installation's VAT codes and
// payment conditions), each created empty.
bool crea(bool installazione) {
    for (const auto& v : catalogo()) {
        const bool anno = v.ambito == Ambito::annoazienda;
        if (!anno && !(installazione && (v.codice == "cpag" || v.codice == "civa"))) continue;
        if (VmxCreate(nomearchivio(v.codice), v.lunghezzachiave, v.opzioni, 0, 0, v.specifica) != 0) return false;
    }
    return true;
}

// 2003: articles, counters, the VAT codes, a payment condition of two
// instalments, the customer and the revenue account, the deadlines to pay.
bool prepara2003() {
    annolavoro = QStringLiteral("2003");
    if (!crea(true)) return false;
    bool ok = banco::riempi<recarticolo>("ma", articoli, 5000, [](int i, recarticolo& a) {
        a.codice = codicearticolo(i);
        a.descrizione = QStringLiteral("ARTICOLO DI PROVA NUMERO %1").arg(i);
        a.esistenzainiziale = a.esistenza = a.disponibilita = 1000000;
        return a.codice;
    });
    ok = ok && banco::riempi<recprogressivo>("pr", 8, 10, [](int i, recprogressivo& p) {
        static const char* nomi[] = {"", "xx", "mm", "iv", "scaclird", "fv1", "bv", "of", "co"};
        p.valore = i == 4 ? scadenze2003 : 0;
        return QString::fromLatin1(nomi[i]);
    });
    ok = ok && banco::riempi<reccodiceiva>("civa", 1, 10, [](int, reccodiceiva& c) {
        c = {QStringLiteral("20"), 20, 0, QStringLiteral("Aliquota 20")};
        return QStringLiteral("20");
    });
    ok = ok && banco::riempi<reccondizionepagamento>("cpag", 1, 10, [](int, reccondizionepagamento& c) {
        c.descrizione = QStringLiteral("30-60 gg");
        c.tipo = QStringLiteral("rd");
        c.numerorate = 2;
        c.primarata = 1;
        return QStringLiteral("01");
    });
    ok = ok && banco::riempi<recconto>("pc", 2, 10, [](int i, recconto& c) {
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
    ok = ok && banco::riempi<recscadenzacliente>("sd", scadenze2003, 1000, [](int i, recscadenzacliente& s) {
        s.numerofattura = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        s.datafattura = QStringLiteral("20031110");
        s.intestatario = QStringLiteral("00001");
        s.importo = 100;
        s.datascadenza = QStringLiteral("20031210");
        s.chiaveconto = s.intestatario + s.datascadenza;
        s.tipo = QStringLiteral("rd");
        return chiaveotto(i);
    });
    return ok;
}

// 2004: its marker (run, with an identity), `conferme` open confirmations
// of the same customer and `scadenze` unpaid deadlines, many of them of the
// same invoices' numbers as 2003's.
bool prepara2004(int conferme, int scadenze) {
    annolavoro = QStringLiteral("2004");
    bool ok = crea(false);
    ok = ok && banco::riempi<recesercizio>("ct", 1, 10, [](int, recesercizio& e) {
        e.scadenzetrasferite = e.documentitrasferiti = QStringLiteral("n");
        e.riservato6 = nuovaidentita();
        return QStringLiteral("1");
    });
    ok = ok && banco::riempi<recdocumento>("xx", conferme, 5000, [](int i, recdocumento& d) {
        d.numero[2] = QStringLiteral("%1").arg(i % 99999 + 1, 5, 10, QLatin1Char('0'));
        d.data[2] = QStringLiteral("20031201");
        d.intestatario = QStringLiteral("00001");
        d.codice[1] = codicearticolo(1 + i % articoli);
        d.descrizione[1] = QStringLiteral("Riga");
        d.quantita[1] = 1;
        return chiaveotto(i);
    });
    ok = ok && banco::riempi<recscadenzacliente>("sd", scadenze, 5000, [](int i, recscadenzacliente& s) {
        s.numerofattura = QStringLiteral("%1").arg(i % scadenze2003 + 1, 5, 10, QLatin1Char('0'));
        s.datafattura = QStringLiteral("20031110");
        s.intestatario = QStringLiteral("00001");
        s.importo = 100;
        s.datascadenza = QStringLiteral("2004%1%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10,
                                                                                                  QLatin1Char('0'));
        s.chiaveconto = s.intestatario + s.datascadenza;
        s.tipo = QStringLiteral("rd");
        return chiaveotto(i);
    });
    annolavoro = QStringLiteral("2003");
    return ok;
}

// 2004 there or not: its marker moved aside, as a year that was never
// opened (the year is there when its "ct" is).
bool successivo(bool presente) {
    static bool ora = true;
    const QString qui = nomearchivio(QStringLiteral("ct"), QStringLiteral("2004"), codazienda);
    const QString via = dirdati + QStringLiteral("via");
    if (presente != ora && (presente ? VmxRinomina(via, qui) : VmxRinomina(qui, via)) != 0) return false;
    ora = presente;
    return annosuccessivo() == (presente ? QStringLiteral("2004") : QString());
}

qint32 numeroconferma = 0, numerofattura = 0, scadenzapagata = 0;

// The confirmation the continuation follows, registered untimed.
bool conferma() {
    Emissione e;
    e.opzione = 2;
    e.numero = QString::number(++numeroconferma);
    e.data = QStringLiteral("15/11/2003");
    e.intestatario = QStringLiteral("Rossi Mario");
    for (int n = 1; n <= righe; ++n) {
        RigaDocumento& r = e.editor.righe[size_t(n)];
        r.codice = codicearticolo(n * (articoli / righe));
        r.descrizione = QStringLiteral("Riga %1").arg(n);
        r.quantita = 1;
        r.prezzo = 10;
        r.importo = 10;
        r.codiceiva = QStringLiteral("20");
    }
    e.editor.iva[1] = {QStringLiteral("20"), Importo::dadouble(20), Importo::dadouble(10 * righe),
                       Importo::dadouble(2 * righe)};
    e.editor.totalemerce = 10 * righe;
    e.editor.totalefattura = 12 * righe;
    return registradocumento(e, [] { return false; }).esito == EsitoRegistrazione::registrato;
}

bool prosecuzione() {
    Seguito s;
    s.precedente = 2;
    s.numeroprecedente = QString::number(numeroconferma);
    s.emissione = 6;
    s.numero = QString::number(++numerofattura);
    s.data = QStringLiteral("20/11/2003");
    s.spedizione.colli = QStringLiteral("1");
    return registraseguito(s, [] { return false; }).esito == EsitoRegistrazione::registrato;
}

bool pagamento() {
    bool ok = true;
    for (int i = 0; i < 3; ++i)
        ok = pagascadenza(false, chiaveotto(++scadenzapagata), QStringLiteral("20031215")) == EsitoPagamento::pagata &&
             ok;
    return ok;
}

// The check the timings rest on: a deadline of 2003 marked as carried into
// this 2004 is refused, in words, while one unmarked is paid.
bool riportatarifiutata(const banco::Nessuno& nessuno) {
    recesercizio e;
    qint32 h = 0;
    QString t, k;
    if (VmxOpen(nomearchivio(QStringLiteral("ct"), QStringLiteral("2004"), codazienda), 0, 3, h, VmxPassword) != 0)
        return false;
    const bool letto = VmxGet(h, 0, 1, QStringLiteral("1"), t, k, e) == 0;
    VmxClose(h);
    recscadenzacliente s;
    if (!letto || VmxOpen(nomearchivio(QStringLiteral("sd")), 0, 3, h, VmxPassword) != 0) return false;
    const QString chiave = chiaveotto(scadenze2003);
    bool ok = VmxGet(h, 0, 1, chiave, t, k, s) == 0;
    // Carried by the year's first run into 2004's deadline 1.
    impostasegno(s.riservato10, segnoriporto(QStringLiteral("2004"), identitaanno(e), chiaveotto(1)));
    ok = ok && VmxPut(h, chiave, s, 2) == 0;
    VmxClose(h);
    const int prima = nessuno.messaggi;
    return ok && pagascadenza(false, chiave, QStringLiteral("20031215")) == EsitoPagamento::riportata &&
           nessuno.messaggi == prima + 1;
}

struct Tempi {
    double prosecuzione = 1e300, pagamento = 1e300;
};

// One continuation and one payment, with 2004 there or not; the minimum of
// each kept in `t`.
bool giro(bool presente, Tempi& t) {
    bool ok = successivo(presente) && conferma();
    t.prosecuzione = std::min(t.prosecuzione, banco::misura(prosecuzione, ok));
    t.pagamento = std::min(t.pagamento, banco::misura(pagamento, ok));
    return ok;
}

int corpo(const QString& cartella) {
    int argc = 1;
    char nome[] = "riporti_bench";
    char* argv[] = {nome, nullptr};
    QCoreApplication app(argc, argv);
    dirdati = cartella + QStringLiteral("/dati/");
    QDir().mkpath(dirdati);
    codazienda = QStringLiteral("AB");
    euro = 1;
    contoricavi = QStringLiteral("00099");
    const int verifica = banco::righeverifica();
    const int conferme = verifica ? std::max(1, verifica / 2) : 50000;
    const int scadenze = verifica ? verifica : 100000;
    std::fprintf(stderr, "%s: preparazione di un 2004 di %d conferme e %d scadenze...\n", programma, conferme,
                 scadenze);
    if (!prepara2003() || !prepara2004(conferme, scadenze)) {
        std::fprintf(stderr, "%s: preparazione fallita\n", programma);
        return 1;
    }
    banco::Nessuno nessuno(programma);
    ui::installarisponditore(&nessuno);
    bool ok = VmxOpen(nomearchivio(QStringLiteral("pc")), 0, 3, hpc, VmxPassword) == 0 &&
              VmxOpen(nomearchivio(QStringLiteral("pr")), 0, 3, hpr, VmxPassword) == 0 &&
              VmxOpen(nomearchivio(QStringLiteral("civa")), 0, 3, hciva, VmxPassword) == 0;
    Tempi con, senza, scarto;
    // One untimed run of each; then in turn.
    ok = ok && giro(true, scarto) && giro(false, scarto);
    for (int i = 0; ok && !verifica && i < giri; ++i) ok = giro(true, con) && giro(false, senza);
    ok = ok && successivo(true);
    const bool rifiutata = ok && riportatarifiutata(nessuno);
    VmxClose(hpc);
    VmxClose(hpr);
    VmxClose(hciva);
    ui::installarisponditore(nullptr);
    // The refusal's box is the one message expected.
    if (!ok || nessuno.messaggi != (rifiutata ? 1 : 0)) {
        std::fprintf(stderr, "%s: una registrazione non è riuscita\n", programma);
        return 1;
    }
    std::printf("carried_refused %d\n", rifiutata ? 1 : 0);
    if (verifica) return 0;
    std::fprintf(stderr, "%s: prosecuzione %.4f s con il 2004, %.4f s senza; pagamento %.4f s, %.4f s\n", programma,
                 con.prosecuzione, senza.prosecuzione, con.pagamento, senza.pagamento);
    std::printf("continuation_ratio %.2f\n", con.prosecuzione / senza.prosecuzione);
    std::printf("payment_ratio %.2f\n", con.pagamento / senza.pagamento);
    return 0;
}

}  // namespace

int main() { return banco::inunacartella(programma, corpo); }
