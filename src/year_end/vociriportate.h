#pragma once
// What the agreement of the years (accordoanni.h) reads of each kind of
// carried item, a deadline of a customer or of a supplier and a document,
// in the old year (an original) and in the next (a copy): what it is judged
// by, taken from the record as stored. Shared by the files of the agreement
// alone.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "archives/archivi.h"
#include "archives/riporti.h"
#include "archives/tracciati.h"
#include "platform/isam/isam.h"
#include "year_end/accordoanni.h"

namespace accordo {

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
inline bool confermaaperta(const recdocumento& d) { return !d.numero[2].isEmpty() && stadioaperto(d, 2); }
inline bool ordineaperto(const recdocumento& d) { return !d.numero[10].isEmpty() && stadioaperto(d, 10); }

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
VmxRecord conilcampo(QByteArrayView dati, qsizetype inizio, qsizetype fine, const QString& campo);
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

// The start of the keys of statoriporti for the items of archive `codice`
// of year `vecchio`.
QString radicedi(const EsercizioAzienda& vecchio, const char* codice);

// The archives of a year the agreement reads and writes; "pr" may be
// missing.
inline constexpr std::array<const char*, 5> archiviaccordo{"ct", "sd", "sf", "xx", "pr"};
// The file of archive `codice` of year `a` in folder `cartella` (ending
// with "/"), named without the run-wide data folder.
QString filedi(const QString& cartella, const char* codice, const EsercizioAzienda& a);

}  // namespace accordo
