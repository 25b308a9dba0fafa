/*
 * Takes one amount and stores it as the credit brought in from the previous year, slot 13 of the
 * balances record. The annual settlement, month 1 and the first quarter start from that slot: with
 * 500 stored, purchase VAT 200 and sales VAT 600, January ends at a credit of 100. OK checks the
 * field, stores and closes; Annulla only closes.
 */
#include "vat_settlement/regcred.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/controls/camponumerico.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "vat_deadlines/campidata.h"
#include "vat_settlement/liquidazione.h"

REGCRED::REGCRED(QWidget* parent) : FinestraFissa(parent) {
    setObjectName(QStringLiteral("REGCRED"));
    setWindowTitle(QStringLiteral("Registrazione credito Iva anno precedente"));
    cornicefissa(this);
    auto* Label1 = controlli::etichetta(this, QStringLiteral("Label1"), QStringLiteral("Importo:"));
    // Empty at every opening: the stored credit is not shown.
    text1 = controlli::numero(this, QStringLiteral("text1"), 11, 0, true);
    impostaimporto(text1);
    text1->setMinimumWidth(text1->fontMetrics().horizontalAdvance(QStringLiteral("00.000.000.000.000")));
    Label1->setBuddy(text1);
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command1->setDefault(true);
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));

    auto* riga = new QHBoxLayout;
    riga->addWidget(Label1);
    riga->addWidget(text1);
    riga->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(riga);
    auto* linea = lineapulsanti(this);
    // Wide enough for the whole caption in the title bar.
    linea->setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 110);
    v->addWidget(linea);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    // Holds the window at the layout's size hint, so the minimum widths set on `text1` and `linea`
    // decide how wide it gets.
    v->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, &REGCRED::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &REGCRED::Command2_Click);
    controlli::tastipredefiniti(this, Command1, Command2);
    controlli::installamenumodifica(this);
    controlli::centra(this, 8);
}

void REGCRED::Command1_Click() {
    // Empty is 0, zero and negatives are stored as typed; more than the
    // field holds is refused at the field.
    if (text1->rifiutaoltremisura()) return;
    // Replaces the old credit, does not add to it. The record is read again under its lock, so the
    // twelve period balances survive, and a failure is reported inside the call.
    liquidazione::registracredito(text1->valore());
    close();
}

void REGCRED::Command2_Click() { close(); }
