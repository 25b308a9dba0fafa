#include "year_end/giudiziocoppia.h"

#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>

#include "archives/denaro.h"
#include "archives/riporti.h"
#include "year_end/lettureanticipate.h"
#include "year_end/paroleaccordo.h"
#include "year_end/vociriportate.h"

namespace accordo {

namespace {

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

// What the judgment of one copy found: whether it is its original's
// (paired), whether the old year holds one like it, what the old year holds
// of that original and what the next year made of the copy.
struct Esame {
    bool accoppiata = false, somigliante = false;
    Originale originale = Originale::assente;
    Copia copia = Copia::anteriore;
    // Open, and acted on in its own year or of an earlier version.
    bool aperta() const { return copia == Copia::toccata || copia == Copia::anteriore; }
};

// One kind of item of a pair in judgment: the old year's items (the
// originals) and the next year's copies, and what the judgment makes of
// them as it goes: the new carry field of the originals it changes, the
// copies it takes out, the counts it tells.
template <class R>
class TipoInGiudizio {
public:
    TipoInGiudizio(const Giudizio& g, qint32 hv, qint32 hn, const char* codice, std::vector<R>& tolti, Conti conti)
        : g_(g), hv_(hv), hn_(hn), codice_(codice), radice_(radicedi(g.vecchio, codice)),
          archivio_(QString::fromLatin1(codice)), tolti_(tolti), conti_(conti) {}

    // The old year's items in key order, as the walk gives them, and the
    // next year's copies; `fallito` the year whose archive did not read.
    qint16 leggi(QString& fallito);
    // The originals made ready to be looked up by the copies.
    void indicizza();
    // Each copy of the next year judged by its original: it stands, it is
    // taken out, or, acted on in its own year, it stays and is named where
    // it contradicts its original.
    void giudica(const CopiaLetta& c);
    const std::vector<CopiaLetta>& copie() const { return copie_; }
    // The originals of the copies that stand, marked as carried by them.
    void riconosci();
    // Each original's mark as the copies left it, and what changed for the
    // user against the years before the restore.
    void segnaoriginali();
    // The originals read ahead without their record, rewritten from their
    // stored bytes.
    qint16 riscrividaletture();
    // What this kind tells, and what it read let go of.
    void concludi();

private:
    size_t originaledi(const QString& chiave);
    QString anteriore(const Voce& v);
    QString voce(const Voce& v);
    Esame esamina(const CopiaLetta& c, const Voce* o);
    void sta(const CopiaLetta& c, size_t io, const Voce& o, const Esame& e);
    void togli(const CopiaLetta& c, size_t io, const Esame& e);
    void nomina(const CopiaLetta& c, size_t io, const Voce* o, const Esame& e);
    const QString& campo(size_t i) const { return campi_[i] ? *campi_[i] : originali_[i].campo; }

    const Giudizio& g_;
    const qint32 hv_, hn_;
    const char* const codice_;
    const QString radice_, archivio_;
    std::vector<R>& tolti_;
    Conti conti_;
    // The old year's items in key order, as the walk gives them, and by key.
    std::vector<Voce> originali_;
    std::unordered_map<QString, size_t> perchiave_;
    bool inordine_ = false;
    std::optional<InOrdine<Voce>> inchiave_;
    std::vector<CopiaLetta> copie_;
    // The new carry field of each old item the agreement changes, by its
    // place among the originals.
    std::vector<std::optional<QString>> campi_;
    // Items whose mark a copy standing in the next year keeps.
    std::vector<bool> tenuti_;
    QString identita_;
    // The runs the next year holds, read once for every item.
    QStringList corse_;
    std::vector<std::pair<const CopiaLetta*, size_t>> dariconoscere_;
    // Originals read ahead without their record, with their new carry field.
    std::vector<std::pair<size_t, QString>> dariscrivere_;
    RecordScritto<R> letto_;
    qint64 tolta_ = 0, riapertequi_ = 0, nuoveaperte_ = 0;
    bool daportare_ = false;
};

template <class R>
qint16 TipoInGiudizio<R>::leggi(QString& fallito) {
    bool leggibili = true;
    fallito = g_.vecchio.second;
    RecordScritto<R> scritto;
    // What a read ahead of the agreement kept of an archive nobody wrote
    // since is taken as it is; the rest read now.
    qint16 stato = 0;
    if (auto l = g_.prima.letture ? g_.prima.letture->prendi(radice_, hv_) : std::nullopt) {
        g_.passi.avanza(qint64(l->originali.size()));
        originali_ = std::move(l->originali);
    } else {
        originali_.reserve(g_.quantiin(hv_));
        stato = VmxScorri(hv_, [&](QByteArrayView primaria, QByteArrayView dati) {
            g_.passi.avanza();
            Voce v;
            if (!leggioriginale(primaria, dati, scritto, v)) return leggibili = false;
            originali_.push_back(std::move(v));
            return true;
        });
    }
    if (stato == 0 && leggibili) {
        fallito = g_.nuovo.second;
        if (auto c = g_.prima.letture ? g_.prima.letture->prendicopie(radicedi(g_.nuovo, codice_), hn_)
                                      : std::nullopt) {
            g_.passi.avanza(c->letti);
            copie_ = std::move(c->copie);
        } else {
            copie_.reserve(g_.quantiin(hn_));
            stato = VmxScorri(hn_, [&](QByteArrayView primaria, QByteArrayView dati) {
                g_.passi.avanza();
                return leggicopia(primaria, dati, scritto, copie_) || (leggibili = false);
            });
        }
    }
    if (stato == 0 && !leggibili) stato = 7;
    return stato;
}

template <class R>
void TipoInGiudizio<R>::indicizza() {
    // Looked up by the copies, which a run wrote in the order of their
    // originals: one after another where the walk's key order is that of
    // the text, else by a table of every key (a next year without copies
    // needs neither).
    inordine_ = std::is_sorted(originali_.begin(), originali_.end(),
                               [](const Voce& a, const Voce& b) { return a.chiave < b.chiave; });
    if (!copie_.empty() && !inordine_) {
        perchiave_.reserve(originali_.size());
        for (size_t i = 0; i < originali_.size(); ++i) perchiave_.emplace(originali_[i].chiave, i);
    }
    inchiave_.emplace(originali_, &Voce::chiave);
    campi_.resize(originali_.size());
    tenuti_.resize(originali_.size());
    identita_ = identitaanno(g_.ct);
    corse_ = riportidellanno(g_.ct);
    dariconoscere_.reserve(copie_.size());
}

// The place of the original under `chiave`; past the end when there is none.
template <class R>
size_t TipoInGiudizio<R>::originaledi(const QString& chiave) {
    if (inordine_) {
        const Voce* v = inchiave_->trova(chiave);
        return v ? size_t(v - originali_.data()) : originali_.size();
    }
    const auto trovato = perchiave_.find(chiave);
    return trovato != perchiave_.end() ? trovato->second : originali_.size();
}

// The original's fingerprints of what it holds: from the record as stored,
// gone through again, or as the read ahead made them.
template <class R>
QString TipoInGiudizio<R>::anteriore(const Voce& v) {
    if (v.dati.isEmpty()) return improntaanteriore(intero<R>(v, hv_));
    letto_.leggi(QByteArrayView(v.dati));
    return improntaanteriore(letto_);
}
template <class R>
QString TipoInGiudizio<R>::voce(const Voce& v) {
    if (!v.voce.isEmpty() || v.dati.isEmpty()) return v.voce;
    letto_.leggi(QByteArrayView(v.dati));
    return improntavoce(letto_);
}

template <class R>
Esame TipoInGiudizio<R>::esamina(const CopiaLetta& c, const Voce* o) {
    using G = Genere<R>;
    const QString& nuovo = g_.nuovo.second;
    Esame e;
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
    e.accoppiata = o && copiadellavoce(c.origine, nuovo, corse_,
                                       {segnodi(o->campo), o->impronta, voceo, [&] { return anteriore(*o); },
                                        [&] { return improntapropria(intero<R>(*o, hv_)); }});
    e.somigliante =
        e.accoppiata || (o && c.origine.impronta == (c.origine.riportato.isEmpty() ? anteriore(*o) : o->impronta));
    if (e.somigliante)
        e.originale = !G::apertacomecopia(*o, c.v) ? Originale::chiuso
                      : !e.accoppiata || (!c.origine.riportato.isEmpty() && voceo() != c.origine.riportato)
                          ? Originale::cambiato
                          : Originale::aperto;
    const bool sigillata = !c.origine.scritta.isEmpty();
    const bool intatta =
        sigillata && (c.scritta == c.origine.scritta || improntacopia(intero<R>(c.v, hn_)) == c.origine.scritta);
    e.copia = intatta         ? Copia::intatta
              : !c.v.aperta   ? Copia::chiusa
              : sigillata     ? Copia::toccata
                              : Copia::anteriore;
    return e;
}

template <class R>
void TipoInGiudizio<R>::giudica(const CopiaLetta& c) {
    g_.passi.giudica();
    const size_t io = originaledi(c.originale);
    const Voce* o = io < originali_.size() ? &originali_[io] : nullptr;
    const Esame e = esamina(c, o);
    if (e.accoppiata && (e.originale == Originale::aperto || (e.aperta() && e.originale == Originale::cambiato)))
        sta(c, io, *o, e);
    else if (e.copia == Copia::intatta)
        togli(c, io, e);
    else
        nomina(c, io, o, e);
}

// The copy stands for its original: carried. One of an earlier version may
// hold other figures than its original all the same: whether it or the
// original changed cannot be told, so it is named, the change told as made
// in the copy's year, where the user sees it now.
template <class R>
void TipoInGiudizio<R>::sta(const CopiaLetta& c, size_t io, const Voce& o, const Esame& e) {
    dariconoscere_.emplace_back(&c, io);
    if (c.origine.riportato.isEmpty() && e.originale == Originale::aperto) {
        const R copiaintera = intero<R>(c.v, hn_), originaleintero = intero<R>(o, hv_);
        if (improntapropria(originaleintero) != improntapropria(copiaintera) ||
            !stessoimporto(copiaintera, originaleintero))
            g_.contraddizioni << contraddizione(copiaintera, &originaleintero, Originale::riportato, e.copia,
                                                g_.vecchio.second, g_.nuovo.second, g_.pc);
    }
}

// An untouched copy whose original is not open as it was carried: taken
// out of the next year.
template <class R>
void TipoInGiudizio<R>::togli(const CopiaLetta& c, size_t io, const Esame& e) {
    g_.tolte.push_back({hn_, c.v.chiave, {}});
    tolti_.push_back(intero<R>(c.v, hn_));
    // Left on record in the next year: an old year restored later
    // with its original marked as carried by this copy opens it.
    g_.nuovetolte << copiatolta(archivio_, c.origine.corsa, c.v.chiave);
    ++tolta_;
    ++conti_.motivi[size_t(e.originale == Originale::chiuso     ? MotivoTolta::chiusa
                           : e.originale == Originale::cambiato ? MotivoTolta::cambiata
                                                                : MotivoTolta::assente)];
    // Its original, when its mark names the next year and this
    // copy, is freed: the carry-over carries it as it now is.
    if (!e.accoppiata) return;
    const QString segno = segnodi(campo(io));
    const QStringView chiavecopia = parola(segno, 2);
    if (parola(segno, 0) == g_.nuovo.second && (chiavecopia.isEmpty() || chiavecopia == c.v.chiave)) {
        // Marked by another run than the copy records (one the
        // year did not list when it was marked): on record too.
        if (const QStringView corsa = parola(segno, 1); !chiavecopia.isEmpty() && corsa != c.origine.corsa)
            g_.nuovetolte << copiatolta(archivio_, corsa.toString(), c.v.chiave);
        QString nuovocampo = campo(io);
        impostasegno(nuovocampo, QString());
        campi_[io] = nuovocampo;
    }
}

// Acted on in its own year: a fact of the books, named where it
// contradicts its original. A changed original still open stays
// carried, never carried a second time.
template <class R>
void TipoInGiudizio<R>::nomina(const CopiaLetta& c, size_t io, const Voce* o, const Esame& e) {
    const R copiaintera = intero<R>(c.v, hn_);
    const std::optional<R> originaleintero = e.somigliante ? std::optional<R>(intero<R>(*o, hv_)) : std::nullopt;
    g_.contraddizioni << contraddizione(copiaintera, originaleintero ? &*originaleintero : nullptr, e.originale,
                                        e.copia, g_.vecchio.second, g_.nuovo.second, g_.pc);
    // Whatever the original is now, its copy stands: it is known as
    // carried, so that the old year's doors, which would open it again
    // there (a continuation or a payment cancelled, a revision), refuse
    // it naming the year.
    if (e.accoppiata) dariconoscere_.emplace_back(&c, io);
}

template <class R>
void TipoInGiudizio<R>::riconosci() {
    const QString& nuovo = g_.nuovo.second;
    for (const auto& [c, io] : dariconoscere_) {
        g_.passi.giudica();
        tenuti_[io] = true;
        QString nuovocampo = campo(io);
        // A mark naming a copy taken out since is set to the copy that stands.
        if (const QString segno = segnodi(nuovocampo);
            segnovalido(segno, nuovo, corse_) && !segnotolto(g_.giatolte, archivio_, segno))
            continue;
        // A year that lists no run knows its copies by the earlier rule.
        const QString corsa = corsadellacopia(c->origine, corse_, identita_);
        if (corsa.isEmpty()) continue;
        impostasegno(nuovocampo, segnoriporto(nuovo, corsa, c->v.chiave));
        campi_[io] = nuovocampo;
    }
}

template <class R>
void TipoInGiudizio<R>::segnaoriginali() {
    const QString& nuovo = g_.nuovo.second;
    // The state of this archive's items before the restore, in key order as
    // the originals are: each looked for where the last one found left off.
    const auto primaqui = g_.prima.voci.find(radice_);
    const std::vector<StatoVoce> nessuna;
    InOrdine<StatoVoce> statoprima(primaqui != g_.prima.voci.end() ? primaqui->second : nessuna, &StatoVoce::chiave);
    const bool anteriore = riportoanteriore(g_.ct, std::is_same_v<R, recdocumento>);
    g_.vecchi.reserve(g_.vecchi.size() + originali_.size());
    for (size_t i = 0; i < originali_.size(); ++i) {
        g_.passi.giudica();
        const Voce& r = originali_[i];
        QString nuovocampo = campo(i);
        QString segno = segnodi(nuovocampo);
        // Carried by a copy an earlier agreement took out of the next year
        // (when the old year, restored from another moment, did not hold
        // this item): open here again. One carried by a run the next year no
        // longer holds reads as open already; its mark is taken away only
        // for the earlier rule, which passes over a marked item.
        if (!segno.isEmpty() && !tenuti_[i] && parola(segno, 0) == nuovo &&
            (segnotolto(g_.giatolte, archivio_, segno) || (anteriore && !segnovalido(segno, nuovo, corse_)))) {
            impostasegno(nuovocampo, QString());
            campi_[i] = nuovocampo;
            segno.clear();
        }
        const bool riportata = segnovalido(segno, nuovo, corse_);
        const bool aperta = !riportata && r.aperta;
        if (aperta) daportare_ = true;
        // The same item before: under its key, with its fingerprint.
        std::optional<bool> prima;
        if (const StatoVoce* p = statoprima.trova(r.chiave); p && p->impronta == r.impronta) prima = p->riportata;
        if (prima) {
            if (*prima && aperta) ++riapertequi_;
            if (!*prima && riportata && r.aperta) ++conti_.riconosciuti;
        }
        // Open and to carry now, and not so before the restore.
        if (aperta && (!prima || *prima)) ++nuoveaperte_;
        if (nuovocampo == r.campo) continue;
        if (r.dati.isEmpty())
            dariscrivere_.emplace_back(i, std::move(nuovocampo));
        else
            g_.vecchi.push_back({hv_, r.chiave, conilcampo<R>(r, hv_, nuovocampo)});
    }
}

template <class R>
qint16 TipoInGiudizio<R>::riscrividaletture() {
    // Items read ahead without their record: their stored bytes read again
    // in one walk of the archive, nobody having written it since, each given
    // its new carry field where the read found the old one.
    if (dariscrivere_.empty()) return 0;
    std::vector<QByteArray> chiavi;
    chiavi.reserve(dariscrivere_.size());
    for (const auto& [i, campo] : dariscrivere_) chiavi.push_back(originali_[i].chiave.toUtf8());
    std::vector<bool> riscritte(dariscrivere_.size());
    size_t k = 0;
    const qint16 letto = VmxScorri(hv_, [&](QByteArrayView primaria, QByteArrayView dati) {
        // The walk gives the keys in the order the read gave them.
        while (k < chiavi.size() && QByteArrayView(chiavi[k]).compare(primaria) < 0) ++k;
        if (k == chiavi.size()) return false;
        if (QByteArrayView(chiavi[k]) != primaria) return true;
        const Voce& v = originali_[dariscrivere_[k].first];
        g_.vecchi.push_back({hv_, v.chiave, conilcampo(dati, v.inizio, v.fine, dariscrivere_[k].second)});
        riscritte[k++] = true;
        return true;
    });
    if (letto != 0) return letto;
    // One the walk did not find is not what the read found: nothing is
    // written, and the restore run again reads the year anew.
    if (std::find(riscritte.begin(), riscritte.end(), false) != riscritte.end()) return 7;
    return 0;
}

template <class R>
void TipoInGiudizio<R>::concludi() {
    conti_.riaperti += riapertequi_;
    // The run to make said only where something changed: items to carry
    // that were not so before, or copies taken out (their originals, open,
    // go again as they now are).
    // Not knowing what changed, every run that may carry something is said.
    if (daportare_ && (nuoveaperte_ || tolta_ || g_.ignoto)) conti_.dariportare = true;
    g_.scarti.lascia(originali_);
    g_.scarti.lascia(copie_);
}

}  // namespace

template <class R>
qint16 accordatipo(const Giudizio& g, qint32 hv, qint32 hn, const char* codice, std::vector<R>& tolti, Conti conti,
                   QString& fallito) {
    TipoInGiudizio<R> tipo(g, hv, hn, codice, tolti, conti);
    if (const qint16 stato = tipo.leggi(fallito); stato != 0) return stato;
    tipo.indicizza();
    for (const CopiaLetta& c : tipo.copie()) tipo.giudica(c);
    tipo.riconosci();
    tipo.segnaoriginali();
    if (const qint16 stato = tipo.riscrividaletture(); stato != 0) return stato;
    tipo.concludi();
    return 0;
}
template qint16 accordatipo(const Giudizio&, qint32, qint32, const char*, std::vector<recscadenzacliente>&, Conti,
                            QString&);
template qint16 accordatipo(const Giudizio&, qint32, qint32, const char*, std::vector<recscadenzafornitore>&, Conti,
                            QString&);
template qint16 accordatipo(const Giudizio&, qint32, qint32, const char*, std::vector<recdocumento>&, Conti,
                            QString&);

}  // namespace accordo
