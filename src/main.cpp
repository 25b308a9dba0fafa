// Vesko: the application and its main window.
#include <QApplication>

#include "admin/finestreadmin.h"
#include "printing/registraprinting.h"
#include "accounts/finestreconti.h"
#include "vat_deadlines/registravat.h"
#include "shell/finestraprincipale.h"

// Every subsystem registers its windows here, one call each.
static void registratutto() {
    registraprinting();
    registraadmin();
    registraaccounts();
    registravat();
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Vesko"));
    registratutto();
    MDIForm1 finestra;
    if (!finestra.avvio() || programmaterminato()) return 0;
    return app.exec();
}
