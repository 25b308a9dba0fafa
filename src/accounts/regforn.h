#pragma once
// "Registrazione fornitore": a new supplier of the chart, with its payment
// condition and notes, under the next code of counter "conto".
#include <QWidget>

class QPushButton;
class AnagraficaNote;

class regforn : public QWidget {
    Q_OBJECT
public:
    explicit regforn(QWidget* parent = nullptr);

    AnagraficaNote* SSTab1;
    QPushButton* Command1;
    QPushButton* Command2;

private slots:
    void Command1_Click();
};
