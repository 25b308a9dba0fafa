/*
 * Recomputes the prices of one list across the article archive, from choices made in a small
 * window. OK checks the list number, asks for confirmation, copies the controls into a
 * RichiestaListino and hands it to aggiornalistino, which needs no window and can be called
 * without one. That function turns the request into a selection and a change for percorriarticoli,
 * which walks the articles while the progress object follows. The position of a rounding button in
 * opzioni serves as the rule number all the way through.
 */
#include "articles/agglist.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "archives/avvisi.h"
#include "archives/riporti.h"
#include "articles/listini.h"
#include "articles/ricercam.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"

qint16 aggiornalistino(const RichiestaListino& r, const ui::Avanzamento& avanzamento) {
    // An unusable number ends here with status 5 before an article is read; past this point n can
    // index listino.
    if (!listinovalido(r.numero)) return 5;
    const size_t n = size_t(r.numero);
    const bool tutti = r.categoria.isEmpty() && r.libero1.isEmpty() && r.libero2.isEmpty();
    // Stays empty when all three boxes are blank, so the walk gets no filter. One filled box is
    // enough to bring in selezionaarticolo, which receives all three texts.
    std::function<bool(const recarticolo&)> seleziona;
    if (!tutti)
        seleziona = [&r](const recarticolo& a) { return selezionaarticolo(a, r.categoria, r.libero1, r.libero2); };
    return percorriarticoli(
        seleziona,
        [&r, n](recarticolo& a) {
            // The result overwrites the price it was computed from. The old one is not kept, so a
            // second run starts from the prices the first run left.
            a.listino[n] = calcolaprezzolistino(a.listino[n], r.sconto1, r.sconto2, r.sconto3, r.convertiineuro,
                                                r.regola);
        },
        posizioneaggiornalistino, avanzamento);
}

namespace {

controlli::CampoTesto* campoaggiornamento(QWidget* padre, const char* nome) {
    auto* c = new controlli::CampoTesto(padre);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

}  // namespace

AGGLIST::AGGLIST(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AGGLIST"));
    setWindowTitle(QStringLiteral("Aggiorna listino "));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    text1 = campolistino(this, QStringLiteral("text1"));
    text1->impostavalore(1);
    text2 = campoaggiornamento(this, "text2");
    text3 = campoaggiornamento(this, "text3");
    text4 = campoaggiornamento(this, "text4");
    Sconto1 = campoaggiornamento(this, "Sconto1");
    sconto2 = campoaggiornamento(this, "sconto2");
    sconto3 = campoaggiornamento(this, "sconto3");
    Check2 = new QCheckBox(QStringLiteral("Converti in Euro"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    auto* cornice = new QGroupBox(QStringLiteral("Arrotondamento"), this);
    auto* vo = new QVBoxLayout(cornice);
    // nomi, testi and opzioni run in parallel, and their order is the rule number. Option20
    // therefore stands second despite its name; moving an entry in testi alone would show one
    // rounding and apply another.
    const char* nomi[] = {"Option6",  "Option20", "Option7",  "Option8",  "Option9", "Option10",
                          "Option11", "Option12", "Option13", "Option14", "Option15"};
    const char* testi[] = {"Nessuno",  "nnnnn,nn", "nnnnn,n5", "nnnnn,10", "nnnnn,50", "nnnnn,00",
                           "nnnn5,00", "nnn10,00", "nnn50,00", "nn100,00", "nn500,00"};
    for (size_t i = 0; i < opzioni.size(); ++i) {
        opzioni[i] = new QRadioButton(QString::fromLatin1(testi[i]), cornice);
        opzioni[i]->setObjectName(QString::fromLatin1(nomi[i]));
        vo->addWidget(opzioni[i]);
    }
    // Radio buttons under one parent exclude one another, so with one checked from the start there
    // is a rule to read when OK is pressed.
    opzioni[arrotondacentesimi]->setChecked(true);
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Listino numero:"), this), 0, 0);
    g->addWidget(text1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Categoria:"), this), 1, 0);
    g->addWidget(text2, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Campo libero 1:"), this), 2, 0);
    g->addWidget(text3, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Campo libero 2:"), this), 3, 0);
    g->addWidget(text4, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Sconto/Maggior.:"), this), 4, 0);
    auto* s = new QHBoxLayout;
    for (QWidget* c : std::initializer_list<QWidget*>{Sconto1, sconto2, sconto3}) s->addWidget(c);
    g->addLayout(s, 4, 1);
    g->addWidget(Check2, 5, 1);
    auto* h = new QHBoxLayout;
    h->addLayout(g);
    h->addWidget(cornice);
    auto* v = new QVBoxLayout(this);
    v->addLayout(h);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);
    text1->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &AGGLIST::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &AGGLIST::Command2_Click);
    Command1->setDefault(true);
    controlli::tastipredefiniti(this, Command1, Command2);
    controlli::installamenumodifica(this);
    controlli::centra(this, 8);
}

bool AGGLIST::eventFilter(QObject* o, QEvent* e) {
    // The result of the check is not used here, because the event goes on to the base class either
    // way. Command1_Click is where a failed check stops the work.
    if (o == text1 && controlli::uscitadalcampo(e, o)) controllalistino(text1);
    return QWidget::eventFilter(o, e);
}


void AGGLIST::Command1_Click() {
    // Enter presses "OK" with the focus still on the list number: its check
    // runs here too, before anything is read.
    if (!controllalistino(text1)) return;
    if (ui::messaggio(QStringLiteral("Sostituire i prezzi con i nuovi calcolati ?"), ui::sino, ui::domanda,
                      ui::titoloapplicazione(), 2) != ui::rsi)
        return;
    // A next year opened already took its prices from this one.
    if (!confermaavvisi(avvisoannoaperto())) return;
    // Filled only after both questions are answered. The percentages travel as the text typed, to
    // be interpreted by the price calculation.
    RichiestaListino r;
    r.numero = int(text1->valore());
    r.categoria = text2->text();
    r.libero1 = text3->text();
    r.libero2 = text4->text();
    r.sconto1 = Sconto1->text();
    r.sconto2 = sconto2->text();
    r.sconto3 = sconto3->text();
    r.convertiineuro = Check2->isChecked();
    // The index of the checked button becomes the rule: with "nnnnn,n5" checked, the loop stores
    // 2.
    for (size_t i = 0; i < opzioni.size(); ++i)
        if (opzioni[i]->isChecked()) r.regola = int(i);
    ui::impostapuntatore(ui::clessidra);
    {
        // The inner block ends the progress object before the pointer goes back to normal and the
        // focus returns to the list number.
        ui::Progresso progresso(this, QStringLiteral("Articoli esaminati"));
        aggiornalistino(r, progresso.avanzamento());
    }
    ui::impostapuntatore(ui::normale);
    text1->setFocus();
}

void AGGLIST::Command2_Click() { close(); }
