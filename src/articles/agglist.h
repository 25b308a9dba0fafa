#pragma once
// `AGGLIST` "Aggiorna listino ": one price list of the selected articles
// computed again by percentages, conversion to euro and rounding.
#include <QWidget>

#include <array>

#include "platform/ui/ui.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
namespace controlli {
class CampoNumerico;
class CampoTesto;
}  // namespace controlli

// What the recomputation is asked for: the list, the three selection boxes,
// the three percentage texts, the conversion and the rounding rule.
struct RichiestaListino {
    int numero = 1;
    QString categoria, libero1, libero2;
    QString sconto1, sconto2, sconto3;
    bool convertiineuro = false;
    int regola = 1;
};

// Every article in code order that the selection takes gets `listino`(numero)
// computed again from the price stored under its lock. Returns 0, or the
// status of the failure that ended the walk (reported).
qint16 aggiornalistino(const RichiestaListino& r, const ui::Avanzamento& avanzamento = {});

class AGGLIST : public QWidget {
    Q_OBJECT
public:
    explicit AGGLIST(QWidget* parent = nullptr);

    controlli::CampoNumerico* text1;
    controlli::CampoTesto* text2;
    controlli::CampoTesto* text3;
    controlli::CampoTesto* text4;
    controlli::CampoTesto* Sconto1;
    controlli::CampoTesto* sconto2;
    controlli::CampoTesto* sconto3;
    QCheckBox* Check2;
    // The rounding options in the rules' order: "Nessuno" first.
    std::array<QRadioButton*, 11> opzioni{};
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private slots:
    void Command1_Click();
    void Command2_Click();

private:
};
