// Vesko: the application and its main window.
#include <QApplication>

#include "accounts/registra.h"
#include "admin/registra.h"
#include "articles/registra.h"
#include "document_maint/registra.h"
#include "warehouse/registra.h"
#include "registrations/registra.h"
#include "vat_registers/registra.h"
#include "vat_settlement/registra.h"
#include "annual_lists/registra.h"
#include "statistics/registra.h"
#include "documents/registra.h"
#include "printing/registra.h"
#include "shell/mdiform1.h"
#include "vat_deadlines/registra.h"

// Every subsystem registers its windows here, one call each.
static void registratutto() {
    registraprinting();
    registraadmin();
    registraaccounts();
    registravat_deadlines();
    registraarticles();
    registradocuments();
    registradocument_maint();
    registrawarehouse();
    registraregistrations();
    registravat_registers();
    registravat_settlement();
    registraannual_lists();
    registrastatistics();
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Vesko"));
    registratutto();
    MDIForm1 finestra;
    if (!finestra.avvio() || programmaterminato()) return 0;
    return app.exec();
}
