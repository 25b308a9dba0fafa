// A company worked at random over the years 2002, 2003 and 2004 from a
// seed: documents issued, continued, revised and cancelled, sales invoices
// registered by hand and revised, instalments paid, the newest year opened
// and deleted, both carry-overs run in any
// order, backups of a year, of every year of the company one by one and of
// the whole folder taken at random moments and restored later, each restore
// followed by the carry-overs its box asks for; now and then a year
// restored from before and after its carry-overs in turn, with invoices and
// documents of the year before revised between its backups. After every step the years
// must agree with each other on every open item; after every restore the
// box must say exactly what the agreement changed, and what it names as a
// contradiction is the user's to put right. A failure prints the
// seed, the steps and the broken rule, so that a developer can replay it:
// VESKO_SEME=<seed> VESKO_SEMI=1 VESKO_PASSI=<steps> runs that seed alone
// (test AnniRipristinati.SemiDallAmbiente). With VESKO_LIRA the first year
// is kept in lire, with VESKO_ANTERIORI every copy is rewritten as the
// previous release wrote it. With VESKO_INTERROTTI each
// restore is first stopped at each step of its agreement and run again: the
// box and the folder must be those of the whole restore.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <type_traits>

#include "year_end/accordoanni.h"
#include "safekeeping/back1.h"
#include "companies/cancella.h"
#include "year_end/finanno.h"
#include "companies/lavoriarchivi.h"
#include "safekeeping/manutenzione.h"
#include "safekeeping/ripristino.h"
#include "archives/denaro.h"
#include "archives/riporti.h"
#include "document_maint/annullamento.h"
#include "document_maint/revisioneprova.h"
#include "documents/seguito.h"
#include "registrations/registrazioni.h"
#include "registrations/revisione.h"
#include "documents/tipi.h"
#include "stress/recordarchivi.h"
#include "vat_deadlines/scadenzari.h"
#include "warehouse/tradocs.h"

namespace anniripristinati {

const QString azienda = QStringLiteral("AB");
const QStringList anni = {QStringLiteral("2002"), QStringLiteral("2003"), QStringLiteral("2004")};

// The ways a seed may run: 2002 kept in lire (2003 opened from it and its
// carry-overs with "Converti in Euro"), and every copy a carry-over writes
// rewritten as the previous release wrote it (its origin naming only the
// party and the invoice, or the numbers and dates).
struct Modo {
    bool lira = false, anteriori = false;
};
Modo modo;
// Whether year `a` keeps its amounts in lire.
bool inlire(const QString& a) { return modo.lira && a == anni[0]; }
// An amount of year `a` in euro.
double ineuro(const QString& a, double v) {
    if (!inlire(a)) return v;
    return lireineuro(v);
}

// ---- the years as their archives hold them ---------------------------------

struct Anno {
    bool presente = false;
    recesercizio ct;
    std::vector<Letto<recscadenzacliente>> sd;
    std::vector<Letto<recdocumento>> xx;
    std::vector<Letto<recarticolo>> ma;
    std::vector<Letto<recivavendite>> iv;
};
// By year.
using Stato = std::map<QString, Anno>;

Anno leggianno(const QString& cartella, const QString& a) {
    Anno x;
    const QString base = cartella + a + azienda;
    if (!QFile::exists(base + "ct.isd")) return x;
    x.presente = true;
    for (const auto& l : tutti<recesercizio>(base + "ct"))
        if (l.chiave == "1") x.ct = l.record;
    x.sd = tutti<recscadenzacliente>(base + "sd");
    x.xx = tutti<recdocumento>(base + "xx");
    x.ma = tutti<recarticolo>(base + "ma");
    x.iv = tutti<recivavendite>(base + "iv");
    return x;
}

Stato leggistato(const QString& cartella) {
    Stato s;
    for (const QString& a : anni) s[a] = leggianno(cartella, a);
    return s;
}

bool presente(const Stato& s, const QString& a) {
    const auto i = s.find(a);
    return i != s.end() && i->second.presente;
}

// Whether the item of year `a` with carry field `campo` is carried: its
// mark names the next year and a run that year holds.
bool riportato(const Stato& s, const QString& a, const QString& campo) {
    const QString dopo = annovicino(a, 1);
    if (!presente(s, dopo)) return false;
    return segnovalido(segnodi(campo), dopo, s.at(dopo).ct);
}

QString importo(double v) { return QString::number(v, 'f', 2); }

// An instalment known across the years: party, invoice, its date, due date.
QString rata(const recscadenzacliente& r) {
    return r.intestatario + " fattura " + QString::number(r.numerofattura.toInt()) + " del " + r.datafattura +
           " scadenza " + r.datascadenza;
}
// An invoice: party, number, date (yyyymmdd; the register's dd/mm/yyyy
// turned so).
QString fattura(const QString& intestatario, const QString& numero, const QString& data) {
    const QString giorno = data.contains(u'/') ? data.mid(6, 4) + data.mid(3, 2) + data.left(2) : data;
    return intestatario + " fattura " + QString::number(numero.toInt()) + " del " + giorno;
}

bool proseguito(const recdocumento& d) {
    return (!d.numero[2].isEmpty() && (!d.numero[4].isEmpty() || !d.numero[6].isEmpty())) ||
           (!d.numero[10].isEmpty() && !d.numero[11].isEmpty());
}
bool ordine(const recdocumento& d) { return !d.numero[2].isEmpty() || !d.numero[10].isEmpty(); }
QString nomedocumento(const recdocumento& d) {
    if (!d.numero[2].isEmpty()) return "conferma " + QString::number(d.numero[2].toInt()) + " del " + d.data[2];
    return "ordine fornitore " + QString::number(d.numero[10].toInt()) + " del " + d.data[10];
}
QString righe(const recdocumento& d) {
    QStringList r;
    for (size_t i = 1; i < d.codice.size(); ++i)
        if (!d.codice[i].trimmed().isEmpty() && d.codice[i].trimmed() != "*")
            r << d.codice[i].trimmed() + " " + QString::number(d.quantita[i]);
    return d.intestatario + ": " + r.join(", ");
}

// The carry field of a deadline or a document, the archive of a year that
// holds its kind, and whether an original and its copy are the same
// instalment (documents: always).
const QString& campo(const recscadenzacliente& r) { return r.riservato10; }
const QString& campo(const recdocumento& d) { return d.riservato43; }
template <class R>
const std::vector<Letto<R>>& archivio(const Anno& x) {
    if constexpr (std::is_same_v<R, recscadenzacliente>) return x.sd;
    else return x.xx;
}
bool stessarata(const recscadenzacliente& a, const recscadenzacliente& b) { return a.datascadenza == b.datascadenza; }
// Whether the deadline `b` of year `anno` holds the amount of `a` of the
// year before it, in euro to the cent of a split conversion (documents:
// their lines say it).
bool stessoimporto(const recscadenzacliente& a, const recscadenzacliente& b, const QString& anno) {
    return std::abs(ineuro(annovicino(anno, -1), a.importo) - ineuro(anno, b.importo)) < 0.011;
}
bool stessoimporto(const recdocumento&, const recdocumento&, const QString&) { return true; }
// Whether an original is closed in its year: paid, or continued.
bool chiuso(const recscadenzacliente& r) { return !r.datapagamento.isEmpty(); }
bool chiuso(const recdocumento& d) { return proseguito(d); }
bool stessarata(const recdocumento&, const recdocumento&) { return true; }

// The item a record of year `a` (a deadline, or a confirmation or supplier
// order) is a copy of, back to the year it was first written in: "anno
// chiave" of that first record, or "orfano ..." when the year before holds
// no original under the copy's origin: the record under the origin's key
// with the origin's fingerprint, what the copy records the original held
// as carried (its amount and due date, its lines) and, for a deadline, the
// same due date. Another item a restore gave that key to, alike in all but
// its figures or lines, is not its original.
template <class R>
QString radice(const Stato& s, const QString& a, const QString& chiave, const R& r, int profondita = 0) {
    const QString origine = originedi(campo(r));
    if (origine.isEmpty() || profondita > 3) return a + " " + chiave;
    const QString vecchiachiave = origine.section(u' ', 0, 0), impronta = origine.section(u' ', 1, 1),
                  corsa = origine.section(u' ', 2, 2), riportato = origine.section(u' ', 3, 3);
    const QString prima = annovicino(a, -1);
    if (!presente(s, prima)) return "orfano " + a + " " + chiave;
    // The item whose mark names this copy, written by the run that wrote it
    // (or by another in its place, for a run the year no longer lists).
    const QStringList corse = riportidellanno(s.at(a).ct);
    for (const auto& l : archivio<R>(s.at(prima)))
        if (const QString segno = segnodi(campo(l.record));
            segno.section(u' ', 2, 2) == chiave && segnovalido(segno, a, corse) &&
            (segno.section(u' ', 1, 1) == corsa || !corse.contains(corsa)))
            return radice(s, prima, l.chiave, l.record, profondita + 1);
    // Else the record under the origin's key with what the copy records of
    // it; a copy of the previous release recorded the party and the invoice
    // (numbers and dates) alone.
    for (const auto& l : archivio<R>(s.at(prima)))
        if (l.chiave == vecchiachiave &&
            (riportato.isEmpty() ? improntaanteriore(l.record) : improntariporto(l.record)) == impronta &&
            (riportato.isEmpty() ? stessoimporto(l.record, r, a) : improntavoce(l.record) == riportato) &&
            stessarata(l.record, r))
            return radice(s, prima, l.chiave, l.record, profondita + 1);
    return "orfano " + a + " " + chiave;
}

// The years' items and run lists, one line each: printed with a failure.
QString elencostato(const Stato& s) {
    QString t;
    for (const QString& a : anni) {
        if (!presente(s, a)) continue;
        const Anno& x = s.at(a);
        t += "  " + a + " corse: " + riportidellanno(x.ct).join(",") + "\n";
        for (const auto& l : x.sd)
            t += "  " + a + " sd " + l.chiave + " " + rata(l.record) + " " + importo(l.record.importo) +
                 (l.record.datapagamento.isEmpty() ? "" : " pagata " + l.record.datapagamento) + " [" +
                 l.record.riservato10 + "]\n";
        for (const auto& l : x.xx) {
            QStringList n;
            for (size_t k = 1; k < l.record.numero.size(); ++k)
                if (!l.record.numero[k].isEmpty()) n << QString::number(k) + ":" + l.record.numero[k] + "/" + l.record.data[k];
            t += "  " + a + " xx " + l.chiave + " " + n.join(" ") + " " + righe(l.record) + " [" + l.record.riservato43 +
                 "]\n";
        }
    }
    return t;
}

// What the shop did to copies in their own year, which the agreement must
// leave: copies revised (year, key and lines as revised) and copies
// cancelled (year and origin).
struct Fatti {
    std::set<QString> riviste, annullate;
};

// ---- the rules every state must keep -------------------------------------

// What a restore named as a contradiction between two years: its lines,
// an item excused when a line names its party, its number and its date
// (yyyymmdd).
struct Nominati {
    QStringList righe;
    bool nomina(const QString& nome, const QString& numero, const QString& data) const {
        const QString documento = "n. " + QString::number(numero.toInt()) + " del " + data.mid(6, 2) + "/" +
                                  data.mid(4, 2) + "/" + data.left(4);
        for (const QString& r : righe)
            if (r.contains(nome) && r.contains(documento)) return true;
        return false;
    }
};

QString nomeparte(const QString& codice) {
    static const std::map<QString, QString> nomi = {
        {"00001", "Rossi Mario"}, {"00002", "Bianchi Luca"}, {"00003", "Fornitore Uno"}, {"00004", "Verdi Anna"}};
    const auto i = nomi.find(codice);
    return i == nomi.end() ? codice : i->second;
}

// A record of one year as the rules read it: "pagata", "aperta",
// "riportata" (deadlines) or "proseguito", "aperto", "riportato".
template <class R>
struct Vissuto {
    QString anno, chiave, stato;
    R r;
};

QStringList verifiche(const Stato& s, const Nominati& nominati, const Fatti& fatti) {
    QStringList rotte;
    // Instalments: each paid or open in one year at most, each carried one
    // found in the next year, an untouched copy as its original was carried.
    using Voce = Vissuto<recscadenzacliente>;
    std::map<QString, std::vector<Voce>> rate;
    for (const QString& a : anni) {
        if (!presente(s, a)) continue;
        for (const auto& l : s.at(a).sd) {
            const QString st = !l.record.datapagamento.isEmpty() ? "pagata"
                               : riportato(s, a, l.record.riservato10) ? "riportata"
                                                                        : "aperta";
            rate[radice(s, a, l.chiave, l.record)].push_back({a, l.chiave, st, l.record});
        }
    }
    const auto elenco = [](const std::vector<Voce>& v) {
        QStringList t;
        for (const Voce& x : v)
            t << x.anno + " " + x.chiave + " " + x.stato + " " + importo(x.r.importo) +
                     (x.r.datapagamento.isEmpty() ? "" : " il " + x.r.datapagamento);
        return t.join("; ");
    };
    std::map<QString, double> vive;  // invoice -> paid and open amounts across the years
    for (const auto& [radiceid, v] : rate) {
        int pagate = 0, aperte = 0;
        for (const Voce& x : v) {
            pagate += x.stato == "pagata";
            aperte += x.stato == "aperta";
            if (x.stato != "riportata")
                vive[fattura(x.r.intestatario, x.r.numerofattura, x.r.datafattura)] += ineuro(x.anno, x.r.importo);
        }
        const bool nominata = nominati.nomina(nomeparte(v[0].r.intestatario), v[0].r.numerofattura, v[0].r.datafattura);
        const QString id = rata(v[0].r);
        // Owed twice, named or not.
        if (aperte > 1) rotte << "rata aperta in più anni: " + id + " (" + elenco(v) + ")";
        if (pagate > 1 && !nominata) rotte << "rata pagata in più anni, non nominata: " + id + " (" + elenco(v) + ")";
        if (pagate >= 1 && aperte >= 1 && !nominata)
            rotte << "rata pagata in un anno e ancora dovuta in un altro: " + id + " (" + elenco(v) + ")";
        // Owed by the party, so open or paid in some year: an instalment
        // carried in every year that holds it is owed nowhere, whatever was
        // named.
        if (pagate == 0 && aperte == 0) rotte << "rata dovuta ma aperta in nessun anno: " + id + " (" + elenco(v) + ")";
        const QString senza = annovicino(radiceid.section(u' ', 1, 1), -1);
        if (radiceid.startsWith("orfano") && presente(s, senza) && !nominata)
            for (const Voce& x : v)
                if (x.stato == "aperta")
                    rotte << "rata aperta senza originale nel " + senza + ": " + id + " (" + elenco(v) + ")";
        for (const Voce& x : v) {
            if (x.stato != "riportata") continue;
            const QString dopo = annovicino(x.anno, 1);
            bool copia = false;
            for (const Voce& y : v) copia = copia || y.anno == dopo;
            if (!copia) rotte << "rata riportata senza copia nel " + dopo + ": " + id + " (" + elenco(v) + ")";
            for (const Voce& y : v)
                // A copy of the previous release holding other figures is
                // named: which year changed cannot be told.
                if (y.anno == dopo && y.stato == "aperta" &&
                    std::abs(ineuro(y.anno, y.r.importo) - ineuro(x.anno, x.r.importo)) > (modo.lira ? 0.011 : 0.004) &&
                    (!modo.anteriori || !nominata))
                    rotte << "copia aperta diversa dalla rata riportata: " + id + " (" + elenco(v) + ")";
        }
    }
    // Invoices: what is paid and open of each equals its total, and nothing
    // is owed on an invoice that no year holds.
    std::map<QString, double> fatture;
    std::set<QString> nominate;  // invoices an instalment of which the restore named
    for (const QString& a : anni) {
        if (!presente(s, a)) continue;
        for (const auto& l : s.at(a).iv) {
            const recivavendite& r = l.record;
            const QString f = fattura(r.intestatario, r.numerodocumento, r.datadocumento);
            fatture[f] += ineuro(a, r.imponibile + r.imposta);
            if (nominati.nomina(nomeparte(r.intestatario), r.numerodocumento, f.section(u' ', -1))) nominate.insert(f);
        }
    }
    for (const auto& [f, totale] : fatture) {
        // Only the customers with a payment condition have deadlines.
        if (!f.startsWith("00001 ") && !f.startsWith("00004 ")) continue;
        const double pagatoeaperto = vive.count(f) ? vive.at(f) : 0;
        // A total in lire turned into euro whole, its instalments each.
        if (std::abs(pagatoeaperto - totale) > (modo.lira ? 0.025 : 0.004) && !nominate.count(f))
            rotte << "fattura " + f + " di " + importo(totale) + ": pagato e aperto negli anni " + importo(pagatoeaperto);
    }
    for (const auto& [radiceid, v] : rate) {
        const recscadenzacliente& r = v[0].r;
        const QString id = rata(r);
        const QString f = fattura(r.intestatario, r.numerofattura, r.datafattura);
        if (fatture.count(f)) continue;
        for (const Voce& x : v)
            if (x.stato == "aperta" && !nominati.nomina(nomeparte(r.intestatario), r.numerofattura, r.datafattura))
                rotte << "dovuto su una fattura che non è in nessun anno: " + id + " (" + elenco(v) + ")";
    }
    // Confirmations and supplier orders: each open or continued in one year
    // at most, each carried one found in the next year, an untouched copy as
    // its original was carried and never without its original.
    using Documento = Vissuto<recdocumento>;
    std::map<QString, std::vector<Documento>> documenti;
    for (const QString& a : anni) {
        if (!presente(s, a)) continue;
        for (const auto& l : s.at(a).xx) {
            if (!ordine(l.record)) continue;
            const QString st = proseguito(l.record)                    ? "proseguito"
                               : riportato(s, a, l.record.riservato43) ? "riportato"
                                                                       : "aperto";
            documenti[radice(s, a, l.chiave, l.record)].push_back({a, l.chiave, st, l.record});
        }
    }
    const auto elencod = [](const std::vector<Documento>& v) {
        QStringList t;
        for (const Documento& x : v) t << x.anno + " " + x.chiave + " " + nomedocumento(x.r) + " " + x.stato;
        return t.join("; ");
    };
    for (const auto& [id, v] : documenti) {
        int vivi = 0, aperti = 0;
        for (const Documento& x : v) {
            vivi += x.stato != "riportato";
            aperti += x.stato == "aperto";
        }
        // Named under the number of any year's record of it: a copy the
        // transfer renumbered is named by its own.
        bool nominato = false;
        for (const Documento& x : v) {
            const size_t k = x.r.numero[2].isEmpty() ? 10 : 2;
            nominato = nominato || nominati.nomina(nomeparte(x.r.intestatario), x.r.numero[k], x.r.data[k]);
        }
        // A named item is the user's to put right: its years may disagree
        // meanwhile.
        if (aperti > 1) rotte << "documento aperto in più anni: " + elencod(v);
        else if (vivi > 1 && !nominato) rotte << "documento proseguito in un anno e aperto o proseguito in un altro: " + elencod(v);
        // "orfano anno chiave": the first copy, whose year before lacks its original.
        const QString senza = annovicino(id.section(u' ', 1, 1), -1);
        if (id.startsWith("orfano") && presente(s, senza) && !nominato)
            for (const Documento& x : v)
                if (x.stato == "aperto") rotte << "copia aperta di un documento che il " + senza + " non ha: " + elencod(v);
        for (const Documento& x : v) {
            if (x.stato != "riportato") continue;
            const QString dopo = annovicino(x.anno, 1);
            bool copia = false;
            for (const Documento& y : v) copia = copia || y.anno == dopo;
            if (!copia && !fatti.annullate.count(dopo + " " + x.chiave + " " + improntariporto(x.r)))
                rotte << "documento riportato senza copia nel " + dopo + ": " + elencod(v);
            for (const Documento& y : v)
                if (y.anno == dopo && y.stato == "aperto" && righe(y.r) != righe(x.r) &&
                    !fatti.riviste.count(y.anno + " " + y.chiave + " " + righe(y.r)) && (!modo.anteriori || !nominato))
                    rotte << "copia aperta diversa dal documento riportato: " + elencod(v) + " (" + righe(x.r) +
                                 " / " + righe(y.r) + ")";
        }
    }
    // Each year's committed and ordered quantities: those of its open lines,
    // once the year holds its own documents (the opening carries the old
    // year's figures until the first transfer of documents into it).
    for (const QString& a : anni) {
        if (!presente(s, a) || (a != anni[0] && s.at(a).ct.documentitrasferiti.isEmpty())) continue;
        std::map<QString, std::pair<double, double>> somme;
        for (const auto& l : s.at(a).xx) {
            const auto& n = l.record.numero;
            const bool conferma = !n[2].isEmpty() && n[4].isEmpty() && n[6].isEmpty();
            const bool ordinef = !n[10].isEmpty() && n[11].isEmpty();
            for (size_t i = 1; i < l.record.codice.size(); ++i) {
                const QString c = l.record.codice[i].trimmed();
                if (conferma) somme[c].first += l.record.quantita[i];
                if (ordinef) somme[c].second += l.record.quantita[i];
            }
        }
        for (const auto& l : s.at(a).ma) {
            const auto sm = somme[l.chiave.trimmed()];
            if (std::abs(l.record.impegnato - sm.first) > 1e-6 || std::abs(l.record.ordinato - sm.second) > 1e-6)
                rotte << "quantità del " + a + " di " + l.chiave.trimmed() + ": impegnato " +
                             QString::number(l.record.impegnato) + " ordinato " + QString::number(l.record.ordinato) +
                             ", righe aperte " + QString::number(sm.first) + " e " + QString::number(sm.second);
        }
    }
    return rotte;
}

// ---- what a restore's box says, and what the agreement changed --------------

// The counts the closing box gives, by (year, kind): "sd riaperte",
// "xx riaperti", "sd riconosciute", "xx riconosciuti" by the old year, "sd
// tolte perché <reason>", "xx tolti perché <reason>" (copies taken out) by the next
// year; the lines that name contradictions in `contraddizioni`; the
// carry-overs to run, in their order, in `dafare` (year, "scadenzario" or
// "documenti"). Lines it does not know go to `altre`.
struct Riquadro {
    std::map<std::pair<QString, QString>, qint64> conti;
    QStringList contraddizioni, altre;
    std::vector<std::pair<QString, QString>> dafare;
};

Riquadro leggiriquadro(const QStringList& righe) {
    static const QRegularExpression riaperte(
        QStringLiteral("^(Scadenze|Documenti) del (\\d{4}) di nuovo apert[ei] nel \\d{4}: (\\d+)"));
    static const QRegularExpression riconosciute(
        QStringLiteral("^(Scadenze|Documenti) del (\\d{4}) riconosciut[ei] come già (?:riportate|trasferiti) nel "
                       "\\d{4}: (\\d+)"));
    static const QRegularExpression tolte(
        QStringLiteral("^(Scadenze|Documenti) (?:riportate|trasferiti) dal \\d{4} tolt[ei] dal (\\d{4}) perché (.*) nel "
                       "\\d{4}: (\\d+)$"));
    static const QRegularExpression contraddizione(QStringLiteral("^Voci in contraddizione tra il \\d{4} e il \\d{4}: "));
    static const QRegularExpression ordine(QStringLiteral("^Da eseguire, in quest'ordine: (.*)$"));
    static const QRegularExpression riporto(QStringLiteral("Trasferimento (scadenzario|documenti) nel (\\d{4})"));
    Riquadro q;
    std::vector<std::pair<QString, QString>> detti;
    for (const QString& r : righe) {
        for (auto i = riporto.globalMatch(r); i.hasNext();) {
            const auto m = i.next();
            detti.push_back({m.captured(2), m.captured(1)});
        }
        if (const auto m = ordine.match(r); m.hasMatch()) {
            q.dafare.clear();
            for (auto i = riporto.globalMatch(m.captured(1)); i.hasNext();) {
                const auto c = i.next();
                q.dafare.push_back({c.captured(2), c.captured(1)});
            }
        } else if (const auto m = riaperte.match(r); m.hasMatch())
            q.conti[{m.captured(2), m.captured(1) == "Scadenze" ? "sd riaperte" : "xx riaperti"}] += m.captured(3).toLongLong();
        else if (const auto m = riconosciute.match(r); m.hasMatch())
            q.conti[{m.captured(2), m.captured(1) == "Scadenze" ? "sd riconosciute" : "xx riconosciuti"}] +=
                m.captured(3).toLongLong();
        else if (const auto m = tolte.match(r); m.hasMatch())
            q.conti[{m.captured(2), (m.captured(1) == "Scadenze" ? "sd tolte perché " : "xx tolti perché ") +
                                        m.captured(3)}] += m.captured(4).toLongLong();
        else if (contraddizione.match(r).hasMatch())
            q.contraddizioni << r;
        else
            q.altre << r;
    }
    // Without a line of its own for the order, the runs as the lines say them.
    if (q.dafare.empty()) q.dafare = detti;
    return q;
}

// What the restore changed for the user, by (year, kind) as the box counts
// them: the items of an old year open or carried in the folder before the
// restore (`prima`, each judged beside the next year as it was then) and
// after it (`dopo`), matched by key and by what they are: a restore of the
// next year that makes an old item's mark valid again recognises it, one
// that makes it name a run no longer held opens it again, and an old year
// restored as it already stood changes nothing. The copies the agreement
// took out of a next year are counted from the years as the restore found
// them (`ingresso`: the restored ones as the backup holds them) to `dopo`.
std::map<std::pair<QString, QString>, qint64> cambiati(const Stato& prima, const Stato& ingresso, const Stato& dopo) {
    std::map<std::pair<QString, QString>, qint64> c;
    for (const QString& v : anni) {
        if (!presente(dopo, v)) continue;
        if (presente(prima, v)) {
            std::map<QString, const recscadenzacliente*> sdprima;
            std::map<QString, const recdocumento*> xxprima;
            for (const auto& l : prima.at(v).sd) sdprima[l.chiave + " " + rata(l.record)] = &l.record;
            for (const auto& l : prima.at(v).xx) xxprima[l.chiave + " " + improntariporto(l.record)] = &l.record;
            for (const auto& l : dopo.at(v).sd) {
                const auto i = sdprima.find(l.chiave + " " + rata(l.record));
                if (i == sdprima.end() || !l.record.datapagamento.isEmpty() || !i->second->datapagamento.isEmpty())
                    continue;
                const bool era = riportato(prima, v, i->second->riservato10), e = riportato(dopo, v, l.record.riservato10);
                if (era && !e) ++c[{v, "sd riaperte"}];
                if (!era && e) ++c[{v, "sd riconosciute"}];
            }
            for (const auto& l : dopo.at(v).xx) {
                const auto i = xxprima.find(l.chiave + " " + improntariporto(l.record));
                if (i == xxprima.end() || !ordine(l.record) || proseguito(l.record) || proseguito(*i->second)) continue;
                const bool era = riportato(prima, v, i->second->riservato43), e = riportato(dopo, v, l.record.riservato43);
                if (era && !e) ++c[{v, "xx riaperti"}];
                if (!era && e) ++c[{v, "xx riconosciuti"}];
            }
        }
        // Copies the next year held as the restore found it and no longer holds.
        const QString n = annovicino(v, 1);
        if (!presente(ingresso, n) || !presente(dopo, n)) continue;
        std::set<QString> sddopo, xxdopo;
        for (const auto& l : dopo.at(n).sd) sddopo.insert(l.chiave);
        for (const auto& l : dopo.at(n).xx) xxdopo.insert(l.chiave);
        // Why, from the original after the agreement: not there, closed
        // (paid, continued) or else changed since it was carried.
        const auto motivo = [&](const auto& archivio, const auto& copia, const QString& chiusa, const QString& cambiata) {
            const QString origine = originedi(campo(copia));
            for (const auto& o : archivio)
                if (o.chiave == origine.section(u' ', 0, 0) && improntariporto(o.record) == origine.section(u' ', 1, 1))
                    return chiuso(o.record) ? chiusa : cambiata;
            return QStringLiteral("non presenti");
        };
        for (const auto& l : ingresso.at(n).sd)
            if (!originedi(l.record.riservato10).isEmpty() && !sddopo.count(l.chiave))
                ++c[{n, "sd tolte perché " + motivo(dopo.at(v).sd, l.record, "pagate", "modificate")}];
        for (const auto& l : ingresso.at(n).xx)
            if (!originedi(l.record.riservato43).isEmpty() && !xxdopo.count(l.chiave))
                ++c[{n, "xx tolti perché " + motivo(dopo.at(v).xx, l.record, "proseguiti", "modificati")}];
    }
    return c;
}

QStringList verificariquadro(const Stato& prima, const Stato& ingresso, const Stato& dopo, const QStringList& righe) {
    QStringList rotte;
    const Riquadro q = leggiriquadro(righe);
    const auto attesi = cambiati(prima, ingresso, dopo);
    std::set<std::pair<QString, QString>> chiavi;
    for (const auto& [k, n] : attesi) chiavi.insert(k);
    for (const auto& [k, n] : q.conti) chiavi.insert(k);
    for (const auto& k : chiavi) {
        const qint64 atteso = attesi.count(k) ? attesi.at(k) : 0, detto = q.conti.count(k) ? q.conti.at(k) : 0;
        if (atteso != detto)
            rotte << "il riquadro dice " + QString::number(detto) + " per " + k.first + " " + k.second + ", cambiati " +
                         QString::number(atteso);
    }
    return rotte;
}

// ---- the company, worked at random --------------------------------------------

struct Backup {
    int passo = 0;
    QString genere;  // "anno", "azienda", "cartella"
    std::vector<std::pair<QString, QString>> zip;  // year ("" for the folder), file
};

struct Esito {
    bool riuscito = true;
    QString guasto;      // the rule broken, with the step
    std::set<QString> regole;  // every kind of rule broken
    QStringList passi;   // every step, as done
    int ripristini = 0;
    int interrotti = 0;  // restores stopped and run again
};

// ---- restores stopped part-way and run again -------------------------------------

// "Ripristino archivi" of `zip` killed at the `k`-th step of its agreement:
// each pair of years it begins, each record it writes. True when it ended
// before.
bool uccisonellaccordo(const QString& zip, int k) {
    const pid_t pid = fork();
    if (pid == 0) {
        static int limite = 0, passi = 0;
        static bool accordo = false;
        limite = k;
        VmxDopoScrittura([] {
            if (accordo && ++passi == limite) kill(getpid(), SIGKILL);
        });
        QString coppia;
        const AvanzamentoAccordo avanzamento = [&coppia](const QString& testo, qint64, qint64) {
            accordo = true;
            if (testo == coppia) return;
            coppia = testo;
            if (++passi == limite) kill(getpid(), SIGKILL);
        };
        _exit(ripristinaarchivi(zip, dirdati, {}, false, avanzamento).codice == codicezip::fatto ? 0 : 1);
    }
    return finitodasolo(pid);
}

// What a restore's box and print say, and the folder it leaves.
struct Ripristinato {
    qint16 codice = -1;
    QStringList righe, contraddizioni;
    QMap<QString, QByteArray> archivi;
    bool operator==(const Ripristinato&) const = default;
};
Ripristinato ripristinato(const EsitoRipristino& e) {
    return {e.codice, e.mantenuti, e.contraddizioni, recordcartella(dirdati)};
}

// The restore of `zip` run whole, then stopped at each step of its
// agreement and run again, the folder as now before each: each run again
// must say and leave what the whole one did. The folder is left as now.
// What broke, in words; and how many were stopped.
QStringList ripresocomeintero(const QString& zip, int& interrotti) {
    QStringList rotte;
    QTemporaryDir aparte;
    const QString copia = aparte.path() + '/';
    copiacartella(dirdati, copia);
    const Ripristinato intero = ripristinato(ripristinaarchivi(zip, dirdati));
    const QString anniinteri = elencostato(leggistato(dirdati));
    const auto righe = [](const Ripristinato& r) {
        return QString::number(r.codice) + " \"" + r.righe.join(" / ") + "\" nominate: " + r.contraddizioni.join(" / ");
    };
    bool finito = false;
    for (int k = 1; !finito && k < 200; ++k) {
        copiacartella(copia, dirdati);
        finito = uccisonellaccordo(zip, k);
        if (finito) break;
        ++interrotti;
        if (!ripristinointerrotto(dirdati)) rotte << "ripristino fermato al passo " + QString::number(k) + " dell'accordo senza segno";
        const Ripristinato ripreso = ripristinato(ripristinaarchivi(zip, dirdati));
        if (ripreso.codice != intero.codice || ripreso.righe != intero.righe ||
            ripreso.contraddizioni != intero.contraddizioni)
            rotte << "ripristino fermato al passo " + QString::number(k) + " dell'accordo e rifatto: " + righe(ripreso) +
                         "; intero: " + righe(intero);
        else if (ripreso.archivi != intero.archivi) {
            // The records that differ, by key: the stored bytes of each.
            QStringList diversi;
            QSet<QString> chiavi(intero.archivi.keyBegin(), intero.archivi.keyEnd());
            for (auto i = ripreso.archivi.keyBegin(); i != ripreso.archivi.keyEnd(); ++i) chiavi.insert(*i);
            QStringList ordinate(chiavi.begin(), chiavi.end());
            ordinate.sort();
            // Each where it first differs, its printable characters.
            const auto tratto = [](const QByteArray& b, qsizetype da) {
                QString t = QString::fromLatin1(b.mid(std::max<qsizetype>(0, da - 40), 120));
                t.replace(QRegularExpression("[^ -~]+"), "|");
                return t;
            };
            for (const QString& c : ordinate) {
                const QByteArray a = ripreso.archivi.value(c, "<nessuno>"), b = intero.archivi.value(c, "<nessuno>");
                if (a == b) continue;
                qsizetype da = 0;
                while (da < a.size() && da < b.size() && a[da] == b[da]) ++da;
                diversi << c + ": " + tratto(a, da) + " / intero " + tratto(b, da);
            }
            rotte << "ripristino fermato al passo " + QString::number(k) + " dell'accordo e rifatto: la cartella non è "
                     "quella del ripristino intero: " + diversi.join("; ") + "\nanni dopo l'intero:\n" + anniinteri +
                     "anni dopo quello rifatto:\n" + elencostato(leggistato(dirdati));
        }
        if (ripristinointerrotto(dirdati)) rotte << "ripristino rifatto dopo il passo " + QString::number(k) + " ancora interrotto";
    }
    copiacartella(copia, dirdati);
    return rotte;
}

// The person at the screen: every box answered as the shop would go on,
// kept for the step's line; a failure of the archives kept, to fail the
// seed.
class Commesso : public ui::Risponditore {
public:
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        detti << m.titolo + ": " + m.testo;
        if (m.titolo == "Errore durante operazione sugli archivi") guasti << m.testo;
        if (m.pulsanti == ui::sino || m.pulsanti == ui::sinoannulla) return ui::rsi;
        return ui::rok;
    }
    void beep() override {}
    QStringList detti, guasti;
};

}  // namespace anniripristinati

using namespace anniripristinati;

class AnniRipristinati : public RevisioneProva {
protected:
    void SetUp() override {
        RevisioneProva::SetUp();
        finestreestampe();
        scrivi("ct", "1", recesercizio{});
        scriviprogressivo("conto", 99);
        // The counters of the registrations by hand.
        scriviprogressivo("dati", 0);
        scriviprogressivo("prot1", 0);
        scrivi("cpag", "02", condizioneprova("30 gg", 1, 1));
        conto("00004", "Verdi Anna", "c", "PD", "30 gg");
        // The fixture's year is 2002 here: its archives renamed.
        VmxClose(hpc);
        VmxClose(hpr);
        VmxClose(hciva);
        hpc = hpr = hciva = 0;
        for (const QString& f : QDir(dirdati).entryList({"2003AB*"}, QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::rename(dirdati + f, dirdati + "2002" + f.mid(4))) << f.toStdString();
        ASSERT_EQ(VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword), 0);
        scegli("2002");
    }
    void TearDown() override {
        ui::installarisponditore(nullptr);
        VmxClose(hct);
        hct = 0;
        modo = {};
        euro = 1;
        RevisioneProva::TearDown();
    }

    static void scegli(const QString& a) {
        RevisioneProva::scegli(a);
        mascheradata = "__/__/" + a;
        euro = inlire(a) ? 0 : 1;
    }
    static void chiudi() {
        VmxClose(hpc);
        VmxClose(hpr);
        VmxClose(hct);
        VmxClose(hciva);
        hpc = hpr = hct = hciva = 0;
    }
    static bool esiste(const QString& a) { return QFile::exists(dirdati + a + azienda + "ct.isd"); }
    static QStringList presenti() {
        QStringList p;
        for (const QString& a : anni)
            if (esiste(a)) p << a;
        return p;
    }

    // ---- one run ----
    std::mt19937 caso;
    Commesso commesso;
    Esito esito;
    std::vector<Backup> backup;
    std::map<QString, QDate> giorni;
    std::unique_ptr<QTemporaryDir> zips;
    int passo = 0;

    int tra(int da, int a) { return std::uniform_int_distribution<int>(da, a)(caso); }
    template <class T>
    const T& uno(const std::vector<T>& v) {
        return v[size_t(tra(0, int(v.size()) - 1))];
    }

    // The working year `a` chosen on its next day of work.
    QDate giorno(const QString& a) {
        QDate& g = giorni[a];
        if (!g.isValid()) g = QDate(a.toInt(), 1, 10);
        if (g.dayOfYear() < 350) g = g.addDays(tra(1, 3));
        scegli(a);
        ui::impostaoggi(g);
        ::oggi = g.toString("dd/MM/yyyy");
        return g;
    }
    void passa(const QString& testo) {
        esito.passi << QString::number(passo) + ": " + testo +
                           (commesso.detti.isEmpty() ? "" : " {" + commesso.detti.join(" | ") + "}");
        commesso.detti.clear();
    }

    // A document of option `opzione`: one to three lines of the articles at
    // VAT 20 %.
    Emissione nuovo(qint16 opzione, const QString& numero, const QString& intestatario, const QDate& data) {
        Emissione e = emissione(opzione, numero, intestatario);
        e.data = data.toString("dd/MM/yyyy");
        const int n = tra(1, 3);
        for (int i = 1; i <= n; ++i) {
            static const char* codici[] = {"A1", "B2", "C3"};
            riga(e, i, codici[tra(0, 2)], tra(1, 5), euro == 1 ? tra(100, 30000) / 100.0 : tra(100, 30000) * 10.0);
        }
        totali(e);
        return e;
    }
    static void totali(Emissione& e) {
        qint64 centesimi = 0;
        for (RigaDocumento& r : e.editor.righe) {
            if (r.codice.isEmpty()) continue;
            r.importo = std::llround(r.quantita * r.prezzo * 100) / 100.0;
            centesimi += std::llround(r.importo * 100);
        }
        // In lire the tax is whole lire.
        const qint64 iva = euro == 1 ? (centesimi * 20 + 50) / 100 : (centesimi * 20 + 5000) / 10000 * 100;
        for (size_t j = 1; j < e.editor.iva.size(); ++j) e.editor.iva[j].imponibile = e.editor.iva[j].imposta = {};
        slot(e, 1, centesimi / 100.0, iva / 100.0);
        e.editor.totalemerce = centesimi / 100.0;
        e.editor.totalefattura = (centesimi + iva) / 100.0;
    }

    std::vector<Letto<recdocumento>> documentidi(const QString& a) { return ::tutti<recdocumento>(dirdati + a + azienda + "xx"); }

    void emetti(const QString& a) {
        struct Genere {
            qint16 opzione;
            const char* intestatari[3];
        };
        static const Genere generi[] = {{2, {"Rossi Mario", "Bianchi Luca", "Verdi Anna"}},
                                        {4, {"Rossi Mario", "Bianchi Luca", "Verdi Anna"}},
                                        {9, {"Rossi Mario", "Verdi Anna", "Rossi Mario"}},
                                        {11, {"Fornitore Uno", "Fornitore Uno", "Fornitore Uno"}}};
        const Genere& g = generi[tra(0, 3)];
        const QDate data = giorno(a);
        const OpzioneEmissione& o = *opzioneemissione(g.opzione);
        const qint32 numero = numerodaproporre(o.tipodocumento, progressivo(o.contatore));
        Emissione e = nuovo(g.opzione, QString::number(numero), g.intestatari[tra(0, 2)], data);
        QString linee;
        for (const RigaDocumento& r : e.editor.righe)
            if (!r.codice.isEmpty()) linee += " " + r.codice + " " + QString::number(r.quantita) + " x " + importo(r.prezzo);
        const auto r = registradocumento(e, [] { return true; });
        passa(a + " emette " + o.didascalia + " " + e.numero + " del " + e.data + " a " + e.intestatario + ":" + linee +
              ", totale " + importo(e.editor.totalefattura) + " -> " + QString::number(int(r.esito)));
    }

    void prosegui(const QString& a) {
        std::vector<std::pair<qint16, QString>> aperti;  // previous option, number
        for (const auto& l : documentidi(a)) {
            const auto& n = l.record.numero;
            if (!n[2].isEmpty() && n[4].isEmpty() && n[6].isEmpty()) aperti.push_back({2, n[2]});
            else if (!n[4].isEmpty() && n[6].isEmpty()) aperti.push_back({5, n[4]});
            else if (!n[10].isEmpty() && n[11].isEmpty()) aperti.push_back({6, n[10]});
        }
        if (aperti.empty()) return passa(a + " nulla da proseguire");
        const auto [precedente, numero] = uno(aperti);
        const TipoPrecedente& p = *tipoprecedente(precedente);
        const QDate data = giorno(a);
        Seguito s;
        s.precedente = precedente;
        s.numeroprecedente = QString::number(numero.toInt());
        s.emissione = p.emissioni[size_t(tra(0, int(p.emissioni.size()) - 1))];
        s.numero = QString::number(numeroproposto(*tiposeguito(s.emissione)));
        s.data = data.toString("dd/MM/yyyy");
        s.spedizioneattiva = false;
        const auto r = registraseguito(s, [] { return true; });
        passa(a + " prosegue " + p.didascalia + " " + s.numeroprecedente + " in " + tiposeguito(s.emissione)->didascalia +
              " " + s.numero + " del " + s.data + " -> " + QString::number(int(r.esito)));
    }

    void revisiona(const QString& a) {
        std::vector<std::tuple<qint16, int, qint32>> candidati;  // option, kind, number
        for (const auto& l : documentidi(a)) {
            const auto& n = l.record.numero;
            // The revision window loads an invoice under its option only when
            // it is an accompanying one (caricarevisione): a deferred invoice
            // is never revised there.
            if (!n[6].isEmpty()) {
                if (l.record.fatturaaccomp == 1) candidati.push_back({opzionefattura, 6, n[6].toInt()});
            } else if (!n[2].isEmpty() && n[4].isEmpty()) candidati.push_back({2, 2, n[2].toInt()});
            else if (!n[10].isEmpty() && n[11].isEmpty()) candidati.push_back({11, 10, n[10].toInt()});
        }
        if (candidati.empty()) return passa(a + " nulla da rivedere");
        const auto [opzione, tipo, numero] = uno(candidati);
        giorno(a);
        QString chiave;
        Emissione e = caricata(opzione, tipo, numero, &chiave);
        int righe = 0;
        for (const RigaDocumento& r : e.editor.righe) righe += !r.codice.isEmpty();
        if (righe == 0) return passa(a + " documento senza righe");
        int i = 0;
        for (size_t j = 0; j < e.editor.righe.size(); ++j)
            if (!e.editor.righe[j].codice.isEmpty() && i++ == 0) {
                e.editor.righe[j].quantita = tra(1, 6);
                break;
            }
        totali(e);
        const auto r = registrarevisione(e, chiave, caricato(chiave), [] { return true; });
        for (const auto& l : documentidi(a))
            if (l.chiave == chiave) fatti.riviste.insert(a + " " + chiave + " " + anniripristinati::righe(l.record));
        passa(a + " rivede " + tipidocumento()[size_t(tipo)].codice + " " + QString::number(numero) + " (" + chiave + "): totale " +
              importo(e.editor.totalefattura) + " -> " + QString::number(int(r.esito)));
    }

    void annulla(const QString& a) {
        std::vector<std::pair<qint16, qint32>> candidati;  // cancellation option, number
        for (const auto& l : documentidi(a)) {
            const auto& n = l.record.numero;
            if (!n[6].isEmpty()) candidati.push_back({8, n[6].toInt()});
            else if (!n[4].isEmpty()) candidati.push_back({4, n[4].toInt()});
            else if (!n[11].isEmpty()) candidati.push_back({11, n[11].toInt()});
            else if (!n[10].isEmpty()) candidati.push_back({10, n[10].toInt()});
            else if (!n[2].isEmpty()) candidati.push_back({2, n[2].toInt()});
        }
        if (candidati.empty()) return passa(a + " nulla da annullare");
        const auto [indice, numero] = uno(candidati);
        giorno(a);
        // A copy cancelled in its own year: its original stays carried.
        const qint16 tipo = tipoannullabile(indice)->tipodocumento;
        QStringList copie;
        for (const auto& l : documentidi(a))
            if (l.record.numero[size_t(tipo)].toInt() == numero && !originedi(l.record.riservato43).isEmpty())
                copie << a + " " + originedi(l.record.riservato43).section(u' ', 0, 1);
        std::vector<ScadenzaPagata> pagate;
        avvisiannullamento(indice, numero, pagate);
        const EsitoAnnullamento r = annulladocumento(indice, numero, &pagate);
        if (r == EsitoAnnullamento::annullato)
            for (const QString& c : copie) fatti.annullate.insert(c);
        passa(a + " annulla " + tipoannullabile(indice)->didascalia + " " + QString::number(numero) + " -> " +
              QString::number(int(r)));
    }

    // An amount as typed: "1.230,45"; in lire "1.230".
    static QString battuto(qint64 centesimi) {
        QString intero = QString::number(centesimi / 100);
        for (int i = int(intero.size()) - 3; i > 0; i -= 3) intero.insert(i, u'.');
        if (euro != 1) return intero;
        return intero + "," + QStringLiteral("%1").arg(centesimi % 100, 2, 10, QLatin1Char('0'));
    }
    // A sales invoice registration's one row on the revenue account, at VAT
    // 20 % (in lire whole lire of ten times the figure).
    static void importi(registrazioni::Immissione& r, qint64 centesimi) {
        if (euro != 1) centesimi *= 1000;
        const qint64 iva = euro == 1 ? (centesimi * 20 + 50) / 100 : (centesimi * 20 + 5000) / 10000 * 100;
        r.totale = battuto(centesimi + iva);
        r.valoretotale = (centesimi + iva) / 100.0;
        r.righe = {};
        r.righe[0] = {"Ricavi vendite", battuto(centesimi), "20", battuto(iva), centesimi / 100.0, iva / 100.0};
    }
    const registrazioni::Tipo& vendita() { return registrazioni::tipo(registrazioni::Genere::fatturavendita); }

    // A sales invoice registered by hand, as "Fatture vendita" posts it.
    void registrafattura(const QString& a) {
        const QDate data = giorno(a);
        registrazioni::Immissione r;
        r.datareg = r.datadocumento = data.toString("dd/MM/yyyy");
        r.numero = QString::number(numerodaproporre(6, progressivo("fv1")));
        r.intestatario = tra(0, 1) ? "Rossi Mario" : "Verdi Anna";
        importi(r, tra(1000, 200000));
        const registrazioni::Esito c = registrazioni::controlla(vendita(), r);
        registrazioni::Registrazione g;
        if (c.superato) g = registrazioni::registra(vendita(), r);
        if (g.registrata) registrate.insert(a + " " + g.numreg);
        passa(a + " registra la fattura " + r.numero + " del " + r.datadocumento + " a " + r.intestatario + " di " +
              r.totale + " -> " + (g.registrata ? "registrata " + g.numreg : "rifiutata: " + c.messaggio + g.rifiuto.messaggio));
    }
    // One of them revised to another amount, as its revision window does.
    void rivediregistrazione(const QString& a) {
        std::vector<QString> numreg;
        for (const auto& l : ::tutti<recivavendite>(dirdati + a + azienda + "iv"))
            if (registrate.count(a + " " + l.record.numreg) &&
                std::find(numreg.begin(), numreg.end(), l.record.numreg) == numreg.end())
                numreg.push_back(l.record.numreg);
        if (numreg.empty()) return passa(a + " nessuna registrazione da rivedere");
        const QString n = uno(numreg);
        giorno(a);
        const FatturaRevisione f = caricarevisionefattura(n);
        if (!f.trovata) return passa(a + " registrazione " + n + " non trovata");
        registrazioni::Immissione r;
        r.datareg = f.datareg;
        r.numero = f.numero;
        r.datadocumento = f.datadocumento;
        r.intestatario = f.cliente;
        importi(r, tra(1000, 200000));
        bool fatta = false;
        QString rifiuto;
        if (confermarevisione(vendita(), f, r)) {
            const registrazioni::Esito c = registrazioni::controlla(vendita(), r, f.numreg);
            rifiuto = c.messaggio;
            if (c.superato) {
                const registrazioni::Sostituita so = sostituita(f);
                const registrazioni::Registrazione g = registrazioni::registra(vendita(), r, &so);
                fatta = g.registrata;
                rifiuto += g.rifiuto.messaggio;
                if (fatta) registrate.insert(a + " " + g.numreg);
            }
        }
        passa(a + " rivede la registrazione " + n + " (fattura " + f.numero + ") a " + r.totale + " -> " +
              (fatta ? "registrata" : "rifiutata: " + rifiuto));
    }

    void paga(const QString& a) {
        std::vector<Letto<recscadenzacliente>> aperte;
        for (const auto& l : ::tutti<recscadenzacliente>(dirdati + a + azienda + "sd"))
            if (l.record.datapagamento.isEmpty()) aperte.push_back(l);
        if (aperte.empty()) return passa(a + " nulla da pagare");
        const auto& l = uno(aperte);
        const QDate data = giorno(a);
        const EsitoPagamento r = pagascadenza(false, l.chiave, data.toString("yyyyMMdd"));
        passa(a + " paga " + l.chiave + " (" + rata(l.record) + ", " + importo(l.record.importo) + ") il " +
              data.toString("dd/MM/yyyy") + " -> " + QString::number(int(r)));
    }

    // A carry-over into `a`; then the year after when it says to run its own
    // again.
    void riporta(const QString& a, bool documenti) {
        if (!esiste(a) || a == "2002") return;
        scegli(a);
        QString rifiuto;
        qint64 quanti = -1;
        int r = 0;
        const bool converti = inlire(annovicino(a, -1));
        if (documenti)
            r = int(trasferiscidocumenti(annovicino(a, -1), true, true, nullptr, converti, &rifiuto, {}, &quanti));
        else
            r = int(trasferiscescadenze(annovicino(a, -1), converti, &rifiuto, {}, &quanti));
        if (modo.anteriori) comeanteriori(a);
        passa(a + (documenti ? " Trasferimento documenti" : " Trasferimento scadenzario") + " -> " +
              QString::number(r) + ", " + QString::number(quanti) + (rifiuto.isEmpty() ? "" : " \"" + rifiuto + "\""));
        static const QRegularExpression ancora(QStringLiteral("di nuovo il (?:riporto|trasferimento) nel (\\d{4})"));
        if (const auto m = ancora.match(rifiuto); m.hasMatch()) riporta(m.captured(1), documenti);
    }

    // Every copy of year `a` as the previous release wrote it: its origin
    // the key of its original, the original's fingerprint of that release
    // and the run, nothing more.
    static void comeanteriori(const QString& a) {
        const QString prima = annovicino(a, -1);
        anteriori<recscadenzacliente>(a, "sd", &recscadenzacliente::riservato10,
                                      ::tutti<recscadenzacliente>(dirdati + prima + azienda + "sd"));
        anteriori<recdocumento>(a, "xx", &recdocumento::riservato43, ::tutti<recdocumento>(dirdati + prima + azienda + "xx"));
    }
    template <class R>
    static void anteriori(const QString& a, const char* codice, QString R::*campo, const std::vector<Letto<R>>& originali) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio(codice, a, azienda), 0, 3, h, VmxPassword), 0);
        for (const auto& l : ::tutti<R>(dirdati + a + azienda + codice)) {
            const QStringList origine = originedi(l.record.*campo).split(u' ');
            if (origine.size() < 4 || origine[3].isEmpty()) continue;
            for (const auto& o : originali)
                if (o.chiave == origine[0]) {
                    R r = l.record;
                    impostaorigine(r.*campo, origineriporto(origine[0], improntaanteriore(o.record), origine[2]));
                    EXPECT_EQ(VmxPut(h, l.chiave, r, 2), 0);
                    break;
                }
        }
        VmxClose(h);
    }

    void apri() {
        const QStringList p = presenti();
        const QString ultimo = p.last();
        if (ultimo == "2004") return passa("nessun anno da aprire");
        scegli(ultimo);
        const EsitoNuovoAnno r = aprinuovoanno(annovicino(ultimo, 1), inlire(ultimo));
        passa("apre il " + annovicino(ultimo, 1) + " -> " + QString::number(int(r)));
    }

    void cancella() {
        const QStringList p = presenti();
        const QString ultimo = p.last();
        if (ultimo == "2002") return passa("nessun anno da cancellare");
        scegli("2002");
        const bool r = cancellaanno("Azienda AB", azienda, ultimo, false);
        passa("cancella il " + ultimo + " -> " + (r ? "sì" : "no"));
    }

    QString zipnuovo(const QString& nome) {
        return zips->filePath(QStringLiteral("%1-%2.zip").arg(passo).arg(nome));
    }
    // A backup of each year of `scelti` ("": the whole folder), its files
    // told apart from others of the step by `nome`; kept among the seed's
    // backups, and returned.
    Backup salvaanni(const QString& genere, const QStringList& scelti, const QString& nome = {}) {
        Backup b;
        b.passo = passo;
        b.genere = genere;
        for (const QString& a : scelti) {
            const bool cartella = a.isEmpty();
            const QString base = cartella ? presenti()[0] : a;
            b.zip.push_back({a, zipnuovo((cartella ? QStringLiteral("cartella") : a) + nome)});
            EXPECT_EQ(salvaarchivi(b.zip.back().second, vocibackup(mascherebackup(base, azienda, cartella)), {},
                                   commentobackup(base, azienda, cartella)),
                      codicezip::fatto);
        }
        QStringList quali;
        for (const auto& [a, z] : b.zip) quali << (a.isEmpty() ? "cartella" : a);
        passa("backup " + QString::number(backup.size()) + " (" + b.genere + ": " + quali.join(", ") + ")");
        backup.push_back(b);
        return b;
    }
    void salva() {
        const int g = tra(0, 3);
        const QStringList p = presenti();
        if (g == 3) salvaanni("cartella", {QString()});
        else salvaanni(g == 2 ? "azienda" : "anno", g == 2 ? p : QStringList{p[tra(0, int(p.size()) - 1)]});
    }

    // A restore of `zip`: the box checked against what the agreement
    // changed, then the carry-overs it asks for run in its order.
    bool ripristina(const QString& anno, const QString& zip) {
        chiudi();
        if (interrompi)
            if (const QStringList r = ripresocomeintero(zip, esito.interrotti); !r.isEmpty()) {
                EXPECT_EQ(VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword), 0);
                scegli("2002");
                return guasto(r.join("\n  "));
            }
        const Stato prima = leggistato(dirdati);
        Stato ingresso = prima;
        {
            // The backup's own years, as the restore finds them before it
            // brings the years to agree: extracted where no year is beside them.
            QTemporaryDir solo;
            const EsitoRipristino e = ripristinaarchivi(zip, solo.path() + '/');
            EXPECT_EQ(e.codice, codicezip::fatto);
            for (const QString& a : anni) {
                Anno x = leggianno(solo.path() + '/', a);
                if (x.presente) ingresso[a] = x;
            }
        }
        const EsitoRipristino e = ripristinaarchivi(zip, dirdati);
        QStringList righe = e.mantenuti;
        righe.removeIf([](const QString& r) { return r.startsWith("Archivi comuni"); });
        ++esito.ripristini;
        passa("ripristino di " + (anno.isEmpty() ? QString("cartella") : anno) + " -> " + QString::number(e.codice) +
              (e.rifiuto.isEmpty() ? "" : " \"" + e.rifiuto + "\"") + (righe.isEmpty() ? "" : ": " + righe.join(" / ")) +
              (e.contraddizioni.isEmpty() ? "" : "; nominate: " + e.contraddizioni.join(" / ")));
        EXPECT_EQ(VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword), 0);
        scegli("2002");
        if (e.codice != codicezip::fatto) return guasto("il ripristino non è riuscito");
        const Stato dopo = leggistato(dirdati);
        if (const QStringList r = verificariquadro(prima, ingresso, dopo, righe); !r.isEmpty()) return guasto(r.join("\n  "));
        // What a restore names stays named: the list is kept to be read again.
        const Riquadro q = leggiriquadro(righe);
        nominati.righe += q.altre;
        nominati.righe += e.contraddizioni;
        for (const auto& [anno, riporto] : q.dafare) riporta(anno, riporto == "documenti");
        return true;
    }
    void ripristino() {
        if (backup.empty()) return passa("nessun backup");
        const size_t k = size_t(tra(0, int(backup.size()) - 1));
        const Backup b = backup[k];
        passa("ripristina il backup " + QString::number(k) + " del passo " + QString::number(b.passo));
        ripristinabackup(b);
    }
    // Each file of `b` restored and the years checked; false when a rule
    // broke.
    bool ripristinabackup(const Backup& b) {
        for (const auto& [a, zip] : b.zip) {
            // A year is restored beside the year before it, or not at all.
            if (!a.isEmpty() && a != "2002" && !esiste(annovicino(a, -1))) {
                passa("ripristino del " + a + " saltato: manca il " + annovicino(a, -1));
                continue;
            }
            if ((!ripristina(a, zip) || !verifica()) && !tutte) return false;
        }
        return true;
    }

    // A year restored from before and after its carry-overs in turn, with
    // revisions between: the year `a` and the year before it saved, an
    // invoice or a document of the year before revised (the sale issued or
    // registered anew, at another amount or with other lines), both
    // carry-overs run into `a` and on, an instalment paid or a document
    // continued in a later year, `a` saved again; then the year before
    // restored from before the revision, and `a` from before and from after
    // its carry-overs, in alternation.
    void alterna() {
        const QStringList p = presenti();
        if (p.size() < 2) return passa("nessun anno da alternare");
        const QString a = p[tra(1, int(p.size()) - 1)], v = annovicino(a, -1);
        passa("alterna i ripristini del " + a);
        const Backup primav = salvaanni("anno", {v}, "-prima"), primaa = salvaanni("anno", {a}, "-prima");
        for (int i = tra(1, 3); i > 0; --i) {
            const int c = tra(0, 3);
            if (c == 0) emetti(v);
            else if (c == 1) rivediregistrazione(v);
            else revisiona(v);
        }
        for (QString n = a; esiste(n); n = annovicino(n, 1)) {
            riporta(n, false);
            riporta(n, true);
        }
        const QString ultimo = presenti().last();
        if (tra(0, 1)) paga(ultimo);
        else prosegui(ultimo);
        const Backup dopoa = salvaanni("anno", {a}, "-dopo");
        if (tra(0, 1) && !ripristinabackup(primav)) return;
        // From before, then after, and so on, or the other way round.
        const bool daprima = tra(0, 1);
        for (int i = 0, volte = tra(2, 4); i < volte; ++i)
            if (!ripristinabackup((i % 2 == 0) == daprima ? primaa : dopoa)) return;
    }

    // 2002 sales invoice 4 of 1.032,12 to Verdi Anna ("30 gg"): one
    // instalment. 2003 and 2004 opened, 2003 saved (the backup returned), the
    // instalment carried into 2003; the working company closed. Boxes
    // answered by the shop's person.
    QString fattura4e2003salvato() {
        ui::installarisponditore(&commesso);
        zips = std::make_unique<QTemporaryDir>();
        giorno("2002");
        registrazioni::Immissione r;
        r.datareg = r.datadocumento = "02/12/2002";
        r.numero = "4";
        r.intestatario = "Verdi Anna";
        importi(r, 86010);
        EXPECT_EQ(r.totale, "1.032,12");
        EXPECT_TRUE(registrazioni::controlla(vendita(), r).superato);
        EXPECT_TRUE(registrazioni::registra(vendita(), r).registrata);
        const auto rate = ::tutti<recscadenzacliente>(dirdati + "2002ABsd");
        EXPECT_EQ(rate.size(), 1u);
        apri();
        apri();
        EXPECT_TRUE(esiste("2003") && esiste("2004"));
        const QString zip = zips->filePath("2003.zip");
        EXPECT_EQ(salvaarchivi(zip, vocibackup(mascherebackup("2003", azienda, false)), {},
                               commentobackup("2003", azienda, false)),
                  codicezip::fatto);
        riporta("2003", false);
        EXPECT_EQ(::tutti<recscadenzacliente>(dirdati + "2003ABsd").size(), 1u);
        chiudi();
        return zip;
    }
    // "Ripristino archivi" of `zip` killed as the agreement of 2003 and 2004
    // begins (2002 and 2003 agreed already).
    static void fermatoal2003e2004(const QString& zip) {
        const pid_t pid = fork();
        if (pid == 0) {
            _exit(ripristinaarchivi(zip, dirdati, {}, false, [](const QString& testo, qint64, qint64) {
                      if (testo == testoaccordo("2003", "2004")) kill(getpid(), SIGKILL);
                  }).codice);
        }
        int stato = 0;
        ASSERT_EQ(waitpid(pid, &stato, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(stato));
    }

    Nominati nominati;
    Fatti fatti;
    std::set<QString> registrate;  // "anno numreg" of the registrations made by hand

    // The first rule broken ends the seed; with `tutte` the seed goes on,
    // and every kind of rule broken is counted once.
    bool guasto(const QString& testo) {
        for (const QString& riga : testo.split(u'\n'))
            if (!riga.startsWith("  ") && !riga.startsWith("anni:") && !riga.isEmpty())
                esito.regole.insert(riga.trimmed().section(": ", 0, 0).replace(QRegularExpression("[0-9]+"), "#"));
        if (!esito.riuscito) return false;
        esito.riuscito = false;
        esito.guasto = "dopo il passo " + QString::number(passo) + ": " + testo;
        return false;
    }
    bool tutte = false;
    // Each restore first stopped at each step of its agreement and run again
    // (ripresocomeintero).
    bool interrompi = false;
    bool verifica() {
        if (!esito.riuscito && !tutte) return false;
        if (!commesso.guasti.isEmpty()) {
            const QString g = commesso.guasti.join(" / ");
            commesso.guasti.clear();
            return guasto("errore degli archivi: " + g);
        }
        const Stato s = leggistato(dirdati);
        const QStringList r = verifiche(s, nominati, fatti);
        return r.isEmpty() || guasto(r.join("\n  ") + "\nanni:\n" + elencostato(s));
    }

    // One seed, `passi` steps; stops at the first rule broken.
    Esito corsa(unsigned seme, int passi) {
        caso.seed(seme);
        esito = {};
        backup.clear();
        giorni.clear();
        nominati = {};
        fatti = {};
        registrate.clear();
        commesso.guasti.clear();
        commesso.detti.clear();
        zips = std::make_unique<QTemporaryDir>();
        ui::installarisponditore(&commesso);
        for (passo = 1; passo <= passi && (esito.riuscito || tutte); ++passo) {
            const QStringList p = presenti();
            const QString a = p[tra(0, int(p.size()) - 1)];
            const int c = tra(0, 99);
            if (c < 14) emetti(a);
            else if (c < 19) registrafattura(a);
            else if (c < 30) prosegui(a);
            else if (c < 36) revisiona(a);
            else if (c < 39) rivediregistrazione(a);
            else if (c < 46) annulla(a);
            else if (c < 58) paga(a);
            else if (c < 64) apri();
            else if (c < 67) cancella();
            else if (c < 74) riporta(p[tra(0, int(p.size()) - 1)], false);
            else if (c < 81) riporta(p[tra(0, int(p.size()) - 1)], true);
            else if (c < 88) salva();
            else if (c < 92) alterna();
            else ripristino();
            verifica();
        }
        ui::installarisponditore(nullptr);
        // The backups of this seed go with it.
        zips.reset();
        return esito;
    }

    // The report of a failed seed: what a developer needs to replay it.
    static std::string rapporto(unsigned seme, int passi, const Esito& e) {
        QString t = QStringLiteral("seme %1 (%2 passi): %3\nriprodurre con VESKO_SEME=%1 VESKO_SEMI=1 VESKO_PASSI=%2%4 "
                                   "--gtest_filter=AnniRipristinati.SemiDallAmbiente\npassi:\n")
                        .arg(seme)
                        .arg(passi)
                        .arg(e.guasto,
                             QString(modo.lira ? " VESKO_LIRA=1" : "") + (modo.anteriori ? " VESKO_ANTERIORI=1" : ""));
        for (const QString& p : e.passi) t += "  " + p + "\n";
        return t.toStdString();
    }

    // The company as the fixture makes it again, for the next seed.
    void daccapo() {
        TearDown();
        for (const QString& f : QDir(dirdati).entryList(QDir::Files | QDir::Hidden)) QFile::remove(dirdati + f);
        SetUp();
    }
};

class SemiFissi : public AnniRipristinati, public ::testing::WithParamInterface<unsigned> {};

// A few seeds of 60 steps, each a case of the suite: seeds 8 and 15 broke
// the agreement before the years were judged from both sides (a box that
// opened again what was open, a copy left owed without its original).
TEST_P(SemiFissi, GliAnniSiAccordano) {
    const unsigned seme = GetParam();
    const Esito e = corsa(seme, 60);
    EXPECT_TRUE(e.riuscito) << rapporto(seme, 60, e);
    // Each restored something: the seeds are not idle.
    EXPECT_GT(e.ripristini, 2);
}
INSTANTIATE_TEST_SUITE_P(AnniRipristinati, SemiFissi, ::testing::Values(4u, 5u, 8u, 13u, 15u));

class SemiInterrotti : public AnniRipristinati, public ::testing::WithParamInterface<unsigned> {};

// Two seeds of 50 steps whose every restore is first stopped at each step
// of its agreement and run again: the box and the folder as after the
// whole restore. Run again measuring before on the folder it found, seed 4
// left out a carry-over to run; told afresh the pairs agreed before the
// stop, seed 17 left out the copies they had taken out.
TEST_P(SemiInterrotti, IlRipristinoRifattoDiceCiòCheDiceQuelloIntero) {
    const unsigned seme = GetParam();
    interrompi = true;
    const Esito e = corsa(seme, 50);
    EXPECT_TRUE(e.riuscito) << rapporto(seme, 50, e);
    EXPECT_GT(e.interrotti, 2);
}
INSTANTIATE_TEST_SUITE_P(AnniRipristinati, SemiInterrotti, ::testing::Values(4u, 17u));

class SemiDallaLira : public AnniRipristinati, public ::testing::WithParamInterface<unsigned> {};

// Two seeds of 60 steps with 2002 in lire and every copy as the previous
// release wrote it: no item owed or open in two years, the debt on each
// invoice across the years its total in euro.
TEST_P(SemiDallaLira, GliAnniSiAccordano) {
    const unsigned seme = GetParam();
    modo = {true, true};
    const Esito e = corsa(seme, 60);
    EXPECT_TRUE(e.riuscito) << rapporto(seme, 60, e);
    EXPECT_GT(e.ripristini, 2);
}
INSTANTIATE_TEST_SUITE_P(AnniRipristinati, SemiDallaLira, ::testing::Values(3u, 11u));

// VESKO_SEMI seeds from VESKO_SEME (1) of VESKO_PASSI steps (200); run by
// hand. Without VESKO_SEMI it is passed over. VESKO_LIRA: 2002 in lire;
// VESKO_ANTERIORI: copies as the previous release wrote them.
TEST_F(AnniRipristinati, SemiDallAmbiente) {
    const char* semi = std::getenv("VESKO_SEMI");
    if (!semi) GTEST_SKIP() << "VESKO_SEMI non impostato";
    const unsigned primo = std::getenv("VESKO_SEME") ? unsigned(std::atol(std::getenv("VESKO_SEME"))) : 1u;
    const int passi = std::getenv("VESKO_PASSI") ? std::atoi(std::getenv("VESKO_PASSI")) : 200;
    const int quanti = std::atoi(semi);
    // VESKO_TUTTE: each seed runs to its end, every kind of rule it breaks
    // counted.
    tutte = std::getenv("VESKO_TUTTE") != nullptr;
    interrompi = std::getenv("VESKO_INTERROTTI") != nullptr;
    const Modo scelto{std::getenv("VESKO_LIRA") != nullptr, std::getenv("VESKO_ANTERIORI") != nullptr};
    std::map<QString, int> perregola;
    int falliti = 0, ripristini = 0, interrotti = 0;
    for (int i = 0; i < quanti; ++i) {
        const unsigned seme = primo + unsigned(i);
        if (i > 0) daccapo();
        modo = scelto;
        const Esito e = corsa(seme, passi);
        // With VESKO_STATO, every seed's steps and the years it ends with.
        if (std::getenv("VESKO_STATO"))
            std::cout << rapporto(seme, passi, e) << elencostato(leggistato(dirdati)).toStdString();
        ripristini += e.ripristini;
        interrotti += e.interrotti;
        if (!e.riuscito) {
            ++falliti;
            for (const QString& r : e.regole) ++perregola[r];
            std::cout << rapporto(seme, passi, e) << std::flush;
        }
    }
    std::cout << "semi " << quanti << ", passi " << passi << ", ripristini " << ripristini << ", interrotti e rifatti "
              << interrotti << ", falliti " << falliti << "\n";
    for (const auto& [r, n] : perregola) std::cout << "  " << n << " x " << r.toStdString() << "\n";
    EXPECT_EQ(falliti, 0);
}

// A rule the seeds once broke, as a case of its own: a supplier order
// carried into 2003, a backup of 2002 taken then; 2002 restored from before
// the order, which takes the copy out of 2003; then the later backup
// restored: the order comes back marked carried by a run 2003 still lists,
// while 2003 holds no copy of it. It must be open in 2002 again, to carry,
// or its copy be there.
TEST_F(AnniRipristinati, UnaVoceLaCuiCopiaFuToltaNonTornaRiportataSenzaCopia) {
    ui::installarisponditore(&commesso);
    zips = std::make_unique<QTemporaryDir>();
    const auto salva2002 = [this](const QString& nome) {
        const QString zip = zips->filePath(nome + ".zip");
        EXPECT_EQ(salvaarchivi(zip, vocibackup(mascherebackup("2002", azienda, false)), {},
                               commentobackup("2002", azienda, false)),
                  codicezip::fatto);
        return zip;
    };
    const QString prima = salva2002("prima");
    Emissione e = nuovo(11, "1", "Fornitore Uno", giorno("2002"));
    ASSERT_EQ(registradocumento(e, [] { return true; }).esito, EsitoRegistrazione::registrato);
    scegli("2002");
    ASSERT_EQ(aprinuovoanno("2003", false), EsitoNuovoAnno::aperto);
    riporta("2003", true);
    const QString dopo = salva2002("dopo");
    ASSERT_TRUE(ripristina("2002", prima)) << esito.guasto.toStdString();
    EXPECT_TRUE(esito.passi.join("\n").contains("tolti dal 2003")) << esito.passi.join("\n").toStdString();
    ASSERT_TRUE(ripristina("2002", dopo)) << esito.guasto.toStdString();
    EXPECT_TRUE(verifica()) << esito.guasto.toStdString() << "\n" << esito.passi.join("\n").toStdString();
    ui::installarisponditore(nullptr);
}

namespace anniripristinati {

// Every deadline open in its year (unpaid, not carried) across the years:
// "anno importo scadenza".
QStringList rateaperte(const Stato& s) {
    QStringList r;
    for (const QString& a : anni) {
        if (!presente(s, a)) continue;
        for (const auto& l : s.at(a).sd)
            if (l.record.datapagamento.isEmpty() && !riportato(s, a, l.record.riservato10))
                r << a + " " + importo(l.record.importo) + " " + l.record.datascadenza;
    }
    return r;
}

// Every confirmation or supplier order open in its year (not continued, not
// transferred) across the years: "anno nome: righe".
QStringList documentiaperti(const Stato& s) {
    QStringList r;
    for (const QString& a : anni) {
        if (!presente(s, a)) continue;
        for (const auto& l : s.at(a).xx)
            if (ordine(l.record) && !proseguito(l.record) && !riportato(s, a, l.record.riservato43))
                r << a + " " + nomedocumento(l.record) + " " + righe(l.record);
    }
    return r;
}

}  // namespace anniripristinati

class CopiaDiUnAltra : public AnniRipristinati {
protected:
    void SetUp() override {
        AnniRipristinati::SetUp();
        ui::installarisponditore(&commesso);
        zips = std::make_unique<QTemporaryDir>();
    }
    // "Backup archivi" of year `a`.
    QString salvaanno(const QString& a, const QString& nome) {
        const QString zip = zips->filePath(nome + ".zip");
        EXPECT_EQ(salvaarchivi(zip, vocibackup(mascherebackup(a, azienda, false)), {}, commentobackup(a, azienda, false)),
                  codicezip::fatto);
        return zip;
    }
    // Today `data` (dd/mm/yyyy) in its year.
    static void oggiil(const QString& data) {
        scegli(data.right(4));
        ui::impostaoggi(QDate::fromString(data, "dd/MM/yyyy"));
        ::oggi = data;
    }
    // 2003 and 2004 opened, 2003 saved (the backup returned), the
    // carry-over of kind `documenti` run in 2003 and in 2004.
    QString aprisalvaeriporta(bool documenti) {
        scegli("2002");
        EXPECT_EQ(aprinuovoanno("2003", false), EsitoNuovoAnno::aperto);
        scegli("2003");
        EXPECT_EQ(aprinuovoanno("2004", false), EsitoNuovoAnno::aperto);
        const QString y = salvaanno("2003", "Y");
        riporta("2003", documenti);
        riporta("2004", documenti);
        return y;
    }
    // "Fattura accompagnatoria" 1 to Verdi Anna ("30 gg") on 01/12/2002, 2
    // x 76,49 less 33 % at VAT 10: 102,50 + 10,25 = 112,75.
    void fattura1() {
        oggiil("01/12/2002");
        Emissione e = emissione(opzionefattura, "1", "Verdi Anna");
        e.data = "01/12/2002";
        riga(e, 1, "A1", 2, 76.49, "10");
        e.editor.righe[1].sconto1 = -33;
        e.editor.righe[1].importo = 102.50;
        slot(e, 2, 102.50, 10.25);
        e.editor.totalemerce = 102.50;
        e.editor.totalefattura = 112.75;
        ASSERT_EQ(registradocumento(e, [] { return true; }).esito, EsitoRegistrazione::registrato);
    }
    // Document 1 of kind `tipo` revised on 05/12/2002 under option
    // `opzione` as `cambia` changes it.
    void rivedi(qint16 opzione, int tipo, const std::function<void(Emissione&)>& cambia) {
        oggiil("05/12/2002");
        QString chiave;
        Emissione r = caricata(opzione, tipo, 1, &chiave);
        cambia(r);
        ASSERT_EQ(registrarevisione(r, chiave, caricato(chiave), [] { return true; }).esito, EsitoRevisione::registrato);
    }
    // Supplier order 1 of Fornitore Uno on `data` (dd/mm/yyyy): 2 x A1 at
    // 10,00.
    void ordine1(const QString& data) {
        oggiil(data);
        Emissione e = emissione(11, "1", "Fornitore Uno");
        e.data = data;
        riga(e, 1, "A1", 2, 10);
        totali(e);
        ASSERT_EQ(registradocumento(e, [] { return true; }).esito, EsitoRegistrazione::registrato);
    }
    // What the steps said, for a failure.
    std::string passifatti() const { return esito.passi.join("\n").toStdString(); }
};

// "Fattura accompagnatoria" 1 to Verdi Anna ("30 gg") on 01/12/2002, 2 x
// 76,49 less 33 % at VAT 10: 102,50 + 10,25 = 112,75, one instalment; 2002
// saved (X); the invoice revised to 5,75 pieces: 294,68 + 29,47 = 324,15.
// 2003 and 2004 opened, 2003 saved (Y, no deadline yet); the 324,15
// carried into 2003 and 2004 and paid there on 21/12/2004. X restored: the
// 2003 copy leaves, the paid one is named, both carry-overs run as the box
// asks; Y restored and the carry-overs run: 2003 gives its new copy of the
// 112,75 the key the 324,15 copy once had. The paid copy of the 324,15 is
// no copy of it: the 112,75 is carried into 2004, owed there and open in
// no other year.
TEST_F(CopiaDiUnAltra, UnaRataRiportataDopoDueRipristiniNonPassaPerLaCopiaPagataDiUnAltra) {
    ASSERT_NO_FATAL_FAILURE(fattura1());
    EXPECT_EQ(rateaperte(leggistato(dirdati)), QStringList({"2002 112.75 20030101"}));
    const QString x = salvaanno("2002", "X");
    ASSERT_NO_FATAL_FAILURE(rivedi(opzionefattura, 6, [](Emissione& r) {
        r.editor.righe[1].quantita = 5.75;
        r.editor.righe[1].importo = 294.68;
        slot(r, 2, 294.68, 29.47);
        r.editor.totalemerce = 294.68;
        r.editor.totalefattura = 324.15;
    }));
    EXPECT_EQ(rateaperte(leggistato(dirdati)), QStringList({"2002 324.15 20030101"}));
    const QString y = aprisalvaeriporta(false);
    EXPECT_EQ(rateaperte(leggistato(dirdati)), QStringList({"2004 324.15 20030101"}));
    oggiil("21/12/2004");
    const auto copie = ::tutti<recscadenzacliente>(dirdati + "2004ABsd");
    ASSERT_EQ(copie.size(), 1u);
    ASSERT_EQ(pagascadenza(false, copie[0].chiave, "20041221"), EsitoPagamento::pagata);
    ASSERT_TRUE(verifica()) << esito.guasto.toStdString();

    ASSERT_TRUE(ripristina("2002", x)) << esito.guasto.toStdString() << "\n" << passifatti();
    EXPECT_TRUE(esito.passi.join("\n").contains(
        QString::fromUtf8("Scadenze riportate dal 2002 tolte dal 2003 perché non presenti nel 2002: 1")))
        << passifatti();
    EXPECT_TRUE(verifica()) << esito.guasto.toStdString();
    EXPECT_EQ(rateaperte(leggistato(dirdati)), QStringList({"2004 112.75 20030101"})) << passifatti();

    ASSERT_TRUE(ripristina("2003", y)) << esito.guasto.toStdString() << "\n" << passifatti();
    riporta("2004", false);
    EXPECT_TRUE(verifica()) << esito.guasto.toStdString() << "\n" << passifatti();
    const Stato s = leggistato(dirdati);
    // 2002's and 2003's instalment carried on, owed in 2004 alone, beside
    // the paid copy of the 324,15 named before.
    EXPECT_EQ(rateaperte(s), QStringList({"2004 112.75 20030101"})) << passifatti() << elencostato(s).toStdString();
    QStringList in2004;
    for (const auto& l : s.at("2004").sd)
        in2004 << importo(l.record.importo) + (l.record.datapagamento.isEmpty() ? "" : " pagata " + l.record.datapagamento);
    in2004.sort();
    EXPECT_EQ(in2004, QStringList({"112.75", "324.15 pagata 20041221"})) << elencostato(s).toStdString();
    scegli("2003");
    ASSERT_EQ(s.at("2003").sd.size(), 1u);
    EXPECT_EQ(scadenzariportata(s.at("2003").sd[0].record), "2004");
}

// Supplier order 1 of Fornitore Uno in 2002, 2 x A1; 2002 saved (X); the
// order revised to 5 x A1, its party, number and date kept. 2003 and 2004
// opened, 2003 saved (Y); the order transferred into 2003 and 2004 and its
// goods received in 2004. X restored, the transfers run as the box asks; Y
// restored and the transfers run: 2003's new copy of the 2 x A1 takes the
// key the 5 x A1 copy had. The order received in 2004 is no copy of it:
// the 2 x A1 is transferred into 2004 and open there alone, A1 ordered
// there by its 2 pieces.
TEST_F(CopiaDiUnAltra, UnOrdineConAltreRigheNonPassaPerLaCopiaDiUnAltro) {
    ASSERT_NO_FATAL_FAILURE(ordine1("02/12/2002"));
    const QString x = salvaanno("2002", "X");
    ASSERT_NO_FATAL_FAILURE(rivedi(11, 10, [](Emissione& r) {
        r.editor.righe[1].quantita = 5;
        totali(r);
    }));
    EXPECT_EQ(documentiaperti(leggistato(dirdati)), QStringList({"2002 ordine fornitore 1 del 20021202 00003: A1 5"}));
    const QString y = aprisalvaeriporta(true);
    EXPECT_EQ(documentiaperti(leggistato(dirdati)), QStringList({"2004 ordine fornitore 1 del 20021202 00003: A1 5"}));
    oggiil("15/12/2004");
    prosegui("2004");
    EXPECT_EQ(documentiaperti(leggistato(dirdati)), QStringList()) << passifatti();
    ASSERT_TRUE(verifica()) << esito.guasto.toStdString();

    ASSERT_TRUE(ripristina("2002", x)) << esito.guasto.toStdString() << "\n" << passifatti();
    EXPECT_TRUE(verifica()) << esito.guasto.toStdString();
    // Its copy takes the next number free in 2004, which holds the 1.
    EXPECT_EQ(documentiaperti(leggistato(dirdati)), QStringList({"2004 ordine fornitore 2 del 20021202 00003: A1 2"}))
        << passifatti();

    ASSERT_TRUE(ripristina("2003", y)) << esito.guasto.toStdString() << "\n" << passifatti();
    riporta("2004", true);
    EXPECT_TRUE(verifica()) << esito.guasto.toStdString() << "\n" << passifatti();
    const Stato s = leggistato(dirdati);
    EXPECT_EQ(documentiaperti(s), QStringList({"2004 ordine fornitore 2 del 20021202 00003: A1 2"}))
        << passifatti() << elencostato(s).toStdString();
    for (const auto& l : s.at("2004").ma) {
        if (l.chiave.trimmed() == "A1") {
            EXPECT_EQ(l.record.ordinato, 2);
        }
    }
    scegli("2003");
    ASSERT_EQ(s.at("2003").xx.size(), 1u);
    EXPECT_EQ(documentotrasferito(s.at("2003").xx[0].record), "2004");
}

// The instalment of 112,75 carried into 2003 and on into 2004: 2002 refuses
// it naming 2004. 2003's record under the key 2002's mark names then
// rewritten as written by another run 2003 lists (a key 2003 gave again):
// it is no copy of the instalment, and 2002 no longer follows it on into
// 2004; the instalment stays carried, into 2003.
TEST_F(CopiaDiUnAltra, IlRifiutoSegueSoloLaCopiaScrittaDallaCorsa) {
    ASSERT_NO_FATAL_FAILURE(fattura1());
    aprisalvaeriporta(false);
    scegli("2002");
    const auto rate = tutti<recscadenzacliente>("sd");
    ASSERT_EQ(rate.size(), 1u);
    EXPECT_EQ(scadenzariportata(rate[0].record), "2004");
    {
        qint32 ct = 0, sd = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("ct", "2003", azienda), 0, 3, ct, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("sd", "2003", azienda), 0, 3, sd, VmxPassword), 0);
        recesercizio e;
        QString trovata, chiave;
        ASSERT_EQ(VmxGet(ct, 0, 1, "1", trovata, chiave, e), 0);
        e.riservato3 = e.riservato3.isEmpty() ? QStringLiteral("c9") : e.riservato3 + " c9";
        ASSERT_EQ(VmxPut(ct, "1", e, 2), 0);
        const QString copia = segnodi(rate[0].record.riservato10).section(' ', 2, 2);
        recscadenzacliente c;
        ASSERT_EQ(VmxGet(sd, 0, 1, copia, trovata, chiave, c), 0);
        const QString origine = originedi(c.riservato10);
        QStringList parti = origine.split(' ');
        parti[2] = "c9";
        impostaorigine(c.riservato10, parti.join(' '));
        ASSERT_EQ(VmxPut(sd, copia, c, 2), 0);
        VmxClose(ct);
        VmxClose(sd);
    }
    scegli("2002");
    EXPECT_EQ(scadenzariportata(rate[0].record), "2003");
}

// ---- copies written by the previous release, from a year in lire ----------------

class DallaLira : public CopiaDiUnAltra {
protected:
    // The fixture's year is 2001 here, kept in lire.
    void SetUp() override {
        CopiaDiUnAltra::SetUp();
        chiudi();
        for (const QString& f : QDir(dirdati).entryList({"2002AB*"}, QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::rename(dirdati + f, dirdati + "2001" + f.mid(4))) << f.toStdString();
        ASSERT_EQ(VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword), 0);
        euro = 0;
        scegli("2001");
    }
    void TearDown() override {
        euro = 1;
        CopiaDiUnAltra::TearDown();
    }
    // Sales invoice 4 of 1.032.128 lire to Verdi Anna ("30 gg") registered
    // on 01/12/2001: one instalment due 01/01/2002. 2002 opened with "Converti
    // in Euro", 2001 saved (returned), "Trasferimento scadenzario" run in
    // 2002: 533,05. The copy then rewritten as the previous release wrote
    // it, its origin naming only the party and the invoice.
    QString fattura4riportata() {
        oggiil("01/12/2001");
        registrazioni::Immissione r;
        r.datareg = r.datadocumento = "01/12/2001";
        r.numero = "4";
        r.intestatario = "Verdi Anna";
        r.totale = "1.032.128";
        r.valoretotale = 1032128;
        r.righe[0] = {"Ricavi vendite", "860.107", "20", "172.021", 860107, 172021};
        const registrazioni::Esito c = registrazioni::controlla(vendita(), r);
        EXPECT_TRUE(c.superato) << c.messaggio.toStdString();
        EXPECT_TRUE(registrazioni::registra(vendita(), r).registrata);
        const auto rate = ::tutti<recscadenzacliente>(dirdati + "2001ABsd");
        EXPECT_EQ(rate.size(), 1u);
        if (rate.size() == 1) {
            EXPECT_EQ(rate[0].record.importo, 1032128);
            EXPECT_EQ(rate[0].record.datascadenza, "20020101");
        }
        EXPECT_EQ(aprinuovoanno("2002", true), EsitoNuovoAnno::aperto);
        const QString x = salvaanno("2001", "2001");
        euro = 1;
        oggiil("05/01/2002");
        EXPECT_EQ(trasferiscescadenze("2001", true), EsitoTrasferimento::trasferito);
        const QString nome = dirdati + "2002ABsd";
        const auto copie = ::tutti<recscadenzacliente>(nome);
        EXPECT_EQ(copie.size(), 1u);
        if (copie.size() != 1) return x;
        recscadenzacliente copia = copie[0].record;
        EXPECT_DOUBLE_EQ(copia.importo, 533.05);
        const QString origine = originedi(copia.riservato10);
        impostaorigine(copia.riservato10, origineriporto(origine.section(' ', 0, 0), improntaanteriore(copia),
                                                         origine.section(' ', 2, 2)));
        scrivi2002(copie[0].chiave, copia);
        return x;
    }
    static void scrivi2002(const QString& chiave, const recscadenzacliente& r) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("sd", "2002", azienda), 0, 3, h, VmxPassword), 0);
        EXPECT_EQ(VmxPut(h, chiave, r, 2), 0);
        VmxClose(h);
    }
    // "Ripristino archivi" of `zip`: the box's lines and the print.
    EsitoRipristino ripristinadaqui(const QString& zip) {
        chiudi();
        EsitoRipristino e = ripristinaarchivi(zip, dirdati);
        e.mantenuti.removeIf([](const QString& r) { return r.startsWith("Archivi comuni"); });
        EXPECT_EQ(VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword), 0);
        scegli("2002");
        return e;
    }
    // 2002's instalments: "importo scadenza [pagata il]".
    static QStringList rate2002() {
        QStringList r;
        for (const auto& l : ::tutti<recscadenzacliente>(dirdati + "2002ABsd"))
            r << importo(l.record.importo) + " " + l.record.datascadenza +
                     (l.record.datapagamento.isEmpty() ? "" : " pagata il " + l.record.datapagamento);
        return r;
    }
};

// Invoice 4's copy of 533,05, as the previous release wrote it, moved in
// 2002 from 01/01/2002 to 10/01/2002 ("Variazione scadenzario"), then paid
// there or not; the 2001 backup from before the carry-over restored. The
// copy still stands for the instalment: 2001 holds it as carried, the print
// names the change in 2002, and "Trasferimento scadenzario" run again
// carries nothing: 2002 owes the 533,05 once, or nothing once it is paid.
TEST_F(DallaLira, UnaCopiaDellaVersionePrecedenteModificataNelSuoAnnoNonSiRiportaDueVolte) {
    for (const bool pagata : {false, true}) {
        SCOPED_TRACE(pagata ? "pagata" : "aperta");
        if (pagata) {
            TearDown();
            for (const QString& f : QDir(dirdati).entryList(QDir::Files | QDir::Hidden)) QFile::remove(dirdati + f);
            SetUp();
        }
        const QString x = fattura4riportata();
        oggiil("08/01/2002");
        const QStringList righe = scansionescadenze("01/01/2002", {false, Filtro::nessuno, 10, Coda::variazione});
        ASSERT_EQ(righe.size(), 1) << righe.join("\n").toStdString();
        const QString riga = righe[0];
        ASSERT_EQ(variascadenza(false, riga, 533.05, "20020110"), EsitoVariazione::variata);
        if (pagata) {
            oggiil("15/01/2002");
            ASSERT_EQ(pagascadenza(false, ::tutti<recscadenzacliente>(dirdati + "2002ABsd").at(0).chiave, "20020115"),
                      EsitoPagamento::pagata);
        }
        const QStringList prima = rate2002();
        EXPECT_EQ(prima, QStringList({pagata ? "533.05 20020110 pagata il 20020115" : "533.05 20020110"}));
        const EsitoRipristino e = ripristinadaqui(x);
        ASSERT_EQ(e.codice, codicezip::fatto);
        EXPECT_EQ(e.mantenuti, QStringList({QString::fromUtf8("Voci in contraddizione tra il 2001 e il 2002: 1; sono "
                                                              "elencate nella stampa che segue")}));
        EXPECT_EQ(e.contraddizioni,
                  QStringList({QString::fromUtf8("Scadenza del cliente Verdi Anna, fattura n. 4 del 01/12/2001, 533,05 "
                                                 "al 10/01/2002: nel 2001 riportata, nel 2002 modificata") +
                               (pagata ? " e pagata il 15/01/2002" : "") +
                               "; da correggere con Variazione scadenzario nel 2002"}));
        oggiil("20/01/2002");
        qint64 quanti = -1;
        EXPECT_EQ(trasferiscescadenze("2001", true, nullptr, {}, &quanti), EsitoTrasferimento::trasferito);
        EXPECT_EQ(quanti, 0);
        EXPECT_EQ(rate2002(), prima);
        scegli("2001");
        const auto rate = ::tutti<recscadenzacliente>(dirdati + "2001ABsd");
        ASSERT_EQ(rate.size(), 1u);
        EXPECT_EQ(scadenzariportata(rate[0].record), "2002");
    }
}

// Supplier order 1 of Fornitore Uno of 02/12/2001 (2 x A1 at 10,00)
// transferred into 2002 and on into 2003; 2003 saved (Z), the copy revised
// there to 3 x A1, 2003 saved again (Y) and deleted; in 2002 the order
// continued by "Bolla carico" 1; 2003 opened again. Z restored: its
// untouched copy leaves 2003, the order's mark freed. Y restored: the
// revised copy stands, open, and is named. The 2002 order is known as
// carried into 2003 again: cancelling or revising "Bolla carico" 1 in 2002,
// which would open it beside its copy, is refused naming 2003, and nothing
// is written.
TEST_F(DallaLira, UnaProsecuzioneNelVecchioAnnoNonSiAnnullaMentreLaCopiaEAperta) {
    euro = 1;
    ASSERT_NO_FATAL_FAILURE(ordine1("02/12/2001"));
    ASSERT_EQ(aprinuovoanno("2002", false), EsitoNuovoAnno::aperto);
    scegli("2002");
    ASSERT_EQ(aprinuovoanno("2003", false), EsitoNuovoAnno::aperto);
    for (const QString a : {"2002", "2003"}) {
        scegli(a);
        ASSERT_EQ(trasferiscidocumenti(annovicino(a, -1), true, true), EsitoTrasferimentoDocumenti::trasferito);
    }
    const QString z = salvaanno("2003", "2003-z");
    {
        oggiil("05/01/2003");
        QString chiave;
        Emissione r = caricata(11, 10, 1, &chiave);
        r.editor.righe[1].quantita = 3;
        totali(r);
        ASSERT_EQ(registrarevisione(r, chiave, caricato(chiave), [] { return true; }).esito, EsitoRevisione::registrato);
    }
    const QString y = salvaanno("2003", "2003");
    scegli("2001");
    ASSERT_TRUE(cancellaanno("Azienda AB", azienda, "2003", false));
    oggiil("10/12/2002");
    Seguito b;
    b.precedente = 6;
    b.numeroprecedente = "1";
    b.emissione = 7;
    b.numero = "1";
    b.data = "10/12/2002";
    b.spedizioneattiva = false;
    ASSERT_EQ(registraseguito(b, [] { return true; }).esito, EsitoRegistrazione::registrato);
    ASSERT_EQ(aprinuovoanno("2003", false), EsitoNuovoAnno::aperto);
    EXPECT_EQ(ripristinadaqui(z).mantenuti,
              QStringList({QString::fromUtf8("Documenti trasferiti dal 2002 tolti dal 2003 perché proseguiti nel 2002: 1")}));
    const EsitoRipristino r = ripristinadaqui(y);
    ASSERT_EQ(r.codice, codicezip::fatto);
    EXPECT_EQ(r.contraddizioni,
              QStringList({QString::fromUtf8("Ordine a fornitore n. 1 del 02/12/2001 di Fornitore Uno, 36,00: nel 2002 "
                                             "proseguito, nel 2003 aperto e modificato; da correggere con Annullamento documento "
                                             "nel 2003")}))
        << r.contraddizioni.join("\n").toStdString() << "\n" << r.mantenuti.join("\n").toStdString();
    const auto nel2002 = [] {
        QStringList d;
        for (const auto& l : ::tutti<recdocumento>(dirdati + "2002ABxx"))
            d << l.record.numero[10] + " " + l.record.numero[11] + " " + l.record.riservato43.section('|', 0, 0).section(' ', 0, 0);
        return d;
    };
    const QStringList prima = nel2002();
    EXPECT_EQ(prima, QStringList({"00001 00001 2003"})) << prima.join("\n").toStdString();
    const QString rifiuto = QString::fromUtf8("Il documento è stato trasferito nell'anno 2003: ");
    scegli("2002");
    commesso.detti.clear();
    EXPECT_EQ(annulladocumento(11, 1), EsitoAnnullamento::riportato);
    EXPECT_EQ(commesso.detti, QStringList({"Errore: " + rifiuto + "annullarlo nel 2003"})) << commesso.detti.join("\n").toStdString();
    EXPECT_EQ(rifiutoannullamento(11, 1), rifiuto + "annullarlo nel 2003");
    commesso.detti.clear();
    QString chiave;
    Emissione rev = caricata(12, 11, 1, &chiave);
    rev.editor.righe[1].quantita = 1;
    totali(rev);
    EXPECT_NE(registrarevisione(rev, chiave, caricato(chiave), [] { return true; }).esito, EsitoRevisione::registrato);
    EXPECT_EQ(commesso.detti, QStringList({"Errore: " + rifiuto + "modificarlo nel 2003"})) << commesso.detti.join("\n").toStdString();
    EXPECT_EQ(nel2002(), prima);
    EXPECT_EQ(documentiaperti(leggistato(dirdati)), QStringList({"2003 ordine fornitore 1 del 20011202 00003: A1 3"}));
}

// 2002 sales invoice 4 of 1.032,12 to a customer paying at 30 days: one
// instalment. 2003 and 2004 opened, a backup of 2003, the instalment carried
// into 2003, that backup restored: the whole restore says the instalment is
// open again in 2002 and to run the carry-over again. Stopped as the
// agreement of 2003 and 2004 begins (2002 and 2003 agreed already), the
// program says so; run again with the same file through the window, the
// restore says the same and leaves the same folder.
TEST_F(AnniRipristinati, UnRipristinoFermatoERifattoDiceCiòCheDiceQuelloIntero) {
    const QString zip = fattura4e2003salvato();
    if (HasFatalFailure()) return;
    QTemporaryDir aparte;
    const QString copia = aparte.path() + '/';
    copiacartella(dirdati, copia);

    // "Ripristino archivi" of that backup through its window: what its box
    // says.
    const auto ripristinadallafinestra = [&] {
        commesso.detti.clear();
        Back2 w;
        w.findChild<QLineEdit*>("text1")->setText(zip);
        QTest::mouseClick(w.findChild<QPushButton*>("Command2"), Qt::LeftButton);
        const QStringList detti = commesso.detti;
        commesso.detti.clear();
        return detti;
    };
    const QStringList intero = ripristinadallafinestra();
    ASSERT_EQ(intero.size(), 1) << intero.join("\n").toStdString();
    EXPECT_TRUE(intero[0].startsWith("Vesko: Ripristino effettuato\n")) << intero[0].toStdString();
    EXPECT_TRUE(intero[0].endsWith("\nScadenze del 2002 di nuovo aperte nel 2002: 1; riportarle eseguendo di nuovo "
                                   "Trasferimento scadenzario nel 2003"))
        << intero[0].toStdString();
    const auto cartellaintera = recordcartella(dirdati);

    copiacartella(copia, dirdati);
    ASSERT_NO_FATAL_FAILURE(fermatoal2003e2004(zip));
    // What start-up and the company choice say.
    EXPECT_FALSE(archiviusabili(dirdati));
    EXPECT_EQ(commesso.detti, QStringList({"Ripristino archivi: Il ripristino degli archivi è stato interrotto: eseguirlo "
                                           "di nuovo"}));
    EXPECT_EQ(ripristinadallafinestra(), intero);
    EXPECT_FALSE(ripristinointerrotto(dirdati));
    EXPECT_EQ(recordcartella(dirdati), cartellaintera);
    EXPECT_EQ(QDir(dirdati).entryList({"ripristino*"}, QDir::Files), QStringList());
    EXPECT_EQ(VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword), 0);
    scegli("2002");
    ui::installarisponditore(nullptr);
}

// The same restore stopped as the agreement of 2003 and 2004 begins, then
// what it kept spoilt: the mark or the pairs judged beside it cut in half,
// emptied or with a byte changed. Run again, the restore leaves the folder
// as the whole one, says that what changed cannot be told, counts nothing,
// and names the carry-over to run; a further stop and run again says the
// same. The carry-over run then carries the instalment once.
TEST_F(AnniRipristinati, UnRipristinoRifattoSenzaLoStatoSalvatoLoDiceENominaIRiporti) {
    const QString zip = fattura4e2003salvato();
    if (HasFatalFailure()) return;
    QTemporaryDir aparte;
    const QString copia = aparte.path() + '/';
    copiacartella(dirdati, copia);
    // The box's lines after the one on the installation archives.
    const auto righe = [](const EsitoRipristino& e) {
        QStringList r = e.mantenuti;
        r.removeIf([](const QString& l) { return l.startsWith("Archivi comuni"); });
        return r;
    };
    const EsitoRipristino intero = ripristinaarchivi(zip, dirdati);
    ASSERT_EQ(righe(intero), QStringList({QString::fromUtf8("Scadenze del 2002 di nuovo aperte nel 2002: 1; riportarle "
                                                               "eseguendo di nuovo Trasferimento scadenzario nel 2003")}))
        << intero.mantenuti.join("\n").toStdString();
    const auto cartellaintera = recordcartella(dirdati);
    const QStringList detto = {
        QString::fromUtf8("Ciò che il ripristino interrotto aveva salvato non si legge: i cambiamenti negli anni non si "
                          "possono elencare; i trasferimenti da eseguire portano solo ciò che non hanno già portato"),
        QString::fromUtf8("Da eseguire, in quest'ordine: Trasferimento scadenzario nel 2003")};
    struct Guasto {
        const char* file;
        const char* come;
    };
    for (const Guasto& g : {Guasto{"ripristino.interrotto", "tagliato"}, Guasto{"ripristino.interrotto", "vuoto"},
                            Guasto{"ripristino.interrotto", "guastato"}, Guasto{"ripristino.accordi", "tagliato"},
                            Guasto{"ripristino.accordi", "vuoto"}, Guasto{"ripristino.accordi", "guastato"}}) {
        SCOPED_TRACE(std::string(g.file) + " " + g.come);
        copiacartella(copia, dirdati);
        ASSERT_NO_FATAL_FAILURE(fermatoal2003e2004(zip));
        QFile f(dirdati + g.file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray b = f.readAll();
        ASSERT_GT(b.size(), 40);
        if (QByteArrayView(g.come) == "tagliato") b.truncate(b.size() / 2);
        else if (QByteArrayView(g.come) == "vuoto") b.clear();
        else b[b.size() / 2] = char(b[b.size() / 2] ^ 0x20);
        ASSERT_TRUE(f.resize(0) && f.seek(0) && f.write(b) == b.size());
        f.close();
        const EsitoRipristino rifatto = ripristinaarchivi(zip, dirdati);
        EXPECT_EQ(rifatto.codice, codicezip::fatto);
        EXPECT_EQ(righe(rifatto), detto) << rifatto.mantenuti.join("\n").toStdString();
        EXPECT_EQ(recordcartella(dirdati), cartellaintera);
        EXPECT_FALSE(ripristinointerrotto(dirdati));
    }
    // Stopped again after a run again over a spoilt mark: still not known.
    copiacartella(copia, dirdati);
    ASSERT_NO_FATAL_FAILURE(fermatoal2003e2004(zip));
    {
        QFile f(dirdati + "ripristino.interrotto");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.resize(0));
    }
    ASSERT_NO_FATAL_FAILURE(fermatoal2003e2004(zip));
    EXPECT_EQ(righe(ripristinaarchivi(zip, dirdati)), detto);
    EXPECT_EQ(recordcartella(dirdati), cartellaintera);
    EXPECT_EQ(VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword), 0);
    scegli("2003");
    qint64 quanti = -1;
    EXPECT_EQ(trasferiscescadenze("2002", false, nullptr, {}, &quanti), EsitoTrasferimento::trasferito);
    EXPECT_EQ(quanti, 1);
    EXPECT_EQ(rateaperte(leggistato(dirdati)), QStringList({"2003 1032.12 20030102"})) << rateaperte(leggistato(dirdati)).join(" ").toStdString();
    ui::installarisponditore(nullptr);
}
