#pragma once
// "Registrazione modulo": creates, changes and deletes print layouts. The
// rows are typed under column rulers; fields of the catalogue are appended
// to the row that last had the focus by a double click.
#include <QWidget>

#include <array>
#include <optional>

#include "archives/tracciati.h"

namespace controlli {
class CampoNumerico;
class PulsanteComando;
class Spin;
}  // namespace controlli
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollArea;

class REGMOD : public QWidget {
    Q_OBJECT
public:
    explicit REGMOD(QWidget* parent = nullptr);

    QLabel* Label111;
    QComboBox* Combo1;
    QFrame* Frame1;
    QLabel* Label4;
    controlli::CampoNumerico* text2;
    QLabel* Label5;
    controlli::CampoNumerico* text3;
    QLabel* Label6;
    controlli::CampoNumerico* text4;
    QLabel* Label7;
    controlli::CampoNumerico* text5;
    QLabel* Label2;
    QLabel* Label8;
    QListWidget* List1;
    QListWidget* List2;
    controlli::PulsanteComando* CSCmdBtn1;
    QScrollArea* vsViewPort1;
    QLineEdit* LAB1;
    QLineEdit* LAB2;
    QLineEdit* RTESTA;
    QLineEdit* LAB3;
    QLineEdit* LAB4;
    QLineEdit* RCENTRO;
    QLineEdit* LAB5;
    QLineEdit* LAB6;
    QLineEdit* RCODA;
    QLabel* Label9;
    QLabel* Label11;
    QLabel* Label10;
    controlli::Spin* Spin1;
    QLabel* Label1;
    controlli::Spin* Spin3;
    QLabel* Label3;
    QPushButton* Command1;
    QPushButton* Command4;
    QPushButton* Command2;

    // The rows being edited; index 0 serves nothing.
    std::array<QString, 51> copiatesta;
    std::array<QString, 51> copiacoda;
    // The line box that receives catalogue codes: 0 none yet, 1 RTESTA,
    // 2 RCENTRO, 3 RCODA.
    qint16 casellacodice = 0;
    qint16 caricamento = 0;
    qint16 elencovisibile = 0;

    // The length limit of the three line boxes; -1 while none applies.
    int limiterighe() const { return limite_; }

private slots:
    void Combo1_Click();
    void Command1_Click();
    void Command4_Click();
    void Command2_Click();
    void CSCmdBtn1_Click();
    void List_DblClick(QListWidgetItem* voce);
    void Spin1_Change();
    void Spin3_Change();
    void RTESTA_Change();
    void RCODA_Change();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void elencocodici();
    void aggiungicodice(const QString& didascalia, const QString& codice, const QString& spazio);
    void elencanomi();
    void impostalimite(int n);
    void aggiornalimite(QLineEdit* casella);
    void metti(QLineEdit* casella, const QString& testo);
    bool lasciacampo(controlli::CampoNumerico* campo);
    void pulisci();
    void svuota();
    void rifiutamodulo(const std::optional<recmodulo>& trovato);
    void avvisodanneggiato(const QString& nome);

    // The layout as the name list loaded it, and its name as stored.
    std::optional<recmodulo> caricato_;
    QString nomecaricato_;
    int limite_ = -1;
    bool senzamenu_ = false;
};
