#pragma once
// "Variazione conti": a new name for an entry of the chart, found by its
// current name.
#include <QWidget>

class QLabel;
class QPushButton;
namespace controlli { class CampoTesto; }

class VARPC : public QWidget {
    Q_OBJECT
public:
    explicit VARPC(QWidget* parent = nullptr);

    QLabel* Label2;
    controlli::CampoTesto* text7;
    QLabel* Label1;
    controlli::CampoTesto* text1;
    QPushButton* Command1;
    QPushButton* Command3;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private slots:
    void text7_GotFocus();
    void text7_LostFocus();
    void text7_KeyDown(int& codice, int maiuscole);
    void Command1_Click();
    void Command3_Click();

private:
    // The entry last found through text7: its code, its name as found (or
    // as stored here since), and how a refusal names it.
    QString codice_;
    QString nometrovato_;
    QString soggetto_;
};
