/*
 * Shows a small window that gathers three selection texts and a preview choice, then on OK builds
 * the below-stock pages from them and hands these to the printing code.
 */
#include "warehouse/stascor.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "printing/documento.h"
#include "warehouse/campiselezione.h"
#include "warehouse/fuoriscorta.h"

STASCOR::STASCOR(QWidget* parent) : FinestraFissa(parent) {
    setObjectName(QStringLiteral("STASCOR"));
    setWindowTitle(QStringLiteral("Stampa articoli fuori scorta"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    // `c` is local: its layout is nested in the window's below, while the three field pointers are
    // kept because each print reads them again.
    const CampiSelezione c = campiselezione(this);
    text2 = c.text2;
    text3 = c.text3;
    text4 = c.text4;
    Check1 = new QCheckBox(QStringLiteral("Anteprima:"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    auto* v = new QVBoxLayout(this);
    v->addLayout(c.layout);
    v->addWidget(Check1);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    // Holds the window at its layout's size hint, so the user cannot resize it.
    v->setSizeConstraint(QLayout::SetFixedSize);
    connect(Command1, &QPushButton::clicked, this, &STASCOR::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &STASCOR::Command2_Click);
    Command1->setDefault(true);
    controlli::tastipredefiniti(this, Command1, Command2);
    controlli::installamenumodifica(this);
    controlli::centra(this, 8);
}

void STASCOR::Command1_Click() {
    ui::impostapuntatore(ui::clessidra);
    // The texts go on as typed, with no check here; a ticked box passes true.
    stampapagine(pagine_fuoriscorta(text2->text(), text3->text(), text4->text()), Check1->isChecked());
    ui::impostapuntatore(ui::normale);
    // The window stays open, ready for another selection.
    text2->setFocus();
}

void STASCOR::Command2_Click() { close(); }
