/*
 * Sets one stored quantity of one article, chosen by its code. QuantitaArticolo holds the whole
 * window: leaving the code field or pressing OK looks the article up and shows its description and
 * present quantity, and OK then writes the new one. A derived class supplies two overrides,
 * quantita to read the field shown and registra to write it. The lookup goes through the shared
 * record `bufmar`, while the write goes through cambiaarticolo, which works on the record under
 * its lock.
 */
#include "articles/reges.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/denaro.h"
#include "archives/riporti.h"
#include "articles/articoli.h"
#include "articles/ricercam.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"
#include "shell/registro.h"

// The order inside the change matters: ricalcolaquantita works out the dependent quantities from
// the record, so the new opening stock has to be in place first. Only the value is captured, since
// the record to change is the one cambiaarticolo passes in.
qint16 registraesistenzainiziale(const QString& codice, double quantita) {
    return cambiaarticolo(
        codice,
        [quantita](recarticolo& a) {
            a.esistenzainiziale = sommaadecimali({quantita}, decimaliquantita);
            ricalcolaquantita(a);
        },
        posizionequantitaarticolo);
}

// The minimum stock is stored as given and nothing is computed again, unlike the opening stock
// above.
qint16 registrascortaminima(const QString& codice, double quantita) {
    return cambiaarticolo(
        codice, [quantita](recarticolo& a) { a.scortaminima = quantita; }, posizionequantitaarticolo);
}

// Here `quantita` is the heading of the column with the present value and hides the virtual method
// of the same name. That method is pure in this class, so it must not be called during
// construction.
QuantitaArticolo::QuantitaArticolo(const QString& nome, const QString& titolo, const QString& quantita,
                                   QWidget* parent)
    : QWidget(parent) {
    setObjectName(nome);
    setWindowTitle(titolo);
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    QFont f(QStringLiteral("Courier New"));
    f.setPointSizeF(9.75);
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
    text2->impostacifre(9, 2);
    // Nine whole digits and two decimals on either side of zero: a negative quantity is accepted.
    text2->impostalimiti(-999999999.99, 999999999.99);
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Codice articolo"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Descrizione"), this), 0, 1);
    g->addWidget(new QLabel(quantita, this), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Quantità"), this), 0, 3);
    g->addWidget(text1, 1, 0);
    g->addWidget(Label2, 1, 1);
    g->addWidget(Label4, 1, 2);
    g->addWidget(text2, 1, 3);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);
    text1->installEventFilter(this);
    text2->installEventFilter(this);
    connect(text1, &controlli::CampoTesto::tastogiu, this, &QuantitaArticolo::text1_KeyDown);
    connect(Command1, &QPushButton::clicked, this, &QuantitaArticolo::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QuantitaArticolo::Command2_Click);
    Command1->setDefault(true);
    controlli::tastipredefiniti(this, Command1, Command2);
    controlli::installamenumodifica(this);
    controlli::centra(this, 8);
}

// Watches the two fields without consuming their events: the base call returns false, so each
// field still handles its own focus change.
bool QuantitaArticolo::eventFilter(QObject* o, QEvent* e) {
    if (o == text1 && e->type() == QEvent::FocusIn) statoricercaf5f6();
    if (o == text1 && controlli::uscitadalcampo(e, o)) text1_LostFocus();
    if (o == text2 && controlli::uscitadalcampo(e, o)) text2->deselect();
    return QWidget::eventFilter(o, e);
}

// The window can close while the code field still has the focus, so the status text is cleared
// here as well as in text1_LostFocus.
void QuantitaArticolo::closeEvent(QCloseEvent* e) {
    puliscistato();
    QWidget::closeEvent(e);
}

void QuantitaArticolo::rifiutacodice() {
    ui::beep();
    text1->setFocus();
}

// Any status other than 0 refuses the code, not just a missing article. On success the article is
// in `bufmar`, which other code such as the price-list walk also fills, so the labels are set from
// it at once.
bool QuantitaArticolo::controllacodice() {
    if (cercaarticolo(text1->text()) != 0) {
        rifiutacodice();
        return false;
    }
    Label2->setText(bufmar.descrizione);
    // The virtual quantita picks the field, so this label shows the same quantity that registra
    // will replace.
    Label4->setText(formattanumero(quantita(bufmar), QStringLiteral("###,###,##0.00")));
    return true;
}

// An empty code is let through without a lookup. Otherwise the beep and the returned focus would
// hold the user in the field, even right after a successful OK has emptied it.
void QuantitaArticolo::text1_LostFocus() {
    puliscistato();
    if (text1->text().isEmpty()) return;
    controllacodice();
}

// When ricercaarticolo reports true, the code gets the same check as on leaving the field, so the
// labels follow it without a focus change.
void QuantitaArticolo::text1_KeyDown(int& codice, int) {
    if (ricercaarticolo(text1, codice)) text1_LostFocus();
}

void QuantitaArticolo::Command1_Click() {
    const QString codice = text1->text();
    if (codice.isEmpty()) return;
    // Enter presses "OK" without leaving the code field: the check that the
    // leave runs has not run then. The change rule checks again under the
    // lock, for an article deleted meanwhile.
    if (!controllacodice()) return;
    // Both quantities are carried into a next year as they stand when it
    // opens: a change now does not reach it, and is told first.
    if (!confermaavvisi(avvisoannoaperto())) return;
    // Status 1 means the article went away between the check above and the lock. Nothing was
    // written, the typed quantity stays, and the focus returns to the code.
    if (registra(codice, text2->valore()) == 1) {
        rifiutacodice();
        return;
    }
    text1->clear();
    text2->clear();
    Label2->clear();
    Label4->clear();
    text1->setFocus();
}

void QuantitaArticolo::Command2_Click() { close(); }

// Only the texts are set here; the overrides in the class read and write the same field,
// `esistenzainiziale`.
REGES::REGES(QWidget* parent)
    : QuantitaArticolo(QStringLiteral("REGES"), QStringLiteral("Variazione esistenza iniziale"),
                       QStringLiteral("Esistenza iniziale"), parent) {}
