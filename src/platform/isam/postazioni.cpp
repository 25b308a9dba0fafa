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
// again five times a second for three and a half: a live workstation's
// counter moves at least twice meanwhile, even on a busy machine. Both are
// counted in pauses, never read off a clock: a clock set apart (or a wait
// until a time that such a clock gives) would stop the counter or the
// watch for hours.
constexpr auto kRilettura = 200ms;
constexpr int kRiletturePerPasso = 5;
constexpr int kRiletture = 17;

// The record's layout, 1024 bytes of text padded with blanks: the counter
// (20 digits and a new line) at 0, the host name and process id (a line
// each) at 64, and from 512 the mark of a workstation that found it cannot be
// kept apart from this one (its host name and process id).
constexpr off_t kContatore = 0;
constexpr int kLungContatore = 21;
constexpr off_t kIdentita = 64;
constexpr off_t kSegno = 512;
constexpr int kLungSegno = 512;
// The long work the workstation runs (VmxLavoroPostazione), blank for none
// and in the records of older programs.
constexpr off_t kLavoro = 256;
constexpr int kLungLavoro = 256;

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
QString testo;  // the words, once separated
std::function<void(const QString&)> avviso;
std::thread* battito = nullptr;
std::atomic<bool> ferma{false};
QString lavoro;  // the long work at hand, written into the record

QByteArray nativo(const QString& p) { return QFile::encodeName(p); }

QByteArray identita() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) std::strcpy(host, "?");
    return QByteArray(host) + '\n' + QByteArray::number(::getpid()) + '\n';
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

QByteArray leggi(int f, off_t dove, int quanti) {
    QByteArray b(quanti, '\0');
    ssize_t n;
    do n = ::pread(f, b.data(), size_t(quanti), dove);
    while (n < 0 && errno == EINTR);
    b.resize(n > 0 ? n : 0);
    return b;
}

// What the record at `percorso` holds, read through an open of its own: a
// descriptor kept open may be served from a cache that another computer's
// writes never reach.
bool rileggi(const QString& percorso, QByteArray& dati) {
    const int f = aprifile(percorso, O_RDONLY | O_NONBLOCK);
    if (f < 0) return false;
    dati = leggi(f, 0, int(kSegno + kLungSegno));
    ::close(f);
    return true;
}

QByteArray contatoredi(const QByteArray& dati) { return dati.left(kLungContatore); }
QByteArray identitadi(const QByteArray& dati) { return dati.mid(kIdentita, kSegno - kIdentita); }
QByteArray segnodi(const QByteArray& dati) {
    const QByteArray s = dati.mid(kSegno, kLungSegno).trimmed();
    return s.isEmpty() ? QByteArray() : s;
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

// Another workstation's record whose lock this one could take.
struct Osservato {
    QString percorso;
    int fd = -1;
    QByteArray contatore;
};

// This workstation's record in `dove`, made under a temporary name and
// renamed into place once locked and filled: a record seen under its name
// always has its lock held while its workstation lives. -1 when it cannot be
// made (a folder this account may not write, a file system without locks).
int nuovorecord(const QString& dove, QString& nome) {
    QByteArray host(256, '\0');
    if (::gethostname(host.data(), size_t(host.size() - 1)) != 0) host = "postazione";
    host.truncate(qsizetype(std::strlen(host.constData())));
    QString h = QString::fromUtf8(host);
    for (QChar& c : h)
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'.')) c = u'_';
    nome = QDir(dove).absoluteFilePath(kInizio + h + QLatin1Char('-') + QString::number(::getpid()) + QLatin1Char('-') +
                                       QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                QLatin1Char('0')) +
                                       kFine);
    const QString provvisorio = nome + QStringLiteral(".nuovo");
    const int f = aprifile(provvisorio, O_RDWR | O_CREAT | O_EXCL);
    if (f < 0) return -1;
    // Of its whole size from the start: a computer that keeps the size of a
    // file for a while would not read a mark written past it.
    QByteArray dati(kSegno + kLungSegno, ' ');
    const QByteArray c = QByteArray::number(contatore).rightJustified(kLungContatore - 1, '0') + '\n';
    dati.replace(kContatore, c.size(), c);
    const QByteArray id = identita();
    dati.replace(kIdentita, id.size(), id);
    dati.replace(kLavoro, kLungLavoro, campolavoro());
    if (!lockofd(f, F_WRLCK, 0) || !scrivitutto(f, dati, 0) || ::fdatasync(f) != 0 ||
        std::rename(nativo(provvisorio).constData(), nativo(nome).constData()) != 0) {
        ::close(f);
        ::unlink(nativo(provvisorio).constData());
        return -1;
    }
    sincronizzacartella(nome);
    return f;
}

// The records of the other workstations in `dove` whose lock this one can
// take, each held so while it is watched. A lock another holds is a
// workstation alive whose locks reach this one: nothing to watch.
std::vector<Osservato> liberi(const QString& dove, const QString& proprio) {
    std::vector<Osservato> trovati;
    const QDir dir(dove);
    const QStringList nomi =
        dir.entryList({kInizio + QLatin1Char('*') + kFine}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& n : nomi) {
        const QString p = dir.absoluteFilePath(n);
        if (p == proprio) continue;
        // A read lock conflicts with the owner's write lock, and needs no
        // right to write a file another account made.
        const int f = aprifile(p, O_RDONLY | O_NONBLOCK);
        if (f < 0) continue;
        if (!lockofd(f, F_RDLCK, 0)) {
            ::close(f);
            continue;
        }
        QByteArray dati;
        if (!rileggi(p, dati)) {
            ::close(f);
            continue;
        }
        trovati.push_back({p, f, contatoredi(dati)});
    }
    return trovati;
}

void chiudi(std::vector<Osservato>& o) {
    for (Osservato& r : o)
        if (r.fd >= 0) ::close(r.fd);
    o.clear();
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

// The counter of this workstation's record advanced and written.
void avanza() {
    std::lock_guard<std::mutex> g(mutex);
    if (fd < 0) return;
    ++contatore;
    const QByteArray c = QByteArray::number(contatore).rightJustified(kLungContatore - 1, '0') + '\n';
    // Synced: a share may keep the write on this computer until then.
    if (scrivitutto(fd, c, kContatore)) ::fdatasync(fd);
}

void separa(const QString& altra, const QString& dove) {
    std::function<void(const QString&)> f;
    QString t;
    {
        std::lock_guard<std::mutex> g(mutex);
        if (stato == separata) return;
        testo = t = VmxTestoPostazioni(altra, dove);
        stato = separata;
        f = avviso;
    }
    cambiato.notify_all();
    if (f) f(t);
}

// The mark of this workstation in the other's record, so that it learns it
// too.
void segna(const QString& percorso) {
    const int f = aprifile(percorso, O_WRONLY | O_NONBLOCK);
    if (f < 0) return;
    QByteArray s = identita();
    s.append(QByteArray(kLungSegno - s.size(), ' '));
    if (scrivitutto(f, s, kSegno)) ::fdatasync(f);
    ::close(f);
}

// Watches `o` until each counter moved or stood still for the whole watch,
// advancing this workstation's own counter meanwhile when `battere`. A
// counter that moved separates this workstation from that one (true); the
// records that stood still are removed.
bool osserva(std::vector<Osservato>& o, const QString& dove, bool battere) {
    for (int volta = 1; !o.empty() && volta <= kRiletture; ++volta) {
        if (dormi(kRilettura)) break;
        if (battere && volta % kRiletturePerPasso == 0) avanza();
        for (auto it = o.begin(); it != o.end();) {
            QByteArray dati;
            if (!rileggi(it->percorso, dati) || !stessofile(it->fd, it->percorso)) {
                // Removed or replaced: its workstation ended, or another
                // cleared it.
                ::close(it->fd);
                it = o.erase(it);
                continue;
            }
            if (contatoredi(dati) != it->contatore) {
                segna(it->percorso);
                separa(nomedi(identitadi(dati)), dove);
                chiudi(o);
                return true;
            }
            ++it;
        }
    }
    for (Osservato& r : o)
        if (!ferma && stessofile(r.fd, r.percorso)) ::unlink(nativo(r.percorso).constData());
    chiudi(o);
    return false;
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
    QByteArray dati;
    if (!rileggi(p, dati)) return;
    const QByteArray s = segnodi(dati);
    if (!s.isEmpty()) separa(nomedi(s), dove);
}

// A record of this workstation removed (by another that took it for one
// that ended: this one stood still too long): made again, and the others
// looked at again from here.
void rifai() {
    QString dove;
    {
        std::lock_guard<std::mutex> g(mutex);
        if (fd < 0 || stessofile(fd, record)) return;
        dove = cartella;
    }
    QString nome;
    const int nuovo = nuovorecord(dove, nome);
    if (nuovo < 0) return;
    {
        std::lock_guard<std::mutex> g(mutex);
        ::close(fd);
        fd = nuovo;
        record = nome;
    }
    std::vector<Osservato> o = liberi(dove, nome);
    osserva(o, dove, true);
}

// The thread of the presence in `dove`: the record made, the others looked
// at, then the counter advanced every second. The record comes first: two
// workstations that start together each find the other's.
void batti(const QString& dove) {
    QString nome;
    const int f = nuovorecord(dove, nome);
    {
        std::lock_guard<std::mutex> g(mutex);
        fd = f;
        record = f >= 0 ? nome : QString();
    }
    std::vector<Osservato> o = liberi(dove, nome);
    if (!o.empty()) osserva(o, dove, true);
    {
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
    fd = -1;
    record.clear();
    testo.clear();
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
        if (stessofile(fd, record)) ::unlink(nativo(record).constData());
        ::close(fd);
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
    std::vector<Osservato> o = liberi(assoluta, proprio);
    if (!o.empty()) osserva(o, assoluta, false);
    return separate();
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

void VmxPresenza(const QString& cartella) { presenza::inizia(cartella); }
void VmxFinePresenza() { presenza::finisci(); }
QString VmxControllaPostazioni(const QString& cartella) { return presenza::controlla(cartella); }
QString VmxPostazioniSeparate() { return presenza::separate(); }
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

QString nomehost() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) return QString();
    return QString::fromUtf8(host);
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
        QByteArray dati;
        if (p == proprio || !rileggi(p, dati)) continue;
        const QByteArray id = identitadi(dati);
        const QList<QByteArray> r = id.split('\n');
        presenti.push_back({QString::fromUtf8(r.value(0)).trimmed(), QString::fromUtf8(r.value(1)).trimmed(),
                            nomedi(id), QString::fromUtf8(lavorodi(dati))});
    }
    const QString host = nomehost();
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
