// Benchmark of the work on a company's years that looks at every year of
// the folder, at two years and at twenty of the same size side by side: a
// shop's first year as annogrande.h builds it (by default 2,000 articles and
// 2,000 customer deadlines, the rest in the same shares), each next year
// opened from it and its open deadlines and documents carried there, all
// through the program's own calls, so that every year holds as much as the
// one before. Timed, at each size:
//   whole    "Ripristino archivi" of a backup of every archive of the folder
//            (the agreement of all its years included), over the backup's
//            bytes
//   opening  "Apertura archivi nuovo anno" from the last year (the year
//            opened then taken away, untimed)
//   agreement the restore of the first year's backup taken after every
//            carry-over (nothing to change, every pair of years after it
//            looked at), over the years of the folder
//   choice   the years of the company listed for the year's choice
// Prints, the goal of each <= 1.5 (the choice's <= 2):
//   whole_restore_ratio <x>     twenty years' seconds per byte over two's
//   year_opening_ratio <x>      twenty years' seconds over two's
//   agreement_ratio <x>         twenty years' seconds per year over two's
//   year_choice_ratio <x>       twenty years' seconds over two's
// and the counts (also with VESKO_BENCH_RIGHE=n: a first year of n articles
// and n deadlines, each step once, untimed, only the counts):
//   years_listed <a> <b>        the years the choice lists at two and twenty
//   whole_restore_records_equal 1  every archive holds after the whole-folder
//                               restore the records it held before, at both
// Each time is the minimum of 3 turns after one untimed turn. The data live
// in a new folder beside the program, removed at the end whatever happens.
// The seconds go to the error output.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <map>

#include "year_end/finanno.h"
#include "safekeeping/manutenzione.h"
#include "safekeeping/ripristino.h"
#include "companies/registroaziende.h"
#include "annogrande.h"
#include "banco.h"
#include "warehouse/tradocs.h"

namespace {

constexpr const char* programma = "anni_bench";
constexpr int giri = 3;
const QString primo = QStringLiteral("2000");

QString annodopo(const QString& anno, int quanti) { return QString::number(anno.toInt() + quanti); }

bool backup(const QString& zip, const QStringList& maschere, bool tutti, const QString& anno) {
    return salvaarchivi(zip, vocibackup(maschere), {}, commentobackup(anno, codazienda, tutti)) == codicezip::fatto;
}

// The first year built, then each next one opened from it with its open
// items carried, up to `anni` years; the first year's backup taken at the
// end. No archive left open.
bool preparaanni(const annogrande::Misura& m, int anni, const QString& zipprimo) {
    annolavoro = primo;
    bool ok = annogrande::riempianno(m, programma);
    for (int i = 1; ok && i < anni; ++i) {
        const QString prima = annodopo(primo, i - 1), anno = annodopo(primo, i);
        ok = annogrande::apriannocorrente(prima) && aprinuovoanno(anno, false) == EsitoNuovoAnno::aperto;
        annogrande::chiudiannocorrente();
        ok = ok && annogrande::apriannocorrente(anno);
        ok = ok && trasferiscescadenze(prima, false) == EsitoTrasferimento::trasferito;
        ok = ok && trasferiscidocumenti(prima, true, true) == EsitoTrasferimentoDocumenti::trasferito;
        annogrande::chiudiannocorrente();
    }
    return ok && backup(zipprimo, mascherebackup(primo, codazienda, false), false, primo);
}

// The records of every archive of the folder, by its file's name.
std::map<QString, qint64> recordi() {
    std::map<QString, qint64> n;
    for (const QString& a : VmxArchivi(dirdati)) {
        qint32 h = 0;
        qint64 q = -1;
        if (VmxOpen(a, 0, 3, h, VmxPassword) == 0) {
            if (VmxQuanti(h, q) != 0) q = -1;
            VmxClose(h);
        }
        n[QFileInfo(a).fileName()] = q;
    }
    return n;
}

bool ripristina(const QString& zip) {
    const EsitoRipristino e = ripristinaarchivi(zip, dirdati, {}, false, {});
    if (e.codice != codicezip::fatto)
        std::fprintf(stderr, "%s: ripristino di %s: %d %d %s\n", programma, qPrintable(QFileInfo(zip).fileName()),
                     e.codice, e.sottocodice, qPrintable(e.rifiuto));
    return e.codice == codicezip::fatto;
}

// The year after the last opened from it, then taken away.
bool apertura(const QString& ultimo, double& secondi, bool& ok) {
    const QString nuovo = annodopo(ultimo, 1);
    ok = ok && annogrande::apriannocorrente(ultimo);
    secondi = banco::misura([&] { return aprinuovoanno(nuovo, false) == EsitoNuovoAnno::aperto; }, ok);
    annogrande::chiudiannocorrente();
    for (const QString& a : VmxArchivi(dirdati, nuovo + codazienda + QStringLiteral("??.isd"))) VmxKill(a);
    return ok;
}

struct Misure {
    double tutto = 1e300, apertura = 1e300, accordo = 1e300, scelta = 1e300;
    qint64 byte = 0;
    int elencati = 0;
    bool uguali = false;
};

bool misuraanni(const QString& cartella, const annogrande::Misura& m, int anni, bool verifica, Misure& r) {
    dirdati = cartella + QStringLiteral("/dati/");
    QDir().mkpath(dirdati);
    const QString zipprimo = cartella + QStringLiteral("/primo.zip"), ziptutto = cartella + QStringLiteral("/tutto.zip");
    const auto inizio = banco::orologio::now();
    bool ok = preparaanni(m, anni, zipprimo) && backup(ziptutto, mascherebackup(primo, codazienda, true), true, primo);
    std::fprintf(stderr, "%s: %d anni pronti in %.1f s\n", programma, anni,
                 std::chrono::duration<double>(banco::orologio::now() - inizio).count());
    r.byte = QFileInfo(ziptutto).size();
    const auto prima = recordi();
    const QString ultimo = annodopo(primo, anni - 1);
    for (int giro = 0; ok && giro <= (verifica ? 0 : giri); ++giro) {
        const double t = banco::misura([&] { return ripristina(ziptutto); }, ok);
        if (giro == 0) r.uguali = ok && recordi() == prima;
        double a = 0;
        ok = ok && apertura(ultimo, a, ok);
        const double c = banco::misura([&] { return ripristina(zipprimo); }, ok);
        QStringList elencati;
        const double s = banco::misura([&] { elencati = annidisponibili(codazienda); });
        if (giro == 0) r.elencati = int(elencati.size());
        if (giro == 0) continue;
        r.tutto = std::min(r.tutto, t);
        r.apertura = std::min(r.apertura, a);
        r.accordo = std::min(r.accordo, c);
        r.scelta = std::min(r.scelta, s);
    }
    if (!verifica)
        std::fprintf(stderr,
                 "%s: %d anni: ripristino di tutto %.3f s (%lld byte), apertura %.4f s, accordo %.3f s, "
                 "scelta %.5f s\n",
                 programma, anni, r.tutto, r.byte, r.apertura, r.accordo, r.scelta);
    return ok;
}

int corpo(const QString& cartella) {
    annogrande::Banco b(programma, 2000);
    const int verifica = b.verifica;
    Misure due, venti;
    const bool ok = misuraanni(cartella + QStringLiteral("/due"), b.misura, 2, verifica, due) &&
                    misuraanni(cartella + QStringLiteral("/venti"), b.misura, 20, verifica, venti);
    if (!ok || b.nessuno.messaggi != 0) {
        std::fprintf(stderr, "%s: una misura non è riuscita\n", programma);
        return 1;
    }
    std::printf("years_listed %d %d\n", due.elencati, venti.elencati);
    std::printf("whole_restore_records_equal %d\n", due.uguali && venti.uguali ? 1 : 0);
    if (verifica) return 0;
    std::printf("whole_restore_ratio %.2f\n", (venti.tutto / double(venti.byte)) / (due.tutto / double(due.byte)));
    std::printf("year_opening_ratio %.2f\n", venti.apertura / due.apertura);
    std::printf("agreement_ratio %.2f\n", (venti.accordo / 20) / (due.accordo / 2));
    std::printf("year_choice_ratio %.2f\n", venti.scelta / due.scelta);
    return 0;
}

}  // namespace

int main() { return banco::inunacartella(programma, corpo); }
