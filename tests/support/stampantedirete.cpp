/*
 * Brings up a chain of three child processes, each needing the one before: a D-Bus daemon, an
 * avahi-daemon on that bus, and an ippeveprinter that announces itself through it. The constructor
 * waits for each to be ready before starting the next, and leaves accesa_ false with a reason in
 * errore_ if one fails. From then on the test steers the print command through small files in the
 * temporary folder: "modo" chooses its behaviour, "carta" supplies paper, "spenta" makes it give
 * up. Finished jobs are collected from "uscita".
 */
#include "support/stampantedirete.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

// Named, not anonymous: the support files share one unit.
namespace retediprova {

QString eseguibile(const QString& nome) {
    const QString p = QStandardPaths::findExecutable(nome);
    return p.isEmpty() ? QStandardPaths::findExecutable(nome, {"/usr/sbin", "/sbin", "/usr/bin"}) : p;
}

// The flag hides the function of the same name inside this body. When set, the file becomes
// executable for everybody.
bool scrivi(const QString& file, const QString& testo, bool eseguibile = false) {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(testo.toUtf8());
    f.close();
    return !eseguibile || f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

// A port of the loopback nobody listens on now.
int portalibera() {
    // The port is left at 0 in the address, which asks the kernel to choose one; getsockname()
    // then reads the choice back. Closing the socket frees the port for the printer. The result is
    // 0 if either call fails.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t l = sizeof(a);
    int porta = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &l) == 0)
        porta = ntohs(a.sin_port);
    close(s);
    return porta;
}

// A connection shows only that some process listens there, not which one; avviaprinter() settles
// that.
bool risponde(int porta) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(porta));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    close(s);
    return ok;
}

// Up to 5 seconds to end in order, then killed. A process never started is passed over, so this
// also serves after a start that stopped halfway.
void ferma(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();  // SIGTERM to its own pid
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

// The print command: the file printed is argument 1; what it does comes
// from the control folder.
const char* comando = R"(#!/bin/sh
c=%1
echo $$ > "$c/comando.pid"
modo=$(cat "$c/modo" 2>/dev/null)
case "$modo" in
lenta*) sleep "${modo#lenta }" ;;
senzacarta)
  echo "STATE: +media-empty-error" >&2
  echo "ATTR: printer-state-message='Media empty'" >&2
  while [ ! -e "$c/carta" ]; do [ -e "$c/spenta" ] && exit 1; sleep 0.1; done
  echo "STATE: -media-empty-error" >&2 ;;
guasta)
  echo "STATE: +media-empty-error" >&2
  echo "ATTR: printer-state-message='Media empty'" >&2
  sleep 0.3
  exit 1 ;;
esac
[ -e "$c/spenta" ] && exit 1
cp "$1" "$c/uscita/.nuovo" && mv "$c/uscita/.nuovo" "$c/uscita/$(date +%s%N).pdf"
exit 0
)";

}  // namespace retediprova

StampanteDiRete::StampanteDiRete(const QString& nome, const QStringList& formati) : nome_(nome), formati_(formati) {
    if (!cartella_.isValid()) {
        errore_ = "nessuna cartella temporanea";
        return;
    }
    const QString c = cartella_.path();
    // "uscita" receives the printed files, "coda" is the printer's spool, and "avahi" stands in
    // for the daemon's run folder.
    for (const char* sotto : {"uscita", "coda", "avahi"}) QDir(c).mkpath(sotto);
    // Only %1 is replaced: arg() looks for a percent sign followed by a number, so the date format
    // %s%N in the script comes through intact.
    retediprova::scrivi(c + "/comando", QString::fromLatin1(retediprova::comando).arg(c), true);
    // A bus of type system with an open policy: avahi can claim its name here without the policy
    // files installed for the machine's own bus.
    retediprova::scrivi(c + "/bus.conf",
           QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                          "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                          "<busconfig><type>system</type><listen>unix:path=%1/bus</listen><auth>EXTERNAL</auth>"
                          "<policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/>"
                          "<allow send_type=\"method_call\"/><allow send_destination=\"*\"/>"
                          "<allow receive_sender=\"*\"/></policy></busconfig>\n")
               .arg(c));
    // D-Bus must be enabled, since that is how the printer's DNS-SD client reaches the daemon.
    retediprova::scrivi(c + "/avahi.conf", QStringLiteral("[server]\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=lo\n"
                                             "enable-dbus=yes\n[publish]\npublish-hinfo=no\n"
                                             "publish-workstation=no\n"));
    const QString dbus = retediprova::eseguibile("dbus-daemon"), avahi = retediprova::eseguibile("avahi-daemon"),
                  ipp = retediprova::eseguibile("ippeveprinter");
    if (dbus.isEmpty() || avahi.isEmpty() || ipp.isEmpty()) {
        errore_ = "dbus-daemon, avahi-daemon o ippeveprinter non installati";
        return;
    }
    bus_.setProcessChannelMode(QProcess::MergedChannels);
    // Without --nofork the daemon would detach and QProcess would lose the pid it needs to stop
    // it. The socket file appearing is the sign that it is ready.
    bus_.start(dbus, {"--config-file=" + c + "/bus.conf", "--nofork", "--nopidfile"});
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(c + "/bus") && t.elapsed() < 10000 && bus_.state() != QProcess::NotRunning)
        QThread::msleep(20);
    if (!QFile::exists(c + "/bus")) {
        errore_ = "dbus-daemon non parte: " + QString::fromUtf8(bus_.readAll());
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Given to the two children through their own environment, so the test process and its other
    // children keep the usual system bus.
    env.insert("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + c + "/bus");
    avahi_.setProcessEnvironment(env);
    avahi_.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList argomenti = {"-f", c + "/avahi.conf", "--no-drop-root", "--no-chroot", "--no-rlimits",
                                   "--no-proc-title"};
    // Its run folder (pid file, socket) is fixed: in a mount namespace of its
    // own it is a folder of the test's, so that two tests never meet there.
    const QString unshare = retediprova::eseguibile("unshare");
    bool proprio = false;
    // Mounting needs root, and the mount point must already exist, hence the mkpath below.
    if (!unshare.isEmpty() && geteuid() == 0) {
        QDir().mkpath("/run/avahi-daemon");
        // The shell receives the private folder as $0 and the daemon with its arguments as "$@".
        // unshare and the shell each replace themselves with the next program, so the pid QProcess
        // holds ends up being avahi's. Private propagation keeps the mount out of the rest of the
        // system.
        avahi_.start(unshare, QStringList{"-m", "--propagation", "private", "sh", "-c",
                                          "mount --bind \"$0\" /run/avahi-daemon && exec \"$@\"", c + "/avahi", avahi} +
                                  argomenti);
        proprio = true;
    } else {
        avahi_.start(avahi, argomenti);
    }
    t.restart();
    QByteArray uscita;
    // The output is accumulated because the phrase may arrive split between two reads.
    // waitForReadyRead() also lets QProcess notice that the daemon has ended.
    while (t.elapsed() < 10000 && avahi_.state() != QProcess::NotRunning && !uscita.contains("startup complete")) {
        avahi_.waitForReadyRead(100);
        uscita += avahi_.readAll();
    }
    // Only a failed start inside the namespace is repeated; a plain one would fail again in the
    // same way. The first process must be gone before the same QProcess can start another.
    if (!uscita.contains("startup complete") && proprio) {
        // No namespace here: the daemon as it is.
        retediprova::ferma(avahi_);
        avahi_.start(avahi, argomenti);
        t.restart();
        uscita.clear();
        while (t.elapsed() < 10000 && avahi_.state() != QProcess::NotRunning && !uscita.contains("startup complete")) {
            avahi_.waitForReadyRead(100);
            uscita += avahi_.readAll();
        }
    }
    if (!uscita.contains("startup complete")) {
        errore_ = "avahi-daemon non parte: " + QString::fromUtf8(uscita);
        return;
    }
    printer_.setProcessEnvironment(env);
    printer_.setProcessChannelMode(QProcess::MergedChannels);
    // A port free when asked may be another test's a moment later: tried
    // again on another.
    for (int prova = 0; prova < 5 && !accesa_; ++prova) {
        porta_ = retediprova::portalibera();
        accesa_ = avviaprinter();
    }
}

// Stopped in the reverse order of the start, so that no process loses the service it depends on
// while still running.
StampanteDiRete::~StampanteDiRete() {
    spegni();
    retediprova::ferma(avahi_);
    retediprova::ferma(bus_);
}

QString StampanteDiRete::uri() const { return QStringLiteral("ipp://localhost:%1/ipp/print").arg(porta_); }

bool StampanteDiRete::avviaprinter() {
    const QString c = cartella_.path();
    // The print command fails every job while this file exists, so it must go before the printer
    // takes any.
    QFile::remove(c + "/spenta");
    // The formats go as one comma-separated list, and they decide what a queue made from this
    // printer will send it. The name comes last, as the printer's service name.
    printer_.start(retediprova::eseguibile("ippeveprinter"),
                   {"-p", QString::number(porta_), "-n", "localhost", "-d", c + "/coda", "-k", "-c", c + "/comando", "-f",
                    formati_.join(','), "-s", "60", nome_});
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000 && printer_.state() != QProcess::NotRunning) {
        // waitForFinished() gives a losing printer 300 ms to exit and lets QProcess learn of it;
        // the state read afterwards is therefore current.
        if (retediprova::risponde(porta_)) {
            // Another test's printer may have taken the port meanwhile: ours
            // then stops at once, unable to listen there.
            printer_.waitForFinished(300);
            if (printer_.state() != QProcess::NotRunning) return true;
            break;
        }
        QThread::msleep(50);
    }
    errore_ = "ippeveprinter non parte: " + QString::fromUtf8(printer_.readAll());
    return false;
}

// Calling it on a running printer changes nothing. Unlike the constructor it tries no other port,
// because queues already hold the address from uri().
bool StampanteDiRete::accendi() {
    if (printer_.state() != QProcess::NotRunning) return true;
    // Back at its own address; the address taken by another, the queue
    // could not find it again: told.
    accesa_ = avviaprinter();
    return accesa_;
}

void StampanteDiRete::spegni() {
    const QString c = cartella_.path();
    // Written before the kill: a command waiting for paper checks for this file and exits with an
    // error, and one about to copy its output stops too.
    retediprova::scrivi(c + "/spenta", "1");
    if (printer_.state() != QProcess::NotRunning) {
        // The printer goes before its command, so it cannot report the job's failure or start the
        // next one.
        printer_.kill();  // power off: no goodbye
        printer_.waitForFinished(5000);
    }
    // The command of the job in hand goes with it.
    QFile f(c + "/comando.pid");
    if (f.open(QIODevice::ReadOnly)) {
        const int pid = f.readAll().trimmed().toInt();
        // Unreadable or empty content converts to 0, and kill() with 0 would signal the test's own
        // process group.
        if (pid > 0) ::kill(pid, SIGKILL);
        f.close();
        // Removed so that a second call does not signal the same number again, which may by then
        // belong to another process.
        f.remove();
    }
    accesa_ = false;
}

// The printer must be off first, since accendi() returns at once for a running one and the new
// formats are read only at a start.
bool StampanteDiRete::riaccendicon(const QStringList& formati) {
    spegni();
    formati_ = formati;
    return accendi();
}

// The command reads "modo" when a job begins, so a job already under way keeps the behaviour it
// started with. Paper left from before is taken away, or a new wait for paper would end at once.
void StampanteDiRete::imposta(Modo m, int millisecondi) {
    const QString c = cartella_.path();
    QFile::remove(c + "/carta");
    switch (m) {
    case Modo::normale: retediprova::scrivi(c + "/modo", ""); break;
    // Dividing by 1000.0 keeps the fraction: 1500 writes "lenta 1.5", and the script sleeps 1.5
    // seconds.
    case Modo::lenta: retediprova::scrivi(c + "/modo", QStringLiteral("lenta %1").arg(millisecondi / 1000.0)); break;
    case Modo::senzacarta: retediprova::scrivi(c + "/modo", "senzacarta"); break;
    case Modo::guasta: retediprova::scrivi(c + "/modo", "guasta"); break;
    }
}

// The paper stays until the next imposta(), so later jobs in the same mode print without waiting.
void StampanteDiRete::mettecarta() { retediprova::scrivi(cartella_.path() + "/carta", "1"); }

// Names are seconds followed by nine digits of nanoseconds, all of one length, so sorting by name
// is sorting by time. A file still being copied is called ".nuovo" and does not match.
QStringList StampanteDiRete::stampati() const {
    QStringList l;
    const QDir d(cartella_.path() + "/uscita");
    for (const QString& f : d.entryList({"*.pdf"}, QDir::Files, QDir::Name)) l << d.filePath(f);
    return l;
}

// When the time runs out the list is shorter than `n`; it can also be longer if more jobs came
// out. With `n` at 0 it returns at once.
QStringList StampanteDiRete::stampati(int n, int ms) {
    QElapsedTimer t;
    t.start();
    QStringList l = stampati();
    while (l.size() < n && t.elapsed() < ms) {
        QThread::msleep(50);
        l = stampati();
    }
    return l;
}
