/*
 * Builds and runs the dialog behind both annual lists. The constructor makes the frame, the two
 * upper labels and the four code boxes; a derived constructor then places the boxes and calls
 * completa, which adds the separator, the buttons, the tab order and the focus. OK gathers the
 * boxes into an OpzioniElenco, hands it to stampaelencoannuale and then closes the window.
 */
#include "annual_lists/allegato.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "archives/variabili.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"

namespace {

QFrame* linea(QWidget* padre, const QString& nome, const char* colore, int alto) {
    auto* l = new QFrame(padre);
    l->setObjectName(nome);
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Plain);
    l->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(colore)));
    l->setGeometry(controlli::twip(120, alto, 4560, 15));
    return l;
}

}  // namespace

FinestraAllegato::FinestraAllegato(QWidget* parent, Elenco elenco, const QString& nome, const QString& titolo,
                                   int larghezza, int altezza, const QString& riga1)
    : FinestraFissa(parent), elenco_(elenco) {
    setObjectName(nome);
    setWindowTitle(titolo);
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    // Twips become pixels at 15 to one: 4845 by 2325 gives 323 by 155.
    setFixedSize(larghezza / 15, altezza / 15);
    label1 = etichetta(QStringLiteral("label1"), riga1, controlli::twip(240, 240, 4335, 255));
    Label2 = etichetta(QStringLiteral("Label2"), QStringLiteral("applicazione imposta da riportare nella colonna 'C'"),
                       controlli::twip(120, 480, 4695, 255));
    // Two characters each, taken as typed.
    Text1 = controlli::campo(this, QStringLiteral("Text1"), 2);
    Text2 = controlli::campo(this, QStringLiteral("Text2"), 2);
    Text3 = controlli::campo(this, QStringLiteral("Text3"), 2);
    Text4 = controlli::campo(this, QStringLiteral("Text4"), 2);
}

QLabel* FinestraAllegato::etichetta(const QString& nome, const QString& testo, const QRect& posto) {
    QLabel* l = controlli::etichetta(this, nome, testo);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(posto);
    return l;
}

void FinestraAllegato::completa(const QString& grigia, const QString& bianca, int alto, int sinistraok,
                                int altopulsanti) {
    linea(this, grigia, "gray", alto);
    linea(this, bianca, "white", alto + 10);
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command1->setGeometry(controlli::twip(sinistraok, altopulsanti, 1215, 375));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    Command2->setGeometry(controlli::twip(2760, altopulsanti, 1215, 375));
    QWidget* ordine[] = {Text1, Text2, Text3, Text4, Command1, Command2};
    // setTabOrder links two widgets at a time, so the chain is built pair by pair. A hidden Text4
    // stays in the chain, and Qt passes over it on Tab.
    for (size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    controlli::ordinedato(this);
    connect(Command1, &QPushButton::clicked, this, &FinestraAllegato::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FinestraAllegato::Command2_Click);
    // No default button, and none that becomes one: Enter in a box neither
    // prints nor closes the window. OK prints; Escape presses "&Annulla".
    for (QPushButton* b : {Command1, Command2}) b->setAutoDefault(false);
    controlli::tastipredefiniti(this, nullptr, Command2);
    controlli::installamenumodifica(this);
    // Comes after every widget is made and placed: a label added later would not be measured, and
    // a geometry set later would undo the shift.
    mostraetichetteintere();
    // Follows the widening, so that the final width is the one centred.
    controlli::centra(this, 8);
    Text1->setFocus();
}

void FinestraAllegato::mostraetichetteintere() {
    int manca = 0;
    // The largest shortfall counts, not the sum: labels lacking 10 and 5 pixels give 10.
    for (QLabel* l : findChildren<QLabel*>()) manca = std::max(manca, l->sizeHint().width() - l->width());
    if (manca <= 0) return;
    // A font wider than the design's: the window widens by what the widest
    // label lacks, the labels and lines with it; boxes and buttons move by
    // half of it, so that all stays centred.
    setFixedSize(width() + manca, height());
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // QLabel inherits QFrame, so this cast catches the labels as well as the separator lines.
        // With 10 pixels lacking they grow by 10, and the buttons move by 5.
        if (qobject_cast<QFrame*>(w)) w->resize(w->width() + manca, w->height());
        else w->move(w->x() + manca / 2, w->y());
    }
}

void FinestraAllegato::Command1_Click() {
    OpzioniElenco o;
    o.elenco = elenco_;
    // Any value of euro other than 1 prints the list in lire.
    o.ineuro = euro == 1;
    // Position carries the meaning: the first three codes select column C and the fourth column D,
    // which colonnariga looks at for suppliers alone.
    o.codici = {Text1->text(), Text2->text(), Text3->text(), Text4->text()};
    stampaelencoannuale(o);
    close();
}

void FinestraAllegato::Command2_Click() { close(); }
