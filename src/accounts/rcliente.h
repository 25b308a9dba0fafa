#pragma once
// "Registrazione cliente": a new customer of the chart with payment
// condition, discounts, price list, notes and up to 30 destinations.
#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class AnagraficaNote;
namespace controlli {
class CampoTesto;
class Spin;
}  // namespace controlli

class RCLIENTE : public QWidget {
    Q_OBJECT
public:
    explicit RCLIENTE(QWidget* parent = nullptr);

    AnagraficaNote* SSTab1;
    controlli::Spin* Spin;
    QLabel* Label30;
    controlli::CampoTesto *text21, *text22, *text23;
    QPushButton* Command1;
    QPushButton* Command2;

private slots:
    void Spin_Change(int valore);
    void Command1_Click();
    void Command2_Click();

private:
    void mostradestinazione();
    std::array<QString, 31> nomi_, indirizzi_, citta_;
    int destinazione_ = 1;
};
