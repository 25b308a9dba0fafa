#pragma once
// "Annullamento documento": cancels the last stage of an issued document,
// chosen by kind and number; the party's name is shown at the look-up.
#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace controlli { class CampoNumerico; }

class ANNDOC : public QDialog {
    Q_OBJECT
public:
    explicit ANNDOC(QWidget* parent = nullptr);

    QGroupBox* Frame1;
    std::array<QRadioButton*, 13> Option1{};  // indexes 1, 2, 4, 5, 8-12
    controlli::CampoNumerico* text3;
    QLabel *Label1, *Label2, *Label3;
    QPushButton *Command1, *Command2;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private slots:
    void Option1_Click(int indice);
    void text3_LostFocus();
    void Command1_Click();
    void Command2_Click();

private:
    qint16 indicescelto() const;
};
