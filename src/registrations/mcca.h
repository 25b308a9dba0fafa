#pragma once
// "Registrazione nota di credito fornitore": the purchase invoice's screen
// with the credit note's captions; the amounts go to the register negated
// and no deadlines are written.
#include "registrations/mcfa.h"

class MCCA : public MCFA {
    Q_OBJECT
public:
    explicit MCCA(QWidget* parent = nullptr);
};
