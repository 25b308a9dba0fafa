/*
 * Adds a payment date and a button to the common deadline list, whose scan and header it supplies
 * for open deadlines.
 */
#pragma once
// `REGPF`: records the payment date of an open deadline.
#include "vat_deadlines/elencoscadenze.h"

class QPushButton;

class REGPF : public ElencoScadenze {
    Q_OBJECT
public:
    explicit REGPF(QWidget* parent = nullptr);

public slots:
    void Command1_Click();

protected:
    Scansione scansione() const override;
    QString intestazione(bool fornitori) const override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The payment date, starting as today's.
    controlli::CampoTesto* text2 = nullptr;
    QPushButton* Command1 = nullptr;
};
