/*
 * Records a single amount not subject to VAT registration, with its date, reason and account,
 * under the purchases, sales or receipts register. Command1_Click collects the fields through
 * immissione, has them checked, asks for the confirmations and posts; on success registrata
 * prepares the screen for the next entry. The date and the account are checked as the focus leaves
 * them, through eventFilter. With `incorporata` the widget serves as the body of another window,
 * so it gets no frame, position or cancel button of its own.
 */
#include "registrations/mcyy.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/ricerca.h"
#include "archives/riporti.h"
#include "archives/variabili.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/misure.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"
#include "shell/registro.h"

using namespace nonsoggetti;
using registrazioni::Fuoco;

mcyy::mcyy(QWidget* parent, bool incorporata) : QWidget(parent) {
    setObjectName(QStringLiteral("mcyy"));
    setWindowTitle(QStringLiteral("Registrazione importi non soggetti a registrazione iva"));
    if (!incorporata) {
        controlli::bordofisso(this, Qt::Window);
        cornicefissa(this);
    }
    Label1 = controlli::etichetta(this, QStringLiteral("Label1"), QStringLiteral("Data reg.:"));
    text1 = controlli::campo(this, QStringLiteral("text1"));
    text1->impostamaschera(QStringLiteral("%%/%%/%%%%"));
    Label20 = controlli::etichetta(this, QStringLiteral("Label20"), QStringLiteral("Causale:"));
    text20 = controlli::campo(this, QStringLiteral("text20"), 30);
    Label6 = controlli::etichetta(this, QStringLiteral("Label6"), QStringLiteral("Importo:"));
    // As in the rows of the other screens, euro gives six digits and two decimals, while lire
    // gives nine digits and none.
    text6 = euro == 1 ? controlli::numero(this, QStringLiteral("text6"), 6, 2, true)
                      : controlli::numero(this, QStringLiteral("text6"), 9, 0, true);
    Label5 = controlli::etichetta(this, QStringLiteral("Label5"), QStringLiteral("Conto:"));
    text5 = controlli::campo(this, QStringLiteral("text5"), 30);
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Registra"));
    Command4 = controlli::pulsante(this, QStringLiteral("Command4"), QStringLiteral("&Annulla"));
    Frame1 = new QGroupBox(QStringLiteral("Registro iva"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* registri = new QVBoxLayout(Frame1);
    const QString nomi[] = {QStringLiteral("Acquisti"), QStringLiteral("Vendite"), QStringLiteral("Corrispettivi")};
    for (int n = 0; n < 3; ++n) {
        // Names count from 1 and indexes from 0: Option[0] is Option1, "Acquisti".
        Option[size_t(n)] = controlli::opzione(Frame1, QStringLiteral("Option%1").arg(n + 1), nomi[n]);
        registri->addWidget(Option[size_t(n)]);
    }
    // Radio buttons in one group box exclude each other, so with one checked from the start there
    // is always a register chosen.
    Option[0]->setChecked(true);

    auto* campi = new QGridLayout;
    int r = 0;
    // The row number grows only in the second addWidget, so a label and its field share a row: the
    // date in row 0, the account in row 3.
    for (auto [l, c] : {std::pair<QLabel*, QWidget*>{Label1, text1}, {Label20, text20}, {Label6, text6},
                        {Label5, text5}}) {
        campi->addWidget(l, r, 0);
        campi->addWidget(c, r++, 1);
    }
    controlli::larghezzafissa(text1, 1300);
    controlli::larghezzafissa(text6, 1700);
    text5->setMinimumWidth(controlli::twip(0, 0, 3500, 0).width());
    auto* sotto = new QHBoxLayout;
    sotto->addWidget(Frame1);
    auto* pulsanti = new QVBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command4);
    sotto->addLayout(pulsanti);
    auto* v = new QVBoxLayout(this);
    v->addLayout(campi);
    v->addLayout(sotto);
    v->setSizeConstraint(QLayout::SetFixedSize);

    // The register buttons come last: Tab goes from the account straight to "&Registra", and the
    // preselected register is passed over.
    const QList<QWidget*> ordine{text1, text20, text6, text5, Command1, Command4, Option[0], Option[1], Option[2]};
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    controlli::ordinedato(this);
    // Only these two fields have entry and exit steps, so the others need no filter.
    for (QWidget* w : {static_cast<QWidget*>(text1), static_cast<QWidget*>(text5)}) w->installEventFilter(this);

    connect(text5, &controlli::CampoTesto::tastogiu, this, [this](int& t, int) {
        // Key 116 is F5, the same account search as in the invoice rows.
        if (t == 116) ricercafacilitata(text5, QStringLiteral("ricerca5"));
    });
    connect(Command1, &QPushButton::clicked, this, &mcyy::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &mcyy::Command4_Click);
    if (!incorporata) controlli::tastipredefiniti(this, nullptr, Command4);
    controlli::installamenumodifica(this);

    // ---- Load ----
    if (!incorporata) controlli::centra(this, 8);
    text1->setFocus();
}

// Purchases is the answer when neither of the other two is checked, so the result is always one of
// the three.
nonsoggetti::Registro mcyy::registro() const {
    if (Option[1]->isChecked()) return nonsoggetti::Registro::vendite;
    if (Option[2]->isChecked()) return nonsoggetti::Registro::corrispettivi;
    return nonsoggetti::Registro::acquisti;
}

// The enumerator's value is the index, so Registro must keep the order of the buttons: purchases
// 0, sales 1, receipts 2. Reordering it would select the wrong button without an error.
void mcyy::impostaregistro(nonsoggetti::Registro r) { Option[size_t(r)]->setChecked(true); }

nonsoggetti::Immissione mcyy::immissione() const {
    nonsoggetti::Immissione r;
    r.datareg = text1->testo();
    r.causale = text20->text();
    // The amount goes over twice, as the text typed and as its number.
    r.importo = text6->text();
    r.valore = text6->valore();
    r.conto = text5->text();
    r.registro = registro();
    return r;
}

// The total of the shared Fuoco is this screen's one amount, text6. Fields that exist only on
// other screens fall to the default and move nothing.
void mcyy::fuoco(Fuoco campo) {
    switch (campo) {
    case Fuoco::datareg: text1->setFocus(); break;
    case Fuoco::causale: text20->setFocus(); break;
    case Fuoco::totale: text6->setFocus(); break;
    case Fuoco::conto: text5->setFocus(); break;
    default: break;
    }
}

bool mcyy::eventFilter(QObject* o, QEvent* e) {
    const bool entrata = controlli::entratanelcampo(e);
    const bool uscita = controlli::uscitadalcampo(e, o);
    if (o == text1) {
        if (entrata) text1_GotFocus();
        else if (uscita) text1_LostFocus();
    } else if (o == text5) {
        if (entrata) statoricercaf5();
        else if (uscita) text5_LostFocus();
    }
    // Passed on in every case, so the fields still handle their own focus events.
    return QWidget::eventFilter(o, e);
}

// Each entry into the date starts again from mascheradata, whatever stood in the field.
void mcyy::text1_GotFocus() { text1->impostatesto(mascheradata); }

void mcyy::text1_LostFocus() {
    QString data = text1->testo();
    const bool valida = registrazioni::escedatareg(data);
    // The field gets the text as escedatareg left it, before a refused date takes the focus back.
    text1->impostatesto(data);
    if (!valida) text1->setFocus();
}

void mcyy::text5_LostFocus() {
    // Cleared before the check, so the F5 hint disappears even when the account is refused; a
    // refusal then brings the focus back.
    puliscistato();
    if (registrazioni::contoammesso(text5->text())) return;
    ui::beep();
    text5->setFocus();
}

// The checks run first and the questions after them, so the user is not asked to confirm an entry
// that would be refused. A negative answer leaves the fields as typed and nothing posted.
void mcyy::Command1_Click() {
    nonsoggetti::Immissione r = immissione();
    const registrazioni::Esito e = controlla(r);
    // Done for a refused entry too, so the field agrees with the date in r.
    text1->impostatesto(r.datareg);
    if (!e.superato) {
        registrazioni::mostra(e);
        fuoco(e.campo);
        return;
    }
    // Then a next year opened already, which will not follow it.
    if (!confermata(r) || !registrazioni::confermaavvisi(avvisoannoaperto())) return;
    // A posting that failed was reported; what is typed stays, to try again.
    if (nonsoggetti::registra(r, sostituita()).registrata) registrata();
}

// The register chosen is not reset, so several entries for the same one can follow each other. The
// focus returns to the date, where the next entry begins.
void mcyy::registrata() {
    text20->clear();
    text6->clear();
    text5->clear();
    text1->setFocus();
}

// Closes without posting; what was typed is not written.
void mcyy::Command4_Click() { close(); }
