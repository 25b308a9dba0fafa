#pragma once
// "Registrazione nota credito cliente": the sales invoice's screen, its
// register amounts below zero, no deadlines.
#include "registrations/finestraregistrazione.h"

class mccv : public FinestraRegistrazione {
    Q_OBJECT
public:
    explicit mccv(QWidget* parent = nullptr);
};
