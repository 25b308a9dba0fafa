/*
 * Turns two dates into a table of receipts by VAT rate with a grand total. The constructor builds
 * the window, puts today in the first date and reads the rates once into `aliquote_`, so every run
 * of this window uses that same table. The event filter tidies a date when its field is left and
 * clears the old results when a field is entered. The OK button fills in missing dates, checks
 * both, hands them to `riepilogocorrispettivi` and copies the returned strings into the labels of
 * `righe_`. That list and the grid grow together and never shrink, so each run clears the labels
 * before filling them.
 */
#include "vat_registers/riepcorr.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "archives/colonne.h"
#include "archives/date.h"
#include "archives/variabili.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "vat_deadlines/campidata.h"

RIEPCORR::RIEPCORR(QWidget* parent) : FinestraFissa(parent) {
    setObjectName(QStringLiteral("RIEPCORR"));
    setWindowTitle(QStringLiteral("Riepilogo iva corrispettivi"));
    cornicefissa(this);
    text1 = campodata(this, QStringLiteral("text1"));
    text2 = campodata(this, QStringLiteral("text2"));
    auto* date = new QFormLayout;
    date->addRow(controlli::etichetta(this, QStringLiteral("Label1"), QStringLiteral("Dalla data:")), text1);
    date->addRow(controlli::etichetta(this, QStringLiteral("Label2"), QStringLiteral("Alla data:")), text2);

    // As many result lines as rates: the first seven under the captions,
    // the others further down the scroll area.
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("risultati"));
    controlli::impostanome(area, QStringLiteral("Riepilogo"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* interno = new QWidget;
    // The grid must be built on `interno`: `aggiungiriga` finds the parent of its new labels
    // through the grid's parent widget.
    griglia_ = new QGridLayout(interno);
    griglia_->setVerticalSpacing(2);
    const char* colonne[] = {"Aliquota", "Totale", "Imponibile", "Iva"};
    for (int c = 0; c < 4; ++c)
        griglia_->addWidget(controlli::etichetta(interno, controlli::nomeriga(colonne[c], 8),
                                                 QString::fromLatin1(colonne[c])),
                            0, c);
    // Needs `griglia_` in place. The panel is not visible yet, so these rows take no explicit show
    // and appear with the window.
    for (int i = 0; i < 7; ++i) aggiungiriga();
    area->setWidget(interno);
    area->setMinimumHeight(8 * 20 + 10);
    Label3 = controlli::etichetta(this, QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* totale = new QHBoxLayout;
    totale->addSpacing(50);
    totale->addWidget(Label3);
    totale->addStretch();

    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command1->setDefault(true);
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    auto* v = new QVBoxLayout(this);
    v->addLayout(date);
    v->addWidget(area);
    v->addLayout(totale);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    setFixedSize(345, 300);

    text1->installEventFilter(this);
    text2->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &RIEPCORR::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &RIEPCORR::Command2_Click);
    controlli::tastipredefiniti(this, Command1, Command2);
    controlli::installamenumodifica(this);
    controlli::centra(this, 8);
    // Only the first date gets a value. The second stays blank until it is left or OK is pressed,
    // and then takes the first date.
    text1->impostatesto(oggi);
    aliquote_ = aliquoteriepilogo();
}

// Appends one line of four labels to the grid and to `righe_`. Grid row 0 holds the captions, so
// entry i of `righe_` sits in grid row i + 1: with seven lines present, n is 8, the labels go in
// row 8 and are named with element 9.
void RIEPCORR::aggiungiriga() {
    QWidget* interno = griglia_->parentWidget();
    const int n = int(righe_.size()) + 1;
    // Element 8 of each column is its caption: the eighth line on is 9, 10...
    const int elemento = n < 8 ? n : n + 1;
    Riga r;
    // Pointers to the members of `r`, in the same order as `colonne`, so that one loop creates the
    // four labels and fills the struct.
    QLabel** celle[] = {&r.aliquota, &r.totale, &r.imponibile, &r.iva};
    const char* colonne[] = {"Aliquota", "Totale", "Imponibile", "Iva"};
    for (int c = 0; c < 4; ++c) {
        *celle[c] = controlli::etichetta(interno, controlli::nomeriga(colonne[c], elemento));
        if (c > 0) (*celle[c])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        griglia_->addWidget(*celle[c], n, c);
        // The layout would show it only from the event loop.
        if (interno->isVisible()) (*celle[c])->show();
    }
    righe_.push_back(r);
}

// Blanks the texts but keeps the lines: after a run with nine rates, one with three leaves six
// blank lines below.
void RIEPCORR::svuota() {
    for (Riga& r : righe_)
        for (QLabel* l : {r.aliquota, r.totale, r.imponibile, r.iva}) l->clear();
    Label3->clear();
}

// Tidies a date field on exit. An untouched mask is replaced by `vuoto`, the text is put back in
// the field even when the check fails, and a failed check returns the focus to the field.
bool RIEPCORR::esce(controlli::CampoTesto* campo, const QString& vuoto) {
    QString d = campo->testo();
    if (d == mascheradata || d == QLatin1String("__/__/____")) d = vuoto;
    const bool valida = controlladataanno(d);
    campo->impostatesto(d);
    if (!valida) campo->setFocus();
    return valida;
}

void RIEPCORR::Command1_Click() {
    const QString primo = text1->testo();
    // The first date must be settled before the second, which copies it. With both fields blank,
    // both become today and the summary covers one day.
    if (datavuota(primo)) text1->impostatesto(oggi);
    if (valnumero(text2->testo()) == 0) text2->impostatesto(text1->testo());
    // Both dates are checked here too: a click does not always pass
    // through the fields' exit.
    for (controlli::CampoTesto* c : {text1, text2}) {
        QString d = c->testo();
        if (!controlladataanno(d)) {
            // The first field that fails gets the focus and the run stops. The hourglass is not on
            // yet and the previous results are not cleared, so there is nothing to restore.
            c->setFocus();
            return;
        }
    }
    ui::impostapuntatore(ui::clessidra);
    svuota();
    // The dates travel as yyyymmdd keys: 5 March 2024 goes as 20240305.
    const RiepilogoCorrispettivi r = riepilogocorrispettivi(aliquote_, dataachiave(text1->testo()), dataachiave(text2->testo()),
                                               euro == 1);
    // Lines are added only when the rates outnumber them: nine rates on the initial seven lines
    // add two, which then stay for later runs.
    if (righe_.size() < r.righe.size()) {
        while (righe_.size() < r.righe.size()) aggiungiriga();
        // Placed now, under the others, not at the next pass of the event loop.
        griglia_->activate();
    }
    // `righe_` is by now at least as long as the result, so the index stays within it. Lines past
    // the last rate remain blank from `svuota`.
    for (std::size_t i = 0; i < r.righe.size(); ++i) {
        righe_[i].aliquota->setText(r.righe[i].aliquota);
        righe_[i].totale->setText(r.righe[i].totale);
        righe_[i].imponibile->setText(r.righe[i].imponibile);
        righe_[i].iva->setText(r.righe[i].iva);
    }
    Label3->setText(r.totale);
    ui::impostapuntatore(ui::normale);
}

void RIEPCORR::Command2_Click() { close(); }

// Entering either date clears the results, so that no totals stand beside dates that may be
// changing. On exit a blank first date becomes today and a blank second one copies the first.
// Every event still goes on to the base class.
bool RIEPCORR::eventFilter(QObject* o, QEvent* e) {
    if ((o == text1 || o == text2) && controlli::entratanelcampo(e)) {
        svuota();
        entratadata(static_cast<controlli::CampoTesto*>(o));
    } else if (o == text1 && controlli::uscitadalcampo(e, o)) {
        esce(text1, oggi);
    } else if (o == text2 && controlli::uscitadalcampo(e, o)) {
        esce(text2, text1->testo());
    }
    return FinestraFissa::eventFilter(o, e);
}
