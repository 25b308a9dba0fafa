/*
 * Shows the VAT position of a chosen period in a fixed window. The constructor lays out the period
 * chooser, five caption and amount pairs and two buttons, and leaves the amounts uncalculated. OK
 * hands the chosen period to liquidazione::situazioneiva and writes its figures into the amount
 * labels. Row order ties the two together: the figure at index i goes to the label that the
 * constructor put on row i.
 */
#include "vat_settlement/viva.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "archives/denaro.h"
#include "archives/variabili.h"
#include "platform/controls/finestre.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "vat_deadlines/campidata.h"
#include "vat_settlement/campiliquidazione.h"
#include "vat_settlement/liquidazione.h"

VIVA::VIVA(QWidget* parent) : FinestraFissa(parent) {
    setObjectName(QStringLiteral("VIVA"));
    setWindowTitle(QStringLiteral("Situazione Iva"));
    cornicefissa(this);
    periodo_ = std::make_unique<SceltaPeriodo>(this);

    auto* griglia = new QGridLayout;
    const char* nomi[] = {"label1", "Label2", "Label3", "Label4", "Label5"};
    const char* didascalie[] = {"Saldo prec.:", "Iva acquisti:", "Iva vendite:", "Iva corrispettivi:", "Iva a credito:"};
    // Room for the widest amount of either currency.
    const int larghezza = fontMetrics().horizontalAdvance(QStringLiteral("-999.999.999.999,99")) * 15 + 10 * 15;
    for (int i = 0; i < 5; ++i) {
        QLabel* d = controlli::etichetta(this, QString::fromLatin1(nomi[i]), QString::fromUtf8(didascalie[i]));
        // The indexes 0 to 4 give the object names Label6 to Label10.
        valori_[std::size_t(i)] = controlli::valore(this, QStringLiteral("Label%1").arg(i + 6), larghezza);
        valori_[std::size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        griglia->addWidget(d, i, 0);
        griglia->addWidget(valori_[std::size_t(i)], i, 1);
        // This caption is kept because Command1_Click rewrites it with the sign of the balance.
        if (i == 4) Label5 = d;
    }
    griglia->setColumnStretch(2, 1);

    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command1->setDefault(true);
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    auto* v = new QVBoxLayout(this);
    v->addLayout(periodo_->riga());
    v->addLayout(griglia);
    v->addWidget(lineapulsanti(this));
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, &VIVA::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &VIVA::Command2_Click);
    controlli::tastipredefiniti(this, Command1, Command2);
    controlli::centra(this, 8);
}

// Defined here because the header only declares SceltaPeriodo, and unique_ptr needs the complete
// type to delete it.
VIVA::~VIVA() = default;

void VIVA::Command1_Click() {
    ui::impostapuntatore(ui::clessidra);
    for (QLabel* l : valori_) l->clear();
    const liquidazione::Situazione s = liquidazione::situazioneiva(periodo_->periodo());
    const QString modello = euro == 1 ? QStringLiteral("###,###,##0.00") : QStringLiteral("##,###,###,##0");
    // Same order as the captions. The last amount loses its sign because its caption carries it:
    // -120.50 shows as 120.50 beside "Iva a debito:". The others keep theirs.
    const double importi[] = {s.saldoprecedente, s.ivaacquisti, s.ivavendite, s.ivacorrispettivi,
                              std::fabs(s.saldoliquidazione)};
    for (std::size_t i = 0; i < valori_.size(); ++i) valori_[i]->setText(formattanumero(importi[i], modello));
    // A balance of zero counts as credit.
    Label5->setText(s.saldoliquidazione >= 0 ? QStringLiteral("Iva a credito:") : QStringLiteral("Iva a debito:"));
    ui::impostapuntatore(ui::normale);
}

void VIVA::Command2_Click() { close(); }
