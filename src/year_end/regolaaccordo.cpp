#include "year_end/accordoanni.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "companies/archiviazienda.h"
#include "archives/archivi.h"
#include "archives/giacenze.h"
#include "archives/progressivi.h"
#include "archives/riporti.h"
#include "archives/scadenze.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"
#include "year_end/coppieanni.h"
#include "year_end/giudiziocoppia.h"
#include "year_end/paroleaccordo.h"
#include "year_end/vociriportate.h"

// The rule of the agreement of the years: which years and pairs it looks
// at, whether they can be agreed, and each pair agreed in its steps: its
// archives opened and locked, the next year's records read, each kind of
// item judged (giudiziocoppia.h), the changes written all or nothing. What
// a kind of item is lives in vociriportate.h, the reads made ahead of it in
// lettureanticipate.h, its words in paroleaccordo.h.

namespace accordo {

namespace {

// The archives of the agreement, each open once under its name; closed at
// the end, the caller's status kept.
struct Aperti {
    std::map<QString, qint32> handle;
    ~Aperti() {
        const qint16 stato = statoisam;
        for (const auto& [nome, h] : handle) VmxClose(h);
        statoisam = stato;
    }
    // 0 when a missing archive is allowed (`facoltativo`) and missing.
    qint32 apri(const QString& codice, const EsercizioAzienda& a, bool facoltativo = false) {
        const QString nome = nomearchivio(codice, a.second, a.first);
        if (const auto i = handle.find(nome); i != handle.end()) return i->second;
        qint32 h = 0;
        if (facoltativo && !archiviopresente(nome)) return 0;
        if (VmxOpen(nome, 0, 3, h, VmxPassword) != 0) return -1;
        handle[nome] = h;
        return h;
    }
};

// Locks taken by the agreement, released at the end.
struct Bloccati {
    std::vector<std::pair<qint32, QString>> presi;
    ~Bloccati() {
        const qint16 stato = statoisam;
        for (const auto& [h, chiave] : presi) VmxUnlock(h, chiave);
        statoisam = stato;
    }
    qint16 blocca(qint32 h, const QString& chiave) {
        if (!h) return 0;
        for (const auto& [preso, k] : presi)
            if (preso == h && k == chiave) return 0;
        const qint16 stato = bloccarecord(h, chiave);
        if (stato == 0) presi.emplace_back(h, chiave);
        return stato;
    }
};

// The copy `c` taken out: what its lines committed or ordered in the next
// year given back on that year's articles (`ma`), as the cancellation of
// the confirmation or the supplier order gives it back; articles locked.
// A line of an article: a code that is neither empty nor a text line's
// "*" or "**".
bool rigadiarticolo(const QString& codice) {
    return !codice.isEmpty() && codice != QLatin1String("*") && codice != QLatin1String("**");
}

bool restituisci(qint32 ma, const recdocumento& c) {
    const bool conferma = confermaaperta(c), ordine = ordineaperto(c);
    for (size_t i = 1; i < c.codice.size(); ++i) {
        const QString& codice = c.codice[i];
        if (!rigadiarticolo(codice)) continue;
        recarticolo a;
        QString trovata, chiave;
        const qint16 stato = VmxGet(ma, 0, 1, codice, trovata, chiave, a);
        // An article gone since: nothing of it to give back.
        if (stato == 1) continue;
        if (stato != 0) return false;
        if (conferma) variaimpegnato(a, -c.quantita[i]);
        if (ordine) variaordinato(a, -c.quantita[i]);
        if (VmxPut(ma, codice, a, 2) != 0) return false;
    }
    return true;
}

// The articles of the lines of `copie`, each once, in code order: the
// order every posting locks them in.
std::vector<QString> articolidi(const std::vector<recdocumento>& copie) {
    std::set<QString> codici;
    for (const recdocumento& c : copie)
        for (size_t i = 1; i < c.codice.size(); ++i)
            if (rigadiarticolo(c.codice[i])) codici.insert(c.codice[i]);
    return {codici.begin(), codici.end()};
}

// The records of the carried items of every pair, for the report, each
// archive's under its handle in `quanti`: an archive that does not open is
// told when its pair is agreed.
qint64 contadaleggere(const std::set<CoppiaAnni>& coppie, Aperti& aperti, std::unordered_map<qint32, qint64>& quanti) {
    qint64 daleggere = 0;
    for (const auto& [vecchio, nuovo] : coppie)
        for (const EsercizioAzienda& a : {vecchio, nuovo})
            for (const char* codice : {"sd", "sf", "xx"})
                if (const qint32 h = aperti.apri(QString::fromLatin1(codice), a); h > 0) {
                    // A year between two others is read in both pairs and
                    // told so, its records counted once.
                    if (!quanti.count(h))
                        if (qint64 n = 0; VmxQuanti(h, n) == 0) quanti[h] = n;
                    if (const auto i = quanti.find(h); i != quanti.end()) daleggere += i->second;
                }
    return daleggere;
}

// The archives of a pair of years as the agreement opens them: of the old
// year ("v") and of the next ("n"); "pr", the next year's articles ("ma")
// and chart ("pc") 0 when missing.
struct ArchiviCoppia {
    qint32 ct, sdv, sfv, xxv, prv, sdn, sfn, xxn, prn, man, pcn;
};

// The archives of a pair open and locked. The next year's runs frozen (its
// carry-overs take its record "1" first), then the old year's archives as a
// carry-over from it takes them, then the next year's deadlines and
// documents as a carry-over from the next year takes them: no run and no
// posting of an old item or of a copy goes meanwhile. False with `rifiuto`
// in words.
bool apricoppia(const CoppiaAnni& coppia, Aperti& aperti, Bloccati& bloccati, ArchiviCoppia& a, QString& rifiuto) {
    const auto& [vecchio, nuovo] = coppia;
    a.ct = aperti.apri(QStringLiteral("ct"), nuovo);
    a.sdv = aperti.apri(QStringLiteral("sd"), vecchio);
    a.sfv = aperti.apri(QStringLiteral("sf"), vecchio);
    a.xxv = aperti.apri(QStringLiteral("xx"), vecchio);
    a.prv = aperti.apri(QStringLiteral("pr"), vecchio, true);
    a.sdn = aperti.apri(QStringLiteral("sd"), nuovo);
    a.sfn = aperti.apri(QStringLiteral("sf"), nuovo);
    a.xxn = aperti.apri(QStringLiteral("xx"), nuovo);
    a.prn = aperti.apri(QStringLiteral("pr"), nuovo, true);
    a.man = aperti.apri(QStringLiteral("ma"), nuovo, true);
    a.pcn = aperti.apri(QStringLiteral("pc"), nuovo, true);
    for (const auto& [h, codice, anno] :
         {std::tuple{a.ct, "ct", nuovo}, std::tuple{a.sdv, "sd", vecchio}, std::tuple{a.sfv, "sf", vecchio},
          std::tuple{a.xxv, "xx", vecchio}, std::tuple{a.prv, "pr", vecchio}, std::tuple{a.sdn, "sd", nuovo},
          std::tuple{a.sfn, "sf", nuovo}, std::tuple{a.xxn, "xx", nuovo}, std::tuple{a.prn, "pr", nuovo},
          std::tuple{a.man, "ma", nuovo}})
        if (h < 0) {
            rifiuto = danneggiato(nomearchivio(QString::fromLatin1(codice), anno.second, anno.first), anno.second);
            return false;
        }
    for (const auto& [h, codice, chiave, anno] :
         {std::tuple{a.ct, "ct", QStringLiteral("1"), nuovo}, std::tuple{a.sdv, "sd", chiaveriporto, vecchio},
          std::tuple{a.sfv, "sf", chiaveriporto, vecchio}, std::tuple{a.prv, "pr", QStringLiteral("xx"), vecchio},
          std::tuple{a.sdn, "sd", chiaveriporto, nuovo}, std::tuple{a.sfn, "sf", chiaveriporto, nuovo},
          std::tuple{a.prn, "pr", QStringLiteral("xx"), nuovo}})
        if (const qint16 stato = bloccati.blocca(h, chiave); stato != 0) {
            rifiuto = stato == 3 ? testoannoinuso(anno.second)
                                 : danneggiato(nomearchivio(QString::fromLatin1(codice), anno.second, anno.first),
                                               anno.second);
            return false;
        }
    return true;
}

// What the next year of a pair records of the carry-overs: its record "1"
// (the runs it holds) and its record of the copies taken out of it before
// (record "t", copietolte), which only the agreement writes, under the lock
// of record "1" it holds.
struct RegistroNuovo {
    recesercizio esercizio;
    recesercizio registrotolte;
    QStringList righetolte;
};
// False with `rifiuto` in words when the next year's "ct" does not read.
bool leggiregistro(qint32 ct, const EsercizioAzienda& nuovo, RegistroNuovo& r, QString& rifiuto) {
    QString trovata, chiave;
    const qint16 letto = VmxGet(ct, 0, 1, QStringLiteral("1"), trovata, chiave, r.esercizio);
    if (letto != 0 && letto != 1) {
        rifiuto = danneggiato(nomearchivio(QStringLiteral("ct"), nuovo.second, nuovo.first), nuovo.second);
        return false;
    }
    const qint16 lettetolte = VmxGet(ct, 0, 1, chiavetolte, trovata, chiave, r.registrotolte);
    if (lettetolte != 0 && lettetolte != 1) {
        rifiuto = danneggiato(nomearchivio(QStringLiteral("ct"), nuovo.second, nuovo.first), nuovo.second);
        return false;
    }
    // A seek past the last key finds none; one that lands elsewhere
    // found no record "t" either.
    const bool contolte = lettetolte == 0 && chiave == chiavetolte;
    if (!contolte) r.registrotolte = {};
    r.righetolte = copietolte(r.registrotolte);
    return true;
}

// What the judgment of a pair gathers to write: the old year's records
// rewritten, the copies taken out of the next year (and the records of
// each kind), the lines of the copies taken out for the next year's record.
struct DaScrivere {
    std::vector<Riscritto> vecchi, tolte;
    std::vector<recscadenzacliente> clienti;
    std::vector<recscadenzafornitore> fornitori;
    std::vector<recdocumento> documenti;
    QStringList nuovetolte;
};

// The three kinds of carried item of the pair judged (accordatipo) into
// `esito` and `dascrivere`. False with `rifiuto` in words when an archive
// does not read.
bool giudicacoppia(const Giudizio& g, const ArchiviCoppia& a, DaScrivere& dascrivere, AccordoAnni& esito,
                   QString& rifiuto) {
    const Conti scadenze{esito.scadenzeriaperte, esito.scadenzericonosciute, esito.scadenzetolte,
                         esito.scadenzedariportare};
    const Conti documentali{esito.documentiriaperti, esito.documentiriconosciuti, esito.documentitolti,
                            esito.documentidatrasferire};
    QString fallito;
    const auto leggibile = [&](qint16 stato, const char* codice) {
        if (stato == 0) return true;
        rifiuto = danneggiato(nomearchivio(QString::fromLatin1(codice), fallito, g.vecchio.first), fallito);
        return false;
    };
    if (!leggibile(accordatipo(g, a.sdv, a.sdn, "sd", dascrivere.clienti, scadenze, fallito), "sd") ||
        !leggibile(accordatipo(g, a.sfv, a.sfn, "sf", dascrivere.fornitori, scadenze, fallito), "sf") ||
        !leggibile(accordatipo(g, a.xxv, a.xxn, "xx", dascrivere.documenti, documentali, fallito), "xx"))
        return false;
    // What changed against the years before is not known: nothing of it
    // counted.
    if (g.ignoto) {
        esito.scadenzeriaperte = esito.documentiriaperti = esito.scadenzericonosciute =
            esito.documentiriconosciuti = 0;
        esito.scadenzetolte = esito.documentitolti = {};
    }
    return true;
}

// The words of an agreement stopped by a failed write or a judgment that
// could not be kept.
QString testononaccordati() {
    return QStringLiteral("Gli anni non si sono potuti accordare: eseguire di nuovo il ripristino");
}

// What the judgment of a pair changed written: the articles whose committed
// and ordered quantities the copies taken out give back locked, after the
// counter "xx" of the next year, in code order, as a posting of its
// documents takes them; then the old year's marks, the copies taken out of
// the next year, what they committed there and their record, all or
// nothing. False with `rifiuto` in words.
bool scrivicoppia(const CoppiaAnni& coppia, const ArchiviCoppia& a, Bloccati& bloccati, const DaScrivere& dascrivere,
                  RegistroNuovo& registro, Passi& passi, QString& rifiuto) {
    const EsercizioAzienda& nuovo = coppia.second;
    const std::vector<QString> articoli = a.man > 0 ? articolidi(dascrivere.documenti) : std::vector<QString>{};
    for (const QString& codice : articoli)
        if (const qint16 stato = bloccati.blocca(a.man, codice); stato != 0) {
            rifiuto = stato == 3 ? testoannoinuso(nuovo.second)
                                 : danneggiato(nomearchivio(QStringLiteral("ma"), nuovo.second, nuovo.first),
                                               nuovo.second);
            return false;
        }
    std::vector<qint32> transazione{a.sdv, a.sfv, a.xxv, a.sdn, a.sfn, a.xxn};
    if (a.man > 0) transazione.push_back(a.man);
    if (!dascrivere.nuovetolte.isEmpty()) transazione.push_back(a.ct);
    statoisam = VmxBeginTrans(transazione);
    if (statoisam != 0) {
        rifiuto = testononaccordati();
        return false;
    }
    // The writes reported apart, the read done: the bar from the start.
    const qint64 letti = passi.fatti, dalettura = passi.totale;
    passi.fase(qint64(dascrivere.vecchi.size() + dascrivere.tolte.size() +
                      (a.man > 0 ? dascrivere.documenti.size() : 0)));
    bool fatto = true;
    for (const Riscritto& s : dascrivere.vecchi) {
        if (fatto) fatto = (statoisam = VmxPut(s.handle, s.chiave, s.record, 2)) == 0;
        passi.avanza();
    }
    for (const Riscritto& s : dascrivere.tolte) {
        if (fatto) fatto = (statoisam = VmxDelete(s.handle, s.chiave)) == 0;
        passi.avanza();
    }
    if (a.man > 0)
        for (const recdocumento& d : dascrivere.documenti) {
            if (fatto) fatto = restituisci(a.man, d);
            passi.avanza();
        }
    if (fatto && !dascrivere.nuovetolte.isEmpty()) {
        aggiungitolte(registro.registrotolte, dascrivere.nuovetolte, riportidellanno(registro.esercizio));
        fatto = (statoisam = VmxPut(a.ct, chiavetolte, codifica(registro.registrotolte), 0)) == 0;
    }
    if (fatto) fatto = (statoisam = VmxCommitTrans()) == 0;
    else VmxRollbackTrans();
    if (!fatto) {
        rifiuto = testononaccordati();
        return false;
    }
    // The next pair reads on.
    passi.fatti = letti;
    passi.totale = dalettura;
    return true;
}

// Whether the agreement of a pair changed anything for the user: every
// copy taken out is counted under its reason.
bool dadire(const AccordoAnni& e) {
    const auto tolte = [](const std::array<qint64, 3>& m) { return m[0] || m[1] || m[2]; };
    return e.scadenzeriaperte || e.documentiriaperti || e.scadenzericonosciute || e.documentiriconosciuti ||
           tolte(e.scadenzetolte) || tolte(e.documentitolti) || !e.contraddizioni.isEmpty() ||
           e.scadenzedariportare || e.documentidatrasferire;
}

// The pair of `esito` as an earlier run of the restore judged it, if one did.
const AccordoAnni* giudicata(const RipresaAccordo& ripresa, const AccordoAnni& esito) {
    for (const AccordoAnni& g : ripresa.giudicate)
        if (g.azienda == esito.azienda && g.vecchio == esito.vecchio && g.nuovo == esito.nuovo) return &g;
    return nullptr;
}

// The pair of `esito` judged again: told as an earlier run of the restore
// told it, when one judged it; otherwise kept as now judged, before its
// writes. False when it cannot be kept.
bool riprendi(RipresaAccordo& ripresa, AccordoAnni& esito) {
    if (const AccordoAnni* g = giudicata(ripresa, esito)) {
        esito = *g;
        return true;
    }
    ripresa.giudicate.push_back(esito);
    return !ripresa.conserva || ripresa.conserva(ripresa.giudicate);
}

}  // namespace

std::set<CoppiaAnni> coppiedi(const std::vector<EsercizioAzienda>& anni, bool nuovoesistente) {
    const VmxElenco elenco(dirdati);
    return coppiedi(anni, nuovoesistente, [&elenco](const EsercizioAzienda& a) {
        return elenco.presente(nomearchivio(QStringLiteral("ct"), a.second, a.first));
    });
}

}  // namespace accordo

std::vector<EsercizioAzienda> annidegliarchivi(const QStringList& nomi) {
    static const QRegularExpression ct(QStringLiteral("^([0-9]{4})(.{2})ct\\.isd$"),
                                       QRegularExpression::CaseInsensitiveOption);
    std::set<EsercizioAzienda> anni;
    for (const QString& n : nomi)
        if (const auto m = ct.match(QFileInfo(n).fileName()); m.hasMatch()) anni.insert({m.captured(2), m.captured(1)});
    return {anni.begin(), anni.end()};
}

std::vector<EsercizioAzienda> annivicini(const QString& cartella, const std::vector<EsercizioAzienda>& anni) {
    const CartellaDati qui(cartella);
    // The folder read once for every year asked after.
    const VmxElenco elenco(cartella);
    const auto esiste = [&elenco](const EsercizioAzienda& a) {
        return elenco.presente(nomearchivio(QStringLiteral("ct"), a.second, a.first));
    };
    std::set<EsercizioAzienda> vicini;
    const auto vicino = [&](const EsercizioAzienda& v) {
        if (std::find(anni.begin(), anni.end(), v) == anni.end()) vicini.insert(v);
    };
    for (const auto& [azienda, anno] : anni) {
        if (const EsercizioAzienda prima{azienda, annovicino(anno, -1)}; esiste(prima)) vicino(prima);
        for (EsercizioAzienda v{azienda, annovicino(anno, 1)}; !v.second.isEmpty() && esiste(v);
             v.second = annovicino(v.second, 1))
            vicino(v);
    }
    return {vicini.begin(), vicini.end()};
}

QString rifiutoaccordo(const QString& cartella, const std::vector<EsercizioAzienda>& vicini) {
    using namespace accordo;
    const CartellaDati qui(cartella);
    for (const EsercizioAzienda& v : vicini) {
        Aperti aperti;
        Bloccati bloccati;
        for (const char* codice : archiviaccordo) {
            const QString c = QString::fromLatin1(codice);
            const QString nome = nomearchivio(c, v.second, v.first);
            const bool facoltativo = c == QLatin1String("pr");
            if (facoltativo && !archiviopresente(nome)) continue;
            if (aperti.apri(c, v) <= 0)
                return danneggiato(nome, v.second);
        }
        // The locks the agreement takes on a year, as the year after or as
        // the year before a restored one: none may be held elsewhere.
        const std::pair<const char*, QString> blocchi[] = {
            {"ct", QStringLiteral("1")}, {"sd", chiaveriporto}, {"sf", chiaveriporto}, {"pr", QStringLiteral("xx")}};
        for (const auto& [codice, chiave] : blocchi) {
            const qint32 h = aperti.apri(QString::fromLatin1(codice), v, true);
            if (h > 0 && bloccati.blocca(h, chiave) != 0) return testoannoinuso(v.second);
        }
    }
    return {};
}

QString verificaaccordo(const QString& cartella, const std::vector<EsercizioAzienda>& vicini) {
    using accordo::filedi;
    const QString qui = QDir(cartella).absolutePath() + QLatin1Char('/');
    for (const EsercizioAzienda& v : vicini)
        for (const char* codice : accordo::archiviaccordo) {
            const QString file = filedi(qui, codice, v);
            if (qstrcmp(codice, "pr") == 0 && !QFileInfo::exists(file)) continue;
            if (VmxVerificaCopia(file) != 0) return accordo::danneggiato(file.chopped(4), v.second);
        }
    return {};
}

bool accordaanni(const QString& cartella, const std::vector<EsercizioAzienda>& anni, const StatoRiporti& prima,
                 std::vector<AccordoAnni>& esiti, QString& rifiuto, const AvanzamentoAccordo& avanzamento,
                 RipresaAccordo* ripresa, bool scrivere) {
    using namespace accordo;
    const CartellaDati qui(cartella);
    esiti.clear();
    // Every pair of a year and the next that holds a restored year, the
    // older first: what a pair takes out of a year is no longer there for
    // the pair after it.
    const auto coppie = coppiedi(anni, true);
    // No years to agree: nothing a stopped run may have changed in them.
    if (coppie.empty()) {
        if (ripresa) ripresa->ignoto = false;
        return true;
    }

    Scarti scarti;
    Aperti aperti;
    Bloccati bloccati;
    Passi passi{avanzamento, testoaccordo(coppie.begin()->first.second, coppie.begin()->second.second)};
    std::unordered_map<qint32, qint64> quanti;
    passi.fase(contadaleggere(coppie, aperti, quanti));
    for (const CoppiaAnni& coppia : coppie) {
        const auto& [vecchio, nuovo] = coppia;
        ArchiviCoppia a;
        if (!apricoppia(coppia, aperti, bloccati, a, rifiuto)) return false;
        passi.testo = testoaccordo(vecchio.second, nuovo.second);
        passi.riporta();
        RegistroNuovo registro;
        if (!leggiregistro(a.ct, nuovo, registro, rifiuto)) return false;
        AccordoAnni esito;
        esito.azienda = vecchio.first;
        esito.vecchio = vecchio.second;
        esito.nuovo = nuovo.second;
        esito.giatolte = registro.righetolte;
        // Judged by a run of this restore stopped before: the lines that run
        // found are known again, those its writing dropped (of runs the year
        // no longer holds) too.
        std::unordered_set<QString> giatolte(registro.righetolte.begin(), registro.righetolte.end());
        if (const AccordoAnni* g = ripresa ? giudicata(*ripresa, esito) : nullptr)
            giatolte.insert(g->giatolte.begin(), g->giatolte.end());
        DaScrivere dascrivere;
        const bool ignoto = ripresa && ripresa->ignoto;
        const Giudizio g{vecchio, nuovo, registro.esercizio, a.pcn, prima, dascrivere.vecchi, dascrivere.tolte,
                         esito.contraddizioni, passi, giatolte, dascrivere.nuovetolte, ignoto, quanti, scarti};
        if (!giudicacoppia(g, a, dascrivere, esito, rifiuto)) return false;
        // Judged by a run of this restore stopped before: told as then, and
        // its record of the copies taken out written as then, whatever the
        // writes of that run left in the old year.
        esito.tolte = dascrivere.nuovetolte;
        if (ripresa) {
            if (!riprendi(*ripresa, esito)) {
                esiti.clear();
                rifiuto = testononaccordati();
                return false;
            }
            dascrivere.nuovetolte = esito.tolte + dascrivere.nuovetolte;
        }
        if (dadire(esito)) esiti.push_back(esito);
        if (!scrivere || (dascrivere.vecchi.empty() && dascrivere.tolte.empty())) continue;
        if (!scrivicoppia(coppia, a, bloccati, dascrivere, registro, passi, rifiuto)) {
            esiti.clear();
            return false;
        }
    }
    return true;
}

QStringList disaccordianni(const QString& cartella, const QString& anno, const QString& azienda) {
    const std::vector<EsercizioAzienda> anni{{azienda, anno}};
    std::vector<AccordoAnni> esiti;
    QString rifiuto;
    if (!accordaanni(cartella, anni, statoriporti(cartella, anni), esiti, rifiuto, {}, nullptr, false))
        return {QStringLiteral("Gli anni vicini al %1 non si sono potuti confrontare con esso: %2")
                    .arg(anno, rifiuto)};
    QStringList d;
    const auto somma = [](const std::array<qint64, 3>& a) { return a[0] + a[1] + a[2]; };
    for (const AccordoAnni& e : esiti) {
        const qint64 scadenze = e.scadenzeriaperte + e.scadenzericonosciute + somma(e.scadenzetolte);
        const qint64 documenti = e.documentiriaperti + e.documentiriconosciuti + somma(e.documentitolti);
        if (scadenze + documenti > 0)
            d << QStringLiteral("Gli anni %1 e %2 non sono d'accordo su ciò che è stato riportato dall'uno "
                                "all'altro (scadenze: %3, documenti: %4): li rimette d'accordo il ripristino di un "
                                "backup")
                     .arg(e.vecchio, e.nuovo)
                     .arg(scadenze)
                     .arg(documenti);
        d << e.contraddizioni;
    }
    return d;
}
