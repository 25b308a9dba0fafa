/*
 * Builds the window for a warehouse list whose columns the user ticks, and starts that print. The
 * checkboxes come from colonneparametrica, and the box number of each column is its index in
 * Check2, in the ticks and in the grid placement. A click on a box updates the displayed width,
 * while OK reads the ticks afresh through spunte, builds the pages and prints them.
 */
#include "warehouse/staparm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "printing/documento.h"
#include "warehouse/campiselezione.h"
#include "warehouse/parametrica.h"

namespace {

// The price lists 1 to 50, each after a blank; list 1 shown. The user may
// type any text as well.
QComboBox* combolistini(QWidget* padre, const char* nome) {
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromLatin1(nome));
    controlli::elencoscrivibile(c);
    // The leading blank is part of the item text and reaches the print selection with it.
    for (int n = 1; n <= 50; ++n) c->addItem(QLatin1Char(' ') + QString::number(n));
    c->setCurrentIndex(0);
    return c;
}

}  // namespace

STAPARM::STAPARM(QWidget* parent) : FinestraFissa(parent) {
    setObjectName(QStringLiteral("STAPARM"));
    setWindowTitle(QStringLiteral("Stampa parametrica di magazzino"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);

    auto* selezione = new QGroupBox(QStringLiteral("Selezione "), this);
    // The fields are created inside the group box; the window keeps the pointers so that
    // Command1_Click can read them.
    const CampiSelezione c = campiselezione(selezione);
    text2 = c.text2;
    text3 = c.text3;
    text4 = c.text4;
    selezione->setLayout(c.layout);

    auto* stampa = new QGroupBox(QStringLiteral("Stampa"), this);
    auto* griglia = new QGridLayout(stampa);
    for (const ColonnaMagazzino& k : colonneparametrica()) {
        auto* b = new QCheckBox(QString::fromUtf8(k.didascalia), stampa);
        b->setObjectName(controlli::nomeriga("Check2", k.casella));
        // Numbers without a column keep their null pointer, which spunte allows for.
        Check2[size_t(k.casella)] = b;
        connect(b, &QCheckBox::clicked, this, &STAPARM::calcolalarghezzastampa);
        // Three columns: 1 to 11, 13 to 22, 23 to 30.
        const int colonna = k.casella <= 11 ? 0 : k.casella <= 22 ? 1 : 2;
        // Box 6 does not exist, so the boxes after it move up one row: box 5 is in row 4 and box 7
        // in row 5. The other two columns start again from row 0 at boxes 13 and 23.
        const int riga = colonna == 0 ? k.casella - 1 - (k.casella > 6) : colonna == 1 ? k.casella - 13 : k.casella - 23;
        // Doubling leaves a free grid column beside each column of boxes: 0, 2 and 4 hold boxes.
        griglia->addWidget(b, riga, colonna * 2);
    }
    Label4 = controlli::etichetta(stampa, QStringLiteral("Label4"));
    // Changes a copy of the label's own palette, so the other colours stay as they are.
    QPalette blu = Label4->palette();
    blu.setColor(QPalette::WindowText, Qt::blue);
    Label4->setPalette(blu);
    // Row 10 is the first one free below box 11, which sits in row 9.
    griglia->addWidget(Label4, 10, 0);
    Combo1 = combolistini(stampa, "Combo1");
    Combo2 = combolistini(stampa, "Combo2");
    // Each price list selector stands beside its box: 29 is in row 6 and 30 in row 7, both in grid
    // column 4, so the selectors take column 5.
    griglia->addWidget(Combo1, 29 - 23, 5);
    griglia->addWidget(Combo2, 30 - 23, 5);

    Check1 = new QCheckBox(QStringLiteral("Anteprima di stampa"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(selezione);
    v->addWidget(stampa);
    v->addWidget(Check1);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);
    connect(Command1, &QPushButton::clicked, this, &STAPARM::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &STAPARM::Command2_Click);
    Command1->setDefault(true);
    controlli::tastipredefiniti(this, Command1, Command2);
    controlli::installamenumodifica(this);
    controlli::centra(this, 8);
}

// Returns the ticks under the same numbers as the boxes. A number without a box counts as not
// ticked, and the null test must come before isChecked.
Spunte STAPARM::spunte() const {
    Spunte s{};
    for (size_t i = 0; i < Check2.size(); ++i) s[i] = Check2[i] && Check2[i]->isChecked();
    return s;
}

// Recounts from all the boxes instead of adding or subtracting one width, so the figure cannot
// drift from the ticks.
void STAPARM::calcolalarghezzastampa() {
    larghezzariga = larghezzastampa(spunte());
    Label4->setText(QString::number(larghezzariga));
}

void STAPARM::Command1_Click() {
    // Set before the pages are built, since that happens within this call and not in the print
    // surface.
    ui::impostapuntatore(ui::clessidra);
    SceltaParametrica s;
    s.spunte = spunte();
    // Passed on as text, either a list item such as " 3" or whatever the user typed; it is not
    // converted or checked here.
    s.listino1 = Combo1->currentText();
    s.listino2 = Combo2->currentText();
    s.categoria = text2->text();
    s.libero1 = text3->text();
    s.libero2 = text4->text();
    // Currency and price decimals are copied from the shared settings at each print, so the
    // selection carries the values in force at that moment.
    s.ineuro = euro == 1;
    s.decimaliprezzo = bufparamr.decimaliprezzo;
    stampapagine(pagine_parametrica(s), Check1->isChecked());
    ui::impostapuntatore(ui::normale);
    text2->setFocus();
}

void STAPARM::Command2_Click() { close(); }
