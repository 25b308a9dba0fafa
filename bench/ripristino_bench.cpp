// Benchmark of the restore of one year of a large shop that has carried its
// year into the next, the agreement of the years included, against what it
// cannot do without in the same run: the extraction of the same backup by
// the program's own zip reader and a raw SQLite read of every row of the
// carried archives (customer and supplier deadlines, documents) of both
// years. The shop: 2003 as annogrande.h builds it (at full size 100,000
// open deadlines and 7,000 open documents), 2003 backed up, 2004 opened and
// backed up, both carry-overs run into 2004 and 2004 backed up again, all
// through the program's own calls. Timed:
//   old  "Ripristino archivi" of the 2003 backup from before the
//        carry-overs (ripristinaarchivi): every open item of 2003 found
//        carried by its copy in 2004
//   new  "Ripristino archivi" of the 2004 backup from just after its
//        opening: every carried item of 2003 open again there
//   after  "Ripristino archivi" of the 2003 backup from just after the
//        carry-overs: every open item of 2003 carried by its copy in 2004
//   contradiction  "Ripristino archivi" of a 2003 backup from after the
//        carry-overs where the originals of 600 of 2003's customer
//        deadlines were then removed, paid or revised, against a 2004
//        where their copies were paid or revised: each named as a
//        contradiction
// each against the extraction of the same backup into a folder of its own
// plus the raw read. The restores take turns with the restore of 2004
// after the carry-overs (untimed), which brings the years back to where
// the restore of 2003 starts from. Prints:
//   old_restore_deadlines_carried <n>  2003's deadlines marked as carried by
//                                      a run 2004 holds, after the restore
//                                      of 2003 (all the open ones)
//   old_restore_documents_carried <n>  the same for the documents
//   new_restore_deadlines_open <n>     2003's unpaid deadlines open and
//                                      uncarried after the restore of 2004,
//                                      none of them copied in 2004
//   new_restore_documents_open <n>     the same for the open documents
//   old_restore_ratio <x>              ours over extraction and raw read
//                                      (goal <= 1.5)
//   old_restore_floor_ratio <x>        the base plus a raw SQLite writing of
//                                      the records the old restore's
//                                      agreement changed (scritturagrezza),
//                                      over the base: the least a restore
//                                      writing as the archives do can reach
//   old_restore_over_floor <x>         ours over that least (goal <= 1.3)
//   new_restore_ratio <x>              the same (goal <= 1.5)
//   after_restore_ratio <x>            the same (goal <= 1.5)
//   contradiction_restore_ratio <x>    the same (goal <= 1.5)
//   contradiction_restore_told <n>     the contradictions it named
//   old_restore_longest_pause <s>      the longest stretch, in seconds, of
//                                      the agreement (from its first report
//                                      to the restore's end) with no report
//                                      to the window (goal <= 2)
//   new_restore_longest_pause <s>      the same
//   restore_mark_items <n>             the items of the state before the
//                                      restore of 2003 that its mark keeps
//   restore_mark_bytes_per_item <x>    the mark's size over them
//   restore_mark_write_seconds <s>     the mark written and synced
// Each time is the minimum of 3 turns after one untimed turn. The data live
// in a new folder beside the program (the commits' syncs are part of the
// cost), removed at the end whatever happens. The seconds go to the error
// output.
// Usage: ripristino_bench (from any directory). With VESKO_BENCH_RIGHE=n
// (see banco.h) a 2003 of n articles and n customer deadlines, the rest in
// the same shares: each step once, untimed, and only the counts printed.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "year_end/finanno.h"
#include "companies/lavoriarchivi.h"
#include "safekeeping/manutenzione.h"
#include "safekeeping/ripresaripristino.h"
#include "safekeeping/ripristino.h"
#include "annogrande.h"
#include "archives/riporti.h"
#include "banco.h"
#include "grezzo.h"
#include "documents/docsosp.h"
#include "platform/zip/archiviozip.h"
#include "warehouse/tradocs.h"

namespace {

constexpr const char* programma = "ripristino_bench";
constexpr int giri = 3;

const QString vecchio = QStringLiteral("2003"), nuovo = QStringLiteral("2004");

bool backup(const QString& anno, const QString& zip) {
    return salvaarchivi(zip, vocibackup(mascherebackup(anno, codazienda, false)), {},
                        commentobackup(anno, codazienda, false)) == codicezip::fatto;
}

// The shop: 2003 built and backed up, 2004 opened and backed up, both
// carry-overs run and 2004 backed up again; no archive left open.
bool preparanegozio(const annogrande::Misura& m, const QString& zip2003, const QString& zip2004,
                    const QString& zipriportato) {
    annolavoro = vecchio;
    if (!annogrande::riempianno(m, programma) || !backup(vecchio, zip2003) ||
        !annogrande::apriannocorrente(vecchio))
        return false;
    bool ok = aprinuovoanno(nuovo, false) == EsitoNuovoAnno::aperto;
    annogrande::chiudiannocorrente();
    ok = ok && backup(nuovo, zip2004) && annogrande::apriannocorrente(nuovo);
    ok = ok && trasferiscescadenze(vecchio, false) == EsitoTrasferimento::trasferito;
    ok = ok && trasferiscidocumenti(vecchio, true, true) == EsitoTrasferimentoDocumenti::trasferito;
    annogrande::chiudiannocorrente();
    return ok && backup(nuovo, zipriportato);
}

// From the years as the carry-overs left them, backed up into `riportato`
// (2003) and `zipriportato` (2004): `quante` copies of 2003's customer
// deadlines acted on in 2004 (one in two paid, the others revised) and
// their originals then removed, paid or revised in 2003 in turn, each year
// backed up (`vecchio` 2003, `nuovo` 2004); then both years put back.
bool contraddici(int quante, const QString& riportato, const QString& zipriportato, const QString& zipvecchio,
                 const QString& zipnuovo);

// The longest stretch of the agreement, in seconds, with no report: from
// its first report to the end of the restore, the longest while a window
// would not be served.
double pausa = 0;

// The contradictions the last restore told.
qint64 dette = 0;

bool ripristina(const QString& zip) {
    banco::Pausa p;
    const EsitoRipristino e =
        ripristinaarchivi(zip, dirdati, {}, false, [&](const QString&, qint64, qint64) { p.segna(); });
    p.fine();
    pausa = p.piulunga;
    dette = e.contraddizioni.size();
    if (e.codice != codicezip::fatto)
        std::fprintf(stderr, "%s: ripristino di %s: %d %d %s\n", programma, qPrintable(QFileInfo(zip).fileName()),
                     e.codice, e.sottocodice, qPrintable(e.rifiuto));
    return e.codice == codicezip::fatto;
}

// Records of the customer deadlines of `anno`: the first `quante` (all
// when 0), or those under `chiavi`, each changed by `cambia` (false: the
// record goes) in one transaction.
bool cambiascadenze(const QString& anno, int quante, const QStringList& chiavi,
                    const std::function<bool(std::size_t, recscadenzacliente&)>& cambia) {
    qint32 h = 0;
    if (VmxOpen(nomearchivio(QStringLiteral("sd"), anno, codazienda), 0, 3, h, VmxPassword) != 0) return false;
    std::vector<std::pair<QString, recscadenzacliente>> scelte;
    recscadenzacliente r;
    bool ok = true;
    const qint16 letto = VmxScorri(h, [&](QByteArrayView chiave, QByteArrayView dati) {
        const QString k = QString::fromUtf8(chiave);
        if (!chiavi.isEmpty() && !chiavi.contains(k)) return true;
        if (!decodifica(dati, r)) return ok = false;
        scelte.emplace_back(k, r);
        return quante == 0 || int(scelte.size()) < quante;
    });
    ok = ok && letto == 0 && VmxBeginTrans({h}) == 0;
    for (std::size_t i = 0; ok && i < scelte.size(); ++i) {
        auto& [chiave, s] = scelte[i];
        ok = cambia(i, s) ? VmxPut(h, chiave, s, 2) == 0 : VmxDelete(h, chiave) == 0;
    }
    ok = ok && VmxCommitTrans() == 0;
    if (VmxInTrans()) VmxRollbackTrans();
    VmxClose(h);
    return ok && !scelte.empty();
}

bool contraddici(int quante, const QString& riportato, const QString& zipriportato, const QString& zipvecchio,
                 const QString& zipnuovo) {
    QStringList originali;
    bool ok = backup(vecchio, riportato) && cambiascadenze(nuovo, quante, {}, [&](std::size_t i, recscadenzacliente& s) {
        originali << originedi(s.riservato10).section(u' ', 0, 0);
        if (i % 2 == 0)
            s.datapagamento = s.datascadenza;
        else
            s.importo += 1000;
        return true;
    });
    ok = ok && cambiascadenze(vecchio, 0, originali, [](std::size_t i, recscadenzacliente& s) {
        if (i % 3 == 1) s.datapagamento = s.datascadenza;
        if (i % 3 == 2) s.importo += 2000;
        return i % 3 != 0;
    });
    return ok && backup(vecchio, zipvecchio) && backup(nuovo, zipnuovo) && ripristina(riportato) &&
           ripristina(zipriportato);
}

// ---- what the restore cannot do without -------------------------------------------

// The backup's archives extracted into `cartella`, emptied first.
bool estrai(const QString& zip, const QString& cartella) {
    if (!QDir(cartella).removeRecursively() || !QDir().mkpath(cartella)) return false;
    Estrazione e;
    e.destinazione = cartella;
    e.nomefile = [](const QString& voce) { return voce.mid(voce.lastIndexOf(QLatin1Char('/')) + 1); };
    return estraizip(zip, e).codice == codicezip::fatto;
}

// Every row of the carried archives of both years read with SQLite alone,
// each key and record touched.
bool letturagrezza() {
    qint64 byte = 0;
    bool ok = true;
    for (const QString& anno : {vecchio, nuovo})
        for (const char* codice : {"sd", "sf", "xx"}) {
            sqlite3* db = nullptr;
            const QByteArray file = (nomearchivio(QString::fromLatin1(codice), anno, codazienda) + ".isd").toUtf8();
            sqlite3_stmt* st = nullptr;
            ok = ok && sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                 sqlite3_prepare_v2(db, "SELECT pk, dati FROM r", -1, &st, nullptr) == SQLITE_OK;
            int passo = SQLITE_ROW;
            while (ok && (passo = sqlite3_step(st)) == SQLITE_ROW)
                byte += sqlite3_column_bytes(st, 0) + sqlite3_column_bytes(st, 1);
            ok = ok && passo == SQLITE_DONE;
            sqlite3_finalize(st);
            sqlite3_close(db);
        }
    return ok && byte > 0;
}

// What the agreement of the old restore wrote, written with SQLite alone:
// each record of 2003's carried archives that the restore (just run) left
// other than the backup holds it, written over its copy extracted into
// `cartella`, in one transaction an archive, journaled and synced as the
// program's archives are. The records are gathered untimed; the seconds of
// the writes and commits go to `secondi`. No agreement that marks the
// items it recognises can write less: the base plus this is the least a
// restore of the old year can take whose agreement writes into the
// archives as every posting does.
bool scritturagrezza(const QString& cartella, double& secondi) {
    secondi = 0;
    bool ok = true;
    for (const char* codice : {"sd", "sf", "xx"}) {
        const QString nome = nomearchivio(QString::fromLatin1(codice), vecchio, codazienda) + ".isd";
        const QByteArray estratto = (cartella + QLatin1Char('/') + QFileInfo(nome).fileName()).toUtf8();
        sqlite3* db = nullptr;
        std::vector<std::pair<QByteArray, QByteArray>> scritti;
        ok = ok && sqlite3_open_v2(estratto.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
             sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; PRAGMA cache_size=-131072",
                          nullptr, nullptr, nullptr) == SQLITE_OK;
        ok = ok && banco::righediverse(db, nome.toUtf8(), scritti);
        const auto a = banco::orologio::now();
        ok = ok && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
             banco::riscrivirighe(db, "r", scritti);
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        secondi += std::chrono::duration<double>(banco::orologio::now() - a).count();
        sqlite3_close(db);
    }
    return ok;
}

// ---- the counts ---------------------------------------------------------------------

struct Conti {
    qint64 riportate = 0;  // marked as carried by a run the next year holds
    qint64 aperte = 0;     // open (unpaid, or an open document) and not carried
};

// The items of 2003's archive `codice` of records R, by their carry field
// `campo`, against 2004's record "1" `ct`; `aperto` tells an open item.
template <class R, class A>
bool conta(const QString& codice, QString R::*campo, const recesercizio& ct, A aperto, Conti& c) {
    qint32 h = 0;
    if (VmxOpen(nomearchivio(codice, vecchio, codazienda), 0, 3, h, VmxPassword) != 0) return false;
    R r;
    bool leggibili = true;
    const qint16 stato = VmxScorri(h, [&](QByteArrayView, QByteArrayView dati) {
        if (!decodifica(dati, r)) return leggibili = false;
        if (segnovalido(segnodi(r.*campo), nuovo, ct))
            ++c.riportate;
        else if (aperto(r))
            ++c.aperte;
        return true;
    });
    VmxClose(h);
    return stato == 0 && leggibili;
}

// How many records 2004's archive `codice` holds.
qint64 quanti(const QString& codice) {
    qint32 h = 0;
    qint64 n = -1;
    if (VmxOpen(nomearchivio(codice, nuovo, codazienda), 0, 3, h, VmxPassword) != 0) return -1;
    if (VmxQuanti(h, n) != 0) n = -1;
    VmxClose(h);
    return n;
}

bool conti(Conti& scadenze, Conti& documenti) {
    qint32 h = 0;
    recesercizio ct;
    QString trovata, chiave;
    if (VmxOpen(nomearchivio(QStringLiteral("ct"), nuovo, codazienda), 0, 3, h, VmxPassword) != 0) return false;
    const qint16 letto = VmxGet(h, 0, 1, QStringLiteral("1"), trovata, chiave, ct);
    VmxClose(h);
    const auto nonpagata = [](const auto& s) { return s.datapagamento.isEmpty(); };
    const auto sospeso = [](const recdocumento& d) {
        return documentosospeso(d, sospesiconferme) || documentosospeso(d, sospesiordini);
    };
    return (letto == 0 || letto == 1) &&
           conta<recscadenzacliente>(QStringLiteral("sd"), &recscadenzacliente::riservato10, ct, nonpagata,
                                     scadenze) &&
           conta<recscadenzafornitore>(QStringLiteral("sf"), &recscadenzafornitore::riservato10, ct, nonpagata,
                                       scadenze) &&
           conta<recdocumento>(QStringLiteral("xx"), &recdocumento::riservato43, ct, sospeso, documenti);
}

// ---- the turns ----------------------------------------------------------------------

struct Tempi {
    double nostro = 1e300, base = 1e300;
    double minimo = 1e300;  // the base and the raw writes, the old restore
    double pausa = 0;  // the longest of the turns
};

int corpo(const QString& cartella) {
    annogrande::Banco b(programma, 100000);
    const int verifica = b.verifica;
    const annogrande::Misura& m = b.misura;
    dirdati = cartella + QStringLiteral("/dati/");
    const QString estratti = cartella + QStringLiteral("/estratti");
    const QString zip2003 = cartella + QStringLiteral("/2003.zip"), zip2004 = cartella + QStringLiteral("/2004.zip"),
                  zipriportato = cartella + QStringLiteral("/2004riportato.zip"),
                  zip2003riportato = cartella + QStringLiteral("/2003riportato.zip"),
                  zip2003contro = cartella + QStringLiteral("/2003contro.zip"),
                  zip2004contro = cartella + QStringLiteral("/2004contro.zip");
    QDir().mkpath(dirdati);
    std::fprintf(stderr, "%s: preparazione di %d articoli, %d + %d scadenze, %d documenti...\n", programma,
                 m.articoli, m.clienti, m.fornitori, m.documenti);
    const auto inizio = banco::orologio::now();
    bool ok = preparanegozio(m, zip2003, zip2004, zipriportato) &&
              contraddici(std::min(600, m.clienti), zip2003riportato, zipriportato, zip2003contro, zip2004contro);
    std::fprintf(stderr, "%s: dati pronti in %.1f s\n", programma,
                 std::chrono::duration<double>(banco::orologio::now() - inizio).count());

    // What the restore of 2003 keeps with its mark at this size, written
    // into a folder of its own.
    qint64 vocisegno = 0, bytesegno = 0;
    double tempsegno = 0;
    if (ok) {
        const QString accanto = cartella + QStringLiteral("/segno/");
        QDir().mkpath(accanto);
        const StatoRiporti s = statoriporti(dirdati, {{codazienda, vecchio}});
        for (const auto& [radice, voci] : s.voci) vocisegno += qint64(voci.size());
        tempsegno = banco::misura(
            [&] {
                MemoriaRipristino m(accanto, zip2003);
                return m.segna(s);
            },
            ok);
        bytesegno = QFileInfo(segnoripristino(accanto)).size();
    }

    // One untimed turn with the counts, then the timed ones.
    Conti vecchiascadenze, vecchiadocumenti, nuovascadenze, nuovadocumenti;
    qint64 copiedopo = -1;
    Tempi tv, tn, tc, td;
    qint64 contraddizioni = -1;
    for (int giro = 0; ok && giro <= (verifica ? 0 : giri); ++giro) {
        const double v = banco::misura([&] { return ripristina(zip2003); }, ok);
        tv.pausa = std::max(tv.pausa, pausa);
        if (giro == 0) ok = ok && conti(vecchiascadenze, vecchiadocumenti);
        const double vb = banco::misura([&] { return estrai(zip2003, estratti) && letturagrezza(); }, ok);
        double vs = 0;
        ok = ok && scritturagrezza(estratti, vs);
        const double n = banco::misura([&] { return ripristina(zip2004); }, ok);
        tn.pausa = std::max(tn.pausa, pausa);
        if (giro == 0) {
            ok = ok && conti(nuovascadenze, nuovadocumenti);
            copiedopo = quanti(QStringLiteral("sd")) + quanti(QStringLiteral("sf")) + quanti(QStringLiteral("xx"));
        }
        const double nb = banco::misura([&] { return estrai(zip2004, estratti) && letturagrezza(); }, ok);
        // Back to the years as the carry-overs left them.
        ok = ok && ripristina(zipriportato);
        // The copies acted on, then the originals against them, and back.
        ok = ok && ripristina(zip2004contro);
        const double c = banco::misura([&] { return ripristina(zip2003contro); }, ok);
        if (giro == 0) contraddizioni = dette;
        const double cb = banco::misura([&] { return estrai(zip2003contro, estratti) && letturagrezza(); }, ok);
        ok = ok && ripristina(zip2003riportato) && ripristina(zipriportato);
        // Back where the turn began, 2003 restored from just after the
        // carry-overs: nothing to change.
        const double d = banco::misura([&] { return ripristina(zip2003riportato); }, ok);
        const double db = banco::misura([&] { return estrai(zip2003riportato, estratti) && letturagrezza(); }, ok);
        if (giro == 0) continue;
        td.nostro = std::min(td.nostro, d);
        td.base = std::min(td.base, db);
        tc.nostro = std::min(tc.nostro, c);
        tc.base = std::min(tc.base, cb);
        tv.nostro = std::min(tv.nostro, v);
        tv.base = std::min(tv.base, vb);
        tv.minimo = std::min(tv.minimo, vb + vs);
        tn.nostro = std::min(tn.nostro, n);
        tn.base = std::min(tn.base, nb);
    }
    if (!ok || b.nessuno.messaggi != 0) {
        std::fprintf(stderr, "%s: una misura non è riuscita\n", programma);
        return 1;
    }
    std::printf("old_restore_deadlines_carried %lld\n", vecchiascadenze.riportate);
    std::printf("old_restore_documents_carried %lld\n", vecchiadocumenti.riportate);
    // Open deadlines copied in 2004 are none after its restore.
    std::printf("new_restore_deadlines_open %lld\n", copiedopo == 0 ? nuovascadenze.aperte : -1);
    std::printf("new_restore_documents_open %lld\n", copiedopo == 0 ? nuovadocumenti.aperte : -1);
    std::printf("restore_mark_items %lld\n", vocisegno);
    std::printf("restore_mark_bytes_per_item %.1f\n", vocisegno ? double(bytesegno) / double(vocisegno) : 0.0);
    std::printf("restore_mark_write_seconds %.3f\n", tempsegno);
    std::printf("contradiction_restore_told %lld\n", contraddizioni);
    if (verifica) return 0;
    std::fprintf(stderr, "%s: ripristino del 2003 %.3f s, estrazione e lettura %.3f s\n", programma, tv.nostro,
                 tv.base);
    std::fprintf(stderr, "%s: estrazione, lettura e scrittura grezza del 2003 %.3f s\n", programma, tv.minimo);
    std::fprintf(stderr, "%s: ripristino del 2004 %.3f s, estrazione e lettura %.3f s\n", programma, tn.nostro,
                 tn.base);
    std::printf("old_restore_ratio %.2f\n", tv.nostro / tv.base);
    std::printf("old_restore_floor_ratio %.2f\n", tv.minimo / tv.base);
    std::printf("old_restore_over_floor %.2f\n", tv.nostro / tv.minimo);
    std::printf("new_restore_ratio %.2f\n", tn.nostro / tn.base);
    std::fprintf(stderr, "%s: ripristino del 2003 da dopo i riporti %.3f s, estrazione e lettura %.3f s\n", programma,
                 td.nostro, td.base);
    std::printf("after_restore_ratio %.2f\n", td.nostro / td.base);
    std::fprintf(stderr, "%s: ripristino del 2003 contro le copie toccate %.3f s, estrazione e lettura %.3f s\n",
                 programma, tc.nostro, tc.base);
    std::printf("contradiction_restore_ratio %.2f\n", tc.nostro / tc.base);
    std::printf("old_restore_longest_pause %.2f\n", tv.pausa);
    std::printf("new_restore_longest_pause %.2f\n", tn.pausa);
    return 0;
}

}  // namespace

int main() { return banco::inunacartella(programma, corpo); }
