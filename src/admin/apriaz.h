#pragma once
// "Apertura archivi nuova azienda": registers a company in a free slot of
// the register and creates the archives of its first year. Modal; the chosen
// company stays the current one.
#include <QDialog>

class QLineEdit;
class QPushButton;

class Apriaz : public QDialog {
    Q_OBJECT
public:
    explicit Apriaz(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private slots:
    void Command1_Click();

private:
    void text5_LostFocus();

    QLineEdit* text5;
    QLineEdit* text1;
    QLineEdit* text2;
    QLineEdit* text3;
    QLineEdit* text4;
    QPushButton* Command1;
    QPushButton* Command2;
};
