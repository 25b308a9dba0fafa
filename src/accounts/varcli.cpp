/*
 * Fits the shared change window, VariazioneParte, to customers. The base finds the party and
 * drives the save; this class adds the destinations tab and fills in what is a customer's own. On
 * a load the base calls svuotaaltro and then mostraaltro; on a save, under the locks, it calls
 * compila, which leaves the new record in `bufpcw`.
 */
#include "accounts/varcli.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QPushButton>

#include "accounts/anagrafica.h"
#include "accounts/pianoconti.h"
#include "archives/archivi.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/spin.h"
#include "platform/ui/ui.h"

QString testosconto(qint16 valore) {
    if (valore == 0) return {};
    return valore > 0 ? QStringLiteral("+") + QString::number(valore) : QString::number(valore);
}

VARCLI::VARCLI(QWidget* parent)
    : VariazioneParte({QStringLiteral("VARCLI"), QStringLiteral("Variazione cliente"), QStringLiteral("Cliente:"),
                       tipoconto::cliente, QStringLiteral("ricerca2"), ui::titoloapplicazione(), 1152, true, true,
                       QStringLiteral("Il cliente")},
                      parent) {
    SSTab1->sconto1->setObjectName(QStringLiteral("Sconto1"));
    destinazioni = new Destinazioni(SSTab1);
    SSTab1->addTab(destinazioni, QStringLiteral("Destinaz. merce"));
    destinazioni->text23->installEventFilter(this);
    // Comes after `destinazioni` is set: completa() installs the event filter on text17, and
    // eventFilter reads `destinazioni` at every event.
    completa();
    SSTab1->Combo1->setCurrentIndex(0);
}

bool VARCLI::eventFilter(QObject* o, QEvent* e) {
    // Tab from the last destination field goes on to "&Registra".
    if (o == destinazioni->text23 && e->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(e)->reason() == Qt::TabFocusReason)
        Command1->setFocus();
    return VariazioneParte::eventFilter(o, e);
}

void VARCLI::mostraaltro(const recconto& r) {
    SSTab1->sconto1->setText(testosconto(r.sconto1));
    SSTab1->sconto2->setText(testosconto(r.sconto2));
    SSTab1->sconto3->setText(testosconto(r.sconto3));
    // A price list beyond the lines shows none, and is kept unless one is chosen.
    SSTab1->Combo1->setCurrentIndex(r.listino >= 0 && r.listino <= 50 ? r.listino : -1);
    destinazioni->carica(r);
    SSTab1->Check1->setChecked(r.automatico == 1);
}

void VARCLI::svuotaaltro() { destinazioni->svuota(); }

void VARCLI::compila(const recconto& letto) {
    // The buffer starts emptied, so a stored field the tabs do not write needs a line of its own
    // here, as `ordinamento` has.
    azzerascritturaconto();
    bufpcw.ordinamento = letto.ordinamento;
    SSTab1->registra(bufpcw);
    // Price list 60 shows as no choice (-1); left so, 60 is written back here, after registra has
    // filled the buffer.
    if (SSTab1->Combo1->currentIndex() < 0) bufpcw.listino = letto.listino;
    bufpcw.mastro = mastroclienti;
    bufpcw.tipo = tipoconto::cliente;
    bufpcw.classe.clear();
    destinazioni->registra(bufpcw);
}
