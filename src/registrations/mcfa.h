#pragma once
// "Registrazione fattura acquisto": a supplier's invoice into the purchase
// VAT register under a protocol of counter "prot1", its rows as typed and
// the supplier's deadlines. While it is open the supplier credit note's menu
// entry and toolbar button are off.
#include "registrations/finestraregistrazione.h"

class QCloseEvent;

class MCFA : public FinestraRegistrazione {
    Q_OBJECT
public:
    explicit MCFA(QWidget* parent = nullptr);

protected:
    // The supplier credit note's window (MCCA), the same screen.
    MCFA(registrazioni::Genere genere, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;
    void text1_LostFocus() override;
    void text2_LostFocus() override {}
};
