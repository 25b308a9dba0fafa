#include "accounts/rcliente.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "accounts/anagrafica.h"
#include "accounts/parti.h"
#include "accounts/pianoconti.h"
#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/riporti.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/spin.h"
#include "platform/ui/ui.h"

RCLIENTE::RCLIENTE(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RCLIENTE"));
    setWindowTitle(QStringLiteral("Registrazione cliente"));
    controlli::bordofisso(this, Qt::Window);
    SSTab1 = new AnagraficaNote(this);

    destinazioni = new Destinazioni(SSTab1);
    Spin = destinazioni->Spin;
    Label30 = destinazioni->Label30;
    text21 = destinazioni->text21;
    text22 = destinazioni->text22;
    text23 = destinazioni->text23;
    SSTab1->addTab(destinazioni, QStringLiteral("Destinaz. merce"));

    componiregistrazione(this, SSTab1, Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, &RCLIENTE::Command1_Click);
}

void RCLIENTE::Command1_Click() {
    if (!SSTab1->accettanuovo()) return;
    // A next year opened already will not have the new party; told before
    // any lock is taken.
    if (!confermaavvisi(avvisoannoaperto())) return;  // what was typed stays
    azzerascritturaconto();
    SSTab1->registra(bufpcw);
    bufpcw.mastro = mastroclienti;
    bufpcw.tipo = tipoconto::cliente;
    destinazioni->registra(bufpcw);
    // The name is looked up again at the write: the warning may have stood
    // while another workstation gave it.
    const NuovaVoce esito = inseriscinuovaparte(tipoconto::cliente);
    if (esito.nomeregistrato) SSTab1->rifiutanome();
    if (esito.codice.isEmpty()) return;  // what was typed stays

    SSTab1->svuota();
    destinazioni->svuota();
    SSTab1->setCurrentIndex(0);
    SSTab1->text1->setFocus();
}

