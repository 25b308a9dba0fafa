// Field specifications and the storage encoding of records.
#include "platform/isam/record.h"

#include <cstring>

// Walks the text once. Each field is optional x/X and A prefixes, in either order, followed by one
// type character. "x30$,A31$" gives a string indexed on 30 characters, then an array of 31
// strings. Empty text, an unknown character or a prefix with no type after it gives nullopt, never
// a partial list.
std::optional<std::vector<VmxCampo>> VmxAnalizzaSpecifica(const QString& specifica) {
    std::vector<VmxCampo> campi;
    const QByteArray s = specifica.toLatin1();
    qsizetype i = 0;
    // Reads the digits at i and moves i past them. No digits, zero, or more than 100000 fails, so
    // 0 in lunghezzachiave and elementi can only mean that the prefix was absent.
    auto numero = [&](int& out) {
        qsizetype inizio = i;
        long v = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            v = v * 10 + (s[i] - '0');
            // Tested at each digit, so v stays far below the limit of long however many digits
            // follow.
            if (v > 100000) return false;
            ++i;
        }
        out = int(v);
        return i > inizio && v > 0;
    };
    while (i < s.size()) {
        VmxCampo c;
        for (;;) {
            if (i >= s.size()) return std::nullopt;
            char ch = s[i];
            if (ch == 'x' || ch == 'X') {
                // A length already set means a second x prefix in the same field, which is
                // refused.
                if (c.lunghezzachiave) return std::nullopt;
                c.xmaiuscola = (ch == 'X');
                ++i;
                if (!numero(c.lunghezzachiave)) return std::nullopt;
            } else if (ch == 'A') {
                if (c.elementi) return std::nullopt;
                ++i;
                if (!numero(c.elementi)) return std::nullopt;
            } else {
                break;
            }
        }
        switch (s[i]) {
        case '$': c.tipo = VmxTipo::testo; break;
        case '#': c.tipo = VmxTipo::doppio; break;
        case '%': c.tipo = VmxTipo::intero16; break;
        case '&': c.tipo = VmxTipo::intero32; break;
        default: return std::nullopt;
        }
        ++i;
        // Only strings can be indexed, and never an array.
        if (c.lunghezzachiave && (c.tipo != VmxTipo::testo || c.elementi)) return std::nullopt;
        campi.push_back(c);
        // The comma is optional, so "##" and "#,#" give the same two fields. One at the very end
        // is refused here, and a doubled one fails in the switch as an unknown type.
        if (i < s.size() && s[i] == ',') {
            ++i;
            if (i == s.size()) return std::nullopt;
        }
    }
    if (campi.empty()) return std::nullopt;
    return campi;
}

QString VmxComponiSpecifica(const std::vector<VmxCampo>& campi, const QString& separatore) {
    QString out;
    for (size_t n = 0; n < campi.size(); ++n) {
        const auto& c = campi[n];
        if (n) out += separatore;
        if (c.lunghezzachiave) out += QString(c.xmaiuscola ? "X%1" : "x%1").arg(c.lunghezzachiave);
        if (c.elementi) out += QString("A%1").arg(c.elementi);
        // The enumerators' values are the type characters themselves, so the cast writes what the
        // parser reads.
        out += QChar(char(c.tipo));
    }
    return out;
}

// Encoding: for every element a tag byte ('$', '#', '%', '&') and its value;
// strings as a LEB128 byte length and their UTF-8 bytes, numbers little-endian.
void VmxScrittura::testo(const QString& s) {
    // Most strings of a record are empty or short plain ASCII (codes, dates,
    // numbers, the empty elements of its arrays): written straight into the
    // record, with no UTF-8 copy of their own.
    const qsizetype n = s.size();
    // Below 128 the length fits in one byte, and for ASCII the count of UTF-16 units is also the
    // count of bytes stored.
    if (n < 0x80) {
        const char16_t* q = reinterpret_cast<const char16_t*>(s.constData());
        qsizetype i = 0;
        while (i < n && q[i] < 0x80) ++i;
        if (i == n) {
            const qsizetype p = dati_.size();
            // Two bytes go before the text: "AB" takes four, '$', 2, 'A', 'B', and an empty string
            // takes two. The data pointer is fetched after the resize, which may move the buffer.
            dati_.resize(p + 2 + n);
            char* d = dati_.data() + p;
            d[0] = '$';
            d[1] = char(n);
            for (i = 0; i < n; ++i) d[2 + i] = char(q[i]);
            return;
        }
    }
    // The stored length counts UTF-8 bytes, not characters, so the conversion must come before the
    // length is written.
    const QByteArray u = s.toUtf8();
    dati_.append('$');
    quint64 l = quint64(u.size());
    // Seven bits a byte, lowest first, with the high bit set while more follow: 300 is written as
    // 0xAC, 0x02. It stops as soon as nothing is left, which gives the shortest form that
    // VmxComeScritto demands.
    do {
        char b = char(l & 0x7f);
        l >>= 7;
        if (l) b = char(b | 0x80);
        dati_.append(b);
    } while (l);
    dati_.append(u);
}

// resize(0) is used because clear() would release the buffer.
void VmxScrittura::ricomincia() { dati_.resize(0); }

// Built from pointer and size, which copies the bytes. record() shares the buffer instead, so the
// writer's next change has to detach from it.
VmxRecord VmxScrittura::copia() const { return VmxRecord{QByteArray(dati_.constData(), dati_.size())}; }

// Tag and value are put together on the stack and appended in one call. The sizes that result, 9,
// 3 and 5 bytes, are the steps by which scorri and VmxComeScritto advance.
template <typename T>
static void aggiungi(QByteArray& d, char tag, T v) {
    char buf[1 + sizeof(T)];
    buf[0] = tag;
    std::memcpy(buf + 1, &v, sizeof(T));  // x86/ARM little-endian; archives never cross endianness here
    d.append(buf, qsizetype(sizeof buf));
}

void VmxScrittura::doppio(double v) { aggiungi(dati_, '#', v); }
void VmxScrittura::intero16(qint16 v) { aggiungi(dati_, '%', v); }
void VmxScrittura::intero32(qint32 v) { aggiungi(dati_, '&', v); }

// Checks the tag and that n bytes of value follow it, then points p at the value and moves past
// the element. On failure neither p nor the position changes.
bool VmxLettura::prendi(char tag, int n, const char*& p) {
    const char* d = dati_.constData();
    // The size is tested before the tag byte is read, so a position at the end of the data is
    // never dereferenced.
    if (!ok_ || pos_ + 1 + n > dati_.size() || d[pos_] != tag) {
        ok_ = false;
        return false;
    }
    p = d + pos_ + 1;
    pos_ += 1 + n;
    return true;
}

// The bytes of the string element at the position: from `inizio`, `n` of them.
bool VmxLettura::lunghezzatesto(qsizetype& inizio, qsizetype& n) {
    const char* d = dati_.constData();
    const qsizetype fine = dati_.size();
    if (!ok_ || pos_ >= fine || d[pos_] != '$') return ok_ = false;
    qsizetype p = pos_ + 1;
    quint64 l = 0;
    int shift = 0;
    for (;;) {
        // At most six length bytes are taken, shifts 0 to 35, so a run of bytes with the high bit
        // set ends here and the shift stays within 64 bits.
        if (p >= fine || shift > 35) return ok_ = false;
        unsigned char b = static_cast<unsigned char>(d[p++]);
        l |= quint64(b & 0x7f) << shift;
        shift += 7;
        if (!(b & 0x80)) break;
    }
    // Compared with what remains, rather than by adding l to p, so a huge length cannot overflow.
    // The position is not moved here: testo and vista do that once they have used the bytes.
    if (l > quint64(fine - p)) return ok_ = false;
    inizio = p;
    n = qsizetype(l);
    return true;
}

namespace isam {

// s = the UTF-8 bytes p[0..n). Plain ASCII goes into the string's own memory
// when it has room and nobody shares it: a record read again and again into
// the same buffer allocates nothing.
void assegnautf8(QString& s, const char* p, qsizetype n) {
    // All three conditions are needed to write in place: enough room, a buffer of its own, and no
    // other string sharing it. Bytes that turn out not to be ASCII fall through to fromUtf8 below.
    if (n <= s.capacity() && s.capacity() > 0 && s.isDetached()) {
        qsizetype i = 0;
        while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
        if (i == n) {
            s.resize(n);
            char16_t* q = reinterpret_cast<char16_t*>(s.data());
            for (i = 0; i < n; ++i) q[i] = char16_t(static_cast<unsigned char>(p[i]));
            return;
        }
    } else if (n == 0 && s.isEmpty() && !s.isNull()) {
        // Already empty and not null, so there is nothing to assign. A null string goes on to
        // fromUtf8.
        return;
    }
    s = QString::fromUtf8(p, n);
}

}  // namespace isam

bool VmxLettura::testo(QString& s) {
    qsizetype inizio, n;
    if (!lunghezzatesto(inizio, n)) return false;
    isam::assegnautf8(s, dati_.constData() + inizio, n);
    pos_ = inizio + n;
    return true;
}

bool VmxLettura::vista(QByteArrayView& v) {
    qsizetype inizio, n;
    if (!lunghezzatesto(inizio, n)) return false;
    v = QByteArrayView(dati_.constData() + inizio, n);
    pos_ = inizio + n;
    return true;
}

// A value follows its one-byte tag and so may lie at any address, which is why it is copied and
// not read through a cast pointer. The constant true lets callers chain it after prendi.
template <typename T>
static bool leggi(const char* p, T& v) {
    std::memcpy(&v, p, sizeof(T));
    return true;
}

bool VmxLettura::doppio(double& d) {
    const char* p;
    // The && matters: p is set only when prendi succeeds.
    return prendi('#', 8, p) && leggi(p, d);
}
bool VmxLettura::intero16(qint16& v) {
    const char* p;
    return prendi('%', 2, p) && leggi(p, v);
}
bool VmxLettura::intero32(qint32& v) {
    const char* p;
    return prendi('&', 4, p) && leggi(p, v);
}

// Steps over the elements without decoding them, from offset 0 whatever the current position. A
// walk that gets through every field sets both position and ok_ anew, even after an earlier failed
// read. inizi needs room for campi.size() entries. UTF-8 validity is not checked here.
bool VmxLettura::scorri(const std::vector<VmxCampo>& campi, qsizetype* inizi) {
    const unsigned char* d = reinterpret_cast<const unsigned char*>(dati_.constData());
    const qsizetype fine = dati_.size();
    qsizetype p = 0;
    for (size_t i = 0; i < campi.size(); ++i) {
        if (inizi) inizi[i] = p;
        const VmxCampo& c = campi[i];
        // A field that is not an array is stored as a single element.
        int k = c.elementi ? c.elementi : 1;
        if (c.tipo != VmxTipo::testo) {
            const unsigned char tag = static_cast<unsigned char>(c.tipo);
            const qsizetype passo = c.tipo == VmxTipo::doppio ? 9 : c.tipo == VmxTipo::intero32 ? 5 : 3;
            for (; k > 0; --k, p += passo)
                if (p + passo > fine || d[p] != tag) return ok_ = false;
            continue;
        }
        for (; k > 0; --k) {
            // Most elements of the arrays of a record are empty: eight, then
            // four at a time.
            static constexpr char vuoti[] = "$\0$\0$\0$\0$\0$\0$\0$\0";
            // The test on k keeps the walk from swallowing empty strings that belong to the next
            // field. For 31 empty elements it takes three steps of eight, then one of four, and
            // the last three go singly.
            while (k >= 8 && p + 16 <= fine && std::memcmp(d + p, vuoti, 16) == 0) {
                p += 16;
                k -= 8;
            }
            while (k >= 4 && p + 8 <= fine && std::memcmp(d + p, vuoti, 8) == 0) {
                p += 8;
                k -= 4;
            }
            // The steps above may have used up the field. Going on would take an element of the
            // next one.
            if (k == 0) break;
            if (p + 2 > fine || d[p] != '$') return ok_ = false;
            if (d[p + 1] < 0x80) {  // a length under 128: one byte
                // p may now lie past the end. The bounds test of the next element catches that, or
                // the one after the loop when this was the last.
                p += 2 + d[p + 1];
                continue;
            }
            quint64 l = 0;
            ++p;
            for (int shift = 0;; shift += 7) {
                if (p >= fine || shift > 35) return ok_ = false;
                const unsigned char b = d[p++];
                l |= quint64(b & 0x7f) << shift;
                if (!(b & 0x80)) break;
            }
            if (l > quint64(fine - p)) return ok_ = false;
            p += qsizetype(l);
        }
        if (p > fine) return ok_ = false;
    }
    pos_ = p;
    // Bytes left over after the last field make the record fail.
    ok_ = p == fine;
    return ok_;
}

// Walks the fields as scorri does, but keeps no state and also judges how each string is written.
// A length of 5 stored as 0x85, 0x00 is readable by VmxLettura yet refused here, since 0x05 alone
// would do.
bool VmxComeScritto(QByteArrayView dati, const std::vector<VmxCampo>& campi) {
    const unsigned char* d = reinterpret_cast<const unsigned char*>(dati.data());
    const qsizetype fine = dati.size();
    qsizetype p = 0;
    for (const VmxCampo& c : campi) {
        int k = c.elementi ? c.elementi : 1;
        if (c.tipo != VmxTipo::testo) {
            const unsigned char tag = static_cast<unsigned char>(c.tipo);
            const qsizetype passo = c.tipo == VmxTipo::doppio ? 9 : c.tipo == VmxTipo::intero32 ? 5 : 3;
            for (; k > 0; --k, p += passo)
                if (p + passo > fine || d[p] != tag) return false;
            continue;
        }
        for (; k > 0; --k) {
            if (p + 2 > fine || d[p] != '$') return false;
            ++p;
            quint64 l = 0;
            int byte = 0;
            for (;; ++byte) {
                if (p >= fine || byte > 5) return false;
                const unsigned char b = d[p++];
                l |= quint64(b & 0x7f) << (7 * byte);
                if (!(b & 0x80)) {
                    // A last byte of 0 after others: a length in more
                    // bytes than it needs.
                    if (byte > 0 && b == 0) return false;
                    break;
                }
            }
            if (l > quint64(fine - p)) return false;
            const QByteArrayView testo(reinterpret_cast<const char*>(d + p), qsizetype(l));
            // Plain ASCII, the most of a record, is valid as it is.
            qsizetype i = 0;
            while (i < testo.size() && static_cast<unsigned char>(testo[i]) < 0x80) ++i;
            // Checking can start at the first byte outside ASCII, because no multi-byte sequence
            // begins with an ASCII byte.
            if (i < testo.size() && !testo.sliced(i).isValidUtf8()) return false;
            p += qsizetype(l);
        }
    }
    return p == fine;
}

// Gives one inner vector for each field, holding a single value when the field is not an array.
// The first element that does not match ends it with nullopt.
std::optional<std::vector<std::vector<VmxValore>>> VmxDecodifica(const VmxRecord& r,
                                                                 const std::vector<VmxCampo>& campi) {
    VmxLettura l(r);
    std::vector<std::vector<VmxValore>> out;
    out.reserve(campi.size());
    for (const auto& c : campi) {
        std::vector<VmxValore> el;
        const int n = c.elementi ? c.elementi : 1;
        for (int k = 0; k < n; ++k) {
            // The type of each local variable picks the variant's alternative, so a value keeps
            // the exact type of its field.
            switch (c.tipo) {
            case VmxTipo::testo: { QString s; if (!l.testo(s)) return std::nullopt; el.emplace_back(s); break; }
            case VmxTipo::doppio: { double d; if (!l.doppio(d)) return std::nullopt; el.emplace_back(d); break; }
            case VmxTipo::intero16: { qint16 v; if (!l.intero16(v)) return std::nullopt; el.emplace_back(v); break; }
            case VmxTipo::intero32: { qint32 v; if (!l.intero32(v)) return std::nullopt; el.emplace_back(v); break; }
            }
        }
        out.push_back(std::move(el));
    }
    // Catches a record that goes on after its last field, which the reads above would not notice.
    if (!l.finito()) return std::nullopt;
    return out;
}
