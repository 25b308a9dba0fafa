#pragma once
// `VISSCA`: the open deadlines from a due date on, for customers by kind of
// payment or for suppliers.
#include <QWidget>

class QLabel;
class QListWidget;
class QRadioButton;
namespace controlli {
class CampoTesto;
}

class VISSCA : public QWidget {
    Q_OBJECT
public:
    explicit VISSCA(QWidget* parent = nullptr);

public slots:
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void azzeraelenco();
    void carica();

    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr;
    controlli::CampoTesto* text1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* List1 = nullptr;
};
