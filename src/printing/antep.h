#pragma once
// The preview window "Anteprima di stampa" and the operations a document is
// written through: iniziadocumento, stampariga (any number, with nuovapagina
// between pages), then finiscidocumento and mostraanteprima, or
// chiudidocumento for both. A report builds its pages with `stampa::Pagine`
// (printing/pagine.h) and hands them over with `stampapagine`.
#include <QDialog>
#include <QStringList>

#include <vector>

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

void iniziadocumento(bool anteprima);
void stampariga(const QString& testo);
void nuovapagina();
// Ends the document: begun without preview, it goes to the printer now;
// begun with preview, it is held (its pages on `antep()->vsPrinter`) until
// `mostraanteprima`, so that a report can first keep what it computed.
void finiscidocumento();
// Shows the finished document modally; the window unloads when it closes.
void mostraanteprima();
// Both at once: the preview shows when `anteprima`.
void chiudidocumento(bool anteprima);

// Pages a report built (a `stampa::Pagine`) onto the document begun, each
// after the first on a new page.
void scrivipagine(const std::vector<QStringList>& pagine);
// A whole report: begun, written, the pointer back to normal before the
// preview shows, and ended.
void stampapagine(const std::vector<QStringList>& pagine, bool anteprima);

// A whole number as the pattern "###" writes it: nothing for 0.
QString formato3(int n);
