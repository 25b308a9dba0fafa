#pragma once
// "Documento": one document record shown read only for the lists that lead
// to it (customer and supplier cards, open documents). The callers put the
// key in `documentodamostrare` and call azzeravisdoc1, then visualvisdoc1.
#include <QWidget>

class PannelloDocumento;

class VISDOC1 : public QWidget {
    Q_OBJECT
public:
    explicit VISDOC1(QWidget* parent = nullptr);

    PannelloDocumento* pannello;

public slots:
    // Empties the lines and every value; frame and key stay.
    void azzeravisdoc1();
    // Reads the record keyed `documentodamostrare` and adds it to the
    // display; a key no record has closes the window.
    void visualvisdoc1();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// Reads the record with primary key `chiave` into `bufxxr`, opening and
// closing "xx"; false when no record has it.
bool leggidocumentoid(const QString& chiave);
// Seeks number `numero` (five digits) of kind `tipo` into `bufxxr`, opening
// and closing "xx"; `chiave` gets the record's key. False when no document
// of that kind has it.
bool leggidocumentonumero(qint16 tipo, const QString& numero, QString& chiave);
// Reads the account `codice` into `bufpcr`, its name emptied first; false
// when no account has that code.
bool leggiintestatario(const QString& codice);
