#pragma once
// "Trasferimento scadenzari": carries the unpaid customer and supplier
// deadlines of the previous year into the working year, once per company
// year. Modal.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class Trapa : public QDialog {
    Q_OBJECT
public:
    explicit Trapa(QWidget* parent = nullptr);

private slots:
    void Command1_Click();

private:
    QCheckBox* Check1;
    QPushButton* Command1;
    QPushButton* Command2;
};
