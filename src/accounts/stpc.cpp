/*
 * Lets the user choose the order and a preview, then prints the chart. Command1_Click gathers the
 * choices and the program-wide settings into a ParametriStampa, has pagine_pianoconti build the
 * pages, hands them to stampapagine and closes the window. The registers behind the amounts need
 * to be open only while the pages are built.
 */
#include "accounts/stpc.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "accounts/stampapianoconti.h"
#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/variabili.h"
#include "platform/controls/finestre.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "printing/documento.h"

STPC::STPC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("STPC"));
    setWindowTitle(QStringLiteral("Stampa Piano dei Conti"));
    controlli::bordofisso(this, Qt::Window);
    auto* Frame1 = new QGroupBox(QStringLiteral("Ordine"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Option1 = new QRadioButton(QStringLiteral("Alfabetico"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Per mastro"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    // Radio buttons under one parent exclude each other, so Command1_Click need test only Option1;
    // anything else prints by mastro.
    Option2->setChecked(true);
    // Wide enough for the whole caption in the title bar.
    Frame1->setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 110);
    auto* vf = new QVBoxLayout(Frame1);
    vf->addWidget(Option1);
    vf->addWidget(Option2);
    Check3 = new QCheckBox(QStringLiteral("Anteprima di stampa"), this);
    Check3->setObjectName(QStringLiteral("Check3"));
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(Frame1);
    v->addWidget(Check3);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    // The window keeps the size its layout asks for, so the minimum width given to Frame1 widens
    // the window itself.
    v->setSizeConstraint(QLayout::SetFixedSize);
    connect(Command1, &QPushButton::clicked, this, &STPC::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &STPC::Command2_Click);
    Command1->setDefault(true);
    controlli::tastipredefiniti(this, Command1, Command2);
    controlli::centra(this, 8);
}

void STPC::Command1_Click() {
    ui::impostapuntatore(ui::clessidra);
    const bool anteprima = Check3->isChecked();
    ParametriStampa p;
    p.ordine = Option1->isChecked() ? OrdineStampa::alfabetico : OrdineStampa::permastro;
    p.righepagina = righepagina;
    // Any value of `euro` other than 1 prints the amounts without decimals.
    p.ineuro = euro == 1;
    p.data = ui::oggi().toString(QStringLiteral("dd/MM/yyyy"));
    p.azienda = bufdatazr.ragionesociale;
    // The three registers stay open for the whole print: one seek per
    // account and register, not an open and a close.
    apriia();
    apriiv();
    apriic();
    // The amounts are asked for during this call and end up as text in the pages, so the registers
    // can be closed before anything is printed.
    const auto pagine = pagine_pianoconti(p, [](const QString& codice) { return totaleivacontoaperto(codice); });
    chiudiia();
    chiudiiv();
    chiudiic();

    stampapagine(pagine, anteprima);
    close();
}

void STPC::Command2_Click() { close(); }
