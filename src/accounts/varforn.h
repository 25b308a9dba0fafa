#pragma once
// "Variazione scheda fornitore": a supplier's data, condition and notes
// changed in place under its code.
#include "accounts/variazioneparte.h"

class varforn : public VariazioneParte {
    Q_OBJECT
public:
    explicit varforn(QWidget* parent = nullptr);

protected:
    void compila(const recconto& letto) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
