#pragma once
// `VARSCA`: changes the amount and due date of a deadline, or deletes it.
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace controlli {
class CampoNumerico;
class CampoTesto;
}  // namespace controlli

class VARSCA : public QWidget {
    Q_OBJECT
public:
    explicit VARSCA(QWidget* parent = nullptr);

public slots:
    void Option1_Click();
    void Option3_Click();
    void List1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void azzeraelenco();
    void carica();

    QRadioButton *Option1 = nullptr, *Option3 = nullptr;
    controlli::CampoTesto* text1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* List1 = nullptr;
    controlli::CampoNumerico* text2 = nullptr;
    controlli::CampoTesto* text3 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;
};
