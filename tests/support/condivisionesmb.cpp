/*
 * Runs a private Samba server for the tests and mounts its share through FUSE, so that code can
 * work on a folder as it would over a network. The constructor checks the tools, writes a
 * configuration into a temporary folder, starts smbd and waits until its port accepts a
 * connection. Only then does monta() do anything, each call adding one mount with its own home
 * folder. Failures are not thrown: they leave their words in errore_, and the caller sees
 * avviato() false or an empty path. The destructor undoes the mounts, then stops the server.
 */
#include "support/condivisionesmb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A port of 127.0.0.1 nobody listens on now.
int portalibera() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return 0;
    sockaddr_in a{};
    // The port stays 0 from the zeroed struct, which makes bind() pick a free one; getsockname()
    // then reads back which. If either call fails the result is 0.
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int porta = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        porta = ntohs(a.sin_port);
    ::close(s);
    return porta;
}

// A completed TCP connection is the whole proof: no SMB message is exchanged.
bool risponde(int porta) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool si = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return si;
}

// The test's own account: the guest works as it.
QByteArray utente() {
    const passwd* p = ::getpwuid(::geteuid());
    return p ? QByteArray(p->pw_name) : QByteArray("root");
}

bool scrivi(const QString& file, const QByteArray& testo) {
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(testo) == testo.size();
}

}  // namespace

CondivisioneSmb::CondivisioneSmb(const QString& cartella, bool solalettura) {
    // Given a list of folders, findExecutable looks only there and not in PATH; smbnetfs, given
    // none, is looked for in PATH.
    const QString smbd = QStandardPaths::findExecutable("smbd", {"/usr/sbin", "/usr/local/sbin", "/sbin"});
    if (smbd.isEmpty() || QStandardPaths::findExecutable("smbnetfs").isEmpty()) {
        errore_ = "smbd o smbnetfs non installati (scripts/install-deps: samba smbnetfs)";
        return;
    }
    if (!QFileInfo::exists("/dev/fuse")) {
        errore_ = "/dev/fuse assente: smbnetfs non può montare la condivisione";
        return;
    }
    if (!base_.isValid()) {
        errore_ = "cartella temporanea non creata";
        return;
    }
    // These must exist before smbd starts: the configuration below names each of them, and its
    // output file is opened in "registro".
    for (const char* d : {"stato", "blocchi", "privata", "cache", "pid", "ncalrpc", "registro"})
        QDir().mkpath(base_.filePath(d));
    porta_ = portalibera();
    const QString b = base_.path();
    // An unknown user name becomes the guest, and the guest account is the test's own, so files
    // made through the share belong to the user running the test. The shared path is made absolute
    // so that it does not depend on smbd's working folder.
    const QByteArray conf = "[global]\n"
                            "  smb ports = " + QByteArray::number(porta_) + "\n"
                            "  interfaces = 127.0.0.1\n"
                            "  bind interfaces only = yes\n"
                            "  state directory = " + b.toUtf8() + "/stato\n"
                            "  lock directory = " + b.toUtf8() + "/blocchi\n"
                            "  private dir = " + b.toUtf8() + "/privata\n"
                            "  cache directory = " + b.toUtf8() + "/cache\n"
                            "  pid directory = " + b.toUtf8() + "/pid\n"
                            "  ncalrpc dir = " + b.toUtf8() + "/ncalrpc\n"
                            "  log file = " + b.toUtf8() + "/registro/smbd.log\n"
                            "  passdb backend = tdbsam:" + b.toUtf8() + "/privata/passdb.tdb\n"
                            "  server role = standalone server\n"
                            "  server min protocol = SMB2\n"
                            "  disable spoolss = yes\n"
                            "  load printers = no\n"
                            "  printcap name = /dev/null\n"
                            "  map to guest = Bad User\n"
                            "  guest account = " + utente() + "\n"
                            "[dati]\n"
                            "  path = " + QFileInfo(cartella).absoluteFilePath().toUtf8() + "\n"
                            "  guest ok = yes\n"
                            "  read only = " + (solalettura ? "yes" : "no") + "\n";
    if (!scrivi(base_.filePath("smb.conf"), conf)) {
        errore_ = "smb.conf non scritto";
        return;
    }
    // Both channels go to one file, so no pipe has to be drained while smbd runs and its words can
    // be quoted if it never answers.
    smbd_.setProcessChannelMode(QProcess::MergedChannels);
    smbd_.setStandardOutputFile(base_.filePath("registro/smbd.out"));
    // Its own process group: at its end smbd stops the whole of it.
    smbd_.start(smbd, {"--foreground", "--debug-stdout", "-d", "0", "-s",
                       base_.filePath("smb.conf")});
    if (!smbd_.waitForStarted(10000)) {
        errore_ = "smbd non avviato: " + smbd_.errorString();
        return;
    }
    QElapsedTimer t;
    t.start();
    // A started process does not yet listen, so the port is tried every 50 ms, for about 15
    // seconds at most.
    while (!risponde(porta_)) {
        if (smbd_.state() == QProcess::NotRunning || t.elapsed() > 15000) {
            QFile f(base_.filePath("registro/smbd.out"));
            f.open(QIODevice::ReadOnly);
            errore_ = "smbd non risponde sulla porta " + QString::number(porta_) + ": " + QString::fromUtf8(f.readAll());
            return;
        }
        QThread::msleep(50);
    }
    avviato_ = true;
}

QString CondivisioneSmb::monta() {
    if (!avviato_) return {};
    // The first mount uses casa0 and montaggio0, the next casa1 and montaggio1. The number grows
    // only with a successful mount, so a failed attempt's folders are used again.
    const QString nome = QString::number(montati_.size());
    const QString casa = base_.filePath("casa" + nome);
    const QString punto = base_.filePath("montaggio" + nome);
    QDir().mkpath(casa + "/.smb");
    QDir().mkpath(punto);
    // The client's port and account: libsmbclient reads ~/.smb/smb.conf,
    // smbnetfs its own file, which must be private to hold an account.
    if (!scrivi(casa + "/.smb/smb.conf", "[global]\n  client min protocol = SMB2\n  workgroup = WORKGROUP\n") ||
        !scrivi(casa + "/.smb/smbnetfs.conf", "smb_query_browsers false\nauth \"guest\" \"\"\n") ||
        !QFile::setPermissions(casa + "/.smb/smbnetfs.conf", QFile::ReadOwner | QFile::WriteOwner)) {
        errore_ = "configurazione di smbnetfs non scritta";
        return {};
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME is what gives this mount its own ~/.smb instead of the user's.
    env.insert("HOME", casa);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("smbnetfs", {punto, "-o", "config=" + casa + "/.smb/smbnetfs.conf"});
    // smbnetfs goes to the background once mounted, so the process started here is expected to
    // end, with code 0.
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        errore_ = "smbnetfs non montato: " + QString::fromUtf8(p.readAll());
        return {};
    }
    // Recorded before the wait below, so the destructor unmounts it even when the share never
    // shows up.
    montati_ << punto;
    const QString dati = punto + "/127.0.0.1:" + QString::number(porta_) + "/dati";
    QElapsedTimer t;
    t.start();
    while (!QFileInfo(dati).isDir()) {
        if (t.elapsed() > 15000) {
            errore_ = "la condivisione non si vede in " + dati;
            return {};
        }
        QThread::msleep(100);
    }
    return dati;
}

CondivisioneSmb::~CondivisioneSmb() {
    // The mounts first: their connections end, and the server's children
    // with them.
    for (const QString& m : montati_) QProcess::execute("fusermount3", {"-u", "-z", m});
    // Up to 10 seconds for an orderly end, then a kill. The temporary folder, declared before the
    // process, is removed after it.
    if (smbd_.state() != QProcess::NotRunning) {
        smbd_.terminate();
        if (!smbd_.waitForFinished(10000)) {
            smbd_.kill();
            smbd_.waitForFinished(5000);
        }
    }
}
