#pragma once
// "Stampa tracciato per modulo": a sheet of numbered lines and column digits
// on which a layout is drafted on paper, and the column rulers it shares with
// the layout editor.
#include <QString>
#include <QStringList>
#include <QWidget>

namespace controlli {
class CampoNumerico;
}
class QLabel;
class QPushButton;
class SuperficieStampa;

// 150 columns: the tens digit of every tenth column ("1" at 10 ... "5" at
// 150), blanks elsewhere.
QString righellodecine();
// 150 columns: the units digit of every column ("1234567890" fifteen times).
QString righellounita();
// The sheet for a row count, every line cut to the column count.
QStringList righetracciato(int righe, int colonne);

class TRACMOD : public QWidget {
    Q_OBJECT
public:
    explicit TRACMOD(QWidget* parent = nullptr);

    QLabel* Label1;
    controlli::CampoNumerico* Text1;
    QLabel* Label2;
    controlli::CampoNumerico* text2;
    QPushButton* Command1;
    QPushButton* Command2;
    SuperficieStampa* vsPrinter;

private slots:
    void Command1_Click();
    void Command2_Click();
};
