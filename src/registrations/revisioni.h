#pragma once
// The revisions of the other invoice registrations, each its registration
// screen loaded by registration number:
// `MCFA2` "Revisione fattura acquisto", `MCCA2` "Revisione nota di credito
// fornitore" (Escape does nothing in either), `mccv2` "Revisione nota credito
// cliente" (Escape annuls, as "&Elimina").
#include "registrations/finestrarevisione.h"

class MCFA2 : public FinestraRevisione {
    Q_OBJECT
public:
    explicit MCFA2(QWidget* parent = nullptr);
};

class MCCA2 : public FinestraRevisione {
    Q_OBJECT
public:
    explicit MCCA2(QWidget* parent = nullptr);
};

class mccv2 : public FinestraRevisione {
    Q_OBJECT
public:
    explicit mccv2(QWidget* parent = nullptr);
};

// How the registration selector opens them, as aprirevisionefattura.
int aprirevisioneacquisto(const QString& numreg);
int aprirevisionenotacreditofornitore(const QString& numreg);
int aprirevisionenotacreditocliente(const QString& numreg);
