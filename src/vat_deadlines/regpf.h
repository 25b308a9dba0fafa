#pragma once
// `REGPF`: records the payment date of an open deadline.
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace controlli {
class CampoTesto;
}

class REGPF : public QWidget {
    Q_OBJECT
public:
    explicit REGPF(QWidget* parent = nullptr);

public slots:
    void Option1_Click();
    void Option3_Click();
    void Command1_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void azzeraelenco();
    void carica();

    QRadioButton *Option1 = nullptr, *Option3 = nullptr;
    controlli::CampoTesto* text1 = nullptr;
    controlli::CampoTesto* text2 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* Command1 = nullptr;
};
