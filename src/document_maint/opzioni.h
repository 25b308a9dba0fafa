#pragma once
// The nine kinds the view and the reprint offer, with the option that
// chooses each one. Kinds 3, 5 and 8 are never issued and have none.
#include <QRadioButton>
#include <QString>

#include <array>
#include <vector>

class QGroupBox;

struct OpzioneDocumento {
    int opzione;           // the option's index: Option1, Option2, Option4 ...
    const char* didascalia;
    qint16 tipo;           // tipodocumento, the number key of "xx"
    const char* codicestampa;
    bool fornitore;        // "Fornitore:" as the party caption after a click
};
const std::array<OpzioneDocumento, 9>& opzionidocumento();

// The frame "Documento" with one option per kind, named `Option<n>` with
// `ultima` as the index of the last ("Corrispettivo"); "Fattura vendita"
// selected. The buttons come back in the table's order.
QGroupBox* cornicetipi(QWidget* parent, int ultima, std::vector<QRadioButton*>& opzioni);

// The five-digit number of a document ("00012"), as the stages store it.
QString numerodocumento(double valore);
