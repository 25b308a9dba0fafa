#pragma once
// "Scelte iniziali": the company and working year to work on.
//
// Run it with exec(). Accepted: the choice is made (codazienda, annolavoro,
// mascheradata, contoricavi, bufdatazr, hpr/hct/hpc open, status-bar panels 4
// and 8 set). Rejected: the user closed the window from its close box, and
// the program must end at once without the exit steps ("www" is not
// written). Escape does not close it.
#include <QDialog>

class QComboBox;
class QPushButton;

class Scelta : public QDialog {
    Q_OBJECT
public:
    explicit Scelta(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private slots:
    void Combo1_Click();
    void Combo1_LostFocus();
    void Command1_Click();

private:
    void elencaanni(qint16 posizione);
    void archivinonaperti();

    QComboBox* Combo1;
    QComboBox* Combo2;
    QPushButton* Command1;
};

// Looks the revenue account (its name in the parameters) up in "pc" of the
// current year: `contoricavi` gets its code, or "" after a beep and the
// warning. Start-up runs it once more after the choice.
void cercacontoricavi();

// A beep and the warning that the revenue account of the parameters is not
// in the chart of accounts.
void avvisoricavi();

// True when `contoricavi` is the code of an account of "pc"; otherwise the
// warning above. Asked first by every posting that writes sales VAT rows,
// whose counterpart it is: without it nothing is locked or written.
bool contoricaviregistrato();
