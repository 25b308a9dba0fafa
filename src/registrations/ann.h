#pragma once
// `ANN` "Revisione/annullamento registrazioni": a day's rows of one VAT
// register, and "&Varia" opening the revision form of the chosen row's
// registration. A separate modal window, centred; it writes nothing.
#include <QDialog>

#include <vector>

#include "registrations/selettore.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace controlli {
class CampoTesto;
}

class ANN : public QDialog {
    Q_OBJECT
public:
    explicit ANN(QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QRadioButton *Option1, *Option2, *Option3;
    QLabel *Label1, *Label2;
    controlli::CampoTesto* text1;
    QListWidget* List1;
    QPushButton *Command1, *Command2;

    // The listed rows, line by line.
    const std::vector<selettore::Voce>& voci() const { return voci_; }

public slots:
    void Option_Click();
    void Command1_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void text1_GotFocus();
    void text1_LostFocus();
    selettore::Registro registro() const;
    void svuota();

    std::vector<selettore::Voce> voci_;
    bool centrata_ = false;
};
