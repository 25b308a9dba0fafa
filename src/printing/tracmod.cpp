#include "printing/tracmod.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/finestre.h"
#include "platform/controls/tasti.h"
#include "platform/print/superficie.h"
#include "shell/cornice.h"

QString righellodecine() {
    QString s(150, ' ');
    for (int c = 10; c <= 150; c += 10) s[c - 1] = QChar('0' + (c / 10) % 10);
    return s;
}

QString righellounita() {
    QString s;
    for (int c = 1; c <= 150; ++c) s += QChar('0' + c % 10);
    return s;
}

QStringList righetracciato(int righe, int colonne) {
    const auto numero = [](int n) { return QString("%1").arg(n, 2, 10, QChar('0')); };
    const QString unita = righellounita();
    QString zeri;
    for (int c = 3; c <= 140; ++c) zeri += c % 10 == 0 ? '0' : ' ';
    const auto taglia = [colonne](const QString& s) { return colonne >= 0 ? s.left(colonne) : QString(); };

    QStringList righe_{taglia("01" + righellodecine().mid(2))};
    for (int n = 1; righe + 2 > n;) {
        ++n;
        righe_ << taglia(numero(n) + ' ' + unita.mid(3));
        ++n;
        righe_ << taglia(numero(n) + zeri);
    }
    return righe_;
}

namespace {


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
    vsPrinter->hide();

    connect(Command1, &QPushButton::clicked, this, &TRACMOD::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &TRACMOD::Command2_Click);
    controlli::tastipredefiniti(this, Command1, Command2);
}

void TRACMOD::Command1_Click() {
    const int righe = int(Text1->valore());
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
