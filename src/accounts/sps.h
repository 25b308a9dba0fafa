#pragma once
// The parametric prints of customers (`sps`) and suppliers (`spsforn`): every
// party of one kind in name order, with the columns the user ticks.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <vector>

#include "archives/tracciati.h"

class QCheckBox;
class QLabel;
class QPushButton;

struct ColonnaParti {
    QString didascalia;     // the check box
    QString intestazione;   // the column heading, empty for blanks only
    QString recconto::*campo;
    int larghezza;
};

constexpr int numerocolonne = 11;
using SceltaColonne = std::array<bool, numerocolonne>;

// The eleven columns, in the order they are printed.
const std::array<ColonnaParti, numerocolonne>& colonneparametriche();

// The sum of the widths of the ticked columns.
int larghezzariga(const SceltaColonne& scelte);

struct ParametriParametrica {
    SceltaColonne colonne{};
    QString tipo;    // "c" or "f"
    QString titolo;  // "STAMPA CLIENTI" or "STAMPA FORNITORI"
    int righepagina = 60;
    QString data;     // dd/mm/yyyy
    QString azienda;  // the company line
};

// The pages of the print, each a list of lines, from "pc" in name order.
// A value longer than its column is cut to the column's width.
std::vector<QStringList> pagine_parametrica(const ParametriParametrica& p);

// One class for both windows: `nome` is "sps" or "spsforn".
class sps : public QWidget {
    Q_OBJECT
public:
    explicit sps(const QString& nome, QWidget* parent = nullptr);

    std::array<QCheckBox*, numerocolonne> Check2{};
    QCheckBox* Check1;
    QLabel* Label13;
    QPushButton* Command1;
    QPushButton* Command2;

private slots:
    void Check2_Click();
    void Command1_Click();
    void Command2_Click();

private:
    QString tipo_;
    QString titolo_;
};
