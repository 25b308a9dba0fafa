#pragma once
// `REGCRED` "Registrazione credito Iva anno precedente": the VAT credit the
// working year brings in from the previous one, stored as `saldo`(13).
#include "shell/cornice.h"

class QPushButton;
namespace controlli {
class CampoNumerico;
}

class REGCRED : public FinestraFissa {
    Q_OBJECT
public:
    explicit REGCRED(QWidget* parent = nullptr);

public slots:
    void Command1_Click();
    void Command2_Click();

private:
    controlli::CampoNumerico* text1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
};
