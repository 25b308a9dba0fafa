/*
 * Copies one price list over another, or swaps the two, in the article archive. The window takes
 * the two list numbers, checks them, asks for confirmation and then calls copialistino. That
 * function holds no loop of its own: it gives percorriarticoli the change to make on one article,
 * and the walk handles locks, transactions and progress.
 */
#include "articles/copialis.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "archives/avvisi.h"
#include "archives/riporti.h"
#include "articles/listini.h"
#include "articles/ricercam.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"

qint16 copialistino(int dal, int al, bool viceversa, const ui::Avanzamento& avanzamento) {
    // Both numbers index the price array below, so one outside 1 to 50 ends here with status 5,
    // before the archive is opened.
    if (!listinovalido(dal) || !listinovalido(al)) return 5;
    return percorriarticoli(
        {},
        [dal, al, viceversa](recarticolo& a) {
            // The old target price is saved before it is overwritten, or the swap would have
            // nothing to give back. With 10 in list `dal` and 12 in list `al`, a copy leaves 10
            // and 10, a swap 12 and 10. Equal numbers leave the price as it was.
            const double v = a.listino[size_t(al)];
            a.listino[size_t(al)] = a.listino[size_t(dal)];
            if (viceversa) a.listino[size_t(dal)] = v;
        },
        posizionecopialistino, avanzamento);
}

COPIALIS::COPIALIS(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("COPIALIS"));
    setWindowTitle(QStringLiteral("Copia listino prezzi"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    text1 = campolistino(this, QStringLiteral("text1"));
    text2 = campolistino(this, QStringLiteral("text2"));
    Check1 = new QCheckBox(QStringLiteral("e viceversa"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Dal listino numero:"), this), 0, 0);
    g->addWidget(text1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Al listino numero:"), this), 1, 0);
    g->addWidget(text2, 1, 1);
    g->addWidget(Check1, 1, 2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);
    connect(Command1, &QPushButton::clicked, this, &COPIALIS::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &COPIALIS::Command2_Click);
    Command1->setDefault(true);
    controlli::tastipredefiniti(this, Command1, Command2);
    controlli::installamenumodifica(this);
    controlli::centra(this, 8);
}

void COPIALIS::Command1_Click() {
    // The second number is checked only once the first has passed. A refusal here or at either
    // question below returns with nothing written and both numbers still in their fields.
    if (!controllalistino(text1) || !controllalistino(text2)) return;
    if (ui::messaggio(QStringLiteral("Copiare il listino prezzi indicato ?"), ui::sino, ui::domanda,
                      ui::titoloapplicazione(), 2) != ui::rsi)
        return;
    // A next year opened already took its prices from this one.
    if (!confermaavvisi(avvisoannoaperto())) return;
    ui::impostapuntatore(ui::clessidra);
    {
        // The inner block destroys the progress object before the pointer goes back to normal.
        ui::Progresso progresso(this, QStringLiteral("Articoli esaminati"));
        copialistino(int(text1->valore()), int(text2->valore()), Check1->isChecked(), progresso.avanzamento());
    }
    ui::impostapuntatore(ui::normale);
    text1->clear();
    text2->clear();
    text1->setFocus();
}

void COPIALIS::Command2_Click() { close(); }
