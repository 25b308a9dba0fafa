/*
 * Builds the window that gathers three article filters, a valuation and a preview choice, then
 * starts the inventory print. OK copies the fields as typed into a SceltaInventario and passes it
 * to stampainventario with the preview flag. The window stays open after a print, ready for
 * another selection, until Annulla closes it.
 */
#include "warehouse/stainv.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "warehouse/inventario.h"

STAINV::STAINV(QWidget* parent) : FinestraFissa(parent) {
    setObjectName(QStringLiteral("STAINV"));
    setWindowTitle(QStringLiteral("Stampa inventario"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    text2 = controlli::campo(this, QStringLiteral("text2"));
    text3 = controlli::campo(this, QStringLiteral("text3"));
    text4 = controlli::campo(this, QStringLiteral("text4"));
    auto* Frame1 = new QGroupBox(QStringLiteral("Valorizzazione"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // The three options share Frame1 as parent, which is what makes Qt keep just one of them
    // checked.
    Option1 = controlli::opzione(Frame1, QStringLiteral("Option1"), QStringLiteral("Ultimo prezzo acquisto"));
    Option2 = controlli::opzione(Frame1, QStringLiteral("Option2"), QStringLiteral("Prezzo medio acquisto"));
    Option3 = controlli::opzione(Frame1, QStringLiteral("Option3"), QStringLiteral("Prezzo medio vendita"));
    Option1->setChecked(true);
    auto* opzioni = new QVBoxLayout(Frame1);
    for (QRadioButton* o : {Option1, Option2, Option3}) opzioni->addWidget(o);
    Check1 = new QCheckBox(QStringLiteral("Anteprima:"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));

    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Categoria:"), text2);
    campi->addRow(QStringLiteral("Campo libero 1:"), text3);
    campi->addRow(QStringLiteral("Campo libero 2:"), text4);
    auto* v = new QVBoxLayout(this);
    v->addLayout(campi);
    v->addWidget(Frame1);
    v->addWidget(Check1);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    // The window takes the size its layout asks for, and the user cannot resize it.
    v->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, &STAINV::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &STAINV::Command2_Click);
    Command1->setDefault(true);
    controlli::tastipredefiniti(this, Command1, Command2);
    controlli::installamenumodifica(this);
    controlli::centra(this, 8);
}

void STAINV::Command1_Click() {
    SceltaInventario s;
    s.categoria = text2->text();
    s.libero1 = text3->text();
    s.libero2 = text4->text();
    // The first option needs no test of its own: when neither Option2 nor Option3 is checked, the
    // last purchase price applies.
    s.valorizzazione = Option2->isChecked()   ? Valorizzazione::mediaacquisto
                       : Option3->isChecked() ? Valorizzazione::mediavendita
                                              : Valorizzazione::ultimoprezzo;
    stampainventario(s, Check1->isChecked());
    // Reached when stampainventario returns, so the pointer is normal again before the user goes
    // on.
    ui::impostapuntatore(ui::normale);
    // Back to the first filter, so the next selection can be typed at once.
    text2->setFocus();
}

void STAINV::Command2_Click() { close(); }
