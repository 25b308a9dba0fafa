#pragma once
// `STAINV` "Stampa inventario": the stock of the selected articles valued
// at the chosen price.
#include "shell/cornice.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
namespace controlli {
class CampoTesto;
}  // namespace controlli

class STAINV : public FinestraFissa {
    Q_OBJECT
public:
    explicit STAINV(QWidget* parent = nullptr);

    controlli::CampoTesto *text2 = nullptr, *text3 = nullptr, *text4 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;

public slots:
    void Command1_Click();
    void Command2_Click();
};
