#pragma once
// "Scheda cliente": a customer's master data, deadlines with their total,
// documents and notes, read only. Opens on the name handed in `nominativo`.
#include <QWidget>

class QLabel;
class QListWidget;
class QRadioButton;
class QTabWidget;
namespace controlli {
class CampoRicco;
class CampoTesto;
}  // namespace controlli

class VISCLI : public QWidget {
    Q_OBJECT
public:
    explicit VISCLI(QWidget* parent = nullptr);

    controlli::CampoTesto* text1;
    QTabWidget* SSTab1;
    QLabel *Label1, *Label2, *Label5, *Label8, *Label9, *Label7, *Label13, *Label17, *Label25, *Label27, *Label29,
        *Label21, *label33, *Label34, *Label35;
    QRadioButton *Option1, *Option2, *Option3;
    QLabel* Label14;
    QListWidget* List2;
    QLabel* Label83;
    QLabel* Label19;
    QListWidget* List1;
    controlli::CampoRicco* RichTextBox1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private slots:
    void text1_GotFocus();
    void text1_KeyDown(int& codice, int maiuscole);
    void text1_KeyPress(int& carattere);
    void Option_Click();
    void List1_DblClick();

private:
    // Loads every tab for the name in `text1`.
    void caricascheda();
    // Reads the customer named in `text1` into `bufpcr` and its code; a beep
    // and the focus back on the name when there is none.
    bool leggicliente(QString& codice);
};
