#pragma once
// `LIQIVA` "Liquidazione Iva": the periodic VAT settlement of a month or a
// quarter, printed or previewed, with the ventilation of takings in place
// of the receipts and, "Definitiva", the result stored for the next period.
#include <memory>

#include "shell/cornice.h"

class QCheckBox;
class QPushButton;
class CampiVentilazione;
class SceltaPeriodo;
namespace controlli {
class CampoTesto;
}

class LIQIVA : public FinestraFissa {
    Q_OBJECT
public:
    explicit LIQIVA(QWidget* parent = nullptr);
    ~LIQIVA() override;

public slots:
    void Check2_Click();
    void Command1_Click();
    void Command2_Click();

private:
    std::unique_ptr<SceltaPeriodo> periodo_;
    std::unique_ptr<CampiVentilazione> ventilazione_;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr;
    controlli::CampoTesto *Text1 = nullptr, *Text2 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
};
