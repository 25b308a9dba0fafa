/*
 * Provides the common window that asks for a price list's number, filters, description and order,
 * and the price-list print built on it. The common constructor makes the fields; the derived one
 * may add its own to the layouts and must then call finisci, which puts the buttons below them. On
 * OK the number is checked, the choices are gathered in a ParametriListino, completa adds what is
 * particular to the window, and stampalistino receives the result.
 */
#include "articles/stalist.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "archives/variabili.h"
#include "articles/listini.h"
#include "articles/ricercam.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"

namespace {

QRadioButton* opzione(QWidget* padre, const char* nome, const QString& testo) {
    auto* o = new QRadioButton(testo, padre);
    o->setObjectName(QString::fromLatin1(nome));
    return o;
}

// Radio buttons with the same parent exclude each other, so each pair needs its own group box:
// otherwise choosing an order would undo the choice of description. The first of the pair starts
// chosen, and both pointers go back through a and b.
QGroupBox* cornice(QWidget* padre, const QString& titolo, QRadioButton*& a, const char* nomea, const QString& testoa,
                   QRadioButton*& b, const char* nomeb, const QString& testob) {
    auto* g = new QGroupBox(titolo, padre);
    a = opzione(g, nomea, testoa);
    b = opzione(g, nomeb, testob);
    auto* v = new QVBoxLayout(g);
    v->addWidget(a);
    v->addWidget(b);
    a->setChecked(true);
    return g;
}

}  // namespace

controlli::CampoTesto* FinestraListino::campo(const char* nome) {
    auto* t = new controlli::CampoTesto(this);
    t->setObjectName(QString::fromLatin1(nome));
    return t;
}

FinestraListino::FinestraListino(const QString& nome, const QString& titolo, QWidget* parent)
    : FinestraFissa(parent) {
    setObjectName(nome);
    setWindowTitle(titolo);
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    text1 = new controlli::CampoNumerico(this);
    text1->setObjectName(QStringLiteral("text1"));
    text1->impostacifre(2, 0);
    // The box admits 0 to 99 although lists go from 1 to 50; controllalistino refuses the others
    // when the field is left and again on OK.
    text1->impostalimiti(0, 99);
    text1->impostavalore(1);
    text2 = campo("text2");
    text3 = campo("text3");
    text4 = campo("text4");
    Check1 = new QCheckBox(QStringLiteral("Anteprima:"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));

    campi = new QFormLayout;
    campi->addRow(QStringLiteral("Listino numero:"), text1);
    campi->addRow(QStringLiteral("Categoria:"), text2);
    campi->addRow(QStringLiteral("Campo libero 1:"), text3);
    campi->addRow(QStringLiteral("Campo libero 2:"), text4);
    auto* opzioni = new QHBoxLayout;
    opzioni->addWidget(cornice(this, QStringLiteral("Descrizione"), Option1, "Option1", QStringLiteral("Principale"),
                               Option2, "Option2", QStringLiteral("Alternativa ")));
    opzioni->addWidget(cornice(this, QStringLiteral("Ordinamento"), Option4, "Option4", QStringLiteral("Per codice"),
                               Option5, "Option5", QStringLiteral("Per descrizione")));
    colonna = new QVBoxLayout;
    colonna->addLayout(campi);
    colonna->addLayout(opzioni);
    colonna->addWidget(Check1);
    // Stays empty here: it is the place to the right of the column where a derived window can put
    // its own controls.
    accanto = new QVBoxLayout;
    auto* sopra = new QHBoxLayout;
    sopra->addLayout(colonna);
    sopra->addLayout(accanto);
    finestra_ = new QVBoxLayout(this);
    finestra_->addLayout(sopra);
    finestra_->setSizeConstraint(QLayout::SetFixedSize);

    text1->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &FinestraListino::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FinestraListino::Command2_Click);
    connect(Option1, &QRadioButton::clicked, this, &FinestraListino::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &FinestraListino::Option2_Click);
    Command1->setDefault(true);
    controlli::tastipredefiniti(this, Command1, Command2);
}

// To be called once, at the end of the derived constructor: rows added to finestra_ later would
// land under the buttons.
void FinestraListino::finisci() {
    finestra_->addLayout(controlli::rigapulsanti(Command1, Command2));
    controlli::installamenumodifica(this);
    controlli::centra(this, 8);
}


void FinestraListino::Command1_Click() {
    // Checked again on the command: a click does not always pass through
    // the field's leave.
    if (!controllalistino(text1)) return;
    ParametriListino p;
    p.listino = int(text1->valore());
    p.categoria = text2->text();
    p.libero1 = text3->text();
    p.libero2 = text4->text();
    p.alternativa = Option2->isChecked();
    p.perdescrizione = Option5->isChecked();
    // Comes after the common fields are filled, because STALIST::completa builds its heading from
    // them.
    completa(p);
    stampalistino(p, Check1->isChecked());
    // The pointer goes back to normal here, whatever the print left it as.
    ui::impostapuntatore(ui::normale);
    text1->setFocus();
}

void FinestraListino::Command2_Click() { close(); }

// The alternative description has no index: its print goes by code.
void FinestraListino::Option2_Click() {
    Option5->setEnabled(false);
    // Disabling a chosen radio button does not unchoose it. Without this line Command1_Click would
    // still find Option5 checked and ask for the order by description.
    Option4->setChecked(true);
}

// Only offers the order by description again: after a change to the alternative one and back, the
// order stays by code until the user picks the other.
void FinestraListino::Option1_Click() { Option5->setEnabled(true); }

bool FinestraListino::eventFilter(QObject* o, QEvent* e) {
    // The result can be ignored, as controllalistino has already beeped and put the focus back on
    // the field.
    if (o == text1 && controlli::uscitadalcampo(e, o)) controllalistino(text1);
    return FinestraFissa::eventFilter(o, e);
}


STALIST::STALIST(QWidget* parent) : FinestraListino(QStringLiteral("STALIST"), QStringLiteral("Stampa listino prezzi"), parent) {
    // This window adds no fields of its own, so the layout is finished at once.
    finisci();
}

void STALIST::completa(ParametriListino& p) const {
    // The heading carries the date of the moment OK is pressed, not of the window's opening.
    p.intestazione = intestazionelistino(ui::oggi().toString(QStringLiteral("dd/MM/yyyy")), p.listino, p.categoria,
                                         p.libero1, p.libero2);
}
