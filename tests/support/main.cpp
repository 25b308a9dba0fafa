// Test entry point: a QApplication on the offscreen platform, so that window
// tests and plain tests share one executable, speaking Italian as the
// program does.
#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "platform/ui/ui.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // No print server answers unless a test starts its own (ServizioStampa):
    // a print server of the machine never changes a result.
    qputenv("CUPS_SERVER", (QDir::tempPath() + "/vesko-nessun-servizio-di-stampa/cups.sock").toUtf8());
    QApplication app(argc, argv);
    ui::parlaitaliano();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
