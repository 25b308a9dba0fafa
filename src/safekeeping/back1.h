#pragma once
// "Backup archivi" and "Ripristino archivi": the archives of a company year
// with the installation archives (or every archive of the directory) into a
// zip file, and back. Both modal; the five archives of the company year in
// use are closed around the zip work and always reopened.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class Back1 : public QDialog {
    Q_OBJECT
public:
    explicit Back1(QWidget* parent = nullptr);
    void done(int r) override;

private slots:
    void Combo1_Click();
    void Combo2_Click();
    void Check3_Click();
    void Command1_Click();

private:
    QComboBox* Combo1;
    QComboBox* Combo2;
    QLineEdit* text1;
    QCheckBox* Check1;
    QCheckBox* Check3;
    QProgressBar* ProgressBar1;
    QPushButton* Command1;
    QPushButton* Command2;
};

class Back2 : public QDialog {
    Q_OBJECT
public:
    explicit Back2(QWidget* parent = nullptr);
    void done(int r) override;

private slots:
    void Command1_Click();
    void Command2_Click();
    void Option_Click();

private:
    QLineEdit* text1;
    QLineEdit* text2;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QCheckBox* Check1;
    QProgressBar* ProgressBar1;
    QLabel* Label3;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
};
