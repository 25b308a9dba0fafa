/*
 * Puts a dialog in front of ricostruisciprogressivi and feeds its bar from that function's
 * callback. The constructor only builds the widgets and ties the two buttons to their slots.
 * Confirming gets the bar's maximum from massimoricostruzione, then runs the rebuild inside the
 * slot itself, so the dialog is accepted only after the call has returned.
 */
#include "warehouse/ricmag.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "archives/avvisi.h"
#include "archives/riporti.h"
#include "platform/controls/finestre.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"
#include "warehouse/ricostruzione.h"

RICMAG::RICMAG(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RICMAG"));
    setWindowTitle(QStringLiteral("Ricostruzione progressivi magazzino"));
    controlli::bordofisso(this, Qt::Dialog);
    cornicefissa(this);
    Label1 = controlli::etichetta(this, QStringLiteral("Label1"),
                                  QStringLiteral("Ricostruzione dei progressivi del magazzino"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: blue"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setMinimumWidth(controlli::twip(0, 0, 4500, 0).width());
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    Command1->setDefault(true);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(ProgressBar1);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    // The layout holds the dialog at its size hint, so the user cannot resize it.
    v->setSizeConstraint(QLayout::SetFixedSize);
    connect(Command1, &QPushButton::clicked, this, &RICMAG::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &RICMAG::Command2_Click);
    controlli::centra(this, 2);
}

void RICMAG::Command1_Click() {
    // The stock a next year opened already started from does not follow a
    // correction made here.
    if (!confermaavvisi(avvisoannoaperto())) return;
    ui::impostapuntatore(ui::clessidra);
    // A counter of 250 gives 500; 0, for an empty or unreadable counter, falls back to the bar's
    // own maximum, the 100 set in the constructor.
    const qint64 doppio = massimoricostruzione();
    const qint64 massimo = doppio != 0 ? doppio : ProgressBar1->maximum();
    {
        // The callback holds progresso by reference, so it must outlive the call; the block then
        // destroys it before the pointer is restored.
        ui::Progresso progresso(this, {}, ProgressBar1);
        ricostruisciprogressivi([&progresso, massimo](qint64 conteggio) {
            // Beyond its maximum the bar stays full.
            progresso.avanza(std::min(conteggio, massimo), massimo);
        });
    }
    ui::impostapuntatore(ui::normale);
    accept();
}

// Closing this way ends the dialog as rejected, where a finished run ends it as accepted.
void RICMAG::Command2_Click() { close(); }
