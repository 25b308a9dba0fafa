#pragma once
// `STALIST` "Stampa listino prezzi": the stored prices of one list, for the
// articles the selection takes, in code or description order. The calculated
// print (calclist.h) is the same window with its recomputation fields.
#include <QString>

#include "articles/stampalistino.h"
#include "shell/cornice.h"

class QCheckBox;
class QFormLayout;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
namespace controlli {
class CampoNumerico;
class CampoTesto;
}  // namespace controlli

class FinestraListino : public FinestraFissa {
    Q_OBJECT
public:
    FinestraListino(const QString& nome, const QString& titolo, QWidget* parent = nullptr);

    controlli::CampoNumerico* text1 = nullptr;
    controlli::CampoTesto *text2 = nullptr, *text3 = nullptr, *text4 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QRadioButton *Option4 = nullptr, *Option5 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;

public slots:
    void Command1_Click();
    void Command2_Click();
    void Option1_Click();
    void Option2_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    // The second heading line and the printed price of this print.
    virtual void completa(ParametriListino& p) const = 0;
    // Where a print adds its own fields, and the window's placing once they
    // are there.
    QFormLayout* campi = nullptr;
    // A text field of this window by its name.
    controlli::CampoTesto* campo(const char* nome);
    QVBoxLayout* colonna = nullptr;
    // A column beside it, for fields that would make the window too tall.
    QVBoxLayout* accanto = nullptr;
    void finisci();

private:
    QVBoxLayout* finestra_ = nullptr;
    // The list-number check: beep and the focus back on the field.
};

class STALIST : public FinestraListino {
    Q_OBJECT
public:
    explicit STALIST(QWidget* parent = nullptr);

protected:
    void completa(ParametriListino& p) const override;
};
