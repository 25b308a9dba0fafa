#pragma once
// "Registrazione cliente": a new customer of the chart with payment
// condition, discounts, price list, notes and up to 30 destinations.
#include <QWidget>

class QLabel;
class QPushButton;
class AnagraficaNote;
class Destinazioni;
namespace controlli {
class CampoTesto;
class Spin;
}  // namespace controlli

class RCLIENTE : public QWidget {
    Q_OBJECT
public:
    explicit RCLIENTE(QWidget* parent = nullptr);

    AnagraficaNote* SSTab1;
    Destinazioni* destinazioni;
    controlli::Spin* Spin;
    QLabel* Label30;
    controlli::CampoTesto *text21, *text22, *text23;
    QPushButton* Command1;
    QPushButton* Command2;

private slots:
    void Command1_Click();
};
