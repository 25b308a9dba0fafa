#pragma once
// The preview window "Anteprima di stampa", which holds the document being
// written (printing/documento.h) on its print surface.
#include <QDialog>

#include "platform/print/superficie.h"

class QLabel;
class QPushButton;
class QSpinBox;
class SuperficieStampa;

class ANTEP : public QDialog {
    Q_OBJECT
public:
    explicit ANTEP(QWidget* parent = nullptr);

    // Shows the finished document modally; returns once the window is closed.
    void mostra();

    QLabel* Label2;
    QSpinBox* Spin2;
    QLabel* Label3;
    QLabel* Label4;
    QSpinBox* Spin;
    QLabel* Label1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    SuperficieStampa* vsPrinter;

private slots:
    void Spin_Change();
    void Spin2_Change(int valore);
    void vsPrinter_ZoomCambiato();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    int zoommostrato_ = 0;  // the zoom spin's value: it follows the control
};

// The window, loaded (hidden) when it is not.
ANTEP* antep();

// What became of the document begun last (printing/documento.h): sent from
// the end of the document or from its preview, or nessuno (a preview closed
// without printing). A caller marks its print as done (a register's final
// mark, a document's print offer) only when it is `stampata()`: its job
// completed at the printer; a print that did not happen was told the user.
const stampa::Risultato& esitodocumento();
// The document's outcome: set as it begins and ends, and by the preview's
// print when it is tried.
void impostaesitodocumento(const stampa::Risultato& r);

// A whole number as the pattern "###" writes it: nothing for 0.
QString formato3(int n);
