#pragma once
// "Registrazione piano dei conti": a new mastro with its class, or a new
// account under a mastro.
#include <QWidget>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace controlli { class CampoTesto; }

class RPC : public QWidget {
    Q_OBJECT
public:
    explicit RPC(QWidget* parent = nullptr);

    QRadioButton* Option1;
    QRadioButton* Option2;
    QGroupBox* Frame2;
    QRadioButton* Option5;
    QRadioButton* Option6;
    QLabel* Label7;
    QListWidget* List1;
    QLabel* Label1;
    controlli::CampoTesto* text1;
    QPushButton* Command1;
    QPushButton* Command3;

private slots:
    void Option1_Click();
    void Option2_Click();
    void Command1_Click();
    void Command3_Click();

private:
    void elencamastri();
};
