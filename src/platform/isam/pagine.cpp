// The pages of an archive file read by SQLite's documented file format
// (https://www.sqlite.org/fileformat2.html), for the repair of a file SQLite
// itself no longer walks whole: a torn page of the tree cuts off every page
// under it, a file cut short loses the pages the tree reaches last.
//
// Every whole page is looked at once. A page counts only when its structure
// is sound as SQLite's own check wants it (cells and free blocks inside the
// page, none overlapping, every byte of the content area accounted for) and
// every one of its cells reads as a record of the archive that the layer's
// own decoding accepts: a torn page is passed over whole rather than
// trusted in part.
//
// An archive's records are rows of the table "r" (WITHOUT ROWID, so an index
// b-tree: leaf pages 0x0A and interior pages 0x02 whose cells are whole
// records too), each (pk TEXT, dati BLOB, k<n> TEXT...); its indexes hold
// (k<n>, pk) and its description "meta" holds (nome, valore): two texts,
// told from a record by the blob.
#include "platform/isam/pagine.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace isam {

quint32 be16(const uchar* p) { return quint32(p[0]) << 8 | p[1]; }
quint32 be32(const uchar* p) { return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]; }

namespace {

// A varint at `p`, not read past `fine`: its length in bytes, 0 when cut.
int varint(const uchar* p, const uchar* fine, quint64& v) {
    v = 0;
    for (int i = 0; i < 8; ++i) {
        if (p + i >= fine) return 0;
        v = (v << 7) | (p[i] & 0x7f);
        if (!(p[i] & 0x80)) return i + 1;
    }
    if (p + 8 >= fine) return 0;
    v = (v << 8) | p[8];
    return 9;
}

std::string_view vista(QByteArrayView v) { return {v.data(), size_t(v.size())}; }

struct Cella {
    quint32 figlio = 0;  // interior pages: the child on its left
    quint64 carico = 0;  // payload bytes
    const uchar* locale = nullptr;
    quint32 nlocale = 0;
    quint32 overflow = 0;  // first overflow page, 0 for none
};

struct Colonna {
    quint64 tipo = 0;  // serial type
    QByteArrayView valore;
};

bool testo(const Colonna& c) { return c.tipo >= 13 && (c.tipo & 1); }
bool blob(const Colonna& c) { return c.tipo >= 12 && !(c.tipo & 1); }

// A record's columns: false when its header and body do not agree.
bool colonne(QByteArrayView r, std::vector<Colonna>& out) {
    out.clear();
    const auto* p = reinterpret_cast<const uchar*>(r.data());
    const uchar* fine = p + r.size();
    quint64 lunghezzatesta = 0;
    const int k = varint(p, fine, lunghezzatesta);
    if (!k || lunghezzatesta < quint64(k) || lunghezzatesta > quint64(r.size())) return false;
    const uchar* t = p + k;
    const uchar* finetesta = p + lunghezzatesta;
    const uchar* v = finetesta;
    while (t < finetesta) {
        quint64 tipo = 0;
        const int kk = varint(t, finetesta, tipo);
        if (!kk) return false;
        t += kk;
        quint64 n = 0;
        switch (tipo) {
        case 0:
        case 8:
        case 9: n = 0; break;
        case 1: case 2: case 3: case 4: n = tipo; break;
        case 5: n = 6; break;
        case 6:
        case 7: n = 8; break;
        case 10:
        case 11: return false;
        default: n = (tipo - 12) / 2;
        }
        if (n > quint64(fine - v)) return false;
        out.push_back({tipo, QByteArrayView(reinterpret_cast<const char*>(v), qsizetype(n))});
        v += n;
    }
    return v == fine;
}

// An integer column's value (serial types 1-6, 8, 9).
bool intero(const Colonna& c, qint64& n) {
    if (c.tipo == 8 || c.tipo == 9) {
        n = c.tipo == 9;
        return true;
    }
    if (c.tipo < 1 || c.tipo > 6) return false;
    const auto* p = reinterpret_cast<const uchar*>(c.valore.data());
    n = qint8(p[0]);
    for (qsizetype i = 1; i < c.valore.size(); ++i) n = n * 256 + p[i];
    return true;
}

class Lettore {
public:
    Lettore(const uchar* d, qint64 n, quint32 dimensione, quint32 riservati)
        : d_(d), dimensione_(dimensione), utile_(dimensione - riservati), pagine_(quint32(n / dimensione)) {}

    quint32 pagine() const { return pagine_; }
    quint32 dimensione() const { return dimensione_; }
    const uchar* pagina(quint32 p) const {
        return p >= 1 && p <= pagine_ ? d_ + qint64(p - 1) * dimensione_ : nullptr;
    }
    // The b-tree page header's type byte of page `p`, 0 when it has none.
    quint8 tipo(quint32 p) const {
        const uchar* pg = pagina(p);
        return pg ? pg[p == 1 ? 100 : 0] : 0;
    }

    // Page `p` as a b-tree page: its type, cells and right-most child; false
    // when its structure is not sound.
    bool leggi(quint32 p, quint8& tipo, std::vector<Cella>& celle, quint32& destro) const {
        celle.clear();
        const uchar* pg = pagina(p);
        if (!pg) return false;
        const quint32 h = p == 1 ? 100 : 0;
        tipo = pg[h];
        const bool interna = tipo == 2 || tipo == 5;
        if (!interna && tipo != 10 && tipo != 13) return false;
        const quint32 testa = interna ? 12 : 8;
        const quint32 ncelle = be16(pg + h + 3);
        quint32 inizio = be16(pg + h + 5);
        if (inizio == 0) inizio = 65536;
        destro = interna ? be32(pg + h + 8) : 0;
        if (h + testa + 2 * ncelle > inizio || inizio > utile_) return false;
        const uchar* fine = pg + utile_;
        struct Tratto {
            quint32 da, a;
        };
        std::vector<Tratto> tratti;
        tratti.reserve(ncelle + 4);
        // Payload kept on the page, as SQLite reckons it.
        const quint32 massimo = tipo == 13 ? utile_ - 35 : (utile_ - 12) * 64 / 255 - 23;
        const quint32 minimo = (utile_ - 12) * 32 / 255 - 23;
        for (quint32 i = 0; i < ncelle; ++i) {
            const quint32 o = be16(pg + h + testa + 2 * i);
            if (o < inizio || o >= utile_) return false;
            const uchar* q = pg + o;
            Cella c;
            if (interna) {
                if (q + 4 > fine) return false;
                c.figlio = be32(q);
                q += 4;
            }
            quint64 v = 0;
            if (tipo == 5) {
                const int k = varint(q, fine, v);
                if (!k) return false;
                q += k;
            } else {
                int k = varint(q, fine, c.carico);
                if (!k) return false;
                q += k;
                if (tipo == 13) {
                    k = varint(q, fine, v);
                    if (!k) return false;
                    q += k;
                }
                quint64 locale = c.carico;
                if (c.carico > massimo) {
                    const quint64 resto = minimo + (c.carico - minimo) % (utile_ - 4);
                    locale = resto <= massimo ? resto : minimo;
                }
                const quint64 dopo = locale + (locale < c.carico ? 4 : 0);
                if (dopo > quint64(fine - q)) return false;
                c.locale = q;
                c.nlocale = quint32(locale);
                if (locale < c.carico) c.overflow = be32(q + locale);
                q += dopo;
            }
            const quint32 dimensione = std::max<quint32>(4, quint32(q - (pg + o)));
            if (o + dimensione > utile_) return false;
            tratti.push_back({o, o + dimensione});
            celle.push_back(c);
        }
        quint32 libero = be16(pg + h + 1);
        for (int giri = 0; libero; ++giri) {
            if (libero < inizio || libero + 4 > utile_ || giri > 20000) return false;
            const quint32 n = be16(pg + libero + 2);
            if (n < 4 || libero + n > utile_) return false;
            tratti.push_back({libero, libero + n});
            const quint32 prossimo = be16(pg + libero);
            if (prossimo && prossimo <= libero) return false;
            libero = prossimo;
        }
        std::sort(tratti.begin(), tratti.end(), [](const Tratto& a, const Tratto& b) { return a.da < b.da; });
        quint32 pos = inizio, frammenti = 0;
        for (const Tratto& t : tratti) {
            if (t.da < pos) return false;  // two uses of one byte
            frammenti += t.da - pos;
            pos = t.a;
        }
        frammenti += utile_ - pos;
        return frammenti == pg[h + 7];
    }

    // A cell's whole payload: its local part, or assembled in `buffer` from
    // its overflow chain. False when the chain does not read to its end.
    bool carico(const Cella& c, QByteArrayView& out, QByteArray& buffer) const {
        if (c.carico == c.nlocale) {
            out = QByteArrayView(reinterpret_cast<const char*>(c.locale), qsizetype(c.nlocale));
            return true;
        }
        if (c.carico > quint64(pagine_) * utile_) return false;
        buffer.resize(qsizetype(c.carico));
        std::memcpy(buffer.data(), c.locale, c.nlocale);
        quint64 fatto = c.nlocale;
        quint32 p = c.overflow;
        for (quint32 passi = 0; fatto < c.carico; ++passi) {
            const uchar* o = pagina(p);
            if (!o || passi > pagine_) return false;
            const quint64 quanto = std::min<quint64>(utile_ - 4, c.carico - fatto);
            std::memcpy(buffer.data() + fatto, o + 4, quanto);
            fatto += quanto;
            p = be32(o);
        }
        if (p != 0) return false;
        out = buffer;
        return true;
    }

    // The pages of the tree rooted at `radice` that read, each passed to
    // `ogni` once, with their type and cells; `guasta` gets those that do
    // not, or that the file lacks. A page met twice is not walked again.
    void percorri(quint32 radice, std::vector<quint8>& visto,
                  const std::function<void(quint32, quint8, const std::vector<Cella>&)>& ogni,
                  const std::function<void(quint32)>& guasta) const {
        std::vector<quint32> pila{radice};
        std::vector<Cella> celle;
        while (!pila.empty()) {
            const quint32 p = pila.back();
            pila.pop_back();
            if (!pagina(p)) {
                if (guasta) guasta(p);
                continue;
            }
            if (visto[p]) continue;
            visto[p] = 1;
            quint8 t = 0;
            quint32 destro = 0;
            if (!leggi(p, t, celle, destro)) {
                if (guasta) guasta(p);
                continue;
            }
            ogni(p, t, celle);
            if (passo && (++passi & 511) == 0) passo();
            if (t == 2 || t == 5) {
                pila.push_back(destro);
                for (auto it = celle.rbegin(); it != celle.rend(); ++it) pila.push_back(it->figlio);
            }
        }
    }

    // Called every few hundred pages a walk reads.
    std::function<void()> passo;

private:
    mutable quint64 passi = 0;
    const uchar* d_;
    quint32 dimensione_, utile_, pagine_;
};

// The roots the schema (the table b-tree from page 1) names.
std::map<QByteArray, quint32> radici(const Lettore& l) {
    std::map<QByteArray, quint32> r;
    std::vector<quint8> visto(size_t(l.pagine()) + 1, 0);
    QByteArray buffer;
    std::vector<Colonna> c;
    l.percorri(
        1, visto,
        [&](quint32, quint8 tipo, const std::vector<Cella>& celle) {
            if (tipo != 13) return;
            for (const Cella& cella : celle) {
                QByteArrayView v;
                qint64 radice = 0;
                if (l.carico(cella, v, buffer) && colonne(v, c) && c.size() == 5 && testo(c[1]) &&
                    intero(c[3], radice) && radice > 0)
                    r[c[1].valore.toByteArray()] = quint32(radice);
            }
        },
        {});
    return r;
}

const char* const vocimeta[] = {"formato", "specifica", "lunghezzachiave", "opzioni"};

bool vocedimeta(QByteArrayView nome) {
    for (const char* v : vocimeta)
        if (nome == QByteArrayView(v)) return true;
    return false;
}

// The description from the cells of pages holding (nome, valore) pairs.
void raccoglimeta(const Lettore& l, const std::vector<Cella>& celle, std::map<QByteArray, QString>& voci) {
    QByteArray buffer;
    std::vector<Colonna> c;
    for (const Cella& cella : celle) {
        QByteArrayView v;
        if (l.carico(cella, v, buffer) && colonne(v, c) && c.size() == 2 && testo(c[0]) && testo(c[1]) &&
            vocedimeta(c[0].valore))
            voci[c[0].valore.toByteArray()] = QString::fromUtf8(c[1].valore);
    }
}

// The archive's description: through the schema's root of "meta", else
// from any page that holds its entries.
bool leggidescrizione(const Lettore& l, const std::map<QByteArray, quint32>& r, Meta& m) {
    std::map<QByteArray, QString> voci;
    std::vector<quint8> visto(size_t(l.pagine()) + 1, 0);
    if (auto it = r.find("meta"); it != r.end())
        l.percorri(it->second, visto, [&](quint32, quint8, const std::vector<Cella>& celle) {
            raccoglimeta(l, celle, voci);
        }, {});
    if (metadavoci(voci, m)) return true;
    voci.clear();
    std::vector<Cella> celle;
    for (quint32 p = 1; p <= l.pagine(); ++p) {
        quint8 t = 0;
        quint32 destro = 0;
        if ((l.tipo(p) == 10 || l.tipo(p) == 2) && l.leggi(p, t, celle, destro)) raccoglimeta(l, celle, voci);
        if (voci.count("specifica") && voci.count("lunghezzachiave")) break;
    }
    return metadavoci(voci, m);
}

// The first column of a record whose payload does not read whole, where
// its page holds it: the key of a record that is lost.
QByteArray primotesto(const Cella& c) {
    const uchar* fine = c.locale + c.nlocale;
    quint64 testa = 0, tipo = 0;
    const int k = varint(c.locale, fine, testa);
    if (!k || testa > c.nlocale) return {};
    const int kk = varint(c.locale + k, c.locale + testa, tipo);
    if (!kk || tipo < 13 || !(tipo & 1) || (tipo - 13) / 2 > quint64(fine - (c.locale + testa))) return {};
    return QByteArray(reinterpret_cast<const char*>(c.locale + testa), qsizetype((tipo - 13) / 2));
}

// FNV-1a over the bytes, mixed at the end.
quint64 improntachiave(QByteArrayView v) {
    quint64 h = 1469598103934665603ull;
    for (char b : v) h = (h ^ quint8(b)) * 1099511628211ull;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 33);
}

struct Candidato {
    QByteArrayView pk, dati;
    bool raggiunto = false;     // on a page the intact tree reaches
    bool daconfermare = false;  // out of order among its page's keys: kept only where an index names it
};

// A primary key as the layer writes one: valid UTF-8 text without NUL, of 1
// to `lunghezza` characters. A damaged byte most often breaks the text.
bool chiavevalida(QByteArrayView pk, int lunghezza) {
    if (pk.isEmpty() || pk.contains('\0') || !pk.isValidUtf8()) return false;
    // Never more characters than bytes: most keys need no decoding.
    if (pk.size() <= lunghezza) return true;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return QString(utf8.decode(pk)).size() <= lunghezza;
}

// Which of `chiavi` (a page's keys in cell order, which SQLite keeps
// ascending) stand in order: those of a longest ascending run through
// them. A key a damage changed falls out of it; its neighbours stay.
std::vector<bool> inordine(const std::vector<QByteArrayView>& chiavi) {
    const size_t n = chiavi.size();
    std::vector<size_t> code, prima(n, size_t(-1));  // code[k]: index ending the best run of length k+1
    for (size_t i = 0; i < n; ++i) {
        const auto it = std::lower_bound(code.begin(), code.end(), i, [&](size_t a, size_t b) {
            return vista(chiavi[a]) < vista(chiavi[b]);
        });
        if (it != code.begin()) prima[i] = *std::prev(it);
        if (it == code.end()) code.push_back(i);
        else *it = i;
    }
    std::vector<bool> dentro(n, false);
    for (size_t i = code.empty() ? size_t(-1) : code.back(); i != size_t(-1); i = prima[i]) dentro[i] = true;
    return dentro;
}

// A record of the archive's layout `m`, whatever its key, that agrees with
// itself: the index values it carries are those its fields give (a page
// torn across a record spoils its end). `valori` is working space.
bool recorddi(const Meta& m, const std::vector<Colonna>& c, std::vector<QByteArray>& valori) {
    if (c.size() < 2 || !testo(c[0]) || !blob(c[1])) return false;
    for (size_t i = 2; i < c.size(); ++i)
        if (!testo(c[i])) return false;
    if (!valoriindice(m, VmxRecord{QByteArray::fromRawData(c[1].valore.data(), c[1].valore.size())}, valori))
        return false;
    if (c.size() != valori.size() + 2) return c.size() == 2;
    for (size_t i = 0; i < valori.size(); ++i)
        if (c[i + 2].valore != QByteArrayView(valori[i])) return false;
    return true;
}

// Whether some leaf page read with `l` holds records of the layout `m` only.
bool fogliedirecord(const Lettore& l, const Meta& m) {
    std::vector<Cella> celle;
    std::vector<Colonna> c;
    std::vector<QByteArray> valori;
    QByteArray buffer;
    for (quint32 p = 1; p <= l.pagine(); ++p) {
        quint8 t = 0;
        quint32 destro = 0;
        if (l.tipo(p) != 10 || !l.leggi(p, t, celle, destro) || celle.empty()) continue;
        bool tutti = true;
        for (const Cella& cella : celle) {
            QByteArrayView v;
            tutti = l.carico(cella, v, buffer) && colonne(v, c) && recorddi(m, c, valori);
            if (!tutti) break;
        }
        if (tutti) return true;
    }
    return false;
}

// The pair (index value, key) of an index entry, as one hashed value.
quint64 improntaentrata(QByteArrayView valore, QByteArrayView pk) {
    return improntachiave(valore) * 31 + improntachiave(pk);
}

// Drops from `fantasmi` (entries, by their place in `chiavi` and `valori`,
// whose key no record kept has) those that are a kept record's own entry
// with its key bytes damaged: the entry carries one of that record's index
// values, its key is as long and differs in a byte or two, and that
// record's entry under that value is not among those read. Such a key
// names a record that never existed: it is no loss.
//
// So is an entry whose key, named by it alone, is a byte or two from a lost
// record's key that some index does not name, nor any entry under the
// entry's value: where each record has several indexes, the lost record is
// named by the others, and counted once.
void scartaentratedanneggiate(const Meta& m, const std::vector<RecordTrovato>& record,
                              const std::vector<QByteArray>& chiavi, const std::vector<QByteArray>& valori,
                              const std::set<QByteArray>& persi, std::vector<size_t>& fantasmi) {
    if (fantasmi.empty() || m.indici.empty()) return;
    std::vector<quint64> entrate;
    entrate.reserve(chiavi.size());
    for (size_t i = 0; i < chiavi.size(); ++i) entrate.push_back(improntaentrata(valori[i], chiavi[i]));
    std::sort(entrate.begin(), entrate.end());
    // The entries that the kept records lack, by index value.
    std::multimap<QByteArray, QByteArrayView> senzaentrata;
    std::vector<QByteArray> v;
    for (const RecordTrovato& r : record) {
        if (!valoriindice(m, VmxRecord{QByteArray::fromRawData(r.dati.data(), r.dati.size())}, v)) continue;
        for (const QByteArray& k : v)
            if (!std::binary_search(entrate.begin(), entrate.end(), improntaentrata(k, r.pk)))
                senzaentrata.emplace(k, r.pk);
    }
    const auto vicine = [](QByteArrayView a, QByteArrayView b) {
        if (a.size() != b.size()) return false;
        int diversi = 0;
        for (qsizetype i = 0; i < a.size() && diversi <= 2; ++i) diversi += a[i] != b[i];
        return diversi <= 2;
    };
    // An entry met twice (its page reached by two ways) is one entry.
    {
        std::set<quint64> viste;
        fantasmi.erase(std::remove_if(fantasmi.begin(), fantasmi.end(),
                                      [&](size_t i) { return !viste.insert(improntaentrata(valori[i], chiavi[i])).second; }),
                       fantasmi.end());
    }
    fantasmi.erase(std::remove_if(fantasmi.begin(), fantasmi.end(),
                                  [&](size_t i) {
                                      auto [da, a] = senzaentrata.equal_range(valori[i]);
                                      for (auto it = da; it != a; ++it)
                                          if (vicine(it->second, chiavi[i])) {
                                              senzaentrata.erase(it);  // one entry each
                                              return true;
                                          }
                                      return false;
                                  }),
                   fantasmi.end());
    if (fantasmi.empty() || m.indici.size() < 2) return;
    // The keys lost, and how many entries name each key not kept.
    std::map<QByteArrayView, std::set<quint64>> nominazioni;
    for (size_t i : fantasmi) nominazioni[chiavi[i]].insert(improntaentrata(valori[i], chiavi[i]));
    std::vector<QByteArrayView> perdute(persi.begin(), persi.end());
    for (const auto& [k, n] : nominazioni) perdute.push_back(k);
    if (double(perdute.size()) * double(fantasmi.size()) > 1e7) return;
    // The entries naming a lost key: one that all its indexes name lacks none.
    const auto nominate = [&](QByteArrayView r) {
        const auto it = nominazioni.find(r);
        return it == nominazioni.end() ? size_t(0) : it->second.size();
    };
    // Of two such keys each the other's match, one is counted.
    std::set<QByteArrayView> assorbite, scartate;
    fantasmi.erase(std::remove_if(fantasmi.begin(), fantasmi.end(),
                                  [&](size_t i) {
                                      const QByteArrayView p(chiavi[i]);
                                      if (nominazioni[p].size() != 1 || assorbite.count(p)) return false;
                                      for (QByteArrayView r : perdute)
                                          if (r != p && vicine(r, p) && !assorbite.count(r) && !scartate.count(r) &&
                                              nominate(r) < m.indici.size() &&
                                              !std::binary_search(entrate.begin(), entrate.end(),
                                                                  improntaentrata(valori[i], r))) {
                                              assorbite.insert(r);
                                              scartate.insert(p);
                                              return true;
                                          }
                                      return false;
                                  }),
                   fantasmi.end());
}

}  // namespace

void salvarecord(const uchar* d, qint64 n, Salvataggio& s, const std::function<void(qint64, qint64)>& avanza,
                 const Meta* riserva) {
    s = Salvataggio{};
    quint32 dimensione = n >= 100 ? be16(d + 16) : 0;
    if (dimensione == 1) dimensione = 65536;
    s.intestazione = n >= 100 && std::memcmp(d, "SQLite format 3", 16) == 0 && dimensione >= 512 &&
                     (dimensione & (dimensione - 1)) == 0 && d[20] <= dimensione - 480;
    // The page size the header gives is tried first; a header that does not
    // read, or whose size finds no description, leaves it to be found:
    // every archive is made with SQLite's default, tried next.
    // Every archive is made with no bytes reserved at the pages' end: the
    // header's figure is tried first, none after.
    struct Forma {
        quint32 dimensione;
        quint8 riservati;
    };
    std::vector<Forma> dimensioni;
    if (s.intestazione) dimensioni.push_back({dimensione, d[20]});
    for (quint32 dim : {4096u, 1024u, 2048u, 8192u, 16384u, 32768u, 65536u, 512u})
        if (dimensioni.empty() || dim != dimensioni.front().dimensione || dimensioni.front().riservati != 0)
            dimensioni.push_back({dim, 0});
    quint8 riservati = 0;
    std::optional<Lettore> trovato;
    std::map<QByteArray, quint32> r;
    for (const Forma& forma : dimensioni) {
        // The file's own length bounds its pages: the header's count may be
        // the damage itself.
        Lettore l(d, n, forma.dimensione, forma.riservati);
        if (l.pagine() == 0) continue;
        r = radici(l);
        if (leggidescrizione(l, r, s.meta)) {
            trovato = l;
            riservati = forma.riservati;
            s.descrizione = true;
            break;
        }
    }
    // Without its own description the archive's is taken from the caller
    // (the catalogue of the program's archives),
    // at the first page size whose schema names the records' table.
    // A file that is not recognisably an archive's (its header does not
    // read) is never read by another's description.
    if (!trovato && riserva && !riserva->specifica.isEmpty() && s.intestazione) {
        for (const Forma& forma : dimensioni) {
            Lettore l(d, n, forma.dimensione, forma.riservati);
            if (l.pagine() == 0) continue;
            r = radici(l);
            // Where no page size finds the records' table, the first tried.
            if ((!trovato && &forma == &dimensioni.front()) || r.count("r")) {
                s.meta = *riserva;
                trovato = l;
                riservati = forma.riservati;
            }
            if (r.count("r")) break;
        }
        if (trovato) r = radici(*trovato);
    }
    // A header lost (page 1 is the most written page of a file, the likeliest
    // torn) with the description: the file is read by the catalogue's
    // description at the first page size where leaves of the records' table
    // are found by their form, every cell a record of that layout.
    if (!trovato && riserva && !riserva->specifica.isEmpty() && !s.intestazione) {
        for (const Forma& forma : dimensioni) {
            Lettore l(d, n, forma.dimensione, forma.riservati);
            if (l.pagine() == 0 || !fogliedirecord(l, *riserva)) continue;
            s.meta = *riserva;
            trovato = l;
            riservati = forma.riservati;
            r = radici(l);
            break;
        }
    }
    if (!trovato) return;
    s.leggibile = true;
    Lettore& l = *trovato;
    if (avanza) l.passo = [&] { avanza(0, l.pagine()); };
    const quint32 pagine = l.pagine();
    s.pagine = pagine;
    const Meta& m = s.meta;

    // The pages every tree of the schema reaches and reads. A file cut short
    // is told by its header's page count only where the file confirms it:
    // an intact page names a page past the file's end and within that count
    // (a count the damage set lies outside what the pages name). A count
    // more than twice the last page the pages name is the damage's own too
    // (a damage may strike the count and cut the file at once): the pages
    // named are then what is told.
    std::vector<quint8> intatta(size_t(pagine) + 1, 0);
    const quint64 dichiarate = s.intestazione && be32(d + 92) == be32(d + 24) ? be32(d + 28) : 0;
    quint64 ultimanominata = 0;  // the last page past the end that an intact page names
    {
        const auto oltre = [&](quint64 p) {
            if (p > pagine && p <= dichiarate) ultimanominata = std::max(ultimanominata, p);
        };
        std::vector<quint32> alberi{1};
        for (const auto& [nome, radice] : r) alberi.push_back(radice);
        std::vector<quint8> visto(size_t(pagine) + 1, 0);
        for (quint32 radice : alberi) {
            oltre(radice);
            l.percorri(radice, visto, [&](quint32 p, quint8, const std::vector<Cella>& celle) {
                intatta[p] = 1;
                for (const Cella& c : celle) oltre(c.overflow);
            }, [&](quint32 p) { oltre(p); });
        }
    }
    // Archives are whole pages: a last page left in part was cut.
    if (n % l.dimensione()) ultimanominata = std::max<quint64>(ultimanominata, quint64(pagine) + 1);
    if (ultimanominata && s.intestazione)
        s.paginemancanti = qint64(
            (dichiarate >= ultimanominata && dichiarate <= 2 * ultimanominata ? dichiarate : ultimanominata) - pagine);
    // A header lost tells no count: a file cut short is told by the pages
    // past its end that the pages it still holds name (their children and
    // overflow chains), within twice what it holds, or by its last page
    // left in part.
    if (!s.intestazione) {
        std::vector<Cella> celle;
        for (quint32 p = 2; p <= pagine; ++p) {
            quint8 t = 0;
            quint32 destro = 0;
            if (!l.leggi(p, t, celle, destro)) continue;
            ultimanominata = std::max<quint64>(ultimanominata, destro);
            for (const Cella& c : celle) ultimanominata = std::max<quint64>({ultimanominata, c.figlio, c.overflow});
        }
        if (ultimanominata > pagine && ultimanominata <= 2 * quint64(pagine) + 16)
            s.paginemancanti = qint64(ultimanominata - pagine);
    }
    // The free pages (the freelist's trunks and leaves) hold nothing. A
    // page is free only when no intact tree reaches it and the trunk that
    // names it reads as one: a damaged pointer never takes a live page.
    std::vector<quint8> libera(size_t(pagine) + 1, 0);
    if (s.intestazione) {
        const quint32 voci = (l.dimensione() - riservati) / 4 - 2;  // leaf numbers a trunk page holds
        quint32 tronco = be32(d + 32);
        for (quint32 giri = 0; tronco && giri <= pagine; ++giri) {
            const uchar* t = l.pagina(tronco);
            if (!t || libera[tronco] || intatta[tronco] || tronco == 1) break;
            const quint32 prossimo = be32(t), foglie = be32(t + 4);
            // Page numbers past a cut end stand in a trunk of the file's own.
            const quint64 ultima = std::max<quint64>(pagine, dichiarate);
            bool tronconvalido = prossimo <= ultima && foglie <= voci;
            for (quint32 i = 0; tronconvalido && i < foglie; ++i) {
                const quint32 f = be32(t + 8 + 4 * i);
                tronconvalido = f >= 2 && f <= ultima;
            }
            if (!tronconvalido) break;
            libera[tronco] = 1;
            for (quint32 i = 0; i < foglie; ++i)
                if (const quint32 f = be32(t + 8 + 4 * i); f <= pagine && !intatta[f]) libera[f] = 1;
            tronco = prossimo;
        }
    }
    // The pages the record tree reaches from its root, and those of it that
    // do not read.
    std::vector<quint8> raggiunta(size_t(pagine) + 1, 0);
    if (auto it = r.find("r"); it != r.end()) {
        std::vector<quint8> visto(size_t(pagine) + 1, 0);
        l.percorri(
            it->second, visto, [&](quint32 p, quint8 t, const std::vector<Cella>&) {
                raggiunta[p] = t == 2 || t == 10 ? 1 : 2;
            },
            [&](quint32 p) {
                if (p <= pagine) raggiunta[p] = 2;
            });
    }
    // The pages of an index whose tree reads whole from its root, its leaves'
    // entries ascending from the first leaf to the last (a leaf of another
    // index put in the place of one of its own breaks their order): its
    // entries name every record the archive held, once each.
    std::vector<quint32> indiceintero;
    for (int n : m.indici) {
        const auto it = r.find("i" + QByteArray::number(n));
        if (it == r.end()) continue;
        std::vector<quint8> visto(size_t(pagine) + 1, 0);
        std::vector<quint32> pagineindice;
        bool intero = true;
        QByteArray ultimovalore, ultimachiave, buffer;
        std::vector<Colonna> c;
        l.percorri(
            it->second, visto, [&](quint32 p, quint8 t, const std::vector<Cella>& celle) {
                intero = intero && (t == 2 || t == 10);
                pagineindice.push_back(p);
                for (size_t i = 0; intero && t == 10 && i < celle.size(); ++i) {
                    QByteArrayView v;
                    intero = l.carico(celle[i], v, buffer) && colonne(v, c) && c.size() == 2 && testo(c[0]) &&
                             testo(c[1]);
                    if (!intero) break;
                    const int k = vista(c[0].valore).compare(vista(ultimovalore));
                    intero = k > 0 || (k == 0 && vista(c[1].valore) > vista(ultimachiave)) ||
                             (ultimovalore.isEmpty() && ultimachiave.isEmpty());
                    ultimovalore = c[0].valore.toByteArray();
                    ultimachiave = c[1].valore.toByteArray();
                }
            },
            [&](quint32) { intero = false; });
        if (intero) {
            indiceintero = std::move(pagineindice);
            break;
        }
    }

    std::vector<Candidato> candidati;
    std::vector<quint32> paginendice;
    std::set<QByteArray> mancanti;
    std::vector<Cella> celle;
    std::vector<Colonna> c;
    std::vector<QByteArray> valori;
    std::vector<QByteArrayView> chiavi;
    QByteArray buffer;
    qint64 scartati = 0;  // records whose key is not one the layer writes
    const auto chiave = [&](QByteArrayView pk) { return chiavevalida(pk, m.lunghezzachiave); };
    const auto record = [&](const std::vector<Colonna>& c) { return recorddi(m, c, valori); };
    for (quint32 p = 1; p <= pagine; ++p) {
        if ((p & 127) == 0 && avanza) avanza(p, pagine);
        if (libera[p]) continue;
        if (raggiunta[p] == 2) {
            ++s.paginedanneggiate;
            continue;
        }
        const quint8 tp = l.tipo(p);
        if (tp != 10 && tp != 2) continue;
        quint8 t = 0;
        quint32 destro = 0;
        if (!l.leggi(p, t, celle, destro)) continue;
        const size_t primo = candidati.size();
        int trovati = 0, coppie = 0, persi = 0;
        bool descrizione = false;
        std::vector<QByteArray> spezzati;  // keys of records lost alone
        for (const Cella& cella : celle) {
            QByteArrayView v;
            // A record whose overflow chain is damaged is lost alone: the
            // page that holds its start is whole, and so are its other cells.
            const bool lungo = cella.carico != cella.nlocale;
            if (!l.carico(cella, v, buffer) || (lungo && !colonne(v, c))) {
                spezzati.push_back(primotesto(cella));
                continue;
            }
            if (!lungo && !colonne(v, c)) continue;
            // A page of entries off the records' tree is told by its first
            // cell: its entries are read only when counted, further on.
            if (&cella == &celle.front() && raggiunta[p] != 1 && c.size() == 2 && testo(c[0]) && testo(c[1]) &&
                !vocedimeta(c[0].valore)) {
                coppie = int(celle.size());
                break;
            }
            if (record(c)) {
                ++trovati;
                if (!chiave(c[0].valore)) {
                    // Its key is not one the layer writes: the index names
                    // the record that is lost.
                    ++persi;
                    continue;
                }
                if (lungo) {
                    s.composti.push_back(buffer);
                    const QByteArray& b = s.composti.back();
                    colonne(b, c);
                }
                candidati.push_back({c[0].valore, c[1].valore, raggiunta[p] == 1});
            } else if (c.size() == 2 && testo(c[0]) && testo(c[1])) {
                ++coppie;
                descrizione = descrizione || vocedimeta(c[0].valore);
            } else if (lungo) {
                spezzati.push_back(primotesto(cella));
            }
        }
        if (trovati + int(spezzati.size()) == int(celle.size()) && (trovati > 0 || raggiunta[p] == 1)) {
            for (const QByteArray& pk : spezzati)
                if (chiave(pk)) mancanti.insert(pk);
            scartati += persi;
            // The keys of a page ascend: one out of their order is kept only
            // where an index entry names it.
            chiavi.clear();
            for (size_t i = primo; i < candidati.size(); ++i) chiavi.push_back(candidati[i].pk);
            const std::vector<bool> dentro = inordine(chiavi);
            for (size_t i = primo; i < candidati.size(); ++i) candidati[i].daconfermare = !dentro[i - primo];
            continue;
        }
        candidati.resize(primo);
        if (coppie == int(celle.size())) {
            // Entries of an index, counted where a tree of the file reaches
            // them (anywhere, when the schema names no tree); where the
            // records' tree leads to them, a page of records is missing.
            if (raggiunta[p] == 1) ++s.paginedanneggiate;
            else if (!descrizione && (intatta[p] || !r.count("r"))) paginendice.push_back(p);
            continue;
        }
        // A page of records with cells that do not read: it may be torn, and
        // none of it is trusted; the keys it still shows are counted.
        if (trovati > 0 || raggiunta[p] == 1) {
            ++s.paginedanneggiate;
            for (const Cella& cella : celle) {
                QByteArrayView v;
                if (l.carico(cella, v, buffer) && colonne(v, c) && !c.empty() && testo(c[0]) && chiave(c[0].valore))
                    mancanti.insert(c[0].valore.toByteArray());
            }
        }
    }
    if (avanza) avanza(pagine, pagine);

    // Every index entry names a record the archive held. One index whose
    // tree reads whole names them all, and only they count; every page of
    // entries a tree reaches adds its keys to what the pages show.
    // Keys are looked up by a 64-bit hash of theirs (two keys that share one
    // would take one record for another: a chance in billions of billions).
    std::vector<quint64> nominati;
    std::vector<QByteArray> nominatichiavi;
    std::vector<QByteArray> valorinominati;  // each entry's index value, beside its key
    // The whole index is trusted to name every record only when each page
    // its tree reaches holds entries, each of them one.
    bool autorevole = !indiceintero.empty();
    std::vector<quint32> entrate = indiceintero;
    entrate.insert(entrate.end(), paginendice.begin(), paginendice.end());
    for (size_t i = 0; i < entrate.size(); ++i) {
        if ((i & 511) == 511 && avanza) avanza(pagine, pagine);
        const bool dellintero = i < indiceintero.size();
        quint8 t = 0;
        quint32 destro = 0;
        if (!l.leggi(entrate[i], t, celle, destro)) {
            autorevole = autorevole && !dellintero;
            continue;
        }
        // A page whose cells are not all entries (a page of another tree
        // where the damage put it) names nothing.
        const size_t primo = nominatichiavi.size();
        bool entrate = true;
        for (const Cella& cella : celle) {
            QByteArrayView v;
            entrate = l.carico(cella, v, buffer) && colonne(v, c) && c.size() == 2 && testo(c[0]) && testo(c[1]) &&
                      chiave(c[1].valore) && !vocedimeta(c[0].valore);
            if (!entrate) break;
            nominatichiavi.push_back(c[1].valore.toByteArray());
            valorinominati.push_back(c[0].valore.toByteArray());
        }
        if (!entrate) {
            nominatichiavi.resize(primo);
            valorinominati.resize(primo);
            autorevole = autorevole && !dellintero;
        }
    }
    for (const QByteArray& k : nominatichiavi) nominati.push_back(improntachiave(QByteArrayView(k)));
    std::sort(nominati.begin(), nominati.end());
    const auto nominato = [&](QByteArrayView pk) {
        return std::binary_search(nominati.begin(), nominati.end(), improntachiave(pk));
    };
    // A key out of its page's order and named by no index is not trusted;
    // where an index reads whole, no record off the records' tree that it
    // does not name (a stale page of deleted records) is.
    candidati.erase(std::remove_if(candidati.begin(), candidati.end(),
                                   [&](const Candidato& k) {
                                       const bool via =
                                           (k.daconfermare || (!k.raggiunto && autorevole)) &&
                                           !nominato(k.pk);
                                       if (via) mancanti.insert(k.pk.toByteArray());
                                       return via;
                                   }),
                    candidati.end());

    std::stable_sort(candidati.begin(), candidati.end(), [](const Candidato& a, const Candidato& b) {
        const int k = vista(a.pk).compare(vista(b.pk));
        return k < 0 || (k == 0 && a.raggiunto && !b.raggiunto);
    });
    s.record.reserve(candidati.size());
    for (size_t i = 0; i < candidati.size();) {
        size_t j = i + 1;
        bool concordi = true;
        while (j < candidati.size() && candidati[j].pk == candidati[i].pk) {
            concordi = concordi && candidati[j].dati == candidati[i].dati;
            ++j;
        }
        if (candidati[i].raggiunto || concordi)
            s.record.push_back({candidati[i].pk, candidati[i].dati});
        else
            mancanti.insert(candidati[i].pk.toByteArray());
        i = j;
    }
    if (autorevole) {
        mancanti.clear();
        scartati = 0;
    }
    // A key a damaged page still shows may be kept from another page.
    const auto tenuta = [&s](QByteArrayView chiave) {
        const auto k = std::lower_bound(s.record.begin(), s.record.end(), chiave,
                                        [](const RecordTrovato& a, QByteArrayView b) { return vista(a.pk) < vista(b); });
        return k != s.record.end() && k->pk == chiave;
    };
    std::vector<size_t> fantasmi;  // entries naming a key not kept
    for (size_t i = 0; i < nominatichiavi.size(); ++i)
        if (!tenuta(nominatichiavi[i])) fantasmi.push_back(i);
    scartaentratedanneggiate(m, s.record, nominatichiavi, valorinominati, mancanti, fantasmi);
    for (size_t i : fantasmi) mancanti.insert(std::move(nominatichiavi[i]));
    for (auto it = mancanti.begin(); it != mancanti.end();) it = tenuta(*it) ? mancanti.erase(it) : std::next(it);
    // Records dropped for their key count where no index names what they were.
    s.illeggibili = qint64(mancanti.size()) + (nominati.empty() ? scartati : 0);
}

namespace {

// The roots of the tables and indexes a schema page (a leaf of the table
// b-tree) names, by name; false when it is no such page.
bool radicidellapagina(const uchar* pg, quint32 dimensione, std::map<QByteArray, qint64>& out) {
    if (pg[100] != 13) return false;
    const quint32 ncelle = be16(pg + 103);
    const uchar* fine = pg + dimensione;
    std::vector<Colonna> c;
    for (quint32 i = 0; i < ncelle; ++i) {
        const quint32 o = be16(pg + 108 + 2 * i);
        if (o < 108 || o >= dimensione) return false;
        const uchar* q = pg + o;
        quint64 carico = 0, rowid = 0;
        int k = varint(q, fine, carico);
        if (!k) return false;
        q += k;
        k = varint(q, fine, rowid);
        if (!k) return false;
        q += k;
        // A schema entry too long to stay on its page is not compared.
        if (carico > quint64(fine - q)) continue;
        qint64 radice = 0;
        if (colonne(QByteArrayView(reinterpret_cast<const char*>(q), qsizetype(carico)), c) && c.size() == 5 &&
            testo(c[1]) && intero(c[3], radice))
            out[c[1].valore.toByteArray()] = radice;
    }
    return true;
}

}  // namespace

bool primapaginaconcorde(const uchar* salvata, const uchar* attuale, quint32 dimensione, quint32 originali) {
    if (dimensione < 512 || std::memcmp(salvata, "SQLite format 3", 16) != 0 ||
        std::memcmp(attuale, "SQLite format 3", 16) != 0)
        return false;
    if (std::memcmp(salvata + 16, attuale + 16, 8) != 0 || std::memcmp(salvata + 44, attuale + 44, 28) != 0)
        return false;
    if (be32(salvata + 92) == be32(salvata + 24) && be32(salvata + 28) != originali) return false;
    const quint32 prima = be32(salvata + 24), ora = be32(attuale + 24);
    if (ora != prima && ora != prima + 1) return false;
    std::map<QByteArray, qint64> a, b;
    if (!radicidellapagina(salvata, dimensione, a) || !radicidellapagina(attuale, dimensione, b)) return false;
    for (const char* t : {"r", "meta"}) {
        const auto x = a.find(t), y = b.find(t);
        if (x == a.end() || y == b.end() || x->second != y->second) return false;
    }
    return true;
}

}  // namespace isam
