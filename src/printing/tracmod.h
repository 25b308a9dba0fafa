#pragma once
// "Stampa tracciato per modulo": a sheet of numbered lines and column digits
// (printing/righello.h) on which a layout is drafted on paper.
#include <QWidget>

namespace controlli {
class CampoNumerico;
}
class QLabel;
class QPushButton;
class SuperficieStampa;

class TRACMOD : public QWidget {
    Q_OBJECT
public:
    explicit TRACMOD(QWidget* parent = nullptr);

    QLabel* Label1;
    controlli::CampoNumerico* Text1;
    QLabel* Label2;
    controlli::CampoNumerico* text2;
    QPushButton* Command1;
    QPushButton* Command2;
    SuperficieStampa* vsPrinter;

private slots:
    void Command1_Click();
    void Command2_Click();
};
