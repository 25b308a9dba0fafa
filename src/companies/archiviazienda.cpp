/*
 * Builds two plans as plain data, one for a company's first year and one for a further year, and
 * runs either against the archive library. creaannoazienda walks the plan's codes in order,
 * creates each archive and then fills "ct", "si" and "pr", the three that start with records. Each
 * call leaves its result in the shared `statoisam`, which is read straight afterwards to decide
 * whether to report. The archives land in `dirdati`, so a caller that builds them elsewhere keeps
 * a CartellaDati alive around the run.
 */
#include "companies/archiviazienda.h"

#include <QFileInfo>

#include "archives/archivi.h"
#include "archives/variabili.h"

namespace {

// "nome1" ... "nome9" with positions da, da+1 ...
void serie(std::vector<ProgressivoIniziale>& p, const QString& nome, qint16 da) {
    // With da = 733 and nome "fv", "fv1" gets 733 and "fv9" gets 741. The sum is an int, and
    // braces refuse to narrow it without the cast.
    for (int i = 1; i <= 9; ++i) p.push_back({nome + QString::number(i), 0, qint16(da + i - 1)});
}

}  // namespace

PianoCreazione pianonuovaazienda() {
    PianoCreazione p;
    // Each code listed here needs its entry in `creazione`: the runner reads it with at(), which
    // throws on a missing key.
    p.ordine = {"ct", "pc", "iv", "ia", "ic", "tt", "si", "sd", "ma", "mm", "ssmod", "xx", "sf", "pr"};
    p.creazione = {{"ct", 658}, {"pc", 662}, {"iv", 663}, {"ia", 664}, {"ic", 665}, {"tt", 666}, {"si", 670},
                   {"sd", 679}, {"ma", 676}, {"mm", 677}, {"ssmod", 669}, {"xx", 674}, {"sf", 681}, {"pr", 706}};
    p.aperturact = 659, p.scritturact = 660, p.chiusuract = 661;
    p.aperturasi = 671, p.scritturasi = 672, p.chiusurasi = 673;
    p.aperturapr = 707, p.chiusurapr = 769;
    auto& c = p.progressivi;
    c = {{"rr", 0, 715},       {"mc", 0, 716},       {"mm", 0, 717},        {"ia", 0, 718},
         {"ic", 0, 720},       {"iv", 0, 719},       {"conto", 50, 721},    {"dati", 0, 722},
         {"scaclird", 0, 725}, {"scaclitr", 0, 726}, {"scafornrd", 0, 728}, {"giornale", 0, 729},
         {"codpag", 0, 731}};
    serie(c, "fv", 733);
    // "prot1" to "prot7" take 742 to 748. Position 749 is skipped before "prot8", so serie() does
    // not fit here.
    for (int i = 1; i <= 7; ++i) c.push_back({"prot" + QString::number(i), 0, qint16(741 + i)});
    c.push_back({"prot8", 0, 750});
    c.push_back({"prot9", 0, 751});
    serie(c, "co", 2431);
    // "regiv1" and "regiv2" share their position.
    c.push_back({"regiv1", 0, 752});
    // "regiv2" gets 752 and "regiv9" 759, right before "regia1" at 760.
    for (int i = 2; i <= 9; ++i) c.push_back({"regiv" + QString::number(i), 0, qint16(750 + i)});
    serie(c, "regia", 760);
    // The bare "co" is a counter of its own, apart from "co1" to "co9".
    c.insert(c.end(), {{"of", 0, 708}, {"co", 0, 709}, {"bp", 0, 710}, {"bv", 0, 711},
                       {"fp", 0, 712}, {"or", 0, 713}, {"bc", 0, 714}, {"xx", 0, 723}});
    return p;
}

PianoCreazione pianonuovoanno(qint32 conto) {
    PianoCreazione p;
    // "ssmod" is left out because it belongs to the company, not to a year.
    p.ordine = {"ct", "pc", "iv", "ia", "ic", "tt", "ma", "mm", "xx", "si", "sd", "sf", "pr"};
    p.creazione = {{"ct", 863}, {"pc", 662}, {"iv", 663}, {"ia", 664}, {"ic", 665}, {"tt", 666}, {"ma", 676},
                   {"mm", 677}, {"xx", 674}, {"si", 873}, {"sd", 679}, {"sf", 681}, {"pr", 885}};
    p.aperturact = 864, p.scritturact = 865, p.chiusuract = 866;
    p.aperturasi = 874, p.scritturasi = 875, p.chiusurasi = 876;
    p.aperturapr = 886, p.chiusurapr = 950;
    auto& c = p.progressivi;
    // Positions follow the order of the names, from "of" at 887 to "ic" at 899. Moving or
    // inserting a name shifts the position reported for those after it.
    qint16 pos = 887;
    for (const char* n : {"of", "co", "bp", "bv", "fp", "or", "bc", "rr", "mc", "mm", "ia", "iv", "ic"})
        c.push_back({n, 0, pos++});
    c.push_back({"conto", conto, 901});
    pos = 902;
    for (const char* n : {"dati", "xx", "yy", "scaclird", "scaclitr", "agente", "scafornrd", "giornale"})
        c.push_back({n, 0, pos++});
    c.push_back({"mp", 0, 3200});
    serie(c, "fv", 914);
    serie(c, "prot", 923);
    serie(c, "co", 2441);
    serie(c, "regiv", 932);
    serie(c, "regia", 941);
    return p;
}

void creaannoazienda(const PianoCreazione& piano, const QString& anno, const QString& azienda,
                     const Rapporto& rapporto) {
    // Looks at `statoisam` as the last call left it, so it must run before another archive call
    // overwrites the status.
    auto esito = [&](qint16 operazione, qint16 archivio, qint16 posizione) {
        if (statoisam == 0) return;
        if (rapporto)
            rapporto({operazione, archivio, posizione});
        else
            erroriarchivi(operazione, archivio, posizione);
    };
    // Open, write record "1", close, under a handle of the run's own: the
    // shared handles belong to the chosen company.
    auto scriviuno = [&](const QString& codice, qint16 numero, const auto& record, qint16 apertura,
                         qint16 scrittura, qint16 chiusura) {
        qint32 h = 0;
        statoisam = VmxOpen(nomearchivio(codice, anno, azienda), 0, 3, h, VmxPassword);
        esito(2, numero, apertura);
        // Tried even when the open failed, as is the close: each step reports its own status.
        statoisam = VmxPut(h, QStringLiteral("1"), record, 0);
        esito(4, numero, scrittura);
        statoisam = VmxClose(h);
        esito(3, numero, chiusura);
    };

    for (const QString& codice : piano.ordine) {
        const VoceCatalogo* v = vocecatalogo(codice);
        statoisam = VmxCreate(nomearchivio(codice, anno, azienda), v->lunghezzachiave, v->opzioni, 0, 0,
                              v->specifica);
        esito(1, v->numero, piano.creazione.at(codice));
        if (codice == "ct") {
            scriviuno(codice, v->numero, recesercizio{}, piano.aperturact, piano.scritturact, piano.chiusuract);
        } else if (codice == "si") {
            scriviuno(codice, v->numero, recsaldiiva{}, piano.aperturasi, piano.scritturasi, piano.chiusurasi);
        } else if (codice == "pr") {
            qint32 h = 0;
            statoisam = VmxOpen(nomearchivio(codice, anno, azienda), 0, 3, h, VmxPassword);
            esito(2, v->numero, piano.aperturapr);
            // The counters of a new archive in one commit rather than one
            // each. A write that fails is reported and ends the transaction:
            // then they are written again one by one, each failure reported
            // once.
            struct Transazione {
                // True while a transaction is open that this scope must end. If `rapporto` throws
                // during the writes, the destructor rolls them back. When the transaction cannot
                // begin, the loop below still writes the counters, each on its own.
                bool aperta = false;
                ~Transazione() {
                    if (aperta) VmxRollbackTrans();
                }
            } transazione{statoisam == 0 && VmxBeginTrans({h}) == 0};
            // Doubles as the index of the write that ended the transaction: if the third counter
            // fails, the loop breaks with 2 here, and the second pass does not report index 2
            // again. After a failed commit it equals the number of counters, so no index is left
            // out.
            std::size_t scritti = 0;
            for (const auto& p : piano.progressivi) {
                recprogressivo r;
                r.valore = p.valore;
                statoisam = VmxPut(h, p.nome, r, 0);
                esito(4, v->numero, p.posizione);
                if (statoisam != 0 && transazione.aperta) break;
                ++scritti;
            }
            if (transazione.aperta) {
                // Cleared first, since the rewriting below can throw through `rapporto` and the
                // destructor would then roll back a second time.
                transazione.aperta = false;
                if (scritti < piano.progressivi.size() || VmxCommitTrans() != 0) {
                    // Undoes the partial batch before the counters are written again outside a
                    // transaction, where one failure no longer costs the others.
                    VmxRollbackTrans();
                    for (std::size_t i = 0; i < piano.progressivi.size(); ++i) {
                        const auto& p = piano.progressivi[i];
                        recprogressivo r;
                        r.valore = p.valore;
                        statoisam = VmxPut(h, p.nome, r, 0);
                        // The one that ended the transaction was reported.
                        if (i != scritti) esito(4, v->numero, p.posizione);
                    }
                }
            }
            statoisam = VmxClose(h);
            esito(3, v->numero, piano.chiusurapr);
        }
    }
}

QString cartellanuovoanno(const QString& anno, const QString& azienda) {
    // Year "2024" and company "AB" give "apertura2024AB/" under `dirdati`. The final slash matters
    // because file names are appended directly.
    return dirdati + QStringLiteral("apertura") + anno + azienda + QLatin1Char('/');
}

bool archiviopresente(const QString& archivio) { return VmxPresente(archivio); }

// Saves the old folder before replacing it, so nested scopes unwind in reverse order, also when an
// exception leaves them.
CartellaDati::CartellaDati(const QString& cartella) : prima_(dirdati) { dirdati = cartella; }
CartellaDati::~CartellaDati() { dirdati = prima_; }
