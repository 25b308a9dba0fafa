#pragma once
// "Registrazione fattura acquisto": a supplier's invoice into the purchase
// VAT register under a protocol of counter "prot1". The supplier credit note
// window (MCCA) is this screen with its own captions, negated amounts and no
// deadlines.
#include <QWidget>

#include <array>

class QCloseEvent;
class QLabel;
class QPushButton;
namespace controlli {
class CampoNumerico;
class CampoTesto;
}  // namespace controlli

class MCFA : public QWidget {
    Q_OBJECT
public:
    explicit MCFA(QWidget* parent = nullptr);

    QLabel *Label2, *Label3, *Label6;
    controlli::CampoTesto *text1, *text7, *text2, *text3, *text5;
    controlli::CampoNumerico* text6;
    std::array<controlli::CampoTesto*, 9> controp{}, codiva{};
    std::array<controlli::CampoNumerico*, 9> imponibile{}, importoiva{};
    QPushButton *Command1, *Command4;

protected:
    // The credit note's window: its name, caption and captions.
    MCFA(bool notacredito, QWidget* parent);
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private slots:
    void Command1_Click();
    void Command4_Click();

private:
    void text1_GotFocus();
    void text1_LostFocus();
    void text7_GotFocus();
    void text7_LostFocus();
    void text3_GotFocus();
    void text3_LostFocus();
    void text5_LostFocus();
    void controp_LostFocus(int i);
    void codiva_LostFocus(int i);
    void svuota();

    bool notacredito_;
};
