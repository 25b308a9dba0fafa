#pragma once
// "Variazione cliente": a customer's data, condition, price list, discounts,
// notes and delivery destinations changed in place under its code.
#include "accounts/variazioneparte.h"

class Destinazioni;

// A discount as its field shows it: 5 -> "+5", -10 -> "-10", 0 -> "".
QString testosconto(qint16 valore);

class VARCLI : public VariazioneParte {
    Q_OBJECT
public:
    explicit VARCLI(QWidget* parent = nullptr);

    Destinazioni* destinazioni;  // `Spin`, `Label30`, `text21` ... `text23`

protected:
    void mostraaltro(const recconto& r) override;
    void svuotaaltro() override;
    void compila(const recconto& letto) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
