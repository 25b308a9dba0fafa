// Vesko. Until the main window exists the program checks its data directory:
// it resolves it as start-up does and lists the archives found there.
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>

#include "platform/isam/isam.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QString dir = qEnvironmentVariable("XDG_DATA_HOME");
    if (dir.isEmpty()) dir = QDir::homePath() + "/.local/share";
    dir += "/vesko/";
    QDir().mkpath(dir);
    const auto archivi = VmxArchivi(dir);
    out << "Vesko: cartella dati " << dir << "\n";
    out << "Archivi presenti: " << archivi.size() << "\n";
    for (const auto& a : archivi) out << "  " << QFileInfo(a).fileName() << (VmxInUso(a) ? " (in uso)" : "") << "\n";
    return 0;
}
