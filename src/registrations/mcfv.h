#pragma once
// "Registrazione fattura vendita": a sales invoice into the sales VAT
// register, its rows as typed and the customer's deadlines.
#include "registrations/finestraregistrazione.h"

class mcfv : public FinestraRegistrazione {
    Q_OBJECT
public:
    explicit mcfv(QWidget* parent = nullptr);
};
