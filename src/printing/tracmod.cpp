/*
 * Prints a sheet of numbered lines and column digits for the row and column counts typed in a
 * small fixed window. The constructor places the two number fields, the buttons and a hidden print
 * surface; the OK button reads the counts, sends the lines righetracciato returns to that surface
 * and closes the window. Font and size come from shared values that this code only reads.
 */
#include "printing/tracmod.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "archives/variabili.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/finestre.h"
#include "platform/controls/tasti.h"
#include "platform/print/superficie.h"
#include "printing/righello.h"
#include "shell/cornice.h"

namespace {


// The field takes whole numbers from 0 to `massimo`; `cifre` has to be wide enough for that limit,
// as 2 digits are for 99 and 3 for 999.
controlli::CampoNumerico* camponumerico(QWidget* padre, const char* nome, int cifre, int massimo) {
    auto* c = new controlli::CampoNumerico(padre);
    c->setObjectName(nome);
    c->impostacifre(cifre, 0);
    c->impostalimiti(0, massimo);
    return c;
}

}  // namespace

TRACMOD::TRACMOD(QWidget* parent) : QWidget(parent) {
    setObjectName("TRACMOD");
    cornicefissa(this);
    setWindowTitle("Stampa tracciato per modulo");
    setFixedSize(3735 / 15, 2100 / 15);

    Label1 = new QLabel("Numero di righe:", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(controlli::twip(120, 180, 2160, 285));
    Text1 = camponumerico(this, "Text1", 2, 99);
    Text1->setGeometry(controlli::twip(2400, 150, 1125, 315));
    Label2 = new QLabel("Numero di colonne:", this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(controlli::twip(120, 630, 2160, 285));
    text2 = camponumerico(this, "text2", 3, 999);
    text2->setGeometry(controlli::twip(2400, 600, 1125, 315));

    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    linea->setGeometry(controlli::twip(0, 1110, 3735, 30));

    Command1 = new QPushButton("OK", this);
    Command1->setObjectName("Command1");
    Command1->setGeometry(controlli::twip(960, 1320, 1215, 375));
    Command1->setDefault(true);
    Command2 = new QPushButton("&Annulla", this);
    Command2->setObjectName("Command2");
    Command2->setGeometry(controlli::twip(2310, 1320, 1215, 375));

    // The window's own print surface: never shown, it only sends the sheet.
    vsPrinter = new SuperficieStampa(this);
    vsPrinter->setObjectName("vsPrinter");
    controlli::impostanome(vsPrinter, QStringLiteral("Tracciato del modulo"));
    vsPrinter->hide();

    connect(Command1, &QPushButton::clicked, this, &TRACMOD::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &TRACMOD::Command2_Click);
    // A default button answers Enter only inside a QDialog, and this window is a plain QWidget, so
    // the keys are tied to the buttons here.
    controlli::tastipredefiniti(this, Command1, Command2);
}

void TRACMOD::Command1_Click() {
    const int righe = int(Text1->valore());
    // With zero rows nothing prints and the window stays open for another count. Zero columns does
    // not stop the print: righetracciato receives the 0.
    if (righe == 0) return;
    vsPrinter->impostaanteprima(false);
    vsPrinter->iniziadocumento();
    vsPrinter->impostacarattere(fontstampa);
    vsPrinter->impostadimensione(dimensionefont);
    for (const QString& r : righetracciato(righe, int(text2->valore()))) vsPrinter->scriviriga(r);
    vsPrinter->finedocumento();
    close();
}

void TRACMOD::Command2_Click() { close(); }
