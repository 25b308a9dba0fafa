#pragma once
// `VARSCA`: changes the amount and due date of a deadline, or deletes it.
#include "archives/riporti.h"
#include "vat_deadlines/elencoscadenze.h"

class QListWidgetItem;
class QPushButton;
namespace controlli {
class CampoNumerico;
}

class VARSCA : public ElencoScadenze {
    Q_OBJECT
public:
    explicit VARSCA(QWidget* parent = nullptr);

public slots:
    void List1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

protected:
    Scansione scansione() const override;
    QString intestazione(bool fornitori) const override;
    void azzeraelenco() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The deadline of line `voce` may be acted on here: not carried into the
    // next year (refused), and any warning of the next year answered OK.
    bool ammessa(QListWidgetItem* voce, AzioneRiportata azione);

    controlli::CampoNumerico* text2 = nullptr;
    controlli::CampoTesto* text3 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;
};
