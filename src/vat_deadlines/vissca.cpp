/*
 * Lists open deadlines without any means to change them: the overrides turn the radio button
 * chosen into a scan and a heading for ElencoScadenze.
 */
#include "vat_deadlines/vissca.h"

#include <QListWidget>
#include <QRadioButton>

#include "platform/controls/campotesto.h"

VISSCA::VISSCA(QWidget* parent)
    : ElencoScadenze(QStringLiteral("VISSCA"), QStringLiteral("Scadenzario"),
                     {{"Option1", "Clienti rimesse dirette"},
                      {"Option2", "Clienti ricevute bancarie"},
                      {"Option3", "Fornitori"}},
                     parent) {
    finiscicostruzione(76);
}

Scansione VISSCA::scansione() const {
    // Suppliers are settled first, with one filter for them all; below, customers with Option1
    // unchecked get `aperterb`.
    if (fornitori()) return {true, Filtro::aperte, 500, Coda::tipo};
    return {false, opzione("Option1")->isChecked() ? Filtro::aperterd : Filtro::aperterb, 500, Coda::nessuna};
}

QString VISSCA::intestazione(bool fornitori) const {
    return fornitori ? QStringLiteral(" N. e data fatt.   Fornitore                           Importo  Scadenza ")
                     : QStringLiteral(" N. e data fatt.   Cliente                             Importo  Scadenza ");
}

void VISSCA::azzeraelenco() {
    List1->clear();
    // The starting date goes too, where VARSCA keeps text1.
    text1->impostatesto(QString());
}
