/*
 * Draws the program's picture in code and builds the about box around it. The constructor makes
 * each control a child of the window, then nests the layouts: picture and texts side by side in
 * one row, the button in another, stacked between horizontal lines. The button's click leads to
 * the slot that closes the window.
 */
#include "shell/primo.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QFrame* linea(QWidget* genitore, const QString& nome) {
    auto* l = new QFrame(genitore);
    l->setObjectName(nome);
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

QLabel* etichetta(QWidget* genitore, const QString& nome, const QString& testo) {
    auto* l = new QLabel(testo, genitore);
    l->setObjectName(nome);
    return l;
}

}  // namespace

// A ledger with a pen: drawn here so that no picture file has to ship.
QPixmap figuravesko() {
    QPixmap p(64, 64);
    // A new pixmap starts with undefined content, so it is cleared before the painter draws on it.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(0xF4, 0xF1, 0xE6));
    g.setPen(QPen(QColor(0x50, 0x50, 0x50), 2));
    g.drawRect(10, 6, 40, 52);
    g.setPen(QPen(QColor(0x80, 0x80, 0xA0), 1));
    // Seven lines, at y = 16, 22 and so on to 52, inside the page that runs from 6 to 58.
    for (int y = 16; y < 54; y += 6) g.drawLine(14, y, 46, y);
    g.setPen(QPen(QColor(0x20, 0x40, 0x90), 4));
    g.drawLine(36, 50, 56, 20);
    return p;
}

primo::primo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("primo"));
    setWindowTitle(QStringLiteral("Informazioni su Vesko"));

    auto* immagine = new QLabel(this);
    immagine->setObjectName(QStringLiteral("Image1"));
    immagine->setPixmap(figuravesko());

    auto* nome = etichetta(this, QStringLiteral("Label1"), QStringLiteral("Vesko"));
    QFont grande = nome->font();
    // Relative to the default font: 9 points become 17.
    grande.setPointSize(grande.pointSize() + 8);
    grande.setBold(true);
    nome->setFont(grande);

    auto* testa = new QVBoxLayout;
    testa->addWidget(nome);
    testa->addWidget(etichetta(this, QStringLiteral("Label2"),
                               QStringLiteral("Contabilità, magazzino e documenti per il negozio")));
    testa->addWidget(etichetta(this, QStringLiteral("Label3"), QStringLiteral("Versione 3.0.13")));

    auto* riga = new QHBoxLayout;
    riga->addWidget(immagine);
    riga->addSpacing(12);
    riga->addLayout(testa, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &primo::Command1_Click);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(ok);

    // Built on the window itself, this layout becomes the window's own and takes over the rows
    // added to it, so none needs deleting by hand.
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(linea(this, QStringLiteral("Line1")));
    tutto->addLayout(riga);
    tutto->addWidget(linea(this, QStringLiteral("Line2")));
    tutto->addWidget(etichetta(this, QStringLiteral("Label4"), QStringLiteral("Realizzato dal gruppo di sviluppo Vesko")));
    tutto->addWidget(etichetta(this, QStringLiteral("Label5"), QStringLiteral("Programma per la gestione dei piccoli negozi")));
    tutto->addWidget(linea(this, QStringLiteral("Line3")));
    tutto->addLayout(pulsanti);
    tutto->addWidget(linea(this, QStringLiteral("Line4")));
}

// A window made through caricafinestra() carries WA_DeleteOnClose, so closing also deletes it and
// the next opening builds a new one.
void primo::Command1_Click() { close(); }
