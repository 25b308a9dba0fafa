#pragma once
// `VISSCA`: the open deadlines from a due date on, for customers by kind of
// payment or for suppliers.
#include "vat_deadlines/elencoscadenze.h"

class VISSCA : public ElencoScadenze {
    Q_OBJECT
public:
    explicit VISSCA(QWidget* parent = nullptr);

protected:
    Scansione scansione() const override;
    QString intestazione(bool fornitori) const override;
    void azzeraelenco() override;
};
