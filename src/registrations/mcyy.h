#pragma once
// `mcyy` "Registrazione importi non soggetti a registrazione iva": an amount
// outside VAT into the purchase, sales or receipts register, one row per
// registration; open for any number of them. The same screen, embedded,
// is the revision's (mcyy2).
#include <QWidget>

#include <array>

#include "registrations/nonsoggetti.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace controlli {
class CampoNumerico;
class CampoTesto;
}  // namespace controlli

class mcyy : public QWidget {
    Q_OBJECT
public:
    // `incorporata`: inside the revision dialog, without a frame of its own.
    explicit mcyy(QWidget* parent = nullptr, bool incorporata = false);

    QLabel *Label1, *Label20, *Label6, *Label5;
    controlli::CampoTesto *text1, *text20, *text5;
    controlli::CampoNumerico* text6;
    QPushButton *Command1, *Command4;
    QGroupBox* Frame1;
    std::array<QRadioButton*, 3> Option{};   // Option1 .. Option3

    nonsoggetti::Registro registro() const;
    void impostaregistro(nonsoggetti::Registro r);
    nonsoggetti::Immissione immissione() const;
    void fuoco(registrazioni::Fuoco campo);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    virtual void text1_GotFocus();
    // The row a revision replaces (none for a new one).
    virtual const nonsoggetti::Caricata* sostituita() const { return nullptr; }
    // After the checks of "&Registra", before the posting: false stops it,
    // nothing written (a revision's warning answered "Annulla").
    virtual bool confermata(const nonsoggetti::Immissione&) { return true; }
    // After a registration: causale, amount and account emptied, the
    // register kept, the focus on the date.
    virtual void registrata();

protected slots:
    virtual void Command1_Click();
    virtual void Command4_Click();

private:
    void text1_LostFocus();
    void text5_LostFocus();
};
