/*
 * Declares the form where one set of option buttons both shows a stored condition and describes a
 * new one. The slots for boxes and instalments are connected to toggled, so they receive the new
 * state and also run when code sets a control.
 */
#pragma once
// `REGPAG`: lists, shows, adds and deletes the payment conditions.
#include <QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class REGPAG : public QWidget {
    Q_OBJECT
public:
    explicit REGPAG(QWidget* parent = nullptr);

public slots:
    void List1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Check1_Click(bool spuntata);
    void Check2_Click(bool spuntata);
    void Check4_Click(bool spuntata);
    void Check3_Click(bool spuntata);
    void rate0_Click(bool selezionata);
    void rate_Click(bool selezionata);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void riempilista();
    void abilitacondizione(bool abilita);

    QLineEdit* text1 = nullptr;
    QListWidget* List1 = nullptr;
    QRadioButton *tipord = nullptr, *tiporb = nullptr;
    std::array<QRadioButton*, 5> rate{};    // rate0 ... rate4
    std::array<QRadioButton*, 5> salto{};   // salto30 ... salto150
    std::array<QRadioButton*, 5> giorno{};  // giornodf, giorno10, giorno15, giorno20, giornofm
    // In order: type, instalments, first instalment, due day. The first is also used to find the
    // type buttons.
    std::array<QGroupBox*, 4> cornici{};
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;
    // True while code changes the list, so that List1_Click is not called.
    bool riempimento_ = false;
};
