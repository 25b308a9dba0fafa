#include "platform/isam/postazioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/file/filecartella.h"
#include "platform/isam/interno.h"
#include "platform/isam/maniglie.h"

// Named, not anonymous: the layer's files are compiled as one unit, and
// names such as `mutex` are taken there.
namespace presenza {

using namespace std::chrono_literals;

// The counter advances every second; a record whose lock is free is read
// again five times a second: a counter that stands still for three and a
// half seconds of reads is a workstation that ended (a live one moves it at
// least twice meanwhile, even on a busy machine). A record that cannot be
// read tells nothing either way: it is watched by its lock and its name for
// seven seconds at most (or the read under way then), and then this
// workstation refuses to write rather than guess. The ticks and the looks
// are counted in pauses, never read off a clock: a clock set apart (or a
// wait until a time that such a clock gives) would stop the counter or the
// watch for hours.
constexpr auto kRilettura = 200ms;
constexpr int kRiletturePerPasso = 5;
constexpr int kRiletture = 17;
constexpr int kMassimo = 35;
// And however long each read takes (an SMB server fails a read of bytes
// another computer locked only after seconds), no look begins past this
// time from the start of the look at the records, measured on the monotonic
// clock: only a length counts, and a clock set apart moves it as a whole.
constexpr auto kLimite = 7s;
// A workstation started at the same moment as this one makes its record
// within this time of this one's: the first write looks again at the
// records no sooner, so that such a one is found before anything is written.
constexpr auto kFinestra = 250ms;

using Istante = std::chrono::steady_clock::time_point;

// The record's layout, as postazioni.h describes it.
constexpr off_t kContatore = 0;
constexpr int kLungContatore = 21;
constexpr off_t kIdentita = 64;
constexpr off_t kSegno = 512;
constexpr int kLungSegno = 512;
constexpr int kDimensione = int(kSegno) + kLungSegno;
// The byte the workstation's lock lies on: far past what anybody reads, as
// SQLite puts its own locks past the data. An SMB server keeps byte-range
// locks mandatory: a lock on the bytes of the content would fail (after
// seconds) every other computer's read of them.
constexpr off_t kBlocco = off_t(1) << 30;
// The long work the workstation runs (VmxLavoroPostazione), blank for none
// and in the records of older programs.
constexpr off_t kLavoro = 256;
constexpr int kLungLavoro = 256;
// The previous release laid its records out alike but held its lock on the
// record's first byte: a record whose lock there is held is a workstation of
// that release, alive. It knows nothing of this release's lock, and would
// take this one for a workstation its locks do not reach.
constexpr off_t kBloccoPrecedente = 0;

const QString kInizio = QStringLiteral("postazione-");
const QString kFine = QStringLiteral(".pst");

enum Stato { spenta, osservazione, libera, separata };

std::mutex mutex;
std::condition_variable cambiato;
std::atomic<int> stato{spenta};
pid_t proprietario = 0;  // the process the presence is of: a forked child is not it
QString cartella;        // the folder it is present in
QString record;          // its record
int fd = -1;             // the record, open with its lock
quint64 contatore = 0;
int scrittureperse = 0;  // ticks in a row whose counter could not be written
QString testo;  // the words, once separated
std::function<void(const QString&)> avviso;
std::thread* battito = nullptr;
std::atomic<bool> ferma{false};
// The look again at the records before the first write: a workstation that
// made its record just after this one looked is found there.
std::mutex primascrittura;
bool riguardato = false;
Istante fattoil;  // when this workstation's record was made
QString lavoro;  // the long work at hand, written into the record
// The workstations of other computers whose records were found left behind
// with their counter still: the folder was copied, or left, while they were
// at work.
std::vector<VmxPostazioneInterrotta> interrotte;

QByteArray nativo(const QString& p) { return QFile::encodeName(p); }

QString errore(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

// This computer's host name, "" where the system gives none.
QByteArray nomehost() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) return {};
    return QByteArray(host);
}

QByteArray identita() {
    QByteArray host = nomehost();
    if (host.isEmpty()) host = "?";
    return host + '\n' + QByteArray::number(::getpid()) + '\n';
}

// "<host> (processo <pid>)" from the two lines of an identity.
QString nomedi(const QByteArray& righe) {
    const QList<QByteArray> r = righe.split('\n');
    const QString host = QString::fromUtf8(r.value(0)).trimmed();
    const QString pid = QString::fromUtf8(r.value(1)).trimmed();
    if (host.isEmpty()) return QStringLiteral("sconosciuta");
    return host + QStringLiteral(" (processo ") + pid + QLatin1Char(')');
}

bool scrivitutto(int f, const QByteArray& b, off_t dove) { return ::scrivitutto(f, b.constData(), b.size(), dove); }

// `quanti` bytes from `dove`, fewer at the end of the file; false when a read
// fails.
bool leggi(int f, off_t dove, int quanti, QByteArray& b) {
    b = QByteArray(quanti, '\0');
    int letti = 0;
    while (letti < quanti) {
        const ssize_t n = ::pread(f, b.data() + letti, size_t(quanti - letti), dove + letti);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        letti += int(n);
    }
    b.resize(letti);
    return true;
}

QByteArray contatoredi(const QByteArray& dati) { return dati.left(kLungContatore); }
QByteArray identitadi(const QByteArray& dati) { return dati.mid(kIdentita, kLavoro - kIdentita); }
QByteArray segnodi(const QByteArray& dati) {
    const QByteArray s = dati.mid(kSegno, kLungSegno).trimmed();
    return s.isEmpty() ? QByteArray() : s;
}
// A record whole: its size and a counter of digits. A record being made, or
// left half made by a workstation killed meanwhile, is not.
bool completo(const QByteArray& dati) {
    if (dati.size() < kDimensione || dati.at(kLungContatore - 1) != '\n') return false;
    for (int i = 0; i < kLungContatore - 1; ++i)
        if (dati.at(i) < '0' || dati.at(i) > '9') return false;
    return true;
}

using isam::lockofd;

// The work at hand as the record holds it, blank-padded to its field.
QByteArray campolavoro() {
    std::lock_guard<std::mutex> g(mutex);
    QString l = lavoro;
    QByteArray b = l.toUtf8();
    // Cut by whole characters.
    while (b.size() > kLungLavoro) {
        l.chop(1);
        b = l.toUtf8();
    }
    return b.leftJustified(kLungLavoro, ' ');
}

// What one look at another workstation's record finds, through an open of
// its own: a descriptor kept open may be served from a cache that another
// computer's writes never reach, and an SMB client refuses to remove a file
// anybody holds open, so none is kept between looks.
struct Sguardo {
    bool assente = false;  // its name is gone: the workstation ended, or another cleared it
    bool tenuto = false;   // its lock is held: a workstation alive whose locks reach this one
    bool precedente = false;  // the previous release's lock is held: one of that release, alive
    bool letto = false;    // its bytes read (in `dati`)
    int errore = 0;        // why it could not be read
    QByteArray dati;
};

// Whether another open file description holds a write lock on byte `dove`
// of `f`: asked of the system, no lock taken.
bool scrittoaltrove(int f, off_t dove) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = dove;
    fl.l_len = 1;
    while (::fcntl(f, F_OFD_GETLK, &fl) != 0)
        if (errno != EINTR) return false;
    return fl.l_type == F_WRLCK;
}

Sguardo guarda(const QString& percorso, bool blocco = true) {
    Sguardo s;
    const int f = aprifile(percorso, O_RDONLY | O_NONBLOCK);
    if (f < 0) {
        s.errore = errno;
        s.assente = s.errore == ENOENT;
        return s;
    }
    // A read lock conflicts with the owner's write lock and needs no right
    // to write a file another account made. Taken and given back at once:
    // the owner of a record being made takes its lock right after.
    if (!blocco) {
        // This workstation's own record: its lock is its own.
    } else if (!lockofd(f, F_RDLCK, kBlocco)) {
        s.errore = errno;
        if (s.errore == EAGAIN || s.errore == EACCES) {
            s.tenuto = true;
            ::close(f);
            return s;
        }
        // A file system without locks: the counter still tells.
    } else {
        lockofd(f, F_UNLCK, kBlocco);
        // Free where this release holds it: held where the previous one
        // did, it is a workstation of that release. Its identity is read
        // past that byte, which an SMB server would not let be read.
        // Only asked, never taken: the previous release writes its counter
        // on that byte, which a lock of a look (mandatory on SMB) would fail.
        if (scrittoaltrove(f, kBloccoPrecedente)) {
            s.precedente = true;
            QByteArray id;
            if (leggi(f, kIdentita, int(kLavoro - kIdentita), id)) s.dati = QByteArray(int(kIdentita), ' ') + id;
            ::close(f);
            return s;
        }
    }
    if (leggi(f, 0, kDimensione, s.dati)) s.letto = true;
    else s.errore = errno;
    ::close(f);
    return s;
}

// `percorso` removed, taken up again a few times while another workstation
// holds it open for a look (an SMB client refuses then). False when it stays.
bool rimuovi(const QString& percorso) {
    for (int volta = 0; volta < 10; ++volta) {
        if (::unlink(nativo(percorso).constData()) == 0) {
            sincronizzacartella(percorso);
            return true;
        }
        if (errno == ENOENT) return true;
        if (errno != EBUSY && errno != ETXTBSY && errno != EACCES && errno != EPERM) return false;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// Another workstation's record whose lock this one could take, as far as
// it is watched.
struct Osservato {
    QString percorso;
    QByteArray contatore;  // the counter first read whole
    int dalgiro = -1;      // the look that read it (-1: none yet)
    int incompleti = 0;    // looks in a row that read it not whole
    int errore = 0;        // the last read's failure
    QByteArray identita;
};

// The words when this workstation's own record cannot be made or kept: the
// others would not see it.
QString testorecord(const QString& dove, int e) {
    return QStringLiteral("Non è stato possibile scrivere nella cartella dei dati ") + QDir::cleanPath(dove) +
           QStringLiteral(" il file con cui questa postazione si fa vedere dalle altre (") + errore(e) +
           QStringLiteral("): senza di esso un'altra postazione potrebbe scrivere insieme a questa e perdere "
                          "registrazioni. Questa postazione perciò non scrive nulla negli archivi. Controllare che "
                          "la cartella sia scrivibile da questo utente e che il suo file system permetta i blocchi dei "
                          "file, poi avviare di nuovo il programma");
}

// The words when another workstation's record could not be read for the
// whole of the watch.
QString testoilleggibile(const QString& percorso, int e) {
    return QStringLiteral("Il file della postazione ") + QFileInfo(percorso).fileName() +
           QStringLiteral(" nella cartella dei dati ") + QDir::cleanPath(QFileInfo(percorso).absolutePath()) +
           QStringLiteral(" non si può leggere (") + errore(e) +
           QStringLiteral("): questa postazione non può sapere se quella lavora sugli stessi archivi, e perciò non "
                          "scrive nulla negli archivi. Se quella postazione è aperta, chiuderla; poi controllare la "
                          "condivisione della cartella e avviare di nuovo il programma");
}

// A record that cannot be made because the folder is not there (removed
// while the workstation works in it, or never made): nothing can be written
// there either, and every write says so by itself.
bool cartellasparita(int e) { return e == ENOENT || e == ENOTDIR; }

// This workstation's record in `dove`, made under its final name (an SMB
// client refuses to rename a file that is open): its lock taken first, then
// its contents written whole and synced. A look that comes between finds it
// not whole, and waits for it. -1 with errno when it cannot be made (a
// folder this account may not write, a file system without locks).
int nuovorecord(const QString& dove, QString& nome) {
    QByteArray host = nomehost();
    if (host.isEmpty()) host = "postazione";
    QString h = QString::fromUtf8(host);
    for (QChar& c : h)
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'.')) c = u'_';
    int f = -1;
    for (int volta = 0; f < 0 && volta < 5; ++volta) {
        nome = QDir(dove).absoluteFilePath(kInizio + h + QLatin1Char('-') + QString::number(::getpid()) +
                                           QLatin1Char('-') +
                                           QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                    QLatin1Char('0')) +
                                           kFine);
        f = aprifile(nome, O_RDWR | O_CREAT | O_EXCL);
        if (f < 0 && errno != EEXIST) return -1;
    }
    if (f < 0) return -1;
    const auto abbandona = [&] {
        const int e = errno;
        ::close(f);
        rimuovi(nome);
        errno = e;
        return -1;
    };
    // Another's look may hold the lock for an instant: taken again for a
    // second at most.
    bool preso = false;
    for (int volta = 0; !preso && volta < 20; ++volta) {
        preso = lockofd(f, F_WRLCK, kBlocco);
        if (!preso && errno != EAGAIN && errno != EACCES) break;
        if (!preso) std::this_thread::sleep_for(50ms);
    }
    if (!preso) return abbandona();
    // Of its whole size from the start: a computer that keeps the size of a
    // file for a while would not read a mark written past it.
    QByteArray dati(kDimensione, ' ');
    const QByteArray c = QByteArray::number(contatore).rightJustified(kLungContatore - 1, '0') + '\n';
    dati.replace(kContatore, c.size(), c);
    const QByteArray id = identita();
    dati.replace(kIdentita, id.size(), id);
    dati.replace(kLavoro, kLungLavoro, campolavoro());
    if (!scrivitutto(f, dati, 0) || ::fdatasync(f) != 0) return abbandona();
    sincronizzacartella(nome);
    return f;
}

void separa(const QString& parole);

// The name of a workstation of the previous release from what a look read
// of it, or from its record's name where nothing could be read.
QString nomeprecedente(const Sguardo& s, const QString& percorso) {
    const QString n = nomedi(identitadi(s.dati));
    if (n != QLatin1String("sconosciuta")) return n;
    // "postazione-<host>-<process>-<random>.pst"
    const QStringList parti = QFileInfo(percorso).fileName().split(QLatin1Char('-'));
    if (parti.size() < 4) return n;
    return parti.mid(1, parti.size() - 3).join(QLatin1Char('-')) + QStringLiteral(" (processo ") +
           parti.value(parti.size() - 2) + QLatin1Char(')');
}

// The records of the other workstations in `dove` (a record half made by a
// version that renamed it into place too) that are to be watched: those
// whose lock another holds are workstations alive whose locks reach this
// one, nothing to watch.
std::vector<Osservato> liberi(const QString& dove, const QString& proprio) {
    std::vector<Osservato> trovati;
    const QDir dir(dove);
    const QStringList nomi = dir.entryList({kInizio + QLatin1Char('*') + kFine, kInizio + QLatin1Char('*') + kFine +
                                                                                    QStringLiteral(".nuovo")},
                                           QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& n : nomi) {
        const QString p = dir.absoluteFilePath(n);
        if (p == proprio) continue;
        const Sguardo s = guarda(p);
        if (s.assente || s.tenuto) continue;
        if (s.precedente) {
            separa(VmxTestoVersionePrecedente(nomeprecedente(s, p), dove));
            continue;
        }
        Osservato o;
        o.percorso = p;
        if (!s.letto) o.errore = s.errore;
        else if (!completo(s.dati)) o.incompleti = 1;
        else {
            o.contatore = contatoredi(s.dati);
            o.dalgiro = 0;
            o.identita = identitadi(s.dati);
        }
        trovati.push_back(o);
    }
    return trovati;
}

// A pause of `quanto`, cut short (true) when the presence is ending.
bool dormi(std::chrono::milliseconds quanto) {
    constexpr auto kBriciola = 50ms;
    for (auto resto = quanto; resto.count() > 0; resto -= kBriciola) {
        if (ferma) return true;
        std::this_thread::sleep_for(std::min(resto, std::chrono::milliseconds(kBriciola)));
    }
    return ferma;
}

// The counter of this workstation's record advanced and written. A record
// that cannot be written for a few ticks in a row would be taken by the
// others for one that ended: this workstation stops writing.
void avanza() {
    QString dove;
    int e = 0;
    {
        std::lock_guard<std::mutex> g(mutex);
        if (fd < 0) return;
        ++contatore;
        const QByteArray c = QByteArray::number(contatore).rightJustified(kLungContatore - 1, '0') + '\n';
        // Synced: a share may keep the write on this computer until then.
        if (scrivitutto(fd, c, kContatore) && ::fdatasync(fd) == 0) {
            scrittureperse = 0;
            return;
        }
        e = errno;
        if (++scrittureperse < 3) return;
        dove = cartella;
    }
    separa(testorecord(dove, e));
}

void separa(const QString& parole) {
    std::function<void(const QString&)> f;
    {
        std::lock_guard<std::mutex> g(mutex);
        if (stato == separata) return;
        testo = parole;
        stato = separata;
        f = avviso;
    }
    cambiato.notify_all();
    if (f) f(parole);
}

// The mark of this workstation in the other's record, so that it learns it
// too (it learns it anyway at its own look, when it makes one).
void segna(const QString& percorso) {
    const int f = aprifile(percorso, O_WRONLY | O_NONBLOCK);
    if (f < 0) return;
    QByteArray s = identita();
    s.append(QByteArray(kLungSegno - s.size(), ' '));
    if (scrivitutto(f, s, kSegno)) ::fdatasync(f);
    ::close(f);
}

// A record left behind with its counter still, about to be cleared: one of
// another computer is kept for the user to be told.
void interrotta(const QByteArray& id) {
    const QList<QByteArray> r = id.split('\n');
    const QString host = QString::fromUtf8(r.value(0)).trimmed();
    const QString pid = QString::fromUtf8(r.value(1)).trimmed();
    if (host.isEmpty() || host == QLatin1String("?") || host == QString::fromUtf8(nomehost())) return;
    std::lock_guard<std::mutex> g(mutex);
    for (const VmxPostazioneInterrotta& i : interrotte)
        if (i.computer == host && i.processo == pid) return;
    interrotte.push_back({host, pid});
}

// Watches `o` (listed from `inizio` on) until each record is judged, advancing this workstation's own
// counter meanwhile when `battere`: a counter that moved separates this
// workstation from that one (true); a counter that stood still for the whole
// of a watch, or a record never whole, is a workstation that ended, and the
// record is removed; a record that could not be read at all in the longest
// watch leaves this workstation separated too, in words that say so.
bool osserva(std::vector<Osservato>& o, const QString& dove, bool battere, Istante inizio) {
    for (int giro = 1; !o.empty() && giro <= kMassimo && std::chrono::steady_clock::now() - inizio < kLimite;
         ++giro) {
        if (dormi(kRilettura)) return false;
        if (battere && giro % kRiletturePerPasso == 0) avanza();
        for (auto it = o.begin(); it != o.end();) {
            const Sguardo s = guarda(it->percorso);
            if (s.assente || s.tenuto) {
                it = o.erase(it);
                continue;
            }
            if (s.precedente) {
                separa(VmxTestoVersionePrecedente(nomeprecedente(s, it->percorso), dove));
                it = o.erase(it);
                continue;
            }
            if (!s.letto) {
                // A read that fails says nothing of the workstation.
                it->errore = s.errore;
                ++it;
                continue;
            }
            if (!completo(s.dati)) {
                if (++it->incompleti > kRiletture) {
                    rimuovi(it->percorso);
                    it = o.erase(it);
                } else {
                    ++it;
                }
                continue;
            }
            it->incompleti = 0;
            const QByteArray c = contatoredi(s.dati);
            if (it->dalgiro < 0) {
                it->contatore = c;
                it->dalgiro = giro;
                it->identita = identitadi(s.dati);
            } else if (c != it->contatore) {
                segna(it->percorso);
                separa(VmxTestoPostazioni(nomedi(identitadi(s.dati)), dove));
                return true;
            } else if (giro - it->dalgiro >= kRiletture) {
                interrotta(it->identita);
                rimuovi(it->percorso);
                it = o.erase(it);
                continue;
            }
            ++it;
        }
    }
    if (o.empty() || ferma) return false;
    // Some record stayed unread, or not read long enough, for the whole of
    // the longest watch.
    const Osservato& r = o.front();
    if (r.dalgiro >= 0) separa(VmxTestoPostazioni(nomedi(r.identita), dove));
    else separa(testoilleggibile(r.percorso, r.errore ? r.errore : EIO));
    return true;
}

// The mark another workstation left in this one's record, read anew.
void leggisegno() {
    QString p, dove;
    {
        std::lock_guard<std::mutex> g(mutex);
        if (stato != libera || record.isEmpty()) return;
        p = record;
        dove = cartella;
    }
    const Sguardo s = guarda(p, false);
    if (!s.letto) return;
    const QByteArray m = segnodi(s.dati);
    if (m.isEmpty()) return;
    // A workstation of the previous release marks this one as one its locks
    // do not reach: told as what it is.
    const QDir dir(dove);
    for (const QString& n : dir.entryList({kInizio + QLatin1Char('*') + kFine}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString altro = dir.absoluteFilePath(n);
        if (altro == p) continue;
        const Sguardo a = guarda(altro);
        if (a.precedente && nomeprecedente(a, altro) == nomedi(m)) {
            separa(VmxTestoVersionePrecedente(nomedi(m), dove));
            return;
        }
    }
    separa(VmxTestoPostazioni(nomedi(m), dove));
}

// A record of this workstation removed (by another that took it for one
// that ended: this one stood still too long): made again, and the others
// looked at again from here.
void rifai() {
    QString dove;
    {
        std::lock_guard<std::mutex> g(mutex);
        if (fd < 0 || stato == separata || stessofile(fd, record)) return;
        dove = cartella;
    }
    QString nome;
    const int nuovo = nuovorecord(dove, nome);
    if (nuovo < 0) {
        if (!cartellasparita(errno)) separa(testorecord(dove, errno));
        return;
    }
    {
        std::lock_guard<std::mutex> g(mutex);
        ::close(fd);
        fd = nuovo;
        record = nome;
    }
    const Istante inizio = std::chrono::steady_clock::now();
    std::vector<Osservato> o = liberi(dove, nome);
    osserva(o, dove, true, inizio);
}

// The thread of the presence in `dove`: the record made, the others looked
// at, then the counter advanced every second. The record comes first: of two
// workstations that start together, the one that looks later finds the
// other's.
void batti(const QString& dove) {
    QString nome;
    const int f = nuovorecord(dove, nome);
    const int e = errno;
    {
        std::lock_guard<std::mutex> g(mutex);
        fd = f;
        record = f >= 0 ? nome : QString();
        fattoil = std::chrono::steady_clock::now();
    }
    if (f < 0) {
        if (!cartellasparita(e)) separa(testorecord(dove, e));
        std::lock_guard<std::mutex> g(mutex);
        if (stato == osservazione) stato = libera;
    } else {
        const Istante inizio = std::chrono::steady_clock::now();
        std::vector<Osservato> o = liberi(dove, nome);
        if (!o.empty()) osserva(o, dove, true, inizio);
        std::lock_guard<std::mutex> g(mutex);
        if (stato == osservazione) stato = libera;
    }
    cambiato.notify_all();
    for (;;) {
        if (dormi(kRilettura * kRiletturePerPasso)) return;
        avanza();
        rifai();
        leggisegno();
    }
}

// Before the first write: the records made since the start's look (a
// workstation started at the same moment made its own just after this one
// looked) are watched now, while the thread advances this one's counter.
void riguarda() {
    std::lock_guard<std::mutex> p(primascrittura);
    QString dove, proprio;
    Istante quando;
    {
        std::lock_guard<std::mutex> g(mutex);
        if (riguardato || stato != libera) return;
        dove = cartella;
        proprio = record;
        quando = fattoil;
    }
    const auto passato = std::chrono::steady_clock::now() - quando;
    if (passato < kFinestra &&
        dormi(std::chrono::duration_cast<std::chrono::milliseconds>(kFinestra - passato) + 1ms))
        return;
    const Istante inizio = std::chrono::steady_clock::now();
    std::vector<Osservato> o = liberi(dove, proprio);
    if (!o.empty()) osserva(o, dove, false, inizio);
    std::lock_guard<std::mutex> g(mutex);
    riguardato = true;
}

void fermabattito() {
    std::thread* t = nullptr;
    {
        std::lock_guard<std::mutex> g(mutex);
        ferma = true;
        t = battito;
        battito = nullptr;
    }
    cambiato.notify_all();
    if (t) {
        if (proprietario == ::getpid()) {
            t->join();
            delete t;
        }
        // In a forked child the thread is the parent's: left alone.
    }
    std::lock_guard<std::mutex> g(mutex);
    ferma = false;
}

void finisci();
qint16 ammesse();
QString separate();
QString attendi();

struct Fine {
    Fine() {
        // A fork taken while the thread holds the mutex would leave it held
        // for ever in the child.
        ::pthread_atfork([] { mutex.lock(); }, [] { mutex.unlock(); }, [] { mutex.unlock(); });
    }
    ~Fine() {
        if (proprietario == ::getpid()) finisci();
    }
};
Fine fine;


void inizia(const QString& dove) {
    const QString assoluta = QDir(dove).absolutePath();
    {
        std::lock_guard<std::mutex> g(mutex);
        if (proprietario == ::getpid() && stato != spenta && cartella == assoluta) return;
    }
    finisci();
    // Start-up goes on at once: the record's syncs and the look at the
    // others are the thread's, and the first write waits for them.
    std::lock_guard<std::mutex> g(mutex);
    proprietario = ::getpid();
    cartella = assoluta;
    contatore = 0;
    scrittureperse = 0;
    fd = -1;
    record.clear();
    testo.clear();
    interrotte.clear();
    riguardato = false;
    stato = osservazione;
    battito = new std::thread(batti, assoluta);
}

void finisci() {
    if (proprietario != ::getpid()) {
        // The parent's presence, inherited through a fork: its record and
        // its thread are not this process's to end.
        std::lock_guard<std::mutex> g(mutex);
        battito = nullptr;
        if (fd >= 0) ::close(fd);
        fd = -1;
        record.clear();
        stato = spenta;
        return;
    }
    fermabattito();
    std::lock_guard<std::mutex> g(mutex);
    if (fd >= 0) {
        // Closed before it is removed: an SMB client refuses to remove a
        // file that is open.
        // One that stays (another's look held it open all the while) is
        // a record with its lock free and its counter still: the next start
        // clears it.
        const bool suo = stessofile(fd, record);
        ::close(fd);
        if (suo) rimuovi(record);
    }
    fd = -1;
    record.clear();
    cartella.clear();
    testo.clear();
    stato = spenta;
}

QString controlla(const QString& dove) {
    if (ammesse() != 0) return separate();
    const QString assoluta = QDir(dove).absolutePath();
    QString proprio;
    {
        std::lock_guard<std::mutex> g(mutex);
        if (proprietario == ::getpid()) proprio = record;
    }
    const Istante inizio = std::chrono::steady_clock::now();
    std::vector<Osservato> o = liberi(assoluta, proprio);
    if (!o.empty()) osserva(o, assoluta, false, inizio);
    return separate();
}

QString attendi() {
    ammesse();
    return separate();
}

std::vector<VmxPostazioneInterrotta> trovateinterrotte() {
    std::unique_lock<std::mutex> g(mutex);
    if (proprietario == ::getpid()) cambiato.wait(g, [] { return stato != osservazione; });
    return interrotte;
}

QString separate() {
    std::lock_guard<std::mutex> g(mutex);
    return stato == separata ? testo : QString();
}

void impostaavviso(std::function<void(const QString&)> f) {
    std::lock_guard<std::mutex> g(mutex);
    avviso = std::move(f);
}

qint16 ammesse() {
    int s = stato.load();
    if (s == spenta) return 0;
    // A forked child (a test's other workstation) has no thread of its own
    // and is no workstation of its own: it waits for nothing.
    if (proprietario != ::getpid()) return s == separata ? 20 : 0;
    if (s == osservazione) {
        std::unique_lock<std::mutex> g(mutex);
        cambiato.wait(g, [] { return stato != osservazione; });
        s = stato.load();
    }
    if (s == libera) {
        riguarda();
        leggisegno();
        s = stato.load();
    }
    return s == separata ? 20 : 0;
}

thread_local bool rifiutata = false;

}  // namespace presenza

QString VmxTestoPostazioni(const QString& altra, const QString& dove) {
    return QStringLiteral("La postazione ") + altra + QStringLiteral(" lavora sulla stessa cartella dei dati ") +
           QDir::cleanPath(dove) +
           QStringLiteral(", ma questa condivisione non porta i blocchi dei file da un computer all'altro: scrivendo "
                          "insieme, le due postazioni perderebbero registrazioni. Questa postazione perciò non scrive "
                          "nulla negli archivi. Chiudere il programma in tutte le postazioni tranne una e condividere "
                          "la cartella in un modo che porti i blocchi tra i computer: un disco locale; NFS versione 4, "
                          "oppure versione 3 con il suo servizio dei blocchi (lockd); SMB 3 con i blocchi sugli "
                          "intervalli di byte. Non li portano NFS senza il servizio dei blocchi, sshfs e la maggior "
                          "parte dei file system FUSE");
}

QString VmxTestoVersionePrecedente(const QString& altra, const QString& dove) {
    return QStringLiteral("Nella cartella dei dati ") + QDir::cleanPath(dove) +
           QStringLiteral(" lavora una postazione con una versione precedente di Vesko: ") + altra +
           QStringLiteral(". Quella versione non si tiene separata da questa: scrivendo insieme, le due postazioni "
                          "perderebbero registrazioni. Questa postazione perciò non scrive nulla negli archivi. "
                          "Aggiornare Vesko in quella postazione alla versione di questa, oppure chiudere il programma "
                          "in quella postazione; poi avviare di nuovo il programma in questa. La condivisione della "
                          "cartella non c'entra e non va cambiata");
}

std::vector<VmxPostazioneInterrotta> VmxPostazioniInterrotte() { return presenza::trovateinterrotte(); }

void VmxPresenza(const QString& cartella) { presenza::inizia(cartella); }
void VmxFinePresenza() { presenza::finisci(); }
QString VmxControllaPostazioni(const QString& cartella) { return presenza::controlla(cartella); }
QString VmxPostazioniSeparate() { return presenza::separate(); }
QString VmxEsitoPostazioni() { return presenza::attendi(); }
void VmxAvvisoPostazioni(std::function<void(const QString&)> f) { presenza::impostaavviso(std::move(f)); }

namespace isam {

qint16 postazioniammesse() { return presenza::ammesse(); }
void notarifiuto() { presenza::rifiutata = true; }
bool rifiutatapostazioni() {
    const bool r = presenza::rifiutata;
    presenza::rifiutata = false;
    return r;
}

}  // namespace isam

namespace presenza {

void impostalavoro(const QString& l) {
    // A record still being made is waited for: it could be made with the
    // work before this one.
    ammesse();
    {
        std::lock_guard<std::mutex> g(mutex);
        lavoro = l;
    }
    const QByteArray campo = campolavoro();
    std::lock_guard<std::mutex> g(mutex);
    if (fd < 0 || proprietario != ::getpid()) return;
    // Synced: a share may keep the write on this computer until then.
    if (scrivitutto(fd, campo, kLavoro)) ::fdatasync(fd);
}

QString lavoroinidicato() {
    std::lock_guard<std::mutex> g(mutex);
    return lavoro;
}

QByteArray lavorodi(const QByteArray& dati) { return dati.mid(kLavoro, kLungLavoro).trimmed(); }

// The other processes of this computer that hold a lock on the file
// `percorso`, as the system lists them (SQLite's own locks on an archive's
// data file are of this kind; an open file description's lock shows no
// process).
std::vector<pid_t> processicheblocca(const QString& percorso) {
    std::vector<pid_t> pid;
    struct stat st;
    if (::stat(nativo(percorso).constData(), &st) != 0) return pid;
    QFile f(QStringLiteral("/proc/locks"));
    if (!f.open(QIODevice::ReadOnly)) return pid;
    const QByteArray dispositivo = QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':' +
                                   QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':' +
                                   QByteArray::number(quint64(st.st_ino));
    // "1: POSIX  ADVISORY  WRITE 14903 fe:00:10952962 0 EOF"; a lock waited
    // for is listed with "->" and held by nobody yet.
    for (const QByteArray& riga : f.readAll().split('\n')) {
        if (riga.contains("->")) continue;
        const QList<QByteArray> c = riga.simplified().split(' ');
        if (c.size() < 6 || c[5] != dispositivo) continue;
        bool ok = false;
        const pid_t p = pid_t(c[4].toLong(&ok));
        if (ok && p > 0 && p != ::getpid() && std::find(pid.begin(), pid.end(), p) == pid.end()) pid.push_back(p);
    }
    return pid;
}

VmxDetentore chitiene(const QString& nome, bool direcord) {
    const QString file = nome.endsWith(QLatin1String(".isd")) ? nome : nome + QStringLiteral(".isd");
    const std::vector<pid_t> pid = direcord ? std::vector<pid_t>{} : processicheblocca(file);
    QString proprio;
    {
        std::lock_guard<std::mutex> g(mutex);
        if (proprietario == ::getpid()) proprio = record;
    }
    // The records of the other workstations present in the archive's folder.
    struct Presente {
        QString host, pid, nome, lavoro;
    };
    std::vector<Presente> presenti;
    const QDir dir(QFileInfo(file).absolutePath());
    for (const QString& n : dir.entryList({kInizio + QLatin1Char('*') + kFine}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString p = dir.absoluteFilePath(n);
        if (p == proprio) continue;
        const Sguardo s = guarda(p, false);
        if (!s.letto) continue;
        const QByteArray& dati = s.dati;
        const QByteArray id = identitadi(dati);
        const QList<QByteArray> r = id.split('\n');
        presenti.push_back({QString::fromUtf8(r.value(0)).trimmed(), QString::fromUtf8(r.value(1)).trimmed(),
                            nomedi(id), QString::fromUtf8(lavorodi(dati))});
    }
    const QString host = QString::fromUtf8(nomehost());
    for (pid_t p : pid)
        for (const Presente& r : presenti)
            if (r.host == host && r.pid == QString::number(p)) return {r.nome, r.lavoro};
    if (!pid.empty() && !host.isEmpty())
        return {host + QStringLiteral(" (processo ") + QString::number(pid.front()) + QLatin1Char(')'), QString()};
    // No process of this computer holds it: the one workstation at a long
    // work, where there is one alone.
    const Presente* alavoro = nullptr;
    for (const Presente& r : presenti) {
        if (r.lavoro.isEmpty()) continue;
        if (alavoro) return {};
        alavoro = &r;
    }
    return alavoro ? VmxDetentore{alavoro->nome, alavoro->lavoro} : VmxDetentore{};
}

}  // namespace presenza

void VmxLavoroPostazione(const QString& lavoro) { presenza::impostalavoro(lavoro); }
QString VmxLavoroPostazione() { return presenza::lavoroinidicato(); }
VmxLavoroInCorso::VmxLavoroInCorso(const QString& lavoro) : prima_(VmxLavoroPostazione()) {
    VmxLavoroPostazione(lavoro);
}
VmxLavoroInCorso::~VmxLavoroInCorso() { VmxLavoroPostazione(prima_); }
VmxDetentore VmxChiTiene(const QString& nome, bool record) { return presenza::chitiene(nome, record); }
