#pragma once
// What the three register windows share: the month frame, the check boxes,
// the progressive number of the sales and purchases windows with their
// final-print mark, "OK" running the register and closing the window.
#include <array>

#include "shell/cornice.h"
#include "vat_registers/registri.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace controlli {
class CampoNumerico;
}

enum class TipoRegistro { vendite, acquisti, corrispettivi };

class FinestraRegistro : public FinestraFissa {
    Q_OBJECT
public:
    FinestraRegistro(TipoRegistro tipo, QWidget* parent);

    // The month ticked, 1-12.
    int meseselezionato() const;

public slots:
    void Command1_Click();
    void Command2_Click();

private:
    TipoRegistro tipo_;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    std::array<QRadioButton*, 12> mese{};
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr;
    controlli::CampoNumerico* text2 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
};
