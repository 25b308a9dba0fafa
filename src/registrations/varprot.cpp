/*
 * A small window around rinumerazione::rendilibero: it checks the typed protocol, runs the move
 * with a progress display and turns the outcome into a beep, a message or an emptied field. The
 * register itself is touched only by rendilibero.
 */
#include "registrations/varprot.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/controls/camponumerico.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "registrations/rinumerazione.h"
#include "shell/cornice.h"

VARPROT::VARPROT(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VARPROT"));
    setWindowTitle(QStringLiteral("Variazione numero di protocollo registro iva acquisti"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);

    Label1 = controlli::etichetta(this, QStringLiteral("Label1"),
                                  QStringLiteral("Numero di protocollo da rendere libero:"));
    text1 = controlli::numero(this, QStringLiteral("text1"), 5, 0);
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Varia"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    auto* g = new QGridLayout(this);
    g->addWidget(Label1, 0, 0);
    g->addWidget(text1, 0, 1);
    g->addLayout(controlli::rigapulsanti(Command1, Command2), 1, 0, 1, 2);
    connect(Command1, &QPushButton::clicked, this, &VARPROT::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    controlli::tastipredefiniti(this, nullptr, Command2);
    controlli::installamenumodifica(this);

    // ---- Load ----
    controlli::centra(this, 8);
}

// Runs the whole move within the click and returns once its outcome has been shown.
void VARPROT::Command1_Click() {
    const double n = text1->valore();
    // Checked as a double before the cast to qint32, so that an out-of-range value is refused
    // before the archive is opened.
    if (n <= 0 || n > 99999) {
        ui::beep();
        return;
    }
    ui::impostapuntatore(ui::clessidra);
    rinumerazione::Esito esito;
    {
        // The inner block ends the progress display before any message below appears; `esito` is
        // declared outside it to outlive it.
        ui::Progresso progresso(this, QStringLiteral("Protocolli spostati"));
        esito = rinumerazione::rendilibero(qint32(n), progresso.avanzamento());
    }
    ui::impostapuntatore(ui::normale);
    switch (esito) {
    case rinumerazione::Esito::fuorilimite: ui::beep(); return;
    case rinumerazione::Esito::nonregistrato: controlli::rifiuto(QStringLiteral("Protocollo non registrato")); return;
    case rinumerazione::Esito::pieno:
        controlli::rifiuto(QStringLiteral("Il protocollo 99999 è registrato: nessun protocollo può essere spostato"));
        return;
    // rendilibero has already reported the failure, so nothing more is shown.
    case rinumerazione::Esito::fallito: return;
    // Emptied on success alone: after a refusal or a failure the typed number stays, ready to be
    // corrected or tried again.
    case rinumerazione::Esito::fatto: text1->clear(); return;
    }
}
