#pragma once
// `mcfv2` "Revisione fattura vendita": a registered sales invoice loaded by
// its registration number into the sales invoice screen; Escape annuls it
// as "&Elimina" does.
#include "registrations/finestrarevisione.h"

class mcfv2 : public FinestraRevisione {
    Q_OBJECT
public:
    explicit mcfv2(QWidget* parent = nullptr);
};

int aprirevisionefattura(const QString& numreg);
