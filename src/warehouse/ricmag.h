#pragma once
// "Ricostruzione progressivi magazzino": runs the rebuild of the article
// progressives, its bar following the reads of "mm" and "xx", and closes.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class RICMAG : public QDialog {
    Q_OBJECT
public:
    explicit RICMAG(QWidget* parent = nullptr);

    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QPushButton* Command1;
    QPushButton* Command2;

private slots:
    void Command1_Click();
    void Command2_Click();
};
