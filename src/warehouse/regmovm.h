#pragma once
// "Registrazione movimenti di magazzino": manual stock movements, one at a
// time, each posted to its article.
#include <QWidget>

#include <array>

#include "archives/tracciati.h"

class QLabel;
class QPushButton;
class QRadioButton;
namespace controlli {
class CampoNumerico;
class CampoTesto;
}  // namespace controlli

class REGMOVM : public QWidget {
    Q_OBJECT
public:
    explicit REGMOVM(QWidget* parent = nullptr);

    std::array<QRadioButton*, 9> Option{};  // 1 to 8
    QLabel* Label1;
    QLabel* Label6;
    controlli::CampoTesto *text1, *text2, *text4;
    controlli::CampoNumerico *text3, *text5, *text6, *text7;
    controlli::CampoTesto *sconto1, *sconto2, *sconto3;
    QPushButton *Command1, *Command2, *Command3;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private slots:
    void Option_Click(int n);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

private:
    void text1_LostFocus();
    void text2_GotFocus();
    void text2_LostFocus();
    void text4_GotFocus();
    void text4_LostFocus();
    // The value from quantity, price and discounts into "Valore"; one money
    // cannot hold is refused and the field left (`campo`) keeps the focus.
    void calcolavalore(QWidget* campo);
    QString tipo() const;
    qint16 chiavecodice() const;

    // A value refused at "&Registra" giving the focus to "Valore": the field
    // the focus leaves runs no check of its own (the refusal said what is
    // wrong).
    bool rifiutando_ = false;
    // The value last computed, at the precision of quantity x price, and the
    // text "Valore" showed for it (to the cent, or to the lira): while the
    // field still shows that text the movement takes the value itself, not
    // its cents; a value typed over it is taken as typed.
    double valorecalcolato_ = 0;
    QString testocalcolato_;
    // The party found when its field was last left, the window's own: the
    // account buffer is shared with every pick list and window.
    recconto conto_;
    // The article code the code field received when a barcode or a supplier
    // code found its article: while the field shows it, it is looked up as
    // an article code whatever kind of code is chosen.
    QString codicetrovato_;
};
