#pragma once
// "Apertura archivi nuovo anno": creates the archive set of the year after
// the working one for the current company, with the chart of accounts and
// the articles carried (stock on hand as the opening stock). Modal; the
// working year stays as it is.
#include <QDialog>

// The procedures this window and the other year-end windows call.
#include "year_end/finanno.h"

class QCheckBox;
class QLabel;
class QPushButton;

class Apanno : public QDialog {
    Q_OBJECT
public:
    explicit Apanno(QWidget* parent = nullptr);

private slots:
    void Command1_Click();

private:
    void giaaperti();

    QLabel* Label1;
    QCheckBox* Check1;
    QPushButton* Command1;
    QPushButton* Command2;
};
