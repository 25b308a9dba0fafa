#pragma once
// `VARLIST` "Variazione prezzo di listino": the price of one article in one
// price list, written under the article's lock.
#include <QWidget>

class QLabel;
class QPushButton;
namespace controlli {
class CampoTesto;
class CampoNumerico;
}  // namespace controlli

// Sets `listino`(numero) of the article through the change rule. Returns the
// status (0 done, 1 no such article: nothing written).
qint16 variaprezzolistino(const QString& codice, int numero, double prezzo);

class VARLIST : public QWidget {
    Q_OBJECT
public:
    explicit VARLIST(QWidget* parent = nullptr);

    controlli::CampoNumerico* text3;
    controlli::CampoTesto* text1;
    QLabel* Label2;
    QLabel* Label4;
    controlli::CampoNumerico* text2;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private slots:
    void text1_KeyDown(int& codice, int maiuscole);
    void Command1_Click();
    void Command2_Click();

private:
    void text1_LostFocus();
    // The list number 1 to 50, or a beep and the focus back on it.
    // Shows the article, or beeps and keeps the focus on the code.
    bool controllacodice();
    void rifiutacodice();
};
