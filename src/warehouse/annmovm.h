#pragma once
// `ANNMOVM` "Annullamento movimenti di magazzino": the warehouse movements
// from a date on, in blocks, and the cancellation of those selected, each
// taken off its article and deleted in one transaction. "mm" stays open
// for the whole life of the window.
#include <QDialog>

#include "warehouse/elencomovimenti.h"
#include "warehouse/vismovm.h"

class QPushButton;

class ANNMOVM : public QDialog {
    Q_OBJECT
public:
    explicit ANNMOVM(QWidget* parent = nullptr);
    ~ANNMOVM() override;

    ControlliMovimenti c;
    QPushButton* Command3;  // "&>>"
    QPushButton* Command1;  // "&Elimina"
    QPushButton* Command2;  // "&Annulla"

public slots:
    void Option_Click();
    void text1_LostFocus();
    void Command3_Click();
    void Command1_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int esito) override;

private:
    void chiudi();

    ScansioneMovimenti scansione_;
    bool mmaperto_ = false;
};
