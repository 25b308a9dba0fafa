/*
 * Changes the price of one article in one price list. Leaving the code field, or picking an
 * article through the search, looks the record up and shows its description and present price. The
 * OK button repeats those checks, asks for confirmation when a notice about the next year calls
 * for it, and writes through variaprezzolistino. The record found arrives in the shared bufmar, so
 * controllacodice reads it straight after cercaarticolo.
 */
#include "articles/varlist.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/denaro.h"
#include "archives/riporti.h"
#include "articles/articoli.h"
#include "articles/listini.h"
#include "articles/ricercam.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"
#include "shell/registro.h"

qint16 variaprezzolistino(const QString& codice, int numero, double prezzo) {
    // Guards the index used in the change function: a number outside the lists returns 5 and
    // cambiaarticolo is not called.
    if (!listinovalido(numero)) return 5;
    // The change function touches one element of the record it is given, so the article's other
    // prices and fields stay as they were read.
    return cambiaarticolo(
        codice, [numero, prezzo](recarticolo& a) { a.listino[size_t(numero)] = prezzo; }, posizionevariaprezzo);
}

VARLIST::VARLIST(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VARLIST"));
    setWindowTitle(QStringLiteral("Variazione prezzo di listino"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    QFont f(QStringLiteral("Courier New"));
    f.setPointSizeF(9.75);
    text3 = campolistino(this, QStringLiteral("text3"));
    text3->impostavalore(1);
    text1 = campocodicearticolo(this, QStringLiteral("text1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* l : {Label2, Label4}) {
        l->setFont(f);
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    Label2->setMinimumWidth(controlli::twip(0, 0, 3600, 0).width());
    Label4->setMinimumWidth(controlli::twip(0, 0, 1600, 0).width());
    text2 = new controlli::CampoNumerico(this);
    text2->setObjectName(QStringLiteral("text2"));
    const int decimali = decimaliprezzi();
    text2->impostacifre(7, decimali);
    // The largest number with seven whole digits: with 2 decimals 10000000 - 0.01 = 9999999.99.
    // The same bound with a minus sign admits negative prices.
    const double massimo = 10000000 - std::pow(10.0, -decimali);
    text2->impostalimiti(-massimo, massimo);
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    auto* l = new QHBoxLayout;
    l->addWidget(new QLabel(QStringLiteral("Listino numero:"), this));
    l->addWidget(text3);
    l->addStretch();
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Codice articolo"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Descrizione"), this), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Prezzo"), this), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Nuovo prezzo"), this), 0, 3);
    g->addWidget(text1, 1, 0);
    g->addWidget(Label2, 1, 1);
    g->addWidget(Label4, 1, 2);
    g->addWidget(text2, 1, 3);
    auto* v = new QVBoxLayout(this);
    v->addLayout(l);
    v->addLayout(g);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);
    // These three fields have their checks run by eventFilter when the focus leaves them.
    for (QWidget* c : std::initializer_list<QWidget*>{text3, text1, text2}) c->installEventFilter(this);
    connect(text1, &controlli::CampoTesto::tastogiu, this, &VARLIST::text1_KeyDown);
    connect(Command1, &QPushButton::clicked, this, &VARLIST::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &VARLIST::Command2_Click);
    Command1->setDefault(true);
    controlli::tastipredefiniti(this, Command1, Command2);
    controlli::installamenumodifica(this);
    controlli::centra(this, 8);
}

// The checks only react to the events: each case goes on to the base filter, so the fields still
// receive them.
bool VARLIST::eventFilter(QObject* o, QEvent* e) {
    if (o == text1 && e->type() == QEvent::FocusIn) statoricercaf5f6();
    if (o == text1 && controlli::uscitadalcampo(e, o)) text1_LostFocus();
    if (o == text3 && controlli::uscitadalcampo(e, o)) controllalistino(text3);
    if (o == text2 && controlli::uscitadalcampo(e, o)) text2->deselect();
    return QWidget::eventFilter(o, e);
}

void VARLIST::closeEvent(QCloseEvent* e) {
    // The window can be closed while the code field has the focus, so the status text is cleared
    // here as well as in text1_LostFocus.
    puliscistato();
    QWidget::closeEvent(e);
}


// Shared by the lookup that finds nothing and by the write that finds the article gone; the typed
// code stays in the field to be corrected.
void VARLIST::rifiutacodice() {
    ui::beep();
    text1->setFocus();
}

bool VARLIST::controllacodice() {
    // Whatever status other than 0 comes back counts as a refusal, not just a missing article.
    if (cercaarticolo(text1->text()) != 0) {
        rifiutacodice();
        return false;
    }
    Label2->setText(bufmar.descrizione);
    // The price of the list chosen now; choosing another list later does not
    // show it again.
    const double numero = text3->valore();
    if (listinovalido(numero)) {
        // At least two decimals are shown: a setting of 0 gives "###,###,##0.00", a setting of 3
        // gives "###,###,##0.000".
        const QString modello = QStringLiteral("###,###,##0.") + QString(std::max(2, decimaliprezzi()), '0');
        Label4->setText(formattanumero(bufmar.listino[size_t(numero)], modello));
    } else {
        // A wrong list number blanks the price but does not refuse the code; controllalistino
        // judges the number on its own.
        Label4->clear();
    }
    return true;
}

void VARLIST::text1_LostFocus() {
    puliscistato();
    // An empty code is no error, so the user can leave the field, or reach the cancel button,
    // without a beep.
    if (text1->text().isEmpty()) return;
    controllacodice();
}

void VARLIST::text1_KeyDown(int& codice, int) {
    // A code brought by the search is checked at once, without waiting for the focus to leave the
    // field.
    if (ricercaarticolo(text1, codice)) text1_LostFocus();
}

void VARLIST::Command1_Click() {
    // Enter presses "OK" without leaving the fields: their checks run here
    // too, before anything is locked or written.
    if (!controllalistino(text3)) return;
    // The same text is checked and then written, so the price goes to the article just shown.
    const QString codice = text1->text();
    if (codice.isEmpty()) return;
    if (!controllacodice()) return;
    // A next year opened already took its prices from this one.
    if (!confermaavvisi(avvisoannoaperto())) return;
    // The change rule examines the read under the lock, for an article
    // deleted meanwhile.
    if (variaprezzolistino(codice, int(text3->valore()), text2->valore()) == 1) {
        rifiutacodice();
        return;
    }
    // The list number is left as it is, so a series of articles can be changed in the same list.
    // With the code empty, a later loss of focus looks nothing up.
    text1->clear();
    text2->clear();
    Label2->clear();
    Label4->clear();
    text1->setFocus();
}

void VARLIST::Command2_Click() { close(); }
