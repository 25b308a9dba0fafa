#include "year_end/accordoanni.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <tuple>
#include <type_traits>

#include "companies/archiviazienda.h"
#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/giacenze.h"
#include "archives/progressivi.h"
#include "archives/riporti.h"
#include "archives/scadenze.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"
#include "printing/pagine.h"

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

// How far the agreement got, reported now and then: records of the pairs
// read, then records written, each under the words of its pair.
struct Passi {
    const AvanzamentoAccordo& avanzamento;
    QString testo;
    qint64 fatti = 0, totale = 0;
    void riporta() const {
        if (avanzamento) avanzamento(testo, std::min(fatti, totale), totale);
    }
    // `quanti` steps more; reported every so many.
    void avanza(qint64 quanti = 1) {
        const qint64 prima = fatti;
        fatti += quanti;
        if (prima / 512 != fatti / 512 || fatti >= totale) riporta();
    }
    // Between the reads and the writes, the items judged: the same figures
    // told again every so many, so the window is served meanwhile.
    qint64 giudicati = 0;
    void giudica() {
        if (++giudicati % 512 == 0) riporta();
    }
    void fase(qint64 quanti) {
        fatti = 0;
        totale = quanti;
        riporta();
    }
};

// A record rewritten or deleted by the agreement, under its key.
struct Riscritto {
    qint32 handle;
    QString chiave;
    VmxRecord record;
};

// An item or a copy as the agreement reads it: what it is judged by, taken
// from the record as stored, and the record as stored for the rest, decoded
// whole only where needed (a document decoded whole is many times its
// stored size).
struct Voce {
    QString chiave;
    QByteArray dati;
    QString campo;  // the carry field
    qsizetype inizio = 0, fine = 0;  // where the carry field lies in `dati`
    QString impronta;  // improntariporto (originals only)
    QString voce;  // improntavoce, of an original read ahead without its record
    bool aperta = false;
    // Documents: the stages a copy carries (its confirmation, its supplier
    // order), and each still open.
    bool conferma = false, ordine = false, confermaaperta = false, ordineaperto = false;
};

// A document is open as long as a stage the transfer carries is: a
// confirmation neither delivered nor invoiced, a supplier order whose goods
// never came in.
bool confermaaperta(const recdocumento& d) { return !d.numero[2].isEmpty() && stadioaperto(d, 2); }
bool ordineaperto(const recdocumento& d) { return !d.numero[10].isEmpty() && stadioaperto(d, 10); }

// What the agreement reads and judges of each kind of carried item.
template <class R>
struct Scadenza {
    static constexpr QString R::*campo = &R::riservato10;
    static int numerocampo() { return numerodelcampo<R, campo>(); }
    static bool leggi(const RecordScritto<R>& s, Voce& v) {
        v.aperta = s.vista(numerodelcampo<R, &R::datapagamento>()).isEmpty();
        return true;
    }
    // The original `o` still open in each stage its copy carries.
    static bool apertacomecopia(const Voce& o, const Voce&) { return o.aperta; }
};
template <class R>
struct Genere;
template <>
struct Genere<recscadenzacliente> : Scadenza<recscadenzacliente> {};
template <>
struct Genere<recscadenzafornitore> : Scadenza<recscadenzafornitore> {};
template <>
struct Genere<recdocumento> {
    static constexpr QString recdocumento::*campo = &recdocumento::riservato43;
    static int numerocampo() { return numerodelcampo<recdocumento, campo>(); }
    static bool leggi(const RecordScritto<recdocumento>& s, Voce& v) {
        // numero(k) is field k - 1.
        static const int numero1 = [] {
            recdocumento d;
            return ::numerocampo(d, &d.numero[1]);
        }();
        const auto presente = [&](int k) { return !s.vista(numero1 + k - 1).isEmpty(); };
        v.conferma = presente(2);
        v.ordine = presente(10);
        v.confermaaperta = v.conferma && !presente(4) && !presente(6);
        v.ordineaperto = v.ordine && !presente(11);
        v.aperta = v.confermaaperta || v.ordineaperto;
        return true;
    }
    static bool apertacomecopia(const Voce& o, const Voce& c) {
        return (!c.conferma || o.confermaaperta) && (!c.ordine || o.ordineaperto);
    }
};

// What Voce holds of the record under `primaria`, gone through as `s`;
// the record itself kept with `tenere` (a read made ahead of the agreement
// keeps none: the few records it needs whole are read again then).
template <class R>
bool leggivoce(QByteArrayView primaria, QByteArrayView dati, Voce& v, const RecordScritto<R>& s, bool tenere) {
    using G = Genere<R>;
    v.chiave = QString::fromUtf8(primaria);
    if (tenere) v.dati = dati.toByteArray();
    v.inizio = s.inizio(G::numerocampo());
    v.fine = s.fine(G::numerocampo());
    v.campo = s.testo(G::numerocampo());
    return G::leggi(s, v);
}

// The whole record of a Voce of the archive open as `h`: the record kept,
// or read again under its key (false when it is not there any more).
template <class R>
bool intero(const Voce& v, qint32 h, R& r) {
    if (!v.dati.isEmpty()) return decodifica(QByteArrayView(v.dati), r);
    QString trovata, chiave;
    return VmxGet(h, 0, 1, v.chiave, trovata, chiave, r) == 0 && chiave == v.chiave;
}
template <class R>
R intero(const Voce& v, qint32 h) {
    R r;
    intero(v, h, r);
    return r;
}

// The stored bytes `dati` of a record whose carry field lies between
// `inizio` and `fine`, with `campo` there instead.
VmxRecord conilcampo(QByteArrayView dati, qsizetype inizio, qsizetype fine, const QString& campo) {
    thread_local VmxScrittura w;
    w.ricomincia();
    w.testo(campo);
    const QByteArray scritto = w.record().dati;
    VmxRecord r;
    r.dati.reserve(dati.size() - (fine - inizio) + scritto.size());
    r.dati.append(dati.first(inizio)).append(scritto).append(dati.sliced(fine));
    return r;
}
// The record of `v` with its carry field `campo`, every other field as
// stored: what codifica writes of the record decoded with that value.
template <class R>
VmxRecord conilcampo(const Voce& v, qint32 h, const QString& campo) {
    if (v.dati.isEmpty()) {
        R r = intero<R>(v, h);
        r.*Genere<R>::campo = campo;
        return codifica(r);
    }
    return conilcampo(QByteArrayView(v.dati), v.inizio, v.fine, campo);
}

// The items of a vector in key order (by member `chiave`), looked up one
// after another: each search starts where the last one ended, so keys asked
// in the vector's own order cost no search at all.
template <class T>
class InOrdine {
public:
    InOrdine(const std::vector<T>& voci, QString T::*chiave) : voci_(voci), chiave_(chiave) {}
    // The item under `chiave`; null when there is none.
    const T* trova(const QString& chiave) {
        if (dove_ < voci_.size() && voci_[dove_].*chiave_ == chiave) return &voci_[dove_++];
        const auto i = std::lower_bound(voci_.begin(), voci_.end(), chiave,
                                        [this](const T& v, const QString& k) { return v.*chiave_ < k; });
        dove_ = size_t(i - voci_.begin());
        if (i == voci_.end() || (*i).*chiave_ != chiave) return nullptr;
        return &voci_[dove_++];
    }

private:
    const std::vector<T>& voci_;
    QString T::*chiave_;
    size_t dove_ = 0;
};

// What the old year holds of a copy's original, and what the next year
// made of the copy. `riportato`: open, paired with a copy of an earlier
// version that holds something else (its due date, amount or lines): the
// copy stands for it, told as changed in its own year.
enum class Originale { aperto, chiuso, cambiato, assente, riportato };
// A copy written by an earlier version bears no fingerprint of its own:
// whether it was acted on is not known, so it is never taken out.
enum class Copia { intatta, chiusa, toccata, anteriore };

// A copy of the next year with what it records of its origin.
struct CopiaLetta {
    Voce v;
    QString originale;  // the key of its original in the old year
    CopiaRiportata origine;
    QString scritta;  // improntacopiascritta, when it bears one to match
};

// An item of the old year read from its record `dati` under `primaria`
// into `v`: false when the record is no record of type R. Read ahead of the
// agreement (`Uso::avanti`), its record is not kept: what the agreement
// would take of it, its fingerprint of what it holds, is made now; read
// for the state before the restore alone (`stato`), neither.
enum class Uso { accordo, avanti, stato };
template <class R>
bool leggioriginale(QByteArrayView primaria, QByteArrayView dati, RecordScritto<R>& scritto, Voce& v,
                    Uso uso = Uso::accordo) {
    if (!scritto.leggi(dati) || !leggivoce(primaria, dati, v, scritto, uso == Uso::accordo)) return false;
    v.impronta = improntariporto(scritto);
    if (uso == Uso::avanti) v.voce = improntavoce(scritto);
    return true;
}

// A record of the next year read: added to `copie` when it is a copy of an
// item of the old year. False when the record is no record of type R.
template <class R>
bool leggicopia(QByteArrayView primaria, QByteArrayView dati, RecordScritto<R>& scritto,
                std::vector<CopiaLetta>& copie) {
    using G = Genere<R>;
    if (!scritto.leggi(dati)) return false;
    // Most records of the next year are no copies: only the carry field
    // read of them.
    const QString origine = originedi(scritto.testo(G::numerocampo()));
    if (origine.isEmpty()) return true;
    CopiaLetta c;
    if (!leggivoce(primaria, dati, c.v, scritto, true)) return false;
    c.origine = copiariportata(c.v.chiave, origine);
    c.originale = origine.section(u' ', 0, 0);
    if (!c.origine.scritta.isEmpty()) c.scritta = improntacopiascritta(scritto);
    // A copy of an earlier version is known by what it holds itself too.
    if (c.origine.riportato.isEmpty()) c.origine.propria = improntapropria(intero<R>(c.v, 0));
    copie.push_back(std::move(c));
    return true;
}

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

// The name of party `codice` in the chart open as `pc` (0: none), with the
// code when it is not found.
QString nomeparte(qint32 pc, const QString& codice) {
    recconto conto;
    QString trovata, chiave;
    if (pc > 0 && VmxGet(pc, 0, 1, codice, trovata, chiave, conto) == 0 && !conto.descrizione.trimmed().isEmpty())
        return conto.descrizione.trimmed();
    return codice.trimmed();
}

QString data(const QString& chiave) { return formattadata(chiaveadata(chiave)); }
QString numero(const QString& n) { return QString::number(n.toInt()); }

// A contradiction in words: what it is, what each year holds, and where to
// put it right.
template <class R>
QString contraddizione(const R& c, const R* o, Originale stato, Copia copia, const QString& v, const QString& n,
                       qint32 pc) {
    const bool fornitori = std::is_same_v<R, recscadenzafornitore>;
    QString vecchio;
    switch (stato) {
    case Originale::chiuso: vecchio = QStringLiteral("pagata il ") + data(o->datapagamento); break;
    case Originale::cambiato: vecchio = QStringLiteral("modificata dopo il riporto"); break;
    case Originale::riportato: vecchio = QStringLiteral("riportata"); break;
    default: vecchio = QStringLiteral("non presente"); break;
    }
    QString nuovo = copia == Copia::chiusa     ? QStringLiteral("pagata il ") + data(c.datapagamento)
                    : copia == Copia::toccata ? QStringLiteral("aperta e modificata")
                                              : QStringLiteral("aperta");
    if (stato == Originale::riportato)
        nuovo = copia == Copia::chiusa ? QStringLiteral("modificata e ") + nuovo : QStringLiteral("modificata");
    return (fornitori ? QStringLiteral("Scadenza del fornitore ") : QStringLiteral("Scadenza del cliente ")) +
           nomeparte(pc, c.intestatario) + QStringLiteral(", fattura n. ") + numero(c.numerofattura) +
           QStringLiteral(" del ") + data(c.datafattura) + QStringLiteral(", ") + importomostrato(c.importo, annoineuro(n)) +
           QStringLiteral(" al ") + data(c.datascadenza) + QStringLiteral(": nel ") + v + QLatin1Char(' ') + vecchio +
           QStringLiteral(", nel ") + n + QLatin1Char(' ') + nuovo + QStringLiteral("; da correggere con Variazione scadenzario nel ") + n;
}
template <>
QString contraddizione(const recdocumento& c, const recdocumento*, Originale stato, Copia copia, const QString& v,
                       const QString& n, qint32 pc) {
    const size_t tipo = c.numero[2].isEmpty() ? 10 : 2;
    QString vecchio;
    switch (stato) {
    case Originale::chiuso: vecchio = QStringLiteral("proseguito"); break;
    case Originale::cambiato: vecchio = QStringLiteral("modificato dopo il trasferimento"); break;
    case Originale::riportato: vecchio = QStringLiteral("trasferito"); break;
    default: vecchio = QStringLiteral("non presente"); break;
    }
    QString nuovo = copia == Copia::chiusa     ? QStringLiteral("proseguito")
                    : copia == Copia::toccata ? QStringLiteral("aperto e modificato")
                                              : QStringLiteral("aperto");
    if (stato == Originale::riportato)
        nuovo = copia == Copia::chiusa ? QStringLiteral("modificato e proseguito") : QStringLiteral("modificato");
    double totale = 0;
    for (size_t i = 0; i < c.ivaimponibile.size(); ++i) totale += c.ivaimponibile[i] + c.ivaimposta[i];
    return (tipo == 2 ? QStringLiteral("Conferma ordine n. ") : QStringLiteral("Ordine a fornitore n. ")) +
           numero(c.numero[tipo]) + QStringLiteral(" del ") + data(c.data[tipo]) + QStringLiteral(" di ") +
           nomeparte(pc, c.intestatario) + QStringLiteral(", ") + importomostrato(totale, annoineuro(n)) +
           QStringLiteral(": nel ") + v + QLatin1Char(' ') + vecchio + QStringLiteral(", nel ") + n + QLatin1Char(' ') +
           nuovo + QStringLiteral("; da correggere con Annullamento documento nel ") + n;
}

// Whether a deadline's copy holds the amount of its original, as it is or
// turned from lire into euro by the carry-over; a document's amounts follow
// its lines.
template <class R>
bool stessoimporto(const R& copia, const R& originale) {
    if (std::abs(copia.importo - originale.importo) < 0.005) return true;
    double lire = originale.importo;
    return std::abs(copia.importo - lireineuro(lire)) < 0.015;
}
template <>
bool stessoimporto(const recdocumento&, const recdocumento&) {
    return true;
}

// The start of the keys of statoriporti for the items of archive `codice`
// of year `vecchio`.
QString radicedi(const EsercizioAzienda& vecchio, const char* codice) {
    return vecchio.first + QLatin1Char(' ') + vecchio.second + QLatin1Char(' ') + QString::fromLatin1(codice) +
           QLatin1Char(' ');
}

}  // namespace

// What was read of the carried items of a pair ahead of the agreement,
// each with the archive's commit counter then: by statoriporti, the items
// of an old year the restore does not replace; by LettureAvanti, the
// archives the restore brings back (read from their extracted copies) and
// the copies of a next year it leaves in place.
struct LettureAnticipate {
    struct Lettura {
        quint32 versione = 0;
        std::vector<Voce> originali;
    };
    struct Copie {
        quint32 versione = 0;
        qint64 letti = 0;  // the records walked, copies or not
        std::vector<CopiaLetta> copie;
    };
    // By "azienda anno codice " (radicedi): the old year's items, and the
    // copies the next year holds, each read on a thread of its own (none
    // when it did not read).
    std::map<QString, std::future<std::optional<Lettura>>> originali;
    std::map<QString, std::future<std::optional<Copie>>> copie;
    // The read of `radice` when the archive open as `h` was not written
    // since, waited for and taken away; none otherwise.
    std::optional<Lettura> prendi(const QString& radice, qint32 h) {
        std::optional<Lettura> l = attendi(originali, radice);
        return l && valida(l->versione, h) ? std::move(l) : std::nullopt;
    }
    std::optional<Copie> prendicopie(const QString& radice, qint32 h) {
        std::optional<Copie> c = attendi(copie, radice);
        return c && valida(c->versione, h) ? std::move(c) : std::nullopt;
    }

private:
    static bool valida(quint32 versione, qint32 h) {
        const quint32 ora = VmxVersione(h);
        return ora != 0 && ora == versione;
    }
    // A read made on a thread of its own, waited for and taken away.
    template <class T>
    static std::optional<T> attendi(std::map<QString, std::future<std::optional<T>>>& letture,
                                    const QString& radice) {
        const auto i = letture.find(radice);
        if (i == letture.end()) return std::nullopt;
        std::future<std::optional<T>> f = std::move(i->second);
        letture.erase(i);
        return f.valid() ? f.get() : std::nullopt;
    }
};

namespace {

// What a kind of items read is let go of on threads of their own while the
// agreement goes on (a year's worth of strings takes a while to free),
// waited for at its end.
struct Scarti {
    std::vector<std::future<void>> liberati;
    template <class T>
    void lascia(T& v) {
        liberati.push_back(std::async(std::launch::async, [w = std::move(v)]() mutable { T().swap(w); }));
        v = T();
    }
};

// A pair of years being agreed: the old year and the next, the next
// year's record "1" and chart (for the names), the state before the
// restore, and what the kinds of items gather: old records to rewrite,
// copies to take out, contradictions.
struct Giudizio {
    EsercizioAzienda vecchio, nuovo;
    const recesercizio& ct;
    qint32 pc;
    const StatoRiporti& prima;
    std::vector<Riscritto>& vecchi;
    std::vector<Riscritto>& tolte;
    QStringList& contraddizioni;
    Passi& passi;
    // The copies earlier agreements took out of the next year (its record
    // "t", copietolte), and the lines of those this one takes out.
    const std::unordered_set<QString>& giatolte;
    QStringList& nuovetolte;
    // What the years were before the restore is not known.
    bool ignoto;
    // The records of each archive as counted for the report, by handle:
    // room made for them without counting again.
    const std::unordered_map<qint32, qint64>& quanti;
    Scarti& scarti;
    std::size_t quantiin(qint32 h) const {
        const auto i = quanti.find(h);
        return i == quanti.end() ? 0 : std::size_t(i->second);
    }
};
// What one kind tells the user: items open again, recognised, copies taken
// out by MotivoTolta, a carry-over to run again.
struct Conti {
    qint64& riaperti;
    qint64& riconosciuti;
    std::array<qint64, 3>& motivi;
    bool& dariportare;
};

// One kind of item of a pair judged: the old year's archive `hv` of code
// `codice`, the next year's `hn`. The copies to take out go to `g.tolte`,
// their records to `tolti`. The walks' status, `fallito` the year whose
// archive did not read.
template <class R>
qint16 accordatipo(const Giudizio& g, qint32 hv, qint32 hn, const char* codice, std::vector<R>& tolti, Conti conti,
                   QString& fallito) {
    using G = Genere<R>;
    // The old year's items in key order, as the walk gives them, and by key.
    std::vector<Voce> originali;
    std::unordered_map<QString, size_t> perchiave;
    std::vector<CopiaLetta> copie;
    bool leggibili = true;
    const QString& vecchio = g.vecchio.second;
    const QString& nuovo = g.nuovo.second;
    const recesercizio& ct = g.ct;
    std::vector<Riscritto>& tolte = g.tolte;
    const QString radice = radicedi(g.vecchio, codice);
    const QString archivio = QString::fromLatin1(codice);
    fallito = vecchio;
    RecordScritto<R> scritto;
    // What a read ahead of the agreement kept of an archive nobody wrote
    // since is taken as it is; the rest read now.
    qint16 stato = 0;
    if (auto l = g.prima.letture ? g.prima.letture->prendi(radice, hv) : std::nullopt) {
        g.passi.avanza(qint64(l->originali.size()));
        originali = std::move(l->originali);
    } else {
        originali.reserve(g.quantiin(hv));
        stato = VmxScorri(hv, [&](QByteArrayView primaria, QByteArrayView dati) {
            g.passi.avanza();
            Voce v;
            if (!leggioriginale(primaria, dati, scritto, v)) return leggibili = false;
            originali.push_back(std::move(v));
            return true;
        });
    }
    if (stato == 0 && leggibili) {
        fallito = nuovo;
        if (auto c = g.prima.letture ? g.prima.letture->prendicopie(radicedi(g.nuovo, codice), hn) : std::nullopt) {
            g.passi.avanza(c->letti);
            copie = std::move(c->copie);
        } else {
            copie.reserve(g.quantiin(hn));
            stato = VmxScorri(hn, [&](QByteArrayView primaria, QByteArrayView dati) {
                g.passi.avanza();
                return leggicopia(primaria, dati, scritto, copie) || (leggibili = false);
            });
        }
    }
    if (stato == 0 && !leggibili) stato = 7;
    if (stato != 0) return stato;
    // Looked up by the copies, which a run wrote in the order of their
    // originals: one after another where the walk's key order is that of
    // the text, else by a table of every key (a next year without copies
    // needs neither).
    const bool inordine = std::is_sorted(originali.begin(), originali.end(),
                                         [](const Voce& a, const Voce& b) { return a.chiave < b.chiave; });
    if (!copie.empty() && !inordine) {
        perchiave.reserve(originali.size());
        for (size_t i = 0; i < originali.size(); ++i) perchiave.emplace(originali[i].chiave, i);
    }
    InOrdine<Voce> inchiave(originali, &Voce::chiave);
    const auto originaledi = [&](const QString& chiave) {
        if (inordine) {
            const Voce* v = inchiave.trova(chiave);
            return v ? size_t(v - originali.data()) : originali.size();
        }
        const auto trovato = perchiave.find(chiave);
        return trovato != perchiave.end() ? trovato->second : originali.size();
    };

    // The new carry field of each old item the agreement changes, by its
    // place among the originals.
    std::vector<std::optional<QString>> campi(originali.size());
    const auto campo = [&](size_t i) -> const QString& { return campi[i] ? *campi[i] : originali[i].campo; };
    // Items whose mark a copy standing in the next year keeps.
    std::vector<bool> tenuti(originali.size());
    const QString identita = identitaanno(ct);
    // The runs the next year holds, read once for every item.
    const QStringList corse = riportidellanno(ct);
    std::vector<std::pair<const CopiaLetta*, size_t>> dariconoscere;
    dariconoscere.reserve(copie.size());
    RecordScritto<R> letto;
    qint64 tolta = 0, riapertequi = 0, nuoveaperte = 0;
    bool daportare = false;
    for (const CopiaLetta& c : copie) {
        g.passi.giudica();
        const size_t io = originaledi(c.originale);
        const Voce* o = io < originali.size() ? &originali[io] : nullptr;
        // The original's fingerprints of what it holds: from the record as
        // stored, gone through again, or as the read ahead made them.
        const auto anteriore = [&](const Voce& v) {
            if (v.dati.isEmpty()) return improntaanteriore(intero<R>(v, hv));
            letto.leggi(QByteArrayView(v.dati));
            return improntaanteriore(letto);
        };
        const auto voce = [&](const Voce& v) {
            if (!v.voce.isEmpty() || v.dati.isEmpty()) return v.voce;
            letto.leggi(QByteArrayView(v.dati));
            return improntavoce(letto);
        };
        // The copy is its original's only when it is paired with it by the
        // mark on the original or by what it records of it (copiadellavoce):
        // a key the old year gave to another item, alike or not, never
        // pairs. One under the original's key with its party, invoice and due
        // date (numbers and dates) and not paired is told as an original
        // changed since it was carried, but stays another item.
        // What the original holds, made once for both questions.
        std::optional<QString> vocefatta;
        const auto voceo = [&]() -> const QString& {
            if (!vocefatta) vocefatta = voce(*o);
            return *vocefatta;
        };
        const bool accoppiata =
            o && copiadellavoce(c.origine, nuovo, corse,
                                {segnodi(o->campo), o->impronta, voceo, [&] { return anteriore(*o); },
                                 [&] { return improntapropria(intero<R>(*o, hv)); }});
        const bool somigliante =
            accoppiata || (o && c.origine.impronta == (c.origine.riportato.isEmpty() ? anteriore(*o) : o->impronta));
        Originale originale = Originale::assente;
        if (somigliante)
            originale = !G::apertacomecopia(*o, c.v) ? Originale::chiuso
                        : !accoppiata || (!c.origine.riportato.isEmpty() && voceo() != c.origine.riportato)
                            ? Originale::cambiato
                            : Originale::aperto;
        const bool sigillata = !c.origine.scritta.isEmpty();
        const bool intatta =
            sigillata && (c.scritta == c.origine.scritta || improntacopia(intero<R>(c.v, hn)) == c.origine.scritta);
        const Copia copia = intatta                                             ? Copia::intatta
                            : !c.v.aperta                                       ? Copia::chiusa
                            : sigillata                                         ? Copia::toccata
                                                                                : Copia::anteriore;
        const bool aperta = copia == Copia::toccata || copia == Copia::anteriore;
        if (accoppiata && (originale == Originale::aperto || (aperta && originale == Originale::cambiato))) {
            // The copy stands for its original: carried. One of an earlier
            // version may hold other figures than its original all the same:
            // whether it or the original changed cannot be told, so it is
            // named, the change told as made in the copy's year, where the
            // user sees it now.
            dariconoscere.emplace_back(&c, io);
            if (c.origine.riportato.isEmpty() && originale == Originale::aperto) {
                const R copiaintera = intero<R>(c.v, hn), originaleintero = intero<R>(*o, hv);
                if (improntapropria(originaleintero) != improntapropria(copiaintera) ||
                    !stessoimporto(copiaintera, originaleintero))
                    g.contraddizioni << contraddizione(copiaintera, &originaleintero, Originale::riportato, copia,
                                                       vecchio, nuovo, g.pc);
            }
            continue;
        }
        if (copia == Copia::intatta) {
            tolte.push_back({hn, c.v.chiave, {}});
            tolti.push_back(intero<R>(c.v, hn));
            // Left on record in the next year: an old year restored later
            // with its original marked as carried by this copy opens it.
            g.nuovetolte << copiatolta(archivio, c.origine.corsa, c.v.chiave);
            ++tolta;
            ++conti.motivi[size_t(originale == Originale::chiuso     ? MotivoTolta::chiusa
                            : originale == Originale::cambiato ? MotivoTolta::cambiata
                                                               : MotivoTolta::assente)];
            // Its original, when its mark names the next year and this
            // copy, is freed: the carry-over carries it as it now is.
            if (accoppiata) {
                const QString segno = segnodi(campo(io));
                const QStringView chiavecopia = parola(segno, 2);
                if (parola(segno, 0) == nuovo && (chiavecopia.isEmpty() || chiavecopia == c.v.chiave)) {
                    // Marked by another run than the copy records (one the
                    // year did not list when it was marked): on record too.
                    if (const QStringView corsa = parola(segno, 1); !chiavecopia.isEmpty() && corsa != c.origine.corsa)
                        g.nuovetolte << copiatolta(archivio, corsa.toString(), c.v.chiave);
                    QString nuovocampo = campo(io);
                    impostasegno(nuovocampo, QString());
                    campi[io] = nuovocampo;
                }
            }
            continue;
        }
        // Acted on in its own year: a fact of the books, named where it
        // contradicts its original. A changed original still open stays
        // carried, never carried a second time.
        const R copiaintera = intero<R>(c.v, hn);
        const std::optional<R> originaleintero = somigliante ? std::optional<R>(intero<R>(*o, hv)) : std::nullopt;
        g.contraddizioni << contraddizione(copiaintera, originaleintero ? &*originaleintero : nullptr, originale,
                                           copia, vecchio, nuovo, g.pc);
        // Whatever the original is now, its copy stands: it is known as
        // carried, so that the old year's doors, which would open it again
        // there (a continuation or a payment cancelled, a revision), refuse
        // it naming the year.
        if (accoppiata) dariconoscere.emplace_back(&c, io);
    }
    for (const auto& [c, io] : dariconoscere) {
        g.passi.giudica();
        tenuti[io] = true;
        QString nuovocampo = campo(io);
        // A mark naming a copy taken out since is set to the copy that stands.
        if (const QString segno = segnodi(nuovocampo);
            segnovalido(segno, nuovo, corse) && !segnotolto(g.giatolte, archivio, segno))
            continue;
        // A year that lists no run knows its copies by the earlier rule.
        const QString corsa = corsadellacopia(c->origine, corse, identita);
        if (corsa.isEmpty()) continue;
        impostasegno(nuovocampo, segnoriporto(nuovo, corsa, c->v.chiave));
        campi[io] = nuovocampo;
    }
    // The state of this archive's items before the restore, in key order as
    // the originals are: each looked for where the last one found left off.
    const auto primaqui = g.prima.voci.find(radice);
    const std::vector<StatoVoce> nessuna;
    InOrdine<StatoVoce> statoprima(primaqui != g.prima.voci.end() ? primaqui->second : nessuna, &StatoVoce::chiave);
    const bool anteriore = riportoanteriore(ct, std::is_same_v<R, recdocumento>);
    std::vector<std::pair<size_t, QString>> dariscrivere;
    g.vecchi.reserve(g.vecchi.size() + originali.size());
    for (size_t i = 0; i < originali.size(); ++i) {
        g.passi.giudica();
        const Voce& r = originali[i];
        QString nuovocampo = campo(i);
        QString segno = segnodi(nuovocampo);
        // Carried by a copy an earlier agreement took out of the next year
        // (when the old year, restored from another moment, did not hold
        // this item): open here again. One carried by a run the next year no
        // longer holds reads as open already; its mark is taken away only
        // for the earlier rule, which passes over a marked item.
        if (!segno.isEmpty() && !tenuti[i] && parola(segno, 0) == nuovo &&
            (segnotolto(g.giatolte, archivio, segno) || (anteriore && !segnovalido(segno, nuovo, corse)))) {
            impostasegno(nuovocampo, QString());
            campi[i] = nuovocampo;
            segno.clear();
        }
        const bool riportata = segnovalido(segno, nuovo, corse);
        const bool aperta = !riportata && r.aperta;
        if (aperta) daportare = true;
        // The same item before: under its key, with its fingerprint.
        std::optional<bool> prima;
        if (const StatoVoce* p = statoprima.trova(r.chiave); p && p->impronta == r.impronta) prima = p->riportata;
        if (prima) {
            if (*prima && aperta) ++riapertequi;
            if (!*prima && riportata && r.aperta) ++conti.riconosciuti;
        }
        // Open and to carry now, and not so before the restore.
        if (aperta && (!prima || *prima)) ++nuoveaperte;
        if (nuovocampo == r.campo) continue;
        if (r.dati.isEmpty())
            dariscrivere.emplace_back(i, std::move(nuovocampo));
        else
            g.vecchi.push_back({hv, r.chiave, conilcampo<R>(r, hv, nuovocampo)});
    }
    // Items read ahead without their record: their stored bytes read again
    // in one walk of the archive, nobody having written it since, each given
    // its new carry field where the read found the old one.
    if (!dariscrivere.empty()) {
        std::vector<QByteArray> chiavi;
        chiavi.reserve(dariscrivere.size());
        for (const auto& [i, campo] : dariscrivere) chiavi.push_back(originali[i].chiave.toUtf8());
        std::vector<bool> riscritte(dariscrivere.size());
        size_t k = 0;
        const qint16 letto = VmxScorri(hv, [&](QByteArrayView primaria, QByteArrayView dati) {
            // The walk gives the keys in the order the read gave them.
            while (k < chiavi.size() && QByteArrayView(chiavi[k]).compare(primaria) < 0) ++k;
            if (k == chiavi.size()) return false;
            if (QByteArrayView(chiavi[k]) != primaria) return true;
            const Voce& v = originali[dariscrivere[k].first];
            g.vecchi.push_back({hv, v.chiave, conilcampo(dati, v.inizio, v.fine, dariscrivere[k].second)});
            riscritte[k++] = true;
            return true;
        });
        if (letto != 0) return letto;
        // One the walk did not find is not what the read found: nothing is
        // written, and the restore run again reads the year anew.
        if (std::find(riscritte.begin(), riscritte.end(), false) != riscritte.end()) return 7;
    }
    conti.riaperti += riapertequi;
    // The run to make said only where something changed: items to carry
    // that were not so before, or copies taken out (their originals, open,
    // go again as they now are).
    // Not knowing what changed, every run that may carry something is said.
    if (daportare && (nuoveaperte || tolta || g.ignoto)) conti.dariportare = true;
    g.scarti.lascia(originali);
    g.scarti.lascia(copie);
    return 0;
}

QString danneggiato(const QString& nome, const QString& anno) {
    return QStringLiteral("L'archivio ") + QFileInfo(nome).fileName() + QStringLiteral(" dell'anno ") + anno +
           QStringLiteral(" non si legge: gli anni non si possono accordare e il ripristino non è stato effettuato");
}

}  // namespace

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

QString testoannoinuso(const QString& anno) {
    return QStringLiteral("Gli archivi dell'anno ") + anno +
           QStringLiteral(" sono in uso in un'altra postazione: il ripristino non è stato effettuato");
}

namespace {
// The archives of a year the agreement reads and writes; "pr" may be
// missing.
constexpr std::array<const char*, 5> archiviaccordo{"ct", "sd", "sf", "xx", "pr"};
// The file of archive `codice` of year `a` in folder `cartella` (ending
// with "/"), named without the run-wide data folder.
QString filedi(const QString& cartella, const char* codice, const EsercizioAzienda& a) {
    return cartella + a.second + a.first + QString::fromLatin1(codice) + QStringLiteral(".isd");
}

}  // namespace

QString rifiutoaccordo(const QString& cartella, const std::vector<EsercizioAzienda>& vicini) {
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
    const QString qui = QDir(cartella).absolutePath() + QLatin1Char('/');
    for (const EsercizioAzienda& v : vicini)
        for (const char* codice : archiviaccordo) {
            const QString file = filedi(qui, codice, v);
            if (qstrcmp(codice, "pr") == 0 && !QFileInfo::exists(file)) continue;
            if (VmxVerificaCopia(file) != 0) return danneggiato(file.chopped(4), v.second);
        }
    return {};
}

namespace {

// The pairs of a year and the next that hold one of `anni`, and those after
// them up to the company's last year: a copy taken out of a year takes the
// ground from under the copy it was carried on into, which the next pair
// judges. Each with its old year existing (and, with `nuovoesistente`, its
// next year), as `esiste` tells; in year order.
template <class Esiste>
std::set<std::pair<EsercizioAzienda, EsercizioAzienda>> coppiedi(const std::vector<EsercizioAzienda>& anni,
                                                                  bool nuovoesistente, const Esiste& esiste) {
    std::set<std::pair<EsercizioAzienda, EsercizioAzienda>> coppie;
    for (const auto& [azienda, anno] : anni) {
        const EsercizioAzienda a{azienda, anno}, prima{azienda, annovicino(anno, -1)};
        if (esiste(prima) && (!nuovoesistente || esiste(a))) coppie.insert({prima, a});
        for (EsercizioAzienda v = a; esiste(v);) {
            const EsercizioAzienda n{azienda, annovicino(v.second, 1)};
            if (n.second.isEmpty() || (nuovoesistente && !esiste(n))) break;
            coppie.insert({v, n});
            v = n;
        }
    }
    return coppie;
}
std::set<std::pair<EsercizioAzienda, EsercizioAzienda>> coppiedi(const std::vector<EsercizioAzienda>& anni,
                                                                  bool nuovoesistente) {
    const VmxElenco elenco(dirdati);
    return coppiedi(anni, nuovoesistente, [&elenco](const EsercizioAzienda& a) {
        return elenco.presente(nomearchivio(QStringLiteral("ct"), a.second, a.first));
    });
}

// The items of the old year's archive `codice` of records R, carried or
// open, into `stato` under their radice; kept whole in `letture` when the
// restore does not replace the year (`tenere`).
template <class R>
void statodi(const QString& cartella, const EsercizioAzienda& vecchio, const char* codice, const QString& nuovo,
             const recesercizio* ct, bool tenere, StatoRiporti& stato) {
    const QString file = filedi(cartella, codice, vecchio);
    if (!QFileInfo::exists(file)) return;
    const QString radice = radicedi(vecchio, codice);
    const QStringList corse = ct ? riportidellanno(*ct) : QStringList();
    auto& qui = stato.voci[radice];
    RecordScritto<R> scritto;
    LettureAnticipate::Lettura letta;
    Voce v;
    bool leggibili = true;
    const qint16 esito = VmxScorriFile(file, letta.versione, [&](QByteArrayView primaria, QByteArrayView dati) {
        // A record that does not read holds nothing here, and the archive is
        // read again by the agreement.
        if (!leggioriginale(primaria, dati, scritto, v, tenere ? Uso::avanti : Uso::stato)) {
            leggibili = false;
            return true;
        }
        // Told as carried while open: one paid or continued stays marked
        // while its copy stands, and is no item to carry.
        const bool riportata = v.aperta && ct && segnovalido(segnodi(v.campo), nuovo, corse);
        if (riportata || v.aperta) qui.push_back({v.chiave, v.impronta, riportata});
        if (tenere) letta.originali.push_back(std::move(v));
        return true;
    }, [&](qint64 quanti) {
        if (tenere) letta.originali.reserve(size_t(quanti));
    });
    // The walk gives them in key order; sorted all the same, for the search.
    const auto prima = [](const StatoVoce& a, const StatoVoce& b) { return a.chiave < b.chiave; };
    if (!std::is_sorted(qui.begin(), qui.end(), prima)) std::sort(qui.begin(), qui.end(), prima);
    if (tenere && esito == 0 && leggibili) {
        std::promise<std::optional<LettureAnticipate::Lettura>> fatta;
        fatta.set_value(std::move(letta));
        stato.letture->originali[radice] = fatta.get_future();
    }
}

}  // namespace

StatoRiporti statoriporti(const QString& cartella, const std::vector<EsercizioAzienda>& anni,
                          const QStringList& sostituiti) {
    StatoRiporti stato;
    stato.letture = std::make_shared<LettureAnticipate>();
    const QString qui = QDir(cartella).absolutePath() + QLatin1Char('/');
    const auto esistein = [&qui](const EsercizioAzienda& a) { return QFileInfo::exists(filedi(qui, "ct", a)); };
    const auto restituito = [&anni](const EsercizioAzienda& a) {
        return std::find(anni.begin(), anni.end(), a) != anni.end();
    };
    for (const auto& [vecchio, nuovo] : coppiedi(anni, false, esistein)) {
        // A next year neither here nor brought back: no pair to agree.
        if (!esistein(nuovo) && !restituito(nuovo)) continue;
        // Record "1" of the next year: the runs it holds.
        recesercizio ct;
        bool letto = false;
        if (esistein(nuovo)) {
            quint32 versione = 0;
            VmxScorriFile(filedi(qui, "ct", nuovo), versione, [&](QByteArrayView primaria, QByteArrayView dati) {
                if (primaria != QByteArrayView("1")) return true;
                letto = decodifica(dati, ct);
                return false;
            });
        }
        // A next year gone or unread carries nothing.
        const recesercizio* e = letto ? &ct : nullptr;
        // What the restore leaves in place is kept for the agreement.
        const auto tenere = [&](const char* codice) {
            return !restituito(vecchio) && !sostituiti.contains(QFileInfo(filedi(qui, codice, vecchio)).fileName());
        };
        statodi<recscadenzacliente>(qui, vecchio, "sd", nuovo.second, e, tenere("sd"), stato);
        statodi<recscadenzafornitore>(qui, vecchio, "sf", nuovo.second, e, tenere("sf"), stato);
        statodi<recdocumento>(qui, vecchio, "xx", nuovo.second, e, tenere("xx"), stato);
    }
    return stato;
}

namespace {

// Archive file `file` walked whole, each record given to `leggi` (its
// primary key and stored bytes, the parse to use, the vector to add to:
// false for a record that does not read), room made for them first. False
// when the file or a record does not read.
template <class R, class T, class Leggi>
bool leggifile(const QString& file, quint32& versione, qint64& letti, std::vector<T>& voci, const Leggi& leggi) {
    RecordScritto<R> scritto;
    bool leggibili = true;
    const qint16 stato = VmxScorriFile(
        file, versione,
        [&](QByteArrayView primaria, QByteArrayView dati) {
            ++letti;
            return leggi(primaria, dati, scritto, voci) || (leggibili = false);
        },
        [&](qint64 quanti) { voci.reserve(size_t(quanti)); });
    return stato == 0 && leggibili && versione != 0;
}

// Archive file `file` read whole as the agreement reads an old year's
// archive of records R, or as it reads a next year's (the copies). None when
// it does not read: the agreement reads it again and tells it. An item's
// record is not kept (a year of documents is many megabytes, and the
// agreement rewrites few of them, after reading them again in one walk),
// but what the agreement asks of every item a copy of this version stands
// for is made here too.
template <class R>
std::optional<LettureAnticipate::Lettura> originalidelfile(const QString& file) {
    LettureAnticipate::Lettura l;
    qint64 letti = 0;
    const auto leggi = [](QByteArrayView primaria, QByteArrayView dati, RecordScritto<R>& scritto,
                          std::vector<Voce>& voci) {
        Voce v;
        if (!leggioriginale(primaria, dati, scritto, v, Uso::avanti)) return false;
        voci.push_back(std::move(v));
        return true;
    };
    if (!leggifile<R>(file, l.versione, letti, l.originali, leggi)) return std::nullopt;
    return l;
}
template <class R>
std::optional<LettureAnticipate::Copie> copiedelfile(const QString& file) {
    LettureAnticipate::Copie c;
    if (!leggifile<R>(file, c.versione, c.letti, c.copie, leggicopia<R>)) return std::nullopt;
    return c;
}

}  // namespace

// What each archive of the carried items is read as, by its file name in
// lower case: the old year of a pair (originals), the next year (copies),
// and whether the restore brings it back.
struct LettureAvanti::Dati {
    struct Ruolo {
        QString codice, radice;
        bool originali = false, copie = false;
    };
    std::unordered_map<QString, Ruolo> ruoli;
    std::mutex m;
    LettureAnticipate letture;

    // The reads of `ruolo` from `file`, started on threads of their own.
    void leggi(const QString& file, const Ruolo& r) {
        const auto avvia = [&](auto originali, auto copie) {
            if (r.originali) letture.originali[r.radice] = std::async(std::launch::async, originali, file);
            if (r.copie) letture.copie[r.radice] = std::async(std::launch::async, copie, file);
        };
        if (r.codice == QLatin1String("sd"))
            avvia(originalidelfile<recscadenzacliente>, copiedelfile<recscadenzacliente>);
        else if (r.codice == QLatin1String("sf"))
            avvia(originalidelfile<recscadenzafornitore>, copiedelfile<recscadenzafornitore>);
        else
            avvia(originalidelfile<recdocumento>, copiedelfile<recdocumento>);
    }
};

LettureAvanti::LettureAvanti(const QString& cartella, const std::vector<EsercizioAzienda>& anni)
    : d_(std::make_unique<Dati>()) {
    const QString qui = QDir(cartella).absolutePath() + QLatin1Char('/');
    const auto restituito = [&anni](const EsercizioAzienda& a) {
        return std::find(anni.begin(), anni.end(), a) != anni.end();
    };
    const auto esiste = [&](const EsercizioAzienda& a) {
        return !a.second.isEmpty() && (restituito(a) || QFileInfo::exists(filedi(qui, "ct", a)));
    };
    // Only the pairs that hold a restored year: one after them reads what
    // the pair before it wrote.
    const auto ruolo = [&](const EsercizioAzienda& a, const char* codice) -> Dati::Ruolo& {
        Dati::Ruolo& r = d_->ruoli[QFileInfo(filedi(qui, codice, a)).fileName().toLower()];
        r.codice = QString::fromLatin1(codice);
        r.radice = radicedi(a, codice);
        return r;
    };
    for (const auto& [azienda, anno] : anni) {
        const EsercizioAzienda a{azienda, anno}, prima{azienda, annovicino(anno, -1)},
            dopo{azienda, annovicino(anno, 1)};
        for (const char* codice : {"sd", "sf", "xx"}) {
            if (esiste(dopo)) {
                ruolo(a, codice).originali = true;
                ruolo(dopo, codice).copie = true;
            }
            if (esiste(prima)) ruolo(a, codice).copie = true;
        }
    }
    // What the restore leaves in place is read now, from the folder; the
    // old years among it statoriporti reads.
    for (const auto& [azienda, anno] : anni)
        if (const EsercizioAzienda dopo{azienda, annovicino(anno, 1)}; esiste(dopo) && !restituito(dopo))
            for (const char* codice : {"sd", "sf", "xx"})
                if (const QString file = filedi(qui, codice, dopo); QFileInfo::exists(file))
                    d_->leggi(file, {QString::fromLatin1(codice), radicedi(dopo, codice), false, true});
}

LettureAvanti::~LettureAvanti() = default;

void LettureAvanti::estratto(const QString& file, const QString& nome) {
    const std::lock_guard<std::mutex> tenuto(d_->m);
    if (const auto i = d_->ruoli.find(nome.toLower()); i != d_->ruoli.end()) d_->leggi(file, i->second);
}

void LettureAvanti::consegna(StatoRiporti& stato) {
    const std::lock_guard<std::mutex> tenuto(d_->m);
    if (!stato.letture) stato.letture = std::make_shared<LettureAnticipate>();
    stato.letture->originali.merge(d_->letture.originali);
    stato.letture->copie.merge(d_->letture.copie);
}

QString testoaccordo(const QString& vecchio, const QString& nuovo) {
    return QStringLiteral("Accordo degli anni %1 e %2 in corso…").arg(vecchio, nuovo);
}

namespace {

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

bool accordaanni(const QString& cartella, const std::vector<EsercizioAzienda>& anni, const StatoRiporti& prima,
                 std::vector<AccordoAnni>& esiti, QString& rifiuto, const AvanzamentoAccordo& avanzamento,
                 RipresaAccordo* ripresa) {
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
    // The records to read, for the report: an archive that does not open is
    // told below.
    Passi passi{avanzamento, testoaccordo(coppie.begin()->first.second, coppie.begin()->second.second)};
    qint64 daleggere = 0;
    std::unordered_map<qint32, qint64> quanti;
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
    passi.fase(daleggere);
    const auto fallita = [&esiti, &rifiuto] {
        esiti.clear();
        rifiuto = QStringLiteral("Gli anni non si sono potuti accordare: eseguire di nuovo il ripristino");
        return false;
    };
    for (const auto& [vecchio, nuovo] : coppie) {
        // The next year's runs frozen (its carry-overs take its record "1"
        // first), then the old year's archives as a carry-over from it takes
        // them, then the next year's deadlines and documents as a carry-over
        // from the next year takes them: no run and no posting of an old
        // item or of a copy goes meanwhile.
        const qint32 ct = aperti.apri(QStringLiteral("ct"), nuovo);
        const qint32 sdv = aperti.apri(QStringLiteral("sd"), vecchio), sfv = aperti.apri(QStringLiteral("sf"), vecchio),
                     xxv = aperti.apri(QStringLiteral("xx"), vecchio);
        const qint32 prv = aperti.apri(QStringLiteral("pr"), vecchio, true);
        const qint32 sdn = aperti.apri(QStringLiteral("sd"), nuovo), sfn = aperti.apri(QStringLiteral("sf"), nuovo),
                     xxn = aperti.apri(QStringLiteral("xx"), nuovo);
        const qint32 prn = aperti.apri(QStringLiteral("pr"), nuovo, true), man = aperti.apri(QStringLiteral("ma"), nuovo, true),
                     pcn = aperti.apri(QStringLiteral("pc"), nuovo, true);
        for (const auto& [h, codice, anno] :
             {std::tuple{ct, "ct", nuovo}, std::tuple{sdv, "sd", vecchio}, std::tuple{sfv, "sf", vecchio},
              std::tuple{xxv, "xx", vecchio}, std::tuple{prv, "pr", vecchio}, std::tuple{sdn, "sd", nuovo},
              std::tuple{sfn, "sf", nuovo}, std::tuple{xxn, "xx", nuovo}, std::tuple{prn, "pr", nuovo},
              std::tuple{man, "ma", nuovo}})
            if (h < 0) {
                rifiuto = danneggiato(nomearchivio(QString::fromLatin1(codice), anno.second, anno.first), anno.second);
                return false;
            }
        for (const auto& [h, codice, chiave, anno] :
             {std::tuple{ct, "ct", QStringLiteral("1"), nuovo}, std::tuple{sdv, "sd", chiaveriporto, vecchio},
              std::tuple{sfv, "sf", chiaveriporto, vecchio}, std::tuple{prv, "pr", QStringLiteral("xx"), vecchio},
              std::tuple{sdn, "sd", chiaveriporto, nuovo}, std::tuple{sfn, "sf", chiaveriporto, nuovo},
              std::tuple{prn, "pr", QStringLiteral("xx"), nuovo}})
            if (const qint16 stato = bloccati.blocca(h, chiave); stato != 0) {
                rifiuto = stato == 3 ? testoannoinuso(anno.second)
                                     : danneggiato(nomearchivio(QString::fromLatin1(codice), anno.second, anno.first),
                                                   anno.second);
                return false;
            }
        passi.testo = testoaccordo(vecchio.second, nuovo.second);
        passi.riporta();
        recesercizio esercizio;
        QString trovata, chiave;
        const qint16 letto = VmxGet(ct, 0, 1, QStringLiteral("1"), trovata, chiave, esercizio);
        if (letto != 0 && letto != 1) {
            rifiuto = danneggiato(nomearchivio(QStringLiteral("ct"), nuovo.second, nuovo.first), nuovo.second);
            return false;
        }
        // The copies taken out of the next year before: only the agreement
        // writes them, under the lock of record "1" it holds.
        recesercizio registrotolte;
        const qint16 lettetolte = VmxGet(ct, 0, 1, chiavetolte, trovata, chiave, registrotolte);
        if (lettetolte != 0 && lettetolte != 1) {
            rifiuto = danneggiato(nomearchivio(QStringLiteral("ct"), nuovo.second, nuovo.first), nuovo.second);
            return false;
        }
        // A seek past the last key finds none; one that lands elsewhere
        // found no record "t" either.
        const bool contolte = lettetolte == 0 && chiave == chiavetolte;
        if (!contolte) registrotolte = {};
        const QStringList righetolte = copietolte(registrotolte);
        AccordoAnni esito;
        esito.azienda = vecchio.first;
        esito.vecchio = vecchio.second;
        esito.nuovo = nuovo.second;
        esito.giatolte = righetolte;
        // Judged by a run of this restore stopped before: the lines that run
        // found are known again, those its writing dropped (of runs the year
        // no longer holds) too.
        std::unordered_set<QString> giatolte(righetolte.begin(), righetolte.end());
        if (const AccordoAnni* g = ripresa ? giudicata(*ripresa, esito) : nullptr)
            giatolte.insert(g->giatolte.begin(), g->giatolte.end());
        QStringList nuovetolte;
        std::vector<Riscritto> vecchi, tolte;
        std::vector<recscadenzacliente> clienti;
        std::vector<recscadenzafornitore> fornitori;
        std::vector<recdocumento> documenti;
        const bool ignoto = ripresa && ripresa->ignoto;
        const Giudizio g{vecchio, nuovo,    esercizio,  pcn,    prima,  vecchi, tolte, esito.contraddizioni,
                         passi,   giatolte, nuovetolte, ignoto, quanti, scarti};
        const Conti scadenze{esito.scadenzeriaperte, esito.scadenzericonosciute, esito.scadenzetolte,
                             esito.scadenzedariportare};
        const Conti documentali{esito.documentiriaperti, esito.documentiriconosciuti, esito.documentitolti,
                                esito.documentidatrasferire};
        QString fallito;
        const auto leggibile = [&](qint16 stato, const char* codice) {
            if (stato == 0) return true;
            rifiuto = danneggiato(nomearchivio(QString::fromLatin1(codice), fallito, vecchio.first), fallito);
            return false;
        };
        if (!leggibile(accordatipo(g, sdv, sdn, "sd", clienti, scadenze, fallito), "sd") ||
            !leggibile(accordatipo(g, sfv, sfn, "sf", fornitori, scadenze, fallito), "sf") ||
            !leggibile(accordatipo(g, xxv, xxn, "xx", documenti, documentali, fallito), "xx"))
            return false;
        // What changed against the years before is not known: nothing of it
        // counted.
        if (ignoto) {
            esito.scadenzeriaperte = esito.documentiriaperti = esito.scadenzericonosciute =
                esito.documentiriconosciuti = 0;
            esito.scadenzetolte = esito.documentitolti = {};
        }
        // Judged by a run of this restore stopped before: told as then, and
        // its record of the copies taken out written as then, whatever the
        // writes of that run left in the old year.
        esito.tolte = nuovetolte;
        if (ripresa) {
            if (!riprendi(*ripresa, esito)) return fallita();
            nuovetolte = esito.tolte + nuovetolte;
        }
        if (dadire(esito)) esiti.push_back(esito);
        if (vecchi.empty() && tolte.empty()) continue;
        // The articles whose committed and ordered quantities the copies
        // taken out give back, after the counter "xx" of the next year, in
        // code order, as a posting of its documents takes them.
        const std::vector<QString> articoli = man > 0 ? articolidi(documenti) : std::vector<QString>{};
        for (const QString& codice : articoli)
            if (const qint16 stato = bloccati.blocca(man, codice); stato != 0) {
                esiti.clear();
                rifiuto = stato == 3 ? testoannoinuso(nuovo.second)
                                     : danneggiato(nomearchivio(QStringLiteral("ma"), nuovo.second, nuovo.first),
                                                   nuovo.second);
                return false;
            }
        // The old year's marks, the copies taken out of the next year, what
        // they committed there and their record: all or nothing.
        std::vector<qint32> transazione{sdv, sfv, xxv, sdn, sfn, xxn};
        if (man > 0) transazione.push_back(man);
        if (!nuovetolte.isEmpty()) transazione.push_back(ct);
        statoisam = VmxBeginTrans(transazione);
        if (statoisam != 0) return fallita();
        // The writes reported apart, the read done: the bar from the start.
        const qint64 letti = passi.fatti, dalettura = passi.totale;
        passi.fase(qint64(vecchi.size() + tolte.size() + (man > 0 ? documenti.size() : 0)));
        bool fatto = true;
        for (const Riscritto& s : vecchi) {
            if (fatto) fatto = (statoisam = VmxPut(s.handle, s.chiave, s.record, 2)) == 0;
            passi.avanza();
        }
        for (const Riscritto& s : tolte) {
            if (fatto) fatto = (statoisam = VmxDelete(s.handle, s.chiave)) == 0;
            passi.avanza();
        }
        if (man > 0)
            for (const recdocumento& d : documenti) {
                if (fatto) fatto = restituisci(man, d);
                passi.avanza();
            }
        if (fatto && !nuovetolte.isEmpty()) {
            aggiungitolte(registrotolte, nuovetolte, riportidellanno(esercizio));
            fatto = (statoisam = VmxPut(ct, chiavetolte, codifica(registrotolte), 0)) == 0;
        }
        if (fatto) fatto = (statoisam = VmxCommitTrans()) == 0;
        else VmxRollbackTrans();
        if (!fatto) return fallita();
        // The next pair reads on.
        passi.fatti = letti;
        passi.totale = dalettura;
    }
    return true;
}

QStringList righeaccordo(const std::vector<AccordoAnni>& esiti, bool ignoto) {
    QStringList righe;
    if (ignoto)
        righe << QStringLiteral("Ciò che il ripristino interrotto aveva salvato non si legge: i cambiamenti negli "
                                "anni non si possono elencare");
    // The runs to make, in the order the years pass their items on.
    std::vector<std::pair<QString, QString>> dafare;
    for (const AccordoAnni& e : esiti) {
        const QString& v = e.vecchio;
        const QString& n = e.nuovo;
        if (e.scadenzeriaperte)
            righe << QStringLiteral("Scadenze del %1 di nuovo aperte nel %1: %2; riportarle eseguendo di nuovo "
                                    "Trasferimento scadenzario nel %3")
                         .arg(v)
                         .arg(e.scadenzeriaperte)
                         .arg(n);
        if (e.documentiriaperti)
            righe << QStringLiteral("Documenti del %1 di nuovo aperti nel %1: %2; trasferirli eseguendo di nuovo "
                                    "Trasferimento documenti nel %3")
                         .arg(v)
                         .arg(e.documentiriaperti)
                         .arg(n);
        if (e.scadenzericonosciute)
            righe << QStringLiteral("Scadenze del %1 riconosciute come già riportate nel %2: %3")
                         .arg(v, n)
                         .arg(e.scadenzericonosciute);
        if (e.documentiriconosciuti)
            righe << QStringLiteral("Documenti del %1 riconosciuti come già trasferiti nel %2: %3")
                         .arg(v, n)
                         .arg(e.documentiriconosciuti);
        static const char* const scadenze[] = {"pagate", "modificate", "non presenti"};
        static const char* const documenti[] = {"proseguiti", "modificati", "non presenti"};
        for (size_t m = 0; m < 3; ++m)
            if (e.scadenzetolte[m])
                righe << QStringLiteral("Scadenze riportate dal %1 tolte dal %2 perché %3 nel %1: %4")
                             .arg(v, n, QString::fromUtf8(scadenze[m]))
                             .arg(e.scadenzetolte[m]);
        for (size_t m = 0; m < 3; ++m)
            if (e.documentitolti[m])
                righe << QStringLiteral("Documenti trasferiti dal %1 tolti dal %2 perché %3 nel %1: %4")
                             .arg(v, n, QString::fromUtf8(documenti[m]))
                             .arg(e.documentitolti[m]);
        if (!e.contraddizioni.isEmpty())
            righe << QStringLiteral("Voci in contraddizione tra il %1 e il %2: %3; sono elencate nella stampa che segue")
                         .arg(v, n)
                         .arg(e.contraddizioni.size());
        if (e.scadenzedariportare) dafare.emplace_back(QStringLiteral("Trasferimento scadenzario nel "), n);
        if (e.documentidatrasferire) dafare.emplace_back(QStringLiteral("Trasferimento documenti nel "), n);
    }
    // One run is said by its own line; several, in their order.
    if (dafare.size() > 1 || (dafare.size() == 1 && !righe.join(QLatin1Char('\n')).contains(dafare[0].first + dafare[0].second))) {
        QStringList passi;
        for (const auto& [corsa, anno] : dafare) passi << corsa + anno;
        righe << QStringLiteral("Da eseguire, in quest'ordine: ") + passi.join(QStringLiteral(", "));
    }
    if (ignoto && !dafare.empty())
        righe[0] += QStringLiteral("; i trasferimenti da eseguire portano solo ciò che non hanno già portato");
    return righe;
}

QStringList contraddizioniaccordo(const std::vector<AccordoAnni>& esiti) {
    QStringList voci;
    for (const AccordoAnni& e : esiti) voci << e.contraddizioni;
    return voci;
}

std::vector<QStringList> paginecontraddizioni(const QStringList& voci, int righepagina, int colonne) {
    stampa::Pagine pagine(righepagina > 0 ? righepagina : 65, [](int pagina) {
        return QStringList{QStringLiteral("Ripristino archivi: voci in contraddizione tra gli anni - pagina %1").arg(pagina),
                           QString()};
    });
    for (const QString& v : voci) pagine.insieme(stampa::acapo(v, colonne, 2));
    return pagine.chiudi();
}

