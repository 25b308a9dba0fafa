#pragma once
// `REGSCA`: enters one customer or supplier deadline by hand.
#include "shell/cornice.h"

class QLabel;
class QPushButton;
class QRadioButton;
namespace controlli {
class CampoNumerico;
class CampoTesto;
}  // namespace controlli

class REGSCA : public FinestraFissa {
    Q_OBJECT
public:
    explicit REGSCA(QWidget* parent = nullptr);

public slots:
    void Option1_Click();
    void Option2_Click();
    void Command1_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ricercanome();
    void lasciatext1();
    // The party's account by name: its code into `codiceconto`; true when it
    // exists and is of the chosen side.
    bool contodellato(bool& esiste);

    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr;
    QLabel* Label1 = nullptr;
    controlli::CampoTesto* text1 = nullptr;
    controlli::CampoNumerico* text2 = nullptr;
    controlli::CampoTesto* text3 = nullptr;
    controlli::CampoNumerico* text4 = nullptr;
    controlli::CampoTesto* text5 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
};
