#pragma once
// `STASCOR` "Stampa articoli fuori scorta": the print of the articles below
// their minimum stock, by category and the two free fields.
#include "shell/cornice.h"

class QCheckBox;
class QPushButton;
namespace controlli {
class CampoTesto;
}

class STASCOR : public FinestraFissa {
    Q_OBJECT
public:
    explicit STASCOR(QWidget* parent = nullptr);

    controlli::CampoTesto *text2 = nullptr, *text3 = nullptr, *text4 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;

public slots:
    void Command1_Click();
    void Command2_Click();
};
