#pragma once
// "Annullamento voce del piano dei conti" and its confirmation `anpc1`: an
// entry is deleted only when no account hangs on it and no VAT register row
// of the year refers to it.
#include <QDialog>

class QLabel;
class QPushButton;
namespace controlli { class CampoTesto; }

class anpc : public QDialog {
    Q_OBJECT
public:
    explicit anpc(QWidget* parent = nullptr);

    controlli::CampoTesto* text1;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int esito) override;

private slots:
    void text1_LostFocus();
    void text1_KeyDown(int& codice, int maiuscole);
    void Command1_Click();
    void Command2_Click();

private:
    // Looks the name up (name to `appoggio`, code to `appoggio2`) and refuses
    // a missing or predefined entry. True when it may be deleted.
    bool controllanome();
};

class anpc1 : public QDialog {
    Q_OBJECT
public:
    explicit anpc1(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Command1;
    QPushButton* Command2;

private slots:
    void Command1_Click();
    void Command2_Click();
};
