/*
 * Builds and runs the window that adds one entry to the chart of accounts: a mastro with a cost or
 * revenue class, or a conto placed under a mastro picked from a list. The constructor fills the
 * list and chooses Conto, and the two kind buttons then decide which half of the form is shown.
 * Registering checks the input, reads the chosen mastro again, passes the warning stage and only
 * then writes from `bufpcw`. Reads land in the shared `bufpcr` and `statoisam`, so a record needed
 * later is copied out at once. `hpc` is used here without being opened.
 */
#include "accounts/rpc.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "accounts/camponome.h"
#include "accounts/pianoconti.h"
#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/riporti.h"
#include "archives/variabili.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"

RPC::RPC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RPC"));
    setWindowTitle(QStringLiteral("Registrazione piano dei conti"));
    controlli::bordofisso(this, Qt::Window);

    // Radio buttons exclude each other per parent: the kind pair lives in Frame1 and the class
    // pair in Frame2, so choosing a class never undoes the kind.
    auto* Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Option1 = new QRadioButton(QStringLiteral("Mastro (riepilogo conti)"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Conto"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    auto* v1 = new QVBoxLayout(Frame1);
    v1->addWidget(Option1);
    v1->addWidget(Option2);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Option5 = new QRadioButton(QStringLiteral("Costi"), Frame2);
    Option5->setObjectName(QStringLiteral("Option5"));
    Option6 = new QRadioButton(QStringLiteral("Ricavi"), Frame2);
    Option6->setObjectName(QStringLiteral("Option6"));
    auto* v2 = new QVBoxLayout(Frame2);
    v2->addWidget(Option5);
    v2->addWidget(Option6);

    Label7 = new QLabel(QStringLiteral("Mastro (conto di riepilogo) associato"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // The list keeps itself in alphabetical order, so a mastro registered later falls into its
    // place without a refill.
    List1->setSortingEnabled(true);
    QFont f(QStringLiteral("Courier New"));
    f.setPointSizeF(9.75);
    List1->setFont(f);
    List1->setMinimumHeight(150);
    Label1 = new QLabel(QStringLiteral("Descrizione:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    text1 = camponome(this, QStringLiteral("text1"));
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Registra"));
    Command3 = controlli::pulsante(this, QStringLiteral("Command3"), QStringLiteral("&Annulla"));

    auto* alto = new QHBoxLayout;
    alto->addWidget(Frame1);
    alto->addWidget(Frame2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(alto);
    v->addWidget(Label7);
    v->addWidget(List1);
    v->addWidget(Label1);
    v->addWidget(text1);
    v->addLayout(controlli::rigapulsanti(Command1, Command3));
    v->setSizeConstraint(QLayout::SetFixedSize);
    // The window keeps one size and its controls their places whichever kind
    // is chosen.
    for (QWidget* w : {static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Label7), static_cast<QWidget*>(List1)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }

    // Only a kind that becomes chosen resets the class and the name.
    connect(Option1, &QRadioButton::toggled, this, [this](bool scelto) { if (scelto) Option1_Click(); });
    connect(Option2, &QRadioButton::toggled, this, [this](bool scelto) { if (scelto) Option2_Click(); });
    connect(Command1, &QPushButton::clicked, this, &RPC::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &RPC::Command3_Click);
    // Escape clicks the button instead of closing the window directly, so both ways out run the
    // same slot.
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, Command3, &QPushButton::click);
    controlli::installamenumodifica(this);

    // Done after the connections: the button starts unchecked, so this change fires `toggled` and
    // Option2_Click gives the form its first state.
    Option2->setChecked(true);
    elencamastri();
    controlli::centra(this, 8);
}

// Seeks the first record of type mastro through key 11, then steps forward until a read fails or
// another type turns up; this works because the key keeps equal types together. The list is not
// emptied first, so a second call would show each mastro twice.
void RPC::elencamastri() {
    QString trovata, codice;
    VmxBOF(hpc, 11);
    statoisam = VmxGet(hpc, 11, 1, tipoconto::mastro, trovata, codice, bufpcr);
    while (statoisam == 0 && bufpcr.tipo == tipoconto::mastro) {
        List1->addItem(bufpcr.descrizione);
        statoisam = VmxGet(hpc, 11, 2, QString(), trovata, codice, bufpcr);
    }
}

// A mastro needs a class, so Costi is chosen at once and the write always finds one. The list is
// only hidden and may keep its selection, which Command1_Click ignores for this kind.
void RPC::Option1_Click() {
    Frame2->show();
    Option5->setChecked(true);
    Label7->hide();
    List1->hide();
    text1->clear();
}

void RPC::Option2_Click() {
    Frame2->hide();
    // Neither class chosen: the two buttons are exclusive only while one is.
    Option5->setAutoExclusive(false);
    Option6->setAutoExclusive(false);
    Option5->setChecked(false);
    Option6->setChecked(false);
    // Exclusivity comes back before the class buttons are shown again, or Costi and Ricavi could
    // both be checked.
    Option5->setAutoExclusive(true);
    Option6->setAutoExclusive(true);
    Label7->show();
    List1->show();
    text1->clear();
}

// Each refusal returns before anything is written and leaves the typed name in place, so the user
// can correct it and try again. A name already in the chart is reported first, then a missing
// mastro, then an empty name.
void RPC::Command1_Click() {
    const QString nome = nomedascrivere(text1->text());
    const bool conto = Option2->isChecked();
    if (cercanome(nome)) {
        controlli::rifiuto(QStringLiteral("Descrizione già registrata"), QStringLiteral("Errore"));
        return;
    }
    QListWidgetItem* scelto = List1->currentItem();
    // In a list widget the current item need not be selected; only a highlighted row counts as a
    // choice.
    if (scelto && !scelto->isSelected()) scelto = nullptr;
    if (conto && !scelto) {
        controlli::rifiuto(QStringLiteral("Non è stato associato nessun mastro"), QStringLiteral("Errore"));
        return;
    }
    if (nome.isEmpty()) {
        controlli::rifiuto(QStringLiteral("Non è stata inserita nessuna descrizione"), QStringLiteral("Errore"));
        return;
    }
    // The mastro is read before a number is taken: one deleted or renamed
    // elsewhere since the list was filled must not lend a stale code.
    recconto mastro;
    if (conto) {
        // A successful search leaves its record in `bufpcr`. The type is tested too, since the
        // name may by now belong to a conto.
        if (!cercanome(scelto->text()) || bufpcr.tipo != tipoconto::mastro) {
            // `takeItem` hands the item over to the caller, hence the delete. `scelto` dangles
            // from here on, so the slot must return without using it.
            delete List1->takeItem(List1->row(scelto));
            controlli::rifiuto(QStringLiteral("Non è stato associato nessun mastro"), QStringLiteral("Errore"));
            return;
        }
        // Copied because `bufpcr` is shared and a later read of the chart may overwrite it before
        // the code is placed.
        mastro = bufpcr;
    }
    // A next year opened already carried the chart as it stood: told before
    // any lock is taken.
    if (!confermaavvisi(avvisoannoaperto())) return;

    azzerascritturaconto();
    bufpcw.descrizione = nome;
    bufpcw.tipo = conto ? tipoconto::conto : tipoconto::mastro;
    // With a conto neither class button is checked, so this yields "r"; the type goes to
    // `collocazione` beside it.
    const QString classe = Option5->isChecked() ? QStringLiteral("c") : QStringLiteral("r");
    // The name is looked up again at the write: the warning may have stood
    // while another workstation gave it. One code, no second attempt.
    const NuovaVoce esito = inseriscinuovavoce({189, 190, 194, 195}, 1, [&](const QString& codice) {
        // The type is taken from `bufpcw`, which must therefore be filled before the insertion
        // starts.
        return collocazione(bufpcw.tipo, codice, classe, mastro);
    });
    if (esito.nomeregistrato) {
        controlli::rifiuto(QStringLiteral("Descrizione già registrata"), QStringLiteral("Errore"));
        return;
    }
    // Without a code the form stays as it is, and the name can be registered again without
    // retyping.
    if (esito.codice.isEmpty()) return;
    if (!conto) List1->addItem(nome);
    // The kind and the selected mastro stay, so several accounts can be entered in a row under one
    // mastro.
    text1->clear();
    text1->setFocus();
}

void RPC::Command3_Click() { close(); }
