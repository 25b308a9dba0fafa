/*
 * Lets the user pick another company, one of its years and the parts to copy, then hands them to
 * copiaarchivi. Choosing a company fills the list of years; OK turns the company name back into
 * its code, checks that the year exists and passes the ticks on in a SceltaCopia. Looking
 * companies up overwrites the shared company record, so closing the window reads the current
 * company back into it.
 */
#include "year_end/copiapc.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "companies/dialoghi.h"
#include "year_end/finanno.h"
#include "companies/registroaziende.h"
#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/controls/finestre.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"

namespace {

QCheckBox* casellaspuntata(QWidget* padre, const char* nome, const QString& testo) {
    auto* c = new QCheckBox(testo, padre);
    c->setObjectName(QString::fromLatin1(nome));
    c->setChecked(true);
    return c;
}

}  // namespace

Copiapc::Copiapc(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("COPIAPC"));
    setWindowTitle(QStringLiteral("Copia archivi"));
    // The window deletes itself once closed, so it must be created with new and no pointer to it
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    controlli::bordofisso(this, Qt::Window);

    auto* Label3 = new QLabel(QStringLiteral("Copia archivi dall'azienda corrente"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("color: blue"));
    Combo1 = new QComboBox(this);
    preparaelenco(Combo1, QStringLiteral("Combo1"));
    Combo1->setMinimumWidth(320);
    Combo2 = new QComboBox(this);
    preparaelenco(Combo2, QStringLiteral("Combo2"));
    Combo2->setMinimumContentsLength(6);
    Combo2->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Check4 = casellaspuntata(this, "Check4", QStringLiteral("Piano dei conti"));
    Check1 = casellaspuntata(this, "Check1", QStringLiteral("Clienti"));
    Check2 = casellaspuntata(this, "Check2", QStringLiteral("Fornitori"));
    Check5 = casellaspuntata(this, "Check5", QStringLiteral("Magazzino"));
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command1->setDefault(true);
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    // A separate window, not a dialog: Enter and Escape need their own keys.
    controlli::tastipredefiniti(this, Command1, Command2);

    auto* g = new QGridLayout;
    g->addWidget(Label3, 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("All'azienda"), this), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Anno di lavoro"), this), 1, 1);
    g->addWidget(Combo1, 2, 0);
    g->addWidget(Combo2, 2, 1);
    auto* archivi = new QVBoxLayout;
    archivi->addWidget(Check4);
    auto* parti = new QVBoxLayout;
    // Indented under the chart, since customers and suppliers are copied only as part of it.
    parti->setContentsMargins(20, 0, 0, 0);
    parti->addWidget(Check1);
    parti->addWidget(Check2);
    archivi->addLayout(parti);
    archivi->addWidget(Check5);
    g->addLayout(archivi, 3, 0, 1, 2);
    g->setColumnStretch(0, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);

    // The activated signal comes only from a choice by the user, so filling the list and clearing
    // its selection below do not run the handler.
    connect(Combo1, &QComboBox::activated, this, &Copiapc::Combo1_Click);
    connect(Check4, &QCheckBox::clicked, this, &Copiapc::Check4_Click);
    connect(Command1, &QPushButton::clicked, this, &Copiapc::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    // Every company but the current one.
    QStringList nomi = elencoaziende();
    QString corrente;
    // The name is used only when the read succeeds; otherwise corrente stays empty and takes no
    // named company off the list.
    if (leggiazienda(codazienda)) corrente = bufdatazr.ragionesociale;
    nomi.removeAll(corrente);
    Combo1->addItems(nomi);
    // No company is preselected, so OK is refused until the user picks one.
    Combo1->setCurrentIndex(-1);
    controlli::centra(this, 2);
}

void Copiapc::closeEvent(QCloseEvent* e) {
    // The register walks and look-ups overwrote the current company record.
    leggiazienda(codazienda);
    QWidget::closeEvent(e);
}

void Copiapc::Combo1_Click() {
    if (Combo1->currentText().isEmpty()) return;
    riempianni(Combo2, Combo1->currentText(), 1294, QString::number(ui::oggi().year()));
}

void Copiapc::Check4_Click() {
    // Disabling leaves both ticks as they were, so they come back unchanged when the chart is
    // ticked again.
    Check1->setEnabled(Check4->isChecked());
    Check2->setEnabled(Check4->isChecked());
}

void Copiapc::Command1_Click() {
    const QString anno = Combo2->currentText();
    QString codice;
    // A name that is not found must never leave the copy aimed at whatever
    // company the look-up found before.
    const bool trovata = !Combo1->currentText().isEmpty() && cercaazienda(Combo1->currentText(), codice);
    // codice means something only after a successful look-up, so esisteanno is tested last. On
    // refusal the window stays open for another choice.
    if (!trovata || anno.isEmpty() || !esisteanno(anno, codice)) {
        controlli::rifiuto(QStringLiteral("Archivi non presenti"));
        return;
    }
    SceltaCopia scelta;
    scelta.piano = Check4->isChecked();
    // Read even while the box is disabled, but copiaarchivi looks at it only when piano is set.
    scelta.clienti = Check1->isChecked();
    scelta.fornitori = Check2->isChecked();
    scelta.magazzino = Check5->isChecked();
    if (copiaarchivi(anno, codice, scelta) == EsitoCopia::noneffettuabile)
        controlli::rifiuto(QStringLiteral("Operazione non effettuabile"));
    // Reached after copiaarchivi declines as well. closeEvent runs inside this call, while the
    // deletion waits for the event loop, so the object is still valid when the handler returns.
    close();
}
