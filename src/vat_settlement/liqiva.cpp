/*
 * Runs the periodic VAT settlement from one window: it gathers the options, has the result
 * computed, prints or previews it and, when asked, stores it. The period and ventilation controls
 * come from two helper objects, whose layouts are set among the window's own controls.
 * `Command1_Click` drives everything in a fixed order: check the input, compute, write the
 * document, store, then show the preview and close. Refused input or a ventilation that cannot be
 * computed leaves the window open, with nothing printed or stored.
 */
#include "vat_settlement/liqiva.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "archives/variabili.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "printing/antep.h"
#include "printing/documento.h"
#include "vat_deadlines/campidata.h"
#include "vat_settlement/campiliquidazione.h"
#include "vat_settlement/liquidazione.h"

LIQIVA::LIQIVA(QWidget* parent) : FinestraFissa(parent) {
    setObjectName(QStringLiteral("LIQIVA"));
    setWindowTitle(QStringLiteral("Liquidazione Iva"));
    cornicefissa(this);
    periodo_ = std::make_unique<SceltaPeriodo>(this);
    Check4 = casella(this, "Check4", "Intestaz. azienda", true);
    Check3 = casella(this, "Check3", "Antepr. di stampa", false);
    // Starts unchecked to agree with the ventilation fields, which their constructor hides.
    Check2 = casella(this, "Check2", "Ventilazione Iva", false);
    Check1 = casella(this, "Check1", "Definitiva", false);
    ventilazione_ = std::make_unique<CampiVentilazione>(this, "Label2", "Label3");

    auto* Label1 = controlli::etichetta(this, QStringLiteral("Label1"), QStringLiteral("Note:"));
    Text1 = controlli::campo(this, QStringLiteral("Text1"), 80);
    Text2 = controlli::campo(this, QStringLiteral("Text2"), 80);
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command1->setDefault(true);
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));

    auto* caselle = new QVBoxLayout;
    for (QCheckBox* c : {Check4, Check3, Check2, Check1}) caselle->addWidget(c);
    caselle->addStretch();
    auto* centro = new QHBoxLayout;
    centro->addLayout(caselle);
    centro->addLayout(ventilazione_->colonna(), 1);
    auto* note = new QGridLayout;
    note->addWidget(Label1, 0, 0);
    note->addWidget(Text1, 0, 1);
    note->addWidget(Text2, 1, 1);

    auto* v = new QVBoxLayout(this);
    v->addLayout(periodo_->riga());
    v->addLayout(centro);
    v->addLayout(note);
    v->addWidget(lineapulsanti(this));
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    // The window takes its size from the layout and the user cannot change it. It stays steady
    // when `Check2` is clicked because the hidden ventilation fields keep their space.
    v->setSizeConstraint(QLayout::SetFixedSize);

    // `clicked` comes from the user's action and not from `setChecked`: code that changes the box
    // must call `mostra` itself.
    connect(Check2, &QCheckBox::clicked, this, &LIQIVA::Check2_Click);
    connect(Command1, &QPushButton::clicked, this, &LIQIVA::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &LIQIVA::Command2_Click);
    controlli::tastipredefiniti(this, Command1, Command2);
    controlli::installamenumodifica(this);
    controlli::centra(this, 8);
}

// Defined here, where the two helper classes are complete. The header only declares them, and
// their `unique_ptr` members could not be destroyed there.
LIQIVA::~LIQIVA() = default;

void LIQIVA::Check2_Click() { ventilazione_->mostra(Check2->isChecked()); }

// Both ventilation checks come before the hourglass, so their early returns have no pointer to
// restore. The size check comes first, before the amount is read and compared with 0.
void LIQIVA::Command1_Click() {
    liquidazione::OpzioniLiquidazione o;
    o.conventilazione = Check2->isChecked();
    if (ventilazione_->rifiutato(o.conventilazione)) return;
    o.ventilazione = ventilazione_->opzioni();
    if (!importoventilazione(o.conventilazione, o.ventilazione.importo)) return;
    ui::impostapuntatore(ui::clessidra);
    o.periodo = periodo_->periodo();
    o.intestazione = Check4->isChecked();
    o.nota1 = Text1->text();
    o.nota2 = Text2->text();
    o.ineuro = euro == 1;
    const liquidazione::Liquidazione l = liquidazione::liquidazioneperiodica(o);
    // The pointer goes back to normal before the message box. The window stays open with its
    // entries, so the user can correct them and try again.
    if (l.ventilazioneimpossibile) {
        ui::impostapuntatore(ui::normale);
        avvisoventilazione();
        return;
    }
    const bool anteprima = Check3->isChecked();
    // The document is opened, written and finished before `esitodocumento()` is asked how it went.
    iniziadocumento(anteprima);
    scrivipagine({l.righe});
    finiscidocumento();
    // Stored before the preview shows: what the user does there changes
    // nothing, and no lock waits on the preview. Printed straight, a
    // settlement that no printer took is no final one.
    if (Check1->isChecked() && !esitodocumento().mancata())
        liquidazione::memorizzaliquidazione(o.periodo, l.risultato);
    // Restored before the preview, so that the user does not work in it under an hourglass.
    ui::impostapuntatore(ui::normale);
    concludianteprima(anteprima);
    close();
}

void LIQIVA::Command2_Click() { close(); }
