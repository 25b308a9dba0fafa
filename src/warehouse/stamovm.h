#pragma once
// `STAMOVM` "Stampa movimenti di magazzino": the movements of a date range,
// of one kind, one article and one counterpart when chosen.
#include <QString>

#include <cstddef>

#include "shell/cornice.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace controlli {
class CampoTesto;
}  // namespace controlli

class STAMOVM : public FinestraFissa {
    Q_OBJECT
public:
    explicit STAMOVM(QWidget* parent = nullptr);

    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr,
                 *Option5 = nullptr, *Option6 = nullptr;
    controlli::CampoTesto *text1 = nullptr, *text2 = nullptr, *text3 = nullptr, *text4 = nullptr;
    QLabel *Label4 = nullptr, *Label5 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;

public slots:
    void Command1_Click();
    void Command2_Click();
    void Option_Click();
    void text3_KeyDown(int& codice, int maiuscole);
    void text4_KeyDown(int& codice, int maiuscole);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The selected option: 0 "Tutti" ... 5 "Scarico generico".
    size_t sceltatipo() const;
    // Leaving "Dalla data:": the bare mask becomes today, then the date of
    // the working year is checked (beep, message, focus back).
    bool controllatext1();
    // Leaving "Codice:": an empty field or an existing article.
    bool controllatext3();
    // Leaving the counterpart's field: an empty field or an account of a type
    // the kind accepts, its code into `codiceconto` (beep, focus back).
    bool controllatext4();
};
