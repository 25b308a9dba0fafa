#pragma once
// `RIEPCORR` "Riepilogo iva corrispettivi": the receipts issued as documents
// between two dates, one line per VAT rate, with the grand total.
#include <vector>

#include "shell/cornice.h"
#include "vat_registers/registri.h"

class QGridLayout;
class QLabel;
class QPushButton;
namespace controlli {
class CampoTesto;
}

class RIEPCORR : public FinestraFissa {
    Q_OBJECT
public:
    explicit RIEPCORR(QWidget* parent = nullptr);

    // The result lines shown (at least seven, as many as the rates found).
    int righerisultato() const { return int(righe_.size()); }

public slots:
    void Command1_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Riga {
        QLabel *aliquota, *totale, *imponibile, *iva;
    };
    void aggiungiriga();
    void svuota();
    bool esce(controlli::CampoTesto* campo, const QString& vuoto);

    AliquoteRiepilogo aliquote_;
    controlli::CampoTesto *text1 = nullptr, *text2 = nullptr;
    QLabel* Label3 = nullptr;
    QGridLayout* griglia_ = nullptr;
    std::vector<Riga> righe_;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
};
