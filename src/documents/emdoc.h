#pragma once
// "Emissione documenti": the window in which one document at a time is
// typed and registered. It gathers its fields into the document being
// edited, calls the editor's computations and the registration, and shows
// what they leave.
#include "documents/finestradocumento.h"

namespace controlli {
class PulsanteComando;
}  // namespace controlli

class EMDOC : public FinestraDocumento {
    Q_OBJECT
public:
    explicit EMDOC(QWidget* parent = nullptr);

    // The key of the document registered last in this window.
    const QString& ultimodocumento() const { return iddocumento_; }

    // The lines' page under this window's names.
    QLabel *Label24, *Label25;  // stock and availability of the article entered
    QLabel *Label20, *Label21;  // goods total, document total
    QLabel* Label8;
    QRadioButton *Option21, *Option22, *Option23;  // "Articolo", "Barre", "Fornitore"
    controlli::PulsanteComando *CSCmdBtn1, *CSCmdBtn3;
    // Outside the pages.
    QPushButton *Command1, *Command2, *Command3, *Command4;

public slots:
    // Shown again after start-up loaded it hidden or "&Annulla" hid it: the
    // load's reads of the parameters and of the VAT table once more, so that
    // the next document has what they hold now. The kind chosen last stays;
    // so does what "&Stampa" prints while the company and year are those the
    // document was registered in, and in any other the offer is gone.
    void rileggi();

protected:
    void text1_GotFocus() override;
    void text1_LostFocus() override;
    void text2_LostFocus() override;
    void Form_Activate() override;

private slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void CSCmdBtn1_Click();
    void CSCmdBtn3_Click();

private:
    // True when the document registered last belongs to another company or
    // year than the one chosen now.
    bool documentoaltrove() const;
    // "&Stampa" and its copies withdrawn, the key forgotten.
    void dimenticadocumento();

    QString iddocumento_;
    QString aziendadocumento_, annodocumento_;  // the books `iddocumento_` belongs to
    qint16 tipodocumento_ = 0;
    QString contatoredocumento_;
    bool numerorifiutato_ = false;
};
