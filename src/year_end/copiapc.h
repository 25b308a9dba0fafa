#pragma once
// "Copia archivi": copies the chart of accounts (optionally with customers
// and suppliers) and the articles of the current company year into another
// company's year. A separate window, not modal: it works under handles of its
// own and leaves the shared ones as they are.
#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;

class Copiapc : public QWidget {
    Q_OBJECT
public:
    explicit Copiapc(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* e) override;

private slots:
    void Combo1_Click();
    void Check4_Click();
    void Command1_Click();

private:
    QComboBox* Combo1;
    QComboBox* Combo2;
    QCheckBox* Check4;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QCheckBox* Check5;
    QPushButton* Command1;
    QPushButton* Command2;
};
