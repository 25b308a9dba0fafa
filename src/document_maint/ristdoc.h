#pragma once
// "Ristampa documento": an issued document printed again through its
// layout, after its shipping data (delivery and return notes, accompanying
// invoices) have been corrected and written back into its record. What was
// not corrected prints as the document's first print did.
#include <QWidget>

#include <vector>

#include "documents/registrazione.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace controlli {
class CampoNumerico;
class CampoTesto;
}

// Position of the rewrite of the record in the error reports.
inline constexpr qint16 posizioneriscritturaristampa = 1411;

// The shipping frame's values with the note line.
struct SpedizioneRistampa {
    DatiSpedizione dati;
    QString riganote;
};

// Writes into the record of kind `tipo` and number `numero` the shipping
// fields (and note line) whose value in `nuova` differs from the one in
// `mostrata`, what the window showed of the record: read again inside one
// transaction of "xx" under its record lock, every other field stays as
// stored now, and nothing is written when nothing differs. `chiave` gets
// the record's key. False, with nothing written, when no document of that
// kind has the number (a beep) or a write fails (reported).
bool riscrivispedizione(qint16 tipo, const QString& numero, const SpedizioneRistampa& mostrata,
                        const SpedizioneRistampa& nuova, QString& chiave);

class RISTDOC : public QWidget {
    Q_OBJECT
public:
    explicit RISTDOC(QWidget* parent = nullptr);

    std::vector<QRadioButton*> opzioni;  // in the order of opzionidocumento()
    controlli::CampoNumerico* text3;
    QLabel *Label4, *Label5;
    QGroupBox* Frame2;  // "Dati spedizione"
    QRadioButton *Option12, *Option13, *Option14, *Option15, *Option16;
    controlli::CampoTesto *text10, *text11, *text12, *aspetto, *text16, *text17, *Riganote;
    controlli::CampoNumerico *text13, *text14, *text15;
    QCheckBox* Check1;
    QComboBox* Combo2;
    QPushButton *Command1, *Command2;

    QString documentocaricato;  // key of the document read last
    QString siglatipo;          // its print code

    void text3_GotFocus();
    void text3_LostFocus();
    void text13_LostFocus();
    void text16_GotFocus();
    void text16_LostFocus();
    void text17_GotFocus();
    void text17_LostFocus();
    void Command1_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void opzione_Click(size_t k);
    void vettore_Click();
    void azzeranumero();
    bool caricadocumento();
    void attivaspedizione();
    void disattivaspedizione();
    SpedizioneRistampa spedizione() const;
    qint16 tiposcelto() const;

    QList<QWidget*> campispedizione_;
    QList<QWidget*> vettore_;  // carrier name and address with their captions
    qint16 tipocaricato_ = 0;
    QString numerocaricato_;
    recdocumento caricato_;          // the record read last
    SpedizioneRistampa mostrata_;    // what the frame showed of it
};
