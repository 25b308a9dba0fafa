#pragma once
// "Riepilogo costi e ricavi" on screen (`RIEP1`) and "Stampa riepilogo
// generale" on paper (`riep2`): the summary of accounts/riepilogo.h.
#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

class RIEP1 : public QWidget {
    Q_OBJECT
public:
    explicit RIEP1(QWidget* parent = nullptr);

    QLabel* Label2;
    QListWidget* List1;
    QLabel* Label1;
    QListWidget* List2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
};

class riep2 : public QWidget {
    Q_OBJECT
public:
    explicit riep2(QWidget* parent = nullptr);

    QCheckBox* Check1;
    QPushButton* Command1;
    QPushButton* Command2;

private slots:
    void Command1_Click();
    void Command2_Click();
};
