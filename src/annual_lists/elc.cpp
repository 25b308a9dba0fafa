/*
 * Lays out the customer list's window: three code boxes in a row, the fourth hidden, the rest left
 * to the base class.
 */
#include "annual_lists/elc.h"

#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"

elc::elc(QWidget* parent)
    : FinestraAllegato(parent, Elenco::clienti, QStringLiteral("elc"), QStringLiteral("Stampa allegato clienti"), 4845,
                       2325, QStringLiteral("Codici della tabella iva relativi alle vendite senza")) {
    Text1->setGeometry(controlli::twip(720, 840, 495, 360));
    Text2->setGeometry(controlli::twip(1680, 840, 495, 360));
    Text3->setGeometry(controlli::twip(2640, 840, 495, 360));
    Text4->setGeometry(controlli::twip(3600, 840, 495, 360));
    Text4->hide();
    // Last, because it may shift the boxes from the places set above.
    completa(QStringLiteral("Line2"), QStringLiteral("Line3"), 1560, 1080, 1800);
}
