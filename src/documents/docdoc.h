#pragma once
// "Documento scarico interno/corrispettivo ric.fiscale": a till receipt
// typed article after article and registered in one step. The lines live in
// the line arrays as they are added; the list only shows them.
#include <QWidget>

#include <array>

#include "documents/corrispettivo.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
namespace controlli {
class CampoNumerico;
class CampoTesto;
class IntestazioneColonne;
}  // namespace controlli

class DOCDOC : public QWidget {
    Q_OBJECT
public:
    explicit DOCDOC(QWidget* parent = nullptr);

    // The lines as added (1 to the number of list lines).
    const std::array<RigaDocumento, 101>& righe() const { return c_.righe; }
    // The VAT slots read from the table when the window loaded.
    const std::array<SlotIva, 25>& slot() const { return c_.iva; }
    // The key of the document registered last.
    const QString& ultimodocumento() const { return iddocumento_; }

    QGroupBox *Frame1, *Frame2;
    QLabel *Label1, *Label2, *Label3, *Label4;
    controlli::CampoNumerico* text1;
    controlli::CampoTesto* text2;
    QComboBox* Combo1;
    controlli::CampoNumerico* Sconto1;
    QCheckBox* Check1;
    QLabel *Label6, *Label7, *Label8;
    controlli::IntestazioneColonne* Label9;
    controlli::CampoTesto* Codice;
    QLabel* Label5;
    controlli::CampoNumerico* Quantita;
    QListWidget* List1;
    QLabel *Label10, *Label11, *Label50;
    QPushButton *Command1, *Command2, *Command3, *Command4;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private slots:
    void Codice_GotFocus();
    void Codice_LostFocus();
    void Codice_KeyDown(int& tasto);
    void Codice_KeyPress(int& carattere);
    void Quantita_LostFocus();
    void List1_DblClick();
    void text1_GotFocus();
    void text1_LostFocus();
    void text2_LostFocus();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

private:
    bool ineuro() const;
    int quanterighe() const;
    bool cercaarticolo();
    // The article found at the quantity typed added to the list (not beyond
    // 100 lines: said); false when its amount, or the total with it, is one
    // money cannot hold: said, and the quantity is to be corrected.
    bool aggiungiriga();
    void aggiornatotale();
    void rimuoviriga(int indice);
    void svuotariga();
    void proponinumero();
    void azzeralinee();
    bool registrazione();
    void nuovodocumento();

    Corrispettivo c_;
    QString iddocumento_;
    recarticolo articolo_;   // the article last found
    bool trovato_ = false;   // the code field holds it
};
