/*
 * Shows one issued document, chosen by kind and number, without writing to any archive. Entering
 * the number field empties the display, and leaving it with text runs the lookup: the chosen
 * kind's `tipo` selects both the archive key to search and the date to show. The record read is
 * copied from the shared buffer, its party is looked up for name and caption, and the panel then
 * receives the copy. Since the panel appends lines, the display must be emptied before each
 * lookup, which the focus handler does.
 */
#include "document_maint/visdoc.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>
#include <QRadioButton>
#include <QVBoxLayout>

#include "archives/archivi.h"
#include "archives/date.h"
#include "document_maint/opzioni.h"
#include "document_maint/visdoc1.h"
#include "document_maint/visualizzazione.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/finestre.h"
#include "platform/controls/misure.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"

namespace {

// The width is given in twips and converted for the screen; being fixed, it keeps the layout from
// moving when a name or date is set or cleared.
QLabel* riquadro(QWidget* parent, const QString& nome, int larghezza) {
    auto* l = new QLabel(parent);
    l->setObjectName(nome);
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(9);
    l->setFont(f);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setFixedWidth(controlli::twip(0, 0, larghezza, 0).width());
    return l;
}

}  // namespace

VISDOC::VISDOC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VISDOC"));
    setWindowTitle(QStringLiteral("Visualizzazione documento"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    QGroupBox* tipi = cornicetipi(this, 12, opzioni);
    text3 = new controlli::CampoNumerico(this);
    text3->setObjectName(QStringLiteral("text3"));
    text3->impostacifre(5, 0);
    text3->impostalimiti(0, 99999);
    controlli::larghezzafissa(text3, 735);
    Label3 = riquadro(this, QStringLiteral("Label3"), 1225);
    Label4 = new QLabel(QStringLiteral("Cliente:"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label5 = riquadro(this, QStringLiteral("Label5"), 3735);
    auto* destra = new QGridLayout;
    destra->addWidget(new QLabel(QStringLiteral("Numero:"), this), 0, 0);
    destra->addWidget(text3, 0, 1, Qt::AlignLeft);
    destra->addWidget(new QLabel(QStringLiteral("Data:"), this), 1, 0);
    destra->addWidget(Label3, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);
    destra->addWidget(Label4, 2, 0);
    destra->addWidget(Label5, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
    // The rows keep their height; what the kinds' frame adds stays below.
    destra->setRowStretch(3, 1);
    auto* testa = new QHBoxLayout;
    testa->addWidget(tipi);
    testa->addLayout(destra);
    testa->addStretch();
    pannello = new PannelloDocumento(this);
    // A right click on the shipping frame's own background is then swallowed by the panel's filter
    // and leaves the frame open; on the list or the panel it still toggles.
    pannello->clicsulcornice = false;
    auto* v = new QVBoxLayout(this);
    v->addLayout(testa);
    v->addWidget(pannello);
    v->setSizeConstraint(QLayout::SetFixedSize);
    // Escape first hides the shipping frame, then closes.
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, [this] {
        if (!pannello->nascondispedizione()) close();
    });
    controlli::centra(this, 8);

    // `opzioni[k]` and `opzionidocumento()[k]` must describe the same kind, here and in
    // tiposcelto. Changing kind only empties the display and sets a provisional caption: the typed
    // number stays and no record is read here.
    for (size_t k = 0; k < opzioni.size(); ++k) {
        const bool fornitore = opzionidocumento()[k].fornitore;
        connect(opzioni[k], &QRadioButton::clicked, this, [this, fornitore] {
            azzeravisdoc();
            Label4->setText(fornitore ? QStringLiteral("Fornitore:") : QStringLiteral("Cliente:"));
        });
    }
    text3->installEventFilter(this);
}

// The result serves as key number in the search and as index into the record's `data`. With no
// button checked it is 6, the slot stornamovimenti uses for an invoice's number and date.
qint16 VISDOC::tiposcelto() const {
    for (size_t k = 0; k < opzioni.size(); ++k)
        if (opzioni[k]->isChecked()) return opzionidocumento()[k].tipo;
    return 6;
}

// The typed number and the caption in `Label4` are left as they are.
void VISDOC::azzeravisdoc() {
    pannello->azzera();
    Label3->clear();
    Label5->clear();
}

void VISDOC::text3_GotFocus() { azzeravisdoc(); }

void VISDOC::text3_LostFocus() {
    if (!text3->text().isEmpty()) visualvisdoc();
}

// Expects an emptied display, because mostra adds lines to those already listed. A number not
// found empties everything and sends the focus back to the field.
void VISDOC::visualvisdoc() {
    const QString numero = numerodocumento(text3->valore());
    const qint16 tipo = tiposcelto();
    QString chiave;
    if (!leggidocumentonumero(tipo, numero, chiave)) {
        ui::beep();
        azzeravisdoc();
        text3->setFocus();
        return;
    }
    // A copy, since `bufxxr` is shared and the next document read overwrites it.
    const recdocumento d = bufxxr;
    Label3->setText(formattadata(chiaveadata(d.data[size_t(tipo)])));
    // An empty party code is not reported, while a code without an account is; in both cases the
    // document is still shown, with a blank name.
    const bool trovato = leggiintestatario(d.intestatario);
    if (!d.intestatario.isEmpty() && !trovato)
        controlli::rifiuto(QStringLiteral("Non è stato trovato nel piano dei conti il nominativo corrispondente"));
    Label5->setText(trovato ? bufpcr.descrizione.left(29) : QString());
    // A missing account tells nothing of its kind: the customer's caption.
    QString didascalia = QStringLiteral("Cliente:");
    // The account's own kind replaces the caption set by the radio button, so a document whose
    // party is an agent reads "Agente:" whichever button was clicked.
    if (trovato && bufpcr.tipo == QLatin1String("f")) didascalia = QStringLiteral("Fornitore:");
    if (trovato && bufpcr.tipo == QLatin1String("ag")) didascalia = QStringLiteral("Agente:");
    Label4->setText(didascalia);
    pannello->mostra(d);
}

// Runs before the field handles the event and passes the base result on, so the field still does
// its own focus work.
bool VISDOC::eventFilter(QObject* o, QEvent* e) {
    if (o == text3) {
        if (controlli::entratanelcampo(e)) {
            text3_GotFocus();
        } else if (controlli::uscitadalcampo(e, o)) {
            text3_LostFocus();
        }
    }
    return QWidget::eventFilter(o, e);
}

// Receives the right clicks that child widgets leave unhandled. The panel accepts its own,
// otherwise one click would toggle the frame twice.
void VISDOC::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) pannello->commutaspedizione();
    QWidget::mousePressEvent(e);
}
