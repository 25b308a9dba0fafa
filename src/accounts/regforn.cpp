#include "accounts/regforn.h"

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
#include "shell/cornice.h"
#include "shell/registro.h"

regforn::regforn(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("regforn"));
    setWindowTitle(QStringLiteral("Registrazione fornitore"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    SSTab1 = new AnagraficaNote(this);
    SSTab1->nascondiclienti();
    SSTab1->TEXT7->setObjectName(QStringLiteral("Text7"));
    componiregistrazione(this, SSTab1, Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, &regforn::Command1_Click);
}

void regforn::Command1_Click() {
    if (!SSTab1->accettanuovo()) return;
    // A next year opened already will not have the new party; told before
    // any lock is taken.
    if (!confermaavvisi(avvisoannoaperto())) return;  // what was typed stays
    azzerascritturaconto();
    SSTab1->registraanagrafica(bufpcw);
    bufpcw.mastro = mastrofornitori;
    bufpcw.tipo = tipoconto::fornitore;
    // The name is looked up again at the write: the warning may have stood
    // while another workstation gave it.
    const NuovaVoce esito = inseriscinuovaparte(tipoconto::fornitore);
    if (esito.nomeregistrato) SSTab1->rifiutanome();
    if (esito.codice.isEmpty()) return;  // what was typed stays

    SSTab1->svuota();
    SSTab1->setCurrentIndex(0);
    SSTab1->text1->setFocus();
}

