/*
 * Fits the shared change window, VariazioneParte, to suppliers: Tab from text14 leads to the save
 * button, and compila prepares the record in `bufpcw` for the base to store.
 */
#include "accounts/varforn.h"

#include <QFocusEvent>
#include <QPushButton>

#include "accounts/anagrafica.h"
#include "accounts/pianoconti.h"
#include "archives/archivi.h"
#include "platform/controls/campotesto.h"

varforn::varforn(QWidget* parent)
    : VariazioneParte({QStringLiteral("varforn"), QStringLiteral("Variazione scheda fornitore"),
                       QStringLiteral("Fornitore:"), tipoconto::fornitore, QStringLiteral("ricerca3"),
                       QStringLiteral("Errore"), 1158, false, false,
                       QStringLiteral("Il fornitore")},
                      parent) {
    SSTab1->nascondiclienti();
    SSTab1->text14->installEventFilter(this);
    completa();
}

bool varforn::eventFilter(QObject* o, QEvent* e) {
    // Tab from "Fax" goes on to "&Registra".
    if (o == SSTab1->text14 && e->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(e)->reason() == Qt::TabFocusReason)
        Command1->setFocus();
    return VariazioneParte::eventFilter(o, e);
}

void varforn::compila(const recconto& letto) {
    // Starting from the whole stored record keeps the fields this window does not show; VARCLI
    // starts from an emptied buffer instead.
    bufpcw = letto;
    SSTab1->registraanagrafica(bufpcw);
    bufpcw.classe.clear();
}
