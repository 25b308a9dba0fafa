#pragma once
// "Registrazione veloce scarico": barcodes scanned one after the other at
// the price of a chosen list, registered as unloads of one piece each.
#include <QWidget>

#include <vector>

#include "warehouse/scarichiveloci.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
namespace controlli {
class CampoTesto;
}

class REGVEL : public QWidget {
    Q_OBJECT
public:
    explicit REGVEL(QWidget* parent = nullptr);

    QComboBox* Combo1;
    controlli::CampoTesto* text1;
    QListWidget* List1;
    QLabel *Label4, *Label11;
    QPushButton *OK, *Command1, *Command2, *Command3;

private slots:
    void OK_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

private:
    void aggiungi();
    void totale();
    void svuota();

    // The rows as scanned: codes and prices are kept as values, never read
    // back from the text of a row.
    std::vector<RigaScarico> righe_;
};
