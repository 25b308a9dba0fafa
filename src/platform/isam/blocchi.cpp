// Record locks.
//
// Record locks live in "<name>.lck" as open-file-description locks (they hold
// across processes and across machines sharing the directory through a
// locking file system, and die with their process). Each handle opens the
// file on its own, so a lock held through one handle is refused through any
// other. A key's lock is one byte of the file at a place drawn from the key
// (a 53-bit hash and the last byte): taking or releasing it is one system
// call, with nothing read or written and no shared table to keep. Two keys
// meeting on one byte would only make one wait for the other, never let both
// in; among the few thousand locks a walk holds at once that is a chance of
// about one in 10^9.
#include "platform/isam/maniglie.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/isam/interno.h"

using namespace isam;

namespace isam {

static bool lockofd(int fd, short tipo, off_t inizio, off_t lunghezza) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = inizio;
    fl.l_len = lunghezza;
    for (;;) {
        if (fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
        if (errno != EINTR) return false;
    }
}

bool lockofd(int fd, short tipo, off_t inizio) { return lockofd(fd, tipo, inizio, 1); }

// MurmurHash64A over the key's bytes, read little-endian whatever the
// machine: every workstation must find a key's byte at the same place.
static quint64 impronta(const QByteArray& k) {
    constexpr quint64 m = 0xc6a4a7935bd1e995ULL;
    constexpr int r = 47;
    const auto* p = reinterpret_cast<const unsigned char*>(k.constData());
    const size_t n = size_t(k.size());
    quint64 h = 0x5eed0fb10cc4ULL ^ (quint64(n) * m);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 x = 0;
        for (int b = 7; b >= 0; --b) x = (x << 8) | p[i + size_t(b)];
        x *= m;
        x ^= x >> r;
        x *= m;
        h ^= x;
        h *= m;
    }
    if (i < n) {
        quint64 x = 0;
        for (size_t b = n; b > i; --b) x = (x << 8) | p[b - 1];
        h ^= x;
        h *= m;
    }
    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}

// The key's last byte stays as it is in the place's low byte, the hash of
// the rest above it: keys that differ only there ("A0001" ... "A0009") lie
// side by side, and the kernel keeps the locks of a handle on a run of
// neighbours as one, so a walk holding thousands of them in code order does
// not make every further lock search a list of thousands.
static off_t bytedelblocco(const QByteArray& k) {
    const quint64 resto = impronta(k.first(k.size() - 1)) & ((quint64(1) << 53) - 1);
    return kBlocchi + off_t((resto << 8) | static_cast<unsigned char>(k.back()));
}

// Takes the lock of key `k` through the handle's lock file: 0, 3 when another
// holder has it, or an OS status.
qint16 prendiblocco(Archivio* a, const QByteArray& k) {
    if (k.size() > kSlot - 2) return 6;
    const off_t b = bytedelblocco(k);
    int& usi = a->byteblocchi[b];
    if (usi == 0 && !lockofd(a->fdlock, F_WRLCK, b)) {
        const int e = errno;
        a->byteblocchi.remove(b);
        return e == EAGAIN || e == EACCES ? 3 : statodaerrno(e);
    }
    ++usi;
    a->blocchi[k] = b;
    return 0;
}

// The keys from `i` on that one system call can lock together: not held by
// this process, their bytes free in the handle and each the byte after the
// previous one.
static std::vector<std::pair<QByteArray, off_t>> corsa(Archivio* a, const std::vector<QString>& chiavi, std::size_t i) {
    std::vector<std::pair<QByteArray, off_t>> c;
    for (; i < chiavi.size(); ++i) {
        if (controllapk(a, chiavi[i])) break;
        QByteArray k = chiavi[i].toUtf8();
        if (k.size() > kSlot - 2 || a->blocchi.contains(k) || (trans && tienebloccoprocesso(a->percorso, k))) break;
        const off_t b = bytedelblocco(k);
        if (a->byteblocchi.contains(b) || (!c.empty() && b != c.back().second + 1)) break;
        c.emplace_back(std::move(k), b);
    }
    return c;
}

void rilasciablocco(Archivio* a, const QByteArray& k) {
    auto it = a->blocchi.find(k);
    if (it == a->blocchi.end()) return;
    const off_t b = it.value();
    a->blocchi.erase(it);
    auto u = a->byteblocchi.find(b);
    if (u != a->byteblocchi.end() && --u.value() > 0) return;  // another key of this handle on the byte
    if (u != a->byteblocchi.end()) a->byteblocchi.erase(u);
    lockofd(a->fdlock, F_UNLCK, b);
}

void rilasciablocchi(Archivio* a, std::vector<QByteArray> chiavi) {
    std::sort(chiavi.begin(), chiavi.end());
    chiavi.erase(std::unique(chiavi.begin(), chiavi.end()), chiavi.end());
    std::size_t suoi = 0;
    for (const QByteArray& k : chiavi) suoi += a->blocchi.contains(k);
    if (suoi > 1 && suoi == std::size_t(a->blocchi.size())) {
        // Every lock of the handle: one call frees all their bytes.
        a->blocchi.clear();
        a->byteblocchi.clear();
        lockofd(a->fdlock, F_UNLCK, kBlocchi, 0);
        return;
    }
    for (const QByteArray& k : chiavi) rilasciablocco(a, k);
}

bool tienebloccoprocesso(const QString& percorso, const QByteArray& k) {
    for (const auto& [h, a] : archivi)
        if (a->percorso == percorso && a->blocchi.contains(k)) return true;
    return false;
}

}  // namespace isam

qint16 VmxProvaLock(qint32 handle, const QString& chiaveprimaria) {
    Archivio* a = trova(handle);
    if (!a) return 4;
    if (qint16 s = controllapk(a, chiaveprimaria)) return s;
    const QByteArray k = chiaveprimaria.toUtf8();
    if (k.size() > kSlot - 2) return 6;
    if (a->blocchi.contains(k)) return 0;
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = bytedelblocco(k);
    fl.l_len = 1;
    while (fcntl(a->fdlock, F_OFD_GETLK, &fl) != 0)
        if (errno != EINTR) return statodaerrno(errno);
    return fl.l_type == F_UNLCK ? 0 : 3;
}

qint16 VmxLockTutti(qint32 handle, const std::vector<QString>& chiavi, std::size_t& presi) {
    Archivio* a = trova(handle);
    if (!a) return 4;
    while (presi < chiavi.size()) {
        const auto c = corsa(a, chiavi, presi);
        // A run that another holder crosses is taken key by key up to it.
        if (c.size() < 2 || !lockofd(a->fdlock, F_WRLCK, c.front().second, off_t(c.size()))) {
            const std::size_t fine = presi + std::max<std::size_t>(c.size(), 1);
            while (presi < fine) {
                if (const qint16 s = VmxLock(handle, chiavi[presi])) return s;
                ++presi;
            }
            continue;
        }
        for (const auto& [k, b] : c) {
            a->byteblocchi[b] = 1;
            a->blocchi[k] = b;
            if (trans) trans->presi.emplace_back(handle, k);
        }
        presi += c.size();
    }
    return 0;
}

qint16 VmxUnlockTutti(qint32 handle, const std::vector<QString>& chiavi, std::size_t quante) {
    Archivio* a = trova(handle);
    if (!a) return 4;
    quante = std::min(quante, chiavi.size());
    // Inside a transaction each is kept to its end, as VmxUnlock keeps it.
    if (trans) {
        for (std::size_t i = 0; i < quante; ++i) VmxUnlock(handle, chiavi[i]);
        return 0;
    }
    // The bytes no other key of the handle holds, freed a run at a time.
    std::vector<off_t> liberi;
    liberi.reserve(quante);
    for (std::size_t i = 0; i < quante; ++i) {
        auto it = a->blocchi.find(chiavi[i].toUtf8());
        if (it == a->blocchi.end()) continue;
        const off_t b = it.value();
        a->blocchi.erase(it);
        auto u = a->byteblocchi.find(b);
        if (u != a->byteblocchi.end() && --u.value() > 0) continue;
        if (u != a->byteblocchi.end()) a->byteblocchi.erase(u);
        liberi.push_back(b);
    }
    std::sort(liberi.begin(), liberi.end());
    for (std::size_t i = 0; i < liberi.size();) {
        std::size_t j = i + 1;
        while (j < liberi.size() && liberi[j] == liberi[j - 1] + 1) ++j;
        lockofd(a->fdlock, F_UNLCK, liberi[i], off_t(j - i));
        i = j;
    }
    return 0;
}
