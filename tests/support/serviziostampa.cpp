/*
 * Runs a private cupsd as a child process and drives it through the ordinary command-line tools,
 * which find its socket by inheriting CUPS_SERVER. The constructor lays out the folders, writes
 * the backend and the two configurations, then polls until the server answers; errore_ holds the
 * reason when it does not. The queue operations all go through comando(), which turns an exit code
 * into a bool and a message. Jobs come back by way of the file system: coda() gives a queue its
 * folder, the backend drops PDFs there, and scritti() polls for them.
 */
#include "support/serviziostampa.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

#include <signal.h>
#include <sys/stat.h>

namespace {

// With no permissions given the file keeps those it was created with; otherwise they are set after
// the text is written and the file closed.
bool scrivi(const QString& file, const QString& testo, QFile::Permissions permessi = {}) {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(testo.toUtf8());
    f.close();
    return !permessi || f.setPermissions(permessi);
}

// The administration tools live in sbin folders, which an ordinary user's PATH often lacks, so
// these are searched second. The result is empty when the program is in neither place.
QString eseguibile(const QString& nome) {
    const QString p = QStandardPaths::findExecutable(nome);
    return p.isEmpty() ? QStandardPaths::findExecutable(nome, {"/usr/sbin", "/sbin", "/usr/bin"}) : p;
}

// The queues' device: "vesko:<folder>" writes each job into <folder> as
// <job>-<copies>.pdf, whole (a test never reads half a file). Run by cupsd
// as the owner of the file: root when the server runs as root.
const char* backend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'file vesko "Vesko" "Vesko"'; exit 0; fi
cartella=${DEVICE_URI#vesko:}
file=$cartella/$1-$4.pdf
if [ -n "$6" ]; then cat "$6" > "$file.tmp"; else cat > "$file.tmp"; fi
mv "$file.tmp" "$file"
exit 0
)";

}  // namespace

// The variable's earlier value is taken before the first return, so the destructor can put it back
// however far the start got.
ServizioStampa::ServizioStampa() : primaserver_(qgetenv("CUPS_SERVER")) {
    const QString c = cartella_.path();
    if (!cartella_.isValid()) {
        errore_ = "nessuna cartella temporanea";
        return;
    }
    QDir d(c);
    // mkpath also makes the parents: "bin/backend" creates the "bin" that the links below are
    // placed in.
    for (const char* sotto : {"etc", "spool", "tmp", "cache", "state", "log", "code", "bin/backend"}) d.mkpath(sotto);
    // The filters of a queue with a driver run as the server's own user:
    // they reach the server's folders and write in its temporary one.
    const auto aperta = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                        QFile::ReadOther | QFile::ExeOther;
    // QTemporaryDir makes its folder for the owner alone.
    QFile::setPermissions(c, aperta);
    // The sticky bit has no counterpart among Qt's permissions, hence the system call.
    chmod(QFile::encodeName(c + "/tmp").constData(), 01777);
    // Filters and the rest come from the installed server; the device is ours.
    for (const char* parte : {"filter", "daemon", "cgi-bin", "driver", "monitor", "notifier"})
        QFile::link(QStringLiteral("/usr/lib/cups/") + parte, c + "/bin/" + parte);
    // The network printers' own device.
    QFile::link(QStringLiteral("/usr/lib/cups/backend/ipp"), c + "/bin/backend/ipp");
    const QString socket = c + "/cups.sock";
    scrivi(c + "/bin/backend/vesko", backend, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The only Listen is the socket, so no network port is opened. The policy asks for no
    // authentication, which lets lpadmin and the others run without a password prompt.
    scrivi(c + "/etc/cupsd.conf", QStringLiteral("Listen %1\n"
                                                 "LogLevel warn\n"
                                                 "Browsing No\n"
                                                 "DefaultAuthType None\n"
                                                 "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                                 "<Policy default>\n"
                                                 "JobPrivateAccess all\nJobPrivateValues none\n"
                                                 "SubscriptionPrivateAccess all\nSubscriptionPrivateValues none\n"
                                                 "<Limit All>\nOrder deny,allow\n</Limit>\n"
                                                 "</Policy>\n")
                                      .arg(socket));
    // One arg() call fills every %1, because it replaces all occurrences of the lowest marker.
    scrivi(c + "/etc/cups-files.conf", QStringLiteral("ServerRoot %1/etc\n"
                                                      "ServerBin %1/bin\n"
                                                      "RequestRoot %1/spool\n"
                                                      "TempDir %1/tmp\n"
                                                      "CacheDir %1/cache\n"
                                                      "StateDir %1/state\n"
                                                      "ErrorLog %1/log/error_log\n"
                                                      "AccessLog %1/log/access_log\n"
                                                      "PageLog %1/log/page_log\n"
                                                      "FileDevice Yes\n")
                                           .arg(c));
    const QString cupsd = eseguibile("cupsd");
    if (cupsd.isEmpty()) {
        errore_ = "cupsd non installato";
        return;
    }
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    // With -f cupsd stays in the foreground, so the process QProcess knows is the server itself
    // and its pid is the right one for the signals sent later.
    cupsd_.start(cupsd, {"-f", "-c", c + "/etc/cupsd.conf", "-s", c + "/etc/cups-files.conf"});
    if (!cupsd_.waitForStarted(10000)) {
        errore_ = "cupsd non parte: " + cupsd_.errorString();
        return;
    }
    // Set before the polling, since lpstat inherits it and must ask this server. It stays set if
    // the server never answers, until the destructor.
    qputenv("CUPS_SERVER", socket.toUtf8());
    // Answering once lpstat reaches it.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 15000) {
        QProcess p;
        if (QFileInfo::exists(socket)) {
            p.start(eseguibile("lpstat"), {"-r"});
            p.waitForFinished(20000);
        }
        // When the socket is not there yet, lpstat was not started and its output is empty, so the
        // comparison fails and the loop goes round again.
        if (p.state() == QProcess::NotRunning && p.exitStatus() == QProcess::NormalExit && QFileInfo::exists(socket) &&
            QString::fromUtf8(p.readAllStandardOutput()).trimmed() == "scheduler is running") {
            avviato_ = true;
            return;
        }
        if (cupsd_.state() == QProcess::NotRunning) break;
        QThread::msleep(50);
    }
    errore_ = "cupsd non risponde: " + QString::fromUtf8(cupsd_.readAll());
}

// The server is stopped before the members are destroyed, so it is no longer using the temporary
// folder when that is removed. A null value means the variable was not set at all, which is
// different from set and empty.
ServizioStampa::~ServizioStampa() {
    arresta();
    if (primaserver_.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", primaserver_);
}

// Does nothing when the server is not running, so a test may call it and the destructor call it
// again.
void ServizioStampa::arresta() {
    if (cupsd_.state() == QProcess::NotRunning) return;
    // A process held by SIGSTOP does not act on SIGTERM until it is continued; without this a
    // suspended server would use up the whole wait and then be killed.
    riprendi();
    cupsd_.terminate();  // SIGTERM to its own pid
    if (!cupsd_.waitForFinished(10000)) {
        cupsd_.kill();
        cupsd_.waitForFinished(5000);
    }
}

// True only if the program ends within 20 seconds with exit code 0. A failure replaces errore_
// with the command line and its output; a success leaves the older message in place, so the return
// value is what counts.
bool ServizioStampa::comando(const QString& programma, const QStringList& argomenti) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QString e = eseguibile(programma);
    if (e.isEmpty()) {
        errore_ = programma + " non installato";
        return false;
    }
    p.start(e, argomenti);
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        errore_ = programma + ' ' + argomenti.join(' ') + ": " + QString::fromUtf8(p.readAll());
        return false;
    }
    return true;
}

QString ServizioStampa::cartellacoda(const QString& nome) const { return cartella_.path() + "/code/" + nome; }

// The folder is made before the queue, so it is there for the first job. Repeating the call for
// the same name is accepted by mkpath and makes lpadmin modify the queue.
bool ServizioStampa::coda(const QString& nome) {
    const QString c = cartellacoda(nome);
    QDir().mkpath(c);
    // The device may run as the server's own user.
    QFile::setPermissions(c, QFile::Permissions(0x7777));
    // The scheme picks the backend of that name, and the script strips it to find the folder:
    // "vesko:/tmp/x/code/A" gives /tmp/x/code/A. After -p, -E enables the queue and makes it
    // accept jobs; before it, it would ask for encryption.
    return comando("lpadmin", {"-p", nome, "-v", "vesko:" + c, "-E"});
}

// The "ipp" scheme leads to the linked backend, so these jobs go to the printer and leave nothing
// for scritti() to find.
bool ServizioStampa::codarete(const QString& nome, const QString& uri) {
    return comando("lpadmin", {"-p", nome, "-v", uri, "-m", "everywhere", "-E"});
}

bool ServizioStampa::annullatutti(const QString& nome) { return comando("cancel", {"-a", nome}); }

void ServizioStampa::sospendi() {
    // The state is checked because processId() is 0 for a process not running, and kill() with pid
    // 0 signals the caller's whole process group, the test included.
    if (cupsd_.state() != QProcess::NotRunning) ::kill(pid_t(cupsd_.processId()), SIGSTOP);
}

void ServizioStampa::riprendi() {
    if (cupsd_.state() != QProcess::NotRunning) ::kill(pid_t(cupsd_.processId()), SIGCONT);
}

bool ServizioStampa::predefinita(const QString& nome) { return comando("lpadmin", {"-d", nome}); }
// Refusing closes the queue to new jobs; those already in it still print.
bool ServizioStampa::rifiuta(const QString& nome) { return comando("cupsreject", {nome}); }
bool ServizioStampa::accetta(const QString& nome) { return comando("cupsaccept", {nome}); }
// Stopping is the other half: the queue still takes jobs but holds them until avvia().
bool ServizioStampa::ferma(const QString& nome) { return comando("cupsdisable", {nome}); }
bool ServizioStampa::avvia(const QString& nome) { return comando("cupsenable", {nome}); }
bool ServizioStampa::elimina(const QString& nome) { return comando("lpadmin", {"-x", nome}); }

// lpstat prints one line a job, and the empty piece after the last newline is skipped: two lines
// give 2. The result is -1 when lpstat cannot run or takes over 20 seconds.
int ServizioStampa::lavori(const QString& coda) {
    QProcess p;
    p.start(eseguibile("lpstat"), {"-W", "all", "-o", coda});
    if (!p.waitForFinished(20000)) return -1;
    return int(QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size());
}

// After 20 seconds it returns what is there, possibly fewer than `attesi`, so the caller must
// check the size.
std::vector<ServizioStampa::Lavoro> ServizioStampa::scritti(const QString& coda, int attesi) {
    // "12-3.pdf" is job 12 with 3 copies. The end anchor leaves out "12-3.pdf.tmp", which the
    // backend is still writing.
    static const QRegularExpression nome("^(\\d+)-(\\d+)\\.pdf$");
    std::vector<Lavoro> l;
    QElapsedTimer t;
    t.start();
    do {
        l.clear();
        for (const QFileInfo& f : QDir(cartellacoda(coda)).entryInfoList(QDir::Files)) {
            const auto m = nome.match(f.fileName());
            if (m.hasMatch()) l.push_back({m.captured(1).toInt(), m.captured(2).toInt(), f.filePath()});
        }
        if (int(l.size()) >= attesi) break;
        QThread::msleep(50);
    } while (t.elapsed() < 20000);
    // Sorted by number because names sort as text, which would put job 10 before job 9.
    std::sort(l.begin(), l.end(), [](const Lavoro& a, const Lavoro& b) { return a.numero < b.numero; });
    return l;
}

// The Pages line is not the first one pdfinfo prints, so the pattern must match at the start of
// any line. Output without it, as for an unreadable file, gives -1.
int ServizioStampa::pagine(const QString& pdf) {
    QProcess p;
    p.start(eseguibile("pdfinfo"), {pdf});
    if (!p.waitForFinished(20000)) return -1;
    static const QRegularExpression riga("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption);
    const auto m = riga.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The final "-" sends the text to standard output instead of a file beside the PDF.
QString ServizioStampa::testo(const QString& pdf) {
    QProcess p;
    p.start(eseguibile("pdftotext"), {"-layout", pdf, "-"});
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
