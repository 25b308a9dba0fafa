#pragma once
// `LIQIVA1` "Liquidazione Iva annuale": the options of the annual VAT
// settlement of the working year and its print. Modal.
#include <QDialog>

#include <memory>

class QCheckBox;
class QPushButton;
class CampiVentilazione;

class LIQIVA1 : public QDialog {
    Q_OBJECT
public:
    explicit LIQIVA1(QWidget* parent = nullptr);
    ~LIQIVA1() override;

public slots:
    void Check2_Click();
    void Command1_Click();

private:
    std::unique_ptr<CampiVentilazione> ventilazione_;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
};
