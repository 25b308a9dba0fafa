#pragma once
// "Variazione dati aziendali": name, address, city and VAT number of the
// current company. A child window of the main window.
#include <QWidget>

class QLineEdit;
class QPushButton;

class Regdati : public QWidget {
    Q_OBJECT
public:
    explicit Regdati(QWidget* parent = nullptr);

private slots:
    void Command1_Click();
    void Command2_Click();

private:
    QLineEdit* text1;
    QLineEdit* text2;
    QLineEdit* text3;
    QLineEdit* text4;
    QPushButton* Command1;
    QPushButton* Command2;
    QString nomecaricato;  // the name as loaded: the duplicate check skips it
};
