#pragma once
// `VIVA` "Situazione Iva": the VAT position of a month or a quarter on
// screen (balance carried in, purchases, sales and receipts VAT, the credit
// or debit), nothing printed or stored.
#include <array>
#include <memory>

#include "shell/cornice.h"

class QLabel;
class QPushButton;
class SceltaPeriodo;

class VIVA : public FinestraFissa {
    Q_OBJECT
public:
    explicit VIVA(QWidget* parent = nullptr);
    ~VIVA() override;

public slots:
    void Command1_Click();
    void Command2_Click();

private:
    std::unique_ptr<SceltaPeriodo> periodo_;
    QLabel* Label5 = nullptr;
    std::array<QLabel*, 5> valori_{};  // Label6 ... Label10
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
};
