#include "printing/antep.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/finestre.h"
#include "platform/print/superficie.h"
#include "shell/registro.h"

namespace {


template <class W>
W* controllo(QWidget* padre, const char* nome, QRect posto) {
    auto* w = new W(padre);
    w->setObjectName(nome);
    w->setGeometry(posto);
    return w;
}

QLabel* etichetta(QWidget* padre, const char* nome, const QString& testo, QRect posto, bool grigia) {
    auto* l = controllo<QLabel>(padre, nome, posto);
    l->setText(testo);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    if (grigia) {
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        l->setPalette(p);
    }
    return l;
}

// The page and zoom spins keep Enter for themselves: it applies a number
// typed into them, and never reaches the window's default button "Stampa".
// The arrows of the zoom move it by 5 (Spin2_Change); a typed zoom is taken
// as it is.
class SpinAnteprima : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    bool freccia = false;  // the change comes from an arrow or an arrow key

    void stepBy(int passi) override {
        freccia = true;
        QSpinBox::stepBy(passi);
        freccia = false;
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return QSpinBox::keyPressEvent(e);
        interpretText();
        e->accept();
    }
};

}  // namespace

QString formato3(int n) { return n == 0 ? QString() : QString::number(n); }

ANTEP::ANTEP(QWidget* parent) : QDialog(parent) {
    setObjectName("ANTEP");
    setWindowTitle("Anteprima di stampa");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont f = font();
    f.setPointSizeF(9.75);
    setFont(f);

    Label2 = etichetta(this, "Label2", "Zoom", controlli::twip(240, 240, 1215, 225), false);
    Spin2 = controllo<SpinAnteprima>(this, "Spin2", controlli::twip(240, 510, 615, 300));
    Label3 = etichetta(this, "Label3", "80", controlli::twip(840, 540, 615, 255), true);
    Label4 = etichetta(this, "Label4", "Pagina", controlli::twip(240, 1200, 1215, 255), false);
    Spin = controllo<SpinAnteprima>(this, "Spin", controlli::twip(240, 1470, 615, 300));
    Label1 = etichetta(this, "Label1", "1", controlli::twip(840, 1500, 615, 255), true);
    Command1 = controllo<QPushButton>(this, "Command1", controlli::twip(120, 2520, 1455, 375));
    Command1->setText("&Stampa");
    Command1->setDefault(true);
    Command2 = controllo<QPushButton>(this, "Command2", controlli::twip(120, 3120, 1455, 375));
    Command2->setText("S&tampante");
    Command2->setAutoDefault(false);
    Command3 = controllo<QPushButton>(this, "Command3", controlli::twip(120, 3720, 1455, 375));
    Command3->setText("&Annulla");
    Command3->setAutoDefault(false);
    vsPrinter = controllo<SuperficieStampa>(this, "vsPrinter", controlli::twip(1770, 120, 10245, 6405));
    controlli::impostanome(vsPrinter, QStringLiteral("Pagina"));

    // The spins are arrows only: the labels beside them show the values.
    for (QSpinBox* s : {Spin, Spin2}) {
        s->setAlignment(Qt::AlignRight);
        s->setStyleSheet("QSpinBox { color: transparent; selection-color: transparent; }");
        s->setContextMenuPolicy(Qt::NoContextMenu);
        // Only the arrows show, right beside the label that gives the value.
        const QRect r = s->geometry();
        s->setGeometry(r.right() + 1 - 20, r.y(), 20, r.height());
    }
    Spin->setRange(1, 1);
    // The zoom spin has no bounds of its own: the control keeps the zoom's.
    Spin2->setRange(-1000000, 1000000);
    Spin2->setKeyboardTracking(false);

    // Wide enough for a whole A4 sheet at 100 % beside the controls, and three
    // quarters of the screen tall; never smaller than the classic window.
    const double punti = logicalDpiX() / 72.0;
    const int foglio = int(stampa::impaginazione().fullRect(QPageLayout::Point).width() * punti) + 2 * 10 + 6;
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * vsPrinter->frameWidth();
    QSize dimensione(std::max(11655 / 15, vsPrinter->x() + foglio + barra + vsPrinter->y()), 6690 / 15);
    if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
        const QRect g = schermo->availableGeometry();
        dimensione.setHeight(std::max(dimensione.height(), g.height() * 3 / 4));
    }
    setFixedSize(dimensione);

    // Loading.
    if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
        const QRect g = schermo->geometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
    vsPrinter->impostazoom(bufparamr.zoom.trimmed().toInt());
    zoommostrato_ = vsPrinter->zoom();
    Spin2->setValue(zoommostrato_);
    Label3->setText(formato3(vsPrinter->zoom()));

    connect(Spin, &QSpinBox::valueChanged, this, &ANTEP::Spin_Change);
    connect(Spin2, &QSpinBox::valueChanged, this, &ANTEP::Spin2_Change);
    connect(vsPrinter, &SuperficieStampa::zoomcambiato, this, &ANTEP::vsPrinter_ZoomCambiato);
    connect(Command1, &QPushButton::clicked, this, &ANTEP::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ANTEP::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &ANTEP::Command3_Click);
}

void ANTEP::mostra() {
    // Pages count from 1; the spin reaches the last page.
    Spin->setMaximum(std::max(1, vsPrinter->numeropagine()));
    Spin->setValue(1);
    vsPrinter->impostapaginamostrata(1);
    Label1->setText(formato3(Spin->value()));
    exec();
}

void ANTEP::Spin_Change() {
    Spin->setMaximum(std::max(1, vsPrinter->numeropagine()));
    vsPrinter->impostapaginamostrata(Spin->value());
    Label1->setText(formato3(Spin->value()));
}

void ANTEP::Spin2_Change(int valore) {
    if (valore == zoommostrato_) return;
    if (!static_cast<SpinAnteprima*>(Spin2)->freccia) return vsPrinter->impostazoom(valore);
    vsPrinter->impostazoom(vsPrinter->zoom() + (valore > zoommostrato_ ? 5 : -5));
}

void ANTEP::vsPrinter_ZoomCambiato() {
    zoommostrato_ = vsPrinter->zoom();
    const QSignalBlocker blocco(Spin2);
    Spin2->setValue(zoommostrato_);
    Label3->setText(formato3(vsPrinter->zoom()));
}

// A print that did not happen (no printer took it, the printer dialog
// cancelled) leaves the preview open, for another printer or another try.
void ANTEP::Command1_Click() {
    vsPrinter->stampa();
    impostaesitodocumento(vsPrinter->esito());
    if (!vsPrinter->esito().mancata()) close();
}

void ANTEP::Command2_Click() {
    vsPrinter->stampaconfinestra();
    impostaesitodocumento(vsPrinter->esito());
    if (!vsPrinter->esito().mancata()) close();
}

void ANTEP::Command3_Click() { close(); }

void ANTEP::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    const QRect r = vsPrinter->geometry();
    const int altezza = height() - 2 * r.top();
    const int larghezza = width() - r.left() - r.top();
    vsPrinter->resize(larghezza > 0 ? larghezza : r.width(), altezza > 0 ? altezza : r.height());
}

namespace {
stampa::Risultato esito;
}

const stampa::Risultato& esitodocumento() { return esito; }

void impostaesitodocumento(const stampa::Risultato& r) { esito = r; }

ANTEP* antep() {
    if (!finestraregistrata("ANTEP")) registrafinestra("ANTEP", [] { return new ANTEP; });
    return static_cast<ANTEP*>(caricafinestra("ANTEP"));
}
