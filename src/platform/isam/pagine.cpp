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
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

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

// A record met on a page of records that reads whole: its key's hash and
// its number among the records met in the pages' order, never its bytes
// (the repair's memory must not grow with the records it reads): twelve
// bytes a record, held in blocks that grow without a copy of them all.
#pragma pack(push, 4)
struct Candidato {
    quint64 impronta = 0;
    quint32 numero : 29 = 0;
    quint32 raggiunto : 1 = 0;     // on a page the intact tree reaches
    quint32 daconfermare : 1 = 0;  // out of order among its page's keys: kept only where an index names it
    quint32 nominato : 1 = 0;      // an index entry names its key
};
#pragma pack(pop)
static_assert(sizeof(Candidato) == 12);
using Candidati = std::deque<Candidato>;

// An index entry, its value and key copied: kept only for the few entries
// that may name a record lost.
struct Entrata {
    QByteArray valore, chiave;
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

// Two keys a damaged byte or two apart: as long, and differing in at most
// two bytes.
bool vicine(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size()) return false;
    int diversi = 0;
    for (qsizetype i = 0; i < a.size() && diversi <= 2; ++i) diversi += a[i] != b[i];
    return diversi <= 2;
}

// Drops from `fantasmi` (entries, by their place in `voci`, whose key no
// record kept has) those that are a kept record's own entry with its key
// bytes damaged: the entry carries one of that record's index values, its
// key is as long and differs in a byte or two, and that record's entry
// under that value is not among those read. Such a key names a record that
// never existed: it is no loss.
//
// So is an entry whose key, named by it alone, is a byte or two from a lost
// record's key that some index does not name, nor any entry under the
// entry's value: where each record has several indexes, the lost record is
// named by the others, and counted once.
//
// `senzaentrata` holds the entries that the kept records lack under the
// values of `fantasmi` (value, key) where the key is near a key named
// there, in key order for each value; `lette` gives which of the hashed
// entries asked (sorted) the pages of entries hold, sorted.
using Lette = std::function<std::vector<quint64>(const std::vector<quint64>&)>;
void scartaentratedanneggiate(const Meta& m, const std::vector<Entrata>& voci,
                              std::multimap<QByteArray, QByteArray> senzaentrata, const Lette& lette,
                              const std::set<QByteArray>& persi, std::vector<size_t>& fantasmi) {
    if (fantasmi.empty() || m.indici.empty()) return;
    const auto impronta = [&](size_t i) { return improntaentrata(voci[i].valore, voci[i].chiave); };
    // An entry met twice (its page reached by two ways) is one entry.
    {
        std::set<quint64> viste;
        fantasmi.erase(std::remove_if(fantasmi.begin(), fantasmi.end(),
                                      [&](size_t i) { return !viste.insert(impronta(i)).second; }),
                       fantasmi.end());
    }
    fantasmi.erase(std::remove_if(fantasmi.begin(), fantasmi.end(),
                                  [&](size_t i) {
                                      auto [da, a] = senzaentrata.equal_range(voci[i].valore);
                                      for (auto it = da; it != a; ++it)
                                          if (vicine(it->second, voci[i].chiave)) {
                                              senzaentrata.erase(it);  // one entry each
                                              return true;
                                          }
                                      return false;
                                  }),
                   fantasmi.end());
    if (fantasmi.empty() || m.indici.size() < 2) return;
    // The keys lost, and how many entries name each key not kept.
    std::map<QByteArrayView, std::set<quint64>> nominazioni;
    for (size_t i : fantasmi) nominazioni[voci[i].chiave].insert(impronta(i));
    std::vector<QByteArrayView> perdute(persi.begin(), persi.end());
    for (const auto& [k, n] : nominazioni) perdute.push_back(k);
    if (double(perdute.size()) * double(fantasmi.size()) > 1e7) return;
    // The entries naming a lost key: one that all its indexes name lacks none.
    const auto nominate = [&](QByteArrayView r) {
        const auto it = nominazioni.find(r);
        return it == nominazioni.end() ? size_t(0) : it->second.size();
    };
    // The entries under a value named of the lost keys near the key named.
    std::vector<quint64> richieste;
    for (size_t i : fantasmi)
        for (QByteArrayView r : perdute)
            if (r != QByteArrayView(voci[i].chiave) && vicine(r, voci[i].chiave))
                richieste.push_back(improntaentrata(voci[i].valore, r));
    std::sort(richieste.begin(), richieste.end());
    richieste.erase(std::unique(richieste.begin(), richieste.end()), richieste.end());
    const std::vector<quint64> trovate = lette(richieste);
    // Of two such keys each the other's match, one is counted.
    std::set<QByteArrayView> assorbite, scartate;
    fantasmi.erase(std::remove_if(fantasmi.begin(), fantasmi.end(),
                                  [&](size_t i) {
                                      const QByteArrayView p(voci[i].chiave);
                                      if (nominazioni[p].size() != 1 || assorbite.count(p)) return false;
                                      for (QByteArrayView r : perdute)
                                          if (r != p && vicine(r, p) && !assorbite.count(r) && !scartate.count(r) &&
                                              nominate(r) < m.indici.size() &&
                                              !std::binary_search(trovate.begin(), trovate.end(),
                                                                  improntaentrata(voci[i].valore, r))) {
                                              assorbite.insert(r);
                                              scartate.insert(p);
                                              return true;
                                          }
                                      return false;
                                  }),
                   fantasmi.end());
}

// Working space of a walk over pages, reused page after page.
struct Spazio {
    std::vector<Cella> celle;
    std::vector<Colonna> c;
    std::vector<QByteArray> valori;
    QByteArray buffer;
};

// One salvage's reading of a file, shared by its steps.
struct Scavo {
    Scavo(const uchar* d, qint64 n, Salvataggio& s, const std::function<void(qint64, qint64)>& avanza)
        : d(d), n(n), s(s), avanza(avanza) {}
    const uchar* d;
    qint64 n;
    Salvataggio& s;
    const std::function<void(qint64, qint64)>& avanza;
    std::optional<Lettore> l;
    std::map<QByteArray, quint32> r;  // the roots the schema names
    quint32 pagine = 0;
    quint64 dichiarate = 0;  // the pages the header counts, where its count is its own
    std::vector<quint8> intatta;    // reached and read by a tree of the schema
    std::vector<quint8> libera;     // on the freelist
    std::vector<quint8> raggiunta;  // by the records' tree: 1 read, 2 not
    std::vector<quint32> indiceintero;  // the pages of an index whose tree reads whole
    std::vector<quint32> paginendice;   // other pages of entries a tree reaches
    // The records met, in the pages' order; from the entries' reading on
    // by hash, and once the copies are chosen those kept only.
    Candidati candidati;
    std::set<QByteArray> mancanti;  // keys of records lost
    qint64 scartati = 0;            // records whose key is not one the layer writes
    bool autorevole = false;        // the whole index names every record
    bool nominati = false;          // some entry names a record
    // The entries whose key no record found has, or more than one copy.
    std::vector<Entrata> voci;
};

// The file's page size and its description: the header's, else found. A
// header that does not read, or whose size finds no description, leaves the
// size to be found (every archive is made with SQLite's default, tried
// next, and no bytes reserved at the pages' end). False when the file reads
// as no archive.
bool trovaforma(Scavo& x, const Meta* riserva) {
    Salvataggio& s = x.s;
    const uchar* d = x.d;
    const qint64 n = x.n;
    quint32 dimensione = n >= 100 ? be16(d + 16) : 0;
    if (dimensione == 1) dimensione = 65536;
    s.intestazione = n >= 100 && std::memcmp(d, "SQLite format 3", 16) == 0 && dimensione >= 512 &&
                     (dimensione & (dimensione - 1)) == 0 && d[20] <= dimensione - 480;
    struct Forma {
        quint32 dimensione;
        quint8 riservati;
    };
    std::vector<Forma> dimensioni;
    if (s.intestazione) dimensioni.push_back({dimensione, d[20]});
    for (quint32 dim : {4096u, 1024u, 2048u, 8192u, 16384u, 32768u, 65536u, 512u})
        if (dimensioni.empty() || dim != dimensioni.front().dimensione || dimensioni.front().riservati != 0)
            dimensioni.push_back({dim, 0});
    const auto prendi = [&](const Lettore& l, const Forma& forma) {
        x.l = l;
        s.dimensione = forma.dimensione;
        s.riservati = forma.riservati;
    };
    for (const Forma& forma : dimensioni) {
        // The file's own length bounds its pages: the header's count may be
        // the damage itself.
        Lettore l(d, n, forma.dimensione, forma.riservati);
        if (l.pagine() == 0) continue;
        x.r = radici(l);
        if (leggidescrizione(l, x.r, s.meta)) {
            prendi(l, forma);
            s.descrizione = true;
            return true;
        }
    }
    // Without its own description the archive's is taken from the caller
    // (the catalogue of the program's archives),
    // at the first page size whose schema names the records' table.
    // A file that is not recognisably an archive's (its header does not
    // read) is never read by another's description.
    if (!riserva || riserva->specifica.isEmpty()) return false;
    if (s.intestazione) {
        for (const Forma& forma : dimensioni) {
            Lettore l(d, n, forma.dimensione, forma.riservati);
            if (l.pagine() == 0) continue;
            x.r = radici(l);
            // Where no page size finds the records' table, the first tried.
            if ((!x.l && &forma == &dimensioni.front()) || x.r.count("r")) {
                s.meta = *riserva;
                prendi(l, forma);
            }
            if (x.r.count("r")) break;
        }
        if (x.l) x.r = radici(*x.l);
        return bool(x.l);
    }
    // A header lost (page 1 is the most written page of a file, the likeliest
    // torn) with the description: the file is read by the catalogue's
    // description at the first page size where leaves of the records' table
    // are found by their form, every cell a record of that layout.
    for (const Forma& forma : dimensioni) {
        Lettore l(d, n, forma.dimensione, forma.riservati);
        if (l.pagine() == 0 || !fogliedirecord(l, *riserva)) continue;
        s.meta = *riserva;
        prendi(l, forma);
        x.r = radici(l);
        return true;
    }
    return false;
}

// The pages every tree of the schema reaches and reads, and the pages the
// file lacks. A file cut short is told by its header's page count only
// where the file confirms it: an intact page names a page past the file's
// end and within that count (a count the damage set lies outside what the
// pages name). A count more than twice the last page the pages name is the
// damage's own too (a damage may strike the count and cut the file at
// once): the pages named are then what is told.
void segnaintatte(Scavo& x) {
    const Lettore& l = *x.l;
    Salvataggio& s = x.s;
    const quint32 pagine = x.pagine;
    x.intatta.assign(size_t(pagine) + 1, 0);
    x.dichiarate = s.intestazione && be32(x.d + 92) == be32(x.d + 24) ? be32(x.d + 28) : 0;
    quint64 ultimanominata = 0;  // the last page past the end that an intact page names
    const auto oltre = [&](quint64 p) {
        if (p > pagine && p <= x.dichiarate) ultimanominata = std::max(ultimanominata, p);
    };
    std::vector<quint32> alberi{1};
    for (const auto& [nome, radice] : x.r) alberi.push_back(radice);
    std::vector<quint8> visto(size_t(pagine) + 1, 0);
    for (quint32 radice : alberi) {
        oltre(radice);
        l.percorri(radice, visto, [&](quint32 p, quint8, const std::vector<Cella>& celle) {
            x.intatta[p] = 1;
            for (const Cella& c : celle) oltre(c.overflow);
        }, [&](quint32 p) { oltre(p); });
    }
    // Archives are whole pages: a last page left in part was cut.
    if (x.n % l.dimensione()) ultimanominata = std::max<quint64>(ultimanominata, quint64(pagine) + 1);
    if (ultimanominata && s.intestazione)
        s.paginemancanti = qint64((x.dichiarate >= ultimanominata && x.dichiarate <= 2 * ultimanominata
                                       ? x.dichiarate
                                       : ultimanominata) -
                                  pagine);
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
}

// The free pages (the freelist's trunks and leaves) hold nothing. A page is
// free only when no intact tree reaches it and the trunk that names it
// reads as one: a damaged pointer never takes a live page.
void segnalibere(Scavo& x) {
    const Lettore& l = *x.l;
    const quint32 pagine = x.pagine;
    x.libera.assign(size_t(pagine) + 1, 0);
    if (!x.s.intestazione) return;
    const quint32 voci = (l.dimensione() - x.s.riservati) / 4 - 2;  // leaf numbers a trunk page holds
    quint32 tronco = be32(x.d + 32);
    for (quint32 giri = 0; tronco && giri <= pagine; ++giri) {
        const uchar* t = l.pagina(tronco);
        if (!t || x.libera[tronco] || x.intatta[tronco] || tronco == 1) break;
        const quint32 prossimo = be32(t), foglie = be32(t + 4);
        // Page numbers past a cut end stand in a trunk of the file's own.
        const quint64 ultima = std::max<quint64>(pagine, x.dichiarate);
        bool tronconvalido = prossimo <= ultima && foglie <= voci;
        for (quint32 i = 0; tronconvalido && i < foglie; ++i) {
            const quint32 f = be32(t + 8 + 4 * i);
            tronconvalido = f >= 2 && f <= ultima;
        }
        if (!tronconvalido) break;
        x.libera[tronco] = 1;
        for (quint32 i = 0; i < foglie; ++i)
            if (const quint32 f = be32(t + 8 + 4 * i); f <= pagine && !x.intatta[f]) x.libera[f] = 1;
        tronco = prossimo;
    }
}

// The pages the record tree reaches from its root, and those of it that do
// not read.
void segnaraggiunte(Scavo& x) {
    x.raggiunta.assign(size_t(x.pagine) + 1, 0);
    const auto it = x.r.find("r");
    if (it == x.r.end()) return;
    std::vector<quint8> visto(size_t(x.pagine) + 1, 0);
    x.l->percorri(
        it->second, visto, [&](quint32 p, quint8 t, const std::vector<Cella>&) {
            x.raggiunta[p] = t == 2 || t == 10 ? 1 : 2;
        },
        [&](quint32 p) {
            if (p <= x.pagine) x.raggiunta[p] = 2;
        });
}

// The pages of an index whose tree reads whole from its root, its leaves'
// entries ascending from the first leaf to the last (a leaf of another
// index put in the place of one of its own breaks their order): its
// entries name every record the archive held, once each.
void cercaindiceintero(Scavo& x) {
    const Lettore& l = *x.l;
    for (int n : x.s.meta.indici) {
        const auto it = x.r.find("i" + QByteArray::number(n));
        if (it == x.r.end()) continue;
        std::vector<quint8> visto(size_t(x.pagine) + 1, 0);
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
            x.indiceintero = std::move(pagineindice);
            return;
        }
    }
}

// Page `p`, of a b-tree page's type, as the scan of every page judges it. A
// page of records whose cells all read (but records lost alone where an
// overflow chain is damaged) gives its records, numbered on; a page of
// entries that a tree of the file reaches is kept for the entries' reading;
// a page of records with cells that do not read may be torn: none of it is
// trusted, and the keys it still shows are counted lost.
void esaminapagina(Scavo& x, quint32 p, Spazio& w) {
    const Lettore& l = *x.l;
    const Meta& m = x.s.meta;
    quint8 t = 0;
    quint32 destro = 0;
    if (!l.leggi(p, t, w.celle, destro)) return;
    const bool raggiunta = x.raggiunta[p] == 1;
    const auto chiave = [&](QByteArrayView pk) { return chiavevalida(pk, m.lunghezzachiave); };
    int trovati = 0, coppie = 0, persi = 0;
    bool descrizione = false;
    std::vector<QByteArray> spezzati;    // keys of records lost alone
    std::deque<QByteArray> composti;     // records assembled from overflow chains
    std::vector<QByteArrayView> chiavi;  // of the records found, in the page's order
    for (const Cella& cella : w.celle) {
        QByteArrayView v;
        // A record whose overflow chain is damaged is lost alone: the page
        // that holds its start is whole, and so are its other cells.
        const bool lungo = cella.carico != cella.nlocale;
        if (!l.carico(cella, v, w.buffer) || (lungo && !colonne(v, w.c))) {
            spezzati.push_back(primotesto(cella));
            continue;
        }
        if (!lungo && !colonne(v, w.c)) continue;
        // A page of entries off the records' tree is told by its first
        // cell: its entries are read only when counted, further on.
        if (&cella == &w.celle.front() && !raggiunta && w.c.size() == 2 && testo(w.c[0]) && testo(w.c[1]) &&
            !vocedimeta(w.c[0].valore)) {
            coppie = int(w.celle.size());
            break;
        }
        if (recorddi(m, w.c, w.valori)) {
            ++trovati;
            // Its key is not one the layer writes: the index names the
            // record that is lost.
            if (!chiave(w.c[0].valore)) {
                ++persi;
                continue;
            }
            if (lungo) {
                composti.push_back(w.buffer);
                colonne(composti.back(), w.c);
            }
            chiavi.push_back(w.c[0].valore);
        } else if (w.c.size() == 2 && testo(w.c[0]) && testo(w.c[1])) {
            ++coppie;
            descrizione = descrizione || vocedimeta(w.c[0].valore);
        } else if (lungo) {
            spezzati.push_back(primotesto(cella));
        }
    }
    if (trovati + int(spezzati.size()) == int(w.celle.size()) && (trovati > 0 || raggiunta)) {
        for (const QByteArray& pk : spezzati)
            if (chiave(pk)) x.mancanti.insert(pk);
        x.scartati += persi;
        if (chiavi.empty()) return;
        // Past the numbers a record can take (a file of hundreds of
        // gigabytes), the records are told lost, never taken for others.
        if (x.candidati.size() + chiavi.size() >= (size_t(1) << 29)) {
            for (QByteArrayView pk : chiavi) x.mancanti.insert(pk.toByteArray());
            return;
        }
        // The keys of a page ascend: one out of their order is kept only
        // where an index entry names it.
        const std::vector<bool> dentro = inordine(chiavi);
        x.s.paginedirecord.emplace_back(p, quint32(x.candidati.size()));
        for (size_t i = 0; i < chiavi.size(); ++i)
            x.candidati.push_back({improntachiave(chiavi[i]), quint32(x.candidati.size()), raggiunta, !dentro[i]});
        return;
    }
    if (coppie == int(w.celle.size())) {
        // Entries of an index, counted where a tree of the file reaches
        // them (anywhere, when the schema names no tree); where the
        // records' tree leads to them, a page of records is missing.
        if (raggiunta) ++x.s.paginedanneggiate;
        else if (!descrizione && (x.intatta[p] || !x.r.count("r"))) x.paginendice.push_back(p);
        return;
    }
    if (trovati > 0 || raggiunta) {
        ++x.s.paginedanneggiate;
        for (const Cella& cella : w.celle) {
            QByteArrayView v;
            if (l.carico(cella, v, w.buffer) && colonne(v, w.c) && !w.c.empty() && testo(w.c[0]) &&
                chiave(w.c[0].valore))
                x.mancanti.insert(w.c[0].valore.toByteArray());
        }
    }
}

// Every page looked at once, in the file's order: the records the pages
// of records hold, by their keys' hashes; the pages of entries; the pages
// damaged.
void leggipagine(Scavo& x) {
    Spazio w;
    for (quint32 p = 1; p <= x.pagine; ++p) {
        if ((p & 127) == 0 && x.avanza) x.avanza(p, x.pagine);
        if (x.libera[p]) continue;
        if (x.raggiunta[p] == 2) {
            ++x.s.paginedanneggiate;
            continue;
        }
        const quint8 tp = x.l->tipo(p);
        if (tp == 10 || tp == 2) esaminapagina(x, p, w);
    }
    if (x.avanza) x.avanza(x.pagine, x.pagine);
}

// The entries of page `p` passed to `ogni` (value, key), when every cell of
// the page is one: a page of another tree where the damage put it names
// nothing. False when it names nothing.
bool ognientrata(const Lettore& l, const Meta& m, quint32 p, Spazio& w,
                 const std::function<void(QByteArrayView, QByteArrayView)>& ogni) {
    quint8 t = 0;
    quint32 destro = 0;
    if (!l.leggi(p, t, w.celle, destro)) return false;
    const auto entrata = [&](const Cella& cella) {
        QByteArrayView v;
        return l.carico(cella, v, w.buffer) && colonne(v, w.c) && w.c.size() == 2 && testo(w.c[0]) &&
               testo(w.c[1]) && chiavevalida(w.c[1].valore, m.lunghezzachiave) && !vocedimeta(w.c[0].valore);
    };
    for (const Cella& cella : w.celle)
        if (!entrata(cella)) return false;
    for (const Cella& cella : w.celle) {
        entrata(cella);
        ogni(w.c[0].valore, w.c[1].valore);
    }
    return true;
}

// The pages of entries, each once: the whole index first, then those the
// scan found. `ogni` gets each page, and whether it is of the whole index.
void ognipaginadientrate(const Scavo& x, const std::function<void(quint32, bool)>& ogni) {
    std::vector<quint8> letta(size_t(x.pagine) + 1, 0);
    const size_t tutte = x.indiceintero.size() + x.paginendice.size();
    for (size_t i = 0; i < tutte; ++i) {
        if ((i & 511) == 511 && x.avanza) x.avanza(x.pagine, x.pagine);
        const bool dellintero = i < x.indiceintero.size();
        const quint32 p = dellintero ? x.indiceintero[i] : x.paginendice[i - x.indiceintero.size()];
        if (letta[p]) continue;
        letta[p] = 1;
        ogni(p, dellintero);
    }
}

// The first of `v` (sorted by hash) whose hash is not below `h`. Hashes
// spread evenly: a few guesses by proportion narrow the range to a handful,
// where halving a million records' range would wander over their memory.
Candidati::const_iterator primodi(const Candidati& v, quint64 h) {
    size_t da = 0, a = v.size();
    for (int prove = 0; prove < 4 && a - da > 64; ++prove) {
        const quint64 primo = v[da].impronta, ultimo = v[a - 1].impronta;
        if (h <= primo) return v.begin() + qsizetype(da);
        if (h > ultimo) return v.begin() + qsizetype(a);
        const size_t m = da + size_t((long double)(h - primo) / (long double)(ultimo - primo) * (a - 1 - da));
        if (v[m].impronta < h) da = m + 1;
        else a = m;
    }
    return std::lower_bound(v.begin() + qsizetype(da), v.begin() + qsizetype(a), h,
                            [](const Candidato& c, quint64 h) { return c.impronta < h; });
}

// Every index entry names a record the archive held. One index whose tree
// reads whole names them all, and only they count; every page of entries a
// tree reaches adds its keys to what the pages show. The records an entry
// names are marked; the entries naming a key that no record found has, or
// more than one copy, are kept for the count of what is lost.
// Keys are looked up by a 64-bit hash of theirs (two keys that share one
// would take one record for another: a chance in billions of billions).
void leggientrate(Scavo& x) {
    std::sort(x.candidati.begin(), x.candidati.end(), [](const Candidato& a, const Candidato& b) {
        return a.impronta < b.impronta || (a.impronta == b.impronta && a.numero < b.numero);
    });
    // The whole index is trusted to name every record only when each page
    // its tree reaches holds entries, each of them one.
    x.autorevole = !x.indiceintero.empty();
    Spazio w;
    ognipaginadientrate(x, [&](quint32 p, bool dellintero) {
        const bool letta = ognientrata(*x.l, x.s.meta, p, w, [&](QByteArrayView valore, QByteArrayView chiave) {
            x.nominati = true;
            const quint64 h = improntachiave(chiave);
            size_t copie = 0;
            for (auto it = x.candidati.begin() + (primodi(x.candidati, h) - x.candidati.cbegin());
                 it != x.candidati.end() && it->impronta == h; ++it, ++copie)
                it->nominato = true;
            if (copie != 1) x.voci.push_back({valore.toByteArray(), chiave.toByteArray()});
        });
        if (!letta) x.autorevole = x.autorevole && !dellintero;
    });
}

// The records of page `p`, one of the pages of records the scan found
// whole, in the order it numbered them, each with its index values (with
// `valori`; else none). A cell of such a page that holds all its payload is
// a record the scan checked whole: only one with an overflow chain, which
// may be damaged, is checked again to be told from a record lost.
void ognirecord(const Lettore& l, const Meta& m, quint32 p, Spazio& w, bool valori,
                const std::function<void(QByteArrayView, QByteArrayView, const std::vector<QByteArray>&)>& ogni) {
    quint8 t = 0;
    quint32 destro = 0;
    if (!l.leggi(p, t, w.celle, destro)) return;
    w.valori.clear();
    for (const Cella& cella : w.celle) {
        QByteArrayView v;
        const bool lungo = cella.carico != cella.nlocale;
        if (!l.carico(cella, v, w.buffer) || !colonne(v, w.c)) continue;
        if (w.c.size() < 2 || ((lungo || valori) && !recorddi(m, w.c, w.valori))) continue;
        if (chiavevalida(w.c[0].valore, m.lunghezzachiave)) ogni(w.c[0].valore, w.c[1].valore, w.valori);
    }
}

// The records `s` kept, read again from their pages as they stand and each
// passed to `ogni` (its number, key, stored bytes, and with `valori` its
// index values); false where `ogni` stops the walk.
bool ognitenuto(const Lettore& l, const Salvataggio& s, bool valori,
                const std::function<bool(quint32, QByteArrayView, QByteArrayView, const std::vector<QByteArray>&)>& ogni) {
    Spazio w;
    const auto& pagine = s.paginedirecord;
    bool avanti = true;
    for (size_t i = 0; avanti && i < pagine.size(); ++i) {
        const quint32 primo = pagine[i].second;
        const quint32 fine = i + 1 < pagine.size() ? pagine[i + 1].second : quint32(s.tenuti.size());
        // A page none of whose records is kept is not read again.
        if (std::find(s.tenuti.begin() + primo, s.tenuti.begin() + fine, true) == s.tenuti.begin() + fine) continue;
        quint32 k = primo;
        ognirecord(l, s.meta, pagine[i].first, w, valori,
                   [&](QByteArrayView pk, QByteArrayView dati, const std::vector<QByteArray>& valori) {
                       if (avanti && k < fine && s.tenuti[k]) avanti = ogni(k, pk, dati, valori);
                       ++k;
                   });
    }
    return avanti;
}

// Whether a record kept (`tenuti`, by hash) has the key `chiave`.
bool tenutada(const Candidati& tenuti, QByteArrayView chiave) {
    const quint64 h = improntachiave(chiave);
    const auto it = primodi(tenuti, h);
    return it != tenuti.end() && it->impronta == h;
}

// The key and the stored bytes of the record numbered `numero`.
std::pair<QByteArray, QByteArray> recordnumero(const Scavo& x, quint32 numero) {
    const auto& pagine = x.s.paginedirecord;
    const auto it = std::prev(std::upper_bound(pagine.begin(), pagine.end(), numero,
                                               [](quint32 n, const std::pair<quint32, quint32>& p) { return n < p.second; }));
    std::pair<QByteArray, QByteArray> trovato;
    quint32 k = it->second;
    Spazio w;
    ognirecord(*x.l, x.s.meta, it->first, w, false,
               [&](QByteArrayView pk, QByteArrayView dati, const std::vector<QByteArray>&) {
                   if (k++ == numero) trovato = {pk.toByteArray(), dati.toByteArray()};
               });
    return trovato;
}

// One record kept per key. A key out of its page's order and named by no
// index is not trusted; where an index reads whole, no record off the
// records' tree that it does not name (a stale page of deleted records) is.
// Of the copies of a key, the first the intact tree reaches wins; copies
// that only unreachable pages hold are kept when they agree, and none of
// them when they differ (which is the newer cannot be told). What is lost
// is counted only where no whole index names the records.
void sceglicopie(Scavo& x) {
    Candidati& v = x.candidati;  // by hash, then in the pages' order
    x.s.tenuti.assign(v.size(), false);
    std::vector<Candidato> copie;  // of one key, those trusted
    size_t tenuti = 0;
    for (size_t i = 0; i < v.size();) {
        size_t j = i + 1;
        while (j < v.size() && v[j].impronta == v[i].impronta) ++j;
        copie.clear();
        for (size_t k = i; k < j; ++k) {
            const bool via = (v[k].daconfermare || (!v[k].raggiunto && x.autorevole)) && !v[k].nominato;
            if (!via) copie.push_back(v[k]);
            else if (!x.autorevole) x.mancanti.insert(recordnumero(x, v[k].numero).first);
        }
        i = j;
        if (copie.empty()) continue;
        const auto raggiunta = std::find_if(copie.begin(), copie.end(), [](const Candidato& c) { return c.raggiunto; });
        bool concordi = true;
        if (raggiunta == copie.end() && copie.size() > 1) {
            const QByteArray dati = recordnumero(x, copie.front().numero).second;
            for (size_t k = 1; concordi && k < copie.size(); ++k)
                concordi = recordnumero(x, copie[k].numero).second == dati;
        }
        if (raggiunta == copie.end() && !concordi) {
            if (!x.autorevole) x.mancanti.insert(recordnumero(x, copie.front().numero).first);
            continue;
        }
        const Candidato& scelta = raggiunta != copie.end() ? *raggiunta : copie.front();
        x.s.tenuti[scelta.numero] = true;
        v[tenuti++] = scelta;
    }
    v.resize(tenuti);
    x.s.recuperati = qint64(tenuti);
}

// Which of the hashed entries `richieste` (sorted) the pages of entries
// hold, sorted.
std::vector<quint64> entratelette(const Scavo& x, const std::vector<quint64>& richieste) {
    std::vector<quint64> trovate;
    if (richieste.empty()) return trovate;
    Spazio w;
    ognipaginadientrate(x, [&](quint32 p, bool) {
        ognientrata(*x.l, x.s.meta, p, w, [&](QByteArrayView valore, QByteArrayView chiave) {
            const quint64 h = improntaentrata(valore, chiave);
            if (std::binary_search(richieste.begin(), richieste.end(), h)) trovate.push_back(h);
        });
    });
    std::sort(trovate.begin(), trovate.end());
    trovate.erase(std::unique(trovate.begin(), trovate.end()), trovate.end());
    return trovate;
}

// The entries the kept records lack (value, key) under the values of
// `fantasmi` where the key is near the key of one of them under that value:
// those a damaged key may stand for. In key order for each value. The
// records near are met by their hashed entries; only those whose entry is
// not read are read again for their key.
std::multimap<QByteArray, QByteArray> senzaentrata(const Scavo& x, const std::vector<size_t>& fantasmi) {
    std::map<QByteArray, std::vector<QByteArrayView>> nominate;  // the keys named, by value
    for (size_t i : fantasmi) nominate[x.voci[i].valore].push_back(x.voci[i].chiave);
    struct Vicina {
        quint64 impronta;  // its entry's
        quint32 numero;    // the record's
        const QByteArray* valore;
    };
    std::vector<Vicina> presso;
    std::vector<QByteArrayView> chiavi;  // every key named, whatever its value
    for (const auto& [k, c] : nominate) chiavi.insert(chiavi.end(), c.begin(), c.end());
    std::vector<QByteArray> v;
    qint64 letti = 0;
    ognitenuto(*x.l, x.s, false, [&](quint32 numero, QByteArrayView pk, QByteArrayView dati, const std::vector<QByteArray>&) {
        if ((++letti & 4095) == 0 && x.avanza) x.avanza(x.pagine, x.pagine);
        // Only a record near a key named is decoded for its values.
        if (std::none_of(chiavi.begin(), chiavi.end(), [&](QByteArrayView p) { return vicine(pk, p); })) return true;
        valoriindice(x.s.meta, VmxRecord{QByteArray::fromRawData(dati.data(), dati.size())}, v);
        for (const QByteArray& k : v) {
            const auto it = nominate.find(k);
            if (it != nominate.end() && std::any_of(it->second.begin(), it->second.end(),
                                                    [&](QByteArrayView p) { return vicine(pk, p); }))
                presso.push_back({improntaentrata(k, pk), numero, &it->first});
        }
        return true;
    });
    std::vector<quint64> richieste;
    richieste.reserve(presso.size());
    for (const Vicina& v : presso) richieste.push_back(v.impronta);
    std::sort(richieste.begin(), richieste.end());
    richieste.erase(std::unique(richieste.begin(), richieste.end()), richieste.end());
    const std::vector<quint64> lette = entratelette(x, richieste);
    std::vector<std::pair<QByteArray, QByteArray>> coppie;
    for (const Vicina& v : presso)
        if (!std::binary_search(lette.begin(), lette.end(), v.impronta))
            coppie.emplace_back(*v.valore, recordnumero(x, v.numero).first);
    std::stable_sort(coppie.begin(), coppie.end());
    std::multimap<QByteArray, QByteArray> out;
    for (auto& e : coppie) out.emplace(std::move(e.first), std::move(e.second));
    return out;
}

// The records lost: the keys the damaged pages show, the copies dropped,
// the entries naming a key no record kept has (but an entry whose own key
// is damaged); none of them where a whole index names every record, which
// the entries count alone. Records dropped for their key count where no
// index names what they were.
void contaperdite(Scavo& x) {
    if (x.autorevole) {
        x.mancanti.clear();
        x.scartati = 0;
    }
    const auto tenuta = [&](QByteArrayView chiave) { return tenutada(x.candidati, chiave); };
    std::vector<size_t> fantasmi;  // entries naming a key not kept
    for (size_t i = 0; i < x.voci.size(); ++i)
        if (!tenuta(x.voci[i].chiave)) fantasmi.push_back(i);
    if (!fantasmi.empty() && !x.s.meta.indici.empty()) {
        scartaentratedanneggiate(
            x.s.meta, x.voci, senzaentrata(x, fantasmi),
            [&](const std::vector<quint64>& richieste) { return entratelette(x, richieste); }, x.mancanti, fantasmi);
    }
    for (size_t i : fantasmi) x.mancanti.insert(x.voci[i].chiave);
    for (auto it = x.mancanti.begin(); it != x.mancanti.end();) it = tenuta(*it) ? x.mancanti.erase(it) : std::next(it);
    x.s.illeggibili = qint64(x.mancanti.size()) + (x.nominati ? 0 : x.scartati);
}

}  // namespace

void salvarecord(const uchar* d, qint64 n, Salvataggio& s, const std::function<void(qint64, qint64)>& avanza,
                 const Meta* riserva) {
    s = Salvataggio{};
    Scavo x(d, n, s, avanza);
    if (!trovaforma(x, riserva)) return;
    s.leggibile = true;
    const Lettore& l = *x.l;
    if (avanza) x.l->passo = [&] { avanza(0, l.pagine()); };
    x.pagine = l.pagine();
    s.pagine = x.pagine;
    segnaintatte(x);
    segnalibere(x);
    segnaraggiunte(x);
    cercaindiceintero(x);
    leggipagine(x);
    leggientrate(x);
    sceglicopie(x);
    contaperdite(x);
}

bool ognisalvato(const uchar* d, qint64 n, const Salvataggio& s,
                 const std::function<bool(QByteArrayView, QByteArrayView, const std::vector<QByteArray>&)>& ogni) {
    return ognitenuto(Lettore(d, n, s.dimensione, s.riservati), s, true,
                      [&](quint32, QByteArrayView pk, QByteArrayView dati, const std::vector<QByteArray>& valori) {
                          return ogni(pk, dati, valori);
                      });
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
