#pragma once
// "Scelta moduli di stampa": the layout each print code of the company uses.
#include <QWidget>

#include <array>

class QComboBox;
class QPushButton;

class SCELTAMO : public QWidget {
    Q_OBJECT
public:
    explicit SCELTAMO(QWidget* parent = nullptr);

    // Combo1(1) ... Combo1(11); element 0 is not used.
    std::array<QComboBox*, 12> Combo1{};
    QPushButton* Command1;
    QPushButton* Command2;

private:
    // What each list showed when the window loaded.
    std::array<QString, 12> mostrati_;

private slots:
    void Command1_Click();
    void Command2_Click();
};
