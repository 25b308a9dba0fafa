/*
 * Gathers the options of the annual settlement in a fixed dialog, has `liquidazioneannuale`
 * compute the report and passes its lines on to print or preview. `Command1_Click` runs in stages,
 * input checks, computation, printing, and a stage that fails ends it before the next. The run
 * only reads the archives, so it can be repeated with other options.
 */
#include "vat_settlement/liqiva1.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "companies/dialoghi.h"
#include "archives/variabili.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/ui/ui.h"
#include "printing/documento.h"
#include "vat_deadlines/campidata.h"
#include "vat_settlement/campiliquidazione.h"
#include "vat_settlement/liquidazione.h"

LIQIVA1::LIQIVA1(QWidget* parent) : QDialog(parent) {
    dialogofisso(this, QStringLiteral("LIQIVA1"), QStringLiteral("Liquidazione Iva annuale"));
    auto* Label1 = controlli::etichetta(this, QStringLiteral("Label1"), QStringLiteral("Dati riepilogativi iva ") + annolavoro);
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setMargin(3);
    QPalette colori = Label1->palette();
    colori.setColor(QPalette::WindowText, QColor(0, 0, 192));
    Label1->setPalette(colori);
    QFont grande = Label1->font();
    grande.setPointSizeF(9.75);
    grande.setBold(true);
    Label1->setFont(grande);

    Check3 = casella(this, "Check3", "Intestazione azienda", true);
    Check1 = casella(this, "Check1", "Anteprima di stampa", false);
    Check2 = casella(this, "Check2", "Ventilazione iva ", false);
    ventilazione_ = std::make_unique<CampiVentilazione>(this, "Label3", "Label4");

    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    for (QCheckBox* c : {Check3, Check1, Check2}) v->addWidget(c);
    v->addLayout(ventilazione_->colonna());
    v->addWidget(lineapulsanti(this));
    // Command1 is null until this call sets it, so the connects below must come after.
    chiudidialogo(this, v, Command1, Command2);

    // `clicked` does not fire on `setChecked`: code that sets the box itself must also call
    // `Check2_Click`.
    connect(Check2, &QCheckBox::clicked, this, &LIQIVA1::Check2_Click);
    connect(Command1, &QPushButton::clicked, this, &LIQIVA1::Command1_Click);
    controlli::installamenumodifica(this);
}

// Defined here because the header only forward-declares `CampiVentilazione`, and `unique_ptr`
// needs the complete type to delete it.
LIQIVA1::~LIQIVA1() = default;

void LIQIVA1::Check2_Click() { ventilazione_->mostra(Check2->isChecked()); }

void LIQIVA1::Command1_Click() {
    liquidazione::OpzioniLiquidazione o;
    o.conventilazione = Check2->isChecked();
    if (ventilazione_->rifiutato(o.conventilazione)) return;
    o.ventilazione = ventilazione_->opzioni();
    if (!importoventilazione(o.conventilazione, o.ventilazione.importo)) {
        // In lire the window stays as typed; in euro it closes all the same.
        if (euro == 1) reject();
        return;
    }
    ui::impostapuntatore(ui::clessidra);
    o.intestazione = Check3->isChecked();
    // Chooses the rounding: in lire a register total of 2,600 counts as 3,000, in euro it stays
    // 2,600.
    o.ineuro = euro == 1;
    const liquidazione::Liquidazione l = liquidazione::liquidazioneannuale(o);
    // Happens when the ventilation base is not positive, for example a single slot with taxable
    // 100 and VAT -120. `righe` is then empty, so nothing is printed and the dialog stays open for
    // other options.
    if (l.ventilazioneimpossibile) {
        ui::impostapuntatore(ui::normale);
        avvisoventilazione();
        return;
    }
    stampapagine({l.righe}, Check1->isChecked());
    accept();
}
