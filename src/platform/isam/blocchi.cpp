// Record locks.
//
// Record locks live in "<name>.lck" as open-file-description locks (they hold
// across processes and across machines sharing the directory through a
// locking file system, and die with their process). Each handle opens the
// file on its own, so a lock held through one handle is refused through any
// other. A key is bound to a numbered slot of the file under a short mutex
// lock, and the slot's byte is what is locked: different keys never share a
// slot, so they never collide.
#include "platform/isam/maniglie.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <set>
#include <unordered_map>

#include "platform/isam/guasti.h"
#include "platform/isam/interno.h"

using namespace isam;

namespace isam {

bool lockofd(int fd, short tipo, off_t inizio, bool attendi) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = inizio;
    fl.l_len = 1;
    for (;;) {
        if (fcntl(fd, attendi ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// The key a slot holds, from `n` bytes of it read at `b`; empty when free.
static QByteArray chiavedislot(const unsigned char* b, ssize_t n) {
    if (n < 2) return {};
    int len = b[0] | (b[1] << 8);
    if (len <= 0 || len > kSlot - 2 || len > n - 2) return {};
    return QByteArray(reinterpret_cast<const char*>(b + 2), len);
}

bool scrivislot(int fd, int i, const QByteArray& k) {
    unsigned char b[kSlot];
    std::memset(b, 0, sizeof b);
    b[0] = static_cast<unsigned char>(k.size() & 0xff);
    b[1] = static_cast<unsigned char>(k.size() >> 8);
    std::memcpy(b + 2, k.constData(), size_t(k.size()));
    return pwrite(fd, b, kSlot, kSlotDati + off_t(i) * kSlot) == kSlot;
}

// Takes the lock of key `k` through the handle's lock file: 0, 3 when another
// holder has it, or an OS status.
qint16 prendiblocco(Archivio* a, const QByteArray& k) {
    if (k.size() > kSlot - 2) return 6;
    if (!lockofd(a->fdlock, F_WRLCK, kMutex, true)) return statodaerrno(errno);
    struct Sblocca {
        int fd;
        ~Sblocca() { lockofd(fd, F_UNLCK, kMutex, false); }
    } sblocca{a->fdlock};
    const off_t dim = lseek(a->fdlock, 0, SEEK_END);
    const int slot = dim > kSlotDati ? int((dim - kSlotDati + kSlot - 1) / kSlot) : 0;
    // The whole slot table in one read: a posting holding many locks would
    // otherwise pay one read per slot for every lock it takes.
    std::vector<unsigned char> tabella(size_t(slot) * kSlot);
    ssize_t letti = 0;
    while (letti < ssize_t(tabella.size())) {
        const ssize_t n = pread(a->fdlock, tabella.data() + letti, tabella.size() - size_t(letti), kSlotDati + letti);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        letti += n;
    }
    std::vector<int> liberi;
    for (int i = 0; i < slot; ++i) {
        const ssize_t qui = letti - ssize_t(i) * kSlot;
        const QByteArray s = qui > 0 ? chiavedislot(tabella.data() + size_t(i) * kSlot, std::min<ssize_t>(qui, kSlot))
                                     : QByteArray();
        if (s == k) {
            if (!lockofd(a->fdlock, F_WRLCK, kSlotLock + i, false)) return 3;
            a->blocchi[k] = i;
            return 0;
        }
        if (s.isEmpty()) liberi.push_back(i);
    }
    liberi.push_back(slot);  // a new slot at the end
    for (int i : liberi) {
        if (!lockofd(a->fdlock, F_WRLCK, kSlotLock + i, false)) continue;  // being released right now
        if (!scrivislot(a->fdlock, i, k)) {
            int e = errno;
            lockofd(a->fdlock, F_UNLCK, kSlotLock + i, false);
            return statodaerrno(e);
        }
        a->blocchi[k] = i;
        return 0;
    }
    return 3;
}

void rilasciablocco(Archivio* a, const QByteArray& k) {
    auto it = a->blocchi.find(k);
    if (it == a->blocchi.end()) return;
    // Under the mutex: a claimer must never see the slot emptied while its
    // byte is still held, or two slots could end up bound to one key.
    const bool mutex = lockofd(a->fdlock, F_WRLCK, kMutex, true);
    scrivislot(a->fdlock, it->second, QByteArray());
    lockofd(a->fdlock, F_UNLCK, kSlotLock + it->second, false);
    if (mutex) lockofd(a->fdlock, F_UNLCK, kMutex, false);
    a->blocchi.erase(it);
}

bool tienebloccoprocesso(const QString& percorso, const QByteArray& k) {
    for (const auto& [h, a] : archivi)
        if (a->percorso == percorso && a->blocchi.count(k)) return true;
    return false;
}

}  // namespace isam
