#pragma once
// `STAPARM` "Stampa parametrica di magazzino": the warehouse list with the
// columns the user ticks, the articles chosen by category and the two free
// fields.
#include <array>

#include "shell/cornice.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
namespace controlli {
class CampoTesto;
}

class STAPARM : public FinestraFissa {
    Q_OBJECT
public:
    explicit STAPARM(QWidget* parent = nullptr);

    controlli::CampoTesto *text2 = nullptr, *text3 = nullptr, *text4 = nullptr;
    // By box index, 1 to 30; 0, 6 and 12 stay empty.
    std::array<QCheckBox*, 31> Check2{};
    QLabel* Label4 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;

    // The sum of the widths of the ticked columns, as of the last click on a box.
    int larghezzariga = 0;

public slots:
    void calcolalarghezzastampa();
    void Command1_Click();
    void Command2_Click();

private:
    std::array<bool, 31> spunte() const;
};
