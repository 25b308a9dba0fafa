#pragma once
// "Emissione documento da precedente documento": the next stage of a chain
// issued from a document issued earlier. The window looks the previous
// document up, proposes the number, gathers the shipping data and hands
// them to the posting of the stage.
#include <QWidget>

#include <array>

#include "documents/seguito.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace controlli {
class CampoNumerico;
class CampoTesto;
}  // namespace controlli

class PREDOC : public QWidget {
    Q_OBJECT
public:
    explicit PREDOC(QWidget* parent = nullptr);

    // The chain's record key registered last in this window.
    const QString& ultimodocumento() const { return iddocumento_; }

    QGroupBox* Frame1;                        // "Documento precedente"
    std::array<QRadioButton*, 7> Option1{};   // indexes 1, 2, 5, 6
    controlli::CampoTesto* text1;
    QLabel* Label4;                           // the previous date
    QLabel *Label6, *Label7;                  // "Cliente"/"Fornitore", the name
    QGroupBox* Frame2;                        // "Documento da emettere"
    std::array<QRadioButton*, 8> Option2{};   // indexes 4-7
    QLabel *Label2, *Label3;
    controlli::CampoTesto *text2, *text3;
    QGroupBox* Frame3;                        // "Dati spedizione"
    controlli::CampoTesto *text10, *text11, *text12, *aspetto, *text16, *text17, *Riganote;
    controlli::CampoNumerico *text13, *text14, *text15;
    QRadioButton *Option12, *Option13, *Option14, *Option15, *Option16;
    QLabel *Label11, *Label12;                // "Nominativo vettore", "Indirizzo"
    QPushButton *Command1, *Command2, *Command3;
    QLabel* Label9;
    QComboBox* Combo1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Option1_Click(int indice);
    void Option2_Click(int indice);
    void Option12_Click();
    void text1_GotFocus();
    void text1_LostFocus();
    void text2_GotFocus();
    void text2_LostFocus();
    void text3_LostFocus();
    void text13_LostFocus();
    void text16_GotFocus();
    void text16_LostFocus();
    void text17_GotFocus();
    void text17_LostFocus();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    void attivaspedizione();
    void disattivaspedizione();
    void mostraspedizione(const recdocumento& d);
    const TipoSeguito* seguitoscelto() const;
    Seguito raccogli() const;

    qint16 tipoprecedente_ = 0;
    QString idprecedente_;
    QString codiceemissione_;
    bool numerorifiutato_ = false;
    QString iddocumento_;
    QList<QWidget*> spedizione_;  // what the shipping frame enables and disables
};
