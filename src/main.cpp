// Vesko: the application and its main window.
#include <QApplication>

#include "platform/ui/ui.h"
#include "registratutto.h"
#include "shell/mdiform1.h"

// Prepares Qt, the Italian texts and the registrations before building the main window; if its
// start fails or the program has already been ended, exits with 0 without entering the event loop.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Vesko"));
    ui::parlaitaliano();
    registratutto();
    MDIForm1 finestra;
    if (!finestra.avvio() || programmaterminato()) return 0;
    return app.exec();
}
