#pragma once
// `VARPROT` "Variazione numero di protocollo registro iva acquisti": frees
// one protocol of the purchases VAT register by moving it and every higher
// one up by one. A child window, top at an eighth; not exclusive.
#include <QWidget>

class QLabel;
class QPushButton;
namespace controlli {
class CampoNumerico;
}

class VARPROT : public QWidget {
    Q_OBJECT
public:
    explicit VARPROT(QWidget* parent = nullptr);

    QLabel* Label1;
    controlli::CampoNumerico* text1;
    QPushButton *Command1, *Command2;

public slots:
    void Command1_Click();
};
