// installa <cartella dati>: see installa.cpp.
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include "installa/installa.h"

int main(int argc, char** argv) {
    // The font list needs a platform; none is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "Uso: installa <cartella dati>\n";
        return 2;
    }
    QTextStream uscita(stdout);
    return installa(QString::fromLocal8Bit(argv[1]), uscita);
}
