#pragma once
// `COPIALIS` "Copia listino prezzi": one price list copied into another for
// every article, or the two swapped.
#include <QWidget>

#include "platform/ui/ui.h"

class QCheckBox;
class QPushButton;
namespace controlli {
class CampoNumerico;
}

// For every article in code order: list `al` := list `dal`, or the two
// swapped with `viceversa`, each article under the change rule. Returns 0,
// or the status of the failure that ended the walk (reported). `avanzamento`
// hears the articles read out of those the archive holds.
qint16 copialistino(int dal, int al, bool viceversa, const ui::Avanzamento& avanzamento = {});

class COPIALIS : public QWidget {
    Q_OBJECT
public:
    explicit COPIALIS(QWidget* parent = nullptr);

    controlli::CampoNumerico* text1;
    controlli::CampoNumerico* text2;
    QCheckBox* Check1;
    QPushButton* Command1;
    QPushButton* Command2;

private slots:
    void Command1_Click();
    void Command2_Click();
};
