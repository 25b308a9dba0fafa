#pragma once
// "Stampa Piano dei Conti": mastri and accounts with the amounts registered
// on each account, alphabetically or by mastro (revenues first).
#include <QWidget>

class QCheckBox;
class QPushButton;
class QRadioButton;

class STPC : public QWidget {
    Q_OBJECT
public:
    explicit STPC(QWidget* parent = nullptr);

    QRadioButton* Option1;
    QRadioButton* Option2;
    QCheckBox* Check3;
    QPushButton* Command1;
    QPushButton* Command2;

private slots:
    void Command1_Click();
    void Command2_Click();
};
