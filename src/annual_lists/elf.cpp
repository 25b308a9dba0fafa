/*
 * Lays out the supplier list's window: three boxes in a row for column C, then two labels of its
 * own and Text4 beneath them for column D.
 */
#include "annual_lists/elf.h"

#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"

ELF::ELF(QWidget* parent)
    : FinestraAllegato(parent, Elenco::fornitori, QStringLiteral("ELF"), QStringLiteral("Stampa allegato fornitori"),
                       4830, 3480, QStringLiteral("Codici della tabella iva relativi agli acquisti senza")) {
    Text1->setGeometry(controlli::twip(1200, 840, 495, 360));
    Text2->setGeometry(controlli::twip(2160, 840, 495, 360));
    Text3->setGeometry(controlli::twip(3120, 840, 495, 360));
    // Made before completa, which measures the labels that exist by then and widens the window for
    // the longest.
    Label3 = etichetta(QStringLiteral("Label3"), QStringLiteral("Codice della tabella iva relativo agli acquisti"),
                       controlli::twip(600, 1560, 3855, 255));
    Label4 = etichetta(QStringLiteral("Label4"), QStringLiteral("da riportare nella colonna 'D'"),
                       controlli::twip(960, 1800, 3135, 255));
    Text4->setGeometry(controlli::twip(2160, 2160, 495, 360));
    completa(QStringLiteral("Line2"), QStringLiteral("Line7"), 2640, 840, 2880);
}
